//! ctest-variant: juba TZ=Africa/Juba
#include "core/platform/image_picker.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "fake_backend.h"
#include "fake_image_picker.h"
#include "features/customers/customer_detail_screen_state.h"
#include "features/customers/customers_screen_state.h"
#include "page_host.h"
#include "test_container.h"

#include <QBuffer>
#include <QImage>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// Runs the event loop until the page's "loading" turns false, for 10 seconds at most. The wait's
// own result is dropped and the property read afresh, so a timeout comes back as false and fails
// the caller's QVERIFY.
bool loaded(QQuickItem *page) {
  (void)QTest::qWaitFor([page] { return !QQmlProperty::read(page, "loading").toBool(); }, 10000);
  return !QQmlProperty::read(page, "loading").toBool();
}

// Sheets and snack bars slide in before a picture is taken.
void shot(PageHost &host, const QString &name) {
  // Pictures are taken only when KELDA_VIEW_SHOTS is set and not empty; other runs return here and
  // are spared the 400 ms wait.
  if (qEnvironmentVariableIsEmpty("KELDA_VIEW_SHOTS")) return;
  QTest::qWait(400);
  host.shoot("customers-" + name);
}

// The picture lies in the caller's temporary directory and is deleted with it, so `dir` has to
// outlive the upload. The file name has a blank in it, which the upload must cope with.
QString pngFile(const QTemporaryDir &dir) {
  QImage image(QSize(320, 200), QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  const QString file = dir.filePath("national id.png");
  image.save(file, "PNG");
  return file;
}

}  // namespace

// The customer pages against the demo, pressed as the platform administrator would.
class TestCustomersViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The list searches on Enter only, and a card opens the customer's page.
  void findACustomer() {
    DemoSession demo;
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    Router &router = demo.container().read(routerProvider);
    router.go("/customers");
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "CustomersScreen");
    QVERIFY(page);
    QVERIFY(loaded(page));
    auto *state = page->findChild<CustomersScreenState *>();
    QVERIFY(state);
    QCOMPARE(state->cardsModel()->count(), 50);  // the first page only
    shot(host, "list");

    // The number is typed with a leading blank, and the search must still find the one customer.
    QVERIFY(host.type("customerSearch", " +211921555014"));
    // The count is already 50, so a retrying compare would pass at once; the fixed wait gives a
    // search sent too early time to change the list.
    QTest::qWait(100);
    QCOMPARE(state->cardsModel()->count(), 50);  // typing alone sends nothing
    host.press(Qt::Key_Return);
    QTRY_COMPARE(state->cardsModel()->count(), 1);
    QVERIFY(loaded(page));
    QCOMPARE(state->cardsModel()->at(0).value("name").toString(), QStringLiteral("James Lado"));
    QVERIFY(host.waitFor("idOnFile"));
    shot(host, "search");

    // a new answer neither scrolls the field away nor takes its focus
    QTRY_VERIFY(QQmlProperty::read(host.find("customerSearch"), "activeFocus").toBool());
    QVERIFY(host.type("customerSearch", "zzz-nobody"));
    host.press(Qt::Key_Return);
    QTRY_COMPARE(state->cardsModel()->count(), 0);
    QVERIFY(loaded(page));
    QVERIFY(!host.waitFor("customerCard0", nullptr, 200));

    // Key presses go to the focused item, so this relies on the search field still having focus.
    // Enter on the emptied field must bring back the first page of 50.
    host.press(Qt::Key_A, Qt::ControlModifier);
    host.press(Qt::Key_Backspace);
    host.press(Qt::Key_Return);
    QTRY_COMPARE(state->cardsModel()->count(), 50);
    QVERIFY(host.click("customerCard0"));
    // Just the prefix is checked, so the test doesn't depend on which customer comes first in the
    // list.
    QTRY_VERIFY(router.location().startsWith("/customers/cu-"));
    QVERIFY(host.quiet());
  }

  // The administrator edits the identity details, replaces the ID photo and opens a transfer.
  void editACustomer() {
    DemoSession demo;
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    QTemporaryDir dir;
    // `next` is set while the test still owns the picker; after the move below `picker` is null.
    // The override comes before the page is opened, so the page works with the fake from the
    // start.
    auto picker = std::make_unique<FakeImagePicker>();
    picker->next = pngFile(dir);
    demo.container().override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(picker)));
    Router &router = demo.container().read(routerProvider);
    // Sets the address the page belongs to; the later check that a payment row leaves the location
    // unchanged needs this starting point.
    router.go("/customers/cu-001");
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "CustomerDetailScreen", {{"customerId", "cu-001"}});
    QVERIFY(page);
    QVERIFY(loaded(page));
    auto *state = page->findChild<CustomerDetailScreenState *>();
    QVERIFY(state);
    QCOMPARE(state->error(), QString());
    QCOMPARE(QQmlProperty::read(page, "pageTitle").toString(), QStringLiteral("James Lado"));
    QCOMPARE(state->historyTitle(), QStringLiteral("History (3)"));
    QQuickItem *photo = host.waitFor("idPhoto");
    QVERIFY(photo);
    QTRY_COMPARE(photo->property("phase").toString(), QStringLiteral("ready"));
    QCOMPARE(photo->height(), 160.0);
    shot(host, "detail");

    // a new ID number, with blanks the save trims
    QVERIFY(host.click("idNumberField"));
    // Clears the old number first, so the field ends up with exactly the typed text and the
    // compare below can include its blanks.
    host.press(Qt::Key_A, Qt::ControlModifier);
    host.press(Qt::Key_Backspace);
    QVERIFY(host.type("idNumberField", "  P0099123 "));
    // The state holds the text as typed, blanks included; the trimmed form shows up only after the
    // save.
    QCOMPARE(state->idNumber(), QStringLiteral("  P0099123 "));
    QVERIFY(host.click("saveButton"));
    QTRY_COMPARE(demo.container().read(snackBarProvider).text(), QStringLiteral("Profile saved"));
    // The snack bar text alone doesn't show that the reload is over, so both flags must drop
    // before the stored number is read.
    QTRY_VERIFY(!state->saving() && !state->loading());
    QCOMPARE(state->idNumber(), QStringLiteral("P0099123"));  // the stored value, reloaded
    QCOMPARE(QQmlProperty::read(host.waitFor("idNumberField"), "text").toString(), QStringLiteral("P0099123"));

    // The new photo is recognised by its changed URL, so the old one has to be noted before the
    // button is pressed.
    const QString before = state->photoUrl().toString();
    QCOMPARE(QQmlProperty::read(host.waitFor("photoButton"), "text").toString(), QStringLiteral("Replace ID Photo"));
    QVERIFY(host.click("photoButton"));
    QTRY_VERIFY(state->photoUrl().toString() != before);
    QTRY_VERIFY(!state->uploading());
    // The item is looked up again on each try instead of through `photo`, which would dangle if
    // the page had rebuilt it after the upload.
    QTRY_COMPARE(QQmlProperty::read(host.find("idPhoto"), "phase").toString(), QStringLiteral("ready"));
    shot(host, "uploaded");

    // the payment row opens nothing; a transfer row opens its transfer
    const auto rows = state->historyModel()->rows();
    // Finds one row of each kind, with -1 for none. The conditional picks the variable to assign,
    // any kind but "payment" counts as a transfer, and the last match wins: transfer, payment,
    // transfer would give paymentRow 1 and transferRow 2.
    int paymentRow = -1, transferRow = -1;
    for (int i = 0; i < rows.size(); ++i) (rows[i].toMap().value("kind") == "payment" ? paymentRow : transferRow) = i;
    QVERIFY(paymentRow >= 0 && transferRow >= 0);
    QQuickItem *list = host.waitFor("detailList");
    QVERIFY(scrollToEnd(list));
    QVERIFY(host.click(QStringLiteral("historyRow%1").arg(paymentRow)));
    // Nothing is expected to happen, so there is no change to wait for; the pause lets an unwanted
    // navigation show itself before the location is compared.
    QTest::qWait(100);
    QCOMPARE(router.location(), QStringLiteral("/customers/cu-001"));
    QVERIFY(host.click(QStringLiteral("historyRow%1").arg(transferRow)));
    QTRY_COMPARE(router.location(), "/transactions/" + rows[transferRow].toMap().value("transferId").toString());
    QVERIFY(host.quiet());
  }

  // A customer without transfers or payments, and a page whose customer cannot be found.
  // The wheel over the Notes field scrolls the page while the notes fit in it.
  void wheelOverTheNotesScrollsThePage() {
    DemoSession demo;
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "CustomerDetailScreen", {{"customerId", "cu-001"}});
    QVERIFY(page);
    QVERIFY(loaded(page));
    QQuickItem *list = host.waitFor("detailList");
    QQuickItem *notes = host.waitFor("notesField");
    QVERIFY(list && notes);
    // The position is read after this scroll and a short pause, so the movement made here isn't
    // counted as the wheel's. The field's scene position is also worked out afterwards, because
    // scrolling moves it.
    PageHost::scrollTo(notes);
    QTest::qWait(50);
    const qreal before = list->property("contentY").toReal();
    const QPointF at = notes->mapToScene(QPointF(notes->width() / 2, notes->height() / 2));
    for (int i = 0; i < 3; ++i) {
      // An angle delta of -120 is one notch downwards, and the pixel delta is left empty as with a
      // plain mouse wheel. Sending the event to the window lets Qt Quick deliver it to the items
      // under the point, as real input would be.
      QWheelEvent wheel(at, host.win()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QGuiApplication::sendEvent(host.win(), &wheel);
    }
    // contentY grows as the list moves down, and the movement may be animated, hence the retry.
    // The margin of 20 keeps a tiny shift from passing as a scroll.
    QTRY_VERIFY2(list->property("contentY").toReal() > before + 20, qPrintable(QString::number(list->property("contentY").toReal())));
    QVERIFY(host.quiet());
  }

  void emptyHistoryAndFailure() {
    FakeBackend backend;
    // The reply carries neither history nor photo, so the page must show a count of 0, no photo
    // item and "Upload" instead of "Replace" on the button.
    backend.onData("GET", "/customers/cu-5", {{"customer", {{"id", "cu-5"}, {"name", "Martha <b>Ayen</b>"}}}});
    backend.onJson("GET", "/customers/gone", 404, {{"success", false}, {"message", "Customer not found"}});
    TestContainer t(backend.serverBase());
    // The token is stored before any page opens, and run waits until the write is done.
    run(t.storage().writeToken("demo-token"));
    PageHost host;
    QQuickItem *page = host.open(t.container, "CustomerDetailScreen", {{"customerId", "cu-5"}});
    QVERIFY(page);
    QVERIFY(loaded(page));
    QCOMPARE(QQmlProperty::read(host.waitFor("historyTitle"), "text").toString(), QStringLiteral("History (0)"));
    QVERIFY(!host.waitFor("idPhoto", nullptr, 200));
    QCOMPARE(QQmlProperty::read(host.waitFor("photoButton"), "text").toString(), QStringLiteral("Upload ID Photo"));
    shot(host, "empty");

    // The same host opens a second page, so `page` is reassigned and the first pointer is no
    // longer used. Loading ends after a 404 too; it is the error text and the absent save button
    // that tell failure from success.
    page = host.open(t.container, "CustomerDetailScreen", {{"customerId", "gone"}});
    QVERIFY(page);
    QVERIFY(loaded(page));
    QCOMPARE(QQmlProperty::read(page, "error").toString(), QStringLiteral("Customer not found"));
    QVERIFY(!host.waitFor("saveButton", nullptr, 200));
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestCustomersViews)
#include "tst_customers_views.moc"
