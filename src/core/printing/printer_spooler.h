#pragma once

// The system's print spooler, for printers addressed by their system name. Kept free of Qt so
// the Windows side builds on its own. Texts are UTF-8. A printer name only ever reaches the
// spooler's own API, never a shell.

#include <stdexcept>
#include <string>
#include <vector>

namespace spooler {

struct SpoolerError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SystemPrinter {
  std::string name;
  std::string address;  // the device or port the spooler sends to
  bool ready = false;   // not stopped or offline, and taking jobs
};

// Raises SpoolerError when the spooler cannot be asked.
std::vector<SystemPrinter> listPrinters();

// Hands the bytes over as one raw job, unchanged by any filter or driver. Raises SpoolerError
// when the job is refused.
void writeRawJob(const std::string &printer, const std::string &title, const std::string &bytes);

}  // namespace spooler
