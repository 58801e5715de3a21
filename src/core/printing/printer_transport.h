#pragma once

#include "core/printing/receipt_printer.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include <stdexcept>

// A printer that cannot be reached or did not take the bytes; the message is for the user.
struct PrinterError : std::runtime_error {
  using std::runtime_error::runtime_error;
  explicit PrinterError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// How receipts reach printers: listing, connecting and raw writes. One for the whole run, so
// the writes of every receipt share its queue.
class PrinterTransport : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

  // The Bluetooth printers paired with the machine.
  virtual QCoro::Task<QList<ReceiptPrinter>> pairedBluetoothPrinters() = 0;
  // The system's printers (USB printers are addressed by their system name).
  virtual QCoro::Task<QList<ReceiptPrinter>> usbPrinters() = 0;
  // True when the printer can take bytes. An unreachable printer gives false, or a PrinterError
  // that says why (a system printer that is no longer installed); both count as not connected.
  virtual QCoro::Task<bool> connectPrinter(ReceiptPrinter printer) = 0;

  // Writes run one at a time in the order asked, each after the previous one ended, failed or
  // not. Completes when the bytes are handed over; raises PrinterError when they cannot be.
  QCoro::Task<> write(ReceiptPrinter printer, QByteArray bytes);

protected:
  // One write, with the transport to itself.
  virtual QCoro::Task<> send(ReceiptPrinter printer, QByteArray bytes) = 0;

Q_SIGNALS:
  void turnEnded();

private:
  quint64 m_nextTicket = 0;
  quint64 m_serving = 0;
};
