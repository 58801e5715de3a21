// The paged lists in a window, read at their end: a new query (another page, a filter, a search)
// shows its rows from the first, while loading the same page again keeps the reader's place.
#include "page_host.h"
#include "signed_in.h"

#include <QQmlProperty>
#include <QQuickStyle>
#include <QtTest>

#include <functional>

#include "app/qml_module.h"

namespace {

// Forty rows of one server page, each page's own, under the list's key; the lists that come whole
// as they are read (contacts, organizations, the fees of each branch for the period asked).
Json pageOf(const std::string &list, const FakeBackend::Request &r) {
  // A request without a page parameter counts as page 1, so the first load gets ids such as p1-0
  // and a press on next gets p2-0. The two pages therefore share no id, and the list receives
  // really different rows.
  const auto at = r.query.find("page");
  const std::string page = at == r.query.end() ? "1" : at->second;
  Json rows = Json::array();
  // These lists come as a bare array with no page count around it. The same forty rows go out
  // whatever the request asks, since the search on those pages filters what is already held.
  if (list == "contacts" || list == "organizations" || list == "shops") {
    for (int i = 0; i < 40; ++i) rows.push_back({{"id", "c" + std::to_string(i)}, {"name", "Name " + std::to_string(i)}});
    return rows;
  }
  if (list == "fees") {
    // The period is written into the ids and names, so choosing another period replaces the rows
    // although their number stays forty.
    const auto period = r.query.find("period");
    const std::string p = period == r.query.end() ? "" : period->second;
    for (int i = 0; i < 40; ++i)
      rows.push_back({{"id", p + std::to_string(i)}, {"name", p + " branch " + std::to_string(i)}, {"feesByCurrency", {{"SSP", 10 + i}}}});
    return {{"totalByCurrency", {{"SSP", 220}}}, {"branches", rows}};
  }
  for (int i = 0; i < 40; ++i) {
    const std::string id = "p" + page + "-" + std::to_string(i);
    if (list == "transactions")
      rows.push_back({{"id", id},
                      {"txId", "TX" + id},
                      {"senderName", "Ayen"},
                      {"recipientName", "Bol " + id},
                      {"amount", 500},
                      {"status", "RECEIVED"}});
    else if (list == "logs")
      rows.push_back(
          {{"id", id}, {"userName", "Deng Majok"}, {"action", "STATUS_RECEIVED"}, {"details", id}, {"createdAt", "2026-03-02T08:00:00Z"}});
    else
      rows.push_back(
          {{"id", id}, {"type", "UNUSUAL_AMOUNT"}, {"severity", "HIGH"}, {"summary", id}, {"createdAt", "2026-03-02T08:00:00Z"}});
  }
  // Three pages leave a next page after the first, which the pager rows need for their press to
  // send a request.
  return {{list, rows}, {"pages", 3}};
}

// The contentY of a list resting at its first row: with originY 0 and a topMargin of 16 it is -16,
// not 0. A ListView can move its originY as it estimates row heights, so this is worked out anew
// at each call.
qreal top(QQuickItem *list) { return list->property("originY").toReal() - list->property("topMargin").toReal(); }

}  // namespace

// The data rows say which page to open and what to do there; the one test method scrolls to the
// end, reloads where the list is paged, then sends the new query and compares contentY with top().
class TestListPlaces : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Quick Controls takes its style before the first QML that imports it is loaded, so this has
  // to run ahead of the first page.
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void newQueryStartsAtTheTop_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("list");
    // what the reader does: the name of what they press, or of the field they type a search into
    // and send with Enter
    QTest::addColumn<QString>("press");
    // A row fills either press or field and leaves the other as a null QString; the test tells the
    // two apart by whether field is empty.
    QTest::addColumn<QString>("field");
    QTest::newRow("transfers, next page") << "MANAGER"
                                          << "TransactionListScreen"
                                          << "/transactions"
                                          << "transactions"
                                          << "transferPager.next" << QString();
    QTest::newRow("transfers, search") << "MANAGER"
                                       << "TransactionListScreen"
                                       << "/transactions"
                                       << "transactions" << QString() << "transferSearch";
    QTest::newRow("transfers, other view") << "MANAGER"
                                           << "TransactionListScreen"
                                           << "/transactions"
                                           << "transactions"
                                           << "viewSwitch.1" << QString();
    QTest::newRow("audit log, next page") << "MANAGER"
                                          << "AuditLogScreen"
                                          << "/audit-logs"
                                          << "logs"
                                          << "auditPager.next" << QString();
    QTest::newRow("audit log, search") << "MANAGER"
                                       << "AuditLogScreen"
                                       << "/audit-logs"
                                       << "logs" << QString() << "auditSearch";
    QTest::newRow("fraud alerts, next page") << "SUPER_ADMIN"
                                             << "FraudAlertsScreen"
                                             << "/fraud-alerts"
                                             << "alerts"
                                             << "alertsPager.next" << QString();
    QTest::newRow("contacts, search") << "MANAGER"
                                      << "ChatListScreen"
                                      << "/messages/contacts"
                                      << "contacts" << QString() << "chatSearch";
    QTest::newRow("organizations, search") << "SUPER_ADMIN"
                                           << "OrganizationsTab"
                                           << "/organizations"
                                           << "organizations" << QString() << "organizationSearch";
    QTest::newRow("shops, search") << "SUPER_ADMIN"
                                   << "ShopsTab"
                                   << "/organizations/shops"
                                   << "shops" << QString() << "shopSearch";
    QTest::newRow("fees, period") << "ADMIN"
                                  << "FeesEarnedScreen"
                                  << "/dashboard/fees-earned/branches"
                                  << "fees"
                                  << "periodControl.1" << QString();
    QTest::newRow("fraud alerts, all") << "SUPER_ADMIN"
                                       << "FraudAlertsScreen"
                                       << "/fraud-alerts"
                                       << "alerts"
                                       << "alertsChoice.1" << QString();
  }
  void newQueryStartsAtTheTop() {
    QFETCH(QString, role);
    QFETCH(QString, screen);
    QFETCH(QString, path);
    QFETCH(QString, list);
    QFETCH(QString, press);
    QFETCH(QString, field);
    FakeBackend backend;
    const std::string key = list.toStdString();
    // The key is captured by value because the handler stays in the backend, which is declared
    // earlier and so outlives the local string.
    backend.on("GET", path.toStdString(), [key](const FakeBackend::Request &r) { return FakeBackend::data(pageOf(key, r)); });
    backend.onData("GET", "/branches", Json::array());
    backend.onData("GET", "/merchants/integrations/available", Json::array());
    backend.on("GET", "/dashboard/fees-earned/companies",
               [](const FakeBackend::Request &r) { return FakeBackend::data(pageOf("fees", r)); });
    SignedIn s(backend, userJson(role.toLatin1().constData(), "b1"));
    QVERIFY(s.ready());
    PageHost host;
    // The transfers page is opened on its sending view, so that the row pressing viewSwitch.1 has
    // another view to change to.
    QQuickItem *page = host.open(s.t.container, screen,
                                 screen == QLatin1String("TransactionListScreen") ? QVariantMap{{"view", "sending"}} : QVariantMap());
    QVERIFY(page);
    QQuickItem *rows = findByType(page, "RefreshList");
    QVERIFY(rows);
    QTRY_VERIFY(rows->property("count").toInt() >= 40);
    const auto loaded = [page] { return !QQmlProperty::read(page, "loading").toBool(); };

    QVERIFY(scrollToEnd(rows));
    const qreal end = rows->property("contentY").toReal();
    // Without this a list that fits its window would pass the later checks unscrolled, since its
    // end and its top would be the same place.
    QVERIFY(end > top(rows) + 100);
    // a paged list loads the same page again on return from one of its rows: it keeps the place
    if (list == "transactions" || list == "logs" || list == "alerts") {
      QVERIFY(QMetaObject::invokeMethod(rows, "refresh"));
      QTRY_VERIFY(loaded());
      // The page may not yet report loading just after the refresh, and a jump can come a moment
      // after the rows, so the position is compared after a short wait.
      QTest::qWait(100);
      QCOMPARE(rows->property("contentY").toReal(), end);
    }

    // a new query starts at its first row
    const size_t asked = backend.requests().size();
    // The 3 typed here occurs in Name 3, 13, 23 and 30 to 39, so a search over the held names
    // still has thirteen rows to show.
    if (!field.isEmpty()) {
      QVERIFY(host.type(field, "3"));
      host.press(Qt::Key_Return);
    } else {
      QVERIFY(host.click(press));
    }
    if (list != "contacts" && list != "organizations" && list != "shops")
      QTRY_VERIFY(backend.requests().size() > asked);  // those search what they hold
    QTRY_VERIFY(loaded());
    // Both sides are read again at each try, because the new rows can change originY as well as
    // contentY.
    QTRY_COMPARE(rows->property("contentY").toReal(), top(rows));
    QVERIFY(host.quiet());
  }
};

// The test class is declared in this source file, so the moc output included below supplies its
// meta-object.
QTEST_MAIN(TestListPlaces)
#include "tst_list_places.moc"
