//! ctest-variant: juba TZ=Africa/Juba
#include "../opened_page.h"
#include "core/api/api_exception.h"
#include "core/api/data_error.h"
#include "core/router/route_table.h"
#include "core/screen/snack_bar_service.h"
#include "core/widgets/pager_row_state.h"
#include "features/fraud_alerts/fraud_alerts_repository.h"
#include "features/fraud_alerts/fraud_alerts_screen_state.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The list and the reviews share the path prefix, so the method tells them apart. The order of
// sending is kept, which makes back() the latest request.
std::vector<FakeBackend::Request> alertRequests(const FakeBackend &backend, const char *method = "GET") {
  auto out = requestsUnder(backend, "/fraud-alerts");
  std::erase_if(out, [method](const FakeBackend::Request &r) { return r.method != method; });
  return out;
}

// "page=1 limit=50 reviewed=false", keys in sorted order
QString queryOf(const FakeBackend::Request &r) {
  QStringList out;
  for (const auto &[k, v] : r.query) out << QString::fromStdString(k + "=" + v);
  return out.join(' ');
}

Json alert(const char *id, bool reviewed = false) {
  return {{"id", id}, {"type", "HIGH_VELOCITY"}, {"severity", "HIGH"}, {"summary", "9 transfers in 5 minutes"}, {"reviewed", reviewed}};
}

// Without a value the "pages" key is left out, which is not the same as a JSON null. The total and
// page are fixed and don't follow the request.
Json pageReply(Json alerts, std::optional<Json> pages = 3) {
  Json out = {{"alerts", std::move(alerts)}, {"total", 120}, {"page", 1}};
  if (pages) out["pages"] = *pages;
  return out;
}

QStringList idsOf(const FraudAlertsScreenState &s) {
  QStringList out;
  for (const auto &a : s.alerts()) out << a.toMap().value("id").toString();
  return out;
}

}  // namespace

// The tests drive the screen state without its QML. The backend's replies are set before
// page.open(), since opening already sends the first list request; a test that counts requests has
// to add that one or clear it.
class TestFraudAlerts : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The request of the last load after each step, from the moment the page opens.
  void requests_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("query");
    QTest::newRow("opening") << QStringList{} << "limit=50 page=1 reviewed=false";
    QTest::newRow("All leaves the filter out") << QStringList{"all"} << "limit=50 page=1";
    QTest::newRow("next page keeps the mode") << QStringList{"all", "next"} << "limit=50 page=2";
    // The two "next" steps lead from page 1 to page 3; the mode change then asks for page 1,
    // because a page number of one list says nothing about the other.
    QTest::newRow("a mode change from page 3 goes to page 1") << QStringList{"next", "next", "all"} << "limit=50 page=1";
    // Choosing the mode already in use is not ignored: it sends a new request and leaves page 2
    // for page 1.
    QTest::newRow("the chosen mode again goes to page 1") << QStringList{"next", "unreviewed"} << "limit=50 page=1 reviewed=false";
    QTest::newRow("previous") << QStringList{"all", "next", "next", "previous"} << "limit=50 page=2";
    QTest::newRow("refresh keeps page and mode") << QStringList{"next", "refresh"} << "limit=50 page=2 reviewed=false";
  }
  void requests() {
    QFETCH(QStringList, steps);
    QFETCH(QString, query);
    FakeBackend backend;
    backend.onData("GET", "/fraud-alerts", pageReply(Json::array({alert("fa-1")})));
    OpenedPage<FraudAlertsScreenState> page(backend, userJson("SUPER_ADMIN"));
    QVERIFY(page.open());
    auto &state = page.state;
    for (const QString &step : steps) {
      if (step == "all")
        state.showAll();
      else if (step == "unreviewed")
        state.showUnreviewed();
      else if (step == "next")
        state.nextPage();
      else if (step == "previous")
        state.previousPage();
      else
        state.load();
      // Each step has to finish before the next begins, so that the loads don't overlap and the
      // count below is exact.
      QTRY_VERIFY(!state.loading());
    }
    const auto sent = alertRequests(backend);
    // One request for the opening and one for each step: "next", "next", "all" make 4. A step that
    // sent nothing or sent twice would show here.
    QCOMPARE(int(sent.size()), steps.size() + 1);
    QCOMPARE(queryOf(sent.back()), query);
    QCOMPARE(QString::number(state.page()), QString::fromStdString(sent.back().query.find("page")->second));
  }

  // The reply's part as the repository reads it.
  void readsTheListReply_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("pages");  // -1: a data error
    QTest::newRow("no pages") << R"({"alerts":[],"total":0,"page":1})" << 1;
    QTest::newRow("null pages") << R"({"alerts":[],"pages":null})" << 1;
    QTest::newRow("three") << R"({"alerts":[],"pages":3})" << 3;
    QTest::newRow("2.9 is cut to 2") << R"({"alerts":[],"pages":2.9})" << 2;
    // The value is far beyond int and is held at its maximum; converting such a double straight to
    // int is undefined in C++.
    QTest::newRow("huge stays whole") << R"({"alerts":[],"pages":1e300})" << std::numeric_limits<int>::max();
    // Leaving a number out is allowed, sending it in another type is not. That holds for total and
    // page as well, although the test compares only pages.
    QTest::newRow("pages as text") << R"({"alerts":[],"pages":"3"})" << -1;
    QTest::newRow("total as text") << R"({"alerts":[],"total":"12"})" << -1;
    QTest::newRow("page as a flag") << R"({"alerts":[],"page":true})" << -1;
    // The list itself is required: missing, null or an object is a data error, while missing or
    // null pages just mean 1.
    QTest::newRow("no alerts") << R"({"pages":3})" << -1;
    QTest::newRow("alerts null") << R"({"alerts":null})" << -1;
    QTest::newRow("alerts an object") << R"({"alerts":{}})" << -1;
    // One bad alert fails the whole reply; it is not skipped.
    QTest::newRow("an alert without id") << R"({"alerts":[{"type":"X"}]})" << -1;
    QTest::newRow("a list, not an object") << R"([])" << -1;
  }
  void readsTheListReply() {
    QFETCH(QString, part);
    QFETCH(int, pages);
    // Parsed ahead of the check below, so the expected DataError can only come from readList().
    const Json j = Json::parse(part.toStdString());
    if (pages < 0) {
      QVERIFY_THROWS_EXCEPTION(DataError, FraudAlertsRepository::readList(j));
      return;
    }
    QCOMPARE(FraudAlertsRepository::readList(j).pages, pages);
  }

  // What the page's pager row shows for the first page of a reply.
  void pagerFollowsTheReply_data() {
    QTest::addColumn<QString>("pages");  // the reply's value, "" for none
    QTest::addColumn<QString>("shown");  // "" for no pager, else "text prev next"
    QTest::newRow("none") << ""
                          << "";
    QTest::newRow("one") << "1"
                         << "";
    QTest::newRow("three") << "3"
                           << "Page 1 of 3 - next";
    QTest::newRow("2.9") << "2.9"
                         << "Page 1 of 2 - next";
  }
  void pagerFollowsTheReply() {
    QFETCH(QString, pages);
    QFETCH(QString, shown);
    FakeBackend backend;
    std::optional<Json> count;
    // The row's text is parsed as JSON, so 2.9 arrives as a number and not as a string. With an
    // empty text the optional stays empty and the reply has no "pages" at all.
    if (!pages.isEmpty()) count = Json::parse(pages.toStdString());
    backend.onData("GET", "/fraud-alerts", pageReply(Json::array({alert("fa-1")}), count));
    OpenedPage<FraudAlertsScreenState> page(backend, userJson("ADMIN"));
    QVERIFY(page.open());
    auto &state = page.state;
    // The row gets the state's two numbers by hand, so reading the reply and drawing the pager are
    // tested together without QML.
    PagerRowState pager;
    pager.setPage(state.page());
    pager.setPages(state.pages());
    // A dash stands for a direction that can't be taken: page 1 of 3 gives "Page 1 of 3 - next". A
    // hidden pager gives an empty text.
    const QString drawn =
        pager.shown() ? QStringLiteral("%1 %2 %3").arg(pager.text(), pager.canPrevious() ? "prev" : "-", pager.canNext() ? "next" : "-")
                      : QString();
    QCOMPARE(drawn, shown);
  }

  // Reviewing in each mode: the unreviewed list drops the alert, "All" keeps it, nothing reloads.
  void reviewing_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("unreviewed drops it") << false << QStringList{"fa-2"};
    QTest::newRow("all keeps it") << true << QStringList{"fa-1", "fa-2"};
  }
  void reviewing() {
    QFETCH(bool, all);
    QFETCH(QStringList, left);
    FakeBackend backend;
    backend.onData("GET", "/fraud-alerts", pageReply(Json::array({alert("fa-1"), alert("fa-2")})));
    // The reply holds no alert, so the state has to change its own list from the id it sent.
    backend.onData("PUT", "/fraud-alerts/fa-1/review", nullptr);
    OpenedPage<FraudAlertsScreenState> page(backend, userJson("SUPER_ADMIN"));
    QVERIFY(page.open());
    auto &state = page.state;
    if (all) state.showAll();
    QTRY_VERIFY(!state.loading());
    // Drops the requests of the opening and of the mode change, so a GET counted further down
    // could only be a reload after the review.
    backend.clearRequests();
    state.markReviewed("fa-1");
    // Has to be set before markReviewed() returns; otherwise the wait on the next line would pass
    // before the review had begun.
    QCOMPARE(state.busyId(), QStringLiteral("fa-1"));
    QTRY_VERIFY(state.busyId().isEmpty());
    QCOMPARE(idsOf(state), left);
    QCOMPARE(int(alertRequests(backend).size()), 0);  // no reload
    const auto put = alertRequests(backend, "PUT");
    QCOMPARE(int(put.size()), 1);
    // The alert is named by the path alone and the request carries no body.
    QCOMPARE(put[0].body, std::string());
  }

  void reviewingTheLastUnreviewedAlertLeavesTheEmptyText() {
    FakeBackend backend;
    backend.onData("GET", "/fraud-alerts", pageReply(Json::array({alert("a/b")})));
    // The reply is registered under the decoded path, while the request target checked below keeps
    // the slash of the id as %2F. Unescaped, the id "a/b" would become two path segments.
    backend.onData("PUT", "/fraud-alerts/a/b/review", nullptr);
    OpenedPage<FraudAlertsScreenState> page(backend, userJson("ADMIN"));
    QVERIFY(page.open());
    auto &state = page.state;
    state.markReviewed("a/b");
    QTRY_VERIFY(state.busyId().isEmpty());
    QVERIFY(state.alerts().isEmpty());
    QCOMPARE(state.emptyText(), QStringLiteral("Nothing to review — all clear."));
    QCOMPARE(state.pages(), 3);  // the pager keeps the old count
    QCOMPARE(alertRequests(backend, "PUT")[0].target, std::string("/api/fraud-alerts/a%2Fb/review"));
    state.showAll();
    // Checked without waiting for the load: the text follows the chosen mode at once, and the list
    // is still empty from the review.
    QCOMPARE(state.emptyText(), QStringLiteral("No fraud alerts recorded yet."));
  }

  // The alert leaves the list only once the backend agrees. A refusal ends the busy mark and goes
  // to the snack bar, while error() stays empty because the loaded list is still good.
  void aFailedReviewKeepsTheCardAndTellsWhy() {
    FakeBackend backend;
    backend.onData("GET", "/fraud-alerts", pageReply(Json::array({alert("fa-1")})));
    backend.onJson("PUT", "/fraud-alerts/fa-1/review", 404, {{"success", false}, {"message", "Fraud alert not found"}});
    OpenedPage<FraudAlertsScreenState> page(backend, userJson("ADMIN"));
    QVERIFY(page.open());
    auto &state = page.state;
    state.markReviewed("fa-1");
    QTRY_VERIFY(state.busyId().isEmpty());
    QCOMPARE(idsOf(state), QStringList{"fa-1"});
    QCOMPARE(page.container().read(snackBarProvider).text(), QStringLiteral("Fraud alert not found"));
    QVERIFY(state.error().isEmpty());
  }

  // A failed load shows its message and keeps what was loaded before.
  void aFailedLoadKeepsThePreviousPage() {
    FakeBackend backend;
    // Only page 1 can be loaded; a request for another page gets the 503.
    backend.on("GET", "/fraud-alerts", [](const FakeBackend::Request &r) {
      if (r.query.find("page")->second == "1") return FakeBackend::data(pageReply(Json::array({alert("fa-1")})));
      return FakeBackend::json(503, {{"success", false}, {"message", "Service unavailable"}});
    });
    OpenedPage<FraudAlertsScreenState> page(backend, userJson("SUPER_ADMIN"));
    QVERIFY(page.open());
    auto &state = page.state;
    state.nextPage();
    QTRY_VERIFY(!state.loading());
    QCOMPARE(state.error(), QStringLiteral("Service unavailable"));
    QCOMPARE(idsOf(state), QStringList{"fa-1"});
    QCOMPARE(state.pages(), 3);
    // The page number moves when the page is asked for, not when it arrives. It stays at 2 beside
    // the alerts of page 1, so a refresh would ask for page 2 again.
    QCOMPARE(state.page(), 2);
  }

  // The last alert of the last page reviewed, a refresh reports one page fewer: the pager moves to
  // the page that is now the last and shows its alerts.
  void aRefreshWithFewerPagesMovesToTheLast() {
    FakeBackend backend;
    // Shared with the reply function so that the test can lower the count after registering it,
    // and atomic so that it may be read on another thread.
    auto pages = std::make_shared<std::atomic<int>>(3);
    backend.on("GET", "/fraud-alerts", [pages](const FakeBackend::Request &r) {
      const std::string page = r.query.find("page")->second;
      // The id carries the page asked for, "fa-2" for page 2, so the list shows which reply it
      // came from.
      return FakeBackend::data(pageReply(Json::array({alert(("fa-" + page).c_str())}), pages->load()));
    });
    backend.onData("PUT", "/fraud-alerts/fa-3/review", nullptr);
    OpenedPage<FraudAlertsScreenState> page(backend, userJson("ADMIN"));
    QVERIFY(page.open());
    auto &state = page.state;
    state.nextPage();
    QTRY_VERIFY(!state.loading());
    state.nextPage();
    QTRY_VERIFY(!state.loading());
    state.markReviewed("fa-3");
    // In the unreviewed mode the reviewed alert is dropped, which leaves page 3 empty with the
    // pager still on it.
    QTRY_VERIFY(state.alerts().isEmpty());
    *pages = 2;
    // Leaves only the requests of the refresh to be counted.
    backend.clearRequests();
    state.load();
    // The first request asks for page 3 and learns that there are 2 pages, the second fetches page
    // 2. Waiting for both before looking at loading() keeps the test from going on between them.
    QTRY_COMPARE(int(alertRequests(backend).size()), 2);
    QTRY_VERIFY(!state.loading());
    QCOMPARE(queryOf(alertRequests(backend).back()), QStringLiteral("limit=50 page=2 reviewed=false"));
    QCOMPARE(state.page(), 2);
    QCOMPARE(state.pages(), 2);
    QCOMPARE(idsOf(state), QStringList{"fa-2"});
  }

  void cards_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("severityColor");
    QTest::addColumn<bool>("transfer");
    QTest::newRow("travel")
        << R"({"type":"IMPOSSIBLE_TRAVEL","severity":"HIGH","userName":"Ann","userEmail":"a@x.ss","entityType":"TRANSACTION","entityId":"tx-1"})"
        << "Impossible Travel"
        << "flight"
        << "#f44336"
        << "Ann · a@x.ss"
        << "HIGH"
        << "#f44336" << true;
    QTest::newRow("location") << R"({"type":"UNUSUAL_LOCATION","severity":"MEDIUM","userName":"Ann"})"
                              << "Unusual Location"
                              << "location_on"
                              << "#ffc107"
                              << "Ann · "
                              << "MEDIUM"
                              << "#ffc107" << false;
    // A missing severity is shown as LOW and a missing user as a dash. The record names a transfer
    // but not its id, so there is nothing to open.
    QTest::newRow("velocity, no user") << R"({"type":"HIGH_VELOCITY","entityType":"TRANSACTION"})"
                                       << "High Velocity"
                                       << "repeat"
                                       << "#9c27b0"
                                       << "— · "
                                       << "LOW"
                                       << "#607d8b" << false;
    // An id alone is not enough: the entity has to be a transfer for the card to offer one.
    QTest::newRow("amount, user entity") << R"({"type":"UNUSUAL_AMOUNT","severity":"CRITICAL","entityType":"USER","entityId":"st-1"})"
                                         << "Unusual Amount"
                                         << "trending_up"
                                         << "#2196f3"
                                         << "— · "
                                         << "CRITICAL"
                                         << "#607d8b" << false;
    // An unknown type keeps its raw text as the label and gets the general icon and colour. Case
    // matters: "low" is shown as sent, and "transaction" in small letters doesn't count as a
    // transfer.
    QTest::newRow("other type shown as sent")
        << R"({"type":"REPEATED_PIN_FAILURES","severity":"low","entityType":"transaction","entityId":"tx-1"})"
        << "REPEATED_PIN_FAILURES"
        << "warning"
        << "#607d8b"
        << "— · "
        << "low"
        << "#607d8b" << false;
  }
  void cards() {
    QFETCH(QString, record);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QFETCH(QString, color);
    QFETCH(QString, who);
    QFETCH(QString, severity);
    QFETCH(QString, severityColor);
    QFETCH(bool, transfer);
    Json j = Json::parse(record.toStdString());
    // The rows leave the id out, but an alert without one can't be read.
    j["id"] = "fa-1";
    const QVariantMap card = FraudAlertsScreenState::cardOf(FraudAlert::fromJson(j));
    QCOMPARE(card.value("typeLabel").toString(), label);
    QCOMPARE(card.value("typeIcon").toString(), icon);
    // QColor::name() gives small letters in the form #rrggbb, so the expected colours have to be
    // written that way; transparency isn't compared.
    QCOMPARE(card.value("typeColor").value<QColor>().name(), color);
    QCOMPARE(card.value("who").toString(), who);
    QCOMPARE(card.value("severity").toString(), severity);
    QCOMPARE(card.value("severityColor").value<QColor>().name(), severityColor);
    QCOMPARE(card.value("canViewTransaction").toBool(), transfer);
    // None of the records has a creation time, so each card shows the dash.
    QCOMPARE(card.value("created").toString(), QStringLiteral("—"));
  }

  // The transfer's id stays one segment of the detail route, and the page gets it back as sent.
  void transferRoute_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("route");
    QTest::newRow("plain") << "tx-0115"
                           << "/transactions/tx-0115";
    QTest::newRow("a slash") << "a/b"
                             << "/transactions/a%2Fb";
    // Left as they are, the question mark would begin a query and the hash a fragment, and the id
    // would be cut to "x".
    QTest::newRow("a query mark") << "x?y#z"
                                  << "/transactions/x%3Fy%23z";
    // The percent sign is encoded too, as %25. Decoding once then gives "a%2Fb" back and not
    // "a/b".
    QTest::newRow("an encoded text") << "a%2Fb"
                                     << "/transactions/a%252Fb";
    // Dots aren't changed by percent-encoding, so ".." would still mean the parent path; such an
    // id is refused. The empty route marks the case that has to throw.
    QTest::newRow("climbing") << ".."
                              << "";
  }
  void transferRoute() {
    QFETCH(QString, id);
    QFETCH(QString, route);
    if (route.isEmpty()) {
      QVERIFY_THROWS_EXCEPTION(ApiException, FraudAlertsScreenState::transactionRoute(id));
      return;
    }
    QCOMPARE(FraudAlertsScreenState::transactionRoute(id), route);
    const auto m = matchRoute(route);
    // A failed check leaves the test here, before the match is used.
    QVERIFY(m);
    QCOMPARE(m->route->screen, QStringLiteral("TransactionDetailScreen"));
    // Closes the round trip: the id put into the route has to come out of it unchanged, so
    // encoding and decoding must each happen exactly once.
    QCOMPARE(m->pageProps().value("transactionId").toString(), id);
  }
};

QTEST_MAIN(TestFraudAlerts)
#include "tst_fraud_alerts.moc"
