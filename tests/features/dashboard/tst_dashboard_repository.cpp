/*
 * Checks how dashboard replies become records and which requests the repositories send. The
 * reading side is a table: each row pairs a probe, which prints a record as one line of text, with
 * a reply and the line expected, so a new case mostly needs just a new row. The request side runs
 * the repositories against a fake backend, where replies are registered before the call, run waits
 * for the coroutine, and the last target is compared with its path and query. Those tests create
 * the backend before the container, which takes its address.
 */
#include "core/api/api_exception.h"
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/reports/reports_repository.h"
#include "models/transaction.h"
#include "record_probe.h"
#include "test_container.h"

#include <QtTest>

#include <functional>

namespace {

using Probe = RecordProbe;

QString amounts(const CurrencyAmounts &a) {
  QStringList out;
  for (const auto &[c, v] : a) out << c + QLatin1Char('=') + QString::number(v);
  return out.join(QLatin1Char(','));
}

// The line holds the overall counts with amount and fees, then today's figures, then list sizes;
// what the list entries contain is not printed. Each arg call fills the lowest marker left, so the
// calls must follow the marker order.
QString overall(const Json &j) {
  const auto s = DashboardStats::fromJson(j);
  const auto &o = s.overall;
  return QStringLiteral("%1/%2/%3/%4/%5 %6 %7 | %8 %9 %10 | %11 chart %12 recent %13 branches")
      .arg(o.total)
      .arg(o.pending)
      .arg(o.sent)
      .arg(o.received)
      .arg(o.cancelled)
      .arg(o.totalAmount)
      .arg(o.earnedFees)
      .arg(s.today.count)
      .arg(s.today.amount)
      .arg(s.today.fees)
      .arg(s.chart.size())
      .arg(s.recentTx.size())
      .arg(s.branches.size());
}

// Empty parts leave their separators behind: a branch with no name and no balances reads " active
// agents 0 tx 0/0 |  | ", and the blanks in the expected texts matter.
QString branch(const Json &j) {
  const auto b = BranchPerformance::fromJson(j);
  QStringList opening, net;
  for (const auto &o : b.openingBalances) opening << o.currency + QLatin1Char(' ') + QString::number(o.openingBalance);
  for (const auto &n : b.netFloat) net << n.currency + QLatin1Char(' ') + QString::number(n.netFloat);
  return QStringLiteral("%1 %2 agents %3 tx %4/%5 | %6 | %7")
      .arg(b.name, b.isActive ? QStringLiteral("active") : QStringLiteral("inactive"))
      .arg(b.agentCount)
      .arg(b.txCount)
      .arg(b.completed)
      .arg(opening.join(QLatin1Char(',')), net.join(QLatin1Char(',')));
}

// Tells an absent record, printed as "none", from a present one whose figures are all zero.
QString platform(const Json &j) {
  const auto p = PlatformStats::read(j);
  if (!p) return QStringLiteral("none");
  return QStringLiteral("%1/%2 orgs, %3 companies").arg(p->summary.activeOrgs).arg(p->summary.totalOrgs).arg(p->organizations.size());
}

// Builds a probe for one pair of keys, as the branch and company replies name their rows and
// amounts differently. The lambda copies the pointers, not the text, and runs after readers_data
// has returned, so pass string literals.
Probe fees(const char *rowsKey, const char *amountsKey) {
  return [=](const Json &j) {
    const auto r = FeesEarnedResult::read(j, rowsKey, amountsKey);
    QStringList rows;
    for (const auto &row : r.rows) rows << row.name + QLatin1Char(':') + amounts(row.amounts);
    return amounts(r.totalByCurrency) + QStringLiteral(" | ") + rows.join(QLatin1Char(' '));
  };
}

// Awaits the task and discards its result, leaving a Task<> for run. The task is taken by value,
// so it lives in the coroutine frame until it finishes, and an exception from it passes on to the
// caller.
QCoro::Task<> drop(QCoro::Task<DashboardStats> t) { co_await t; }

}  // namespace

class TestDashboardRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // How each record kind reads a reply; "error" where the reply is refused (not an ApiException).
  void readers_data() {
    // Column names and types must match the QFETCH calls in readers. Plain functions are wrapped
    // in Probe(...) below because a row value must have exactly its column's type.
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty stats") << Probe(overall) << "{}"
                                 << "0/0/0/0/0 0 0 | 0 0 0 | 0 chart 0 recent 0 branches";
    // Counts lose their fraction whether sent as number or text, so 12.9 and "12.9" both give 12,
    // while amounts keep theirs. A null list reads as an empty one.
    QTest::newRow("counts cut, amounts from text")
        << Probe(overall)
        << R"({"overall":{"total":12.9,"pending":"12.9","sent":"3","received":2,"cancelled":1,"totalAmount":"1500","earned_fees":25.5},
              "today":{"count":"4","amount":900,"fees":"9"},"chart":[{"amount":1},{"date":"x"}],"recentTx":null,"branches":[]})"
        << "12/12/3/2/1 1500 25.5 | 4 900 9 | 2 chart 0 recent 0 branches";
    QTest::newRow("camelCase wins") << Probe(overall) << R"({"overall":{"totalAmount":1,"total_amount":2,"earnedFees":3,"earned_fees":4}})"
                                    << "0/0/0/0/0 1 3 | 0 0 0 | 0 chart 0 recent 0 branches";
    // A missing part falls back to zeros, but a part of the wrong type refuses the whole reply.
    QTest::newRow("overall not an object") << Probe(overall) << R"({"overall":[1]})"
                                           << "error";
    QTest::newRow("chart not a list") << Probe(overall) << R"({"chart":{"amount":1}})"
                                      << "error";
    QTest::newRow("chart element not an object") << Probe(overall) << R"({"chart":[5]})"
                                                 << "error";
    QTest::newRow("recent transfer without id") << Probe(overall) << R"({"recentTx":[{"txId":"TX1"}]})"
                                                << "error";
    // Only the id is required, and a number will do for it. Without is_active the branch counts as
    // active.
    QTest::newRow("branch defaults") << Probe(branch) << R"({"id":7})"
                                     << " active agents 0 tx 0/0 |  | ";
    QTest::newRow("branch without id") << Probe(branch) << R"({"name":"Juba"})"
                                       << "error";
    QTest::newRow("branch with null id") << Probe(branch) << R"({"id":null})"
                                         << "error";
    QTest::newRow("is_active 0") << Probe(branch)
                                 << R"({"id":"b","name":"Wau","is_active":0,"agent_count":"3","tx_count":5.7,"completed":4})"
                                 << "Wau inactive agents 3 tx 5/4 |  | ";
    // The camelCase list wins as soon as it is a list, so the USD 5 under the snake_case key must
    // not appear.
    QTest::newRow("camelCase list present, even empty")
        << Probe(branch) << R"({"id":"b","openingBalances":[],"opening_balances":[{"currency":"USD","openingBalance":5}]})"
        << " active agents 0 tx 0/0 |  | ";
    // Null counts as missing here, unlike the empty list above. The opening balance names no
    // currency and comes out as SSP.
    QTest::newRow("camelCase list null takes snake_case")
        << Probe(branch)
        << R"({"id":"b","openingBalances":null,"opening_balances":[{"opening_balance":"1000.5"}],"net_float":[{"currency":"USD","net_float":-40}]})"
        << " active agents 0 tx 0/0 | SSP 1000.5 | USD -40";
    QTest::newRow("platform null") << Probe(platform) << "null"
                                   << "none";
    QTest::newRow("platform empty") << Probe(platform) << "{}"
                                    << "0/0 orgs, 0 companies";
    // The organizations are filled from the "companies" key.
    QTest::newRow("platform snake_case") << Probe(platform) << R"({"summary":{"active_orgs":"2","total_orgs":3},"companies":[{"id":"o1"}]})"
                                         << "2/3 orgs, 1 companies";
    QTest::newRow("platform list of text") << Probe(platform) << R"({"companies":"none"})"
                                           << "error";
    // USD stands before SSP in the total on purpose, since sorted keys would turn them round. Wau
    // has no amounts and still keeps its row, printed as "Wau:".
    QTest::newRow("fees in the reply's key order")
        << fees("branches", "feesByCurrency")
        << R"({"totalByCurrency":{"USD":12.5,"SSP":1200},"branches":[{"id":"b1","name":"Juba","feesByCurrency":{"SSP":100,"USD":0}},{"id":"b2","name":"Wau"}]})"
        << "USD=12.5,SSP=1200 | Juba:SSP=100,USD=0 Wau:";
    // Fee amounts must be numbers; text is refused here, although the overall amounts accept it.
    QTest::newRow("fees total as text") << fees("branches", "feesByCurrency") << R"({"totalByCurrency":{"SSP":"1200"}})"
                                        << "error";
    QTest::newRow("fees row amount as text") << fees("branches", "feesByCurrency")
                                             << R"({"branches":[{"id":"b1","feesByCurrency":{"SSP":"5"}}]})"
                                             << "error";
    // The rows are read under the requested key alone, so "companies" does not stand in for
    // "branches" and both halves stay empty.
    QTest::newRow("per-branch reply with companies only")
        << fees("branches", "feesByCurrency") << R"({"companies":[{"id":"c1","name":"Shop","commissionByCurrency":{"SSP":5}}]})"
        << " | ";
    // Both amount keys are present and the probe's key decides: SSP 5 is printed, USD 1 is not.
    QTest::newRow("per-business reply")
        << fees("companies", "commissionByCurrency")
        << R"({"companies":[{"id":"c1","name":"Shop","commissionByCurrency":{"SSP":5},"feesByCurrency":{"USD":1}}]})"
        << " | Shop:SSP=5";
    QTest::newRow("fees row without id") << fees("companies", "commissionByCurrency") << R"({"companies":[{"name":"Shop"}]})"
                                         << "error";
    QTest::newRow("fees reply not an object") << fees("branches", "feesByCurrency") << "[]"
                                              << "error";
  }
  void readers() {
    QFETCH(Probe, probe);
    QFETCH(QString, reply);
    QFETCH(QString, expected);
    QCOMPARE(probeReply(probe, reply), expected);
  }

  // The four requests with their query in order, through the envelope.
  void requests() {
    FakeBackend backend;
    backend.onData("GET", "/dashboard/stats", {{"overall", {{"total", 3}}}});
    // A successful envelope around null data must give an empty optional, not an error.
    backend.onJson("GET", "/dashboard/platform-stats", 200, {{"success", true}, {"data", nullptr}});
    backend.onData("GET", "/dashboard/fees-earned/branches", {{"totalByCurrency", {{"SSP", 10}}}, {"branches", Json::array()}});
    backend.onData("GET", "/dashboard/fees-earned/companies",
                   {{"companies", Json::array({{{"id", "c1"}, {"name", "Shop"}, {"commissionByCurrency", {{"USD", 2}}}}})}});
    backend.onData("GET", "/reports/daily", {{"summary", {{"total", "4"}, {"total_amount", 900}}}});
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(dashboardRepositoryProvider);

    QCOMPARE(run(repo.stats()).overall.total, 3);
    QCOMPARE(backend.last().target, "/api/dashboard/stats");
    QVERIFY(!run(repo.platformStats()).has_value());
    QCOMPARE(backend.last().target, "/api/dashboard/platform-stats");
    // value(0) returns a default pair on an empty list, so a lost total fails the compare instead
    // of reading out of range.
    QCOMPARE(run(repo.feesEarnedByBranch("week", "2025-03-07")).totalByCurrency.value(0).second, 10.0);
    QCOMPARE(backend.last().target, "/api/dashboard/fees-earned/branches?period=week&date=2025-03-07");
    QCOMPARE(run(repo.feesEarnedByCompany("day", "2025-03-07")).rows.value(0).name, "Shop");
    QCOMPARE(backend.last().target, "/api/dashboard/fees-earned/companies?period=day&date=2025-03-07");

    // The reply mixes text and snake_case: "4" must become 4 and total_amount 900. It has no
    // merchant commission, so that member stays unset, and the QDate has to reach the query as
    // 2025-03-07.
    const auto daily = run(t.container.read(reportsRepositoryProvider).daily(QDate(2025, 3, 7)));
    QCOMPARE(daily.summary.total, 4);
    QCOMPARE(daily.summary.totalAmount, 900.0);
    QVERIFY(!daily.merchantCommission);
    QCOMPARE(backend.last().target, "/api/reports/daily?date=2025-03-07");
  }

  // A 403 has to surface as an ApiException carrying the envelope's message. Returning normally
  // ends in QFAIL, and an exception of another type isn't caught here, so it fails the test as
  // well.
  void refusalIsAnApiException() {
    FakeBackend backend;
    backend.onJson("GET", "/dashboard/stats", 403, {{"success", false}, {"message", "Not allowed"}});
    TestContainer t(backend.serverBase());
    try {
      run(drop(t.container.read(dashboardRepositoryProvider).stats()));
      QFAIL("no refusal");
    } catch (const ApiException &e) {
      QCOMPARE(e.message, "Not allowed");
    }
  }
};

QTEST_MAIN(TestDashboardRepository)
#include "tst_dashboard_repository.moc"
