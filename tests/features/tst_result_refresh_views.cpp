// Every page that warns of an unknown outcome, in a window: while the reload of the figure or list
// the warning names has not come in, "Could not be refreshed" and Retry stand beside it, what was
// shown before stays under the note, and nothing below moves when the note shows; once an answer
// comes in the note goes and the server's figure shows.
#include "core/router/router.h"
#include "core/screen/outcome_ledger.h"
#include "core/screen/sheet_state.h"
#include "demo_session.h"
#include "features/branches/expense_form_sheet_state.h"
#include "features/branches/supply_request_sheet_state.h"
#include "features/branches/supply_screen_state.h"
#include "features/merchants/merchant_detail_screen_state.h"
#include "features/merchants/redeem_withdrawal_screen_state.h"
#include "features/shop/buy_airtime_screen_state.h"
#include "features/shop/pay_with_zarvo_screen_state.h"
#include "features/shop/send_money_screen_state.h"
#include "features/shop/withdrawal_request_screen_state.h"
#include "features/transactions/create_transaction_screen_state.h"
#include "features/transactions/transaction_detail_screen_state.h"
#include "opened_page.h"
#include "page_host.h"

#include <QQmlProperty>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "app/qml_module.h"

namespace {

Json refreshShop(double ssp) {
  return {{"id", "sh-01"},
          {"name", "Konyo Konyo Traders"},
          {"payId", "4821730"},
          {"links", Json::array({{{"organizationId", "org-1"},
                                  {"organizationName", "Nile Express"},
                                  {"balances", Json::array({{{"currency", "SSP"}, {"balance", ssp}}})}}})}};
}

Json refreshTransfer(const char *status) {
  return {
      {"id", "t1"}, {"txId", "TX-1"},    {"senderName", "Achol Deng"}, {"recipientName", "Bol Garang"}, {"amount", 1000},
      {"fee", 50},  {"currency", "SSP"}, {"status", status},           {"branchId", "b-origin"},        {"destinationBranchId", "b-dest"}};
}

template <class S> S *stateOf(QObject *root) { return root ? root->findChild<S *>() : nullptr; }

// The PIN asked before the request, where one is.
void givePin(PinConfirmDialogState *pin) {
  if (!pin || !QTest::qWaitFor([pin] { return pin->isOpen(); }, 5000)) return;
  pin->setPin("1234");
  pin->submit();
}

// One page: the server's answers before and after the change, the way to the request, and where
// the page shows what the warning names.
struct RefreshPage {
  QString page;
  QVariantMap props;
  Json user;
  std::string method, path;
  // the reads that show the result; the first is the one the page sends after the outcome
  std::vector<std::string> reloads;
  std::function<void(FakeBackend &, bool after)> serve;
  // from the opened page to the request; false when the page never got there
  std::function<bool(PageHost &, QQuickItem *page)> act;
  QString note;
  QString before, after;   // texts of the figure or list row, as the server had them and has them
  QString button;          // the page's main button, which must not move
  bool beforeGoes = true;  // false for a list the change adds to
  // what the page needs shown before the server stops answering (an option picked)
  std::function<bool(PageHost &)> ready = {};
  // the item that shows the figure, and its property, where its text is not the figure's
  QString figure = {};
  const char *figureProperty = "text";
};

RefreshPage refreshPage(const QString &name) {
  const Json shop = userJson("COMPANY");
  if (name == "send money")
    return {"SendMoneyScreen",
            {},
            shop,
            "POST",
            "/merchants/send",
            {"/merchants/me"},
            [](FakeBackend &b, bool after) {
              b.onData("GET", "/merchants/me", refreshShop(after ? 400 : 500));
              b.onData("GET", "/merchants/lookup-peer/3159264",
                       {{"id", "sh-02"},
                        {"name", "Munuki Pharmacy"},
                        {"payId", "3159264"},
                        {"sharedAgencies", Json::array({{{"id", "org-1"}, {"name", "Nile Express"}}})}});
            },
            [](PageHost &host, QQuickItem *page) {
              auto *s = stateOf<SendMoneyScreenState>(page);
              if (!s || !host.type("payIdField", "3159264")) return false;
              host.press(Qt::Key_Return);
              if (!host.waitFor("amountField") || !host.type("amountField", "100") || !host.click("sendButton")) return false;
              if (!host.click("confirmSend")) return false;
              givePin(s->pinDialog());
              return true;
            },
            "balanceRefresh",
            "Available balance: SSP 500",
            "Available balance: SSP 400",
            "sendButton"};
  if (name == "bill")
    return {"PayWithZarvoScreen",
            {},
            shop,
            "POST",
            "/merchants/pay-bill",
            {"/merchants/me"},
            [](FakeBackend &b, bool after) {
              b.onData("GET", "/merchants/me", refreshShop(after ? 450 : 500));
              b.onData("GET", "/merchants/bill-connectors",
                       Json::array({{{"key", "equator_power"}, {"label", "Equator Power"}, {"accountFieldLabel", "Meter Number"}}}));
            },
            [](PageHost &host, QQuickItem *) {
              return host.type("accountField", "04512345678") && host.type("billAmount", "50") && host.click("payBillButton");
            },
            "billRefresh",
            "SSP 500 available",
            "SSP 450 available",
            "payBillButton",
            true,
            [](PageHost &host) { return host.click("option_bill") && host.waitFor("billAvailable") && host.loaded(); }};
  if (name == "airtime")
    return {"BuyAirtimeScreen",
            {},
            shop,
            "POST",
            "/merchants/pay-bill",
            {"/merchants/me"},
            [](FakeBackend &b, bool after) { b.onData("GET", "/merchants/me", refreshShop(after ? 450 : 500)); },
            [](PageHost &host, QQuickItem *) {
              return host.type("phoneField", "929123456") && host.type("airtimeAmount", "50") && host.click("buyAirtimeButton") &&
                     host.click("airtimeConfirmBuy");
            },
            "airtimeRefresh",
            "SSP 500 available",
            "SSP 450 available",
            "buyAirtimeButton"};
  if (name == "withdrawal request")
    return {"WithdrawalRequestScreen",
            {},
            shop,
            "POST",
            "/merchants/withdrawal-requests",
            {"/merchants/me", "/merchants/withdrawal-requests"},
            [](FakeBackend &b, bool after) {
              b.onData("GET", "/merchants/me", refreshShop(after ? 400 : 500));
              b.onData("GET", "/merchants/withdrawal-requests", Json::array());
            },
            [](PageHost &host, QQuickItem *) { return host.type("withdrawAmount", "100") && host.click("requestButton"); },
            "balanceRefresh",
            "SSP 500 available",
            "SSP 400 available",
            "requestButton"};
  if (name == "transfer page")
    return {"TransactionDetailScreen",
            {{"transactionId", "t1"}},
            userJson("AGENT", "b-origin"),
            "PUT",
            "/transactions/t1/status",
            {"/transactions/t1"},
            [](FakeBackend &b, bool after) { b.onData("GET", "/transactions/t1", refreshTransfer(after ? "SENT" : "PENDING")); },
            [](PageHost &host, QQuickItem *page) {
              auto *s = stateOf<TransactionDetailScreenState>(page);
              if (!s || !host.click("markSentButton")) return false;
              givePin(s->pinDialog());
              return true;
            },
            "transferRefresh",
            "PENDING",
            "SENT",
            "",
            true,
            {},
            "transferStatus",
            "status"};
  if (name == "redeem withdrawal")
    return {"RedeemWithdrawalScreen",
            {},
            userJson("AGENT", "b-1"),
            "POST",
            "/merchants/withdrawal-requests/KX7Q2M/redeem",
            {"/merchants/m-konyo/withdrawal-requests"},
            [](FakeBackend &b, bool after) {
              b.onData("GET", "/merchants", Json::array({{{"id", "m-konyo"}, {"name", "Konyo Konyo Traders"}, {"payId", "4821730"}}}));
              b.onData("GET", "/merchants/m-konyo/withdrawal-requests",
                       after ? Json::array()
                             : Json::array(
                                   {{{"id", "wr-3"}, {"code", "KX7Q2M"}, {"amount", 250000}, {"currency", "SSP"}, {"status", "PENDING"}}}));
            },
            [](PageHost &host, QQuickItem *page) {
              auto *s = stateOf<RedeemWithdrawalScreenState>(page);
              if (!s || !host.type("codeField", "KX7Q2M") || !host.click("redeemButton")) return false;
              givePin(s->pinDialog());
              return true;
            },
            "pendingRefresh",
            "SSP 250,000",
            "No pending withdrawal codes for this business.",
            "redeemButton",
            true,
            [](PageHost &host) {
              return host.type("businessSearch", "Konyo") && host.click("match_m-konyo") && host.waitFor("pendingList") && host.loaded();
            }};
  if (name == "merchant page")
    return {"MerchantDetailScreen",
            {{"merchantId", "m-1"}},
            userJson("AGENT", "b-1"),
            "POST",
            "/merchants/withdrawal-requests/KX7Q2M/redeem",
            {"/merchants/m-1"},
            [](FakeBackend &b, bool after) {
              Json withdrawals = Json::array({{{"id", "w-1"}, {"amount", 1500}, {"currency", "SSP"}}});
              if (after) withdrawals.push_back({{"id", "w-2"}, {"amount", 2500}, {"currency", "SSP"}, {"code", "KX7Q2M"}});
              b.onData("GET", "/merchants/m-1",
                       {{"id", "m-1"},
                        {"name", "Konyo Konyo Traders"},
                        {"payId", "4821730"},
                        {"balances", Json::array()},
                        {"payments", Json::array()},
                        {"withdrawals", withdrawals}});
            },
            [](PageHost &host, QQuickItem *page) {
              if (!host.click("redeemCodeButton")) return false;
              auto *s = stateOf<RedeemCodeSheetState>(page);
              if (!s || !host.type("redeemSheetCode", "KX7Q2M") || !host.click("redeemSheetSave")) return false;
              givePin(s->pinDialog());
              return true;
            },
            "withdrawalsRefresh",
            "SSP 1,500",
            "SSP 2,500",
            "redeemCodeButton",
            false};
  if (name == "expense sheet")
    return {"ExpensesScreen",
            {},
            userJson("MANAGER", "b-1"),
            "POST",
            "/branches/b-1/expenses",
            {"/branches/b-1/expenses"},
            [](FakeBackend &b, bool after) {
              Json list = Json::array({{{"id", "e-1"}, {"amount", 300}, {"currency", "SSP"}, {"description", "Fuel"}}});
              if (after) list.push_back({{"id", "e-2"}, {"amount", 100}, {"currency", "SSP"}, {"description", "Water"}});
              b.onData("GET", "/branches/b-1/expenses", list);
            },
            [](PageHost &host, QQuickItem *page) {
              if (!host.click("recordExpense")) return false;
              auto *s = stateOf<ExpenseFormSheetState>(page);
              if (!s) return false;
              s->setProperty("amountText", "100");
              s->setProperty("description", "Water");
              s->save();
              return true;
            },
            "expensesRefresh",
            "Fuel",
            "Water",
            "recordExpense",
            false};
  if (name == "supply sheet" || name == "supply decision")
    return {"SupplyScreen",
            {},
            userJson("MANAGER", "b-1"),
            name == "supply sheet" ? "POST" : "PUT",
            name == "supply sheet" ? "/branches/supplies" : "/branches/supplies/s1/confirm",
            {"/branches/supplies", "/branches"},
            [](FakeBackend &b, bool after) {
              b.onData("GET", "/branches", Json::array({{{"id", "b-1"}, {"name", "Juba"}}, {{"id", "b-2"}, {"name", "Wau"}}}));
              b.onData("GET", "/branches/supplies",
                       Json::array({{{"id", "s1"},
                                     {"fromBranchId", "b-2"},
                                     {"toBranchId", "b-1"},
                                     {"status", after ? "CONFIRMED" : "PENDING"},
                                     {"amount", 900},
                                     {"currency", "SSP"}}}));
            },
            [name](PageHost &host, QQuickItem *page) {
              if (name == "supply decision") {
                auto *s = stateOf<SupplyScreenState>(page);
                if (!s) return false;
                s->act("s1", "confirm");
                return true;
              }
              if (!host.click("newSupply")) return false;
              auto *s = stateOf<SupplyRequestSheetState>(page);
              if (!s) return false;
              s->setDestinationId("b-2");
              s->setProperty("amountText", "100");
              s->save();
              return true;
            },
            "supplyRefresh",
            "PENDING",
            "CONFIRMED",
            "newSupply"};
  // a list page's change, through its WriteOutcomes: the note stands in the title bar
  if (name == "staff page")
    return {"AgentsScreen",
            {},
            userJson("ADMIN"),
            "PUT",
            "/agents/a1",
            {"/agents", "/branches"},
            [](FakeBackend &b, bool after) {
              b.onData("GET", "/agents",
                       Json::array({{{"id", "a1"}, {"name", "Mary Akol"}, {"role", "AGENT"}, {"branchId", "b-1"}, {"isActive", !after}}}));
              b.onData("GET", "/branches", Json::array({{{"id", "b-1"}, {"name", "Juba"}}}));
            },
            [](PageHost &host, QQuickItem *) { return host.click("toggleAgent:a1"); },
            "agentsRefresh",
            "Active",
            "Inactive",
            ""};
  if (name == "branches page")
    return {"BranchesScreen",
            {},
            userJson("ADMIN"),
            "PUT",
            "/branches/b-1",
            {"/branches"},
            [](FakeBackend &b, bool after) {
              b.onData("GET", "/branches", Json::array({{{"id", "b-1"}, {"name", "Juba"}, {"isActive", !after}}}));
            },
            [](PageHost &host, QQuickItem *) { return host.click("toggleBranch:b-1"); },
            "branchesRefresh",
            "Active",
            "Inactive",
            ""};
  if (name == "kyc page")
    return {"KycManagementScreen",
            {},
            userJson("SUPER_ADMIN"),
            "PUT",
            "/kyc/links/k1/revoke",
            {"/kyc/links"},
            [](FakeBackend &b, bool after) {
              b.onData("GET", "/kyc/links",
                       {{"links",
                         Json::array({{{"id", "k1"}, {"is_active", !after}, {"merchant_name", "Konyo"}, {"organization_name", "Nile"}}})},
                        {"total", 1},
                        {"page", 1},
                        {"pages", 1}});
            },
            [](PageHost &host, QQuickItem *) { return host.click("kycToggle:k1") && host.click("kycToggleDialog.action"); },
            "kycRefresh",
            "Active",
            "Revoked",
            ""};
  if (name == "customer page")
    return {"CustomerDetailScreen",
            {{"customerId", "c1"}},
            userJson("SUPER_ADMIN"),
            "PUT",
            "/customers/c1",
            {"/customers/c1"},
            [](FakeBackend &b, bool after) {
              b.onData("GET", "/customers/c1", {{"customer", {{"id", "c1"}, {"name", after ? "Achol Deng Majok" : "Achol Deng"}}}});
            },
            [](PageHost &host, QQuickItem *) { return host.click("saveButton"); },
            "customerRefresh",
            "Achol Deng",
            "Achol Deng Majok",
            "saveButton"};
  return {};
}

const QStringList kRefreshPages = {"send money",        "bill",          "airtime",       "withdrawal request", "transfer page",
                                   "redeem withdrawal", "merchant page", "expense sheet", "supply sheet",       "supply decision",
                                   "staff page",        "branches page", "kyc page",      "customer page"};

// Holds the reloads until opened, so the page can be seen between the outcome and the failure.
struct Gate {
  std::atomic<bool> open{false};
  ~Gate() { open = true; }
  FakeBackend::Handler failing() {
    return [this](const FakeBackend::Request &) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!open && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return FakeBackend::json(503, {{"success", false}, {"message", "Down for a moment"}});
    };
  }
};

// A page of the table opened signed in, its write answered by `write`, its reloads tried again on
// Retry only; holdReloads() has them wait at the gate and then fail.
struct OpenedRefreshPage {
  const RefreshPage &p;
  FakeBackend backend;
  Gate gate;
  std::optional<SignedIn> session;
  PageHost host;
  QQuickItem *page = nullptr;

  OpenedRefreshPage(const RefreshPage &page, FakeBackend::Handler write) : p(page) {
    p.serve(backend, false);
    backend.on(p.method, p.path, std::move(write));
    Timing timing = SignedIn::shortTiming();
    timing.silentReload = std::chrono::hours(1);
    session.emplace(backend, p.user, timing);
  }
  bool open() {
    if (!session->ready()) return false;
    page = host.open(session->t.container, p.page, p.props);
    if (!page || !host.loaded() || (p.ready && !p.ready(host))) return false;
    // a first load the page shows no spinner for (a balance) has reached the server before the
    // gate goes up: held, the page would have no figure to mark
    return QTest::qWaitFor([this] { return backend.count("GET", p.reloads.front()) > 0; }, 10000) && host.loaded();
  }
  void holdReloads() {
    for (const std::string &path : p.reloads) backend.on("GET", path, gate.failing());
  }
};

// Whether the page shows `figure`: as an item's text, or in the row's own item.
bool shown(PageHost &host, const RefreshPage &p, const QString &figure) {
  if (p.figure.isEmpty()) return findWithText(host.win()->contentItem(), figure);
  QQuickItem *item = host.find(p.figure);
  return item && item->property(p.figureProperty).toString() == figure;
}

QPointF placeOf(QQuickItem *item) { return item ? item->mapToScene(QPointF(0, 0)) : QPointF(-1, -1); }

// The page's request states (its sheets' too) that have met an unknown outcome.
QList<MoneyRequestState *> warning(QQuickItem *page) {
  QList<MoneyRequestState *> out;
  for (MoneyRequestState *m : page->findChildren<MoneyRequestState *>())
    if (m->unknownOutcome()) out.append(m);
  return out;
}

bool asking(QQuickItem *page) {
  for (MoneyRequestState *m : page->findChildren<MoneyRequestState *>())
    if (m->asking()) return true;
  return false;
}

// Whether the window shows `text`, on the page or in a sheet or dialog over it.
bool windowShows(PageHost &host, const QString &text) {
  QQuickItem *root = host.win()->contentItem();
  while (root->parentItem()) root = root->parentItem();
  return findWithText(root, text) != nullptr;
}

// What a layout or column shows out of its place: a shown child beyond its parent's bounds (drawn
// where no click on the parent's place reaches it) or over a sibling.
QStringList misplaced(QQuickItem *item) {
  QStringList out;
  if (!item->isVisible()) return out;
  if (item->inherits("QQuickLayout") || item->inherits("QQuickColumn")) {
    QList<QQuickItem *> shown;
    for (QQuickItem *c : item->childItems())
      if (c->isVisible() && c->width() > 0 && c->height() > 0) shown.append(c);
    const QRectF own = QRectF(0, 0, item->width(), item->height()).adjusted(-1, -1, 1, 1);
    const auto named = [](QQuickItem *i) {
      return (i->objectName().isEmpty() ? QString::fromLatin1(i->metaObject()->className()) : i->objectName()) +
             QStringLiteral(" at %1,%2 %3x%4").arg(i->y()).arg(i->x()).arg(i->width()).arg(i->height());
    };
    for (qsizetype i = 0; i < shown.size(); ++i) {
      const QRectF r(shown[i]->position(), shown[i]->size());
      if (!own.contains(r)) out << named(shown[i]) + QStringLiteral(" outside ") + named(item);
      for (qsizetype j = i + 1; j < shown.size(); ++j) {
        const QRectF both = r.intersected(QRectF(shown[j]->position(), shown[j]->size()));
        if (both.width() > 1 && both.height() > 1) out << named(shown[i]) + QStringLiteral(" under ") + named(shown[j]);
      }
    }
  }
  for (QQuickItem *c : item->childItems()) out << misplaced(c);
  return out;
}
}  // namespace

class TestResultRefreshViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void theNamedFigureIsNeverShownAsCurrent_data() {
    QTest::addColumn<QString>("name");
    for (const QString &name : kRefreshPages) QTest::newRow(qPrintable(name)) << name;
  }
  void theNamedFigureIsNeverShownAsCurrent() {
    QFETCH(QString, name);
    const RefreshPage p = refreshPage(name);
    QVERIFY(p.serve);
    OpenedRefreshPage o(p, [](const FakeBackend::Request &) { return FakeBackend::dropped(); });
    QVERIFY(o.open());
    FakeBackend &backend = o.backend;
    Gate &gate = o.gate;
    PageHost &host = o.host;
    QQuickItem *page = o.page;
    o.holdReloads();
    backend.clearRequests();
    QVERIFY(p.act(host, page));
    QTRY_VERIFY_WITH_TIMEOUT(backend.count(p.method, p.path) == 1 && backend.count("GET", p.reloads.front()) >= 1, 10000);
    // the reload is out and unanswered: the figure is the one from before, no note yet
    QTRY_VERIFY(shown(host, p, p.before));
    QVERIFY(!findUsable(host.win()->contentItem(), p.note + ".text"));
    QQuickItem *button = p.button.isEmpty() ? nullptr : host.waitFor(p.button);
    QVERIFY(p.button.isEmpty() || button);
    QVERIFY(host.calm());
    const QPointF buttonAt = placeOf(button);

    gate.open = true;
    QTRY_VERIFY_WITH_TIMEOUT(host.find(p.note + ".text"), 10000);
    QCOMPARE(QQmlProperty::read(host.find(p.note + ".text"), "text").toString(), QStringLiteral("Could not be refreshed"));
    // what was shown stays, under the note, and nothing below it moved
    QVERIFY(shown(host, p, p.before));
    QVERIFY(!shown(host, p, p.after));
    QVERIFY(host.calm());
    QCOMPARE(placeOf(button), buttonAt);

    // a sheet in front goes first, as a user would close it to look
    if (PageHost::popupShown(page)) {
      host.press(Qt::Key_Escape);
      QTRY_VERIFY(!PageHost::popupShown(page));
    }
    p.serve(backend, true);
    QVERIFY(host.click(p.note + ".retry"));
    QTRY_VERIFY(shown(host, p, p.after));
    QTRY_VERIFY(!findUsable(host.win()->contentItem(), p.note + ".text"));
    QVERIFY(!p.beforeGoes || !shown(host, p, p.before));
    QVERIFY(host.quiet());
  }

  // Loads answered out of order: the page's first load, answered after a later load's answer was
  // kept, changes nothing (a balance from before a transfer, an expense taken off the list again,
  // a decided supply put back with its buttons).
  void anOlderAnswerNeverReplacesANewerOne_data() {
    QTest::addColumn<QString>("name");
    for (const char *name : {"send money", "expense sheet", "supply decision"}) QTest::newRow(name) << QString::fromLatin1(name);
  }
  void anOlderAnswerNeverReplacesANewerOne() {
    QFETCH(QString, name);
    const RefreshPage p = refreshPage(name);
    FakeBackend before, after;
    p.serve(before, false);
    p.serve(after, true);
    FakeBackend backend;
    p.serve(backend, false);
    Gate gate;
    std::atomic<int> calls{0};
    const std::string path = p.reloads.front();
    backend.on("GET", path, [&](const FakeBackend::Request &r) {
      if (++calls == 1) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!gate.open && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return before.answer(r);
      }
      return after.answer(r);
    });
    SignedIn session(backend, p.user, SignedIn::shortTiming());
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, p.page, p.props);
    QVERIFY(page);
    QTRY_VERIFY(calls == 1);
    auto *state = page->findChild<ScreenState *>();
    QVERIFY(state);
    // the reload that follows an outcome, sent after the first load and answered before it
    auto *refresh = state->property("refresh").value<ResultRefresh *>();
    QVERIFY(refresh);
    // a page whose first load is the refresh itself (a balance) is asked again through its load
    const bool firstIsRefresh = refresh->running();
    if (firstIsRefresh)
      QVERIFY(QMetaObject::invokeMethod(state, "load"));
    else
      refresh->retry();
    if (name == "send money") {
      QVERIFY(host.type("payIdField", "3159264"));
      host.press(Qt::Key_Return);
    }
    // the newer answer is in (on a list page, behind the first load's spinner)
    QTRY_VERIFY_WITH_TIMEOUT(calls >= 2 && (firstIsRefresh ? shown(host, p, p.after) : !refresh->running()), 10000);
    gate.open = true;
    QVERIFY(host.loaded());
    QTest::qWait(300);  // nothing more happens: the late answer is dropped
    QTRY_VERIFY(shown(host, p, p.after));
    QVERIFY(!p.beforeGoes || !shown(host, p, p.before));
  }

  // Send Money opened again while an unknown outcome is kept, as the router builds its pages (made
  // at no width, then fitted to the window): the warning under the search moves the search's rows
  // with it, so the Pay ID field is drawn where it is placed and takes the click there, and the
  // card of the shop found comes under the field, not over it.
  void aKeptWarningLeavesTheSearchInPlace_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280 x 800") << QSize(1280, 800);
    QTest::newRow("900 x 600") << QSize(900, 600);
  }
  void aKeptWarningLeavesTheSearchInPlace() {
    QFETCH(QSize, size);
    DemoSession demo;
    QVERIFY2(demo.start(QStringLiteral("u-shop")), qPrintable(demo.error));
    PageHost host;
    QQuickWindow *w = host.openApp(demo.container());
    QVERIFY(w);
    w->resize(size);
    QVERIFY(host.waitFor(QStringLiteral("sidebarMenu"), nullptr, 10000));
    Router &router = demo.container().read(routerProvider);
    router.go(QStringLiteral("/send-money"));
    QVERIFY(host.waitFor("payIdField") && host.loaded());
    router.go(QStringLiteral("/dashboard"));
    QTRY_VERIFY(!host.find("payIdField"));
    QVERIFY(host.loaded());
    demo.container().read(outcomeLedgerProvider).record(QStringLiteral("sendMoney"), QStringLiteral("2984637"));
    router.go(QStringLiteral("/send-money"));
    QVERIFY(host.waitFor("sendWarning") && host.loaded());
    QQuickItem *scroll = host.find("sendScroll");
    QVERIFY(scroll);
    const QStringList before = misplaced(scroll);
    QVERIFY2(before.isEmpty(), qPrintable(before.join(QStringLiteral("; "))));
    const auto rect = [&host](const char *name) {
      QQuickItem *i = host.find(QString::fromLatin1(name));
      return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
    };
    QVERIFY(rect("payIdField").bottom() <= rect("sendWarning").top());

    QVERIFY(host.type("payIdField", "2984637"));
    host.press(Qt::Key_Return);
    QVERIFY(host.waitFor("peerName", nullptr, 10000));
    QVERIFY(host.loaded());
    const QStringList after = misplaced(scroll);
    QVERIFY2(after.isEmpty(), qPrintable(after.join(QStringLiteral("; "))));
    QVERIFY(rect("payIdField").bottom() <= rect("peerCard").top());
    QCOMPARE(QQmlProperty::read(host.find("sendFormWarning"), "text").toString(),
             QStringLiteral("We could not confirm whether this transfer was sent. Check the available balance before sending again."));
  }

  // Send Money's balance, its first load failing: the box says it could not be refreshed, with a
  // Retry, where no box read as no balance to check (the page opened again after an unknown
  // outcome asks the user to check just that).
  void aFailedBalanceIsNoMissingBalance_data() {
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("status");
    QTest::newRow("outcome kept, refused") << true << 503;
    QTest::newRow("outcome kept, unreadable") << true << 200;
    QTest::newRow("unreadable") << false << 200;
  }
  void aFailedBalanceIsNoMissingBalance() {
    QFETCH(bool, kept);
    QFETCH(int, status);
    const RefreshPage p = refreshPage("send money");
    FakeBackend backend;
    p.serve(backend, false);
    if (status == 200)
      backend.on("GET", "/merchants/me", FakeBackend::Reply{200, "<html>proxy</html>", "text/html"});
    else
      backend.onJson("GET", "/merchants/me", status, {{"success", false}, {"message", "Down for a moment"}});
    Timing timing = SignedIn::shortTiming();
    timing.silentReload = std::chrono::hours(1);
    SignedIn session(backend, p.user, timing);
    QVERIFY(session.ready());
    if (kept) session.t.container.read(outcomeLedgerProvider).record(QStringLiteral("sendMoney"), QStringLiteral("2984637"));
    PageHost host;
    QQuickItem *page = host.open(session.t.container, p.page, p.props);
    QVERIFY(page);
    QTRY_VERIFY(backend.count("GET", "/merchants/me") == 1);
    QVERIFY(host.type("payIdField", "3159264"));
    host.press(Qt::Key_Return);
    QVERIFY(host.waitFor("peerName", nullptr, 10000));
    QTRY_VERIFY(host.find("balanceRefresh.text"));
    QVERIFY(host.loaded());
    QCOMPARE(QQmlProperty::read(host.find("balanceLine"), "text").toString(), QStringLiteral("Available balance:"));
    QCOMPARE(QQmlProperty::read(host.find("balanceRefresh.text"), "text").toString(), QStringLiteral("Could not be refreshed"));

    p.serve(backend, false);
    QVERIFY(host.click("balanceRefresh.retry"));
    QTRY_COMPARE(QQmlProperty::read(host.find("balanceLine"), "text").toString(), QStringLiteral("Available balance: SSP 500"));
    QTRY_VERIFY(!host.find("balanceRefresh.text"));
  }

  // The warning comes into view under the main button, which stays where the user reached for it;
  // in a short window, where the line falls under the fold, the view scrolls just enough to show it.
  void theWarningMovesNoButton_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shortWindow");
    for (const char *name : {"send money", "bill", "airtime", "withdrawal request", "redeem withdrawal", "new transfer"}) {
      QTest::addRow("%s", name) << QString::fromLatin1(name) << false;
      QTest::addRow("%s, short window", name) << QString::fromLatin1(name) << true;
    }
  }
  void theWarningMovesNoButton() {
    QFETCH(QString, name);
    QFETCH(bool, shortWindow);
    const bool transfer = name == "new transfer";
    RefreshPage p = transfer ? RefreshPage{"CreateTransactionScreen",
                                           {},
                                           userJson("AGENT", "b-own"),
                                           "POST",
                                           "/transactions",
                                           {},
                                           [](FakeBackend &b, bool) {
                                             b.onData("GET", "/branches", Json::array({{{"id", "b-wau"}, {"name", "Wau Market"}}}));
                                           },
                                           [](PageHost &host, QQuickItem *) { return host.click("createButton"); },
                                           "",
                                           "",
                                           "",
                                           "createButton"}
                             : refreshPage(name);
    QVERIFY(p.serve);
    FakeBackend backend;
    p.serve(backend, false);
    backend.onJson(p.method, p.path, 504, {{"message", "Gateway Timeout"}});
    SignedIn session(backend, p.user, SignedIn::shortTiming());
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, p.page, p.props);
    QVERIFY(page && host.loaded());
    if (shortWindow) {
      host.win()->resize(900, 420);
      page->setHeight(420);
      QVERIFY(host.calm());
    }
    QVERIFY(!p.ready || p.ready(host));
    if (name == "send money") {
      // the form and its button show once the shop is found; the way to the request then finds it
      QVERIFY(host.type("payIdField", "3159264"));
      host.press(Qt::Key_Return);
      QVERIFY(host.waitFor("amountField", nullptr, 10000));
      p.act = [](PageHost &h, QQuickItem *pg) {
        if (!h.type("amountField", "100") || !h.click("sendButton") || !h.click("confirmSend")) return false;
        givePin(stateOf<SendMoneyScreenState>(pg)->pinDialog());
        return true;
      };
    }
    if (transfer) {
      auto *s = stateOf<CreateTransactionScreenState>(page);
      QVERIFY(s);
      s->setProperty("senderName", "Achol Deng");
      s->setProperty("recipientName", "Bol Garang");
      s->setDestinationId("b-wau");
      s->editAmount("1000", 4);
    }
    QQuickItem *button = host.waitFor(p.button);
    QVERIFY(button && host.loaded());
    const QPointF at = placeOf(button);
    QQuickItem *view = PageHost::flickableAround(button);
    QVERIFY(view);
    // a list view's content position counts from its origin, which moves as its rows are made
    const auto scrolledTo = [view] { return view->property("contentY").toReal() - view->property("originY").toReal(); };
    const qreal scrolledFrom = scrolledTo();
    QVERIFY(p.act(host, page));
    QTRY_VERIFY_WITH_TIMEOUT(!warning(page).isEmpty(), 10000);
    QTRY_VERIFY(windowShows(host, warning(page).front()->warning()));
    QTRY_VERIFY(!PageHost::popupShown(page));
    QVERIFY(host.calm());
    // nothing pushed the button: it moved only as far as the view scrolled to show the line
    const qreal scrolled = scrolledTo() - scrolledFrom;
    QVERIFY(scrolled >= 0);
    QCOMPARE(placeOf(button), at - QPointF(0, scrolled));
    QQuickItem *line = nullptr;
    for (QQuickItem *i : page->findChildren<QQuickItem *>())
      if (auto *m = i->property("request").value<MoneyRequestState *>(); i->isVisible() && m && m->unknownOutcome()) line = i;
    QVERIFY(line);
    const qreal top = line->mapToItem(view, QPointF(0, 0)).y();
    QVERIFY2(top >= 0 && top + line->height() <= view->height(), qPrintable(QStringLiteral("at %1 of %2").arg(top).arg(view->height())));
  }

  // "No pending withdrawal codes" follows only a list that answered: a failed load says it failed.
  void aFailedPendingListIsNoEmptyList() {
    const RefreshPage p = refreshPage("redeem withdrawal");
    FakeBackend backend;
    p.serve(backend, false);
    backend.onJson("GET", "/merchants/m-konyo/withdrawal-requests", 503, {{"success", false}, {"message", "Down for a moment"}});
    SignedIn session(backend, p.user, SignedIn::shortTiming());
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, p.page, p.props);
    QVERIFY(page && host.loaded());
    QVERIFY(host.type("businessSearch", "Konyo") && host.click("match_m-konyo"));
    QTRY_VERIFY(host.find("pendingError"));
    QVERIFY(host.loaded());
    QCOMPARE(QQmlProperty::read(host.find("pendingError"), "text").toString(), QStringLiteral("Down for a moment"));
    QVERIFY(!host.find("noPendingCodes"));

    // chosen again once the server answers: an empty list is said to be empty
    backend.onData("GET", "/merchants/m-konyo/withdrawal-requests", Json::array());
    QVERIFY(host.retype("businessSearch", "Konyo") && host.click("match_m-konyo"));
    QTRY_VERIFY(host.find("noPendingCodes"));
    QVERIFY(!host.find("pendingError"));
  }

  // A sheet whose request is out stays open until it answers: neither Escape nor a press beside it
  // closes it, so its outcome reaches the sheet and the page behind. Once answered it closes again.
  void aSheetThatSentStaysUntilItsAnswer_data() {
    QTest::addColumn<QString>("name");
    for (const char *name : {"expense sheet", "supply sheet"}) QTest::newRow(name) << QString::fromLatin1(name);
  }
  void aSheetThatSentStaysUntilItsAnswer() {
    QFETCH(QString, name);
    const RefreshPage p = refreshPage(name);
    FakeBackend backend;
    Gate gate;
    p.serve(backend, false);
    backend.on(p.method, p.path, gate.failing());
    SignedIn session(backend, p.user, SignedIn::shortTiming());
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, p.page, p.props);
    QVERIFY(page && host.loaded());
    QVERIFY(p.act(host, page));
    QTRY_VERIFY(backend.count(p.method, p.path) == 1);
    QObject *sheet = PageHost::popupShown(page);
    QVERIFY(sheet);
    host.press(Qt::Key_Escape);
    QTest::mouseClick(host.win(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::qWait(300);  // nothing more happens: the sheet stays
    QVERIFY(PageHost::popupShown(page) == sheet);
    gate.open = true;
    // the answer is the sheet's to tell; then it closes as any sheet does
    QTRY_VERIFY(!warning(page).isEmpty());
    QTRY_VERIFY(!page->findChildren<SheetState *>().isEmpty() && !page->findChildren<SheetState *>().front()->saving());
    host.press(Qt::Key_Escape);
    QTRY_VERIFY(!PageHost::popupShown(page));
  }

  // The server does it and answers 504: the page warns, the figure its warning names shows as being
  // refreshed while the reload is held, then as not refreshed; the page left and opened again
  // still warns, and asks before the next attempt, which does not go unasked.
  void anUnknownOutcomeOutlivesItsPage_data() { theNamedFigureIsNeverShownAsCurrent_data(); }
  void anUnknownOutcomeOutlivesItsPage() {
    QFETCH(QString, name);
    const RefreshPage p = refreshPage(name);
    QVERIFY(p.serve);
    OpenedRefreshPage o(p, [](const FakeBackend::Request &) { return FakeBackend::json(504, {{"message", "Gateway Timeout"}}); });
    QVERIFY(o.open());
    FakeBackend &backend = o.backend;
    Gate &gate = o.gate;
    PageHost &host = o.host;
    QQuickItem *page = o.page;
    o.holdReloads();
    // where the warning is a line of its own, the page's main button keeps its place as it shows
    const bool ownLine = name == "bill" || name == "withdrawal request";
    QQuickItem *button = ownLine ? host.waitFor(p.button) : nullptr;
    QVERIFY(!ownLine || (button && host.calm()));
    const QPointF buttonAt = placeOf(button);
    QVERIFY(p.act(host, page));
    QTRY_VERIFY_WITH_TIMEOUT(backend.count(p.method, p.path) == 1 && backend.count("GET", p.reloads.front()) >= 1, 10000);
    QTRY_VERIFY(!warning(page).isEmpty());
    const QString said = warning(page).front()->warning();
    if (ownLine) {
      QTRY_VERIFY(windowShows(host, said));
      QVERIFY(host.calm());
      QCOMPARE(placeOf(button), buttonAt);
    }
    // held: the figure from before, marked as being refreshed
    QVERIFY(host.waitFor(p.note + ".busy", nullptr, 10000));
    QVERIFY(shown(host, p, p.before));
    gate.open = true;
    QTRY_VERIFY_WITH_TIMEOUT(host.find(p.note + ".text"), 10000);
    QVERIFY(!host.find(p.note + ".busy"));

    // left and opened again, the server answering its loads once more
    gate.open = false;
    p.serve(backend, false);
    QVERIFY(o.open());
    page = o.page;
    QTRY_VERIFY(!warning(page).isEmpty());
    QTRY_VERIFY(windowShows(host, said));
    // asked before the summary or the PIN, which the way to the request then does not meet
    (void)p.act(host, page);
    QTRY_VERIFY(asking(page));
    QTRY_VERIFY(windowShows(host, said));
    QCOMPARE(backend.count(p.method, p.path), 1);
  }
};

QTEST_MAIN(TestResultRefreshViews)
#include "tst_result_refresh_views.moc"
