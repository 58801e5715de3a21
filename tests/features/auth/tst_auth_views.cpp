/*
 * Loads the sign-in pages in a real QML engine and window, then drives them with synthetic keys
 * and clicks. A test first lets the auth state settle on a fake backend, then calls open(), which
 * builds the engine, a host window and the page. It goes on to find fields by object name and read
 * the page's state object through Qt properties. Warnings from the engine gather in one list,
 * which noWarnings() checks at the end of a test. The engine, window, page, container and backend
 * are fixture members, renewed per test and torn down from the page inward.
 */
#include "core/auth/auth_notifier.h"
#include "core/di/qml_container.h"
#include "core/router/route_table.h"
#include "fake_backend.h"
#include "fake_link_opener.h"
#include "still.h"
#include "test_container.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/qml_module.h"
#include "stored_session.h"

using OJson = nlohmann::ordered_json;

// The sign-in pages load without a QML warning, and the few rules that live in their fields hold.
class TestAuthViews : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeBackend> fb;
  std::unique_ptr<TestContainer> tc;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QObject> window;
  std::unique_ptr<QObject> page;
  // Filled by the engine's warnings signal connected in open() and emptied in init(), so one
  // test's warnings can't fail the next.
  QList<QQmlError> warnings;

  AuthNotifier &auth() { return tc->container.read(authProvider); }
  QQuickWindow *win() { return qobject_cast<QQuickWindow *>(window.get()); }

  // A QTRY macro that fails here returns from this helper only. The failure is recorded, but the
  // calling test runs on to its next line.
  void signedOut() { QTRY_COMPARE(auth().state().status, AuthStatus::unauthenticated); }

  // Builds the page with its route's props in a window; false with a failure already recorded.
  QQuickItem *open(const QString &screen, const QVariantMap &props = {}) {
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(engine.get(), &tc->container);
    // Connected before a component is built, so that warnings raised while the page loads are
    // caught too.
    connect(engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &w) { warnings << w; });
    QQmlComponent host(engine.get());
    // Key events need a window that is shown and can hold focus, hence a visible host window and
    // not a bare item.
    host.setData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 1100; height: 800; visible: true }", QUrl());
    window.reset(host.create());
    if (!window) {
      qWarning().noquote() << host.errorString();
      return nullptr;
    }
    QQmlComponent c(engine.get(), pageUrl(screen));
    if (!c.isReady()) {
      qWarning().noquote() << c.errorString();
      return nullptr;
    }
    // The props are set during creation, before the page's bindings first run, so the page never
    // evaluates them without its door.
    page.reset(c.createWithInitialProperties(props));
    auto *item = qobject_cast<QQuickItem *>(page.get());
    if (!item) {
      qWarning().noquote() << c.errorString();
      return nullptr;
    }
    // This sets the visual parent only. The page stays owned by the unique_ptr, which is why
    // cleanup() drops it before the window.
    item->setParentItem(win()->contentItem());
    item->setSize({1100, 800});
    if (!QTest::qWaitForWindowExposed(win())) return nullptr;
    return item;
  }
  // Sends one key click per character. toLatin1() gives 0 for a character outside Latin-1, so test
  // texts must stay within that set.
  void type(const QString &text) {
    for (const QChar ch : text) QTest::keyClick(win(), ch.toLatin1());
  }
  // A real click on the centre of the visible item of that name.
  bool click(const char *name) {
    auto *item = child<QQuickItem>(name);
    // Waits up to three seconds for the item, since a step change may show or enable it a little
    // later. A missing item returns false at once.
    if (!item || !QTest::qWaitFor([item] { return item->isVisible() && item->isEnabled(); }, 3000)) return false;
    // The click point is computed once, so the item has to stop moving first or the click would
    // land beside it.
    if (!waitStill(item)) return false;
    QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
  }
  template <class T = QObject> T *child(const char *name) { return page->findChild<T *>(QString::fromLatin1(name)); }
  // Matches the start of the class name because QML can append a suffix of its own to the class
  // name of an object declared in a QML file.
  QObject *stateOf(const char *className) {
    for (QObject *o : page->findChildren<QObject *>())
      if (QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String(className))) return o;
    return nullptr;
  }
  void noWarnings() {
    // Runs the event loop for 50 ms so that late bindings and queued calls can still raise their
    // warnings. The texts are printed before the check, as isEmpty() alone would not say what went
    // wrong.
    QTest::qWait(50);
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    QVERIFY(warnings.isEmpty());
  }

private Q_SLOTS:
  void init() {
    fb = std::make_unique<FakeBackend>();
    fb->onData("GET", "/auth/me", {{"id", "u1"}, {"name", "Ann"}, {"email", "ann@x.com"}, {"role", "ADMIN"}});
    fb->onData("GET", "/transactions", OJson{{"transactions", OJson::array()}, {"pages", 1}});
    // The splash lasts 1 ms so tests don't wait for it. The poll period of an hour is far longer
    // than a test, so no poll adds requests of its own.
    Timing t;
    t.splashDelay = std::chrono::milliseconds(1);
    t.arrivalPoll = std::chrono::hours(1);
    tc = std::make_unique<TestContainer>(fb->serverBase(), t);
    tc->container.override(linkOpenerProvider, std::unique_ptr<LinkOpener>(std::make_unique<FakeLinkOpener>()));
    warnings.clear();
  }
  void cleanup() {
    // Order matters: the page and window live in the engine, the engine is attached to the
    // container, and the container talks to the backend. Without this, init() would replace the
    // backend while the old container still used it.
    page.reset();
    window.reset();
    engine.reset();
    tc.reset();
    fb.reset();
  }

  void pagesLoadCleanly_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("door");
    QTest::newRow("sign-in choice") << "LoginChoiceScreen"
                                    << "";
    QTest::newRow("sign-up choice") << "SignUpChoiceScreen"
                                    << "";
    QTest::newRow("sign in, business") << "LoginScreen"
                                       << "business";
    QTest::newRow("sign in, shop") << "LoginScreen"
                                   << "shop";
    QTest::newRow("contact") << "GetInTouchScreen"
                             << "";
  }
  void pagesLoadCleanly() {
    QFETCH(QString, screen);
    QFETCH(QString, door);
    signedOut();
    QVariantMap props;
    // A row with an empty door passes no props at all, so a page without a door isn't handed one.
    if (!door.isEmpty()) props.insert(QStringLiteral("door"), door);
    QVERIFY(open(screen, props));
    noWarnings();
  }

  void signInFields() {
    signedOut();
    fb->onData("POST", "/auth/login", {{"requiresDeviceVerification", true}, {"email", "ann@x.com"}});
    QVERIFY(open(QStringLiteral("LoginScreen"), {{QStringLiteral("door"), QStringLiteral("shop")}}));
    QObject *s = stateOf("LoginScreenState");
    QVERIFY(s);
    QCOMPARE(s->property("door").toString(), QStringLiteral("shop"));

    auto *identifier = child<QQuickItem>("identifierField");
    auto *password = child<QQuickItem>("passwordField");
    QVERIFY(identifier && password);
    identifier->forceActiveFocus();
    type(QStringLiteral(" ann@x.com "));
    password->forceActiveFocus();
    type(QStringLiteral(" pw"));
    // The state holds the text as typed, blanks included; no trimming happens between field and
    // state.
    QCOMPARE(s->property("identifier").toString(), QStringLiteral(" ann@x.com "));
    QCOMPARE(s->property("password").toString(), QStringLiteral(" pw"));
    QCOMPARE(password->property("echoMode").toInt(), 2);  // TextInput.Password
    QVERIFY(click("passwordEye"));
    QCOMPARE(password->property("echoMode").toInt(), 0);  // TextInput.Normal

    // Enter in the password field signs in
    QTest::keyClick(win(), Qt::Key_Return);
    // The step changes only after the fake's reply arrives, so this has to poll.
    QTRY_COMPARE(s->property("step").toString(), QStringLiteral("device"));
    auto *code = child<QQuickItem>("codeField");
    QVERIFY(code && code->isVisible());
    QTRY_VERIFY(code->hasActiveFocus());
    // the device code stops at six characters; nothing filters them
    type(QStringLiteral("12a4567"));
    // Of the seven characters typed, the letter stays and the final 7 is dropped: 12a4567 becomes
    // 12a456, in the field and in the state.
    QCOMPARE(code->property("text").toString(), QStringLiteral("12a456"));
    QCOMPARE(s->property("code").toString(), QStringLiteral("12a456"));

    QVERIFY(click("backToSignIn"));
    // Going back empties the code but keeps the identifier, so the second sign-in below needs no
    // retyping.
    QCOMPARE(code->property("text").toString(), QString());
    QVERIFY(identifier->isVisible());
    QCOMPARE(identifier->property("text").toString(), QStringLiteral(" ann@x.com "));

    // a backup code is longer than six
    fb->onData("POST", "/auth/login", {{"requiresTotp", true}, {"email", "ann@x.com"}});
    QVERIFY(click("signInButton"));
    QTRY_COMPARE(s->property("step").toString(), QStringLiteral("totp"));
    QTRY_VERIFY(code->hasActiveFocus());
    // The same field now takes all 16 characters, which shows that the limit of six belongs to the
    // device step and not to the field.
    type(QStringLiteral("7KQ2-M9XD-LONGER"));
    QCOMPARE(s->property("code").toString(), QStringLiteral("7KQ2-M9XD-LONGER"));
    noWarnings();
  }

  void lockScreenFailsByItself() {
    // The token and the biometric flag must be stored before the auth state is first read below,
    // because restoring them is what leads to the locked status.
    storeSession(*tc, "tok");
    tc->store->values.insert("kelda_biometric_enabled", "1");
    QTRY_COMPARE(auth().state().status, AuthStatus::locked);
    QVERIFY(open(QStringLiteral("BiometricLockScreen")));
    QObject *s = stateOf("BiometricLockScreenState");
    QVERIFY(s);
    // Nothing is clicked: the page makes its first attempt by itself, and that attempt fails.
    QTRY_VERIFY(s->property("failed").toBool());
    QCOMPARE(s->property("heading").toString(), QStringLiteral("Welcome back, Ann"));
    noWarnings();
  }
};

// These tests open windows, so they need the GUI application that QTEST_MAIN creates; the guiless
// variant would not do.
QTEST_MAIN(TestAuthViews)
#include "tst_auth_views.moc"
