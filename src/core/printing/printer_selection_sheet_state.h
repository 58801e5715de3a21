#pragma once

#include "core/printing/receipt_printer.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <optional>

class PrinterTransport;

// One printer of the sheet's list.
struct PrinterRow {
  Q_GADGET
  QML_VALUE_TYPE(printerRow)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(bool usb MEMBER usb)
public:
  QString title;
  QString subtitle;  // its address
  bool usb = false;
  bool operator==(const PrinterRow &) const = default;
};

// The printer choice sheet: it scans on opening and at each refresh, lists paired Bluetooth
// printers then the system's printers without the virtual ones, and ends with a choice or none.
class PrinterSelectionSheetState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the receipt printer service")
  Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QList<PrinterRow> printers READ printerRows NOTIFY changed)
  Q_PROPERTY(bool showSpinner READ scanning NOTIFY changed)
  Q_PROPERTY(bool showError READ showError NOTIFY changed)
  Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)
  Q_PROPERTY(bool showList READ showList NOTIFY changed)
  Q_PROPERTY(bool canRefresh READ canRefresh NOTIFY changed)
  Q_PROPERTY(QString title READ title CONSTANT)
  // why the choice is asked for again; empty when it is not
  Q_PROPERTY(QString notice READ notice CONSTANT)
  Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
public:
  explicit PrinterSelectionSheetState(PrinterTransport &transport, QString notice = {}, QObject *parent = nullptr);

  QString notice() const { return m_notice; }

  bool scanning() const { return m_scanning; }
  QString error() const { return m_error; }
  const QList<ReceiptPrinter> &printerList() const { return m_printers; }
  QList<PrinterRow> printerRows() const;
  bool showError() const { return !m_scanning && !m_error.isEmpty(); }
  bool showEmpty() const { return !m_scanning && m_error.isEmpty() && m_printers.isEmpty(); }
  bool showList() const { return !m_scanning && m_error.isEmpty() && !m_printers.isEmpty(); }
  bool canRefresh() const { return !m_scanning; }
  static QString title() { return QStringLiteral("Select a Printer"); }
  static QString emptyText();

  // Starts a scan; the returned task ends with it (tests await it).
  QCoro::Task<> scan();
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void choose(int index);
  Q_INVOKABLE void dismiss();

  bool isFinished() const { return m_finished; }
  std::optional<ReceiptPrinter> choice() const { return m_choice; }

Q_SIGNALS:
  void changed();
  void finished();

private:
  void finish(std::optional<ReceiptPrinter> choice);

  QPointer<PrinterTransport> m_transport;
  QString m_notice;
  bool m_scanning = true;
  QString m_error;
  QList<ReceiptPrinter> m_printers;
  quint64 m_scanNumber = 0;
  bool m_finished = false;
  std::optional<ReceiptPrinter> m_choice;
};

// Opens the sheet as a modal bottom sheet over the page and completes with the chosen printer,
// or none when it is dismissed or the page goes away. A notice stands under the title.
QCoro::Task<std::optional<ReceiptPrinter>> showPrinterSelectionSheet(QObject *page, PrinterTransport &transport, QString notice = {});
