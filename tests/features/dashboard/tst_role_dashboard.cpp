//! ctest-variant: juba TZ=Africa/Juba
#include "../opened_page.h"
#include "core/api/uncaught_error.h"
#include "features/dashboard/branch_table.h"
#include "features/dashboard/role_dashboard_state.h"
#include "gadget_fields.h"
#include "models/transaction.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The name doubles as the id, so two transfers to the same recipient are equal in both; the chips
// must still list that name once.
Transaction transferTo(const QString &recipient) {
  Transaction t;
  t.id = recipient;
  t.recipientName = recipient;
  return t;
}

// The sums in and out stay 0 while the balance does not, so a total that came from them instead of
// the balance would show up as wrong.
Merchant holding(QList<std::pair<const char *, double>> balances) {
  Merchant m;
  for (const auto &[c, v] : balances)
    m.balances.append(MerchantBalance{.currency = QString::fromLatin1(c), .totalIn = 0, .totalOut = 0, .balance = v});
  return m;
}

// The page's outline as a list, so that a row that is missing, extra or out of order fails the
// comparison.
QStringList kinds(const QVariantList &rows) {
  QStringList out;
  for (const auto &r : rows) out << r.toMap().value("kind").toString();
  return out;
}

// Gives the first row of that kind. A missing kind gives an empty map, whose values convert to
// defaults, so the test then fails on a field and does not crash.
QVariantMap rowOfKind(const QVariantList &rows, const QString &kind) {
  for (const auto &r : rows)
    if (r.toMap().value("kind") == kind) return r.toMap();
  return {};
}

// The recipients repeat after three: four transfers go to R0, R1, R2 and R0 again. The number of
// transfers changes nothing else in the reply. The overall figures leave out sent and cancelled,
// which must then count as 0, and the creation time falls on March 18 both in UTC and in Juba, so
// the date shown is the same in either zone.
Json statsReply(int recent) {
  Json tx = Json::array();
  for (int i = 0; i < recent; ++i)
    tx.push_back({{"id", "t" + std::to_string(i)},
                  {"txId", "TX" + std::to_string(i)},
                  {"senderName", "Ayen"},
                  {"recipientName", "R" + std::to_string(i % 3)},
                  {"amount", 1500},
                  {"status", i == 0 ? "SENT" : "RECEIVED"},
                  {"createdAt", "2026-03-18T07:00:00Z"}});
  return {{"overall", {{"total", 3}, {"pending", 1}, {"received", 2}, {"totalAmount", 250000}, {"earnedFees", 7500}}},
          {"today", {{"count", 2}, {"amount", 120000.5}, {"fees", 3600}}},
          {"chart", Json::array({{{"amount", 100}}, {{"amount", 500}}})},
          {"recentTx", tx},
          {"branches", Json::array({{{"id", "b1"}, {"name", "Juba Main"}, {"txCount", 5}, {"completed", 4}},
                                    {{"id", "b2"}, {"name", "Wau"}, {"isActive", false}, {"txCount", 3}, {"completed", 1}}})}};
}

}  // namespace

// The tests up to the branch table's rows and total call static functions with plain values and
// need no page. Those from rowsPerRole on open the state against a fake backend and wait for its
// replies.
class TestRoleDashboard : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void percentages_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("1 of 3") << 1 << 3 << 33;
    QTest::newRow("2 of 3") << 2 << 3 << 67;
    QTest::newRow("1 of 8, a half rounds up") << 1 << 8 << 13;
    // 23 / 40 is stored slightly below 0.575, so times 100 it stays just under 57.5 and rounds to
    // 57. Multiplying first would give 57.5 exactly and round to 58, so the order of the two steps
    // must not change.
    QTest::newRow("23 of 40, quotient first") << 23 << 40 << 57;
    QTest::newRow("nothing of nothing") << 0 << 0 << 0;
    // A total of 0 is replaced by 1, which avoids the division by zero: 2 / 1 is 200 percent, and
    // 0 of 0 comes out as 0.
    QTest::newRow("2 of none counts of 1") << 2 << 0 << 200;
  }
  void percentages() {
    QFETCH(int, count);
    QFETCH(int, total);
    QFETCH(int, percent);
    QCOMPARE(RoleDashboardState::percentOf(count, total), percent);
  }

  void statusStripAndSummary() {
    DashboardOverall none;
    // The flag chooses between two uses: with true, the hero's strip, states with a count of 0 are
    // left out; with false, the summary by the chart, the three states are kept even at 0.
    QVERIFY(RoleDashboardState::statesOf(none, true).isEmpty());
    QCOMPARE(fieldOf(RoleDashboardState::statesOf(none, false), &StatusShare::figure), QStringList({"0 · 0%", "0 · 0%", "0 · 0%"}));
    DashboardOverall some{.total = 3, .pending = 1, .sent = 0, .received = 2, .cancelled = 0, .totalAmount = 0, .earnedFees = 0};
    QCOMPARE(fieldOf(RoleDashboardState::statesOf(some, true), &StatusShare::legend), QStringList({"Pending 33%", "Received 67%"}));
    QCOMPARE(fieldOf(RoleDashboardState::statesOf(some, true), &StatusShare::color), QStringList({"#f59e0b", "#22c55e"}));
    QCOMPARE(fieldOf(RoleDashboardState::statesOf(some, true), &StatusShare::count), QList<int>({1, 2}));
    // Sent transfers count as pending: 3 + 2 = 5 of 8 is 62.5, shown as 63. Cancelled is 12.5,
    // shown as 13. The shown percentages then add up to 101, so they cannot serve as exact shares;
    // the count can.
    DashboardOverall eight{.total = 8, .pending = 3, .sent = 2, .received = 2, .cancelled = 1, .totalAmount = 0, .earnedFees = 0};
    QCOMPARE(fieldOf(RoleDashboardState::statesOf(eight, true), &StatusShare::legend),
             QStringList({"Pending 63%", "Received 25%", "Cancelled 13%"}));
    QCOMPARE(fieldOf(RoleDashboardState::statesOf(eight, false), &StatusShare::figure), QStringList({"5 · 63%", "2 · 25%", "1 · 13%"}));
  }

  // The top lies a fifth above the largest amount: 500 gives 600. When no amount is above 0 it is
  // 1, so the chart still has a scale of some height.
  void chartTop_data() {
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<double>("top");
    QTest::newRow("no points") << QList<double>{} << 1.0;
    QTest::newRow("all zero") << QList<double>{0, 0} << 1.0;
    QTest::newRow("all negative") << QList<double>{-5, -1} << 1.0;
    QTest::newRow("largest 500") << QList<double>{100, 500, -20} << 600.0;
  }
  void chartTop() {
    QFETCH(QList<double>, amounts);
    QFETCH(double, top);
    QList<ChartPoint> chart;
    for (double a : amounts) chart.append(ChartPoint{a});
    // QCOMPARE is fuzzy for doubles, so the product need not equal 600 to the last bit.
    QCOMPARE(RoleDashboardState::chartTopOf(chart), top);
  }

  void holdingsTotals() {
    // Balances are added per currency across the merchants, 100 − 30 = 70 for SSP, and never
    // between currencies.
    const auto totals = RoleDashboardState::holdingsTotals({holding({{"SSP", 100}, {"USD", 5}}), holding({{"SSP", -30}})});
    QCOMPARE(totals.size(), 2);
    QCOMPARE(totals[0].currency, "SSP");
    QCOMPARE(totals[0].balance, 70.0);
    QCOMPARE(totals[1].currency, "USD");
    QCOMPARE(totals[1].balance, 5.0);
    // Merchants without balances give no total at all, not one of 0.
    QVERIFY(RoleDashboardState::holdingsTotals({holding({}), holding({})}).isEmpty());
  }

  void transferAgainChips() {
    QList<Transaction> nine;
    // i % 9 gives nine different names and then R0 once more. The list stops at eight, so R8 is
    // left out and the repeated R0 adds nothing.
    for (int i = 0; i < 10; ++i) nine.append(transferTo(QStringLiteral("R%1").arg(i % 9)));
    QCOMPARE(RoleDashboardState::distinctCounterparties(nine), QStringList({"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7"}));
    QCOMPARE(RoleDashboardState::distinctCounterparties({transferTo("Bol"), transferTo("Bol")}), QStringList{"Bol"});
    // An empty name is not skipped: it counts as a name like the others, listed once at its first
    // place.
    QCOMPARE(RoleDashboardState::distinctCounterparties({transferTo(""), transferTo("Bol"), transferTo("")}), QStringList({"", "Bol"}));
  }

  // The role travels through the data table as an int and is cast back in the test. The order of
  // the routes is part of what is compared, since it is the order of the tiles.
  void quickActions_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("routes");
    QTest::newRow("admin") << int(AppRole::admin)
                           << QStringList{"/branches", "/agents", "/merchants", "/reports", "/fees-earned", "/fraud-alerts"};
    QTest::newRow("manager") << int(AppRole::manager)
                             << QStringList{"/transactions/new",
                                            "/collect-payment",
                                            "/merchants",
                                            "/linked-companies-holdings",
                                            "/redeem-withdrawal",
                                            "/branches",
                                            "/supply",
                                            "/expenses",
                                            "/agents",
                                            "/reports",
                                            "/audit-log"};
    QTest::newRow("agent") << int(AppRole::agent)
                           << QStringList{"/transactions/new", "/collect-payment", "/merchants", "/linked-companies-holdings",
                                          "/redeem-withdrawal"};
  }
  void quickActions() {
    QFETCH(int, role);
    QFETCH(QStringList, routes);
    QStringList got;
    for (const auto &i : RoleDashboardState::quickActionItemsFor(AppRole(role))) got << i.route;
    QCOMPARE(got, routes);
    // Entry 4 is the route /fees-earned, whose label speaks of commission instead of fees.
    QCOMPARE(RoleDashboardState::quickActionItemsFor(AppRole::admin).value(4).label, "Commission Earned");
    // the tiles are those entries
    const QList<QuickAction> tiles = RoleDashboardState::quickActionsFor(AppRole(role));
    QCOMPARE(fieldOf(tiles, &QuickAction::route), routes);
    QCOMPARE(fieldOf(tiles, &QuickAction::label), fieldOf(RoleDashboardState::quickActionItemsFor(AppRole(role)), &NavItem::label));
    QCOMPARE(fieldOf(tiles, &QuickAction::icon), fieldOf(RoleDashboardState::quickActionItemsFor(AppRole(role)), &NavItem::icon));
  }

  void statCards() {
    const DashboardStats s = DashboardStats::fromJson(statsReply(0));
    // The note "2 today" comes from today's count, while the value 3 above it is the overall one.
    const auto admin = RoleDashboardState::statCardsFor(AppRole::admin, s);
    QCOMPARE(fieldOf(admin, &StatCard::label), QStringList({"Total Transactions", "Total Volume", "Completed", "Commission Earned"}));
    QCOMPARE(fieldOf(admin, &StatCard::value), QStringList({"3", "SSP 250,000", "2", "SSP 7,500"}));
    QCOMPARE(fieldOf(admin, &StatCard::note), QStringList({"2 today", "", "1 pending", ""}));
    // Staff get no commission card; pending, a mere note for the administrator, becomes a card of
    // its own. The reply has no cancelled figure, hence "0 cancelled".
    const auto staff = RoleDashboardState::statCardsFor(AppRole::agent, s);
    QCOMPARE(fieldOf(staff, &StatCard::label), QStringList({"Total Transactions", "Total Volume", "Pending", "Completed"}));
    QCOMPARE(fieldOf(staff, &StatCard::value), QStringList({"3", "SSP 250,000", "1", "2"}));
    QCOMPARE(fieldOf(staff, &StatCard::note), QStringList({"", "", "Sent, not yet received", "0 cancelled"}));
  }

  void branchTableCells_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("negative");  // shown in red
    // The sign is U+2212, the true minus, and not the hyphen on the keyboard; a text that looks
    // the same but uses the hyphen does not match.
    QTest::newRow("negative") << -2500.0 << "SSP"
                              << "\u2212SSP 2,500" << true;
    QTest::newRow("positive") << 40.0 << "USD"
                              << "+USD 40" << false;
    QTest::newRow("zero") << 0.0 << "SSP"
                          << "+SSP 0" << false;
    // Minus zero is not below zero in a comparison, yet number formatting can still print its
    // sign, so it has a row of its own.
    QTest::newRow("negative zero") << -0.0 << "SSP"
                                   << "+SSP 0" << false;
    QTest::newRow("cents") << -1234.567 << "USD"
                           << "\u2212USD 1,234.57" << true;
    // the sign and the colour follow the amount as shown
    QTest::newRow("tiny negative") << -0.001 << "SSP"
                                   << "+SSP 0" << false;
    QTest::newRow("just below a half cent") << -0.0049 << "SSP"
                                            << "+SSP 0" << false;
    // This and the row above pin the limit: −0.0049 is shown as 0 and so counts as positive, while
    // −0.005 is shown as 0.01 and is negative.
    QTest::newRow("a half cent rounds away") << -0.005 << "SSP"
                                             << "\u2212SSP 0.01" << true;
    QTest::newRow("tiny positive") << 0.001 << "USD"
                                   << "+USD 0" << false;
  }
  void branchTableCells() {
    QFETCH(double, amount);
    QFETCH(QString, currency);
    QFETCH(QString, text);
    QFETCH(bool, negative);
    QCOMPARE(BranchTable::netFloatText(BranchNetFloat{currency, amount}), text);
    // The cell is checked next to the plain text so that the two cannot drift apart: a minus sign
    // without the red, or red on a zero, would fail here.
    const NetFloatCell cell = BranchTable::netFloatCell(BranchNetFloat{currency, amount});
    QCOMPARE(cell.text, text);
    QCOMPARE(cell.negative, negative);
  }

  void branchTableRowsAndTotal() {
    // Going through fromJson also tests the gaps: Wau has no fees, opening balances or net float,
    // which must read as 0 or as empty lists.
    const auto branches = DashboardStats::fromJson(Json::parse(R"({"branches":[
          {"id":"b1","name":"Juba","agentCount":3,"txCount":5,"completed":4,"volume":1000000,"feesEarned":30000,"merchantCommissionEarned":750.5,
           "openingBalances":[{"currency":"SSP","openingBalance":1000.5}],"netFloat":[{"currency":"SSP","netFloat":-2500},{"currency":"USD","netFloat":40}]},
          {"id":"b2","name":"Wau","isActive":false,"agentCount":1,"txCount":3,"completed":1,"volume":0.5}]})"))
                              .branches;
    const BranchTableRow juba = BranchTable::rowOf(branches[0]);
    QCOMPARE(juba.done, "4 done");
    QCOMPARE(juba.volume, "SSP 1,000,000");
    QCOMPARE(juba.commission, "SSP 750.5");
    QCOMPARE(juba.opening, QStringList{"SSP 1,000.5"});
    QCOMPARE(fieldOf(juba.netFloat, &NetFloatCell::text), QStringList({"\u2212SSP 2,500", "+USD 40"}));
    QCOMPARE(fieldOf(juba.netFloat, &NetFloatCell::negative), QList<bool>({true, false}));
    // Juba's reply does not mention isActive; only an explicit false makes a branch inactive.
    const BranchTableRow wau = BranchTable::rowOf(branches[1]);
    QCOMPARE(wau.statusText, "Inactive");
    QVERIFY(wau.opening.isEmpty());
    QVERIFY(wau.netFloat.isEmpty());
    // Inactive branches count too: 3 + 1 agents, 5 + 3 transactions of which 4 + 1 are done, and
    // 1,000,000 + 0.5 in volume. The fees stay at Juba's 30,000, as Wau has none.
    const BranchTotal total = BranchTable::totalOf(branches);
    QCOMPARE(total.agents, "4");
    QCOMPARE(total.transactions, "8 (5 done)");
    QCOMPARE(total.volume, "SSP 1,000,000.5");
    QCOMPARE(total.fees, "SSP 30,000");
    int weights = 0;
    for (const auto &c : BranchTable::columns()) weights += c.weight;
    // Pins the sum of the weights, so changing one column's weight, or adding a column, has to be
    // matched here.
    QCOMPARE(weights, 108);
  }

  // What each role's page is made of, in order.
  void rowsPerRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("recent");
    QTest::addColumn<QStringList>("kinds");
    // The reply holds two recent transfers here as well, but the administrator's page ends with
    // the branches and makes no rows of them.
    QTest::newRow("admin") << "ADMIN" << 2 << QStringList{"hero", "stats", "chart", "quick", "holdings", "title", "branchTable"};
    QTest::newRow("manager") << "MANAGER" << 4
                             << QStringList{"hero", "stats", "chart", "quick", "holdings", "chips", "recentTitle", "tx", "tx", "tx", "tx"};
    // Without transfers the chips row is gone altogether, while the title stays with a note below
    // it.
    QTest::newRow("agent, no transfers") << "AGENT" << 0
                                         << QStringList{"hero", "stats", "chart", "quick", "holdings", "recentTitle", "note"};
  }
  void rowsPerRole() {
    QFETCH(QString, role);
    QFETCH(int, recent);
    QFETCH(QStringList, kinds);
    FakeBackend backend;
    backend.onData("GET", "/dashboard/stats", statsReply(recent));
    // One merchant with a negative balance is enough for a holdings row and for the sign of its
    // tile.
    backend.onData("GET", "/merchants", Json::array({{{"id", "m1"}, {"balances", Json::array({{{"currency", "USD"}, {"balance", -5}}})}}}));
    OpenedPage<RoleDashboardState> p(backend, userJson(role.toLatin1().constData(), "b1"));
    QVERIFY(p.session.ready());
    p.state.setContainer(&p.container());
    p.state.open();
    // The figures and the holdings come from separate requests, so the outline is complete only
    // when both are in; waiting for the whole list covers either order. The leading :: reaches the
    // helper, as the fetched column of the same name hides it.
    QTRY_COMPARE(::kinds(p.state.rows()), kinds);
    const QVariantList rows = p.state.rows();
    const auto hero = rowOfKind(rows, "hero").value("hero").value<DashboardHero>();
    // The hero speaks of today: 120,000.5 is today's amount, not the overall 250,000. Its strip
    // below is taken from the overall counts.
    QCOMPARE(hero.amount, "SSP 120,000.5");
    QCOMPARE(hero.subtitle, "2 transactions · fees SSP 3,600");
    QCOMPARE(hero.staffActions, role != "ADMIN");
    QCOMPARE(fieldOf(hero.strip, &StatusShare::legend), QStringList({"Pending 33%", "Received 67%"}));
    const auto chart = rowOfKind(rows, "chart").value("chart").value<DashboardChart>();
    QCOMPARE(chart.top, 600.0);
    QCOMPARE(chart.values, QList<double>({100.0, 500.0}));
    // Cancelled is listed here at 0 although the hero's strip drops it.
    QCOMPARE(fieldOf(chart.summary, &StatusShare::label), QStringList({"Pending", "Received", "Cancelled"}));
    const HoldingTile tile = rowOfKind(rows, "holdings").value("tiles").value<QList<HoldingTile>>().value(0);
    if (role == "ADMIN") {
      const auto table = rowOfKind(rows, "branchTable").value("table").value<BranchTableCard>();
      QCOMPARE(fieldOf(table.branches, &BranchTableRow::name), QStringList({"Juba Main", "Wau"}));
      QCOMPARE(table.columns.size(), 9);
      QCOMPARE(table.total.transactions, "8 (5 done)");
    }
    QCOMPARE(tile.currency, "USD");
    // The tile uses the plain hyphen for a negative total, unlike the branch table's cells.
    QCOMPARE(tile.total, "-5");
    QVERIFY(tile.negative);
    if (role != "ADMIN" && recent > 0) {
      // Four transfers give three chips, because the fourth goes to R0 again.
      QCOMPARE(rowOfKind(rows, "chips").value("names").toStringList(), QStringList({"R0", "R1", "R2"}).mid(0, std::min(recent, 3)));
      const RecentTransfer card = rowOfKind(rows, "tx").value("transfer").value<RecentTransfer>();
      QCOMPARE(card.title, "Ayen → R0");
      QCOMPARE(card.subtitle, "TX0 · Mar 18, 2026");
      QCOMPARE(card.amount, "SSP 1,500");
    }
  }

  // Signing out on an administrator's dashboard leaves its rows as they are while the page goes,
  // and so does an answer that comes in after it: no teller's strip and recent transfers made for
  // nobody.
  void signingOutKeepsTheRows() {
    FakeBackend backend;
    backend.onData("GET", "/dashboard/stats", statsReply(2));
    // This answer is held back so that it lands after the sign-out, while the figures come at
    // once.
    backend.on("GET", "/merchants", [](const FakeBackend::Request &) {
      return FakeBackend::json(200, {{"success", true}, {"data", Json::array()}}, 1000);
    });
    OpenedPage<RoleDashboardState> p(backend, userJson("ADMIN"));
    QVERIFY(p.session.ready());
    p.state.setContainer(&p.container());
    p.state.open();
    QTRY_VERIFY(p.state.hasStats());
    const QStringList before = ::kinds(p.state.rows());
    // Makes sure the rows kept are an administrator's; otherwise the comparisons below could pass
    // on a page that never had the table.
    QCOMPARE(before.last(), "branchTable");
    // Set up after the figures are in, so their own change signals are not counted.
    QSignalSpy views(&p.state, &RoleDashboardState::viewChanged);
    auto &auth = p.container().read(authProvider);
    uncaught::runGuarded(auth.logout());
    QTRY_COMPARE(auth.state().status, AuthStatus::unauthenticated);
    // Checked twice: once when the session has ended, and again after a later change of the view,
    // when the rows are likely to be built anew without a user.
    QCOMPARE(::kinds(p.state.rows()), before);
    QTRY_VERIFY(views.count() > 0);  // the holdings' answer
    QCOMPARE(::kinds(p.state.rows()), before);
  }

  // A failed first load shows its message; a silent reload that succeeds leaves it on screen, and
  // a refused holdings request shows nothing at all.
  void silentReloadKeepsTheError() {
    FakeBackend backend;
    // Shared with the handler, which needs the number of the call to fail the first one and answer
    // the later ones.
    auto calls = std::make_shared<std::atomic<int>>(0);
    backend.on("GET", "/dashboard/stats", [calls](const FakeBackend::Request &) {
      if (++*calls == 1) return FakeBackend::json(500, {{"success", false}, {"message", "Figures unavailable"}});
      return FakeBackend::data(statsReply(1));
    });
    backend.onJson("GET", "/merchants", 403, {{"success", false}, {"message", "No"}});
    OpenedPage<RoleDashboardState> p(backend, userJson("MANAGER", "b1"));
    QVERIFY(p.session.ready());
    p.state.setContainer(&p.container());
    p.state.open();
    QTRY_COMPARE(p.state.error(), "Figures unavailable");
    // Call 1 is the failed load, so a count of 3 means at least two silent reloads have reached
    // the backend.
    QTRY_VERIFY(*calls >= 3);         // silent reloads were answered with figures...
    QTRY_VERIFY(p.state.hasStats());  // ...which reach the page a moment later
    QCOMPARE(p.state.error(), "Figures unavailable");
    // The holdings request is refused each time, so the row is left out instead of showing an
    // error or an empty tile.
    QVERIFY(!::kinds(p.state.rows()).contains("holdings"));
    // An explicit load, unlike the silent ones, clears the message when it succeeds.
    p.state.load();
    QTRY_VERIFY(!p.state.hasError());
  }
};

QTEST_MAIN(TestRoleDashboard)
#include "tst_role_dashboard.moc"
