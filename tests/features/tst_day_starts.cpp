//! ctest-variant: santiago TZ=America/Santiago
#include "opened_page.h"

#include "features/dashboard/fees_earned_screen_state.h"
#include "features/reports/staff_activity_report_screen_state.h"
#include "features/transactions/transaction_list_screen_state.h"

#include <QtTest>

namespace {

// Santiago's clocks go from 0:00 to 1:00 on 6 September 2026: that day has no midnight.
const QDate shortDay(2026, 9, 6);

std::string lastQuery(const FakeBackend &backend, const std::string &pathStart, const std::string &key) {
  std::string value;
  for (const auto &r : backend.requests())
    if (r.path.rfind(pathStart, 0) == 0)
      if (auto it = r.query.find(key); it != r.query.end()) value = it->second;
  return value;
}

}  // namespace

// A day picked on a page that holds it as its local midnight: on a day that starts at 1:00 the
// page still shows that day, opens its picker on it and asks for it.
class TestDayStarts : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QVERIFY(!QDateTime(shortDay, QTime(0, 0)).isValid()); }

  void staffActivity() {
    FakeBackend backend;
    OpenedPage<StaffActivityReportScreenState> page(backend, userJson("ADMIN"));
    QVERIFY(page.session.ready());
    page.state.setContainer(&page.container());
    page.state.setUserId("u2");
    page.state.open();
    QTRY_VERIFY(!page.state.loading());
    page.state.pickDate(shortDay.startOfDay());
    QTRY_VERIFY(!page.state.loading());
    QCOMPARE(lastQuery(backend, "/reports/staff/u2", "date"), std::string("2026-09-06"));
    QCOMPARE(page.state.dateText(), QStringLiteral("Sep 6, 2026"));
    QCOMPARE(page.state.date().toLocalTime().date(), shortDay);
  }

  void feesEarned() {
    FakeBackend backend;
    OpenedPage<FeesEarnedScreenState> page(backend, userJson("ADMIN"));
    QVERIFY(page.open());
    page.state.pickDate(shortDay.startOfDay());
    QTRY_VERIFY(!page.state.loading());
    QCOMPARE(page.state.dateText(), QStringLiteral("Sep 6, 2026"));
    QCOMPARE(page.state.date().toLocalTime().date(), shortDay);
  }

  void transferDates() {
    FakeBackend backend;
    OpenedPage<TransactionListScreenState> page(backend, userJson("MANAGER", "b1"));
    QVERIFY(page.session.ready());
    page.state.setContainer(&page.container());
    page.state.open();
    QTRY_VERIFY(!page.state.loading());
    page.state.pickFrom(shortDay.startOfDay());
    page.state.pickTo(shortDay.startOfDay());
    QCOMPARE(QStringList({page.state.fromText(), page.state.toText()}), QStringList({"Sep 6, 2026", "Sep 6, 2026"}));
    QCOMPARE(page.state.fromInitial().toLocalTime().date(), shortDay);
    QCOMPARE(page.state.toInitial().toLocalTime().date(), shortDay);
  }
};

QTEST_MAIN(TestDayStarts)
#include "tst_day_starts.moc"
