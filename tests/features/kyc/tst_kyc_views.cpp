//! ctest-variant: juba TZ=Africa/Juba
#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "fake_backend.h"
#include "features/kyc/kyc_management_screen_state.h"
#include "page_host.h"
#include "test_container.h"

#include <QBuffer>
#include <QImage>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// Encodes a real picture in memory, since the photo reaches "ready" only with data that can be
// decoded. The buffer must be open for writing before save().
std::string png() {
  QImage image(QSize(320, 200), QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// One link for each outcome in sheetPhoto_data: a photo that is served, no photo, a file the
// backend does not have, and a name that yields no address.
const Json viewLinks = Json::array({
    {{"id", "k1"},
     {"contact_full_name", "Deng <b>Kenyi</b>"},
     {"merchant_name", "Munuki Mobile"},
     {"organization_name", "Sudd Valley"},
     {"contact_id_photo", "id-0001.png"},
     {"created_at", "2026-03-02T13:07:00Z"}},
    {{"id", "k2"}, {"is_active", false}, {"merchant_name", "Kator Guest House"}, {"organization_name", "Nile Express"}},
    {{"id", "k3"}, {"merchant_name", "Yei Traders"}, {"contact_id_photo", "../gone.png"}},
    {{"id", "k4"}, {"merchant_name", "Wau Shop"}, {"contact_id_photo", ".."}},
});

// Collects the item and then its descendants, depth first, along visual parents and not QObject
// ownership.
void items(QQuickItem *item, QList<QQuickItem *> &out) {
  out << item;
  for (QQuickItem *c : item->childItems()) items(c, out);
}

// Gives the first visible match or null. Hidden items are passed over, so a null result also
// serves to tell that a sheet has closed.
QQuickItem *findNamed(QQuickWindow *w, const QString &name) {
  QList<QQuickItem *> all;
  items(w->contentItem(), all);
  for (QQuickItem *i : all)
    if (i->objectName() == name && i->isVisible()) return i;
  return nullptr;
}

QStringList statusesOf(const QVariantList &cards) {
  QStringList out;
  for (const auto &c : cards) out << c.toMap().value("statusText").toString();
  return out;
}

}  // namespace

// The KYC page, its question and its sheet build without a QML warning; the sheet's photo shows
// the state of its fetch.
class TestKycViews : public QObject {
  Q_OBJECT

  static bool loaded(QQuickItem *page) {
    (void)QTest::qWaitFor([page] { return !QQmlProperty::read(page, "loading").toBool(); }, 10000);
    // Read again after the wait, so a timeout gives false.
    return !QQmlProperty::read(page, "loading").toBool();
  }

private Q_SLOTS:
  void sheetPhoto_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("phase");
    QTest::newRow("photo") << "k1"
                           << "ready";
    QTest::newRow("no photo") << "k2"
                              << "none";
    QTest::newRow("photo not on the server") << "k3"
                                             << "failed";
    QTest::newRow("name that has no address") << "k4"
                                              << "failed";
  }
  void sheetPhoto() {
    QFETCH(QString, id);
    QFETCH(QString, phase);
    FakeBackend backend;
    backend.onData("GET", "/kyc/links", {{"links", viewLinks}, {"total", 4}, {"page", 1}, {"pages", 1}});
    // Registered without the "/kyc/links" data envelope, as the photo is fetched as a plain file
    // from the server's root.
    backend.on("GET", "/uploads/kyc/id-0001.png", FakeBackend::Reply{200, png(), "image/png"});
    TestContainer t(backend.serverBase());
    // With a token stored, the later check that the photo request has no Authorization header
    // means something.
    run(t.storage().writeToken("demo-token"));

    // Declared after the backend and the container, so the page is torn down before the things it
    // uses.
    PageHost host;
    QQuickItem *page = host.open(t.container, "KycManagementScreen");
    QVERIFY(page);
    QVERIFY(loaded(page));
    QCOMPARE(QQmlProperty::read(page, "error").toString(), QString());
    auto *win = host.win();

    // the card's question comes and goes, then the card itself opens the sheet
    auto *question = page->findChild<QObject *>("kycToggleDialog");
    QVERIFY(host.click("kycToggle:" + id));
    // `opened` turns true once the popup has finished entering, and `visible` turns false once it
    // has finished leaving. Waiting for both keeps the next click from landing on a popup in
    // motion.
    QTRY_VERIFY(question->property("opened").toBool());
    host.press(Qt::Key_Escape);
    QTRY_VERIFY(!question->property("visible").toBool());
    QQuickItem *photo = nullptr;
    QVERIFY(host.click("kycCard:" + id));
    // The assignment inside the check looks the item up again on each try, until the sheet has
    // built it.
    QTRY_VERIFY((photo = findNamed(win, "kycPhoto")));
    QTRY_COMPARE(photo->property("phase").toString(), phase);
    QTRY_COMPARE(photo->height(), phase == "ready" ? 200.0 : phase == "none" ? 100.0 : 120.0);  // laid out after the phase
    if (phase == "ready") QVERIFY(!backend.last("/uploads/kyc/id-0001.png").hasHeader("Authorization"));
    QVERIFY(host.quiet());
  }

  // The demo's platform administrator searches, opens a link with its photo, revokes and
  // reactivates it.
  void demoAdministrator() {
    DemoSession demo;
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "KycManagementScreen");
    QVERIFY(page);
    QVERIFY(loaded(page));
    auto *state = page->findChild<KycManagementScreenState *>();
    QVERIFY(state);
    // sheets and dialogs slide in before a picture is taken
    const auto shot = [&host](const QString &name) {
      if (qEnvironmentVariableIsEmpty("KELDA_VIEW_SHOTS")) return;
      QTest::qWait(400);
      host.shoot("kyc-" + name);
    };
    // The repository asks for page 1 with a limit of 50.
    QCOMPARE(state->cards().size(), 50);  // the first page only
    shot("list");

    QVERIFY(host.type("kycSearch", "  Nimule "));
    host.press(Qt::Key_Return);
    // Waits for the list to shrink and not for `loading`, which could still be false from the
    // first load if the submit has not been handled yet.
    QTRY_VERIFY_WITH_TIMEOUT(state->cards().size() < 50, 10000);
    QVERIFY(loaded(page));
    QCOMPARE(state->error(), QString());
    const auto cards = state->cards();
    QVERIFY(!cards.isEmpty());
    for (const auto &c : cards) QVERIFY(c.toMap().value("title").toString().contains("Nimule"));
    QTRY_VERIFY(QQmlProperty::read(host.find("kycSearch"), "activeFocus").toBool());  // the answer left the field its keyboard
    shot("search");

    // Kept from the searched list, so the sheet and both toggles below work on the same link.
    const QString id = cards[0].toMap().value("id").toString();
    QVERIFY(host.click("kycCard:" + id));
    QQuickItem *photo = nullptr;
    QTRY_VERIFY((photo = findNamed(host.win(), "kycPhoto")));
    QTRY_COMPARE(photo->property("phase").toString(), QStringLiteral("ready"));
    shot("sheet");
    QVERIFY(page->findChild<QObject *>("kycDetailSheet"));
    host.press(Qt::Key_Escape);
    // The sheet must be gone before the card's toggle can be clicked.
    QTRY_VERIFY(!findNamed(host.win(), "kycPhoto"));

    // the question's action button answers yes; the chip follows the server
    auto *dialog = page->findChild<QObject *>("kycToggleDialog");
    QVERIFY(dialog);
    const bool wasActive = cards[0].toMap().value("isActive").toBool();
    // Two rounds that end where they began. With an active link, the first revokes it and expects
    // "Revoked", the second reactivates it and expects "Active"; a revoked link goes through them
    // in reverse.
    for (const bool active : {wasActive, !wasActive}) {
      QVERIFY(host.click("kycToggle:" + id));
      QTRY_VERIFY(dialog->property("opened").toBool());
      QCOMPARE(dialog->property("title").toString(), active ? QStringLiteral("Revoke Link?") : QStringLiteral("Reactivate Link?"));
      if (active) shot("question");
      QVERIFY(host.click("kycToggleDialog.action"));
      // Clearing the busy id and ending the reload are both awaited, so the chip is read from the
      // fresh list.
      QTRY_VERIFY(state->busyId().isEmpty() && !state->loading());
      // The search is still in force and the link is expected to stay first. value(0) gives an
      // empty text for an empty list, so that case fails the comparison instead of crashing.
      QCOMPARE(statusesOf(state->cards()).value(0), active ? QStringLiteral("Revoked") : QStringLiteral("Active"));
      if (active) shot("revoked");
    }
    QCOMPARE(demo.container().read(snackBarProvider).text(), QString());
    QVERIFY(host.quiet());
  }
};

// The page needs a window and image support, so this test runs with a GUI application, unlike the
// repository and state tests.
QTEST_MAIN(TestKycViews)
#include "tst_kyc_views.moc"
