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

// The spooler itself is not there (no print service runs): no printer can be reached. Its text
// says so of `printer`, or of "the printer" when none is named, in the words of any printer that
// does not connect, where the system's own text would read "Bad file descriptor".
struct SpoolerUnreachable : SpoolerError {
  explicit SpoolerUnreachable(const std::string &printer = {})
      : SpoolerError("Could not connect to " + (printer.empty() ? std::string("the printer") : printer) + ".") {}
};

struct SystemPrinter {
  std::string name;
  std::string address;  // the device or port the spooler sends to
  bool ready = false;   // not stopped or offline, and taking jobs
};

// Raises SpoolerUnreachable when no spooler runs, SpoolerError when it cannot be asked.
std::vector<SystemPrinter> listPrinters();

// Hands the bytes over as one raw job, unchanged by any filter or driver. Raises SpoolerError
// when the job is refused, SpoolerUnreachable (naming the printer) when no spooler runs.
void writeRawJob(const std::string &printer, const std::string &title, const std::string &bytes);

}  // namespace spooler
