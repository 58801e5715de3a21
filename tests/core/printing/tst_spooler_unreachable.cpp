//! ctest-variant: none CUPS_SERVER=/nonexistent/kelda-cups.sock
// With no print service to ask (no scheduler at the address the system names), listing the
// printers, connecting a saved one and printing to it each say that no printer could be reached,
// in the words of a printer that does not connect, and never the socket's "Bad file descriptor".
#include "core/printing/system_printer_transport.h"
#include "test_container.h"

#include <QtTest>

class TestSpoolerUnreachable : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void noPrintServiceIsSaidSo_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("said");
    QTest::newRow("the list") << "list"
                              << "Could not connect to the printer.";
    QTest::newRow("a saved printer connects") << "connect"
                                              << "Could not connect to Receipt80.";
    QTest::newRow("a receipt printed") << "write"
                                       << "Could not connect to Receipt80.";
  }
  void noPrintServiceIsSaidSo() {
    QFETCH(QString, step);
    QFETCH(QString, said);
    SystemPrinterTransport transport(std::chrono::milliseconds(2000));
    const ReceiptPrinter saved = ReceiptPrinter::listedUsb(QStringLiteral("Receipt80"), QStringLiteral("usb://x"), true);
    try {
      if (step == "list")
        (void)run(transport.usbPrinters());
      else if (step == "connect")
        (void)run(transport.connectPrinter(saved));
      else
        run(transport.write(saved, "x"));
      QFAIL("no failure");
    } catch (const PrinterError &e) {
      QCOMPARE(QString::fromUtf8(e.what()), said);
    }
  }
};

QTEST_MAIN(TestSpoolerUnreachable)
#include "tst_spooler_unreachable.moc"
