/*
 * Tests the state behind the organization's and the platform's report pages with a signed-in
 * session and canned replies. Opening a page loads the daily report; changing the kind or the
 * period loads again, and the cards, chart and rows are then compared as plain text. The
 * organization's page also loads the branches once for its cash summary. Delayed weekly replies
 * make loads overlap, and the tests wait on the loading flag before reading results. Expected
 * dates count from 18 March 2026 as today.
 */
#include "../opened_page.h"
#include "core/router/router.h"
#include "features/reports/platform_reports_screen_state.h"
#include "features/reports/reports_screen_state.h"

#include <QtTest>

namespace {

// The note appears in brackets only when there is one, so the expected texts also show which cards
// have none.
QStringList cardTexts(const QList<ReportCard> &cards) {
  QStringList out;
  for (const auto &c : cards) {
    QString line = c.label + ": " + c.value;
    if (!c.note.isEmpty()) line += " (" + c.note + ")";
    out << line;
  }
  return out;
}

// Flattens the mixed row list by each row's kind. A kind not named here falls into the last branch
// and prints with "# ", so an unexpected row shows up in the comparison.
QStringList rowTexts(const QVariantList &rows) {
  QStringList out;
  for (const auto &r : rows) {
    const QVariantMap m = r.toMap();
    const QString kind = m.value("kind").toString();
    if (kind == "cards" || kind == "chart") continue;  // told by cards() and the chart's values
    if (kind == "branch")
      out << m.value("text").toString() + " | " + m.value("figure").toString();
    else if (kind == "transfer") {
      // A value of another type converts to a default transfer, which would show as a line without
      // its texts.
      const auto t = m.value("transfer").value<ReportTransfer>();
      out << t.sender + " → " + t.recipient + " | " + t.txId + " | " + t.amount + " | " + t.status;
    } else
      out << "# " + m.value("text").toString();
  }
  return out;
}

// The figures exercise the formatting: 1500.256 has to be rounded to two decimals, 4500.5 keeps
// its one decimal, and the transfer has a currency other than the SSP of the totals.
const char *const dailyReply = R"({
  "summary":{"total":3,"received":2,"cancelled":1,"totalAmount":1500000,"earnedFees":4500.5},
  "byAgent":[{"agentName":"Ayen","count":2,"amount":1000},{"agentName":"Lado","count":1,"amount":500}],
  "byBranch":[{"branchName":"Juba","count":3,"amount":1500.256}],
  "transactions":[{"id":"t1","txId":"TX1","senderName":"Achol","recipientName":"Garang","amount":1200.5,"currency":"USD","status":"SENT"}],
  "merchantCommission":{"count":3,"totalCommission":75}})";

// Weekly replies answer after `delayMs` for weeksBack 0, at once for the others; each names its week.
FakeBackend::Reply weeklyReply(const FakeBackend::Request &r) {
  // The total is 100 plus weeksBack, so three weeks ago answers 103 and a card tells which week's
  // reply filled it.
  const std::string back = r.query.count("weeksBack") ? r.query.find("weeksBack")->second : "";
  const int total = std::stoi(back.empty() ? "0" : back) + 100;
  return FakeBackend::json(200, {{"success", true}, {"data", {{"summary", {{"total", total}}}, {"merchantCommission", {{"count", 0}}}}}},
                           back == "0" ? 400 : 0);
}

// Registers the replies shared by the tests. A test may register a path again afterwards to change
// its reply, as cashSummary() does for the branches.
struct ReportsBackend {
  FakeBackend backend;
  ReportsBackend() {
    backend.onData("GET", "/reports/daily", Json::parse(dailyReply));
    backend.on("GET", "/reports/weekly", FakeBackend::Handler(weeklyReply));
    // The monthly report is refused in all these tests; it serves as the failing load.
    backend.onJson("GET", "/reports/monthly", 403, {{"success", false}, {"message", "Not allowed"}});
    // Juba has a balance that is truly negative and one that is negative only by a thousandth; Wau
    // has no balances at all.
    backend.onData("GET", "/branches", Json::parse(R"([
      {"id":"b1","name":"Juba","balances":[{"currency":"SSP","openingBalance":1000,"supplyIn":200,"supplyOut":50,"expensesTotal":25.5,
        "moneyIn":3000,"moneyOut":4500,"closingBalance":-375.5},{"currency":"USD","closingBalance":-0.001}]},
      {"id":"b2","name":"Wau"}])"));
  }
  // Compares the path without its query, so requests for different periods count together.
  int count(const std::string &path) const {
    int n = 0;
    for (const auto &r : backend.requests()) n += r.path == path;
    return n;
  }
};

// Waits up to 5 seconds for the loading flag to fall, and returns false on a timeout so that the
// caller's QVERIFY stops the test. It returns at once when nothing is loading, so it relies on a
// load raising the flag before the call that starts it returns.
template <class State> bool settled(OpenedPage<State> &page) {
  return QTest::qWaitFor([&] { return !page.state.loading(); }, 5000);
}

// The order matters: the session must be ready and the container set before open() starts the
// first load. A false result covers both a failed sign-in and a load that never ended.
template <class State> bool openPage(OpenedPage<State> &page) {
  if (!page.session.ready()) return false;
  page.state.setContainer(&page.container());
  page.state.open();
  return settled(page);
}

}  // namespace

class TestReportsScreens : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The page opens on today's daily report: its cards, chart, branches and transfers.
  void dailyReportOnOpening() {
    ReportsBackend b;
    OpenedPage<ReportsScreenState> page(b.backend, userJson("ADMIN"));
    QVERIFY(openPage(page));
    QCOMPARE(b.backend.last("/reports/daily").target, "/api/reports/daily?date=2026-03-18");
    QVERIFY(page.state.hasResult());
    QVERIFY(!page.state.hasError());
    // The number of cancelled transfers and of payments collected go into notes, not into cards of
    // their own.
    QCOMPARE(cardTexts(page.state.cards()),
             QStringList({"Total Transactions: 3", "Total Volume: SSP 1,500,000", "Commission Earned: SSP 4,500.5",
                          "Completed: 2 (1 cancelled)", "Merchant Commission: SSP 75 (3 payments collected)"}));
    QCOMPARE(page.state.chartHeading(), "Volume & Commission");
    // The chart takes its bars from the agents, not from the branches, whose single amount would
    // give 1500.256.
    QCOMPARE(page.state.chartValues(), QList<double>({1000.0, 500.0}));
    // The axis ends above the tallest bar: 1200 for a highest value of 1000.
    QCOMPARE(page.state.chartTop(), 1200.0);
    // Branch amounts are shown in SSP, while a transfer keeps its own currency.
    QCOMPARE(rowTexts(page.state.rows()),
             QStringList({"# By Branch", "Juba | 3 tx · SSP 1,500.26", "# All Transactions", "Achol → Garang | TX1 | USD 1,200.5 | SENT"}));
    // The four texts above plus the two rows that rowTexts() leaves out.
    QCOMPARE(page.state.rowsModel()->count(), 6);
    QCOMPARE(page.state.periodLabel(), "Mar 18, 2026");
    QVERIFY(!page.state.canStepForward());

    page.state.stepForward();  // not past today: nothing asked
    const int asked = b.count("/reports/daily");
    QCOMPARE(asked, 1);
    page.state.stepBack();
    QVERIFY(settled(page));
    QCOMPARE(b.backend.last("/reports/daily").target, "/api/reports/daily?date=2026-03-17");
    QVERIFY(page.state.canStepForward());
    // The picker hands over a date with a time; only the date reaches the request.
    page.state.pickDate(QDateTime(QDate(2025, 3, 7), QTime(0, 0)));
    QVERIFY(settled(page));
    QCOMPARE(b.backend.last("/reports/daily").target, "/api/reports/daily?date=2025-03-07");
    QCOMPARE(page.state.periodLabel(), "Mar 7, 2025");
  }

  // Each kind keeps its period; the kind already shown asks nothing; a weekly reply without points
  // charts nothing on an axis to 1, and a commission of no payments adds no card.
  void kindsKeepTheirPeriods() {
    ReportsBackend b;
    OpenedPage<ReportsScreenState> page(b.backend, userJson("ADMIN"));
    QVERIFY(openPage(page));
    page.state.setTypeIndex(1);
    QVERIFY(settled(page));
    QCOMPARE(b.backend.last("/reports/weekly").target, "/api/reports/weekly?weeksBack=0");
    QCOMPARE(page.state.periodLabel(), "This week");
    QVERIFY(!page.state.canStepForward());
    // Three steps without waiting start overlapping loads. The period moves with each call, so the
    // page must end three weeks back whatever the order of the replies.
    for (int i = 0; i < 3; ++i) page.state.stepBack();
    QVERIFY(settled(page));
    QCOMPARE(page.state.periodLabel(), "3 week(s) ago");
    // The daily report had five cards; the fifth is missing because the commission counts no
    // payments.
    QCOMPARE(cardTexts(page.state.cards()).size(), 4);
    QCOMPARE(cardTexts(page.state.cards()).first(), "Total Transactions: 103");
    QVERIFY(page.state.chartValues().isEmpty());
    // With no values the axis still ends at 1, not 0, which leaves it a length to draw on.
    QCOMPARE(page.state.chartTop(), 1.0);
    QCOMPARE(rowTexts(page.state.rows()), QStringList());

    const int before = b.backend.count();
    page.state.setTypeIndex(1);
    QCOMPARE(b.backend.count(), before);

    // a refused month shows its message; the report loaded before stays held
    page.state.setTypeIndex(2);
    // A refused load must also lower the loading flag, or this would time out.
    QVERIFY(settled(page));
    QCOMPARE(b.backend.last("/reports/monthly").target, "/api/reports/monthly?year=2026&month=3");
    QCOMPARE(page.state.error(), "Not allowed");
    QVERIFY(page.state.hasResult());
    QCOMPARE(page.state.periodLabel(), "2026-03");

    // Going back to the weekly kind asks for weeksBack=3 again, so the period outlives the visit
    // to another kind. The successful load also clears the error of the refused month.
    page.state.setTypeIndex(1);
    QVERIFY(settled(page));
    QCOMPARE(b.backend.last("/reports/weekly").target, "/api/reports/weekly?weeksBack=3");
    QVERIFY(!page.state.hasError());
    page.state.setTypeIndex(0);
    QVERIFY(settled(page));
    QCOMPARE(b.backend.last("/reports/daily").target, "/api/reports/daily?date=2026-03-18");
  }

  // Two loads overlap and the older answers last: the page shows the newer period's report.
  void onlyTheNewestReplyFillsThePage() {
    ReportsBackend b;
    OpenedPage<ReportsScreenState> page(b.backend, userJson("ADMIN"));
    QVERIFY(openPage(page));
    page.state.setTypeIndex(1);  // this week: answers late
    page.state.stepBack();       // last week: answers at once
    // Makes sure both loads were sent; if the first had been skipped there would be no late answer
    // to drop.
    QTRY_COMPARE(b.count("/reports/weekly"), 2);
    QVERIFY(settled(page));
    // 600 ms outlast the 400 ms delay of the reply for this week.
    QTest::qWait(600);  // the late answer has come and gone
    // 101 is last week's total. If the late reply had been taken, the card would show 100.
    QCOMPARE(cardTexts(page.state.cards()).value(0), "Total Transactions: 101");
    QCOMPARE(page.state.periodLabel(), "1 week(s) ago");
    QVERIFY(!page.state.loading());
  }

  // Who sees which branches in the Branch Cash Summary; a failed branch load hides it silently.
  void cashSummary_data() {
    // An empty branchId stands for a user without a branch. A manager whose branch is unknown or
    // missing sees no branches, never the full list.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("branchId");
    QTest::addColumn<bool>("branchesFail");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("admin sees every branch") << "ADMIN"
                                             << "" << false << QStringList({"Juba", "Wau"});
    QTest::newRow("manager sees their own") << "MANAGER"
                                            << "b2" << false << QStringList({"Wau"});
    QTest::newRow("manager of a branch not listed") << "MANAGER"
                                                    << "b9" << false << QStringList();
    QTest::newRow("manager without a branch") << "MANAGER"
                                              << "" << false << QStringList();
    QTest::newRow("refused") << "ADMIN"
                             << "" << true << QStringList();
  }
  void cashSummary() {
    QFETCH(QString, role);
    QFETCH(QString, branchId);
    QFETCH(bool, branchesFail);
    QFETCH(QStringList, names);
    ReportsBackend b;
    // Has to come before the page opens, since the branches are asked for only once.
    if (branchesFail) b.backend.onJson("GET", "/branches", 500, {{"success", false}, {"message", "Down"}});
    // Kept in a named variable because userJson() gets a pointer into it. An empty id is passed as
    // a null pointer, not as an empty text.
    const std::string branch = branchId.toStdString();
    OpenedPage<ReportsScreenState> page(b.backend, userJson(role.toLatin1().constData(), branch.empty() ? nullptr : branch.c_str()));
    QVERIFY(openPage(page));
    QTRY_COMPARE(b.count("/branches"), 1);
    // In the rows that expect no branches nothing visible changes when the reply arrives, so a
    // short fixed wait stands in for a condition.
    QTest::qWait(50);
    QStringList shown;
    for (const auto &br : page.state.cashBranches()) shown << br.toMap().value("name").toString();
    QCOMPARE(shown, names);
    QCOMPARE(page.state.hasCashSummary(), !names.isEmpty());
    // Also holds in the refused row: the failed branch load must not turn into an error of the
    // report.
    QVERIFY(!page.state.hasError());
    QCOMPARE(page.state.cashSummaryMonth(), "· March 2026");
    // period changes and reloads do not ask for the branches again
    page.state.stepBack();
    page.state.load();
    QVERIFY(settled(page));
    QCOMPARE(b.count("/branches"), 1);
  }

  // Checks how a branch's balances become text, and when a closing balance counts as negative.
  void cashBalanceLines() {
    ReportsBackend b;
    OpenedPage<ReportsScreenState> page(b.backend, userJson("ADMIN"));
    QVERIFY(openPage(page));
    QTRY_VERIFY(page.state.hasCashSummary());
    // An index past the end gives an empty list here, because value() returns an invalid variant
    // that converts to one.
    const auto balancesOf = [&](int i) { return page.state.cashBranches().value(i).toMap().value("balances").value<QList<CashBalance>>(); };
    const QList<CashBalance> balances = balancesOf(0);
    QCOMPARE(balances.size(), 2);
    const CashBalance ssp = balances[0], usd = balances[1];
    QCOMPARE(ssp.currency, "SSP");
    QCOMPARE(ssp.closing, "SSP -375.5");
    QVERIFY(ssp.negative);
    // The figures add up to the closing balance: 1000 + 200 - 50 - 25.5 + 3000 - 4500 = -375.5.
    QCOMPARE(ssp.detail, "Opening SSP 1,000 · Supply +SSP 200/−SSP 50 · Expenses −SSP 25.5 · Money +SSP 3,000/−SSP 4,500");
    // -0.001 rounds to zero, so it is shown without a minus sign and is not flagged negative
    // below; the flag has to agree with the text.
    QCOMPARE(usd.closing, "USD 0");
    QVERIFY(!usd.negative);
    // A branch without balances stays in the list with nothing under it.
    QVERIFY(balancesOf(1).isEmpty());
  }

  // The platform's page names the figures as the platform's and opens a transfer of the list;
  // the organization's page does not open one.
  void platformLabelsAndTransfers() {
    ReportsBackend b;
    // Answers for the transfer's own page, which openTransfer() leads to.
    b.backend.onData("GET", "/transactions/t1", Json::parse(R"({"id":"t1","txId":"TX1"})"));
    OpenedPage<PlatformReportsScreenState> page(b.backend, userJson("SUPER_ADMIN"));
    QVERIFY(openPage(page));
    QCOMPARE(cardTexts(page.state.cards()).value(2), "Platform Fees: SSP 4,500.5");
    QCOMPARE(cardTexts(page.state.cards()).value(4), "Merchant Commission (platform-wide): SSP 75 (3 payments collected)");
    QCOMPARE(page.state.chartHeading(), "Volume & Fees");
    // Must be checked before the second page opens: both share this backend, and the
    // organization's page does ask for the branches.
    QCOMPARE(b.count("/branches"), 0);
    Router &router = page.container().read(routerProvider);
    page.state.openTransfer("t1");
    QTRY_COMPARE(router.location(), "/transactions/t1");

    // A second session with its own container, and so its own router, whose location the first
    // page's navigation has not touched.
    OpenedPage<ReportsScreenState> org(b.backend, userJson("ADMIN"));
    QVERIFY(openPage(org));
    Router &orgRouter = org.container().read(routerProvider);
    const QString before = orgRouter.location();
    org.state.openTransfer("t1");
    // There is no event to wait for when nothing should happen, so the event loop gets 50 ms in
    // which a navigation would show.
    QTest::qWait(50);
    QCOMPARE(orgRouter.location(), before);
  }
};

QTEST_MAIN(TestReportsScreens)
#include "tst_reports_screens.moc"
