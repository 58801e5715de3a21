#include "core/auth/auth_notifier.h"
#include "core/screen/snack_bar_service.h"
#include "fake_backend.h"
#include "page_host.h"
#include "stored_session.h"
#include "temporary_home.h"
#include "test_container.h"

#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

namespace {

QByteArray contents(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

int dirCount(const QString &folder) { return QDir(folder).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot).size(); }

}  // namespace

// "Share" of the Pay ID page through the desktop's save dialog, as Qt draws it where the system has
// none: its button says "Save", the folder and name chosen are what is written, an existing file is
// replaced only after one question, and a missing pictures folder opens the home folder.
class TestSaveDialog : public QObject {
  Q_OBJECT

  // the drawn dialog on screen (a popup), if any, and what it shows
  static QObject *drawnDialog(PageHost &host) {
    for (QObject *o : host.window->findChildren<QObject *>())
      if (o->inherits("QQuickFileDialogImpl") && o->property("visible").toBool()) return o;
    return nullptr;
  }
  static QQuickItem *drawnItem(PageHost &host) {
    QObject *dialog = drawnDialog(host);
    auto *inside = dialog ? dialog->property("contentItem").value<QQuickItem *>() : nullptr;
    return inside ? inside->parentItem() : nullptr;
  }
  // The dialog open on `folder`, done listing it, and done moving the focus: once its listing is in
  // it hands the focus to its list and a row (the file it selects, or, as it happens, the first),
  // and would take it from a name field clicked before.
  static bool settledOn(PageHost &host, const QString &folder) {
    const auto listed = [&] {
      QObject *dialog = drawnDialog(host);
      if (!dialog || !dialog->property("opened").toBool()) return false;
      QQuickItem *list = findUsable(drawnItem(host), QStringLiteral("fileDialogListView"));
      const auto entries = QDir(folder).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
      if (!list || list->property("count").toInt() != entries.size()) return false;
      QQuickItem *focus = host.win()->activeFocusItem();
      return entries.isEmpty() || (focus && (focus == list || list->isAncestorOf(focus)));
    };
    for (int i = 0; i < 50; ++i) {
      if (!QTest::qWaitFor(listed, 5000)) return false;
      QQuickItem *focus = host.win()->activeFocusItem();
      QTest::qWait(100);
      if (listed() && host.win()->activeFocusItem() == focus) return true;
    }
    return false;
  }
  static bool questionShown(PageHost &host, const char *state = "visible") {
    for (QObject *o : host.page->findChildren<QObject *>(QStringLiteral("replaceFile")))
      if (o->property(state).toBool()) return true;
    return false;
  }
  static int dialogsKept(PageHost &host) {
    int kept = 0;
    for (QObject *o : host.window->findChildren<QObject *>()) kept += o->inherits("QQuickFileDialogImpl") ? 1 : 0;
    return kept;
  }
  static QQuickItem *dialogPart(PageHost &host, const char *cls, const QString &text) {
    QQuickItem *dialog = drawnItem(host);
    return dialog ? findWithText(dialog, text, cls) : nullptr;
  }
  static bool clickPart(PageHost &host, const char *cls, const QString &text, bool twice = false) {
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = dialogPart(host, cls, text)) && item->isEnabled(); }, 3000)) {
      qWarning().noquote() << "nothing usable in the dialog reads" << text;
      return false;
    }
    if (!waitStill(item)) return false;
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    if (twice)
      QTest::mouseDClick(host.win(), Qt::LeftButton, Qt::NoModifier, at);
    else
      QTest::mouseClick(host.win(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
  }

private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void share_data() {
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("written");
    QTest::newRow("the suggested name") << true << false << QStringList{"save"} << "Pictures/Zarvo-PayID-1234567.png";
    QTest::newRow("an existing file, replaced after the question")
        << true << true << QStringList{"save", "replace"} << "Pictures/Zarvo-PayID-1234567.png";
    QTest::newRow("an existing file kept, then another name")
        << true << true << QStringList{"save", "keep", "type:shop.png", "save"} << "Pictures/shop.png";
    QTest::newRow("a typed name") << true << false << QStringList{"type:counter.png", "save"} << "Pictures/counter.png";
    QTest::newRow("a typed name without its extension") << true << false << QStringList{"type:counter", "save"} << "Pictures/counter.png";
    QTest::newRow("a name with # and %") << true << false << QStringList{"type:shop #2 50%.png", "save"} << "Pictures/shop #2 50%.png";
    QTest::newRow("another folder and a typed name")
        << true << false << QStringList{"folder:Shop", "type:counter.png", "enter", "save"} << "Pictures/Shop/counter.png";
    // the name proposed or typed stays through a change of folder, and a typed one saves at once
    QTest::newRow("another folder keeps the proposed name")
        << true << false << QStringList{"folder:Shop", "save"} << "Pictures/Shop/Zarvo-PayID-1234567.png";
    QTest::newRow("another folder keeps a typed name")
        << true << false << QStringList{"type:counter.png", "folder:Shop", "save"} << "Pictures/Shop/counter.png";
    // one click on a folder only chooses it: the name stays
    QTest::newRow("a folder clicked once keeps the proposed name")
        << true << false << QStringList{"click:Shop", "name:Zarvo-PayID-1234567.png", "folder:Shop", "save"}
        << "Pictures/Shop/Zarvo-PayID-1234567.png";
    QTest::newRow("a folder clicked once keeps a typed name")
        << true << false << QStringList{"type:counter.png", "click:Shop", "name:counter.png", "folder:Shop", "save"}
        << "Pictures/Shop/counter.png";
    QTest::newRow("a name typed in another folder saves without Return")
        << true << false << QStringList{"folder:Shop", "type:counter.png", "save"} << "Pictures/Shop/counter.png";
    QTest::newRow("no pictures folder: home") << false << false << QStringList{"save"} << "Zarvo-PayID-1234567.png";
    // a failure is said, not passed over
    QTest::newRow("a folder that is not there") << true << false << QStringList{"type:Gone/counter.png", "save"} << "";
  }
  void share() {
    QFETCH(bool, pictures);
    QFETCH(bool, existing);
    QFETCH(QStringList, steps);
    QFETCH(QString, written);
    TemporaryHome home;
    const QDir dir(home.path());
    if (pictures) QVERIFY(home.make(QStringLiteral("Pictures/Shop")));
    const QString suggested =
        dir.filePath((pictures ? QStringLiteral("Pictures/") : QString()) + QStringLiteral("Zarvo-PayID-1234567.png"));
    if (existing) {
      QFile f(suggested);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("old");
    }

    TestContainer t;
    PageHost host;
    QVERIFY(host.open(t.container, "PayIdQrScreen", {{"payId", "1234567"}, {"shopName", "Corner Shop"}}));
    QVERIFY(host.click("shareQrButton"));
    QString folder = QFileInfo(suggested).absolutePath();
    QVERIFY(settledOn(host, folder));
    // a save dialog's button saves
    QTRY_VERIFY(dialogPart(host, "QQuickAbstractButton", "Save"));
    QVERIFY(!dialogPart(host, "QQuickAbstractButton", "Open"));
    host.shoot(QStringLiteral("save-dialog"));
    for (const QString &step : steps) {
      if (step == "save") {
        QVERIFY(clickPart(host, "QQuickAbstractButton", "Save"));
      } else if (step == "enter") {
        host.press(Qt::Key_Return);
      } else if (step.startsWith("folder:")) {
        QVERIFY(clickPart(host, "QQuickLabel", step.mid(7), true));
        folder += QLatin1Char('/') + step.mid(7);
        QVERIFY(settledOn(host, folder));
      } else if (step.startsWith("click:")) {
        QVERIFY(clickPart(host, "QQuickLabel", step.mid(6)));
        // the list has taken the click before the name is read
        QTRY_VERIFY(drawnDialog(host)->property("selectedFile").toUrl().toLocalFile().endsWith(QLatin1Char('/') + step.mid(6)));
      } else if (step.startsWith("name:")) {
        QTRY_COMPARE(host.find("fileNameTextField")->property("text").toString(), step.mid(5));
      } else if (step.startsWith("type:")) {
        QVERIFY(host.retype("fileNameTextField", step.mid(5)));
      } else {
        // one question, and nothing written before it is answered
        QVERIFY(host.waitFor("replaceFile.action"));
        QCOMPARE(contents(suggested), QByteArray("old"));
        QTRY_VERIFY(questionShown(host, "opened"));
        host.shoot(QStringLiteral("replace-question"));
        QVERIFY(host.click(step == "replace" ? "replaceFile.action" : "replaceFile.cancel"));
        // the question's dimmed cover takes clicks until it has faded out
        QTRY_VERIFY(!questionShown(host));
        if (step == "keep") QVERIFY(settledOn(host, folder));
      }
    }
    QTRY_VERIFY(host.find("shareQrButton"));
    QTRY_VERIFY(!drawnDialog(host));
    if (written.isEmpty()) {
      QCOMPARE(t.container.read(snackBarProvider).text(), QStringLiteral("Could not share QR code"));
      QCOMPARE(dirCount(dir.filePath("Pictures")), 1);
    } else {
      const QByteArray png = contents(dir.filePath(written));
      QVERIFY2(png.startsWith("\x89PNG"), png.left(40).constData());
      if (existing && !written.endsWith(QStringLiteral("Zarvo-PayID-1234567.png"))) QCOMPARE(contents(suggested), QByteArray("old"));
      QCOMPARE(t.container.read(snackBarProvider).text(), QString());
    }
    // the dialogs are gone with their answers, not kept in the window
    QTRY_COMPARE(dialogsKept(host), 0);
    QVERIFY(host.quiet());
  }

  // Share left open while the page closes (a sign-out replaces the pages) or the session ends (an
  // idle sign-out): the drawn dialog, titled with the shop's name and Pay ID, goes with them.
  void dialogGoesWithItsPageAndSession_data() {
    QTest::addColumn<bool>("signOut");
    QTest::newRow("the page closes") << false;
    QTest::newRow("the session ends") << true;
  }
  void dialogGoesWithItsPageAndSession() {
    QFETCH(bool, signOut);
    TemporaryHome home;
    QVERIFY(home.make(QStringLiteral("Pictures")));
    FakeBackend backend;
    backend.onData("GET", "/auth/me", {{"id", "u1"}, {"name", "Corner Shop"}, {"email", "shop@x"}, {"role", "COMPANY"}});
    Timing timing;
    timing.splashDelay = std::chrono::milliseconds(1);
    TestContainer t(backend.serverBase(), timing);
    storeSession(t, "tok");
    AuthNotifier &auth = t.container.read(authProvider);
    QTRY_VERIFY(auth.state().signedIn());
    PageHost host;
    QVERIFY(host.open(t.container, "PayIdQrScreen", {{"payId", "1234567"}, {"shopName", "Corner Shop"}}));
    QVERIFY(host.click("shareQrButton"));
    QVERIFY(settledOn(host, QDir(home.path()).filePath(QStringLiteral("Pictures"))));
    if (signOut)
      run(auth.logout());
    else
      host.page.reset();
    QTRY_VERIFY(!drawnDialog(host));
    QTRY_COMPARE(dialogsKept(host), 0);
    QCOMPARE(QDir(home.path()).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 0);
    QCOMPARE(dirCount(QDir(home.path()).filePath(QStringLiteral("Pictures"))), 0);
  }
};

QTEST_MAIN(TestSaveDialog)
#include "tst_save_dialog.moc"
