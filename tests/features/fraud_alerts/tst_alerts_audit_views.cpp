// The fraud-alert and audit-log pages in a window: their controls reach the state (mode choice,
// pager, review, search by Enter and by the arrow) and nothing they draw gives a QML warning.
// KELDA_VIEW_SHOTS=DIR saves what they showed.
#include "../opened_page.h"
#include "page_host.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// Walks depth first, a parent before its children, and compares the whole text. An item without a
// text property reads as empty, so an empty text would match those as well.
void collect(QQuickItem *root, const QString &text, QList<QQuickItem *> &out) {
  if (root->isVisible() && root->property("text").toString() == text) out << root;
  for (QQuickItem *child : root->childItems()) collect(child, text, out);
}

// The one visible item showing the text, or null.
QQuickItem *shown(QQuickItem *root, const QString &text) {
  // Several matches are no failure: the first in tree order is taken.
  QList<QQuickItem *> found;
  collect(root, text, found);
  return found.isEmpty() ? nullptr : found.first();
}

// Compares only the start of the class name, because QML adds a generated suffix to the names of
// its types. Hidden items are included, unlike in collect().
void allOfType(QQuickItem *root, const char *typePrefix, QList<QQuickItem *> &out) {
  if (QString::fromLatin1(root->metaObject()->className()).startsWith(QLatin1String(typePrefix))) out << root;
  for (QQuickItem *child : root->childItems()) allOfType(child, typePrefix, out);
}

// The item must exist, as it is read at once. Its place in the scene is worked out after
// waitStill(), since a click aimed at a moving item could miss it.
void click(QQuickWindow *win, QQuickItem *item, QPointF at = {}) {
  // A null point means the centre, so the exact corner (0, 0) can't be asked for.
  if (at.isNull()) at = QPointF(item->width() / 2, item->height() / 2);
  (void)waitStill(item);
  QTest::mouseClick(win, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
}

// Gives the query of the latest request for the path as "limit=50 page=1"; the expected texts rely
// on the keys coming in sorted order. Earlier requests don't show here.
std::string lastQuery(const FakeBackend &backend, const std::string &path) {
  const auto r = backend.last(path);
  std::string out;
  for (const auto &[k, v] : r.query) out += (out.empty() ? "" : " ") + k + "=" + v;
  return out;
}

// The records differ in what they lack: fa-1 is complete and has markup in its summary, fa-2 is
// already reviewed and has no user, fa-3 has no severity and names a transfer without its id.
Json alerts() {
  return Json::array({
      {{"id", "fa-1"},
       {"type", "IMPOSSIBLE_TRAVEL"},
       {"severity", "HIGH"},
       {"summary", "Signed in from <b>Kampala</b>"},
       {"userName", "Mary Kiden"},
       {"userEmail", "mary@nile.demo"},
       {"createdAt", "2026-03-02T08:00:00Z"},
       {"entityType", "TRANSACTION"},
       {"entityId", "tx-1"}},
      {{"id", "fa-2"}, {"type", "REPEATED_PIN_FAILURES"}, {"severity", "CRITICAL"}, {"summary", "8 wrong PINs"}, {"reviewed", true}},
      {{"id", "fa-3"}, {"type", "UNUSUAL_AMOUNT"}, {"summary", "No transfer id"}, {"entityType", "TRANSACTION"}},
  });
}

}  // namespace

// Each test sets the backend's replies before signing in and opening the page, and asks
// host.quiet() last, after a pause, so that warnings from late replies and redraws count too.
class TestAlertsAuditViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void fraudAlerts() {
    FakeBackend backend;
    // The same reply answers each query and says page 1 throughout, so "Page 2 of 3" further down
    // can only come from the state's own page number.
    backend.onData("GET", "/fraud-alerts", Json{{"alerts", alerts()}, {"total", 120}, {"page", 1}, {"pages", 3}});
    backend.on("PUT", "/fraud-alerts/fa-1/review", FakeBackend::json(200, {{"success", true}, {"data", nullptr}}, 300));
    SignedIn s(backend, userJson("SUPER_ADMIN"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *page = host.open(s.t.container, "FraudAlertsScreen");
    QVERIFY(page);
    QTRY_VERIFY(shown(page, "Page 1 of 3"));
    QTRY_VERIFY(shown(page, "REPEATED_PIN_FAILURES"));
    QCOMPARE(lastQuery(backend, "/fraud-alerts"), std::string("limit=50 page=1 reviewed=false"));
    // The backend here doesn't filter, so the reviewed fa-2 is drawn although the request asked
    // for unreviewed alerts.
    QVERIFY(shown(page, "Reviewed"));
    // A missing name becomes a dash and a missing e-mail nothing, with the separator kept between
    // them.
    QVERIFY(shown(page, "— · "));
    QVERIFY(shown(page, "Signed in from <b>Kampala</b>"));
    QCOMPARE(findByType(page, "FraudAlertCard") ? 1 : 0, 1);
    host.shoot("fraud-alerts");

    click(host.win(), shown(page, "All"));
    QTRY_COMPARE(lastQuery(backend, "/fraud-alerts"), std::string("limit=50 page=1"));
    QTRY_VERIFY(shown(page, "Page 1 of 3"));
    QQuickItem *pager = findByType(page, "PagerRow");
    QVERIFY(pager);
    QList<QQuickItem *> arrows;
    allOfType(pager, "ToolButton", arrows);
    QCOMPARE(arrows.size(), 2);
    // The arrows come in tree order, previous before next; on page 1 the previous one is disabled.
    QVERIFY(!arrows[0]->isEnabled());
    click(host.win(), arrows[1]);  // next
    QTRY_COMPARE(lastQuery(backend, "/fraud-alerts"), std::string("limit=50 page=2"));
    QTRY_VERIFY(shown(page, "Page 2 of 3"));

    QQuickItem *review = nullptr;
    // Looked up again until it is there, since the page has just changed. The first match belongs
    // to fa-1, which is why the PUT is awaited under that id.
    QTRY_VERIFY((review = shown(page, "Mark Reviewed")));
    click(host.win(), review);
    QTRY_COMPARE(backend.last("/fraud-alerts/fa-1/review").method, std::string("PUT"));
    host.shoot("fraud-alerts-busy");
    QTest::qWait(500);
    QVERIFY(host.quiet());
  }

  void auditLog() {
    FakeBackend backend;
    backend.onData("GET", "/audit-logs",
                   Json{{"logs", Json::array({{{"id", "al-1"},
                                               {"userName", "Deng Majok"},
                                               {"userRole", "MANAGER"},
                                               {"action", "STATUS_RECEIVED"},
                                               {"details", "TX1 released"},
                                               {"createdAt", "2026-03-02T08:00:00Z"}},
                                              {{"id", "al-2"}, {"action", "NIGHTLY_CLEANUP"}}})},
                        {"pages", 2}});
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *page = host.open(s.t.container, "AuditLogScreen");
    QVERIFY(page);
    QTRY_VERIFY(shown(page, "Page 1 of 2"));
    QTRY_VERIFY(shown(page, "STATUS RECEIVED"));  // the list lays its rows out on its next polish
    // The entry al-2 has no user, role or details: they become "System", a dash and nothing after
    // the line break.
    QVERIFY(shown(page, "System (—)\n"));
    host.shoot("audit-log");

    QQuickItem *field = findByType(page, "SearchBox");
    QVERIFY(field);
    click(host.win(), field);
    // The keys go to the window, which hands them to the item with focus, so the click on the
    // field has to come first.
    for (char c : std::string(" deng ")) QTest::keyClick(host.win(), c);
    QTRY_COMPARE(field->property("text").toString(), QStringLiteral(" deng "));
    QCOMPARE(lastQuery(backend, "/audit-logs"), std::string("limit=50 page=1"));  // typing sends nothing
    QTest::keyClick(host.win(), Qt::Key_Return);
    QTRY_COMPARE(lastQuery(backend, "/audit-logs"), std::string("limit=50 page=1 search=deng"));
    QTRY_VERIFY(shown(page, "Page 1 of 2"));

    // The arrow sends the same query as Enter did; without clearing, the earlier request would
    // satisfy the check.
    backend.clearRequests();
    click(host.win(), field, {field->width() - 22, field->height() / 2});  // the arrow button
    QTRY_COMPARE(lastQuery(backend, "/audit-logs"), std::string("limit=50 page=1 search=deng"));
    QTest::qWait(200);
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestAlertsAuditViews)
#include "tst_alerts_audit_views.moc"
