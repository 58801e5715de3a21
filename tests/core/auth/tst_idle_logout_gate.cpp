#include "core/auth/auth_notifier.h"
#include "core/auth/idle_logout_gate.h"
#include "core/di/qml_container.h"
#include "fake_backend.h"
#include "test_container.h"

#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <algorithm>
#include <functional>

#include "app/qml_module.h"
#include "stored_session.h"

namespace {
using namespace std::chrono_literals;
using Send = std::function<void(QWindow &)>;

Json userWithRole(const QString &role) { return {{"id", "u1"}, {"name", "Ann"}, {"email", "ann@x"}, {"role", role.toStdString()}}; }

void mouse(QWindow &w, QEvent::Type type, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(10, 10), QPointF(10, 10), QPointF(10, 10), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

// A session on a fake server and one gate over a window, as the app has them.
struct Gate {
  FakeBackend backend;
  std::unique_ptr<TestContainer> t;
  QWindow window;
  std::unique_ptr<IdleLogoutGateState> gate;

  // A session is restored from a stored token whose last press was `idle` ago, locked with the
  // biometric switch on.
  explicit Gate(Timing timing = {}, bool locked = false, bool stored = false, std::chrono::milliseconds idle = 0ms) {
    timing.splashDelay = 1ms;
    timing.arrivalPoll = 1h;
    timing.unreadPoll = 1h;
    t = std::make_unique<TestContainer>(backend.serverBase(), timing);
    backend.onData("GET", "/transactions", {{"transactions", Json::array()}});
    if (locked || stored) {
      holdSession(*t->store, "tok", t->clock->now().addMSecs(-idle.count()));
      if (locked) t->store->values.insert("kelda_biometric_enabled", "1");
      backend.onData("GET", "/auth/me", userWithRole(locked ? "MANAGER" : "AGENT"));
    }
    gate = std::make_unique<IdleLogoutGateState>();
    gate->setContainer(&t->container);
    gate->componentComplete();
    gate->setWindow(&window);
  }
  AuthNotifier &auth() { return t->container.read(authProvider); }
  AuthStatus status() { return auth().state().status; }
  void signIn(const QString &role) {
    backend.onData("POST", "/auth/login", {{"token", "tok"}, {"user", userWithRole(role)}});
    QTRY_VERIFY(status() != AuthStatus::unknown);
    run(auth().login("ann@x", "pw", "business"));
    QVERIFY(auth().state().signedIn());
  }
};
}  // namespace

Q_DECLARE_METATYPE(Send)

class TestIdleLogoutGate : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void limitByRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("seconds");
    QTest::newRow("admin") << "ADMIN" << 3600;
    QTest::newRow("manager") << "MANAGER" << 3600;
    QTest::newRow("merchant is a manager") << "MERCHANT" << 3600;
    QTest::newRow("agent") << "AGENT" << 3600;
    QTest::newRow("super admin") << "SUPER_ADMIN" << 300;
    QTest::newRow("company") << "COMPANY" << 300;
    QTest::newRow("no user") << "" << 300;
  }
  void limitByRole() {
    QFETCH(QString, role);
    QFETCH(int, seconds);
    std::optional<AppUser> u;
    if (!role.isEmpty()) u = AppUser::fromJson(userWithRole(role));
    QCOMPARE(idleLimitFor(u, Timing{}), std::chrono::milliseconds(seconds * 1000));
  }

  // The product's limits shortened: each role is signed out by its own limit.
  void signedOutWhenIdle_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("staffMs");
    QTest::addColumn<int>("strictMs");
    QTest::newRow("agent: staff limit") << "AGENT" << 200 << 3600000;
    QTest::newRow("platform admin: strict limit") << "SUPER_ADMIN" << 3600000 << 200;
    QTest::newRow("company: strict limit") << "COMPANY" << 3600000 << 200;
  }
  void signedOutWhenIdle() {
    QFETCH(QString, role);
    QFETCH(int, staffMs);
    QFETCH(int, strictMs);
    Timing timing;
    timing.idleStaff = std::chrono::milliseconds(staffMs);
    timing.idleStrict = std::chrono::milliseconds(strictMs);
    Gate g(timing);
    g.signIn(role);
    QElapsedTimer since;
    since.start();
    QVERIFY(g.gate->timerRunning());  // from the sign-in, not from the first press
    // hovering alone keeps nobody signed in
    while (g.status() == AuthStatus::authenticated && since.elapsed() < 5000) {
      mouse(g.window, QEvent::MouseMove, Qt::NoButton);
      QTest::qWait(20);
    }
    QTRY_COMPARE(g.status(), AuthStatus::unauthenticated);
    QVERIFY(since.elapsed() >= 190);
  }

  // A client started on a stored session, or signed in through a verification step, and then
  // left alone is signed out by the limit with no press at all.
  void everySessionStartsTheTimer_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("restored at start") << "restore";
    QTest::newRow("a device verification step") << "device";
    QTest::newRow("a two-factor step") << "totp";
  }
  void everySessionStartsTheTimer() {
    QFETCH(QString, how);
    Timing timing;
    timing.idleStaff = 300ms;
    Gate g(timing, false, how == "restore");
    // each change of the session as the gate has just seen it: a slow machine may pass the limit
    // before a poll of the status would see the session in
    QList<std::pair<AuthStatus, bool>> seen;
    QObject::connect(&g.auth(), &AuthNotifier::stateChanged, g.gate.get(), [&] { seen.append({g.status(), g.gate->timerRunning()}); });
    if (how != "restore") {
      g.backend.onData("POST", how == "device" ? "/auth/login/verify-device" : "/auth/login/verify-totp",
                       {{"token", "tok"}, {"user", userWithRole("AGENT")}});
      QTRY_COMPARE(g.status(), AuthStatus::unauthenticated);
      if (how == "device")
        run(g.auth().completeDeviceVerification("ann@x", "123456"));
      else
        run(g.auth().completeTotpVerification("ann@x", "123456"));
    }
    const auto signedIn = [&] { return std::find(seen.begin(), seen.end(), std::pair(AuthStatus::authenticated, true)) != seen.end(); };
    QTRY_VERIFY(signedIn());
    QTRY_COMPARE(g.status(), AuthStatus::unauthenticated);
    QVERIFY(!g.gate->timerRunning());
  }

  // A restored session goes on from the last press before the client closed: with a minute of the
  // teller's hour left, the timer has that minute, and the limit runs out with no press.
  void restoredSessionGoesOnFromItsLastPress() {
    {
      Gate g({}, false, true, 59min);
      QTRY_COMPARE(g.status(), AuthStatus::authenticated);
      QVERIFY2(qAbs(g.gate->timerRemainingMs() - 60000) < 1000, qPrintable(QString::number(g.gate->timerRemainingMs())));
    }
    Gate g({}, false, true, 1h - 300ms);
    QTRY_COMPARE(g.status(), AuthStatus::authenticated);
    QTRY_COMPARE(g.status(), AuthStatus::unauthenticated);
  }

  // Presses are stored with the session at most once a minute, and not after it has ended.
  void pressesAreStoredOnceAMinute() {
    Gate g;
    g.signIn("AGENT");
    const auto writes = [&] { return g.t->store->log.count("write kelda_last_activity"); };
    QCOMPARE(writes(), 1);
    for (int second = 1; second < 60; ++second) {
      g.t->clock->advance(1s);
      QTest::keyClick(&g.window, Qt::Key_A);
    }
    QCOMPARE(writes(), 1);
    g.t->clock->advance(1s);
    mouse(g.window, QEvent::MouseButtonPress, Qt::LeftButton);
    QCOMPARE(writes(), 2);
    QCOMPARE(g.t->store->values.value("kelda_last_activity"), QString::number(g.t->clock->now().toMSecsSinceEpoch()));
    run(g.auth().logout());
    g.t->clock->advance(2min);
    QTest::keyClick(&g.window, Qt::Key_A);
    QCOMPARE(writes(), 2);
    QVERIFY(!g.t->store->values.contains("kelda_last_activity"));
  }

  // Which pointer, wheel and key events restart the timer.
  void activity_data() {
    QTest::addColumn<Send>("send");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("press") << Send([](QWindow &w) { mouse(w, QEvent::MouseButtonPress, Qt::LeftButton); }) << true;
    QTest::newRow("double click") << Send([](QWindow &w) { mouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton); }) << true;
    QTest::newRow("drag") << Send([](QWindow &w) { mouse(w, QEvent::MouseMove, Qt::LeftButton); }) << true;
    QTest::newRow("hover") << Send([](QWindow &w) { mouse(w, QEvent::MouseMove, Qt::NoButton); }) << false;
    QTest::newRow("release") << Send([](QWindow &w) { mouse(w, QEvent::MouseButtonRelease, Qt::NoButton); }) << false;
    QTest::newRow("wheel") << Send([](QWindow &w) {
      QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(&w, &e);
    }) << true;
    QTest::newRow("key") << Send([](QWindow &w) { QTest::keyClick(&w, Qt::Key_Space); }) << true;
    QTest::newRow("key release alone") << Send([](QWindow &w) { QTest::keyRelease(&w, Qt::Key_Space); }) << false;
  }

  // A shop user typing a long form without a click stays signed in, and is signed out once the
  // typing has stopped for the limit.
  void typingKeepsTheSession() {
    Timing timing;
    // a limit well above the longest pause a loaded machine puts between two keys
    timing.idleStrict = std::chrono::milliseconds(1000);
    Gate g(timing);
    g.signIn("COMPANY");
    QTest::keyClick(&g.window, Qt::Key_A);
    QElapsedTimer typing;
    typing.start();
    while (typing.elapsed() < 2000) {
      QTest::keyClick(&g.window, Qt::Key_B);
      QTest::qWait(20);
    }
    QCOMPARE(g.status(), AuthStatus::authenticated);
    QTRY_COMPARE(g.status(), AuthStatus::unauthenticated);
  }
  void activity() {
    QFETCH(Send, send);
    QFETCH(bool, restarts);
    Gate g;
    g.signIn("MANAGER");
    QVERIFY(g.gate->timerRunning());
    QTest::qWait(100);
    const int before = g.gate->timerRemainingMs();
    send(g.window);
    QCOMPARE(g.gate->timerRemainingMs() > before + 50, restarts);
  }

  // Back from the background after so many seconds, with the product's 180 s rule.
  void returnFromBackground_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("179 s") << 179 << true;
    QTest::newRow("180 s") << 180 << false;
    QTest::newRow("an hour") << 3600 << false;
  }
  void returnFromBackground() {
    QFETCH(int, seconds);
    QFETCH(bool, signedIn);
    Gate g;
    g.signIn("MANAGER");
    g.gate->windowStateChanged(QWindow::Windowed, true);
    mouse(g.window, QEvent::MouseButtonPress, Qt::LeftButton);
    g.gate->windowStateChanged(QWindow::Windowed, false);
    g.gate->windowStateChanged(QWindow::Minimized, false);
    QVERIFY(g.gate->covered());
    QVERIFY(!g.gate->timerRunning());
    g.t->clock->advance(std::chrono::seconds(seconds));
    g.gate->windowStateChanged(QWindow::Windowed, true);
    QVERIFY(!g.gate->covered());
    if (signedIn) {
      QTest::qWait(50);
      QCOMPARE(g.status(), AuthStatus::authenticated);
      QVERIFY(g.gate->timerRunning());
    } else {
      QTRY_COMPARE(g.status(), AuthStatus::unauthenticated);
    }
  }

  // Window states in order and whether the content is covered after each.
  void cover_data() {
    QTest::addColumn<QList<int>>("steps");  // visibility*10 + active
    QTest::addColumn<QList<bool>>("covered");
    const int shown = QWindow::Windowed * 10, focused = QWindow::Windowed * 10 + 1, minimised = QWindow::Minimized * 10,
              hidden = QWindow::Hidden * 10;
    QTest::newRow("never focused") << QList<int>{shown, shown} << QList<bool>{false, false};
    QTest::newRow("focus lost and back") << QList<int>{focused, shown, focused} << QList<bool>{false, true, false};
    QTest::newRow("minimised, then shown unfocused, then focused")
        << QList<int>{focused, minimised, shown, focused} << QList<bool>{false, true, true, false};
    QTest::newRow("hidden") << QList<int>{focused, hidden, focused} << QList<bool>{false, true, false};
    QTest::newRow("hidden before first shown") << QList<int>{hidden, shown} << QList<bool>{false, false};
  }
  void cover() {
    QFETCH(QList<int>, steps);
    QFETCH(QList<bool>, covered);
    Gate g;
    g.signIn("MANAGER");
    for (int i = 0; i < steps.size(); ++i) {
      g.gate->windowStateChanged(QWindow::Visibility(steps[i] / 10), steps[i] % 10);
      QCOMPARE(g.gate->covered(), covered[i]);
    }
  }

  // Coming back to the window restarts the timer but is no activity: the stored last activity
  // stays, so a session restored after a close goes on from the last press, not from the return.
  void returningToTheWindowIsNoActivity() {
    Gate g;
    g.signIn("MANAGER");
    g.gate->windowStateChanged(QWindow::Windowed, true);
    mouse(g.window, QEvent::MouseButtonPress, Qt::LeftButton);
    const QString stored = g.t->store->values.value("kelda_last_activity");
    QVERIFY(!stored.isEmpty());
    g.t->clock->advance(2min);
    g.gate->windowStateChanged(QWindow::Windowed, false);
    g.gate->windowStateChanged(QWindow::Windowed, true);
    QVERIFY(g.gate->timerRunning());
    g.t->clock->advance(2min);
    g.gate->windowStateChanged(QWindow::Minimized, false);
    g.t->clock->advance(10s);
    g.gate->windowStateChanged(QWindow::Windowed, true);
    QVERIFY(g.gate->timerRunning());
    QCOMPARE(g.t->store->values.value("kelda_last_activity"), stored);
  }

  void inactiveKeepsTheTimerAndResumeRestartsIt() {
    Timing timing;
    timing.idleStaff = 300ms;
    Gate g(timing);
    g.signIn("AGENT");
    g.gate->windowStateChanged(QWindow::Windowed, true);
    mouse(g.window, QEvent::MouseButtonPress, Qt::LeftButton);
    g.gate->windowStateChanged(QWindow::Windowed, false);
    QVERIFY(g.gate->covered());
    QVERIFY(g.gate->timerRunning());
    QTRY_COMPARE(g.status(), AuthStatus::unauthenticated);  // idle time runs on while inactive
  }

  void nothingHappensWhileLocked() {
    Gate g({}, true);
    QTRY_COMPARE(g.status(), AuthStatus::locked);
    mouse(g.window, QEvent::MouseButtonPress, Qt::LeftButton);
    QVERIFY(!g.gate->timerRunning());
    g.gate->windowStateChanged(QWindow::Windowed, true);
    g.gate->windowStateChanged(QWindow::Minimized, false);
    g.t->clock->advance(600s);
    g.gate->windowStateChanged(QWindow::Windowed, true);
    QTest::qWait(50);
    QCOMPARE(g.status(), AuthStatus::locked);
  }

  // The view lets the page through and lays the cover over it, above popups too.
  void view() {
    TestContainer t;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    attachContainer(&engine, &t.container);
    QStringList warnings;
    connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError> &list) {
      for (const auto &e : list) warnings << e.toString();
    });
    engine.loadData(R"(
      import QtQuick
      import QtQuick.Controls
      import Kelda.Core
      ApplicationWindow {
        width: 300; height: 200; visible: true
        IdleLogoutGate { anchors.fill: parent; Rectangle { objectName: "page"; anchors.fill: parent } }
      })");
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    auto *page = window->findChild<QQuickItem *>("page");
    auto *cover = window->findChild<QQuickItem *>("idleCover");
    auto *rules = window->findChild<IdleLogoutGateState *>();
    QVERIFY(page && cover && rules);
    QCOMPARE(rules->window(), window);
    QVERIFY(page->isVisible());
    QVERIFY(!cover->isVisible());
    rules->lifecycleChanged(AppLifecycle::inactive);
    QVERIFY(cover->isVisible());
    QCOMPARE(cover->size(), QSizeF(window->size()));
    rules->lifecycleChanged(AppLifecycle::resumed);
    QVERIFY(!cover->isVisible());
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
  }
};

QTEST_MAIN(TestIdleLogoutGate)
#include "tst_idle_logout_gate.moc"
