/*
 * Carries the printer choice from opening the sheet to the chosen printer.
 * showPrinterSelectionSheet creates the state and its QML sheet, starts the first scan and waits
 * on a latch; choose and dismiss both go through finish, whose signal releases it. scan awaits the
 * Bluetooth list, then the system list, and publishes the outcome through changed. Page, sheet or
 * transport may be deleted during an await, so the QPointers are tested after it.
 */
#include "core/printing/printer_selection_sheet_state.h"

#include "core/api/uncaught_error.h"
#include "core/printing/printer_transport.h"
#include "core/printing/signal_latch.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <exception>

PrinterSelectionSheetState::PrinterSelectionSheetState(PrinterTransport &transport, QString notice, QObject *parent)
    : QObject(parent), m_transport(&transport), m_notice(std::move(notice)) {}

QString PrinterSelectionSheetState::emptyText() {
  return QStringLiteral("No printers found. Make sure your thermal printer is paired/plugged in and turned on, then try again.");
}

QList<PrinterRow> PrinterSelectionSheetState::printerRows() const {
  // Rows keep the order of m_printers and none is skipped, because choose looks its index up in
  // m_printers.
  QList<PrinterRow> rows;
  for (const ReceiptPrinter &p : m_printers) {
    const bool usb = p.kind == ReceiptPrinterKind::usb;
    rows << PrinterRow{p.name.isEmpty() ? QStringLiteral("Unnamed printer") : p.name, usb ? p.usbAddress : p.bleAddress, usb};
  }
  return rows;
}

QCoro::Task<> PrinterSelectionSheetState::scan() {
  QPointer<PrinterSelectionSheetState> self(this);
  const quint64 number = ++m_scanNumber;
  m_scanning = true;
  m_error.clear();
  Q_EMIT changed();
  QList<ReceiptPrinter> found;
  QString error;
  try {
    if (!m_transport) throw PrinterError(QStringLiteral("no printer transport"));
    QPointer<PrinterTransport> transport = m_transport;
    const QList<ReceiptPrinter> bluetooth = co_await transport->pairedBluetoothPrinters();
    if (!self) co_return;
    if (!transport) throw PrinterError(QStringLiteral("no printer transport"));
    const QList<ReceiptPrinter> usb = co_await transport->usbPrinters();
    if (!self) co_return;
    found = bluetooth;
    for (const ReceiptPrinter &p : usb)
      if (!isVirtualPrinter(p.name)) found << p;
  } catch (const std::exception &e) {
    error = QStringLiteral("Could not scan for printers: ") + QString::fromUtf8(e.what());
  } catch (...) {
    error = QStringLiteral("Could not scan for printers: ") + uncaught::describe(std::current_exception());
  }
  // Only the newest scan may publish. If scan 2 starts while scan 1 is waiting, scan 1 stops here
  // and leaves the list, the error and the scanning flag to scan 2.
  if (!self || number != m_scanNumber || m_finished) co_return;
  // A failed scan keeps the previous list; showList hides it while the error is set.
  if (error.isEmpty()) m_printers = found;
  m_error = error;
  m_scanning = false;
  Q_EMIT changed();
}

void PrinterSelectionSheetState::refresh() {
  // m_scanning is already true before the first scan, so the number is tested too; otherwise a
  // refresh at that point would be ignored.
  if (m_scanning && m_scanNumber > 0) return;
  uncaught::runGuarded(scan());
}

void PrinterSelectionSheetState::choose(int index) {
  if (index < 0 || index >= m_printers.size()) return;
  finish(m_printers.at(index));
}

void PrinterSelectionSheetState::dismiss() { finish(std::nullopt); }

void PrinterSelectionSheetState::finish(std::optional<ReceiptPrinter> choice) {
  // The first ending wins: a dismissal after a choice changes nothing, and finished is emitted
  // once at most.
  if (m_finished) return;
  m_finished = true;
  m_choice = std::move(choice);
  Q_EMIT finished();
}

QCoro::Task<std::optional<ReceiptPrinter>> showPrinterSelectionSheet(QObject *page, PrinterTransport &transport, QString notice) {
  auto *item = qobject_cast<QQuickItem *>(page);
  QQmlEngine *engine = page ? qmlEngine(page) : nullptr;
  if (!item || !engine || !item->window()) co_return std::nullopt;

  // the sheet belongs to the page: when the page goes, so does the sheet, and nothing is chosen
  QPointer<PrinterSelectionSheetState> state = new PrinterSelectionSheetState(transport, notice);
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Kelda/Printing/PrinterSelectionSheet.qml")));
  QObject *sheet = component.createWithInitialProperties({{QStringLiteral("sheetState"), QVariant::fromValue(state.data())},
                                                          {QStringLiteral("parent"), QVariant::fromValue(item->window()->contentItem())}},
                                                         qmlContext(page));
  if (!sheet) {
    // The state has no parent yet, so nothing else would delete it.
    delete state.data();
    throw PrinterError(QStringLiteral("The printer list could not be shown: ") + component.errorString());
  }
  QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
  sheet->setParent(page);
  state->setParent(sheet);
  QPointer<QObject> sheetGuard(sheet);

  SignalLatch latch;
  QObject::connect(state, &PrinterSelectionSheetState::finished, &latch, &SignalLatch::release);
  // Deleting the page deletes the sheet and with it the state; without this connection the wait
  // below would then never end.
  QObject::connect(state, &QObject::destroyed, &latch, &SignalLatch::release);
  uncaught::runGuarded(state->scan());
  QMetaObject::invokeMethod(sheet, "open");
  co_await latch.wait();

  // The pointer is null when the state was destroyed, which gives no choice.
  std::optional<ReceiptPrinter> choice = state ? state->choice() : std::nullopt;
  if (sheetGuard) {
    QMetaObject::invokeMethod(sheetGuard, "close");
    sheetGuard->deleteLater();
  }
  co_return choice;
}

#include "moc_printer_selection_sheet_state.cpp"
