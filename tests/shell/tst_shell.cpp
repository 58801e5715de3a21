#include "core/auth/auth_notifier.h"
#include "core/router/router.h"
#include "fake_backend.h"
#include "shell/account_screen_state.h"
#include "shell/shell_rules.h"
#include "shell/shell_state.h"
#include "stored_session.h"
#include "test_container.h"

#include <QtTest>

namespace {
using namespace std::chrono_literals;

AppUser userOf(const Json &j) { return AppUser::fromJson(j); }

Json base(const char *role) { return {{"id", "u1"}, {"name", "Ann Deng"}, {"email", "a@x"}, {"role", role}}; }

QStringList activeLabels(const QVariantList &rows) {
  QStringList out;
  for (const QVariant &r : rows)
    if (r.toMap().value("active").toBool()) out << r.toMap().value("label").toString();
  return out;
}
int chatBadge(const QVariantList &rows) {
  for (const QVariant &r : rows)
    if (r.toMap().value("route") == "/chat") return r.toMap().value("badge").toInt();
  return -1;
}
}  // namespace

class TestShell : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void activeEntry_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("active");
    QTest::newRow("sending") << "AGENT"
                             << "/transactions/sending" << QStringList{"Sending"};
    QTest::newRow("new transfer") << "MANAGER"
                                  << "/transactions/new" << QStringList{"New Transfer"};
    QTest::newRow("transfer detail") << "AGENT"
                                     << "/transactions/t-17" << QStringList{};
    QTest::newRow("chat thread") << "COMPANY"
                                 << "/chat/u-9" << QStringList{"Chat"};
    QTest::newRow("dashboard") << "ADMIN"
                               << "/dashboard" << QStringList{"Dashboard"};
    QTest::newRow("shop home") << "COMPANY"
                               << "/dashboard" << QStringList{"My Payments"};
    QTest::newRow("only its letters") << "AGENT"
                                      << "/chatroom" << QStringList{};
    QTest::newRow("account") << "ADMIN"
                             << "/account" << QStringList{};
    QTest::newRow("whole location") << "ADMIN"
                                    << "/dashboard?tab=1" << QStringList{};
  }
  void activeEntry() {
    QFETCH(QString, role);
    QFETCH(QString, location);
    QFETCH(QStringList, active);
    QCOMPARE(activeLabels(shell::menuRows(roleFromString(role), location, 0)), active);
  }

  void chatBadgeFollowsTheCount() {
    QCOMPARE(chatBadge(shell::menuRows(AppRole::agent, "/dashboard", 0)), 0);
    QCOMPARE(chatBadge(shell::menuRows(AppRole::agent, "/dashboard", 12)), 12);
    // the platform administrator has no chat entry at all
    QCOMPARE(chatBadge(shell::menuRows(AppRole::superAdmin, "/dashboard", 3)), -1);
    for (const QVariant &r : shell::menuRows(AppRole::company, "/dashboard", 5))
      if (r.toMap().value("route") != "/chat") QCOMPARE(r.toMap().value("badge").toInt(), 0);
  }

  void identity_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("pill");
    QTest::newRow("agent of a branch")
        << R"({"role":"AGENT","branchName":"Wau Market","organizationName":"Nile","organizationLogo":"n.png","organizationVerified":true,"merchantLogo":"m.png"})"
        << "Nile"
        << "Transfer System"
        << "n.png" << true << "Wau Market"
        << "Agent";
    QTest::newRow("shop user")
        << R"({"role":"COMPANY","merchantName":"Konyo","merchantLogo":"k.png","merchantVerified":true,"organizationVerified":false,"organizationLogo":"o.png"})"
        << "Konyo"
        << "Transfer System"
        << "k.png" << true << "Konyo"
        << "Business";
    QTest::newRow("shop user, organization verified only") << R"({"role":"COMPANY","merchantName":"Konyo","organizationVerified":true})"
                                                           << "Konyo"
                                                           << "Transfer System"
                                                           << "" << false << "Konyo"
                                                           << "Business";
    QTest::newRow("platform admin without names") << R"({"role":"SUPER_ADMIN"})"
                                                  << ""
                                                  << "Platform Admin"
                                                  << "" << false << ""
                                                  << "Super Admin";
    QTest::newRow("a branch name's breaks and override, cleaned")
        << R"({"role":"AGENT","branchName":"Juba\nMain\u202e 2","organizationName":"Nile"})"
        << "Nile"
        << "Transfer System"
        << "" << false << "Juba Main 2"
        << "Agent";
    QTest::newRow("manager, organization before shop") << R"({"role":"MERCHANT","organizationName":"Nile","merchantName":"Konyo"})"
                                                       << "Nile"
                                                       << "Transfer System"
                                                       << "" << false << "Nile"
                                                       << "Manager";
  }
  void identity() {
    QFETCH(QString, json);
    QFETCH(QString, header);
    QFETCH(QString, subtitle);
    QFETCH(QString, logo);
    QFETCH(bool, verified);
    QFETCH(QString, second);
    QFETCH(QString, pill);
    Json j = base("AGENT");
    j.update(Json::parse(json.toStdString()));
    const AppUser u = userOf(j);
    QCOMPARE(shell::headerName(u), header);
    QCOMPARE(shell::headerSubtitle(u.role), subtitle);
    QCOMPARE(shell::ownLogo(u), logo);
    QCOMPARE(shell::ownerVerified(u), verified);
    QCOMPARE(shell::secondLine(u), second);
    QCOMPARE(shell::rolePill(u.role).text, pill);
  }

  // The top bar's label follows how the latest request went.
  void connectionLabelFollowsTheClient() {
    TestContainer t(closedPortBase());
    ShellState shellState;
    shellState.setContainer(&t.container);
    shellState.attach();
    QVERIFY(shellState.online());
    QCOMPARE(shellState.connectionText(), QStringLiteral("Online"));
    QSignalSpy changes(&shellState, &ShellState::changed);
    QVERIFY_THROWS_EXCEPTION(ApiException, run(t.api().get(path("x"))));
    QVERIFY(!shellState.online());
    QCOMPARE(shellState.connectionText(), QStringLiteral("Offline"));
    QCOMPARE(changes.count(), 1);
  }

  // The states follow the session and the location, push or replace, and sign out.
  void statesOverARestoredSession() {
    FakeBackend backend;
    Timing timing;
    timing.splashDelay = 20ms;
    timing.unreadPoll = 1h;
    TestContainer t(backend.serverBase(), timing);
    backend.onData("GET", "/messages/unread-count", {{"count", 0}});
    backend.onData("POST", "/auth/logout", nlohmann::ordered_json::object());
    storeSession(t, "tok");
    Json u = base("AGENT");
    u["branchName"] = "Wau Market";
    backend.onData("GET", "/auth/me", u);
    ShellState shellState;
    shellState.setContainer(&t.container);
    shellState.attach();
    QSignalSpy changes(&shellState, &ShellState::changed);
    AccountScreenState account;
    account.setContainer(&t.container);
    account.attach();
    QVERIFY(!shellState.hasUser());
    QVERIFY(shellState.menu().isEmpty());
    QCOMPARE(shellState.initial(), QStringLiteral("?"));
    QTRY_VERIFY(shellState.hasUser());
    QVERIFY(changes.count() > 0);
    QCOMPARE(shellState.userName(), QStringLiteral("Ann Deng"));
    QCOMPARE(shellState.secondLine(), QStringLiteral("Wau Market"));
    QCOMPARE(account.menu().size(), 9);
    Router &router = t.container.read(routerProvider);
    QCOMPARE(router.location(), QStringLiteral("/dashboard"));
    QCOMPARE(activeLabels(shellState.menu()), QStringList{"Dashboard"});

    // the side bar replaces the location, the account page and the menu stack pages
    shellState.go("/chat");
    QCOMPARE(router.stack().size(), 1);
    QCOMPARE(activeLabels(shellState.menu()), QStringList{"Chat"});
    account.push("/merchants");
    QCOMPARE(router.stack().size(), 2);
    QCOMPARE(router.location(), QStringLiteral("/merchants"));
    shellState.openSettings();
    QCOMPARE(router.location(), QStringLiteral("/settings"));
    router.pop();
    router.pop();
    QCOMPARE(router.location(), QStringLiteral("/chat"));

    account.setUnreadCount(3);
    QCOMPARE(chatBadge(account.menu()), 3);

    shellState.signOut();
    QTRY_COMPARE(router.location(), QStringLiteral("/login"));
    QVERIFY(!shellState.hasUser());
    QVERIFY(account.menu().isEmpty());
    QCOMPARE(shellState.roleText(), QString());
  }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
