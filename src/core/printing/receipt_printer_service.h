#pragma once

#include "core/di/provider_container.h"
#include "core/printing/print_result.h"
#include "core/printing/printer_transport.h"
#include "core/printing/receipt_line.h"
#include "core/printing/receipt_printer.h"
#include "core/utils/app_config.h"
#include "models/merchant_payment.h"
#include "models/merchant_withdrawal.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class PlainHttpClient;
class SecureStorageService;
struct Transaction;

// Prints the four paper receipts on the saved printer or on one the user picks (which is then
// saved). Every operation completes with a PrintResult and never raises. `page` is the calling
// page's item: the sheet opens over it, and a page that has gone takes no sheet.
class ReceiptPrinterService : public QObject {
  Q_OBJECT
public:
  // Asks the user for a printer over `page` (the printer selection sheet); `notice` says why the
  // choice is asked for again (the saved printer did not connect), empty otherwise.
  using PrinterPicker =
      std::function<QCoro::Task<std::optional<ReceiptPrinter>>(QObject *page, PrinterTransport &transport, QString notice)>;

  // A choice made outside printing: the printer saved, none (dismissed) or why it was not.
  struct Choice {
    std::optional<ReceiptPrinter> printer;
    std::optional<QString> error;
  };

  ReceiptPrinterService(SecureStorageService &storage, PlainHttpClient &http, AppConfig config, const Clock &clock,
                        std::unique_ptr<PrinterTransport> transport, PrinterPicker pickPrinter, QObject *parent = nullptr);

  QCoro::Task<PrintResult> printReceipt(QObject *page, std::optional<QString> logoFile, QString heading, Transaction transaction);
  QCoro::Task<PrintResult> printMerchantReceipt(QObject *page, std::optional<QString> logoFile, QString merchantName,
                                                QString organizationName, MerchantPayment payment);
  QCoro::Task<PrintResult> printWithdrawalReceipt(QObject *page, std::optional<QString> logoFile, MerchantWithdrawal withdrawal);
  QCoro::Task<PrintResult> printPayIdQr(QObject *page, QString shopName, std::optional<QString> logoFile, QString payId);

  // The settings page's entry: the saved printer (none when there is none or it cannot be read),
  // a new choice through the same sheet, saved once it connects, and forgetting the saved one.
  QCoro::Task<std::optional<ReceiptPrinter>> savedPrinter();
  QCoro::Task<Choice> choosePrinter(QObject *page);
  QCoro::Task<> forgetPrinter();

  PrinterTransport &transport() { return *m_transport; }
  // A page is shown while it exists and, for a view item, while it is in a window.
  static bool isPageShown(const QObject *page);

private:
  using Layout = std::function<QList<ReceiptLine>(const std::optional<QImage> &logo, const QDateTime &now)>;

  QCoro::Task<PrintResult> print(QPointer<QObject> page, std::optional<QString> logoFile, Layout layout);
  QCoro::Task<std::optional<ReceiptPrinter>> resolvePrinter(QPointer<QObject> page);
  // Opens the sheet and saves the chosen printer once it connects; none when dismissed or the
  // page has gone. Raises PrinterChoiceError when the chosen printer does not connect.
  QCoro::Task<std::optional<ReceiptPrinter>> chooseAndSave(QPointer<QObject> page, QString notice);
  QCoro::Task<std::optional<ReceiptPrinter>> readSavedPrinter();
  // Nothing when the printer connected, else why not (empty when the transport did not say).
  QCoro::Task<std::optional<QString>> tryConnect(ReceiptPrinter printer);
  QCoro::Task<std::optional<QImage>> fetchLogo(std::optional<QString> fileName);
  QCoro::Task<QByteArray> buildBytes(std::optional<QString> logoFile, Layout layout);

  SecureStorageService &m_storage;
  PlainHttpClient &m_http;
  AppConfig m_config;
  const Clock &m_clock;
  std::unique_ptr<PrinterTransport> m_transport;
  PrinterPicker m_pickPrinter;
};

extern const Provider<ReceiptPrinterService> receiptPrinterServiceProvider;
