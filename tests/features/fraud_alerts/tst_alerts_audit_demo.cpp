// The platform administrator and an organization administrator page through the demo's fraud
// alerts and audit log, review alerts and open a flagged transfer, against the demo backend.
//! ctest-timeout: 120

#include "core/router/router.h"
#include "demo_session.h"
#include "features/audit_log/audit_log_screen_state.h"
#include "features/fraud_alerts/fraud_alerts_screen_state.h"

#include <QtTest>

namespace {

// False stands both for a load still running after 10 seconds and for one that ended with an
// error. The load has to be started before the call: with none running, the wait ends at once on
// the old result.
template <class State> bool settle(State &s) {
  return QTest::qWaitFor([&] { return !s.loading(); }, 10000) && s.error().isEmpty();
}

// Every alert of every page of the current mode, page by page from page 1.
QVariantList allPages(FraudAlertsScreenState &s, bool &ok) {
  QVariantList out;
  // Waits for a load the caller has already started; only the later pages are asked for here.
  ok = settle(s);
  while (ok) {
    out += s.alerts();
    // The page count is read anew after each load, so the loop stops on the last page without
    // asking for one more. A failed load ends it too, with ok false and the earlier pages in the
    // result.
    if (s.page() >= s.pages()) break;
    s.nextPage();
    ok = settle(s);
  }
  return out;
}

}  // namespace

class TestAlertsAuditDemo : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Paging in both modes, a review taking the alert off the unreviewed pages, and the transfer route.
  void alerts_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("unreviewed");
    QTest::addColumn<int>("all");
    // The counts belong to the demo data and change with it. Both cases need a second page: 72 and
    // 58 unreviewed alerts fill two pages of 50, 135 and 110 in all fill three.
    QTest::newRow("platform administrator") << "u-super" << 72 << 135;
    QTest::newRow("organization administrator") << "u-admin" << 58 << 110;
  }
  void alerts() {
    QFETCH(QString, user);
    QFETCH(int, unreviewed);
    QFETCH(int, all);
    // Declared before the state, so it is destroyed after it: the state is given a pointer to the
    // session's container.
    DemoSession session;
    QVERIFY2(session.start(user), qPrintable(session.error));
    FraudAlertsScreenState s;
    s.setContainer(&session.container());
    s.load();
    bool ok = false;
    const QVariantList open = allPages(s, ok);
    QVERIFY(ok);
    QCOMPARE(open.size(), unreviewed);
    // Rounds up to whole pages of 50: (72 + 49) / 50 is 2.
    QCOMPARE(s.pages(), (unreviewed + 49) / 50);
    for (const auto &a : open) QVERIFY(!a.toMap().value("reviewed").toBool());

    // the first unreviewed alert that points to a transfer
    s.showUnreviewed();
    // allPages() left the state on its last page; choosing the mode again has to lead back to page
    // 1.
    QVERIFY(settle(s));
    QCOMPARE(s.page(), 1);
    QVariantMap flagged;
    for (const auto &a : s.alerts())
      if (a.toMap().value("canViewTransaction").toBool()) {
        flagged = a.toMap();
        break;
      }
    QVERIFY(!flagged.isEmpty());
    s.markReviewed(flagged.value("id").toString());
    // busyId() also empties after a failed review, so the next line checks that the alert has left
    // the list.
    QTRY_VERIFY(s.busyId().isEmpty());
    for (const auto &a : s.alerts()) QVERIFY(a.toMap().value("id") != flagged.value("id"));
    s.load();
    // Read again from the backend: 72 becomes 71, so the review was stored and not just hidden on
    // the page.
    QCOMPARE(allPages(s, ok).size(), unreviewed - 1);
    QVERIFY(ok);

    s.showAll();
    const QVariantList every = allPages(s, ok);
    QVERIFY(ok);
    QCOMPARE(every.size(), all);
    QCOMPARE(s.pages(), (all + 49) / 50);
    // Stays false when the alert is missing as well as when it is unreviewed, so one check covers
    // both.
    bool reviewedNow = false;
    for (const auto &a : every)
      if (a.toMap().value("id") == flagged.value("id")) reviewedNow = a.toMap().value("reviewed").toBool();
    QVERIFY(reviewedNow);

    Router &router = session.container().read(routerProvider);
    // The first navigation has to end on the dashboard before the transfer is opened on top of it,
    // or canPop() below would have nothing to go back to.
    QTRY_COMPARE(router.location(), QStringLiteral("/dashboard"));
    s.viewTransaction(flagged.value("transactionId").toString());
    QCOMPARE(router.location(), QStringLiteral("/transactions/") + flagged.value("transactionId").toString());
    QCOMPARE(router.stack().last().component.fileName(), QStringLiteral("TransactionDetailScreen.qml"));
    QCOMPARE(router.stack().last().props.value("transactionId").toString(), flagged.value("transactionId").toString());
    QVERIFY(router.canPop());
  }

  void auditLog_data() {
    QTest::addColumn<QString>("user");
    QTest::newRow("platform administrator") << "u-super";
    QTest::newRow("organization administrator") << "u-admin";
    QTest::newRow("branch manager") << "u-manager";
  }
  void auditLog() {
    QFETCH(QString, user);
    DemoSession session;
    QVERIFY2(session.start(user), qPrintable(session.error));
    AuditLogScreenState s;
    s.setContainer(&session.container());
    s.load();
    QVERIFY(settle(s));
    QCOMPARE(s.rows().size(), 50);
    const int pages = s.pages();
    QVERIFY(pages > 1);
    // Subtitle and time together mark the first row, to be found again once the search is cleared.
    const QString firstOfPage1 = s.rows().first().toMap().value("subtitle").toString() + s.rows().first().toMap().value("when").toString();
    s.nextPage();
    QVERIFY(settle(s));
    QCOMPARE(s.page(), 2);
    QVERIFY(!s.rows().isEmpty());
    // Sent from page 2 with spaces around the word: the search has to trim it and go back to page
    // 1.
    s.setSearch(QStringLiteral("  cancelled "));
    s.submitSearch();
    QVERIFY(settle(s));
    QCOMPARE(s.page(), 1);
    QVERIFY(!s.rows().isEmpty());
    QVERIFY(s.pages() < pages);
    for (const auto &r : s.rows()) {
      const QVariantMap row = r.toMap();
      QVERIFY2((row.value("title").toString() + row.value("subtitle").toString()).contains("cancel", Qt::CaseInsensitive),
               qPrintable(row.value("title").toString()));
    }
    // Spaces alone count as no search, so the full page count and the same first row return.
    s.setSearch(QStringLiteral("   "));
    s.submitSearch();
    QVERIFY(settle(s));
    QCOMPARE(s.pages(), pages);
    QCOMPARE(s.rows().first().toMap().value("subtitle").toString() + s.rows().first().toMap().value("when").toString(), firstOfPage1);
  }
};

QTEST_GUILESS_MAIN(TestAlertsAuditDemo)
#include "tst_alerts_audit_demo.moc"
