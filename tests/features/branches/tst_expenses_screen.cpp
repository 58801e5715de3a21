//! ctest-variant: juba TZ=Africa/Juba
#include "features/branches/expense_form_sheet_state.h"
#include "features/branches/expenses_screen_state.h"
#include "signed_in.h"

#include <QtTest>

namespace {

// Times are in the zone the test runs in, noon unless given, so rows can be written as a user in
// Juba would read the clock.
QDateTime local(int y, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime); }

// A missing name or date is passed as std::nullopt, which is not the same as an empty value: the
// breakdown and sorting tests depend on the difference.
BranchExpense expense(const char *branchId, std::optional<QString> name, double amount, const char *currency, std::optional<QDateTime> when,
                      const char *description = nullptr) {
  BranchExpense e;
  e.branchId = QString::fromLatin1(branchId);
  e.branchName = std::move(name);
  e.amount = amount;
  e.currency = QString::fromLatin1(currency);
  e.createdAt = std::move(when);
  if (description) e.description = QString::fromLatin1(description);
  return e;
}

// Gives one string per column: its lines joined by spaces, or the placeholder if it has none, so a
// whole card can be compared at once.
QStringList columnsOf(const BranchSpend &card) {
  QStringList out;
  for (const auto &c : card.columns) out << (c.lines.isEmpty() ? c.placeholder : c.lines.join(' '));
  return out;
}

}  // namespace

// The static functions are tested first with lists built by hand, then the page and the form run
// against a fake backend to check both what they show and which requests they send.
class TestExpensesScreen : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Stops the run unless the zone is two hours ahead of UTC. Expected values below rely on it,
  // such as 10:00 AM for an expense stored at 08:00 UTC.
  void initTestCase() { QCOMPARE(QDateTime(QDate(2026, 3, 22), QTime(0, 0), Qt::LocalTime).offsetFromUtc(), 2 * 3600); }

  void periods_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<bool>("today");
    QTest::addColumn<bool>("week");
    QTest::addColumn<bool>("month");
    // 2026-03-22 is a Sunday: its week starts that day at 00:00
    QTest::newRow("Sunday, midnight") << local(2026, 3, 22, 10) << local(2026, 3, 22, 0, 0) << true << true << true;
    QTest::newRow("Sunday, Saturday 23:59") << local(2026, 3, 22, 10) << local(2026, 3, 21, 23, 59) << false << false << true;
    QTest::newRow("Monday, Sunday midnight") << local(2026, 3, 23, 10) << local(2026, 3, 22, 0, 0) << false << true << true;
    QTest::newRow("Monday, Saturday 23:59") << local(2026, 3, 23, 10) << local(2026, 3, 21, 23, 59) << false << false << true;
    // 2 April 2026 is a Thursday, so its week began on Sunday 29 March. The 31st is therefore in
    // this week but not in this month.
    QTest::newRow("last day of the previous month") << local(2026, 4, 2, 9) << local(2026, 3, 31, 18) << false << true << false;
    // The 27th lies in the week after the 18th, yet counts as this week: the period has a start
    // but no end. "Today" does not stretch in the same way.
    QTest::newRow("future date") << local(2026, 3, 18, 10) << local(2026, 3, 27, 10) << false << true << true;
    QTest::newRow("same day a year before") << local(2026, 3, 18, 10) << local(2025, 3, 18, 10) << false << false << false;
    // 22:30 UTC on the 18th is 00:30 on the 19th in Juba, the same local day as 01:00. Comparing
    // the UTC date with the local one would give the wrong day.
    QTest::newRow("stored in UTC, local next day")
        << local(2026, 3, 19, 1) << QDateTime(QDate(2026, 3, 18), QTime(22, 30), Qt::UTC) << true << true << true;
  }
  void periods() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, when);
    QFETCH(bool, today);
    QFETCH(bool, week);
    QFETCH(bool, month);
    // The current time is handed over in UTC, so the functions themselves must convert to local
    // time before they compare days.
    QCOMPARE(ExpensesScreenState::isToday(when, now.toUTC()), today);
    QCOMPARE(ExpensesScreenState::isThisWeek(when, now.toUTC()), week);
    QCOMPARE(ExpensesScreenState::isThisMonth(when, now.toUTC()), month);
  }

  void breakdown() {
    const QDateTime now = local(2026, 3, 18, 15);  // a Wednesday
    // b2 has two names but gets one card, as expenses are grouped by branch id. b1 has only a zero
    // and a negative amount. b3 has no name, one undated expense and one from February.
    const QList<BranchExpense> list{
        expense("b2", QStringLiteral("alpha"), 40, "USD", local(2026, 3, 18, 14)),
        expense("b2", QStringLiteral("old name"), 350, "SSP", local(2026, 3, 18, 9)),
        expense("b2", QStringLiteral("alpha"), 10, "USD", local(2026, 3, 2, 9)),
        expense("b1", QStringLiteral("Beta"), 0, "SSP", local(2026, 3, 18, 9)),
        expense("b1", QStringLiteral("Beta"), -20, "USD", local(2026, 3, 17, 9)),
        expense("b3", std::nullopt, 75, "SSP", std::nullopt),
        expense("b3", std::nullopt, 5, "SSP", local(2026, 2, 27, 9)),
    };
    const auto cards = ExpensesScreenState::buildBreakdown(list, now.toUTC());
    QCOMPARE(cards.size(), 3);
    // Beta comes before alpha although alpha's expenses are first in the list, so cards keep
    // neither the order of arrival nor a case-blind alphabetical order.
    QCOMPARE(cards[0].label, QStringLiteral("Beta"));
    QCOMPARE(cards[1].label, QStringLiteral("alpha"));
    QCOMPARE(cards[2].label, QStringLiteral("—"));
    const QStringList alpha{ExpensesScreenState::periodLines(cards[1].today).join(' '),
                            ExpensesScreenState::periodLines(cards[1].week).join(' '),
                            ExpensesScreenState::periodLines(cards[1].month).join(' ')};
    // The USD 10 from 2 March is outside the week that began on the 15th, so it counts only for
    // the month: 40 + 10 = 50. Currencies are totalled separately.
    QCOMPARE(alpha, (QStringList{"−USD 40 −SSP 350", "−USD 40 −SSP 350", "−USD 50 −SSP 350"}));
    QVERIFY(ExpensesScreenState::periodLines(cards[0].week).isEmpty());  // 0 and negative totals
    // The 75 has no date and so belongs to no period, and the 5 is from February. The branch keeps
    // its card even with nothing to show in it.
    QVERIFY(ExpensesScreenState::periodLines(cards[2].month).isEmpty());
  }

  void undatedExpensesSortLast() {
    QList<BranchExpense> list{
        expense("b1", QStringLiteral("A"), 1, "SSP", std::nullopt),      expense("b1", QStringLiteral("B"), 2, "SSP", local(2026, 3, 1)),
        expense("b2", QStringLiteral("C"), 3, "SSP", std::nullopt),      expense("b2", QStringLiteral("D"), 4, "SSP", local(2026, 3, 5)),
        expense("b3", QStringLiteral("E"), 5, "SSP", local(2026, 3, 1)),
    };
    ExpensesScreenState::sortNewestFirst(list);
    QStringList order;
    for (const auto &e : list) order << *e.branchName;
    // D is newest. B and E share a date and keep their order in the list, as do the undated A and
    // C, so the sort must be stable.
    QCOMPARE(order, (QStringList{"D", "B", "E", "A", "C"}));
  }

  void administratorSeesEveryBranch() {
    FakeBackend backend;
    backend.onData("GET", "/branches", Json::array({{{"id", "b1"}, {"name", "Juba"}}, {{"id", "b2"}, {"name", "Wau"}}}));
    backend.onData(
        "GET", "/branches/b1/expenses",
        Json::array({{{"id", "e1"}, {"branchId", "b1"}, {"branchName", "Juba"}, {"amount", 350}, {"createdAt", "2026-03-18T07:00:00Z"}}}));
    backend.onData("GET", "/branches/b2/expenses",
                   Json::array({{{"id", "e2"},
                                 {"branchId", "b2"},
                                 {"branchName", "Wau"},
                                 {"amount", 40},
                                 {"currency", "USD"},
                                 {"description", "Fuel"},
                                 {"createdByName", "Achol"},
                                 {"createdAt", "2026-03-18T08:00:00Z"}}}));
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    // Puts both expenses on the current day, which is why Juba's 350 appears in all three columns
    // of its summary below.
    s.t.clock->set(QDateTime(QDate(2026, 3, 18), QTime(10, 0), Qt::UTC));
    ExpensesScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY(!state.loading());
    QCOMPARE(state.error(), QString());
    QVERIFY(!state.canRecord());
    const auto cards = state.expenses();
    QCOMPARE(cards.size(), 2);
    // Replies of both branches are merged newest first: Wau's expense from 08:00 UTC precedes
    // Juba's from 07:00, though Juba was listed first.
    QCOMPARE(cards[0].title, QStringLiteral("Fuel"));
    QCOMPARE(cards[0].branchName, QStringLiteral("Wau"));
    QCOMPARE(cards[0].amountText, QStringLiteral("−USD 40"));
    QCOMPARE(cards[0].byline, QStringLiteral("By Achol · Mar 18, 2026 • 10:00 AM"));
    QCOMPARE(cards[1].title, QStringLiteral("Juba"));  // no description
    const auto summary = state.breakdown();
    QCOMPARE(summary.size(), 2);
    QCOMPARE(columnsOf(summary[0]), (QStringList{"−SSP 350", "−SSP 350", "−SSP 350"}));
  }

  void oneFailingBranchFailsTheLoad() {
    FakeBackend backend;
    backend.onData("GET", "/branches", Json::array({{{"id", "b1"}}, {{"id", "b2"}}, {{"id", "b3"}}}));
    // Two branches fail and one succeeds, so the test covers competing errors as well as good data
    // that must be held back.
    backend.onJson("GET", "/branches/b1/expenses", 500, {{"success", false}, {"message", "b1 failed"}});
    backend.onJson("GET", "/branches/b2/expenses", 500, {{"success", false}, {"message", "b2 failed"}});
    backend.onData("GET", "/branches/b3/expenses", Json::array({{{"id", "e3"}, {"branchId", "b3"}}}));
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    ExpensesScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY_WITH_TIMEOUT(!state.loading(), 5000);
    // whichever failure came back first (which one is the shared side-by-side helper's test)
    QVERIFY2(state.error() == "b1 failed" || state.error() == "b2 failed", qPrintable(state.error()));
    // One request for the branch list and three for expenses: a failure does not keep the other
    // branches from being asked.
    QCOMPARE(int(branchRequests(backend).size()), 4);  // every branch was asked, all at once
    QVERIFY(state.expenses().isEmpty());               // no partial list
  }

  void managerViews_data() {
    QTest::addColumn<QString>("branch");
    QTest::addColumn<int>("requests");
    // A manager's page asks only for the expenses of their own branch, without the branch list.
    // With no branch there is nothing to ask for.
    QTest::newRow("with a branch") << "b1" << 1;
    QTest::newRow("without a branch") << "" << 0;
  }
  void managerViews() {
    QFETCH(QString, branch);
    QFETCH(int, requests);
    FakeBackend backend;
    backend.onData("GET", "/branches/b1/expenses",
                   Json::array({{{"id", "e1"}, {"branchId", "b1"}, {"branchName", "Juba"}, {"amount", 350}}}));
    backend.onData("POST", "/branches/b1/expenses", nullptr);
    const std::string b = branch.toStdString();
    // A missing branch is passed as a null pointer, not as empty text. The string b is a named
    // variable so that the pointer from c_str() stays valid during the call.
    SignedIn s(backend, userJson("MANAGER", branch.isEmpty() ? nullptr : b.c_str()));
    QVERIFY(s.ready());
    ExpensesScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY(!state.loading());
    QVERIFY(state.canRecord());
    QVERIFY(state.breakdown().isEmpty());
    QCOMPARE(int(branchRequests(backend).size()), requests);
    // With no description, a manager sees "Expense", while the administrator's test above gets the
    // branch name as the title.
    if (requests) QCOMPARE(state.expenses()[0].title, QStringLiteral("Expense"));

    ExpenseFormSheetState sheet;
    sheet.setContainer(&s.t.container);
    sheet.setProperty("amountText", "12.5");
    sheet.setProperty("description", "  ");
    sheet.save();
    if (requests) {
      // One request from the load and one from saving make two. The page and the sheet are not
      // connected here, so saving causes no reload.
      QTRY_COMPARE(int(branchRequests(backend).size()), requests * 2);
    } else {
      QTest::qWait(50);  // without a branch nothing is sent
      QCOMPARE(int(branchRequests(backend).size()), 0);
    }
    // The last request is the POST. A description of only spaces is left out of the body, and the
    // currency is SSP when none was chosen.
    if (requests) QCOMPARE(branchRequests(backend).back().body, std::string(R"({"amount":12.5,"currency":"SSP"})"));
  }

  void expenseAmountChecks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    const QString invalid = QStringLiteral("A valid amount greater than 0 is required");
    QTest::newRow("zero") << "0" << invalid;
    QTest::newRow("negative") << "-5" << invalid;
    // Too long for a 64-bit integer, but still reported as not greater than 0 and not as too
    // large.
    QTest::newRow("negative, twenty digits") << "-99999999999999999999" << invalid;
    // The comma is refused, not skipped or taken as a decimal point, so "1,000" can become neither
    // 1000 nor 1.
    QTest::newRow("thousands separator") << "1,000" << invalid;
    // Beyond the range of a double, which ends near 1.8e308, so it gets a message of its own.
    QTest::newRow("infinite") << "1e999"
                              << "The amount is too large";
  }
  void expenseAmountChecks() {
    QFETCH(QString, typed);
    QFETCH(QString, error);
    FakeBackend backend;
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    ExpenseFormSheetState sheet;
    sheet.setContainer(&s.t.container);
    sheet.setProperty("amountText", typed);
    sheet.save();
    // Compared right after save() without waiting, so the check has to set its error before save()
    // returns. Nothing may have been sent.
    QCOMPARE(sheet.error(), error);
    QVERIFY(branchRequests(backend).empty());
  }
};

QTEST_GUILESS_MAIN(TestExpensesScreen)
#include "tst_expenses_screen.moc"
