/*
 * Runs SystemPrinterTransport against endpoints on this machine: a CUPS queue that keeps the bytes
 * of its jobs, and a TCP server inside the test. Each test builds its own transport, waits for its
 * tasks with run() and compares what arrived at the other end. The capturing queue is started once
 * and shared, so its content grows from test to test. Connecting reports an unreachable printer by
 * returning false, while a failed write throws PrinterError.
 */
#include "capture_printer.h"
#include "core/printing/system_printer_transport.h"
#include "fake_backend.h"
#include "test_container.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

//! ctest-timeout: 120

// The desktop transports against real endpoints: a private CUPS scheduler with a raw queue that
// captures its jobs, and a TCP listener on loopback.
namespace {

const QString queueName = QStringLiteral("Receipt80");

// Builds the printer by hand with the fields a network connection needs; the port is text, as it
// is in ReceiptPrinter.
ReceiptPrinter network(const QString &ip, const QString &port) {
  ReceiptPrinter p;
  p.name = QStringLiteral("Bar");
  p.ip = ip;
  p.port = port;
  p.kind = ReceiptPrinterKind::network;
  return p;
}

}  // namespace

class TestPrinterTransports : public QObject {
  Q_OBJECT

  CapturePrinter m_printer{queueName};
  // True once the scheduler runs. The spooler tests skip themselves when it is false, while the
  // network and Bluetooth tests run regardless.
  bool m_capturing = false;
  QString m_startFailure;

private Q_SLOTS:
  // A machine that cannot run the scheduler is no failure: the reason is kept for the skip
  // message. A scheduler that is available but does not start fails the run.
  void initTestCase() {
    m_startFailure = m_printer.unavailable();
    if (!m_startFailure.isEmpty()) return;
    QVERIFY2(m_printer.start(), qPrintable(m_printer.error()));
    m_capturing = true;
  }

  void cleanupTestCase() { m_printer.stop(); }

  void spoolerListsAndPrintsRawJobsInOrder() {
    if (!m_capturing) QSKIP(qPrintable(m_startFailure));
    SystemPrinterTransport transport(std::chrono::milliseconds(2000));
    const QList<ReceiptPrinter> listed = run(transport.usbPrinters());
    // Looked up by name, since the list may hold other printers and its order is not fixed here.
    // The iterator is checked before it is used below.
    auto it = std::find_if(listed.begin(), listed.end(), [](const ReceiptPrinter &p) { return p.name == queueName; });
    QVERIFY(it != listed.end());
    QCOMPARE(it->kind, ReceiptPrinterKind::usb);
    QCOMPARE(it->port, QStringLiteral("9100"));
    QVERIFY(it->usbAddress.startsWith(QLatin1String("capture:")));
    QVERIFY(it->isConnected);
    QVERIFY(run(transport.connectPrinter(*it)));
    // a system printer that was removed since it was saved does not connect, and says so
    try {
      // Throws where other failed connections return false, because the user needs to be told
      // which saved printer has gone.
      run(transport.connectPrinter(ReceiptPrinter::listedUsb(QStringLiteral("Removed80"), QString(), true)));
      QFAIL("connected");
    } catch (const PrinterError &e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The printer \"Removed80\" is no longer among this computer's printers."));
    }

    // every byte value, unchanged by any filter, and the two jobs in the order asked
    QByteArray first;
    // The values include zero, line feed and escape, which a text filter or a C string would alter
    // or cut short.
    for (int i = 0; i < 256; ++i) first += char(i);
    // The length 8 is given because the sequence ends in a zero byte, which a plain conversion
    // from the literal would drop.
    first += QByteArray("\x1b"
                        "d\x02"
                        "\n\n\x1dV\x00",
                        8);
    const QByteArray second("\x1c.second receipt\n");
    // Both writes are started before either is awaited, so the order on paper has to come from the
    // transport and not from the caller's waiting.
    auto a = transport.write(*it, first);
    auto b = transport.write(*it, second);
    run(std::move(a));
    run(std::move(b));
    // The scheduler prints after the writes have returned, so the test waits until 264 + 17 = 281
    // bytes have arrived. The comparison covers the whole capture and therefore relies on this
    // being the first test that prints.
    QTRY_COMPARE_WITH_TIMEOUT(m_printer.captured().size(), first.size() + second.size(), 20000);
    QCOMPARE(m_printer.captured(), first + second);
  }

  void spoolerRefusesUnknownPrinters_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("Unplugged");
    // If the name ever reached a shell, the part after the semicolon would run and create a file,
    // which the test then looks for.
    QTest::newRow("shell text stays a name") << QStringLiteral("Receipt80; touch /tmp/kelda-printer-shell");
  }
  void spoolerRefusesUnknownPrinters() {
    if (!m_capturing) QSKIP(qPrintable(m_startFailure));
    QFETCH(QString, name);
    SystemPrinterTransport transport(std::chrono::milliseconds(2000));
    // Earlier jobs are still in the capture, so the check is that it has not grown, not that it is
    // empty.
    const qint64 before = m_printer.captured().size();
    try {
      run(transport.write(ReceiptPrinter::listedUsb(name, QString(), true), "x"));
      QFAIL("written");
    } catch (const PrinterError &e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains(name), e.what());
    }
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/kelda-printer-shell")));
    // A job would arrive some time after the call, so the count is taken again after a short wait.
    QTest::qWait(200);
    QCOMPARE(m_printer.captured().size(), before);
  }

  void networkPrinter() {
    QTcpServer server;
    // No port is given, so the system picks a free one, and the printer below takes its number
    // from serverPort().
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QByteArray received;
    connect(&server, &QTcpServer::newConnection, this, [&] {
      QTcpSocket *s = server.nextPendingConnection();
      // TCP may deliver the bytes in several pieces, so they are added up rather than compared as
      // they come.
      connect(s, &QTcpSocket::readyRead, this, [&received, s] { received += s->readAll(); });
    });
    SystemPrinterTransport transport(std::chrono::milliseconds(2000));
    const ReceiptPrinter p = network(QStringLiteral("127.0.0.1"), QString::number(server.serverPort()));
    // not connected yet
    QVERIFY_THROWS_EXCEPTION(PrinterError, run(transport.write(p, "x")));
    QVERIFY(run(transport.connectPrinter(p)));
    run(transport.write(p, QByteArray("\x1c.net\n")));
    QTRY_COMPARE(received, QByteArray("\x1c.net\n"));
  }

  void networkFailures_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::newRow("empty ip") << QString() << QStringLiteral("9100");
    // closedPortBase() supplies a loopback address, and its port is the one tried here.
    QTest::newRow("nothing listens") << QStringLiteral("127.0.0.1") << QString::number(QUrl(closedPortBase()).port());
  }
  void networkFailures() {
    QFETCH(QString, ip);
    QFETCH(QString, port);
    SystemPrinterTransport transport(std::chrono::milliseconds(2000));
    QVERIFY(!run(transport.connectPrinter(network(ip, port))));
  }

  void bluetoothWithoutAdapterNeverCrashes() {
    SystemPrinterTransport transport(std::chrono::milliseconds(500));
    try {
      // A machine with an adapter returns a list and one without may throw, so both endings pass;
      // an exception of another type would still fail the test.
      run(transport.pairedBluetoothPrinters());
    } catch (const PrinterError &) {
      // a scan failure is a message for the sheet
    }
    // An address that cannot be parsed is an ordinary failed connection and gives false. The write
    // below, with no address at all, throws instead, so that a receipt cannot be lost unnoticed.
    QVERIFY(!run(transport.connectPrinter(ReceiptPrinter::listedBluetooth(QStringLiteral("BT"), QStringLiteral("not-an-address"), false))));
    QVERIFY_THROWS_EXCEPTION(PrinterError,
                             run(transport.write(ReceiptPrinter::listedBluetooth(QStringLiteral("BT"), QString(), false), "x")));
  }
};

QTEST_MAIN(TestPrinterTransports)
#include "tst_printer_transports.moc"
