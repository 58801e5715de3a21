/*
 * Drives a receipt printing service through whole print jobs and checks which printer was tried,
 * what the chooser was asked, what was written and what record remains. Each test seeds the stored
 * record and the set of reachable printers, starts a print or a choice, runs the returned task to
 * its end, then reads the fakes. The fakes are set before the call because the job reads them
 * while it runs. The last tests leave the service out: they check the transport's write queue and
 * the chooser's state object directly.
 */
#include "core/printing/printer_selection_sheet_state.h"
#include "core/printing/receipt_printer_service.h"
#include "escpos_decoder.h"
#include "fake_backend.h"
#include "fake_printer_transport.h"
#include "models/transaction.h"
#include "test_container.h"

#include <QBuffer>
#include <QPainter>
#include <QQuickItem>
#include <QtTest>

// Choosing the printer (saved, or picked in the sheet and then saved), the outcomes, the logo
// and the shared write queue, over a fake transport and a fake sheet.
namespace {

// Stands in for the chooser. An empty answer means the user dismissed it; page and notice hold
// what the latest opening was given, so a test with several openings must check them before the
// next one.
struct FakeSheet {
  int opened = 0;
  std::optional<ReceiptPrinter> answer;
  QObject *page = nullptr;
  QString notice;
};

// The arguments are taken by value because a coroutine keeps its parameters in its own frame; the
// sheet itself is only pointed to and must outlive the task. Returning a copy leaves the sheet's
// answer whole, so it can be given again at a second opening and compared with the result
// afterwards.
QCoro::Task<std::optional<ReceiptPrinter>> openFakeSheet(FakeSheet *sheet, QObject *page, QString notice) {
  ++sheet->opened;
  sheet->page = page;
  sheet->notice = notice;
  std::optional<ReceiptPrinter> copy = sheet->answer;  // QCoro moves from a co_returned lvalue
  co_return copy;
}

// The address is the same for every printer made here, so the tests tell USB printers apart by
// name alone. The final true is what appears as isConnected in the expected saved record.
ReceiptPrinter usb(const QString &name) { return ReceiptPrinter::listedUsb(name, QStringLiteral("usb://Maker/TM?serial=1"), true); }
ReceiptPrinter bt(const QString &name) { return ReceiptPrinter::listedBluetooth(name, QStringLiteral("66:22:3A:10:0B:7F"), false); }

// One complete service with its surroundings. Members are destroyed in reverse order, so the
// service goes before the sheet its callback points to and before the container and server it was
// built from; keep it declared last.
struct Rig {
  FakeBackend server;
  TestContainer tc{server.serverBase()};
  FakePrinterTransport *transport = nullptr;
  FakeSheet sheet;
  std::unique_ptr<ReceiptPrinterService> service;

  Rig() {
    auto t = std::make_unique<FakePrinterTransport>();
    // The raw pointer is taken before ownership moves into the service. It stays usable for as
    // long as the service lives, and it is how the tests set up the transport and read its log.
    transport = t.get();
    FakeSheet *s = &sheet;
    service = std::make_unique<ReceiptPrinterService>(
        tc.storage(), tc.container.read(plainHttpClientProvider), tc.container.read(appConfigProvider), tc.container.read(clockProvider),
        std::move(t), [s](QObject *page, PrinterTransport &, QString notice) { return openFakeSheet(s, page, notice); });
  }
  // Reads the store's raw text past the service, so a test can see that an unreadable record was
  // left untouched. A missing key gives nullopt, which keeps "no record" apart from a record with
  // empty text.
  std::optional<QString> saved() const {
    const QString key = QString::fromLatin1(SecureStorageService::savedPrinterKey);
    return tc.store->values.contains(key) ? std::optional<QString>(tc.store->values.value(key)) : std::nullopt;
  }
  // Inserts the text unchecked, so malformed records can be planted as easily as valid ones.
  void save(const QString &json) { tc.store->values.insert(QString::fromLatin1(SecureStorageService::savedPrinterKey), json); }
};

// The sender is set after parsing so a test can swap in a name that the printer's character set
// cannot hold; the other fields stay as parsed.
Transaction sampleTransfer(const QString &sender = QStringLiteral("Achol Deng")) {
  Transaction t = Transaction::fromJson({{"id", "t1"}, {"txId", "TX-1"}, {"amount", 100}});
  t.senderName = sender;
  return t;
}

// The left half is black and the right half white, so a test can tell from one pixel on each side
// that the picture arrived the right way round and with its contrast kept.
QByteArray pngLogo() {
  QImage img(90, 30, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.fillRect(0, 0, 45, 30, Qt::black);
  // Painting has to end before the image is encoded, as the painter still holds the image until
  // then.
  p.end();
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return data;
}

}  // namespace

class TestReceiptPrinterService : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Each row is one path from stored record to outcome. The values must follow the order and types
  // of the columns, and the column names must match those fetched in resolving().
  void resolving_data() {
    QTest::addColumn<QString>("saved");  // the stored record; empty: none
    QTest::addColumn<QStringList>("reachable");
    QTest::addColumn<int>("choice");  // 0 none (dismissed), 1 USB "Receipt80", 2 Bluetooth "", 3 USB "Kitchen"
    QTest::addColumn<bool>("pageClosed");
    QTest::addColumn<QString>("outcome");  // "printed", "cancelled" or the error
    QTest::addColumn<int>("sheetOpened");
    QTest::addColumn<QStringList>("connects");
    QTest::addColumn<QString>("printedOn");
    QTest::addColumn<QString>("savedAfter");  // "same": unchanged

    // Compared as exact text, so the key order, the spacing and the empty fields all count, not
    // just the values.
    const QString receipt80Json = QStringLiteral("{\"name\":\"Receipt80\",\"ip\":\"\",\"port\":\"9100\",\"bleAddress\":\"\",\"usbAddress\":"
                                                 "\"usb://Maker/TM?serial=1\",\"type\":\"usb\",\"isConnected\":true}");
    // The odd spelling of the type is deliberate input: such a record must still connect over
    // Bluetooth. It also leaves out ip, port and usbAddress, which must not make it unreadable.
    const QString btSaved =
        QStringLiteral("{\"name\":\"BT-58\",\"bleAddress\":\"66:22:3A:10:0B:7F\",\"type\":\"bluethoot\",\"isConnected\":false}");

    QTest::newRow("no record: sheet, choice saved with all seven keys")
        << QString() << QStringList{"Receipt80"} << 1 << false << "printed" << 1 << QStringList{"connect usb Receipt80"} << "Receipt80"
        << receipt80Json;
    // The sheet has an answer ready here, so zero openings shows that a working saved printer is
    // used without asking.
    QTest::newRow("saved printer connects: used, not rewritten")
        << QStringLiteral("{\"name\":\"Counter\",\"type\":\"usb\"}") << QStringList{"Counter"} << 1 << false << "printed" << 0
        << QStringList{"connect usb Counter"} << "Counter"
        << "same";
    // The virtual printer is listed as reachable, so its absence from the connects shows it was
    // passed over by name and not because a connection failed.
    QTest::newRow("virtual name in any case is skipped")
        << QStringLiteral("{\"name\":\"Microsoft Print to PdF\",\"type\":\"usb\"}") << QStringList{"Microsoft Print to PdF", "Receipt80"}
        << 1 << false << "printed" << 1 << QStringList{"connect usb Receipt80"} << "Receipt80" << receipt80Json;
    QTest::newRow("bluethoot is Bluetooth") << btSaved << QStringList{"BT-58"} << 0 << false << "printed" << 0
                                            << QStringList{"connect bluetooth BT-58"} << "BT-58"
                                            << "same";
    QTest::newRow("missing type is USB") << QStringLiteral("{\"name\":\"Counter\"}") << QStringList{"Counter"} << 0 << false << "printed"
                                         << 0 << QStringList{"connect usb Counter"} << "Counter"
                                         << "same";
    QTest::newRow("other type is USB") << QStringLiteral("{\"name\":\"Counter\",\"type\":\"serial\"}") << QStringList{"Counter"} << 0
                                       << false << "printed" << 0 << QStringList{"connect usb Counter"} << "Counter"
                                       << "same";
    QTest::newRow("network record") << QStringLiteral("{\"name\":\"Bar\",\"ip\":\"10.0.0.9\",\"port\":\"9100\",\"type\":\"network\"}")
                                    << QStringList{"Bar"} << 0 << false << "printed" << 0 << QStringList{"connect network Bar"} << "Bar"
                                    << "same";
    // A name of the wrong type spoils the whole record: nothing is connected from it, and the
    // printer then chosen replaces it.
    QTest::newRow("name as a number: unreadable, overwritten")
        << QStringLiteral("{\"name\":5,\"type\":\"usb\"}") << QStringList{"Receipt80"} << 1 << false << "printed" << 1
        << QStringList{"connect usb Receipt80"} << "Receipt80" << receipt80Json;
    // Counter is reachable, yet no connection is tried, because one badly typed field rejects the
    // record even when its name is fine. Dismissing the sheet leaves the bad text in the store.
    QTest::newRow("text flag: unreadable") << QStringLiteral("{\"name\":\"Counter\",\"isConnected\":\"yes\"}") << QStringList{"Counter"}
                                           << 0 << false << "cancelled" << 1 << QStringList{} << ""
                                           << "same";
    QTest::newRow("not JSON: unreadable") << QStringLiteral("Receipt80") << QStringList{"Receipt80"} << 0 << false << "cancelled" << 1
                                          << QStringList{} << ""
                                          << "same";
    // A failed connection does not erase the record by itself; only a new choice that connects
    // replaces it.
    QTest::newRow("saved fails to connect, sheet dismissed: record kept")
        << QStringLiteral("{\"name\":\"Counter\"}") << QStringList{} << 0 << false << "cancelled" << 1 << QStringList{"connect usb Counter"}
        << ""
        << "same";
    // A usable answer is ready and reachable, so the only thing that keeps the sheet shut is the
    // vanished page. The job ends as cancelled, not as an error.
    QTest::newRow("page closed meanwhile: no sheet") << QStringLiteral("{\"name\":\"Counter\"}") << QStringList{"Receipt80"} << 1 << true
                                                     << "cancelled" << 0 << QStringList{"connect usb Counter"} << ""
                                                     << "same";
    // With an empty name the message falls back to "the printer", and the logged connect line ends
    // in a space. No record existed before, so "same" here means there is still none.
    QTest::newRow("chosen printer without a name fails")
        << QString() << QStringList{} << 2 << false << "Exception: Could not connect to the printer." << 1
        << QStringList{"connect bluetooth "} << ""
        << "same";
    // Both printers are tried in order, saved then chosen, and the error names the chosen one. The
    // old record survives because saving comes only after a successful connection.
    QTest::newRow("chosen printer fails: its name, nothing saved")
        << QStringLiteral("{\"name\":\"Counter\"}") << QStringList{} << 3 << false << "Exception: Could not connect to Kitchen." << 1
        << QStringList{"connect usb Counter", "connect usb Kitchen"} << ""
        << "same";
  }
  void resolving() {
    QFETCH(QString, saved);
    QFETCH(QStringList, reachable);
    QFETCH(int, choice);
    QFETCH(bool, pageClosed);
    QFETCH(QString, outcome);
    QFETCH(int, sheetOpened);
    QFETCH(QStringList, connects);
    QFETCH(QString, printedOn);
    QFETCH(QString, savedAfter);

    Rig rig;
    if (!saved.isEmpty()) rig.save(saved);
    rig.transport->reachable = QSet<QString>(reachable.begin(), reachable.end());
    // Indexed by the choice column, so the order here must match the numbers explained there.
    const std::optional<ReceiptPrinter> choices[] = {std::nullopt, usb(QStringLiteral("Receipt80")), bt(QString()),
                                                     usb(QStringLiteral("Kitchen"))};
    rig.sheet.answer = choices[choice];
    auto page = std::make_unique<QObject>();
    // Kept apart from the owner because the owner may be emptied during the print. After that the
    // address is good only for comparing, not for use.
    QObject *pagePtr = page.get();
    // the page goes while the saved printer is tried
    if (pageClosed) rig.transport->onConnect = [&page] { page.reset(); };

    const PrintResult r = run(rig.service->printReceipt(pagePtr, std::nullopt, QStringLiteral("Zarvo"), sampleTransfer()));

    // Any outcome text other than the two keywords is taken as the expected error message itself.
    const PrintResult want = outcome == "printed"     ? PrintResult::done()
                             : outcome == "cancelled" ? PrintResult::cancel()
                                                      : PrintResult::failed(outcome);
    // The error text is compared first so that a mismatch shows the message. The full comparison
    // after it is still needed, since done and cancelled both carry no error text.
    QCOMPARE(r.error.value_or(QString()), want.error.value_or(QString()));
    QCOMPARE(r, want);
    QCOMPARE(rig.sheet.opened, sheetOpened);
    if (sheetOpened) QCOMPARE(rig.sheet.page, pagePtr);
    // Also proves that the connect hook ran: in the closing row the page can only be gone if a
    // connection was tried.
    QCOMPARE(page == nullptr, pageClosed);
    // The filter drops the write entries and keeps the connection attempts with their order, so a
    // printer tried twice or too early would show.
    QCOMPARE(rig.transport->log.filter(QStringLiteral("connect ")), connects);
    QCOMPARE(rig.transport->written.size(), printedOn.isEmpty() ? 0 : 1);
    if (!printedOn.isEmpty()) QCOMPARE(rig.transport->written.first().first, printedOn);
    // For "same" with an empty saved column the expectation is nullopt, because nothing was put in
    // the store to begin with.
    QCOMPARE(rig.saved(),
             savedAfter == "same" ? (saved.isEmpty() ? std::nullopt : std::optional<QString>(saved)) : std::optional<QString>(savedAfter));
  }

  // A saved printer that no longer connects (a system printer that was removed among them) opens
  // the choice with the reason above the list; the new choice replaces the record and prints.
  void choiceSaysWhyItIsAsked_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("notice");
    // Neither saved printer in these first two rows is reachable. What changes the wording is
    // whether the transport also reports the name as uninstalled.
    QTest::newRow("removed system printer") << QStringLiteral("{\"name\":\"Counter\"}") << true
                                            << QStringLiteral("The printer \"Counter\" was removed.");
    QTest::newRow("no answer") << QStringLiteral("{\"name\":\"BT-58\",\"type\":\"bluetooth\"}") << false
                               << QStringLiteral("Could not connect to the saved printer \"BT-58\".");
    QTest::newRow("no record: no reason") << QString() << false << QString();
    // A virtual printer is skipped before any connection, so there is no failure to report and the
    // sheet opens as if nothing had been saved.
    QTest::newRow("virtual record: no reason") << QStringLiteral("{\"name\":\"Save as PDF\"}") << false << QString();
  }
  void choiceSaysWhyItIsAsked() {
    QFETCH(QString, saved);
    QFETCH(bool, removed);
    QFETCH(QString, notice);
    Rig rig;
    if (!saved.isEmpty()) rig.save(saved);
    if (removed) rig.transport->uninstalled = {QStringLiteral("Counter")};
    rig.transport->reachable = {QStringLiteral("Receipt80")};
    rig.sheet.answer = usb(QStringLiteral("Receipt80"));
    QObject page;
    QCOMPARE(run(rig.service->printReceipt(&page, std::nullopt, QStringLiteral("Zarvo"), sampleTransfer())), PrintResult::done());
    QCOMPARE(rig.sheet.opened, 1);
    QCOMPARE(rig.sheet.notice, notice);
    QCOMPARE(rig.transport->written.size(), 1);
    QCOMPARE(rig.transport->written.first().first, QStringLiteral("Receipt80"));
    // Parsed rather than compared as text, since only the replaced name matters here; the exact
    // format is covered by resolving().
    QCOMPARE(ReceiptPrinter::fromSavedJson(rig.saved().value_or(QString()))->name, QStringLiteral("Receipt80"));
  }

  // The settings page's entry: choosing saves a printer that connects, says why one that does not
  // was not saved, and forgetting removes the record so the next print asks again.
  void chooseAndForgetOutsidePrinting() {
    Rig rig;
    rig.save(QStringLiteral("{\"name\":\"Office\"}"));
    QObject page;
    // Office is not among the reachable printers, so this shows that reading the saved record does
    // not depend on connecting to it.
    QCOMPARE(run(rig.service->savedPrinter())->name, QStringLiteral("Office"));

    // Nothing is reachable yet, so the choice is refused. The message comes without the
    // "Exception: " prefix that a failed print carries, and the earlier record stays.
    rig.sheet.answer = usb(QStringLiteral("Kitchen"));
    ReceiptPrinterService::Choice refused = run(rig.service->choosePrinter(&page));
    QCOMPARE(refused.error, std::optional<QString>(QStringLiteral("Could not connect to Kitchen.")));
    QVERIFY(!refused.printer);
    QCOMPARE(run(rig.service->savedPrinter())->name, QStringLiteral("Office"));

    // A choice ends in one of three ways: a printer, an error, or neither when dismissed. Callers
    // have to test for the last one too.
    rig.sheet.answer = std::nullopt;
    ReceiptPrinterService::Choice dismissed = run(rig.service->choosePrinter(&page));
    QVERIFY(!dismissed.printer && !dismissed.error);

    rig.transport->reachable = {QStringLiteral("Receipt80")};
    rig.sheet.answer = usb(QStringLiteral("Receipt80"));
    ReceiptPrinterService::Choice chosen = run(rig.service->choosePrinter(&page));
    QCOMPARE(chosen.printer, rig.sheet.answer);
    QVERIFY(!chosen.error);
    // An opening asked for by the user carries no reason, unlike one forced by a saved printer
    // that failed.
    QCOMPARE(rig.sheet.notice, QString());
    QCOMPARE(run(rig.service->savedPrinter()), rig.sheet.answer);

    run(rig.service->forgetPrinter());
    QVERIFY(!rig.saved());
    QVERIFY(!run(rig.service->savedPrinter()));
    // Counted from here so the openings made earlier in this test do not matter. The sheet still
    // holds the reachable printer, so the print after forgetting goes through with exactly one
    // more opening.
    const int opened = rig.sheet.opened;
    QCOMPARE(run(rig.service->printReceipt(&page, std::nullopt, QStringLiteral("Zarvo"), sampleTransfer())), PrintResult::done());
    QCOMPARE(rig.sheet.opened, opened + 1);
  }

  // An object that is not a view item counts as shown as long as it exists, which is what lets the
  // other tests pass a plain QObject as their page.
  void pageShown() {
    QVERIFY(!ReceiptPrinterService::isPageShown(nullptr));
    QObject plain;
    QVERIFY(ReceiptPrinterService::isPageShown(&plain));
    QQuickItem loose;  // a view item in no window is no page on screen
    QVERIFY(!ReceiptPrinterService::isPageShown(&loose));
  }

  void savedRecordRoundTrip() {
    // The accented letter and the quotes check that encoding and escaping survive both directions,
    // and the added ip checks a field that a Bluetooth printer leaves empty.
    ReceiptPrinter p = bt(QStringLiteral("Caf\u00e9 \"58\""));
    p.ip = QStringLiteral("1.2.3.4");
    QCOMPARE(ReceiptPrinter::fromSavedJson(p.toSavedJson()), std::optional<ReceiptPrinter>(p));
    // absent and null read as empty, false and USB
    const auto nulls = ReceiptPrinter::fromSavedJson(QStringLiteral(
        "{\"name\":null,\"ip\":null,\"port\":null,\"bleAddress\":null,\"usbAddress\":null,\"type\":null,\"isConnected\":null}"));
    QVERIFY(nulls);
    QCOMPARE(*nulls, ReceiptPrinter{});
    // Type is the lenient field: a number there reads as USB, while a number for port rejects the
    // record. Text that is valid JSON but not an object is rejected as well.
    QVERIFY(!ReceiptPrinter::fromSavedJson(QStringLiteral("[1]")));
    QVERIFY(!ReceiptPrinter::fromSavedJson(QStringLiteral("{\"port\":9100}")));
    QCOMPARE(ReceiptPrinter::fromSavedJson(QStringLiteral("{\"type\":7}"))->kind, ReceiptPrinterKind::usb);
  }

  void failures_data() {
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("unplugged");
    QTest::addColumn<bool>("storeFails");
    QTest::addColumn<QString>("error");
    // The printer is reachable, so connecting succeeds and the failure appears only once bytes are
    // sent.
    QTest::newRow("unplugged USB printer fails at the write")
        << QStringLiteral("Achol") << true << false << QStringLiteral("Print failed: The printer \"Counter\" is not there.");
    // The receipt's text is encoded before anything is queued, so a name that cannot be encoded
    // stops the job with no partial paper.
    QTest::newRow("text outside Latin-1: nothing written")
        << QStringLiteral("\u0410\u0447\u043e\u043b") << false << false
        << QStringLiteral("Print failed: The text contains invalid characters: \"\u0410\u0447\u043e\u043b\"");
    // A storage failure passes through with its own text and without the "Print failed: " prefix.
    QTest::newRow("store refuses") << QStringLiteral("Achol") << false << true << QStringLiteral("store failed");
  }
  void failures() {
    QFETCH(QString, sender);
    QFETCH(bool, unplugged);
    QFETCH(bool, storeFails);
    QFETCH(QString, error);
    Rig rig;
    rig.save(QStringLiteral("{\"name\":\"Counter\"}"));
    // Set after the record is planted; the record goes straight into the store's map, and the
    // failure is meant for the service's own access.
    rig.tc.store->failing = storeFails;
    rig.transport->reachable = {QStringLiteral("Counter")};
    if (unplugged) rig.transport->failingWrites = {QStringLiteral("Counter")};
    QObject page;
    const PrintResult r = run(rig.service->printReceipt(&page, std::nullopt, QStringLiteral("Zarvo"), sampleTransfer(sender)));
    QCOMPARE(r, PrintResult::failed(error));
    QVERIFY(rig.transport->written.isEmpty());
    // Tells the three failures apart by how far they got: only the unplugged printer reaches the
    // start of a write, while the other two stop before it.
    QCOMPARE(rig.transport->log.filter(QStringLiteral("write start")).size(), unplugged ? 1 : 0);
  }

  void logo() {
    Rig rig;
    // The route is registered with a plain space although the request carries %20, because the
    // server matches the decoded path; the raw target is checked separately below.
    rig.server.on("GET", "/uploads/logos/nile logo.png", FakeBackend::Reply{200, pngLogo().toStdString(), "image/png"});
    rig.server.on("GET", "/uploads/logos/gone.png", FakeBackend::Reply{404, "<html>not found</html>", "text/html"});
    rig.server.on("GET", "/uploads/logos/empty.png", FakeBackend::Reply{200, "", "image/png"});
    rig.save(QStringLiteral("{\"name\":\"Counter\"}"));
    rig.transport->reachable = {QStringLiteral("Counter")};
    // A token is stored so that the missing Authorization header means something: the logo is
    // fetched without it even when the user is signed in.
    rig.tc.store->values.insert(QString::fromLatin1(SecureStorageService::tokenKey), QStringLiteral("secret"));
    QObject page;

    QCOMPARE(run(rig.service->printWithdrawalReceipt(&page, QStringLiteral("nile logo.png"), MerchantWithdrawal{})), PrintResult::done());
    QCOMPARE(rig.server.count(), 1);
    QCOMPARE(rig.server.last().target, std::string("/uploads/logos/nile%20logo.png"));
    QVERIFY(!rig.server.last().hasHeader("Authorization"));
    const QList<QImage> images = decodeEscPos(rig.transport->written.last().second).images();
    QCOMPARE(images.size(), 1);
    // The 90-dot picture is printed 180 dots wide, so column 10 falls in the black left half and
    // column 170 in the white right half.
    QCOMPARE(images.first().width(), 180);
    QCOMPARE(images.first().pixelColor(10, 10).red(), 0);
    QCOMPARE(images.first().pixelColor(170, 10).red(), 255);

    // A 404, an empty body and an empty file name all still print, just without a picture. The
    // empty name makes no request at all, so its expected count is 0. The QR code on this printout
    // does not count as an image.
    for (const char *file : {"gone.png", "empty.png", ""}) {
      rig.server.clearRequests();
      QCOMPARE(run(rig.service->printPayIdQr(&page, QStringLiteral("Shop"), QString::fromLatin1(file), QStringLiteral("1234567"))),
               PrintResult::done());
      QVERIFY(decodeEscPos(rig.transport->written.last().second).images().isEmpty());
      QCOMPARE(rig.server.count(), *file ? 1 : 0);
    }
  }

  // The receipt must come out even if the logo never does: once the 200 ms limit has passed the
  // job goes on without a picture. The wiring is spelled out here because Rig offers neither
  // another server nor other timings.
  void logoDownloadIsBounded() {
    SilentServer silent;
    Timing timing;
    timing.logoDownload = std::chrono::milliseconds(200);
    TestContainer tc(silent.serverBase(), timing);
    tc.storage();
    tc.store->values.insert(QString::fromLatin1(SecureStorageService::savedPrinterKey), QStringLiteral("{\"name\":\"Counter\"}"));
    auto t = std::make_unique<FakePrinterTransport>();
    t->reachable = {QStringLiteral("Counter")};
    FakePrinterTransport *transport = t.get();
    FakeSheet sheet;
    FakeSheet *s = &sheet;
    ReceiptPrinterService service(tc.storage(), tc.container.read(plainHttpClientProvider), tc.container.read(appConfigProvider),
                                  tc.container.read(clockProvider), std::move(t),
                                  [s](QObject *page, PrinterTransport &, QString notice) { return openFakeSheet(s, page, notice); });
    QObject page;
    QCOMPARE(run(service.printPayIdQr(&page, QStringLiteral("Shop"), QStringLiteral("slow.png"), QStringLiteral("1234567"))),
             PrintResult::done());
    QCOMPARE(transport->written.size(), 1);
  }

  // writes of every receipt share one queue: one at a time, in order, on after a failure
  void queueRunsInOrderPastFailures() {
    FakePrinterTransport t;
    // The delay makes each write last long enough that an overlap would show up as two starts in a
    // row in the log.
    t.writeTime = std::chrono::milliseconds(30);
    t.failingWrites = {QStringLiteral("A")};
    int done = 0;
    QStringList outcomes;
    // QCoro tasks start when called, not when awaited, so all three are under way before the first
    // run(). The log check that follows relies on this: A has started while B and C are still
    // waiting.
    auto first = t.write(usb(QStringLiteral("A")), "1");
    auto second = t.write(usb(QStringLiteral("B")), "2");
    auto third = t.write(usb(QStringLiteral("C")), "3");
    QCOMPARE(t.log, QStringList{QStringLiteral("write start A")});
    // The failure surfaces when A's task is awaited. It is caught here so that the two queued
    // behind it can still be run; if nothing were thrown, outcomes would stay empty and fail the
    // comparison.
    try {
      run(std::move(first));
    } catch (const PrinterError &e) {
      outcomes << QString::fromUtf8(e.what());
    }
    run(std::move(second));
    run(std::move(third));
    QCOMPARE(outcomes, QStringList{QStringLiteral("The printer \"A\" is not there.")});
    // A failed write logs its end too, so the pairs stay complete, but it is not recorded as
    // written: three tasks leave two entries.
    QCOMPARE(t.log, (QStringList{"write start A", "write end A", "write start B", "write end B", "write start C", "write end C"}));
    QCOMPARE(t.written.size(), 2);
    Q_UNUSED(done);
  }

  void sheetScan_data() {
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("error");
    QTest::newRow("Bluetooth first, virtual USB printers left out")
        << false << QStringList{"Fax BT", "Unnamed printer", "Receipt80"} << QString();
    QTest::newRow("scan fails") << true << QStringList{} << QStringLiteral("Could not scan for printers: spooler not running");
  }
  void sheetScan() {
    QFETCH(bool, fails);
    QFETCH(QStringList, titles);
    QFETCH(QString, error);
    FakePrinterTransport t;
    // The Bluetooth entry called "Fax BT" has to stay while the USB printer "Fax" is dropped, and
    // a printer without a name gets a substitute title. Of the five USB printers one remains.
    t.bluetooth = {bt(QStringLiteral("Fax BT")), bt(QString())};
    t.usb = {usb(QStringLiteral("Fax")), usb(QStringLiteral("Receipt80")), usb(QStringLiteral("OneNote (Desktop)")),
             usb(QStringLiteral("Send To Kindle")), usb(QStringLiteral("Microsoft XPS Document Writer"))};
    t.scanFails = fails;
    PrinterSelectionSheetState state(t);
    // The state counts as scanning from construction, before scan() is called, so the list, the
    // empty text and the error all stay hidden at first.
    QVERIFY(state.scanning());
    QVERIFY(!state.showList() && !state.showEmpty() && !state.showError());
    run(state.scan());
    QVERIFY(!state.scanning());
    // Both lists are asked for in this order, and the failing case logs the same two requests.
    QCOMPARE(t.log, (QStringList{"list bluetooth", "list usb"}));
    QCOMPARE(state.error(), error);
    QCOMPARE(state.showError(), fails);
    QStringList got;
    for (const PrinterRow &row : state.printerRows()) got << row.title;
    QCOMPARE(got, titles);
    if (!fails) {
      QCOMPARE(state.printerRows().at(0).subtitle, QStringLiteral("66:22:3A:10:0B:7F"));
      QCOMPARE(state.printerRows().at(2).subtitle, QStringLiteral("usb://Maker/TM?serial=1"));
      QCOMPARE(state.printerRows().at(2).usb, true);
      // The index counts visible rows, not the transport's lists: row 2 comes after two Bluetooth
      // rows and is the second USB printer, as the one before it was filtered out.
      state.choose(2);
      QVERIFY(state.isFinished());
      QCOMPARE(state.choice(), std::optional<ReceiptPrinter>(usb(QStringLiteral("Receipt80"))));
      state.dismiss();  // the first ending counts
      QVERIFY(state.choice());
    }
  }

  void sheetEmpty() {
    FakePrinterTransport t;
    // The only printer is a virtual one, so emptiness is judged after filtering and the user sees
    // the advice instead of a blank list.
    t.usb = {usb(QStringLiteral("Save as PDF"))};
    PrinterSelectionSheetState state(t);
    run(state.scan());
    QVERIFY(state.showEmpty());
    QCOMPARE(PrinterSelectionSheetState::emptyText(),
             QStringLiteral("No printers found. Make sure your thermal printer is paired/plugged in and turned on, then try again."));
    state.dismiss();
    QVERIFY(state.isFinished());
    QVERIFY(!state.choice());
  }
};

// The test class is declared in this source file, so the moc output included below is needed for
// its slots and meta-object to be built.
QTEST_MAIN(TestReceiptPrinterService)
#include "tst_receipt_printer_service.moc"
