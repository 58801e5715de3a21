/*
 * Tests the reports repository in two layers. The reader tests feed raw JSON to the parsing
 * functions and flatten each result into one line of text, so a table row can state a whole report
 * and a difference shows in one comparison. The request tests then call the repository against a
 * FakeBackend and check both the value read and the exact target sent. A last test covers a reply
 * that refuses inside its envelope.
 */
#include "core/api/api_exception.h"
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/reports/reports_repository.h"
#include "models/transaction.h"
#include "record_probe.h"
#include "test_container.h"

#include <QtTest>

#include <functional>

namespace {

using ReportProbe = RecordProbe;

// Writes each point as label:count:amount, so a point without a label shows as ":1:0" and an empty
// list as nothing.
QString points(const QList<ReportPoint> &list) {
  QStringList out;
  for (const auto &p : list) out << QStringLiteral("%1:%2:%3").arg(p.label).arg(p.count).arg(p.amount);
  return out.join(QLatin1Char(','));
}

// Turns one of the period readers into a probe. The line holds total/received/cancelled, amount
// and fees, then the points, the branches, the number of transfers and the commission. The reader
// is captured by value because the probe is called after this function has returned.
ReportProbe period(ReportResult (*reader)(const Json &)) {
  return [reader](const Json &j) {
    const ReportResult r = reader(j);
    // "none" stands for a commission that is absent, which differs from one present with zeros,
    // written "0/0".
    const QString commission = r.merchantCommission
                                   ? QStringLiteral("%1/%2").arg(r.merchantCommission->count).arg(r.merchantCommission->totalCommission)
                                   : QStringLiteral("none");
    return QStringLiteral("%1/%2/%3 %4 %5 | %6 | %7 | %8 tx | %9")
        .arg(r.summary.total)
        .arg(r.summary.received)
        .arg(r.summary.cancelled)
        .arg(r.summary.totalAmount)
        .arg(r.summary.earnedFees)
        .arg(points(r.points), points(r.byBranch))
        .arg(r.transactions.size())
        .arg(commission);
  };
}

// Writes the sums per currency, then the transfers in brackets. An empty section gives " []",
// which is why the expected texts have two spaces after "sent" and "out".
QString section(const StaffActivitySection &s) {
  QStringList sums, rows;
  for (const auto &c : s.summary) sums << QStringLiteral("%1 %2 %3 %4").arg(c.currency).arg(c.count).arg(c.amount).arg(c.fees);
  for (const auto &r : s.transactions) rows << QStringLiteral("%1/%2/%3/%4").arg(r.txId, r.recipientName).arg(r.amount).arg(r.currency);
  return sums.join(QLatin1Char(',')) + QStringLiteral(" [") + rows.join(QLatin1Char(',')) + QLatin1Char(']');
}

// "(none)" separates a missing branch name from an empty one, which would print as nothing.
QString staff(const Json &j) {
  const auto r = StaffActivityReport::fromJson(j);
  return QStringLiteral("%1|%2|%3|%4..%5 sent %6 out %7")
      .arg(r.staffName, r.staffRole, r.branchName.value_or(QStringLiteral("(none)")), r.rangeStart, r.rangeEnd, section(r.sent),
           section(r.givenOut));
}

}  // namespace

// The readers are tested without a backend; the other two slots go through the repository and its
// provider.
class TestReportsRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // How each reply reads; "error" where the reply is refused (a DataError, not an ApiException).
  void readers_data() {
    // The probe is itself a column, so one table serves the three period readers and the staff
    // report.
    QTest::addColumn<ReportProbe>("probe");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("expected");
    const ReportProbe daily = period(ReportResult::daily), weekly = period(ReportResult::weekly), monthly = period(ReportResult::monthly);
    QTest::newRow("daily empty") << daily << "{}"
                                 << "0/0/0 0 0 |  |  | 0 tx | none";
    // The second agent has none of the label keys and is kept with an empty label. In the branch
    // list the name wins over the date.
    QTest::newRow("agent name before branch name, none gives empty")
        << daily << R"({"byAgent":[{"agentName":"Ayen","branchName":"Juba","count":2,"amount":5},{"count":1}],
                        "byBranch":[{"branch_name":"Wau","date":"2025-03-07"}]})"
        << "0/0/0 0 0 | Ayen:2:5,:1:0 | Wau:0:0 | 0 tx | none";
    // Each point holds two competing keys. branch_name beats date, agent_name beats branchName,
    // and branchName beats branch_name, giving b, a and B.
    QTest::newRow("label keys in order")
        << daily
        << R"({"byAgent":[{"date":"d","branch_name":"b"},{"agent_name":"a","branchName":"B"},{"branchName":"B","branch_name":"b"}]})"
        << "0/0/0 0 0 | b:0:0,a:0:0,B:0:0 |  | 0 tx | none";
    // Counts lose their fraction whether sent as number or text: 12.9 and "12.9" both give 12, and
    // "3.7" gives 3. Amounts keep theirs, as the 2.5 shows. A commission with a zero count is
    // still present, so it reads "0/0".
    QTest::newRow("counts cut, amounts from text")
        << daily << R"({"summary":{"total":12.9,"received":"12.9","cancelled":"1","total_amount":"1500","earned_fees":2.5},
                        "byAgent":[{"agentName":"A","count":"3.7","amount":"1500"}],"merchantCommission":{"count":0}})"
        << "12/12/1 1500 2.5 | A:3:1500 |  | 0 tx | 0/0";
    // A null object reads the same as a missing one.
    QTest::newRow("commission null") << daily << R"({"merchantCommission":null,"summary":null})"
                                     << "0/0/0 0 0 |  |  | 0 tx | none";
    QTest::newRow("daily transfers") << daily << R"({"transactions":[{"id":"t1","txId":"TX1"},{"id":"t2","tx_id":"TX2"}]})"
                                     << "0/0/0 0 0 |  |  | 2 tx | none";
    // One transfer without its transfer id refuses the whole reply; it is not skipped or left
    // blank.
    QTest::newRow("daily transfer without transfer id") << daily << R"({"transactions":[{"id":"t1"}]})"
                                                        << "error";
    QTest::newRow("weekly ignores branches and transfers")
        << weekly << R"({"days":[{"date":"2025-03-03","amount":10}],"byAgent":[{"agentName":"A"}],"byBranch":[{"branchName":"Juba"}],
                         "transactions":[{"id":"t1","txId":"TX1"}],"merchantCommission":{"count":"2","total_commission":"7.5"}})"
        << "0/0/0 0 0 | 2025-03-03:0:10 |  | 0 tx | 2/7.5";
    // These shapes would be refused if they were read, so plain zeros show that the weekly reader
    // leaves both keys alone.
    QTest::newRow("weekly branches of any shape are not read") << weekly << R"({"byBranch":"x","transactions":5})"
                                                               << "0/0/0 0 0 |  |  | 0 tx | none";
    // The monthly points come from byDay; the "days" entry labelled "x" must not appear.
    QTest::newRow("monthly by day and branch, no transfers")
        << monthly << R"({"byDay":[{"date":"2025-03-01","count":1,"amount":3}],"days":[{"date":"x"}],"byBranch":[{"branchName":"Juba"}],
                          "transactions":[{"id":"t1","txId":"TX1"}]})"
        << "0/0/0 0 0 | 2025-03-01:1:3 | Juba:0:0 | 0 tx | none";
    QTest::newRow("points not a list") << monthly << R"({"byDay":{"date":"x"}})"
                                       << "error";
    QTest::newRow("point not an object") << daily << R"({"byAgent":[3]})"
                                         << "error";
    QTest::newRow("reply not an object") << weekly << "[]"
                                         << "error";

    // A bare function does not have the column's type, so it is wrapped in a probe before it goes
    // into the rows.
    const ReportProbe staffProbe(staff);
    QTest::newRow("staff without staff, range or sections") << staffProbe << "{}"
                                                            << "||(none)|.. sent  [] out  []";
    // The empty summary and the empty transfer stay in the lists with defaults: zero figures,
    // empty texts and SSP as the currency. A null section reads as an empty one.
    QTest::newRow("staff report")
        << staffProbe
        << R"({"staff":{"name":"Ayen Deng","role":"AGENT","branchName":"Juba"},"range":{"start":"2025-03-03","end":"2025-03-09"},
               "sent":{"summary":[{"currency":"USD","count":"2.9","amount":"150","fees":1},{}],
                       "transactions":[{"tx_id":"TX1","recipient_name":"Garang","amount":"100","currency":"USD"},{}]},
               "givenOut":null})"
        << "Ayen Deng|AGENT|Juba|2025-03-03..2025-03-09 sent USD 2 150 1,SSP 0 0 0 [TX1/Garang/100/USD,//0/SSP] out  []";
    // The two levels differ: the staff object needs branchName and ignores branch_name, while its
    // transfers ignore txId and recipientName.
    QTest::newRow("staff rows read snake case only")
        << staffProbe << R"({"staff":{"name":"A","branch_name":"Juba"},"sent":{"transactions":[{"txId":"TX1","recipientName":"G"}]}})"
        << "A||(none)|.. sent  [//0/SSP] out  []";
    QTest::newRow("staff not an object") << staffProbe << R"({"staff":"Ayen"})"
                                         << "error";
    QTest::newRow("section rows not a list") << staffProbe << R"({"givenOut":{"transactions":{}}})"
                                             << "error";
  }
  // An expected "error" goes through the same comparison as any other line, so refused replies
  // need no slot of their own.
  void readers() {
    QFETCH(ReportProbe, probe);
    QFETCH(QString, reply);
    QFETCH(QString, expected);
    QCOMPARE(probeReply(probe, reply), expected);
  }

  // Each call's path and query, through the envelope.
  void requests() {
    FakeBackend backend;
    // Each reply carries a value of its own, so reading it back shows that the call reached its
    // path and used the matching reader.
    backend.onData("GET", "/reports/daily", {{"summary", {{"total", 4}}}});
    backend.onData("GET", "/reports/weekly", {{"days", Json::array({{{"date", "2025-03-03"}}})}});
    backend.onData("GET", "/reports/monthly", {{"byDay", Json::array()}, {"summary", {{"received", 2}}}});
    // The path is registered with a plain slash, while the target checked below keeps it escaped.
    backend.onData("GET", "/reports/staff/u/1", {{"staff", {{"name", "Ayen"}}}});
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(reportsRepositoryProvider);

    // The year 987 shows the padding to four digits: the date is sent as 0987-03-07.
    QCOMPARE(run(repo.daily(QDate(987, 3, 7))).summary.total, 4);
    QCOMPARE(backend.last().target, "/api/reports/daily?date=0987-03-07");
    // value(0) gives a default point for an empty list, so a failed read ends in a failed
    // comparison and not in an out-of-range access.
    QCOMPARE(run(repo.weekly(3)).points.value(0).label, "2025-03-03");
    QCOMPARE(backend.last().target, "/api/reports/weekly?weeksBack=3");
    // Here the month is a plain number, sent as 3 and not as 03, unlike in the dates.
    QCOMPARE(run(repo.monthly(2025, 3)).summary.received, 2);
    QCOMPARE(backend.last().target, "/api/reports/monthly?year=2025&month=3");
    // The slash in the id must be sent as %2F, or the id would split into two path segments.
    QCOMPARE(run(repo.staffActivity("u/1", "week", QDate(2025, 12, 1))).staffName, "Ayen");
    QCOMPARE(backend.last().target, "/api/reports/staff/u%2F1?period=week&date=2025-12-01");
  }

  // The status is 200, so only the success flag in the envelope marks the refusal. The error must
  // be an ApiException carrying the server's message, not the DataError of an unreadable reply.
  void refusalIsAnApiException() {
    FakeBackend backend;
    backend.onJson("GET", "/reports/weekly", 200, {{"success", false}, {"message", "Not allowed"}});
    TestContainer t(backend.serverBase());
    try {
      run(t.container.read(reportsRepositoryProvider).weekly(0));
      // Reached only if the call returns normally, which would mean the refusal was taken for a
      // report.
      QFAIL("no refusal");
    } catch (const ApiException &e) {
      QCOMPARE(e.message, "Not allowed");
    }
  }
};

QTEST_MAIN(TestReportsRepository)
#include "tst_reports_repository.moc"
