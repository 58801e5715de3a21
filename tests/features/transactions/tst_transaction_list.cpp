//! ctest-variant: juba TZ=Africa/Juba
#include "../opened_page.h"
#include "core/router/router.h"
#include "features/transactions/transaction_list_screen_state.h"
#include "models/transaction.h"

#include <QSignalSpy>
#include <QtTest>

// The transfer list's requests for every filter, the view switch that starts afresh, the newest
// answer winning, and what each role sees.
namespace {

using ListState = TransactionListScreenState;

// Drives the transaction list state against a fake backend and checks both the request targets
// that backend recorded and the values the state then shows. Apart from the row-formatting test,
// each test builds its own backend, signs a user in through OpenedList, and calls open() before
// anything else, so no state passes between tests. After an action the test waits for loading() to
// drop, then reads the newest list request or the model. Replies can be re-registered in mid-test,
// which is how slow and failing answers are staged.
Json transfer(const char *id, const char *sender, bool creator = true) {
  Json t = {{"id", id},
            {"txId", std::string("TX-") + id},
            {"senderName", sender},
            {"recipientName", "Bol Garang"},
            {"amount", 1500},
            {"currency", "USD"},
            {"status", "SENT"},
            {"createdAt", "2026-03-05T10:15:00Z"}};
  // The key is left out altogether rather than sent empty, which is the case rows() needs for a
  // subtitle without a creator.
  if (creator) t["createdByName"] = "Mary Kiden";
  return t;
}

// The reply says page 1 whichever page was asked for; only the number of pages varies between
// callers.
Json page(Json transfers, int pages = 1) { return {{"transactions", std::move(transfers)}, {"total", 1}, {"page", 1}, {"pages", pages}}; }

// The order matters: index 0 in the drop-down is "All branches", so chooseBranch(1) means b1 and
// chooseBranch(2) means b2.
const Json kListBranches = Json::array({{{"id", "b1"}, {"name", "Juba Main"}}, {{"id", "b2"}, {"name", "Wau Market"}}});

// The list's state for a user, opened on a view, against a server that answers every list
// request with three pages of one transfer.
struct OpenedList {
  // The replies and the starting view are set here, before open() sends the first load. Three
  // pages leave nextPage() somewhere to go. A test that wants other answers registers them after
  // this constructor, or they would be replaced.
  OpenedList(FakeBackend &backend, const Json &user, const char *view = "sending") : session(backend, user) {
    backend.onData("GET", "/transactions", page(Json::array({transfer("t1", "Achol Deng")}), 3));
    backend.onData("GET", "/branches", kListBranches);
    state.setInitialView(view);
  }
  // False means either that sign-in failed or that the first load did not end in time, so callers
  // wrap it in QVERIFY and stop there.
  bool open() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.open();
    return settled();
  }
  // Returns at once when nothing is loading, so it is useful only after a call that has already
  // started its load. It watches the transfer load alone; branches need a wait of their own.
  bool settled() {
    (void)QTest::qWaitFor([this] { return !state.loading(); }, 5000);
    // The flag is read again instead of using the wait's result, so a timeout after five seconds
    // comes back as false.
    return !state.loading();
  }
  // Declared before the state so that it is built first and destroyed last: the state is handed a
  // pointer to this session's container.
  SignedIn session;
  ListState state;
};

// The page's newest list request; the arrival check's own look at received transfers (fifty at a
// time, sent at sign-in) can land after it on a slow machine and is not the page's.
QString lastList(const FakeBackend &backend) {
  // Walks from newest to oldest. The list's own requests carry limit=20, so the limit=50 pattern
  // cannot hide one of them. A null string means no list request was recorded.
  const auto r = requestsUnder(backend, "/transactions");
  for (auto it = r.rbegin(); it != r.rend(); ++it)
    if (it->target.find("limit=50&view=receiving&status=SENT") == std::string::npos) return QString::fromStdString(it->target);
  return QString();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestTransactionList : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void filtersAsSent_data() {
    // The first word of a filter names the action and the rest is its argument. Targets are
    // compared as whole strings, so parameter order and percent-encoding count too: the comma in
    // PENDING,SENT must appear as %2C.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("target");
    QTest::newRow("opening") << ""
                             << "/api/transactions?page=1&limit=20&view=sending";
    QTest::newRow("all statuses") << "status 0"
                                  << "/api/transactions?page=1&limit=20&view=sending";
    QTest::newRow("pending asks for sent too") << "status 1"
                                               << "/api/transactions?page=1&limit=20&view=sending&status=PENDING%2CSENT";
    QTest::newRow("received") << "status 2"
                              << "/api/transactions?page=1&limit=20&view=sending&status=RECEIVED";
    QTest::newRow("cancelled") << "status 3"
                               << "/api/transactions?page=1&limit=20&view=sending&status=CANCELLED";
    QTest::newRow("search trimmed") << "search  Deng  "
                                    << "/api/transactions?page=1&limit=20&view=sending&search=Deng";
    QTest::newRow("blank search left out") << "search    "
                                           << "/api/transactions?page=1&limit=20&view=sending";
    QTest::newRow("from date with zeros") << "from 2024-03-05"
                                          << "/api/transactions?page=1&limit=20&view=sending&startDate=2024-03-05";
    QTest::newRow("to date") << "to 2026-12-01"
                             << "/api/transactions?page=1&limit=20&view=sending&endDate=2026-12-01";
    QTest::newRow("branch") << "branch 2"
                            << "/api/transactions?page=1&limit=20&view=sending&branchId=b2";
    QTest::newRow("all branches") << "branch 0"
                                  << "/api/transactions?page=1&limit=20&view=sending";
    QTest::newRow("next page") << "next"
                               << "/api/transactions?page=2&limit=20&view=sending";
  }
  void filtersAsSent() {
    QFETCH(QString, filter);
    QFETCH(QString, target);
    FakeBackend backend;
    OpenedList s(backend, userJson("ADMIN"));
    QVERIFY(s.open());
    // The branches come in a separate answer that settled() does not wait for, and "branch 2"
    // needs the second one to be present.
    QTRY_VERIFY(s.state.showBranchFilter());
    // Takes everything after the first space: "status 1" gives "1", and a filter with no space
    // gives an empty string.
    const QString arg = filter.section(' ', 1);
    // The empty filter of the "opening" row matches no case, so that row checks the request sent
    // by open() itself.
    if (filter.startsWith("status"))
      s.state.chooseStatus(arg.toInt());
    else if (filter.startsWith("search")) {
      // Skips the seven characters of "search " and keeps the other spaces, so the state receives
      // " Deng  " and has to trim it itself.
      s.state.setSearch(filter.mid(7));
      s.state.submitSearch();
    } else if (filter.startsWith("from"))
      s.state.pickFrom(QDateTime(QDate::fromString(arg, Qt::ISODate), QTime(0, 0)));
    else if (filter.startsWith("to"))
      s.state.pickTo(QDateTime(QDate::fromString(arg, Qt::ISODate), QTime(0, 0)));
    else if (filter.startsWith("branch"))
      s.state.chooseBranch(arg.toInt());
    else if (filter == "next")
      s.state.nextPage();
    QVERIFY(s.settled());
    QCOMPARE(lastList(backend), target);
  }

  // Typing sends nothing; the search text goes out with the next load.
  void typingAloneDoesNotLoad() {
    FakeBackend backend;
    OpenedList s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.open());
    const size_t before = requestsUnder(backend, "/transactions").size();
    s.state.setSearch("Achol");
    // Gives the event loop time to deliver a stray request; comparing at once could miss one.
    QTest::qWait(50);
    QCOMPARE(requestsUnder(backend, "/transactions").size(), before);
  }

  // Every filter set on page 2, then the switch: everything cleared, page 1 of the other view.
  void switchingViewsStartsAfresh() {
    FakeBackend backend;
    OpenedList s(backend, userJson("ADMIN"));
    QVERIFY(s.open());
    QTRY_VERIFY(s.state.showBranchFilter());
    // Not submitted: the text is carried along by the load that chooseStatus() starts.
    s.state.setSearch("Deng");
    s.state.chooseStatus(1);
    s.state.chooseBranch(1);
    s.state.pickFrom(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    s.state.pickTo(QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    QVERIFY(s.settled());
    // Paging comes last, after the filtered load has settled, so that the next request carries
    // page=2 together with every filter.
    s.state.nextPage();
    QVERIFY(s.settled());
    QCOMPARE(s.state.page(), 2);
    // The parameters have a fixed order of their own: the branch was chosen before the dates but
    // is written after them.
    QCOMPARE(lastList(backend), QStringLiteral("/api/transactions?page=2&limit=20&view=sending&search=Deng&status=PENDING%2CSENT"
                                               "&startDate=2026-03-01&endDate=2026-03-09&branchId=b1"));
    QCOMPARE(s.state.fromText(), QStringLiteral("Mar 1, 2026"));

    // A spy records only signals emitted after it is created, so it must exist before the switch.
    QSignalSpy cleared(&s.state, &ListState::originPickerCleared);
    s.state.switchView("receiving");
    QVERIFY(s.settled());
    QCOMPARE(lastList(backend), QStringLiteral("/api/transactions?page=1&limit=20&view=receiving"));
    QCOMPARE(s.state.page(), 1);
    QCOMPARE(s.state.view(), QStringLiteral("receiving"));
    QCOMPARE(s.state.title(), QStringLiteral("Receiving"));
    QCOMPARE(s.state.search(), QString());
    QCOMPARE(s.state.statusIndex(), 0);
    QCOMPARE(s.state.branchIndex(), 0);
    QCOMPARE(s.state.fromText(), QStringLiteral("From"));
    QCOMPARE(s.state.toText(), QStringLiteral("To"));
    QCOMPARE(cleared.size(), 1);

    // The origin travels as originBranchId, a different parameter from the branchId of the branch
    // drop-down.
    s.state.chooseOrigin("b2");
    QVERIFY(s.settled());
    QCOMPARE(lastList(backend), QStringLiteral("/api/transactions?page=1&limit=20&view=receiving&originBranchId=b2"));
    // A null value clears the origin, and the parameter disappears from the request instead of
    // being sent empty.
    s.state.chooseOrigin(QVariant::fromValue(nullptr));
    QVERIFY(s.settled());
    QCOMPARE(lastList(backend), QStringLiteral("/api/transactions?page=1&limit=20&view=receiving"));
  }

  // Three loads at once: the last one asked fills the page, whatever answers last.
  void newestLoadWins() {
    FakeBackend backend;
    OpenedList s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.open());
    // Replaces the constructor's reply and names the single transfer after the status asked for,
    // so the row on screen tells which answer filled it. The page count tells as well: 1 for
    // RECEIVED, 5 for the others. The query is already decoded here, hence the plain comma in
    // "PENDING,SENT".
    backend.on("GET", "/transactions", [](const FakeBackend::Request &r) {
      const auto status = r.query.find("status");
      const std::string which = status == r.query.end() ? "none" : status->second;
      FakeBackend::Reply reply =
          FakeBackend::data(page(Json::array({transfer(which.c_str(), which.c_str())}), which == "RECEIVED" ? 1 : 5));
      if (which == "PENDING,SENT") reply.delayMs = 400;
      return reply;
    });
    s.state.chooseStatus(1);  // slow
    s.state.chooseStatus(2);  // fast, newest
    QVERIFY(s.settled());
    // Must outlast the 400 ms delay. If the late answer were applied, the id would read
    // "PENDING,SENT" and pages() would be 5.
    QTest::qWait(600);  // the slow answer arrives and is dropped
    QCOMPARE(s.state.transfersModel()->count(), 1);
    QCOMPARE(s.state.transfersModel()->at(0).value("id").toString(), QStringLiteral("RECEIVED"));
    QCOMPARE(s.state.pages(), 1);
    QVERIFY(!s.state.loading());
  }

  void rows() {
    // rowOf() is static and works from the transaction alone, so no backend or session is needed.
    QVariantMap row = ListState::rowOf(Transaction::fromJson(transfer("t1", "Achol Deng")));
    QCOMPARE(row.value("title").toString(), QStringLiteral("Achol Deng → Bol Garang"));
    QCOMPARE(row.value("subtitle").toString(), QStringLiteral("TX-t1 · Mar 5, 2026 · Mary Kiden"));
    QCOMPARE(row.value("amount").toString(), QStringLiteral("USD 1,500"));
    QCOMPARE(row.value("status").toString(), QStringLiteral("SENT"));
    // no creator, no trailing separator
    row = ListState::rowOf(Transaction::fromJson(transfer("t2", "Ayen", false)));
    QCOMPARE(row.value("subtitle").toString(), QStringLiteral("TX-t2 · Mar 5, 2026"));
  }

  // What each role sees: the administrator's branch drop-down and no "+", the receiving view's
  // origin picker once the branches have come.
  void whatEachRoleSees_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("branchFilter");
    QTest::addColumn<bool>("originPicker");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("branchesFetched");
    // The last column follows from the others: branches are fetched when either the drop-down or
    // the origin picker needs them. The administrator therefore fetches on both views, the agent
    // on receiving, and the manager on sending not at all.
    QTest::newRow("admin sending") << "ADMIN"
                                   << "sending" << true << false << false << true;
    QTest::newRow("admin receiving") << "ADMIN"
                                     << "receiving" << true << true << false << true;
    QTest::newRow("manager sending") << "MANAGER"
                                     << "sending" << false << false << true << false;
    QTest::newRow("agent receiving") << "AGENT"
                                     << "receiving" << false << true << true << true;
    QTest::newRow("platform administrator") << "SUPER_ADMIN"
                                            << "sending" << false << false << true << false;
  }
  void whatEachRoleSees() {
    QFETCH(QString, role);
    QFETCH(QString, view);
    QFETCH(bool, branchFilter);
    QFETCH(bool, originPicker);
    QFETCH(bool, add);
    QFETCH(bool, branchesFetched);
    FakeBackend backend;
    // Only managers and agents belong to a branch; the two administrator roles get none. The byte
    // arrays behind constData() live until this declaration ends, so the pointers must not be kept
    // beyond it.
    OpenedList s(backend, userJson(role.toUtf8().constData(), role == "MANAGER" || role == "AGENT" ? "b1" : nullptr),
                 view.toUtf8().constData());
    QVERIFY(s.open());
    // Lets a branch answer arrive where one is expected, and gives an unwanted request time to
    // show up where none is.
    QTest::qWait(50);
    QCOMPARE(s.state.showBranchFilter(), branchFilter);
    QCOMPARE(s.state.showOriginPicker(), originPicker);
    QCOMPARE(s.state.showAdd(), add);
    QCOMPARE(!branchRequests(backend).empty(), branchesFetched);
    QCOMPARE(s.state.emptyText(),
             view == "sending" ? QStringLiteral("No outgoing transactions found") : QStringLiteral("No incoming transactions found"));
    if (branchFilter) QCOMPARE(s.state.branchLabels(), QStringList({"All branches", "Juba Main", "Wau Market"}));
  }

  // A manager switching to receiving fetches the branches once; a failed fetch hides the picker.
  void branchesForTheReceivingView() {
    FakeBackend backend;
    OpenedList s(backend, userJson("MANAGER", "b1"));
    // Has to follow the constructor, which registers a working reply, and precede the switch.
    // Opening on sending is unaffected, since a manager fetches no branches there.
    backend.onJson("GET", "/branches", 500, {{"success", false}, {"message", "down"}});
    QVERIFY(s.open());
    s.state.switchView("receiving");
    QVERIFY(s.settled());
    QTRY_COMPARE(branchRequests(backend).size(), size_t(1));
    QVERIFY(!s.state.showOriginPicker());
    backend.onData("GET", "/branches", kListBranches);
    // A failure is not remembered: coming back to receiving asks again, which makes the second
    // request.
    s.state.switchView("sending");
    s.state.switchView("receiving");
    QTRY_VERIFY(s.state.showOriginPicker());
    QCOMPARE(branchRequests(backend).size(), size_t(2));
    // After a success the branches are kept, so the same round trip leaves the count at 2.
    s.state.switchView("sending");
    s.state.switchView("receiving");
    QVERIFY(s.settled());
    QCOMPARE(branchRequests(backend).size(), size_t(2));
  }

  // The date pickers offer 2020-01-01 to today and start on the chosen day, else today.
  void datePickers() {
    FakeBackend backend;
    OpenedList s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.open());
    QCOMPARE(s.state.firstDate().date(), QDate(2020, 1, 1));
    // Today comes from the session's clock, converted to local time, so the expected day is taken
    // from the same source.
    const QDate today = s.session.t.clock->now().toLocalTime().date();
    QCOMPARE(s.state.lastDate().date(), today);
    QCOMPARE(s.state.fromInitial().date(), today);
    s.state.pickTo(QDateTime(QDate(2025, 7, 4), QTime(0, 0)));
    QCOMPARE(s.state.toInitial().date(), QDate(2025, 7, 4));
    // Years are padded to four digits, so 987 becomes "0987"; no date gives an empty optional, not
    // an empty text.
    QCOMPARE(ListState::dayText(QDate(987, 1, 2)), std::optional<QString>("0987-01-02"));
    QCOMPARE(ListState::dayText(std::nullopt), std::optional<QString>());
  }

  // A failed load shows the message; the rows and pages held before stay.
  void failureKeepsTheRows() {
    FakeBackend backend;
    OpenedList s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.open());
    QCOMPARE(s.state.pages(), 3);
    // Registered after open(), so that page 1 is already held when the request for the next page
    // fails.
    backend.onJson("GET", "/transactions", 400, {{"success", false}, {"message", "Dates must be written as YYYY-MM-DD"}});
    s.state.nextPage();
    QVERIFY(s.settled());
    QCOMPARE(s.state.error(), QStringLiteral("Dates must be written as YYYY-MM-DD"));
    QCOMPARE(s.state.transfersModel()->count(), 1);
    QCOMPARE(s.state.pages(), 3);
  }

  // A row opens its transfer on top; back on the list, it reloads.
  void rowOpensAndReloadsOnReturn() {
    FakeBackend backend;
    OpenedList s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.open());
    Router &router = s.session.t.container.read(routerProvider);
    router.go("/transactions/sending");
    // Counted after the router has moved to the list, so the difference of one below belongs to
    // the return from the transfer.
    const size_t before = requestsUnder(backend, "/transactions").size();
    // The slash in the id must be encoded as %2F, or it would split the route into two path
    // segments.
    s.state.openTransfer("t/1");
    QTRY_COMPARE(router.location(), QStringLiteral("/transactions/t%2F1"));
    router.pop();
    QVERIFY(s.settled());
    // The reload may not have started when settled() looks, so the count is polled.
    QTRY_COMPARE(requestsUnder(backend, "/transactions").size(), before + 1);
    s.state.newTransfer();
    QTRY_COMPARE(router.location(), QStringLiteral("/transactions/new"));
  }
};

// Supplies main() for the test program. The moc output is included below it because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_MAIN(TestTransactionList)
#include "tst_transaction_list.moc"
