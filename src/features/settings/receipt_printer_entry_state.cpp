/*
 * Keeps the printer name on the settings entry in step with the saved printer. The name is read
 * once on attaching and afterwards changes only when a choice or a forget succeeds. Those two
 * actions share one busy flag, so while either runs a call to the other is ignored.
 */
#include "features/settings/receipt_printer_entry_state.h"

#include "core/printing/receipt_printer_service.h"
#include "core/screen/busy_scope.h"
#include "core/screen/snack_bar_service.h"

#include <QPointer>

ReceiptPrinterEntryState::ReceiptPrinterEntryState(QObject *parent) : ViewerScreenState(parent) {}

// No value means that no printer is saved, while an empty name is a saved printer without a name;
// hasPrinter() is true for the second.
QString ReceiptPrinterEntryState::subtitleFor(const std::optional<QString> &printerName) {
  if (!printerName) return QStringLiteral("None — you will be asked to choose at the next print");
  return printerName->isEmpty() ? QStringLiteral("Unnamed printer") : *printerName;
}

bool ReceiptPrinterEntryState::shown() {
  // every role prints: the staff their transfer and payment receipts, a shop its Pay ID slip, and
  // the platform administrator that slip from the shop dashboard it is shown too
  return viewer().has_value();
}

// Only the first call does the work. viewChanged is emitted before the saved printer is read, so
// whether the entry is shown does not wait for that.
QCoro::Task<> ReceiptPrinterEntryState::attach() {
  if (m_attached) co_return;
  m_attached = true;
  followSession();
  Q_EMIT viewChanged();
  co_await readSaved();
}

QCoro::Task<> ReceiptPrinterEntryState::readSaved() {
  QPointer<ReceiptPrinterEntryState> self(this);
  const std::optional<ReceiptPrinter> saved = co_await container().read(receiptPrinterServiceProvider).savedPrinter();
  if (!self) co_return;
  m_name = saved ? std::optional<QString>(saved->name) : std::nullopt;
  Q_EMIT printerChanged();
}

void ReceiptPrinterEntryState::setBusy(bool busy) {
  if (m_busy == busy) return;
  m_busy = busy;
  Q_EMIT printerChanged();
}

// Busy is set before the task starts, so a second press cannot open another choice.
void ReceiptPrinterEntryState::choose(QObject *page) {
  if (m_busy) return;
  setBusy(true);
  start(chooseTask(page));
}

QCoro::Task<> ReceiptPrinterEntryState::chooseTask(QPointer<QObject> page) {
  QPointer<ReceiptPrinterEntryState> self(this);
  // The scope is given clearBusy, so the early returns below contain no reset of their own.
  BusyScope busy(this, [this] { clearBusy(); });
  ProviderContainer &c = container();
  const ReceiptPrinterService::Choice choice = co_await c.read(receiptPrinterServiceProvider).choosePrinter(page);
  if (!self) co_return;
  if (choice.error) c.read(snackBarProvider).show(*choice.error);
  // A choice without a printer leaves the earlier name in place, with or without an error shown.
  if (!choice.printer) co_return;
  m_name = choice.printer->name;
  Q_EMIT printerChanged();
}

void ReceiptPrinterEntryState::forget() {
  if (m_busy) return;
  setBusy(true);
  start(forgetTask());
}

QCoro::Task<> ReceiptPrinterEntryState::forgetTask() {
  QPointer<ReceiptPrinterEntryState> self(this);
  BusyScope busy(this, [this] { clearBusy(); });
  ProviderContainer &c = container();
  // The name is cleared only after forgetPrinter() has finished without throwing; on a failure the
  // entry goes on showing the printer.
  try {
    co_await c.read(receiptPrinterServiceProvider).forgetPrinter();
  } catch (const std::exception &e) {
    if (self) c.read(snackBarProvider).show(QStringLiteral("The printer could not be forgotten: ") + QString::fromUtf8(e.what()));
    co_return;
  }
  if (!self) co_return;
  m_name.reset();
  Q_EMIT printerChanged();
}

#include "moc_receipt_printer_entry_state.cpp"
