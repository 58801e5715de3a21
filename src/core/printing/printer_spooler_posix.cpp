/*
 * Lists printers and submits raw jobs through CUPS when it is compiled in; otherwise the list is
 * empty and a write throws. A write goes through create, start, data and finish in that order, and
 * a failure before the finish cancels the job already created. CUPS keeps only its latest error,
 * so the reason is copied before another call can replace it.
 */
#include "core/printing/printer_spooler.h"

#ifdef KELDA_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace spooler {

#ifdef KELDA_HAVE_CUPS

namespace {

std::string lastError() {
  const char *text = cupsLastErrorString();
  return text && *text ? std::string(text) : std::string("unknown error");
}

// The IPP success codes are the lowest ones, so a status above the last of them is a failure.
bool failed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

// Whether the scheduler answers at all; asked only once a call has failed, whose own text is then
// the socket's ("Bad file descriptor", "No such file or directory").
bool schedulerAnswers() {
  http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
  if (!http) return false;
  httpClose(http);
  return true;
}

// The failure of a call about `printer`: the scheduler's own reason, or that nothing answers.
[[noreturn]] void fail(const std::string &printer, const std::string &text) {
  // The status is read before the probe, which opens a connection of its own. The text is already
  // built by the caller for the same reason.
  if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || !schedulerAnswers()) throw SpoolerUnreachable(printer);
  throw SpoolerError(text);
}

}  // namespace

std::vector<SystemPrinter> listPrinters() {
  cups_dest_t *dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  // A count of zero is also what a system without printers gives, so only the status tells the two
  // apart; "not found" counts as an empty list.
  if (count == 0 && failed(cupsLastError()) && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    const std::string why = lastError();
    cupsFreeDests(count, dests);
    fail({}, "The printing system did not answer: " + why);
  }
  std::vector<SystemPrinter> out;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t &d = dests[i];
    if (d.instance) continue;  // the same queue with other options
    SystemPrinter p;
    p.name = d.name ? d.name : "";
    const char *uri = cupsGetOption("device-uri", d.num_options, d.options);
    p.address = uri ? uri : "";
    const char *state = cupsGetOption("printer-state", d.num_options, d.options);
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", d.num_options, d.options);
    // The option holds the IPP printer state as text, where 5 is stopped. A missing option does
    // not count against the printer.
    const bool stopped = state && std::string(state) == "5";
    const bool refusing = accepting && std::string(accepting) == "false";
    p.ready = !stopped && !refusing;
    out.push_back(std::move(p));
  }
  cupsFreeDests(count, dests);
  return out;
}

void writeRawJob(const std::string &printer, const std::string &title, const std::string &bytes) {
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) fail(printer, "The printer \"" + printer + "\" did not accept the job: " + lastError());
  // The final 1 marks this as the job's last document, as a receipt is a single one.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
    const std::string why = lastError();
    // The job exists from cupsCreateJob on, so it is cancelled rather than left in the queue
    // without its data.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
    throw SpoolerError("The printer \"" + printer + "\" did not accept the job: " + why);
  }
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
    const std::string why = lastError();
    cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
    throw SpoolerError("The receipt could not be sent to \"" + printer + "\": " + why);
  }
  // The server's verdict on the whole document arrives only here, so bytes that were all written
  // can still be refused.
  if (failed(cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str())))
    throw SpoolerError("The receipt could not be sent to \"" + printer + "\": " + lastError());
}

#else

std::vector<SystemPrinter> listPrinters() { return {}; }

void writeRawJob(const std::string &printer, const std::string &, const std::string &) {
  throw SpoolerError("There is no printing system on this machine to reach \"" + printer + "\".");
}

#endif

}  // namespace spooler
