#pragma once

#include "core/printing/printer_transport.h"

#include <QPointer>

#include <chrono>
#include <memory>

class QIODevice;

// The desktop's transports: the system spooler for USB printers (by system printer name), an
// RFCOMM serial link for paired Bluetooth printers (on Windows also the COM port of a paired
// serial printer that Bluetooth discovery does not show), and TCP for network printers. They live
// in the printing plugin, loaded on first use; a plugin that cannot be loaded gives PrinterError.
class SystemPrinterTransport : public PrinterTransport {
  Q_OBJECT
public:
  explicit SystemPrinterTransport(std::chrono::milliseconds connectLimit, QObject *parent = nullptr);
  ~SystemPrinterTransport() override;

  QCoro::Task<QList<ReceiptPrinter>> pairedBluetoothPrinters() override;
  QCoro::Task<QList<ReceiptPrinter>> usbPrinters() override;
  QCoro::Task<bool> connectPrinter(ReceiptPrinter printer) override;

protected:
  QCoro::Task<> send(ReceiptPrinter printer, QByteArray bytes) override;

private:
  PrinterTransport &platform();

  std::chrono::milliseconds m_connectLimit;
  std::unique_ptr<PrinterTransport> m_platform;
};

// Hands bytes to an open device and waits until they are gone; raises PrinterError when the
// device closes or stops taking them for `limit`.
QCoro::Task<> drainTo(QPointer<QIODevice> device, QByteArray bytes, std::chrono::milliseconds limit);
