/*
 * Opens the printer selection sheet on a page in a real window and checks what its task returns.
 * Each test passes showPrinterSelectionSheet to capture(), which stores the result in chosen and
 * then sets done; the test acts on the sheet and waits for done. The printers come from a
 * FakePrinterTransport filled once for all tests. The QML engine is also shared, while the window
 * and page are new for each test, and a QML warning makes cleanup fail.
 */
#include "core/di/qml_container.h"
#include "core/printing/printer_selection_sheet_state.h"
#include "fake_printer_transport.h"
#include "focus_ring.h"
#include "test_container.h"
#include "test_paths.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/qml_module.h"

// The printer sheet over a real page in a window: it scans, lists, ends with the row picked,
// with nothing when closed, and with nothing when its page goes. No QML warnings.
namespace {

// Takes the task by value, so the coroutine's frame owns it for as long as it waits. A QCoro task
// starts at once and runs to its first suspension, which is why the tests can look for the sheet
// straight after the call. The result is written before the flag, so whoever sees done can read
// it.
QCoro::Task<> capture(QCoro::Task<std::optional<ReceiptPrinter>> task, std::optional<ReceiptPrinter> *out, bool *done) {
  *out = co_await task;
  *done = true;
}

}  // namespace

class TestPrinterSelectionSheet : public QObject {
  Q_OBJECT

  std::unique_ptr<TestContainer> tc;
  // Declared after tc, so it is destroyed first: the container attached to it is still there while
  // the engine shuts down.
  std::unique_ptr<QQmlEngine> engine;
  // Filled by the engine's warnings signal and not emptied between tests, so one warning also
  // fails the cleanup of the tests that follow.
  QList<QQmlError> warnings;
  std::unique_ptr<QObject> window;
  // A QPointer turns null when the page is deleted, so cleanup and later tests hold no dangling
  // pointer after pageGoneGivesNothing.
  QPointer<QQuickItem> page;
  FakePrinterTransport transport;
  // what a sheet ended with: kept here, not on a test's stack, so a sheet that a failed test
  // leaves open has somewhere to write when it closes later
  std::optional<ReceiptPrinter> chosen;
  // Kept apart from chosen because an empty choice is a valid ending and could not be told from a
  // sheet that is still open.
  bool done = false;

  // Finds the sheet among the page's QObject children by its sheetState property, so it needs no
  // object name. The page must still exist; null means that no sheet is open.
  QObject *openSheet() const {
    for (QObject *child : page->children())
      if (child->property("sheetState").isValid()) return child;
    return nullptr;
  }
  PrinterSelectionSheetState *stateOf(QObject *sheet) const {
    // A missing sheet and a property of another type both give null, so one check by the caller
    // covers both.
    return sheet ? qobject_cast<PrinterSelectionSheetState *>(sheet->property("sheetState").value<QObject *>()) : nullptr;
  }

private Q_SLOTS:
  void initTestCase() {
    tc = std::make_unique<TestContainer>();
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(engine.get(), &tc->container);
    connect(engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &w) { warnings << w; });
    // Three printers go in, but pickARow expects two rows: the sheet does not offer each printer
    // that the transport lists. The first USB printer has an empty name to bring out the
    // replacement title.
    transport.bluetooth = {ReceiptPrinter::listedBluetooth(QStringLiteral("BT-58"), QStringLiteral("66:22:3A:10:0B:7F"), false)};
    transport.usb = {ReceiptPrinter::listedUsb(QString(), QStringLiteral("usb://Maker/TM"), true),
                     ReceiptPrinter::listedUsb(QStringLiteral("Microsoft Print to PDF"), QStringLiteral("PORTPROMPT:"), true)};
  }

  void init() {
    chosen.reset();
    done = false;
    // The QML is given as text; the URL serves as its base for relative names and as the file
    // named in its errors.
    QQmlComponent c(engine.get());
    c.setData("import QtQuick\nimport QtQuick.Controls\nimport Kelda.Core\nApplicationWindow { visible: true; width: 800; height: 600\n"
              "  property Item page: pageItem\n  Item { id: pageItem; anchors.fill: parent }\n  FocusRing {} }",
              QUrl::fromLocalFile(sourcePath(QStringLiteral("tests/core/printing/SheetWindow.qml"))));
    window.reset(c.create());
    QVERIFY2(window, qPrintable(c.errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(window.get())));
    page = window->property("page").value<QQuickItem *>();
    QVERIFY(page);
  }

  void cleanup() {
    // The window goes first, so warnings raised while its items are torn down are counted too.
    window.reset();
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    QVERIFY(warnings.isEmpty());
  }

  void pickARow() {
    const QString why = QStringLiteral("The printer \"Counter\" is no longer among this computer's printers.");
    auto t = capture(showPrinterSelectionSheet(page, transport, why), &chosen, &done);
    QObject *sheet = openSheet();
    QVERIFY(sheet);
    PrinterSelectionSheetState *state = stateOf(sheet);
    QVERIFY(state);
    // The scan runs asynchronously, so the rows cannot be read until the list is shown.
    QTRY_VERIFY(state->showList());
    QTRY_VERIFY(sheet->property("opened").toBool());
    auto *notice = sheet->findChild<QQuickItem *>(QStringLiteral("notice"));
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->property("text").toString(), why);
    QCOMPARE(state->printerRows().size(), 2);
    QCOMPARE(state->printerRows().at(1).title, QStringLiteral("Unnamed printer"));
    // Row 1 is the unnamed printer, and the result must be the transport's own entry with its
    // empty name: "Unnamed printer" is for display and must not be saved.
    state->choose(1);
    QTRY_VERIFY(done);
    QCOMPARE(chosen, std::optional<ReceiptPrinter>(transport.usb.first()));
  }

  // Tab reaches "Refresh" in the sheet's top corner, its ring whole inside the sheet.
  void theRefreshRingShowsWhole() {
    auto t = capture(showPrinterSelectionSheet(page, transport), &chosen, &done);
    QObject *sheet = openSheet();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());
    QTRY_VERIFY(stateOf(sheet)->showList());
    auto *w = qobject_cast<QQuickWindow *>(window.get());
    const auto onRefresh = [&] { return w->activeFocusItem() && w->activeFocusItem()->objectName() == QStringLiteral("refreshButton"); };
    // Focus may start elsewhere, so Tab is pressed up to ten times, with up to 50 ms after each
    // for the focus to move. The limit keeps a button that cannot be reached from looping for
    // ever.
    for (int i = 0; i < 10 && !onRefresh(); ++i) {
      QTest::keyClick(w, Qt::Key_Tab);
      (void)QTest::qWaitFor(onRefresh, 50);
    }
    QVERIFY(onRefresh());
    QTRY_VERIFY(shownFocusRing(w));
    // the ring follows the button a frame after the sheet's last move
    const auto cutBy = [&] {
      QQuickItem *cut = clipCutting(shownFocusRing(w));
      return cut ? QString::fromLatin1(cut->metaObject()->className()) : QString();
    };
    QTRY_VERIFY2(cutBy().isEmpty(), qPrintable(cutBy()));
    // Ends the task before the window is torn down, so no coroutine is left waiting on a sheet
    // that has gone.
    QMetaObject::invokeMethod(sheet, "close");
    QTRY_VERIFY(done);
  }

  void closingGivesNothing() {
    // Starts with a printer in chosen, so finding it empty proves that the closing sheet wrote
    // "nothing" and not just that it was never set.
    chosen = transport.usb.first();
    auto t = capture(showPrinterSelectionSheet(page, transport), &chosen, &done);
    QObject *sheet = openSheet();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());
    // No reason was passed this time, so the notice exists but takes no place in the sheet.
    QVERIFY(!sheet->findChild<QQuickItem *>(QStringLiteral("notice"))->isVisible());
    QMetaObject::invokeMethod(sheet, "close");
    QTRY_VERIFY(done);
    QVERIFY(!chosen);
  }

  void pageGoneGivesNothing() {
    chosen = transport.usb.first();
    auto t = capture(showPrinterSelectionSheet(page, transport), &chosen, &done);
    QVERIFY(openSheet());
    // Does not wait for the sheet to finish opening, so the page may go while the scan or the
    // animation is still running. The task must end even so, or its caller would wait for ever.
    delete page.data();
    QTRY_VERIFY(done);
    QVERIFY(!chosen);
  }

  void noWindowNoSheet() {
    QQuickItem loose;
    chosen = transport.usb.first();
    auto t = capture(showPrinterSelectionSheet(&loose, transport), &chosen, &done);
    // Checked without waiting: with no window to open in, the task has to finish before the call
    // returns.
    QVERIFY(done);
    QVERIFY(!chosen);
  }
};

QTEST_MAIN(TestPrinterSelectionSheet)
#include "tst_printer_selection_sheet.moc"
