/*
 * Checks the state behind the commission page against a fake backend: the rows that its branch and
 * company views give, the period and date that its requests carry, and what stays on screen when a
 * load fails. A test sets up the replies first, puts an OpenedPage over that backend, opens the
 * state and waits until loading ends before it reads the rows. The rows arrive as variant maps of
 * mixed kinds, so a helper flattens them to strings and a whole view is compared as one list.
 */
#include "../opened_page.h"
#include "features/dashboard/fees_earned_screen_state.h"

#include <QtTest>

namespace {

// A row's kind decides which of its fields is read; the others convert to default values and are
// ignored. An entry marked empty turns into a dash whatever its lines hold, so "Idle: —" proves
// the flag and not just a lack of lines.
QStringList shown(const QVariantList &rows) {
  QStringList out;
  for (const auto &r : rows) {
    const QVariantMap m = r.toMap();
    const QString kind = m.value("kind").toString();
    const auto total = m.value("total").value<FeesTotal>();
    const auto entry = m.value("entry").value<FeesEntry>();
    if (kind == "total")
      out << total.currency + " " + total.amount;
    else if (kind == "row")
      out << entry.name + ": " + (entry.empty ? "—" : entry.lines.join(", "));
    else
      out << m.value("text").toString();
  }
  return out;
}

// The handlers are in place once this is built, so it has to come before the page that sends the
// requests. The amounts mix zero, figures that round to zero and more than one currency, which is
// what the row rules turn on.
struct Fees {
  FakeBackend backend;
  Fees() {
    backend.onData("GET", "/dashboard/fees-earned/branches", Json::parse(R"({"totalByCurrency":{"SSP":0,"USD":12.5,"EUR":0.004},"branches":[
                     {"id":"b1","name":"Juba","feesByCurrency":{"SSP":120}},
                     {"id":"b2","name":"Idle","feesByCurrency":{"SSP":0,"USD":0.001}},
                     {"id":"b3","name":"Wau","feesByCurrency":{"SSP":100,"USD":50}}]})"));
    backend.onData("GET", "/dashboard/fees-earned/companies",
                   Json::parse(R"({"companies":[{"id":"c1","name":"Shop","commissionByCurrency":{"SSP":1234.5}}]})"));
  }
};

// Opens the page on a morning of `today`.
bool openOn(OpenedPage<FeesEarnedScreenState> &page, QDate today) {
  // The clock is set before the state opens, because the date in the first requests is taken from
  // it.
  if (!page.session.ready()) return false;
  page.session.t.clock->set(QDateTime(today, QTime(9, 0)));
  page.state.setContainer(&page.container());
  page.state.open();
  return QTest::qWaitFor([&] { return !page.state.loading(); }, 5000);
}

}  // namespace

class TestFeesEarned : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Totals above 0 (as written: one that rounds to 0 is none) in the map's order; rows by the sum of all their amounts; each view's own
  // empty text.
  void rowsOfBothViews() {
    Fees f;
    OpenedPage<FeesEarnedScreenState> page(f.backend, userJson("ADMIN"));
    QVERIFY(openOn(page, QDate(2025, 3, 7)));
    // Wau leads with 100 + 50 = 150 against Juba's 120: the amounts are added as plain numbers,
    // whatever their currency. Idle's USD 0.001 rounds to 0 and leaves it without lines.
    QCOMPARE(shown(page.state.rows()), QStringList({"USD 12.5", "Wau: SSP 100, USD 50", "Juba: SSP 120", "Idle: —"}));
    QCOMPARE(f.backend.last("/dashboard/fees-earned/branches").target, "/api/dashboard/fees-earned/branches?period=day&date=2025-03-07");
    QCOMPARE(f.backend.last("/dashboard/fees-earned/companies").target, "/api/dashboard/fees-earned/companies?period=day&date=2025-03-07");
    QVERIFY(page.state.showsDate());
    QCOMPARE(page.state.dateText(), "Mar 7, 2025");

    const int requests = f.backend.count();
    page.state.setView("companies");
    // The companies reply has no totals, so the empty text takes the place of the total while the
    // shop's row still follows it.
    QCOMPARE(shown(page.state.rows()), QStringList({"No merchant commission earned yet.", "Shop: SSP 1,234.5"}));
    // Both replies came in when the page opened, so changing the view must not send a request.
    QCOMPARE(f.backend.count(), requests);
  }

  // Replies without totals or lists count as a successful load: one text row in each view and no
  // error.
  void emptyTexts() {
    FakeBackend backend;
    backend.onData("GET", "/dashboard/fees-earned/branches", Json::object());
    backend.onData("GET", "/dashboard/fees-earned/companies", Json::object());
    OpenedPage<FeesEarnedScreenState> page(backend, userJson("ADMIN"));
    QVERIFY(page.session.ready());
    page.state.setContainer(&page.container());
    page.state.open();
    QTRY_VERIFY(!page.state.loading());
    QCOMPARE(shown(page.state.rows()), QStringList{"No transfer commission earned yet."});
    page.state.setView("companies");
    QCOMPARE(shown(page.state.rows()), QStringList{"No merchant commission earned yet."});
  }

  // Week and Month send the date last picked; the same period asks nothing again.
  void periodsAndDates() {
    Fees f;
    OpenedPage<FeesEarnedScreenState> page(f.backend, userJson("ADMIN"));
    QVERIFY(openOn(page, QDate(2025, 3, 7)));
    page.state.pickDate(QDateTime(QDate(2025, 2, 1), QTime(0, 0)));
    QTRY_VERIFY(!page.state.loading());
    page.state.setPeriod("week");
    QVERIFY(!page.state.showsDate());
    QTRY_VERIFY(!page.state.loading());
    QCOMPARE(f.backend.last("/dashboard/fees-earned/branches").target, "/api/dashboard/fees-earned/branches?period=week&date=2025-02-01");
    const int requests = f.backend.count();
    page.state.setPeriod("week");
    // Index 7 matches no period and must change nothing, just like choosing the current period
    // again.
    page.state.setPeriodIndex(7);
    QCOMPARE(f.backend.count(), requests);
    page.state.setPeriodIndex(0);
    QVERIFY(page.state.showsDate());
    // The date picked survives the week view: the label does not go back to the clock's March 7.
    QCOMPARE(page.state.dateText(), "Feb 1, 2025");
  }

  // A refusal, a malformed reply and an unreachable server all read the same; what was shown stays.
  void failuresReadTheSame_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::newRow("refused") << 400 << R"({"success":false,"message":"Bad period"})";
    QTest::newRow("server error") << 500 << "<html>down</html>";
    // The status and the success flag are fine here; it is the amount, text where a number
    // belongs, that must fail the load.
    QTest::newRow("malformed") << 200 << R"({"success":true,"data":{"totalByCurrency":{"SSP":"12"}}})";
  }
  void failuresReadTheSame() {
    QFETCH(int, status);
    QFETCH(QString, body);
    Fees f;
    OpenedPage<FeesEarnedScreenState> page(f.backend, userJson("ADMIN"));
    QVERIFY(page.open());
    const QVariantList before = page.state.rows();
    // The branches request still succeeds, so one failure of the two is enough to show the error
    // and keep the earlier rows.
    f.backend.on("GET", "/dashboard/fees-earned/companies", FakeBackend::Reply{status, body.toStdString(), "application/json", 0});
    page.state.setPeriod("month");
    QTRY_VERIFY(!page.state.loading());
    QCOMPARE(page.state.error(), "Could not load fees earned");
    QCOMPARE(page.state.rows(), before);
  }
};

QTEST_MAIN(TestFeesEarned)
#include "tst_fees_earned.moc"
