//! ctest-variant: berlin TZ=Europe/Berlin
//! ctest-variant: santiago TZ=America/Santiago
#include "core/utils/report_period.h"

#include <QtTest>

class TestReportPeriod : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Steps back, then forward, from a given moment: the label, the day asked for, and whether the
  // forward arrow is enabled at the end.
  void stepping_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("forward");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("canForward");
    const QDateTime march(QDate(2026, 3, 18), QTime(10, 30));
    const QDateTime january(QDate(2026, 1, 15), QTime(9, 0));
    const int daily = 0, weekly = 1, monthly = 2;
    QTest::newRow("today") << daily << march << 0 << 0 << "Mar 18, 2026" << false;
    QTest::newRow("not past today") << daily << march << 0 << 3 << "Mar 18, 2026" << false;
    QTest::newRow("yesterday") << daily << march << 1 << 0 << "Mar 17, 2026" << true;
    QTest::newRow("back and forward to today") << daily << march << 1 << 1 << "Mar 18, 2026" << false;
    QTest::newRow("across a month") << daily << march << 18 << 0 << "Feb 28, 2026" << true;
    QTest::newRow("just after midnight") << daily << QDateTime(QDate(2026, 3, 1), QTime(0, 5)) << 1 << 0 << "Feb 28, 2026" << true;
    QTest::newRow("this week") << weekly << march << 0 << 0 << "This week" << false;
    QTest::newRow("three weeks back") << weekly << march << 3 << 0 << "3 week(s) ago" << true;
    QTest::newRow("back without bound") << weekly << march << 200 << 0 << "200 week(s) ago" << true;
    QTest::newRow("forward clamps to 104") << weekly << march << 110 << 1 << "104 week(s) ago" << true;
    QTest::newRow("forward to this week") << weekly << march << 2 << 5 << "This week" << false;
    QTest::newRow("this month") << monthly << march << 0 << 0 << "2026-03" << false;
    QTest::newRow("January back to December") << monthly << january << 1 << 0 << "2025-12" << true;
    QTest::newRow("December forward to January") << monthly << january << 1 << 1 << "2026-01" << false;
    QTest::newRow("two years back") << monthly << january << 24 << 0 << "2024-01" << true;
    QTest::newRow("into the last year's end") << monthly << january << 14 << 13 << "2025-12" << true;
  }
  void stepping() {
    QFETCH(int, type);
    QFETCH(QDateTime, now);
    QFETCH(int, back);
    QFETCH(int, forward);
    QFETCH(QString, label);
    QFETCH(bool, canForward);
    ReportPeriod p(now);
    p.setType(ReportPeriod::Type(type));
    for (int i = 0; i < back; ++i) p.stepBack();
    for (int i = 0; i < forward; ++i) p.stepForward(now);
    QCOMPARE(p.label(), label);
    QCOMPARE(p.canStepForward(now), canForward);
  }

  // Day steps go by calendar day across the daylight-saving changes of the zone the test runs in
  // (the variants: one changes at night, one at midnight), near midnight too, where a step of 24
  // hours skips the short day or repeats the long one.
  void daylightSavingChanges_data() {
    QTest::addColumn<QDateTime>("opened");
    QTest::addColumn<int>("steps");  // back when negative
    QTest::addColumn<QString>("days");
    auto at = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
    // Berlin: 29 March 2026 has 23 hours, 25 October 25
    QTest::newRow("Berlin, back over the short day") << at(2026, 3, 30, 0, 30) << -2 << "03-29 03-28";
    QTest::newRow("Berlin, forward over the short day") << at(2026, 3, 28, 23, 30) << 2 << "03-29 03-30";
    QTest::newRow("Berlin, back over the long day") << at(2026, 10, 25, 23, 30) << -2 << "10-24 10-23";
    QTest::newRow("Berlin, forward over the long day") << at(2026, 10, 25, 0, 30) << 2 << "10-26 10-27";
    QTest::newRow("Berlin, back into the short day's missing hour") << at(2026, 3, 30, 2, 30) << -2 << "03-29 03-28";
    // Santiago: 4 April 2026 has 25 hours; 6 September starts at 1:00 and has 23
    QTest::newRow("Santiago, forward over the long day") << at(2026, 4, 4, 0, 30) << 2 << "04-05 04-06";
    QTest::newRow("Santiago, back over the long day") << at(2026, 4, 5, 23, 30) << -2 << "04-04 04-03";
    QTest::newRow("Santiago, back over the short day") << at(2026, 9, 7, 0, 30) << -2 << "09-06 09-05";
    QTest::newRow("Santiago, forward into the short day's missing hour") << at(2026, 9, 5, 0, 30) << 2 << "09-06 09-07";
  }
  void daylightSavingChanges() {
    QFETCH(QDateTime, opened);
    QFETCH(int, steps);
    QFETCH(QString, days);
    // the test means nothing in a zone without daylight-saving time
    QVERIFY(QDateTime(QDate(2026, 1, 15), QTime(12, 0)).offsetFromUtc() != QDateTime(QDate(2026, 7, 15), QTime(12, 0)).offsetFromUtc());
    const QDateTime later(QDate(2027, 6, 1), QTime(12, 0));
    ReportPeriod p(opened);
    QStringList seen;
    for (int i = 0; i < std::abs(steps); ++i) {
      if (steps < 0)
        p.stepBack();
      else
        p.stepForward(later);
      seen << p.day().toString("MM-dd");
      // the date the picker opens on is that day, also where its time is one the clocks skip
      QVERIFY(p.date().isValid());
      QCOMPARE(p.date().date(), p.day());
    }
    QCOMPARE(seen.join(' '), days);
    QCOMPARE(p.date().time(), opened.time());
  }

  // A day step keeps the time of day; a picked day starts at midnight; the other kinds keep their
  // own values while the type changes.
  void dayStepsAndKinds() {
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30));
    ReportPeriod p(now);
    p.stepBack();
    QCOMPARE(p.date(), now.addDays(-1));
    p.pickDay(QDate(2025, 7, 4));
    QCOMPARE(p.date(), QDateTime(QDate(2025, 7, 4), QTime(0, 0)));
    QVERIFY(p.canStepForward(now));
    p.setType(ReportPeriod::Type::weekly);
    p.stepBack();
    p.setType(ReportPeriod::Type::monthly);
    p.stepBack();
    p.setType(ReportPeriod::Type::daily);
    QCOMPARE(p.day(), QDate(2025, 7, 4));
    QCOMPARE(p.weeksBack(), 1);
    QCOMPARE(p.year() * 100 + p.month(), 202602);
  }

  // The server's word for each kind, and back; another word names none.
  void kindNames() {
    ReportPeriod p;
    for (const auto &[type, name] : {std::pair{ReportPeriod::Type::daily, "day"}, std::pair{ReportPeriod::Type::weekly, "week"},
                                     std::pair{ReportPeriod::Type::monthly, "month"}}) {
      p.setType(type);
      QCOMPARE(p.typeName(), QString::fromLatin1(name));
      QCOMPARE(ReportPeriod::typeNamed(QString::fromLatin1(name)), std::optional(type));
    }
    QCOMPARE(ReportPeriod::typeNamed(QStringLiteral("year")), std::nullopt);
    QCOMPARE(ReportPeriod::typeNamed(QStringLiteral("Day")), std::nullopt);
  }

  void monthNames() {
    QCOMPARE(ReportPeriod::monthName(1), "January");
    QCOMPARE(ReportPeriod::monthName(9), "September");
    QCOMPARE(ReportPeriod::monthName(12), "December");
    QCOMPARE(ReportPeriod::monthName(13), "");
  }
};

QTEST_GUILESS_MAIN(TestReportPeriod)
#include "tst_report_period.moc"
