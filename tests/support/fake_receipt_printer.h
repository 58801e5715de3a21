#pragma once

#include "core/di/core_providers.h"
#include "core/printing/receipt_printer_service.h"
#include "fake_printer_transport.h"
#include "test_container.h"

#include <memory>
#include <optional>

// Puts a receipt printer service into a test container before its first read: a saved printer
// "Receipt80" that connects, over a transport in memory; the printer sheet, if it is ever asked,
// answers `sheetAnswer`.
struct FakeReceiptPrinter {
  FakePrinterTransport *transport = nullptr;
  std::optional<ReceiptPrinter> sheetAnswer;
  int sheetsOpened = 0;
  QString notice;  // what the last sheet said above its list

  explicit FakeReceiptPrinter(TestContainer &t, bool saved = true) {
    if (saved)
      t.store->values.insert(QString::fromLatin1(SecureStorageService::savedPrinterKey),
                             ReceiptPrinter::listedUsb(QStringLiteral("Receipt80"), QString(), true).toSavedJson());
    auto fake = std::make_unique<FakePrinterTransport>();
    fake->reachable = {QStringLiteral("Receipt80")};
    transport = fake.get();
    auto &c = t.container;
    c.override(receiptPrinterServiceProvider,
               std::make_unique<ReceiptPrinterService>(c.read(secureStorageProvider), c.read(plainHttpClientProvider),
                                                       c.read(appConfigProvider), c.read(clockProvider), std::move(fake),
                                                       [this](QObject *, PrinterTransport &, QString notice) {
                                                         this->notice = notice;
                                                         return answer(this);
                                                       }));
  }
  int printed() const { return int(transport->written.size()); }

private:
  static QCoro::Task<std::optional<ReceiptPrinter>> answer(FakeReceiptPrinter *self) {
    ++self->sheetsOpened;
    std::optional<ReceiptPrinter> copy = self->sheetAnswer;  // QCoro moves from a co_returned lvalue
    co_return copy;
  }
};
