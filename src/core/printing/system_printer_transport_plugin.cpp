// The desktop's printer transports over Qt Bluetooth, Qt SerialPort and the system spooler, in the
// printing plugin.
#include "core/platform/service_plugins.h"
#include "core/printing/system_printer_transport.h"

#include "core/printing/printer_spooler.h"
#include "core/printing/signal_latch.h"

#include <qcoro/qcoroabstractsocket.h>
#include <qcoro/qcorotimer.h>

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTcpSocket>

#include <memory>

namespace {

using namespace std::chrono_literals;

// The gap connectBluetooth leaves between dropping the old link and opening the next.
constexpr auto bluetoothPause = 500ms;

struct LaterDelete {
  // Deletion goes through the event loop because the waiting coroutine may resume, and end, inside
  // one of the object's own signals.
  void operator()(QObject *o) const { o->deleteLater(); }
};

// Classes a thermal printer may report; headsets, phones and mice are left out.
bool mayBePrinter(const QBluetoothDeviceInfo &info) {
  switch (info.majorDeviceClass()) {
  // Devices that report no useful class are let through along with the imaging ones.
  case QBluetoothDeviceInfo::ImagingDevice:
  case QBluetoothDeviceInfo::UncategorizedDevice:
  case QBluetoothDeviceInfo::MiscellaneousDevice:
    return true;
  default:
    return false;
  }
}

bool isSerialPortName(const QString &name) {
  if (name.isEmpty()) return false;
  for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
    if (port.portName() == name) return true;
  return false;
}

// The spooler takes jobs for a printer that has been removed, so a saved system printer is
// asked for in its list first. Raises PrinterError when it is not there or the spooler cannot be
// asked. (A plain function: g++ 12 lost an exception thrown straight from the coroutine's body.)
void requireListedSystemPrinter(const QString &name) {
  // The whole name has to match. A spooler error is passed on as PrinterError, so it is not
  // mistaken for a printer missing from the list.
  bool listed = false;
  try {
    const std::string wanted = name.toStdString();
    for (const spooler::SystemPrinter &p : spooler::listPrinters())
      if (p.name == wanted) listed = true;
  } catch (const spooler::SpoolerUnreachable &) {
    throw PrinterError(QString::fromUtf8(spooler::SpoolerUnreachable(name.toStdString()).what()));
  } catch (const spooler::SpoolerError &e) {
    throw PrinterError(QString::fromStdString(e.what()));
  }
  if (!listed) throw PrinterError(QStringLiteral("The printer \"%1\" is no longer among this computer's printers.").arg(name));
}

// Windows shows a paired serial printer as a COM port even where discovery cannot list it.
QList<ReceiptPrinter> bluetoothSerialPorts() {
  QList<ReceiptPrinter> out;
#ifdef Q_OS_WIN
  for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
    if (!port.description().contains(QLatin1String("Bluetooth"), Qt::CaseInsensitive)) continue;
    // The port name doubles as the address: COM5 is listed as "COM5 (...)" with address "COM5",
    // which connectBluetooth later recognises because it does not parse as a Bluetooth address. On
    // other systems the list stays empty.
    out << ReceiptPrinter::listedBluetooth(port.portName() + QStringLiteral(" (") + port.description() + QLatin1Char(')'), port.portName(),
                                           false);
  }
#endif
  return out;
}

// The spooler for USB printers (by system printer name), an RFCOMM serial link for paired Bluetooth
// printers (on Windows also the COM port of a paired serial printer that discovery does not show),
// and TCP for network printers.
class PlatformPrinterTransport : public PrinterTransport {
public:
  explicit PlatformPrinterTransport(std::chrono::milliseconds connectLimit);
  ~PlatformPrinterTransport() override;

  QCoro::Task<QList<ReceiptPrinter>> pairedBluetoothPrinters() override;
  QCoro::Task<QList<ReceiptPrinter>> usbPrinters() override;
  QCoro::Task<bool> connectPrinter(ReceiptPrinter printer) override;

protected:
  QCoro::Task<> send(ReceiptPrinter printer, QByteArray bytes) override;

private:
  QCoro::Task<bool> connectBluetooth(QString address);
  QCoro::Task<bool> connectNetwork(QString ip, QString port);
  void dropBluetooth();
  void dropNetwork();

  // Bounds the device search, each connection attempt and each wait for progress while sending.
  std::chrono::milliseconds m_connectLimit;
  // The connect methods set these links and send uses them, so a Bluetooth or network printer has
  // to be connected before it is written to. QPointer turns null if the device is destroyed.
  QPointer<QBluetoothSocket> m_bluetooth;
  QPointer<QSerialPort> m_serial;
  QPointer<QTcpSocket> m_tcp;
};

PlatformPrinterTransport::PlatformPrinterTransport(std::chrono::milliseconds connectLimit) : m_connectLimit(connectLimit) {}

PlatformPrinterTransport::~PlatformPrinterTransport() {
  dropBluetooth();
  dropNetwork();
}

QCoro::Task<QList<ReceiptPrinter>> PlatformPrinterTransport::usbPrinters() {
  QList<ReceiptPrinter> out;
  try {
    for (const spooler::SystemPrinter &p : spooler::listPrinters())
      out << ReceiptPrinter::listedUsb(QString::fromStdString(p.name), QString::fromStdString(p.address), p.ready);
  } catch (const spooler::SpoolerError &e) {
    // Raised instead of returning an empty list, so a caller can tell a failing spooler from a
    // computer without printers.
    throw PrinterError(QString::fromStdString(e.what()));
  }
  co_return out;
}

QCoro::Task<QList<ReceiptPrinter>> PlatformPrinterTransport::pairedBluetoothPrinters() {
  QPointer<PlatformPrinterTransport> self(this);
  QList<ReceiptPrinter> out;
  QBluetoothLocalDevice local;
  // Without a powered adapter no search is possible, so the serial ports are the one source left.
  if (!local.isValid() || local.hostMode() == QBluetoothLocalDevice::HostPoweredOff) co_return bluetoothSerialPorts();

  std::unique_ptr<QBluetoothDeviceDiscoveryAgent, LaterDelete> agent(new QBluetoothDeviceDiscoveryAgent);
  SignalLatch latch;
  QList<QBluetoothDeviceInfo> found;
  // The latch is the context object, so this connection ends with the coroutine's frame. The agent
  // is deleted later than that and must not write to found once it has gone.
  connect(agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, &latch,
          [&found](const QBluetoothDeviceInfo &info) { found << info; });
  // Finishing, being cancelled and failing all release the latch, so the wait does not run to its
  // limit once the search is over.
  connect(agent.get(), &QBluetoothDeviceDiscoveryAgent::finished, &latch, &SignalLatch::release);
  connect(agent.get(), &QBluetoothDeviceDiscoveryAgent::canceled, &latch, &SignalLatch::release);
  connect(agent.get(), &QBluetoothDeviceDiscoveryAgent::errorOccurred, &latch, &SignalLatch::release);
  // Classic discovery fits the RFCOMM link used for printing, which Bluetooth Low Energy does not
  // offer.
  agent->start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
  // paired devices are known to the system and come first; the bound keeps a long inquiry short
  co_await latch.wait(m_connectLimit);
  if (!self) co_return out;
  // The error is read before the agent is stopped, so it describes the search itself. A search
  // that merely ran out of time has no error, and the devices found so far are used.
  const auto error = agent->error();
  const QString errorText = agent->errorString();
  agent->stop();
  // A missing or switched-off adapter is no failure: the list then stays as it is, and an empty
  // one is filled from the serial ports below.
  if (error != QBluetoothDeviceDiscoveryAgent::NoError && error != QBluetoothDeviceDiscoveryAgent::PoweredOffError &&
      error != QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError)
    throw PrinterError(QStringLiteral("Bluetooth: ") + errorText);

  const QList<QBluetoothAddress> linked = local.connectedDevices();
  QList<QBluetoothAddress> seen;
  for (const QBluetoothDeviceInfo &info : found) {
    const QBluetoothAddress address = info.address();
    // The agent can report the same device more than once, so addresses already listed are
    // skipped.
    if (address.isNull() || seen.contains(address) || !mayBePrinter(info)) continue;
    if (local.pairingStatus(address) == QBluetoothLocalDevice::Unpaired) continue;
    // Leaves out devices that offer Low Energy alone.
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::BaseRateCoreConfiguration)) continue;
    seen << address;
    // The address is stored as text, which connectBluetooth parses back.
    out << ReceiptPrinter::listedBluetooth(info.name(), address.toString(), linked.contains(address));
  }
  if (out.isEmpty()) out = bluetoothSerialPorts();
  co_return out;
}

QCoro::Task<bool> PlatformPrinterTransport::connectPrinter(ReceiptPrinter printer) {
  switch (printer.kind) {
  case ReceiptPrinterKind::usb:
    // A system printer has no link to open; being in the spooler's list is what counts as
    // connected.
    requireListedSystemPrinter(printer.name);
    co_return true;
  case ReceiptPrinterKind::bluetooth:
    co_return co_await connectBluetooth(printer.bleAddress);
  case ReceiptPrinterKind::network:
    co_return co_await connectNetwork(printer.ip, printer.port);
  }
  co_return false;
}

void PlatformPrinterTransport::dropBluetooth() {
  if (m_bluetooth) {
    // abort closes the link at once, without waiting for data still queued.
    m_bluetooth->abort();
    m_bluetooth->deleteLater();
  }
  if (m_serial) {
    m_serial->close();
    m_serial->deleteLater();
  }
  // Cleared by hand because deleteLater leaves the objects alive until the event loop runs, and
  // until then a QPointer would still lead to a closed device. A connectBluetooth call still
  // waiting on the old socket also sees from this that it was dropped.
  m_bluetooth = nullptr;
  m_serial = nullptr;
}

void PlatformPrinterTransport::dropNetwork() {
  if (m_tcp) {
    m_tcp->abort();
    m_tcp->deleteLater();
  }
  m_tcp = nullptr;
}

QCoro::Task<bool> PlatformPrinterTransport::connectBluetooth(QString address) {
  QPointer<PlatformPrinterTransport> self(this);
  // The old link goes first, even if the new connection then fails, so send cannot write to the
  // printer used before.
  dropBluetooth();
  co_await QCoro::sleepFor(bluetoothPause);
  if (!self) co_return false;

  const QBluetoothAddress bt(address);
  // Text that is no Bluetooth address gives a null one and is then tried as a serial port name.
  if (bt.isNull()) {
    // a paired serial printer reached through its COM port
    if (!isSerialPortName(address)) co_return false;
    auto *port = new QSerialPort(address, this);
    if (!port->open(QIODevice::ReadWrite)) {
      port->deleteLater();
      co_return false;
    }
    m_serial = port;
    co_return true;
  }

  auto *socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this);
  // Stored before the wait, so that a later call or the destructor can drop a connection still
  // being made.
  m_bluetooth = socket;
  SignalLatch latch;
  connect(socket, &QBluetoothSocket::connected, &latch, &SignalLatch::release);
  connect(socket, &QBluetoothSocket::errorOccurred, &latch, &SignalLatch::release);
  connect(socket, &QBluetoothSocket::disconnected, &latch, &SignalLatch::release);
  socket->connectToService(bt, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
  co_await latch.wait(m_connectLimit);
  // Another call may have dropped or replaced the socket during the wait. The comparison has to
  // come before socket is used, since the plain pointer may by then point to a deleted object.
  if (!self || m_bluetooth != socket) co_return false;
  // The latch is released by errors and disconnects too, so the socket's state decides, not the
  // end of the wait. A timeout leaves the state short of connected and counts as failure.
  const bool ok = socket->state() == QBluetoothSocket::SocketState::ConnectedState;
  if (!ok) dropBluetooth();
  co_return ok;
}

QCoro::Task<bool> PlatformPrinterTransport::connectNetwork(QString ip, QString portText) {
  QPointer<PlatformPrinterTransport> self(this);
  dropNetwork();
  if (ip.trimmed().isEmpty()) co_return false;
  bool whole = false;
  const uint parsed = portText.toUInt(&whole);
  // Text that is no whole number, such as "" or "abc", gives 9100, and so does 70000, which is
  // above the highest port; "515" is kept.
  const quint16 port = whole && parsed <= 65535 ? quint16(parsed) : quint16(9100);
  auto *socket = new QTcpSocket(this);
  m_tcp = socket;
  socket->connectToHost(ip.trimmed(), port);
  const bool ok = co_await qCoro(socket).waitForConnected(m_connectLimit);
  // As with Bluetooth, the socket may have been replaced while waiting, so it is compared before
  // the result is acted on.
  if (!self || m_tcp != socket) co_return false;
  if (!ok) dropNetwork();
  co_return ok;
}

QCoro::Task<> PlatformPrinterTransport::send(ReceiptPrinter printer, QByteArray bytes) {
  switch (printer.kind) {
  case ReceiptPrinterKind::usb:
    try {
      // The spooler takes the whole receipt as one job under the system printer's name, so no
      // earlier link is needed.
      spooler::writeRawJob(printer.name.toStdString(), "Receipt", bytes.toStdString());
    } catch (const spooler::SpoolerError &e) {
      throw PrinterError(QString::fromStdString(e.what()));
    }
    co_return;
  case ReceiptPrinterKind::bluetooth: {
    // The cast gives both branches a common type. The RFCOMM socket is preferred and the serial
    // port is used when there is none.
    QPointer<QIODevice> device = m_bluetooth ? static_cast<QIODevice *>(m_bluetooth.data()) : m_serial.data();
    if (!device || !device->isOpen()) throw PrinterError(QStringLiteral("The Bluetooth printer is not connected."));
    co_await drainTo(device, std::move(bytes), m_connectLimit);
    co_return;
  }
  case ReceiptPrinterKind::network: {
    QPointer<QIODevice> device = m_tcp.data();
    // The connection state is asked because a TCP socket already counts as open while it is still
    // connecting.
    if (!device || m_tcp->state() != QAbstractSocket::ConnectedState)
      throw PrinterError(QStringLiteral("The network printer is not connected."));
    co_await drainTo(device, std::move(bytes), m_connectLimit);
    co_return;
  }
  }
}

}  // namespace

// SystemPrinterTransport looks this function up by its name as text, so a new name must be changed
// there too. The caller owns the returned object, and the limit crosses the plugin boundary as a
// plain count of milliseconds.
PrinterTransport *keldaMakePrinterTransport(qint64 connectLimitMs) {
  return new PlatformPrinterTransport(std::chrono::milliseconds(connectLimitMs));
}
