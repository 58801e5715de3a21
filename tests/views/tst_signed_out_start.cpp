// A start whose session restore does not end signed in: the splash's frame fades out behind the
// first page without building the shell, so nothing asks the server for a signed-in page.
#include "core/di/qml_container.h"
#include "core/router/router.h"
#include "fake_backend.h"
#include "page_stack.h"
#include "test_container.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QVariantMap>
#include <QtTest>

#include "app/qml_module.h"
#include "stored_session.h"

namespace {
using namespace std::chrono_literals;

QQuickItem *named(QQuickItem *item, const QString &name) {
  if (item->objectName() == name) return item;
  for (QQuickItem *c : item->childItems())
    if (QQuickItem *found = named(c, name)) return found;
  return nullptr;
}

// Every frame of the page area, those on their way out too.
QList<QQuickItem *> allFrames(QQuickItem *stack) {
  QList<QQuickItem *> out;
  for (QQuickItem *f : stack->childItems())
    if (f->property("entry").isValid()) out << f;
  return out;
}

// Timing in which no poll of a signed-in page comes while a test runs.
Timing quietTiming() {
  Timing timing;
  timing.splashDelay = 1ms;
  timing.unreadPoll = 1h;
  timing.arrivalPoll = 1h;
  return timing;
}

// The client's whole window in `engine`, over the container; null when it does not build (the
// reason logged).
std::unique_ptr<QQuickWindow> clientWindow(QQmlEngine &engine, ProviderContainer &container) {
  engine.addImportPath(QStringLiteral("qrc:/"));
  attachContainer(&engine, &container);
  QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/Kelda/App/KeldaApp.qml")));
  std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(c.create()));
  if (!window) qWarning().noquote() << c.errorString();
  return window;
}
}  // namespace

class TestSignedOutStart : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void noSignedInPageIsBuilt_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("landsOn");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("no session stored") << false << "/login" << QStringList();
    // the lock names its user, read from the server; nothing else is asked
    QTest::newRow("session behind the lock") << true << "/biometric-lock" << QStringList{"GET /auth/me"};
  }
  void noSignedInPageIsBuilt() {
    QFETCH(bool, stored);
    QFETCH(QString, landsOn);
    QFETCH(QStringList, asked);
    FakeBackend backend;
    backend.onData("GET", "/auth/me", {{"id", "u1"}, {"name", "Ann"}, {"email", "a@x"}, {"role", "ADMIN"}});
    Timing timing = quietTiming();
    timing.biometricCheck = 1h;
    TestContainer t(backend.serverBase(), timing);
    if (stored) {
      storeSession(t, "tok");
      t.store->values.insert("kelda_biometric_enabled", "1");
    }
    QQmlEngine engine;
    const std::unique_ptr<QQuickWindow> window = clientWindow(engine, t.container);
    QVERIFY(window);
    QQuickItem *view = named(window->contentItem(), QStringLiteral("routerView"));
    QVERIFY(view);

    // the first frame, the shell route's, holds the splash until the restore ends; then it
    // fades out behind the first page and must not turn into the shell meanwhile
    QPointer<QQuickItem> first;
    for (QQuickItem *f : allFrames(view))
      if (f->property("entry").toMap().value("shell").toBool()) first = f;
    QVERIFY(first);
    QTRY_COMPARE(t.container.read(routerProvider).location(), landsOn);
    QTRY_VERIFY(!first);
    QVERIFY(!named(window->contentItem(), QStringLiteral("shellPages")));
    // a request made while the frame faded has reached the server by now
    QTest::qWait(300);
    QStringList seen;
    for (const FakeBackend::Request &r : backend.requests()) seen << QString::fromStdString(r.method + " " + r.path);
    QCOMPARE(seen, asked);
  }

  // The sign-in page and Forgot Password open with their first field holding the keyboard, the
  // sign-in page also when it shows again after "back": an e-mail typed at once is not lost.
  void theFirstFieldTakesTheKeyboard() {
    FakeBackend backend;
    TestContainer t(backend.serverBase(), quietTiming());
    QQmlEngine engine;
    const std::unique_ptr<QQuickWindow> window = clientWindow(engine, t.container);
    QVERIFY(window);
    window->show();
    Router &router = t.container.read(routerProvider);
    // a text field of the page `component` holds the keyboard
    const auto typingIn = [&](const char *component) {
      QQuickItem *f = window->activeFocusItem();
      if (!f || !f->inherits("QQuickTextInput") || !f->isVisible()) return false;
      for (QQuickItem *p = f; p; p = p->parentItem())
        if (p->property("entry").isValid()) return p->property("entry").toMap().value("component").toString().contains(component);
      return false;
    };
    QTRY_COMPARE(router.location(), QStringLiteral("/login"));
    router.pushRoute(QStringLiteral("/login/business"));
    QTRY_VERIFY_WITH_TIMEOUT(typingIn("LoginScreen"), 5000);
    QPointer<QQuickItem> signIn = window->activeFocusItem();
    router.pushRoute(QStringLiteral("/forgot-password/business"));
    QTRY_VERIFY_WITH_TIMEOUT(typingIn("ForgotPasswordScreen"), 5000);
    QTRY_VERIFY(signIn && !signIn->isVisible());  // covered, once the page over it is in place
    router.pop();
    QTRY_VERIFY_WITH_TIMEOUT(typingIn("LoginScreen"), 5000);
  }
};

QTEST_MAIN(TestSignedOutStart)
#include "tst_signed_out_start.moc"
