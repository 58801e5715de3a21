#include "../auth/auth_screens_fixture.h"
#include "features/settings/first_run_guide.h"
#include "features/settings/getting_started_screen_state.h"
#include "stored_session.h"

using Json = nlohmann::ordered_json;

namespace {

Json userWith(const char *id, const char *role) {
  Json u = testUser(role);
  u["id"] = id;
  return u;
}

// A stored session for the user, restored with the guide rule running as in the application.
void startSignedIn(AuthScreens &a, const Json &user) {
  storeSession(*a.t, "tok");
  a.backend.onData("GET", "/auth/me", user);
  a.container().read(firstRunGuideProvider);
  QTRY_VERIFY(a.auth().state().signedIn());
}

void signInAs(AuthScreens &a, const Json &user) {
  a.backend.onData("POST", "/auth/login", {{"token", "t-" + user["id"].get<std::string>()}, {"user", user}});
  (void)run(a.auth().login("someone@x.test", "pw", "business"));
  QVERIFY(a.auth().state().signedIn());
}

// Where the router settles once the flag has been read.
QString settledLocation(AuthScreens &a) {
  QTest::qWait(60);
  return a.router().location();
}

}  // namespace

class TestFirstRunGuide : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void dashboardSendsToTheGuide_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("storedFor");  // whose guide-seen flag is on this machine
    QTest::addColumn<QString>("location");
    QTest::newRow("new administrator") << "ADMIN"
                                       << ""
                                       << "/getting-started";
    QTest::newRow("administrator who finished it") << "ADMIN"
                                                   << "u1"
                                                   << "/dashboard";
    QTest::newRow("another administrator finished it") << "ADMIN"
                                                       << "u2"
                                                       << "/getting-started";
    QTest::newRow("manager") << "MANAGER"
                             << ""
                             << "/dashboard";
    QTest::newRow("agent") << "AGENT"
                           << ""
                           << "/dashboard";
    QTest::newRow("platform administrator") << "SUPER_ADMIN"
                                            << ""
                                            << "/dashboard";
  }
  void dashboardSendsToTheGuide() {
    QFETCH(QString, role);
    QFETCH(QString, storedFor);
    QFETCH(QString, location);
    AuthScreens a;
    if (!storedFor.isEmpty()) a.t->store->values.insert("kelda_guide_seen_" + storedFor, "1");
    startSignedIn(a, userWith("u1", role.toLatin1().constData()));
    QCOMPARE(settledLocation(a), location);
    // only administrators' flags are looked at
    QCOMPARE(a.t->store->log.contains("read kelda_guide_seen_u1"), role == "ADMIN");
  }

  // The button writes the flag once for the signed-in administrator; it survives signing out,
  // so that administrator stays on the dashboard, while another one is still sent to the guide.
  void finishedGuideIsNotShownAgain() {
    AuthScreens a;
    startSignedIn(a, userWith("u1", "ADMIN"));
    QTRY_COMPARE(a.router().location(), QStringLiteral("/getting-started"));

    auto guide = a.make<GettingStartedScreenState>();
    guide->finish();
    QTRY_COMPARE(a.router().location(), QStringLiteral("/dashboard"));
    QCOMPARE(a.t->store->values.value("kelda_guide_seen_u1"), QStringLiteral("1"));
    QCOMPARE(settledLocation(a), QStringLiteral("/dashboard"));

    // from the menu: read again, nothing written
    a.router().go("/getting-started");
    QCOMPARE(settledLocation(a), QStringLiteral("/getting-started"));
    a.router().go("/dashboard");
    QCOMPARE(settledLocation(a), QStringLiteral("/dashboard"));

    run(a.auth().logout());
    QCOMPARE(a.router().location(), QStringLiteral("/login"));
    QVERIFY(a.t->store->values.contains("kelda_guide_seen_u1"));
    signInAs(a, userWith("u1", "ADMIN"));
    QCOMPARE(settledLocation(a), QStringLiteral("/dashboard"));

    run(a.auth().logout());
    signInAs(a, userWith("u2", "ADMIN"));
    QTRY_COMPARE(a.router().location(), QStringLiteral("/getting-started"));

    QCOMPARE(a.t->store->log.count("write kelda_guide_seen_u1"), 1);
    QVERIFY(!a.t->store->values.contains("kelda_guide_seen_u2"));
  }

  // Pages stacked over the dashboard and taken off again do not make a new dashboard.
  void coveringTheDashboardDoesNotAskAgain() {
    AuthScreens a;
    a.t->store->values.insert("kelda_guide_seen_u1", "1");
    startSignedIn(a, userWith("u1", "ADMIN"));
    QCOMPARE(settledLocation(a), QStringLiteral("/dashboard"));
    const qsizetype reads = a.t->store->log.count("read kelda_guide_seen_u1");
    a.router().pushRoute("/settings");
    a.router().pop();
    QCOMPARE(settledLocation(a), QStringLiteral("/dashboard"));
    QCOMPARE(a.t->store->log.count("read kelda_guide_seen_u1"), reads);
  }
};

QTEST_MAIN(TestFirstRunGuide)
#include "tst_first_run_guide.moc"
