/*
 * Lists printers and submits raw jobs through the Windows spooler, converting between the callers'
 * UTF-8 and the API's UTF-16. A write opens the printer, starts a document and a page, writes,
 * then ends them in reverse order, while PrinterHandle closes the printer on every way out.
 * GetLastError is read straight after the failing call, since the clean-up calls may overwrite it.
 */
#include "core/printing/printer_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <memory>

namespace spooler {

namespace {

std::wstring widen(const std::string &s) {
  if (s.empty()) return {};
  // The first call only counts. The length is passed explicitly, so the count has no terminator:
  // the two UTF-8 bytes of "é" give 1.
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring out(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n);
  return out;
}

std::string narrow(const wchar_t *s) {
  if (!s || !*s) return {};
  // With length -1 the count includes the terminator: "LPT1" gives 5, so the string gets 4
  // characters and the second call's closing zero lands on the string's own terminator.
  const int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::string systemMessage(DWORD code) {
  wchar_t *buffer = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
  // A code the system has no text for is shown by number, such as "error 5".
  std::string text = n ? narrow(buffer) : std::string("error ") + std::to_string(code);
  // FormatMessageW allocated the buffer itself, so it has to be released with LocalFree.
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

struct PrinterHandle {
  HANDLE h = nullptr;
  ~PrinterHandle() {
    if (h) ClosePrinter(h);
  }
};

}  // namespace

std::vector<SystemPrinter> listPrinters() {
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0, returned = 0;
  // Called without a buffer to learn the size needed; zero bytes means either no printers or a
  // failure, which the error code below decides.
  EnumPrintersW(flags, nullptr, 2, nullptr, 0, &needed, &returned);
  if (needed == 0) {
    const DWORD code = GetLastError();
    if (code == ERROR_SUCCESS || code == ERROR_INSUFFICIENT_BUFFER) return {};
    // the Print Spooler service is stopped
    if (code == RPC_S_SERVER_UNAVAILABLE) throw SpoolerUnreachable();
    throw SpoolerError("The printing system did not answer: " + systemMessage(code));
  }
  std::unique_ptr<BYTE[]> buffer(new BYTE[needed]);
  if (!EnumPrintersW(flags, nullptr, 2, buffer.get(), needed, &needed, &returned))
    throw SpoolerError("The printing system did not answer: " + systemMessage(GetLastError()));
  std::vector<SystemPrinter> out;
  // The names and ports these records point to lie in the same buffer, so narrow copies them out
  // before it is released.
  const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.get());
  for (DWORD i = 0; i < returned; ++i) {
    SystemPrinter p;
    p.name = narrow(info[i].pPrinterName);
    p.address = narrow(info[i].pPortName);
    const bool offline = (info[i].Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) || (info[i].Status & PRINTER_STATUS_OFFLINE);
    p.ready = !offline;
    out.push_back(std::move(p));
  }
  return out;
}

void writeRawJob(const std::string &printer, const std::string &title, const std::string &bytes) {
  // The API takes writable pointers, hence non-const copies; they live until the function returns,
  // longer than the document that refers to them.
  std::wstring name = widen(printer);
  std::wstring doc = widen(title);
  std::wstring type = L"RAW";
  PrinterHandle handle;
  if (!OpenPrinterW(name.data(), &handle.h, nullptr)) {
    const DWORD code = GetLastError();
    if (code == RPC_S_SERVER_UNAVAILABLE) throw SpoolerUnreachable(printer);
    throw SpoolerError("The printer \"" + printer + "\" could not be opened: " + systemMessage(code));
  }
  DOC_INFO_1W info{};
  info.pDocName = doc.data();
  info.pOutputFile = nullptr;
  info.pDatatype = type.data();
  if (StartDocPrinterW(handle.h, 1, reinterpret_cast<LPBYTE>(&info)) == 0)
    throw SpoolerError("The printer \"" + printer + "\" did not accept the job: " + systemMessage(GetLastError()));
  if (!StartPagePrinter(handle.h)) {
    const DWORD code = GetLastError();
    EndDocPrinter(handle.h);
    throw SpoolerError("The printer \"" + printer + "\" did not accept the job: " + systemMessage(code));
  }
  DWORD written = 0;
  const BOOL ok = WritePrinter(handle.h, const_cast<char *>(bytes.data()), DWORD(bytes.size()), &written);
  const DWORD code = GetLastError();
  // Page and document are ended even when the write failed, so the job is not left open.
  EndPagePrinter(handle.h);
  EndDocPrinter(handle.h);
  if (!ok) throw SpoolerError("The receipt could not be sent to \"" + printer + "\": " + systemMessage(code));
  // WritePrinter can succeed with fewer bytes than asked, which would leave a receipt cut short.
  if (written != bytes.size()) throw SpoolerError("The receipt could not be sent to \"" + printer + "\" in full.");
}

}  // namespace spooler
