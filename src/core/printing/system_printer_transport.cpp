/*
 * Forwards printer operations to a platform transport that the printing plugin makes on first use,
 * and turns a failure to load that plugin into PrinterError. It also holds drainTo, the write loop
 * that the plugin's transport uses for its sockets and serial ports.
 */
#include "core/printing/system_printer_transport.h"

#include "core/platform/plugin_loader.h"
#include "core/platform/service_plugins.h"
#include "core/printing/signal_latch.h"

#include <QIODevice>

SystemPrinterTransport::SystemPrinterTransport(std::chrono::milliseconds connectLimit, QObject *parent)
    : PrinterTransport(parent), m_connectLimit(connectLimit) {}

SystemPrinterTransport::~SystemPrinterTransport() = default;

PrinterTransport &SystemPrinterTransport::platform() {
  // A failed load leaves m_platform empty, so the next operation asks for the plugin again.
  if (!m_platform) {
    try {
      m_platform.reset(service_plugin::function<decltype(keldaMakePrinterTransport)>("kelda_printing",
                                                                                     "keldaMakePrinterTransport")(m_connectLimit.count()));
    } catch (const service_plugin::Unavailable &e) {
      throw PrinterError(QStringLiteral("Printing is unavailable on this computer: ") + QString::fromStdString(e.what()));
    }
  }
  return *m_platform;
}

QCoro::Task<QList<ReceiptPrinter>> SystemPrinterTransport::pairedBluetoothPrinters() {
  co_return co_await platform().pairedBluetoothPrinters();
}

QCoro::Task<QList<ReceiptPrinter>> SystemPrinterTransport::usbPrinters() { co_return co_await platform().usbPrinters(); }

QCoro::Task<bool> SystemPrinterTransport::connectPrinter(ReceiptPrinter printer) {
  co_return co_await platform().connectPrinter(std::move(printer));
}

// this transport's queue already runs one write at a time, so the platform's never waits
QCoro::Task<> SystemPrinterTransport::send(ReceiptPrinter printer, QByteArray bytes) {
  co_await platform().write(std::move(printer), std::move(bytes));
}

QCoro::Task<> drainTo(QPointer<QIODevice> device, QByteArray bytes, std::chrono::milliseconds limit) {
  const QString lost = QStringLiteral("The connection to the printer was lost.");
  if (!device || !device->isOpen()) throw PrinterError(lost);
  // A device that takes just part of the bytes counts as a lost connection.
  if (device->write(bytes) != bytes.size()) throw PrinterError(lost);
  // Each round waits for one sign of progress, so the limit applies to each step and not to the
  // whole receipt: with 400 of 1000 bytes gone, the other 600 get a fresh limit.
  while (device && device->isOpen() && device->bytesToWrite() > 0) {
    // A latch stays released, so each round needs a new one; its connections end with it.
    SignalLatch latch;
    QObject::connect(device, &QIODevice::bytesWritten, &latch, &SignalLatch::release);
    QObject::connect(device, &QIODevice::aboutToClose, &latch, &SignalLatch::release);
    QObject::connect(device, &QObject::destroyed, &latch, &SignalLatch::release);
    if (!co_await latch.wait(limit)) throw PrinterError(QStringLiteral("The printer did not take the receipt in time."));
  }
  // The loop also ends when the device closes or is destroyed, and this tells that apart from a
  // finished write.
  if (!device || !device->isOpen()) throw PrinterError(lost);
}

#include "moc_system_printer_transport.cpp"
