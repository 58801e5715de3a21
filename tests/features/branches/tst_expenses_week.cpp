//! ctest-variant: berlin TZ=Europe/Berlin
//! ctest-variant: santiago TZ=America/Santiago
#include "features/branches/expenses_screen_state.h"

#include <QtTest>

// "This Week" starts at the most recent Sunday's start of day in the zone the test runs in (the
// variants: one changes its clocks at night, one at midnight). Each row holds in both zones; in
// its own, a week start counted in 24-hour days from today's midnight lands an hour off.
class TestExpensesWeek : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    // the test means nothing in a zone without daylight-saving time
    QVERIFY(QDateTime(QDate(2026, 1, 15), QTime(12, 0)).offsetFromUtc() != QDateTime(QDate(2026, 7, 15), QTime(12, 0)).offsetFromUtc());
  }

  void weekAcrossDaylightSavingChanges_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<bool>("week");
    auto at = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
    // Berlin: Sunday 29 March 2026 has 23 hours, Sunday 25 October 25
    QTest::newRow("Berlin, after the short day: Saturday late") << at(2026, 4, 1, 10, 0) << at(2026, 3, 28, 23, 30) << false;
    QTest::newRow("Berlin, after the short day: Sunday's start") << at(2026, 4, 1, 10, 0) << at(2026, 3, 29, 0, 0) << true;
    QTest::newRow("Berlin, after the long day: Sunday's first hour") << at(2026, 10, 28, 10, 0) << at(2026, 10, 25, 0, 30) << true;
    QTest::newRow("Berlin, after the long day: Saturday late") << at(2026, 10, 28, 10, 0) << at(2026, 10, 24, 23, 59) << false;
    // Santiago: Sunday 6 September 2026 starts at 1:00
    QTest::newRow("Santiago, after the short day: Saturday late") << at(2026, 9, 9, 10, 0) << at(2026, 9, 5, 23, 30) << false;
    QTest::newRow("Santiago, after the short day: Sunday's start") << at(2026, 9, 9, 10, 0) << at(2026, 9, 6, 1, 0) << true;
    QTest::newRow("Santiago, on the short day: Saturday late") << at(2026, 9, 6, 10, 0) << at(2026, 9, 5, 23, 30) << false;
    QTest::newRow("Santiago, on the short day: Sunday's start") << at(2026, 9, 6, 10, 0) << at(2026, 9, 6, 1, 0) << true;
  }
  void weekAcrossDaylightSavingChanges() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, when);
    QFETCH(bool, week);
    QCOMPARE(ExpensesScreenState::isThisWeek(when, now.toUTC()), week);
    const QDateTime start = ExpensesScreenState::weekStart(now.toUTC()).toLocalTime();
    QCOMPARE(start.date().dayOfWeek(), 7);
    QCOMPARE(start, start.date().startOfDay());
  }
};

QTEST_GUILESS_MAIN(TestExpensesWeek)
#include "tst_expenses_week.moc"
