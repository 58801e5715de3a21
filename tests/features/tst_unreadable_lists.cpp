//! ctest-timeout: 600
#include "opened_page.h"

#include "core/screen/screen_state.h"
#include "features/agents/agent_oversight_screen_state.h"
#include "features/agents/agents_screen_state.h"
#include "features/audit_log/audit_log_screen_state.h"
#include "features/branches/branches_screen_state.h"
#include "features/branches/expenses_screen_state.h"
#include "features/branches/supply_screen_state.h"
#include "features/chat/chat_list_screen_state.h"
#include "features/customers/customers_screen_state.h"
#include "features/dashboard/fees_earned_screen_state.h"
#include "features/dashboard/platform_dashboard_state.h"
#include "features/dashboard/role_dashboard_state.h"
#include "features/fraud_alerts/fraud_alerts_screen_state.h"
#include "features/kyc/kyc_management_screen_state.h"
#include "features/merchants/holdings_screen_state.h"
#include "features/merchants/merchants_screen_state.h"
#include "features/organizations/organizations_tab_state.h"
#include "features/organizations/shops_tab_state.h"
#include "features/reports/period_report_screen_state.h"
#include "features/reports/staff_activity_report_screen_state.h"
#include "features/shop/my_agencies_screen_state.h"
#include "features/shop/recent_payments_screen_state.h"
#include "features/shop/withdrawal_request_screen_state.h"
#include "features/transactions/transaction_list_screen_state.h"
#include "log_capture.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

using MakeState = std::function<std::unique_ptr<ScreenState>()>;
template <class S> MakeState make(std::function<void(S &)> setup = {}) {
  return [setup] {
    auto s = std::make_unique<S>();
    if (setup) setup(*s);
    return std::unique_ptr<ScreenState>(std::move(s));
  };
}
const QString unreadableText = QString::fromLatin1(ScreenState::unreadableAnswerText);

// What a server or a proxy may answer with a success status that the page cannot read.
FakeBackend::Reply unreadable(const QString &kind) {
  FakeBackend::Reply r;
  if (kind == "no data") {
    r.body = R"({"success":true,"data":{}})";
  } else if (kind == "bare text") {
    r.body = "OK";
    r.contentType = "text/plain";
  } else {
    r.body = "<html><body><h1>Welcome to the network</h1></body></html>";
    r.contentType = "text/html";
  }
  return r;
}

// Opens the page as its first load would (open() where the page has one, else load()).
void openPage(ScreenState &state) {
  if (!QMetaObject::invokeMethod(&state, "open")) QMetaObject::invokeMethod(&state, "load");
}

}  // namespace

class TestUnreadableLists : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // A list page whose answer cannot be read says so, with its error state: never "nothing here".
  void firstLoadSaysItCouldNotRead_data() {
    QTest::addColumn<MakeState>("state");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("error");
    // `{}` is a readable answer for a page of totals (every figure may be absent); the fees page
    // says its own text for any failure.
    const struct {
      const char *name;
      MakeState state;
      const char *role;
      bool emptyObjectReadable = false;
      QString error = unreadableText;
    } pages[] = {
        {"agents", make<AgentsScreenState>(), "MANAGER"},
        {"agent oversight", make<AgentOversightScreenState>(), "SUPER_ADMIN"},
        {"audit log", make<AuditLogScreenState>(), "ADMIN"},
        {"branches", make<BranchesScreenState>(), "ADMIN"},
        {"supply", make<SupplyScreenState>(), "MANAGER"},
        {"expenses", make<ExpensesScreenState>(), "MANAGER"},
        {"chat contacts", make<ChatListScreenState>(), "MANAGER"},
        {"customers", make<CustomersScreenState>(), "MANAGER"},
        {"role dashboard", make<RoleDashboardState>(), "MANAGER", true},
        {"platform dashboard", make<PlatformDashboardState>(), "SUPER_ADMIN", true},
        {"fees earned", make<FeesEarnedScreenState>(), "ADMIN", true, QStringLiteral("Could not load fees earned")},
        {"fraud alerts", make<FraudAlertsScreenState>(), "ADMIN"},
        {"kyc", make<KycManagementScreenState>(), "SUPER_ADMIN"},
        {"merchants", make<MerchantsScreenState>(), "MANAGER"},
        {"holdings", make<HoldingsScreenState>(), "ADMIN"},
        {"organizations", make<OrganizationsTabState>(), "SUPER_ADMIN"},
        {"platform shops", make<ShopsTabState>(), "SUPER_ADMIN"},
        {"period report", make<PeriodReportScreenState>(), "MANAGER", true},
        {"staff activity", make<StaffActivityReportScreenState>([](auto &s) { s.setUserId("u2"); }), "MANAGER", true},
        {"my agencies", make<MyAgenciesScreenState>(), "COMPANY"},
        {"recent payments", make<RecentPaymentsScreenState>(), "COMPANY"},
        {"withdrawal requests", make<WithdrawalRequestScreenState>(), "COMPANY"},
        {"transfers", make<TransactionListScreenState>(), "MANAGER"},
    };
    for (const auto &p : pages)
      for (const char *body : {"no data", "bare text", "html page"})
        if (!(p.emptyObjectReadable && QLatin1String(body) == QLatin1String("no data")))
          QTest::addRow("%s, %s", p.name, body) << p.state << QString::fromLatin1(p.role) << QString::fromLatin1(body) << p.error;
  }
  void firstLoadSaysItCouldNotRead() {
    QFETCH(MakeState, state);
    QFETCH(QString, role);
    QFETCH(QString, body);
    QFETCH(QString, error);
    LogCapture log;
    FakeBackend backend;
    backend.otherwise([body](const FakeBackend::Request &) { return unreadable(body); });
    SignedIn session(backend, userJson(role.toLatin1().constData(), "b1"));
    QVERIFY(session.ready());
    std::unique_ptr<ScreenState> page = state();
    page->setContainer(&session.t.container);
    openPage(*page);
    QTRY_VERIFY_WITH_TIMEOUT(page->hasError(), 5000);
    QTRY_VERIFY(!page->loading());
    QCOMPARE(page->error(), error);
    // the fault is still written down for whoever reads the debug log
    if (error == unreadableText) QTRY_VERIFY(log.countStartingWith("Uncaught async error: DataError") > 0);
  }

  // A background reload that cannot be read keeps the rows already shown, as a refusal does.
  void silentReloadKeepsTheRows() {
    // the flag outlives the server, whose threads read it until it stops
    std::atomic<bool> broken{false};
    FakeBackend backend;
    const Json branch = {{"id", "b1"}, {"name", "Juba Main"}, {"code", "JUB"}, {"isActive", true}};
    backend.on("GET", "/branches", [&broken, branch](const FakeBackend::Request &) {
      return broken ? unreadable("no data") : FakeBackend::data(Json::array({branch}));
    });
    SignedIn session(backend, userJson("ADMIN"));
    QVERIFY(session.ready());
    BranchesScreenState page;
    page.setContainer(&session.t.container);
    page.open();
    QTRY_COMPARE(page.branchesModel()->count(), 1);
    QTRY_VERIFY(!page.loading());
    LogCapture log;
    broken = true;
    // two reloads whose answers the page has read and could not use
    QTRY_VERIFY_WITH_TIMEOUT(log.countStartingWith("Uncaught async error: DataError") >= 2, 5000);
    QVERIFY(!page.hasError());
    QCOMPARE(page.branchesModel()->count(), 1);
  }
};

QTEST_MAIN(TestUnreadableLists)
#include "tst_unreadable_lists.moc"
