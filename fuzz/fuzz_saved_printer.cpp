// The saved printer's record as it comes back from the protected store: a record it accepts
// must come back unchanged through its own saved form.
#include "core/printing/receipt_printer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const auto printer = ReceiptPrinter::fromSavedJson(text);
  if (!printer) return 0;
  const auto again = ReceiptPrinter::fromSavedJson(printer->toSavedJson());
  if (!again || !(*again == *printer)) std::abort();
  (void)isVirtualPrinter(printer->name);
  return 0;
}
