/*
 * Prints receipts as coroutines: each public print method packs its arguments into a layout
 * function and hands it to print, which finds a connected printer, builds the bytes and writes
 * them. The saved printer is tried first; failing that, the user is asked, and the choice is
 * stored once it has connected. The service or the page can be destroyed while a coroutine is
 * suspended, so flows that go on to use members hold a QPointer to the service and check it after
 * the wait. Errors are turned into result values in print and choosePrinter.
 */
#include "core/printing/receipt_printer_service.h"

#include "core/api/api_client.h"
#include "core/api/uncaught_error.h"
#include "core/auth/secure_storage_service.h"
#include "core/di/core_providers.h"
#include "core/printing/printer_selection_sheet_state.h"
#include "core/printing/receipt_layouts.h"
#include "core/printing/receipt_logo.h"
#include "core/printing/system_printer_transport.h"
#include "core/utils/clock.h"

#include <QQuickItem>

#include <exception>

const Provider<ReceiptPrinterService> receiptPrinterServiceProvider{
    "receiptPrinterServiceProvider", [](ProviderContainer &c) {
      const AppConfig &config = c.read(appConfigProvider);
      return std::make_unique<ReceiptPrinterService>(
          c.read(secureStorageProvider), c.read(plainHttpClientProvider), config, c.read(clockProvider),
          std::make_unique<SystemPrinterTransport>(config.timing.printerConnect), showPrinterSelectionSheet);
    }};

namespace {

// A chosen printer that did not connect.
struct PrinterChoiceError : std::runtime_error {
  explicit PrinterChoiceError(const QString &name)
      : std::runtime_error(
            QStringLiteral("Could not connect to %1.").arg(name.isEmpty() ? QStringLiteral("the printer") : name).toStdString()) {}
};

// Rethrows the stored exception to get its type back: a standard exception gives its own message,
// anything else is left to uncaught::describe.
QString failureText(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception &ex) {
    return QString::fromUtf8(ex.what());
  } catch (...) {
    return uncaught::describe(e);
  }
}

}  // namespace

// Storage, HTTP client and clock are held by reference and must outlive the service; the transport
// is owned, and the configuration is the service's own.
ReceiptPrinterService::ReceiptPrinterService(SecureStorageService &storage, PlainHttpClient &http, AppConfig config, const Clock &clock,
                                             std::unique_ptr<PrinterTransport> transport, PrinterPicker pickPrinter, QObject *parent)
    : QObject(parent), m_storage(storage), m_http(http), m_config(std::move(config)), m_clock(clock), m_transport(std::move(transport)),
      m_pickPrinter(std::move(pickPrinter)) {}

bool ReceiptPrinterService::isPageShown(const QObject *page) {
  // A page destroyed during a wait arrives here as null, because the flows hold it in a QPointer.
  if (!page) return false;
  if (auto *item = qobject_cast<const QQuickItem *>(page)) return item->window() != nullptr;
  return true;
}

// The layouts are made into values before the flow starts, so no temporary lives across a suspension.
QCoro::Task<PrintResult> ReceiptPrinterService::printReceipt(QObject *page, std::optional<QString> logoFile, QString heading,
                                                             Transaction transaction) {
  // Captured by copy, since the layout runs after the printer search and the logo download, long
  // after this call's own arguments may have gone.
  Layout layout = [heading, transaction](const std::optional<QImage> &logo, const QDateTime &now) {
    return transferReceiptLines(heading, transaction, logo, now);
  };
  return print(page, std::move(logoFile), std::move(layout));
}

QCoro::Task<PrintResult> ReceiptPrinterService::printMerchantReceipt(QObject *page, std::optional<QString> logoFile, QString merchantName,
                                                                     QString organizationName, MerchantPayment payment) {
  Layout layout = [merchantName, organizationName, payment](const std::optional<QImage> &logo, const QDateTime &now) {
    return merchantReceiptLines(merchantName, organizationName, payment, logo, now);
  };
  return print(page, std::move(logoFile), std::move(layout));
}

QCoro::Task<PrintResult> ReceiptPrinterService::printWithdrawalReceipt(QObject *page, std::optional<QString> logoFile,
                                                                       MerchantWithdrawal withdrawal) {
  Layout layout = [withdrawal](const std::optional<QImage> &logo, const QDateTime &now) {
    return withdrawalReceiptLines(withdrawal, logo, now);
  };
  return print(page, std::move(logoFile), std::move(layout));
}

QCoro::Task<PrintResult> ReceiptPrinterService::printPayIdQr(QObject *page, QString shopName, std::optional<QString> logoFile,
                                                             QString payId) {
  // The time parameter is left unnamed because this layout shows none.
  Layout layout = [shopName, payId](const std::optional<QImage> &logo, const QDateTime &) { return payIdLines(shopName, payId, logo); };
  return print(page, std::move(logoFile), std::move(layout));
}

QCoro::Task<PrintResult> ReceiptPrinterService::print(QPointer<QObject> page, std::optional<QString> logoFile, Layout layout) {
  QPointer<ReceiptPrinterService> self(this);
  std::optional<ReceiptPrinter> printer;
  try {
    // The printer comes before the bytes, so a dismissed sheet costs no logo download.
    printer = co_await resolvePrinter(page);
  } catch (const PrinterChoiceError &e) {
    // The prefix marks a printer the user chose that did not connect; other errors from this stage
    // are passed on with their own text.
    co_return PrintResult::failed(QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    co_return PrintResult::failed(failureText(std::current_exception()));
  }
  // No printer and no exception means that the sheet was dismissed or that the page or the service
  // has gone, which counts as cancelled, not failed.
  if (!self || !printer) co_return PrintResult::cancel();
  try {
    QByteArray bytes = co_await buildBytes(logoFile, layout);
    // buildBytes returns empty bytes when the service went away during the download. This check
    // keeps them from being written and m_transport from being touched.
    if (!self) co_return PrintResult::cancel();
    co_await m_transport->write(*printer, std::move(bytes));
  } catch (...) {
    co_return PrintResult::failed(QStringLiteral("Print failed: ") + failureText(std::current_exception()));
  }
  co_return PrintResult::done();
}

QCoro::Task<std::optional<ReceiptPrinter>> ReceiptPrinterService::resolvePrinter(QPointer<QObject> page) {
  QPointer<ReceiptPrinterService> self(this);
  const std::optional<ReceiptPrinter> saved = co_await readSavedPrinter();
  if (!self) co_return std::nullopt;
  QString notice;
  // A saved virtual printer is not tried at all; the sheet opens with an empty notice.
  if (saved && !isVirtualPrinter(saved->name)) {
    const std::optional<QString> refused = co_await tryConnect(*saved);
    if (!self) co_return std::nullopt;
    // The result reads the other way round from a success flag: nothing means connected, a text is
    // the reason for refusal, and an empty text is a refusal without a reason, for which a general
    // sentence with the printer's name is made.
    if (!refused) co_return saved;  // the record stays as it is
    notice = !refused->isEmpty() ? *refused : QStringLiteral("Could not connect to the saved printer \"%1\".").arg(saved->name);
  }
  co_return co_await chooseAndSave(page, notice);
}

QCoro::Task<std::optional<ReceiptPrinter>> ReceiptPrinterService::chooseAndSave(QPointer<QObject> page, QString notice) {
  QPointer<ReceiptPrinterService> self(this);
  // Checked here and not just at the start, because trying the saved printer may have taken a
  // while and the page may have closed meanwhile.
  if (!isPageShown(page)) co_return std::nullopt;
  const std::optional<ReceiptPrinter> chosen = co_await m_pickPrinter(page.data(), *m_transport, notice);
  if (!self || !chosen) co_return std::nullopt;
  const std::optional<QString> refused = co_await tryConnect(*chosen);
  if (!self) co_return std::nullopt;
  // Thrown before the write below, so a printer that does not connect leaves the earlier saved
  // record in place.
  if (refused) throw PrinterChoiceError(chosen->name);
  co_await m_storage.writeSavedPrinterJson(chosen->toSavedJson());
  co_return chosen;
}

QCoro::Task<std::optional<ReceiptPrinter>> ReceiptPrinterService::savedPrinter() { return readSavedPrinter(); }

QCoro::Task<ReceiptPrinterService::Choice> ReceiptPrinterService::choosePrinter(QObject *page) {
  Choice choice;
  try {
    // There is no failed printer to explain here, so the notice is empty. When the sheet is
    // dismissed, both fields of the choice stay empty.
    choice.printer = co_await chooseAndSave(page, QString());
  } catch (...) {
    choice.error = failureText(std::current_exception());
  }
  co_return choice;
}

QCoro::Task<> ReceiptPrinterService::forgetPrinter() { co_await m_storage.clearSavedPrinter(); }

QCoro::Task<std::optional<ReceiptPrinter>> ReceiptPrinterService::readSavedPrinter() {
  const std::optional<QString> text = co_await m_storage.readSavedPrinterJson();
  if (!text) co_return std::nullopt;
  // An unreadable record counts as no saved printer, so printing goes on to the sheet instead of
  // failing.
  co_return ReceiptPrinter::fromSavedJson(*text);
}

QCoro::Task<std::optional<QString>> ReceiptPrinterService::tryConnect(ReceiptPrinter printer) {
  try {
    if (co_await m_transport->connectPrinter(printer)) co_return std::nullopt;
  } catch (const std::exception &e) {
    co_return QString::fromUtf8(e.what());
  } catch (...) {}
  // Reached when the transport answered false or threw something that is no std::exception.
  co_return QString();
}

QCoro::Task<std::optional<QImage>> ReceiptPrinterService::fetchLogo(std::optional<QString> fileName) {
  // No file name means no request; the layout then gets no logo, just as after a failed download.
  if (!fileName || fileName->isEmpty()) co_return std::nullopt;
  try {
    const QByteArray bytes = co_await m_http.fetchBytes(m_config.logoUrl(*fileName), m_config.timing.logoDownload);
    co_return prepareReceiptLogo(bytes);
  } catch (...) {
    co_return std::nullopt;  // the receipt prints without a logo
  }
}

QCoro::Task<QByteArray> ReceiptPrinterService::buildBytes(std::optional<QString> logoFile, Layout layout) {
  QPointer<ReceiptPrinterService> self(this);
  const std::optional<QImage> logo = co_await fetchLogo(std::move(logoFile));
  if (!self) co_return QByteArray();
  // The clock is read after the logo wait, so the layout gets the time the receipt was built, not
  // the time printing was asked for.
  co_return receiptBytes(layout(logo, m_clock.now()));
}

#include "moc_receipt_printer_service.cpp"
