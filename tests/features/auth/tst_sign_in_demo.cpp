// Every demo account signs in through the sign-in page's state against the demo backend that
// `scripts/run --demo` starts, passes the code step it asks for and lands where the router sends it.
//! ctest-timeout: 120

#include "core/auth/auth_notifier.h"
#include "core/router/router.h"
#include "demo_backend_process.h"
#include "features/auth/login_screen_state.h"
#include "test_container.h"

#include <QtTest>

// One demo backend process serves all the rows, while the container, router and page state are
// locals of the test functions and are built anew for each run. What the client holds after one
// row's sign-in therefore isn't handed to the next through this class.
class TestSignInDemo : public QObject {
  Q_OBJECT

  DemoBackendProcess backend;
  QString serverBase;

private Q_SLOTS:
  // A failure here makes Qt Test skip the test functions, so none of them runs against an address
  // without a port. A port of zero or less counts as a failed start.
  void initTestCase() {
    const int port = backend.start();
    QVERIFY2(port > 0, qPrintable(backend.error()));
    serverBase = QStringLiteral("http://127.0.0.1:%1").arg(port);
  }
  // The door column serves twice, as the last part of the pushed route and as the door given to
  // the page state. An empty step means the code column isn't used.
  void signsInAndLands_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("door");
    QTest::addColumn<QString>("step");  // the code step the account asks for, or empty
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("landing");
    QTest::newRow("platform administrator") << "super@zarvo.demo"
                                            << "business"
                                            << ""
                                            << ""
                                            << "/dashboard";
    QTest::newRow("administrator") << "admin@zarvo.demo"
                                   << "business"
                                   << ""
                                   << ""
                                   << "/dashboard";
    QTest::newRow("manager") << "manager@zarvo.demo"
                             << "business"
                             << ""
                             << ""
                             << "/dashboard";
    QTest::newRow("teller") << "agent@zarvo.demo"
                            << "business"
                            << ""
                            << ""
                            << "/dashboard";
    QTest::newRow("teller by phone") << "+211921100201"
                                     << "business"
                                     << ""
                                     << ""
                                     << "/dashboard";
    QTest::newRow("shop") << "shop@zarvo.demo"
                          << "shop"
                          << ""
                          << ""
                          << "/dashboard";
    QTest::newRow("new device") << "device@zarvo.demo"
                                << "business"
                                << "device"
                                << "246810"
                                << "/dashboard";
    QTest::newRow("shop, new device") << "shop.device@zarvo.demo"
                                      << "shop"
                                      << "device"
                                      << "246810"
                                      << "/dashboard";
    QTest::newRow("two-factor") << "totp@zarvo.demo"
                                << "business"
                                << "totp"
                                << "135790"
                                << "/dashboard";
    QTest::newRow("shop, two-factor") << "shop.totp@zarvo.demo"
                                      << "shop"
                                      << "totp"
                                      << "135790"
                                      << "/dashboard";
    // The held accounts do reach the authenticated status, like the others; what differs is the
    // page the router puts them on.
    QTest::newRow("held for a new password") << "newpass@zarvo.demo"
                                             << "business"
                                             << ""
                                             << ""
                                             << "/change-password";
    QTest::newRow("held for a PIN") << "newpin@zarvo.demo"
                                    << "business"
                                    << ""
                                    << ""
                                    << "/set-pin";
  }
  void signsInAndLands() {
    QFETCH(QString, login);
    QFETCH(QString, door);
    QFETCH(QString, step);
    QFETCH(QString, code);
    Timing t;
    // The short delay lets the router reach the login page quickly. The hour is far beyond this
    // test's 120-second limit, so a timer of that length can't fire during a run.
    t.splashDelay = std::chrono::milliseconds(1);
    t.arrivalPoll = std::chrono::hours(1);
    TestContainer tc(serverBase, t);
    Router &router = tc.container.read(routerProvider);
    // The push has to wait for the start-up navigation to settle on the login page, otherwise that
    // navigation could still move the router afterwards.
    QTRY_COMPARE(router.location(), QStringLiteral("/login"));
    router.pushRoute(QStringLiteral("/login/") + door);

    LoginScreenState s;
    // The state gets a pointer into the container, so it is declared after it and is destroyed
    // first.
    s.setContainer(&tc.container);
    s.setDoor(door);
    s.setIdentifier(login);
    s.setPassword(QStringLiteral("Demo@1234"));
    s.submit();
    // This relies on submit() having set loading before it returns; if not, the wait would pass at
    // once and the checks below would run too early.
    QTRY_VERIFY_WITH_TIMEOUT(!s.loading(), 10000);
    QCOMPARE(s.error(), QString());
    if (!step.isEmpty()) {
      QCOMPARE(s.step(), step);
      // Asking for a code is a step within the page, so the route must still be the door's own.
      QCOMPARE(router.location(), QStringLiteral("/login/") + door);
      s.setCode(code);
      s.submitCode();
      QTRY_VERIFY_WITH_TIMEOUT(!s.loading(), 10000);
      QCOMPARE(s.error(), QString());
    }
    QTRY_COMPARE(tc.container.read(authProvider).state().status, AuthStatus::authenticated);
    // QTEST fetches the row's landing itself. It compares once without retrying, so the router
    // must already have moved when the status turns authenticated.
    QTEST(router.location(), "landing");
    // The door page was pushed on top of the login page, so an empty back stack shows that landing
    // replaced both and the user can't go back to signing in.
    QVERIFY(!router.canPop());
  }

  // The same address and password get in through the business door in the administrator row, so
  // the door is the one thing that differs here.
  void theOtherDoorRefuses() {
    Timing t;
    t.splashDelay = std::chrono::milliseconds(1);
    t.arrivalPoll = std::chrono::hours(1);
    TestContainer tc(serverBase, t);
    // Waiting for the start-up check to end first means the last comparison sees the result of the
    // refused sign-in and not a status that is still settling.
    QTRY_COMPARE(tc.container.read(authProvider).state().status, AuthStatus::unauthenticated);
    LoginScreenState s;
    s.setContainer(&tc.container);
    s.setDoor(QStringLiteral("shop"));
    s.setIdentifier(QStringLiteral("admin@zarvo.demo"));
    s.setPassword(QStringLiteral("Demo@1234"));
    s.submit();
    QTRY_VERIFY_WITH_TIMEOUT(!s.loading(), 10000);
    QVERIFY(!s.error().isEmpty());
    QCOMPARE(tc.container.read(authProvider).state().status, AuthStatus::unauthenticated);
  }
};

// The page state is driven without any window, so a core application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestSignInDemo)
#include "tst_sign_in_demo.moc"
