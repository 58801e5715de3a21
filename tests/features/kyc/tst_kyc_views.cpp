//! ctest-variant: juba TZ=Africa/Juba
#include "demo_backend_process.h"
#include "fake_backend.h"
#include "kyc_management_screen_state.h"
#include "qml_container.h"
#include "snack_bar_service.h"
#include "test_container.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(KeldaPlugin)

namespace {

std::string png() {
  QImage image(QSize(320, 200), QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

const Json links = Json::array({
    {{"id", "k1"}, {"contact_full_name", "Deng <b>Kenyi</b>"}, {"merchant_name", "Munuki Mobile"}, {"organization_name", "Sudd Valley"},
     {"contact_id_photo", "id-0001.png"}, {"created_at", "2026-03-02T13:07:00Z"}},
    {{"id", "k2"}, {"is_active", false}, {"merchant_name", "Kator Guest House"}, {"organization_name", "Nile Express"}},
    {{"id", "k3"}, {"merchant_name", "Yei Traders"}, {"contact_id_photo", "../gone.png"}},
    {{"id", "k4"}, {"merchant_name", "Wau Shop"}, {"contact_id_photo", ".."}},
});

void items(QQuickItem *item, QList<QQuickItem *> &out) {
  out << item;
  for (QQuickItem *c : item->childItems()) items(c, out);
}

QQuickItem *findNamed(QQuickWindow *w, const QString &name) {
  QList<QQuickItem *> all;
  items(w->contentItem(), all);
  for (QQuickItem *i : all)
    if (i->objectName() == name && i->isVisible()) return i;
  return nullptr;
}

// The page in a window of its own, over the given container.
struct PageWindow {
  QQmlEngine engine;
  std::unique_ptr<QObject> window;
  std::unique_ptr<QObject> page;
  QString failure;

  PageWindow(ProviderContainer &container, QList<QQmlError> &warnings) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    attachContainer(&engine, &container);
    QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError> &w) { warnings << w; });
    QQmlComponent host(&engine);
    host.setData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 1100; height: 800; visible: true }", QUrl());
    window.reset(host.create());
    if (!window) {
      failure = host.errorString();
      return;
    }
    QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/Kelda/KycManagementScreen.qml")));
    page.reset(c.beginCreate(engine.rootContext()));
    if (!page) {
      failure = c.errorString();
      return;
    }
    item()->setParentItem(win()->contentItem());
    item()->setSize({1100, 800});
    c.completeCreate();
  }
  QQuickWindow *win() const { return qobject_cast<QQuickWindow *>(window.get()); }
  QQuickItem *item() const { return qobject_cast<QQuickItem *>(page.get()); }
  KycManagementScreenState *state() const { return page->findChild<KycManagementScreenState *>(); }
  bool loaded() const {
    (void)QTest::qWaitFor([this] { return !QQmlProperty::read(item(), "loading").toBool(); }, 10000);
    return !QQmlProperty::read(item(), "loading").toBool();
  }
  // KELDA_VIEW_SHOTS=DIR keeps a picture of the window as DIR/kyc-NAME.png
  void shot(const QString &name) const {
    const QString dir = qEnvironmentVariable("KELDA_VIEW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QTest::qWait(400);  // sheets and dialogs slide in
    win()->grabWindow().save(dir + "/kyc-" + name + ".png");
  }
};

QStringList statusesOf(const QVariantList &cards) {
  QStringList out;
  for (const auto &c : cards) out << c.toMap().value("statusText").toString();
  return out;
}

} // namespace

// The KYC page, its question and its sheet build without a QML warning; the sheet's photo shows
// the state of its fetch.
class TestKycViews : public QObject {
  Q_OBJECT

  QList<QQmlError> warnings;

private Q_SLOTS:
  void sheetPhoto_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("phase");
    QTest::newRow("photo") << "k1" << "ready";
    QTest::newRow("no photo") << "k2" << "none";
    QTest::newRow("photo not on the server") << "k3" << "failed";
    QTest::newRow("name that has no address") << "k4" << "failed";
  }
  void sheetPhoto() {
    QFETCH(QString, id);
    QFETCH(QString, phase);
    FakeBackend backend;
    backend.onData("GET", "/kyc/links", {{"links", links}, {"total", 4}, {"page", 1}, {"pages", 1}});
    backend.on("GET", "/uploads/kyc/id-0001.png", FakeBackend::Reply{200, png(), "image/png"});
    TestContainer t(backend.serverBase());
    run(t.storage().writeToken("demo-token"));

    warnings.clear();
    PageWindow w(t.container, warnings);
    QVERIFY2(w.failure.isEmpty(), qPrintable(w.failure));
    QVERIFY(QTest::qWaitForWindowExposed(w.win()));
    QVERIFY(w.loaded());
    QCOMPARE(QQmlProperty::read(w.item(), "error").toString(), QString());
    QObject *page = w.item();
    auto *win = w.win();

    QVERIFY(QMetaObject::invokeMethod(page, "askToggle", Q_ARG(QVariant, id)));
    QQuickItem *photo = nullptr;
    QVERIFY(QMetaObject::invokeMethod(page, "openDetail", Q_ARG(QVariant, id)));
    QTRY_VERIFY((photo = findNamed(win, "kycPhoto")));
    QTRY_COMPARE(photo->property("phase").toString(), phase);
    QCOMPARE(photo->height(), phase == "ready" ? 200.0 : phase == "none" ? 100.0 : 120.0);
    if (phase == "ready") QVERIFY(!backend.last("/uploads/kyc/id-0001.png").hasHeader("Authorization"));
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    QVERIFY(warnings.isEmpty());
  }

  // The demo's platform administrator searches, opens a link with its photo, revokes and
  // reactivates it.
  void demoAdministrator() {
    DemoBackendProcess demo;
    const int port = demo.start();
    QVERIFY2(port > 0, qPrintable(demo.error()));
    TestContainer t(QStringLiteral("http://127.0.0.1:%1").arg(port));
    run(t.storage().writeToken("demo-token-u-super"));
    warnings.clear();
    PageWindow w(t.container, warnings);
    QVERIFY2(w.failure.isEmpty(), qPrintable(w.failure));
    QVERIFY(QTest::qWaitForWindowExposed(w.win()));
    QVERIFY(w.loaded());
    KycManagementScreenState *state = w.state();
    QVERIFY(state);
    QCOMPARE(state->cards().size(), 50);  // the first page only
    w.shot("list");

    state->setSearch("  Nimule ");
    state->load();
    QVERIFY(w.loaded());
    QCOMPARE(state->error(), QString());
    const auto cards = state->cards();
    QVERIFY(!cards.isEmpty());
    for (const auto &c : cards) QVERIFY(c.toMap().value("title").toString().contains("Nimule"));
    w.shot("search");

    const QString id = cards[0].toMap().value("id").toString();
    QVERIFY(QMetaObject::invokeMethod(w.item(), "openDetail", Q_ARG(QVariant, id)));
    QQuickItem *photo = nullptr;
    QTRY_VERIFY((photo = findNamed(w.win(), "kycPhoto")));
    QTRY_COMPARE(photo->property("phase").toString(), QStringLiteral("ready"));
    w.shot("sheet");
    QObject *sheet = w.page->findChild<QObject *>("kycDetailSheet");
    QVERIFY(sheet);
    QMetaObject::invokeMethod(sheet, "close");
    QTRY_VERIFY(!findNamed(w.win(), "kycPhoto"));

    // the question's action button answers yes; the chip follows the server
    auto *dialog = w.page->findChild<QObject *>("kycToggleDialog");
    QVERIFY(dialog);
    const bool wasActive = cards[0].toMap().value("isActive").toBool();
    for (const bool active : {wasActive, !wasActive}) {
      QVERIFY(QMetaObject::invokeMethod(w.item(), "askToggle", Q_ARG(QVariant, id)));
      QTRY_VERIFY(dialog->property("opened").toBool());
      QCOMPARE(dialog->property("title").toString(), active ? QStringLiteral("Revoke Link?") : QStringLiteral("Reactivate Link?"));
      if (active) w.shot("question");
      QVERIFY(QMetaObject::invokeMethod(dialog, "answer", Q_ARG(QVariant, true)));
      QTRY_VERIFY(state->busyId().isEmpty() && !state->loading());
      QCOMPARE(statusesOf(state->cards()).value(0), active ? QStringLiteral("Revoked") : QStringLiteral("Active"));
      if (active) w.shot("revoked");
    }
    QCOMPARE(t.container.read(snackBarProvider).text(), QString());
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    QVERIFY(warnings.isEmpty());
  }
};

QTEST_MAIN(TestKycViews)
#include "tst_kyc_views.moc"
