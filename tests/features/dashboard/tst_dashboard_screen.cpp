#include "../opened_page.h"
#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "features/dashboard/dashboard_screen_state.h"

#include <QtTest>

// "/dashboard" picks its page by the signed-in role; a sign-out takes the shell away with a fade,
// and the page must not turn into another role's dashboard (and load it) on the way out.
class TestDashboardScreen : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void theLeavingPageKeepsItsDashboard_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("page");
    QTest::newRow("platform administrator") << "SUPER_ADMIN"
                                            << "PlatformDashboardScreen";
    QTest::newRow("shop") << "COMPANY"
                          << "MerchantDashboardScreen";
    QTest::newRow("teller") << "AGENT"
                            << "RoleDashboard";
  }
  void theLeavingPageKeepsItsDashboard() {
    QFETCH(QString, role);
    QFETCH(QString, page);
    FakeBackend backend;
    SignedIn session(backend, userJson(role.toLatin1().constData()));
    QVERIFY(session.ready());
    DashboardScreenState state;
    state.setContainer(&session.t.container);
    state.open();
    const QUrl shown = state.page();
    QCOMPARE(shown.fileName(), page + ".qml");

    QSignalSpy rebuilt(&state, &DashboardScreenState::viewChanged);
    auto &auth = session.t.container.read(authProvider);
    uncaught::runGuarded(auth.logout());
    QTRY_COMPARE(auth.state().status, AuthStatus::unauthenticated);
    QCOMPARE(rebuilt.size(), 0);
  }
};

QTEST_MAIN(TestDashboardScreen)
#include "tst_dashboard_screen.moc"
