// Every page's loads go one way: an answer to a request sent before the answer already kept is
// dropped. Each row holds the page's first load at the server, lets a later load (Retry,
// pull-to-refresh, the reload after an action) answer first, then lets the first one answer: the
// page keeps showing the later answer.
#include "opened_page.h"

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "features/agents/agent_oversight_screen_state.h"
#include "features/agents/agents_screen_state.h"
#include "features/audit_log/audit_log_screen_state.h"
#include "features/branches/branches_screen_state.h"
#include "features/branches/expenses_screen_state.h"
#include "features/branches/supply_screen_state.h"
#include "features/chat/chat_list_screen_state.h"
#include "features/customers/customers_screen_state.h"
#include "features/dashboard/platform_dashboard_state.h"
#include "features/dashboard/role_dashboard_state.h"
#include "features/fraud_alerts/fraud_alerts_screen_state.h"
#include "features/kyc/kyc_management_screen_state.h"
#include "features/merchants/holdings_screen_state.h"
#include "features/merchants/merchants_screen_state.h"
#include "features/organizations/organizations_tab_state.h"
#include "features/organizations/shops_tab_state.h"
#include "features/reports/period_report_screen_state.h"
#include "features/shop/buy_airtime_screen_state.h"
#include "features/shop/merchant_dashboard_screen_state.h"
#include "features/shop/my_agencies_screen_state.h"
#include "features/shop/recent_payments_screen_state.h"
#include "features/shop/withdrawal_request_screen_state.h"
#include "features/transactions/transaction_list_screen_state.h"

#include <QMetaProperty>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using MakeOrdered = std::function<std::unique_ptr<ScreenState>()>;
// Wraps the construction of one state class in a factory, so rows for unrelated classes fit one
// table. Nothing is built while the row is described: the test calls the factory once its session
// is ready. `S` must be default constructible, since no arguments are passed.
template <class S> MakeOrdered ordered() {
  return [] { return std::unique_ptr<ScreenState>(std::make_unique<S>()); };
}

// One read of the page: its path and its answer, the record named after `mark`.
struct OrderedRead {
  // Registered with the fake backend for GET, so it must be the very path the page asks for; a
  // page that never asks for the first path fails the wait for its first request.
  std::string path;
  // Called with "Before" for the held answer and with "After" for every other one. A read that
  // plays no part in the comparison may ignore the mark.
  std::function<Json(const std::string &mark)> body;
};

// A page: who opens it, what it reads (the first read is the one held), and the text its first
// answer shows (`mark` "Before") and its later one ("After").
struct OrderedPage {
  // Empty when the page name was not known, which the test checks before anything else.
  MakeOrdered state;
  Json user;
  // Must not be empty for a known page, because the test takes `front()` as the held read. The
  // other reads are answered at once with their "After" body, so the telling text has to come from
  // the first one.
  std::vector<OrderedRead> reads;
  // Both are searched for as substrings of what `shownBy` returns, so neither may contain the
  // other, and each must be written as the state formats it: "Total Transactions 4321" on one
  // page, "4,321" on another.
  std::string before, after;
};

// `more` is taken by value, so the caller's object is left alone. The id and name are written last
// and win over equal keys in it.
Json namedAs(const char *id, const std::string &name, Json more = Json::object()) {
  more["id"] = id;
  more["name"] = name;
  return more;
}

// A figure that tells the two answers apart: 4,321 before, 8,765 after.
int figureOf(const std::string &mark) { return mark == "Before" ? 4321 : 8765; }

// The mark changes both the agency name and the balance, so the same body serves a page told apart
// by "Nile Express After" and one told apart by "8,765". `more` adds further top-level fields,
// such as a payments list.
Json orderedShop(const std::string &mark, Json more = Json::object()) {
  Json shop = {{"id", "sh-01"},
               {"name", "Konyo Konyo Traders"},
               {"payId", "4821730"},
               {"links", Json::array({{{"organizationId", "org-1"},
                                       {"organizationName", "Nile Express " + mark},
                                       {"balances", Json::array({{{"currency", "SSP"}, {"balance", figureOf(mark)}}})}}})}};
  // A key already in the shop is replaced whole, not merged: a `links` entry in `more` would drop
  // the marked agency and its balance.
  for (auto &[k, v] : more.items()) shop[k] = v;
  return shop;
}

// Each name needs its own branch in `orderedPage`. One without a branch yields an empty page, and
// its row fails at the first check instead of passing unnoticed.
const std::vector<std::string> kOrderedPages = {
    "transfers",      "branches",        "staff",         "staff oversight", "organizations",
    "platform shops", "merchants",       "holdings",      "customers",       "kyc",
    "fraud alerts",   "audit log",       "period report", "role dashboard",  "platform dashboard",
    "shop dashboard", "recent payments", "my agencies",   "withdrawals",     "chat contacts",
    "expenses",       "supply",          "buy airtime"};

// Looks the name up through a chain of ifs and fills `OrderedPage` by position: factory, user,
// reads, before, after. A change to the order of those fields has to be made in every branch here.
OrderedPage orderedPage(const std::string &name) {
  const auto read = [](std::string path, std::function<Json(const std::string &)> body) { return OrderedRead{std::move(path), body}; };
  // Makes a body that ignores the mark, for reads that must be answered but do not tell the two
  // loads apart. The Json is captured by copy because the returned function outlives this call.
  const auto fixed = [](Json body) { return [body](const std::string &) { return body; }; };
  // The ids tie in with other rows: `b1` is the branch given to the manager users and the
  // destination of the supply row, and `b2` is where that supply comes from.
  const Json branches = Json::array({namedAs("b1", "Juba Main"), namedAs("b2", "Wau Market")});
  // The lambda is needed because `orderedShop` takes two parameters: a default argument is not
  // part of a function's type, so the function itself would not fit a one-argument
  // `std::function`.
  const auto shop = [](const std::string &m) { return orderedShop(m); };
  if (name == "transfers")
    return {ordered<TransactionListScreenState>(),
            userJson("MANAGER", "b1"),
            {read("/transactions",
                  [](const std::string &m) {
                    return Json{{"transactions", Json::array({{{"id", "t1"},
                                                               {"txId", "TX-1"},
                                                               {"senderName", "Achol " + m},
                                                               {"recipientName", "Bol Garang"},
                                                               {"amount", 1500},
                                                               {"currency", "USD"},
                                                               {"status", "PENDING"}}})},
                                {"pages", 1}};
                  }),
             read("/branches", fixed(branches))},
            "Achol Before",
            "Achol After"};
  if (name == "branches")
    return {ordered<BranchesScreenState>(),
            userJson("ADMIN"),
            {read("/branches", [](const std::string &m) { return Json::array({namedAs("b1", "Juba " + m)}); })},
            "Juba Before",
            "Juba After"};
  // Both pages read `/agents` and share one body. They differ in the signed-in user and in the
  // branches list, which only the first of them is given here.
  if (name == "staff" || name == "staff oversight") {
    const auto agents = [](const std::string &m) {
      return Json::array({namedAs("a1", "Mary " + m, {{"role", "AGENT"}, {"branchId", "b1"}})});
    };
    if (name == "staff")
      return {ordered<AgentsScreenState>(),
              userJson("MANAGER", "b1"),
              {read("/agents", agents), read("/branches", fixed(branches))},
              "Mary Before",
              "Mary After"};
    return {ordered<AgentOversightScreenState>(), userJson("SUPER_ADMIN"), {read("/agents", agents)}, "Mary Before", "Mary After"};
  }
  if (name == "organizations")
    return {ordered<OrganizationsTabState>(),
            userJson("SUPER_ADMIN"),
            {read("/organizations", [](const std::string &m) { return Json::array({namedAs("o1", "Nile " + m)}); })},
            "Nile Before",
            "Nile After"};
  if (name == "platform shops")
    return {ordered<ShopsTabState>(),
            userJson("SUPER_ADMIN"),
            {read("/organizations/shops", [](const std::string &m) { return Json::array({namedAs("s1", "Bor Agro " + m)}); }),
             read("/merchants/integrations/available", fixed(Json::array()))},
            "Bor Agro Before",
            "Bor Agro After"};
  // One `/merchants` body serves both pages; only the first also gets an answer for the link
  // requests sent, an empty list.
  if (name == "merchants" || name == "holdings") {
    const auto merchants = [](const std::string &m) { return Json::array({namedAs("m1", "Yei Honey " + m, {{"payId", "3159264"}})}); };
    if (name == "merchants")
      return {ordered<MerchantsScreenState>(),
              userJson("ADMIN"),
              {read("/merchants", merchants), read("/merchants/link-requests/sent", fixed(Json::array()))},
              "Yei Honey Before",
              "Yei Honey After"};
    return {ordered<HoldingsScreenState>(), userJson("ADMIN"), {read("/merchants", merchants)}, "Yei Honey Before", "Yei Honey After"};
  }
  if (name == "customers")
    return {ordered<CustomersScreenState>(),
            userJson("MANAGER", "b1"),
            {read("/customers",
                  [](const std::string &m) {
                    return Json{{"customers", Json::array({namedAs("cu-1", "Nyakim " + m)})}, {"total", 1}, {"page", 1}, {"pages", 1}};
                  })},
            "Nyakim Before",
            "Nyakim After"};
  if (name == "kyc")
    return {ordered<KycManagementScreenState>(),
            userJson("SUPER_ADMIN"),
            {read("/kyc/links",
                  [](const std::string &m) {
                    return Json{
                        {"links", Json::array({{{"id", "k1"}, {"merchant_name", "Kator " + m}}})}, {"total", 1}, {"page", 1}, {"pages", 1}};
                  })},
            "Kator Before",
            "Kator After"};
  if (name == "fraud alerts")
    return {ordered<FraudAlertsScreenState>(),
            userJson("ADMIN"),
            {read("/fraud-alerts",
                  [](const std::string &m) {
                    return Json{{"alerts", Json::array({{{"id", "fa-1"}, {"type", "LOGIN"}, {"summary", "Kampala " + m}}})},
                                {"total", 1},
                                {"page", 1},
                                {"pages", 1}};
                  })},
            "Kampala Before",
            "Kampala After"};
  if (name == "audit log")
    return {ordered<AuditLogScreenState>(),
            userJson("ADMIN"),
            {read("/audit-logs",
                  [](const std::string &m) {
                    return Json{
                        {"logs",
                         Json::array({{{"id", "al-1"}, {"userName", "Deng " + m}, {"userRole", "MANAGER"}, {"action", "CREATE_USER"}}})},
                        {"pages", 1}};
                  })},
            "Deng Before",
            "Deng After"};
  // All three periods are answered, but only `/reports/daily`, listed first, is held and counted.
  // The row therefore depends on the page asking for the daily report when it opens.
  if (name == "period report") {
    const auto report = [](const std::string &m) {
      return Json{{"summary", {{"total", figureOf(m)}}}, {"byDay", Json::array()}, {"days", Json::array()}};
    };
    return {ordered<PeriodReportScreenState>(),
            userJson("MANAGER", "b1"),
            {read("/reports/daily", report), read("/reports/weekly", report), read("/reports/monthly", report)},
            "Total Transactions 4321",
            "Total Transactions 8765"};
  }
  // The expected text holds a label and its number. `shownText` puts a space between the
  // properties of a gadget, so a label directly followed by its value can be matched as one piece.
  if (name == "role dashboard")
    return {ordered<RoleDashboardState>(),
            userJson("MANAGER", "b1"),
            {read("/dashboard/stats",
                  [](const std::string &m) {
                    return Json{{"overall", {{"total", figureOf(m)}}}};
                  }),
             read("/merchants", fixed(Json::array()))},
            "Total Transactions 4321",
            "Total Transactions 8765"};
  if (name == "platform dashboard")
    return {ordered<PlatformDashboardState>(),
            userJson("SUPER_ADMIN"),
            {read("/dashboard/platform-stats",
                  [](const std::string &m) {
                    return Json{{"summary", {{"totalOrgs", 1}}}, {"companies", Json::array({namedAs("o1", "Sudd " + m)})}};
                  }),
             read("/reports/daily", fixed({{"summary", {{"total", 7}}}}))},
            "Sudd Before",
            "Sudd After"};
  // `/merchants/me` is answered with its "After" body from the start, so "Nile Express After"
  // would prove nothing here. The row looks for the organization name in the held link requests
  // instead.
  if (name == "shop dashboard")
    return {ordered<MerchantDashboardScreenState>(),
            userJson("COMPANY"),
            {read("/merchants/link-requests",
                  [](const std::string &m) {
                    return Json::array({{{"id", "lr-1"}, {"organization_name", "Sudd Valley " + m}, {"commission_rate", 1.5}}});
                  }),
             read("/merchants/me", shop)},
            "Sudd Valley Before",
            "Sudd Valley After"};
  if (name == "recent payments")
    return {ordered<RecentPaymentsScreenState>(),
            userJson("COMPANY"),
            {read("/merchants/me",
                  [](const std::string &m) {
                    // The payments go in through `more`, beside the usual shop fields, and the
                    // payer's name carries the mark.
                    return orderedShop(m, {{"payments", Json::array({{{"id", "mp-1"},
                                                                      {"referenceCode", "MP-1"},
                                                                      {"payerName", "James " + m},
                                                                      {"amount", 48000},
                                                                      {"commission", 1200},
                                                                      {"currency", "SSP"}}})}});
                  })},
            "James Before",
            "James After"};
  if (name == "my agencies")
    return {
        ordered<MyAgenciesScreenState>(), userJson("COMPANY"), {read("/merchants/me", shop)}, "Nile Express Before", "Nile Express After"};
  if (name == "withdrawals")
    return {ordered<WithdrawalRequestScreenState>(),
            userJson("COMPANY"),
            {read("/merchants/withdrawal-requests",
                  [](const std::string &m) {
                    // The code is what differs here, so the expected texts are the two codes and
                    // not a name ending in the mark.
                    return Json::array({{{"id", "wr-1"},
                                         {"code", m == "Before" ? "KX7Q2M" : "QM2L8E"},
                                         {"amount", 250},
                                         {"currency", "SSP"},
                                         {"status", "PENDING"}}});
                  }),
             read("/merchants/me", shop)},
            "KX7Q2M",
            "QM2L8E"};
  if (name == "chat contacts")
    return {ordered<ChatListScreenState>(),
            userJson("MANAGER", "b1"),
            {read("/messages/contacts",
                  [](const std::string &m) {
                    return Json::array({namedAs("u2", "Bol " + m, {{"role", "MANAGER"}})});
                  })},
            "Bol Before",
            "Bol After"};
  // The branch id in the path is the one given to the user, so the two have to change together.
  if (name == "expenses")
    return {ordered<ExpensesScreenState>(),
            userJson("MANAGER", "b1"),
            {read("/branches/b1/expenses",
                  [](const std::string &m) {
                    return Json::array({{{"id", "e-1"}, {"amount", 300}, {"currency", "SSP"}, {"description", "Fuel " + m}}});
                  }),
             read("/branches", fixed(branches))},
            "Fuel Before",
            "Fuel After"};
  // Here the amount carries the mark. `figureOf` gives 4321 or 8765, and the page is expected to
  // show it with a thousands separator, as "4,321" or "8,765".
  if (name == "supply")
    return {ordered<SupplyScreenState>(),
            userJson("MANAGER", "b1"),
            {read("/branches/supplies",
                  [](const std::string &m) {
                    return Json::array({{{"id", "s1"},
                                         {"fromBranchId", "b2"},
                                         {"toBranchId", "b1"},
                                         {"status", "PENDING"},
                                         {"amount", figureOf(m)},
                                         {"currency", "SSP"}}});
                  }),
             read("/branches", fixed(branches))},
            "4,321",
            "8,765"};
  if (name == "buy airtime")
    return {ordered<BuyAirtimeScreenState>(), userJson("COMPANY"), {read("/merchants/me", shop)}, "4,321", "8,765"};
  // An unknown name gives a page with an empty factory and no reads, which the test must reject
  // before it calls `front()`.
  return {};
}

// Declared ahead because `shownBy` calls it before its definition. The default depth stands only
// here, since C++ does not allow it to be repeated in the definition.
QString shownText(const QVariant &v, int depth = 0);

// Everything a state offers its page, as text: its properties, the cards and rows inside them,
// and the rows of its lists.
QString shownBy(const QObject *state) {
  QStringList out;
  const QMetaObject *mo = state->metaObject();
  // Goes through inherited properties too, and reading each one runs its getter, so the text is
  // what the state offers at this moment.
  for (int i = 0; i < mo->propertyCount(); ++i) out << shownText(mo->property(i).read(state));
  // Lists need a pass of their own because `shownText` does not follow pointers to objects.
  // `findChildren` searches recursively, so models owned by nested child objects are included.
  for (const KeyedListModel *rows : state->findChildren<KeyedListModel *>()) out << shownText(rows->rows());
  return out.join(QLatin1Char('\n'));
}

// Turns a value into text by its type, going into gadgets, maps and lists and joining the parts
// with spaces. The order of the tests matters: the plain `toString()` at the end is only for
// values that none of the earlier cases took.
QString shownText(const QVariant &v, int depth) {
  // The top value has depth 0 and each nesting adds one, so levels 0 to 8 are read and anything
  // deeper gives empty text. This bounds the recursion for values that contain their own kind.
  if (depth > 8 || !v.isValid()) return {};
  const QMetaType type = v.metaType();
  if (type.flags().testFlag(QMetaType::IsGadget) && type.metaObject()) {
    QStringList out;
    const QMetaObject *mo = type.metaObject();
    // `readOnGadget` needs the address of the gadget itself, which `constData()` gives without
    // copying the value out of the variant.
    for (int i = 0; i < mo->propertyCount(); ++i) out << shownText(mo->property(i).readOnGadget(v.constData()), depth + 1);
    return out.join(QLatin1Char(' '));
  }
  if (type.id() == QMetaType::QVariantMap) {
    QStringList out;
    // Only the values are taken, in key order. A text that appears merely as a key is not found.
    for (const QVariant &x : v.toMap()) out << shownText(x, depth + 1);
    return out.join(QLatin1Char(' '));
  }
  if (type.id() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(' '));
  // Strings are kept out of the list case so that they reach `toString()` whole.
  if (type.id() != QMetaType::QString && v.canConvert<QVariantList>()) {
    QStringList out;
    for (const QVariant &x : v.value<QVariantList>()) out << shownText(x, depth + 1);
    return out.join(QLatin1Char(' '));
  }
  // Pointers to objects are not followed, which also keeps a property pointing back to its owner
  // from sending the search in circles.
  if (type.flags().testFlag(QMetaType::PointerToQObject)) return {};
  return v.toString();
}

// `invokeMethod` returns false when the state has no invokable method of that name, so a state
// with an `open` of its own is started through it and the others through `load`.
void openOrdered(ScreenState &state) {
  if (!QMetaObject::invokeMethod(&state, "open")) QMetaObject::invokeMethod(&state, "load");
}

}  // namespace

// The held answer blocks the thread it runs on, while the test goes on spinning its event loop and
// expects a second request to be answered meanwhile. This works only as long as the backend runs
// its handlers off the test's thread and more than one at a time.
class TestNewestAnswers : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The later load is the page's own (Retry, pull-to-refresh), or, on a page that reloads itself,
  // its background reload.
  void anOlderAnswerIsDropped_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("silent");
    // The 23 pages each get a row with an explicit second load, and the loop below adds 5
    // background rows, 28 in all. A page may be added to the second list only if it reloads
    // itself, or its row will wait in vain for a second request.
    for (const std::string &name : kOrderedPages) QTest::newRow(name.c_str()) << QString::fromStdString(name) << false;
    for (const char *name : {"branches", "merchants", "role dashboard", "shop dashboard", "chat contacts"})
      QTest::addRow("%s, in the background", name) << QString::fromLatin1(name) << true;
  }
  void anOlderAnswerIsDropped() {
    QFETCH(QString, name);
    QFETCH(bool, silent);
    const OrderedPage p = orderedPage(name.toStdString());
    QVERIFY(p.state);
    FakeBackend backend;
    // The test sets `release` and the handler waits on it; the handler sets `firstAnswered` and
    // the test waits on that. They are atomic because the two sides run on different threads.
    std::atomic<bool> release{false}, firstAnswered{false};
    // Counts requests for the held path only, not for the page's other reads.
    std::atomic<int> calls{0};
    // the loads asked once the first is let go wait until the end: its answer comes in last
    struct Finished {
      std::atomic<bool> done{false};
      ~Finished() { done = true; }
    } finished;
    // Polls every 5 ms and gives up after 20 seconds, so a failed check cannot leave a handler
    // waiting forever. It does not report which of the two ended the wait.
    const auto waitUntil = [](const std::atomic<bool> &flag) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // Every path gets its "After" answer first. For the held path this is replaced by the handler
    // registered next, so the two registrations must stay in this order.
    for (const OrderedRead &r : p.reads) backend.onData("GET", r.path, r.body("After"));
    const OrderedRead held = p.reads.front();
    backend.on("GET", held.path, [&](const FakeBackend::Request &) {
      // The increment is atomic, so exactly one request sees 1 and is held. The second sees 2 and,
      // with `release` still false, is answered at once with "After".
      if (++calls > 1) {
        // Without this wait a background reload could hide a failure: at 40 ms apart, several
        // would fit into the 200 ms pause at the end, and their "After" could cover a wrongly kept
        // "Before".
        if (release) waitUntil(finished.done);
        return FakeBackend::data(held.body("After"));
      }
      waitUntil(release);
      // Set before the answer is returned, so it tells the test that the answer is on its way, not
      // that the page has received it.
      firstAnswered = true;
      return FakeBackend::data(held.body("Before"));
    });
    Timing timing = SignedIn::shortTiming();
    // 40 ms brings the second load without any call from the test. The hour in the other rows
    // keeps background reloads out, so the second request there is the one the test asks for.
    if (silent)
      timing.silentReload = std::chrono::milliseconds(40);
    else
      timing.silentReload = std::chrono::hours(1);
    SignedIn session(backend, p.user, timing);
    QVERIFY(session.ready());
    // Declared after the session and so destroyed before it, while the container it was given
    // still exists.
    std::unique_ptr<ScreenState> state = p.state();
    state->setContainer(&session.t.container);
    openOrdered(*state);
    // The first request must have reached the server before another load is sent. Otherwise the
    // later one could be counted as number 1 and be the one held.
    QTRY_VERIFY(calls >= 1);
    // a later load, answered while the first is held
    if (!silent) QVERIFY(QMetaObject::invokeMethod(state.get(), "load"));
    const QString after = QString::fromStdString(p.after), before = QString::fromStdString(p.before);
    // The count shows that a second request was made, and the text that its answer was kept. The
    // 10 second limit is shorter than the 20 seconds the first answer can be held.
    QTRY_VERIFY2_WITH_TIMEOUT(calls >= 2 && shownBy(state.get()).contains(after), qPrintable(shownBy(state.get())), 10000);
    release = true;
    QTRY_VERIFY(firstAnswered);
    QTest::qWait(200);  // nothing more happens: the first answer, come in last, is dropped
    // Read once, so both conditions and the failure message speak of the same moment.
    const QString shown = shownBy(state.get());
    QVERIFY2(shown.contains(after) && !shown.contains(before), qPrintable(shown));
    // Dropping the answer must still leave the page settled: a load that ended without being
    // counted as finished would show here as endless loading.
    QVERIFY2(!state->loading() && !state->hasError(), qPrintable(state->error()));
  }
};

// Supplies `main` with an application object and event loop, which the waits above need. The moc
// file is included after it because a class with `Q_OBJECT` is declared in this source file and
// not in a header.
QTEST_MAIN(TestNewestAnswers)
#include "tst_newest_answers.moc"
