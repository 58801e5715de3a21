//! ctest-timeout: 900
#include "core/platform/image_picker.h"
#include "core/screen/result_refresh.h"
#include "fake_image_picker.h"
#include "features/agents/agent_form_sheet_state.h"
#include "features/agents/agents_screen_state.h"
#include "features/branches/branch_form_sheet_state.h"
#include "features/branches/branches_screen_state.h"
#include "features/branches/expense_form_sheet_state.h"
#include "features/branches/opening_balance_sheet_state.h"
#include "features/branches/supply_request_sheet_state.h"
#include "features/branches/supply_screen_state.h"
#include "features/chat/chat_thread_screen_state.h"
#include "features/customers/customer_detail_screen_state.h"
#include "features/fraud_alerts/fraud_alerts_screen_state.h"
#include "features/kyc/kyc_management_screen_state.h"
#include "features/merchants/collect_payment_screen_state.h"
#include "features/merchants/merchant_detail_screen_state.h"
#include "features/merchants/merchant_sheets_state.h"
#include "features/merchants/merchants_screen_state.h"
#include "features/merchants/redeem_withdrawal_screen_state.h"
#include "features/organizations/hold_funds_sheet_state.h"
#include "features/organizations/organizations_tab_state.h"
#include "features/organizations/shops_tab_state.h"
#include "features/organizations/two_factor_recovery_tab_state.h"
#include "features/settings/settings_screen_state.h"
#include "features/shop/buy_airtime_screen_state.h"
#include "features/shop/merchant_dashboard_screen_state.h"
#include "features/shop/pay_with_zarvo_screen_state.h"
#include "features/shop/scan_ticket_screen_state.h"
#include "features/shop/send_money_screen_state.h"
#include "features/shop/withdrawal_request_screen_state.h"
#include "features/transactions/create_transaction_screen_state.h"
#include "features/transactions/transaction_detail_screen_state.h"
#include "opened_page.h"
#include "test_paths.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// Every request that moves money or changes a transfer's status, against a server whose answer is
// refused, never reached, or cannot be told: exactly one request goes out; a refusal shows as
// before; an unknown outcome closes the PIN dialog with its PIN dropped, says where to look,
// reloads what shows the result, and asks once more before the same request goes again.
namespace {

// How long a page may take to open before its action is given up: far above what any machine
// needs, since the wait ends as soon as the page is ready.
constexpr int kOpenBound = 30000;

// Also the measure for the late answer in everyMoneyAction, which comes after three times this,
// 1500 ms, so the client has given up well before the server replies.
constexpr int kTimeoutMs = 500;

// Starts from the short timings of the signed-in fixture and changes the request time-out alone.
// Tests that need another interval, such as the silent reload, change the returned copy.
Timing quickTimeOut() {
  Timing t = SignedIn::shortTiming();
  t.requestTimeout = std::chrono::milliseconds(kTimeoutMs);
  return t;
}

// The shop that the shop pages load from /merchants/me. Its one linked organization holds 5000
// SSP, well above the 50 and 100 those pages send, so a balance check does not stop the request
// before it reaches the server.
Json outcomeShop() {
  return {{"id", "sh-01"},
          {"name", "Konyo"},
          {"links", Json::array({{{"organizationId", "org-1"},
                                  {"organizationName", "Nile Express"},
                                  {"balances", Json::array({{{"currency", "SSP"}, {"balance", 5000}}})}}})}};
}

// One transfer from b-origin to b-dest with the status given. TransferChange picks a user of one
// of those two branches, and the tests serve it again with another status to show a change that
// has taken effect.
Json outcomeTransfer(const char *status) {
  return {
      {"id", "t1"}, {"txId", "TX-1"},    {"senderName", "Achol Deng"}, {"recipientName", "Bol Garang"}, {"amount", 1000},
      {"fee", 50},  {"currency", "SSP"}, {"status", status},           {"branchId", "b-origin"},        {"destinationBranchId", "b-dest"}};
}

// One money action: what its page needs, the request it makes, how a user takes it there.
struct MoneyAction {
  // The tests own their actions through a unique_ptr to this base, so the destructor has to be
  // virtual for the page state inside the derived object to be destroyed.
  virtual ~MoneyAction() = default;
  virtual Json user() const = 0;
  virtual void serve(FakeBackend &backend) const = 0;
  virtual std::string method() const = 0;
  virtual std::string path() const = 0;
  // the request that shows the result afterwards; empty when the page shows none
  virtual std::string reloadPath() const { return {}; }
  // Brings the page to where press() alone starts the request: data loaded and fields filled in.
  // It returns false when the page is not ready within kOpenBound. What serve() registers must be
  // in place before this call.
  virtual bool open(ProviderContainer &c) = 0;
  // the user's press of the action's button
  virtual void press() = 0;
  // the questions between that press and the request: the summary, and the PIN (not typed here)
  virtual void answerSummary() {}
  // Null means that no PIN is asked, and the tests choose their path by it. With a dialog, a
  // refusal is looked for in the dialog; without one, in text() or the snack bar.
  virtual PinConfirmDialogState *pin() { return nullptr; }
  // The record of this action's request: whether its outcome is unknown, the warning text and the
  // question before a repeat. A page with several kinds of request has one for each, so an action
  // must return the one its press uses.
  virtual MoneyRequestState &money() = 0;
  // The tests wait for this to turn false before they judge an outcome. Pages that reload after
  // the request include their loading here, so the wait covers the reload too.
  virtual bool busy() = 0;
  // the page's own text where the warning (and a refusal, for some) shows
  virtual QString text() { return {}; }
  // Counts loads of the result since the request log was last cleared. The page's own first load
  // uses the same path, so a test has to clear the log between open() and press() for the count to
  // mean a reload.
  virtual bool reloaded(const FakeBackend &backend) { return backend.count("GET", reloadPath()) > 0; }
  // whether the request has an answer to read; one that has none is done by a success status
  virtual bool readsReply() const { return true; }
  // the warning is on the page: in its text, or in the line that follows the request's state
  virtual bool warningShown() { return text() == money().warning(); }
  // the reload of what shows the result, where the page has one
  virtual ResultRefresh *refresh() { return nullptr; }
  // puts `amount` in the amount field in place of what open() typed
  virtual void typeAmount(const QString &) {}
};

// For pages whose state has a single money() record. The state is held by value, so destroying the
// action also destroys the page's state, which the test of a reopened page relies on.
template <class State> struct ActionOn : MoneyAction {
  State state;
  MoneyRequestState &money() override { return *state.money(); }
};

// The plain case with a PIN: the form keeps its warning in its error line, so the default
// warningShown(), which compares text() with the warning, is used as it is.
struct Collect : ActionOn<CollectPaymentScreenState> {
  Json user() const override { return userJson("AGENT", "b-1"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/merchants", Json::array({{{"id", "m-bus"}, {"name", "Nile Star Bus Company"}, {"commissionRate", 0}}}));
  }
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/m-bus/payments"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.load();
    // The merchant can be picked only once the list has come in, so the selection and the fields
    // wait for it.
    if (!QTest::qWaitFor([this] { return state.hasMerchants(); }, kOpenBound)) return false;
    state.selectMerchant("m-bus");
    state.setPayerName("Ana");
    state.setAmount("150");
    return true;
  }
  void press() override { state.collect(); }
  void typeAmount(const QString &t) override { state.setAmount(t); }
  PinConfirmDialogState *pin() override { return state.pinDialog(); }
  bool busy() override { return state.submitting(); }
  QString text() override { return state.formError(); }
  // nothing on this page lists the shop's payments
  bool reloaded(const FakeBackend &) override { return true; }
};

// A ticket's one print, claimed on the server before the receipt prints: a claim whose outcome is
// unknown may have spent it, so nothing prints and the next claim is asked about.
struct TicketPrintClaim : Collect {
  // The payment is answered with reference TK-9 and sellsTickets, which gives the page a ticket
  // receipt. The reference is the one that path() expects in the claim.
  void serve(FakeBackend &b) const override {
    Collect::serve(b);
    b.onData("POST", "/merchants/m-bus/payments",
             {{"id", "p-1"}, {"merchantId", "m-bus"}, {"referenceCode", "TK-9"}, {"amount", 150}, {"sellsTickets", true}});
  }
  std::string path() const override { return "/merchants/verify/TK-9/print"; }
  // The payment itself is part of the opening here: it is collected with its PIN, and the page is
  // ready once it has a result. The request under test is the claim that press() sends afterwards,
  // which goes to another path than the payment.
  bool open(ProviderContainer &c) override {
    if (!Collect::open(c)) return false;
    state.collect();
    if (PinConfirmDialogState *pin = state.pinDialog(); pin && pin->isOpen()) {
      pin->setPin("1234");
      pin->submit();
    }
    return QTest::qWaitFor([this] { return state.hasResult(); }, kOpenBound);
  }
  void press() override { state.printReceipt(nullptr); }
  // The inherited dialog belongs to the payment that is already over. Returning it would make the
  // tests wait for a PIN that the claim does not ask for.
  PinConfirmDialogState *pin() override { return nullptr; }
  // The page keeps the claim's outcome apart from the payment's, so this must not be the money()
  // record that Collect returns.
  MoneyRequestState &money() override { return *state.printMoney(); }
  bool busy() override { return state.printing(); }
  // With no text here, everyMoneyAction looks for a refusal in the snack bar, and warningShown()
  // has to ask the request's record instead of comparing texts.
  QString text() override { return {}; }
  bool readsReply() const override { return false; }
  bool warningShown() override { return money().unknownOutcome(); }
};

// Pays out a withdrawal code to a shop. The shop's list of requests is what shows the result, so
// its path is the one counted as the reload.
struct Redeem : ActionOn<RedeemWithdrawalScreenState> {
  Json user() const override { return userJson("AGENT", "b-1"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/merchants", Json::array({{{"id", "m-konyo"}, {"name", "Konyo Konyo Traders"}, {"payId", "4821730"}}}));
    b.onData("GET", "/merchants/m-konyo/withdrawal-requests", Json::array());
  }
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/withdrawal-requests/WD7K2Q/redeem"; }
  std::string reloadPath() const override { return "/merchants/m-konyo/withdrawal-requests"; }
  // The steps depend on one another: the search needs the merchants, the selection needs a match,
  // and the selection starts the load of that shop's requests, which has to end before the code is
  // entered.
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.load();
    state.setSearch("Konyo");
    if (!QTest::qWaitFor([this] { return !state.matches().isEmpty(); }, kOpenBound)) return false;
    state.selectMerchant("m-konyo");
    if (!QTest::qWaitFor([this] { return !state.loadingRequests(); }, kOpenBound)) return false;
    state.setCode("WD7K2Q");
    return true;
  }
  void press() override { state.redeem(); }
  PinConfirmDialogState *pin() override { return state.pinDialog(); }
  bool busy() override { return state.redeeming(); }
  QString text() override { return state.error(); }
  // The warning is not part of the error line on this page, so a failed check can show its own
  // message there while the warning stands.
  bool warningShown() override { return money().unknownOutcome(); }
  ResultRefresh *refresh() override { return state.refresh(); }
};

// The same redeem route as Redeem, sent from a sheet. The sheet has no list of its own, so what
// counts is the signal it gives when the outcome is unknown.
struct PayoutSheet : ActionOn<RedeemCodeSheetState> {
  std::unique_ptr<QSignalSpy> unknown;
  Json user() const override { return userJson("AGENT", "b-1"); }
  void serve(FakeBackend &) const override {}
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/withdrawal-requests/WD7K2Q/redeem"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.setCode("WD7K2Q");
    // The spy is made before the press, since it counts only signals sent after it exists.
    // reloaded() asks for exactly one, so a second signal for the same outcome would fail as well.
    unknown = std::make_unique<QSignalSpy>(&state, &RedeemCodeSheetState::unknownOutcome);
    return true;
  }
  void press() override { state.save(); }
  PinConfirmDialogState *pin() override { return state.pinDialog(); }
  bool busy() override { return state.saving(); }
  QString text() override { return state.error(); }
  // the shop's page behind the sheet reloads on this signal
  bool reloaded(const FakeBackend &) override { return unknown->count() == 1; }
};

// The longest way to a request here: press, then the summary, then the PIN. answerSummary() has to
// come before the dialog is looked at, because the PIN is asked after the summary has been
// accepted.
struct SendMoney : ActionOn<SendMoneyScreenState> {
  Json user() const override { return userJson("COMPANY"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/merchants/me", outcomeShop());
    b.onData("GET", "/merchants/lookup-peer/3159264",
             {{"id", "sh-02"},
              {"name", "Munuki Pharmacy"},
              {"payId", "3159264"},
              {"sharedAgencies", Json::array({{{"id", "org-1"}, {"name", "Nile Express"}}})}});
  }
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/send"; }
  std::string reloadPath() const override { return "/merchants/me"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.load();
    state.setPayIdText("3159264");
    state.search();
    // The recipient and the shop's balance come from two separate requests, and the amount is
    // entered after both have arrived.
    if (!QTest::qWaitFor([this] { return state.hasRecipient() && !state.balanceLine().isEmpty(); }, kOpenBound)) return false;
    state.setAmountText("100");
    return true;
  }
  void press() override { state.send(); }
  void typeAmount(const QString &t) override { state.setAmountText(t); }
  void answerSummary() override { state.answerConfirm(true); }
  PinConfirmDialogState *pin() override { return state.pinDialog(); }
  bool busy() override { return state.sending(); }
  QString text() override { return state.sendError(); }
  bool warningShown() override { return money().unknownOutcome(); }
  // every key of a send's result may be missing: a success status is a send done
  bool readsReply() const override { return false; }
  // Gives the tests the reload of the shop's balance, so they can check that it is marked as
  // running, failed or renewed.
  ResultRefresh *refresh() override { return state.refresh(); }
};

// Neither a PIN nor a text of its own: pay() goes straight to the request, and a refusal is
// therefore expected in the snack bar.
struct PayBill : ActionOn<PayWithZarvoScreenState> {
  Json user() const override { return userJson("COMPANY"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/merchants/me", outcomeShop());
    b.onData("GET", "/merchants/bill-connectors",
             Json::array({{{"key", "equator_power"}, {"label", "Equator Power"}, {"accountFieldLabel", "Meter Number"}}}));
  }
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/pay-bill"; }
  std::string reloadPath() const override { return "/merchants/me"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    // Choosing the bill service loads the connectors, and the form phase is reached after that.
    // Account and amount are set once the form is there.
    state.select("bill");
    if (!QTest::qWaitFor([this] { return state.billPhase() == QLatin1String("form"); }, kOpenBound)) return false;
    state.setAccountText("04512345678");
    state.setAmountText("50");
    return true;
  }
  void press() override { state.pay(); }
  void typeAmount(const QString &t) override { state.setAmountText(t); }
  bool warningShown() override { return money().unknownOutcome(); }
  bool busy() override { return state.paying(); }
  ResultRefresh *refresh() override { return state.refresh(); }
};

// Sends to the same /merchants/pay-bill route as PayBill but from another page, with a summary and
// without a PIN. Both rows are needed, since each page handles the outcome in its own state.
struct Airtime : ActionOn<BuyAirtimeScreenState> {
  Json user() const override { return userJson("COMPANY"); }
  void serve(FakeBackend &b) const override { b.onData("GET", "/merchants/me", outcomeShop()); }
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/pay-bill"; }
  std::string reloadPath() const override { return "/merchants/me"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.load();
    if (!QTest::qWaitFor([this] { return !state.loading(); }, kOpenBound)) return false;
    state.setPhoneText("929123456");
    state.setAmountText("50");
    return true;
  }
  void press() override { state.confirmAndPay(); }
  void typeAmount(const QString &t) override { state.setAmountText(t); }
  void answerSummary() override { state.answerConfirm(true); }
  bool busy() override { return state.paying(); }
  QString text() override { return state.payError(); }
  bool warningShown() override { return money().unknownOutcome(); }
  ResultRefresh *refresh() override { return state.refresh(); }
};

// The request and its reload share one path and differ by method: POST creates the withdrawal, GET
// lists the withdrawals. The counts stay apart because they are taken by method and path.
struct Withdrawal : ActionOn<WithdrawalRequestScreenState> {
  Json user() const override { return userJson("COMPANY"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/merchants/me", outcomeShop());
    b.onData("GET", "/merchants/withdrawal-requests", Json::array());
  }
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/withdrawal-requests"; }
  std::string reloadPath() const override { return "/merchants/withdrawal-requests"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.load();
    if (!QTest::qWaitFor([this] { return !state.loading(); }, kOpenBound)) return false;
    state.setAmountText("100");
    return true;
  }
  void press() override { state.requestWithdrawal(); }
  void typeAmount(const QString &t) override { state.setAmountText(t); }
  bool warningShown() override { return money().unknownOutcome(); }
  // Loading is included because the page fetches its list again after the request. Without it a
  // test could press again while that reload is still running.
  bool busy() override { return state.submitting() || state.loading(); }
  ResultRefresh *refresh() override { return state.refresh(); }
};

// Cancelling a pending withdrawal request gives the shop its money back.
struct WithdrawalCancel : MoneyAction {
  // Shares its page with Withdrawal but not its record: cancelMoney() is used, so the struct
  // derives from MoneyAction directly instead of from ActionOn.
  WithdrawalRequestScreenState state;
  Json user() const override { return userJson("COMPANY"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/merchants/me", outcomeShop());
    b.onData("GET", "/merchants/withdrawal-requests",
             Json::array({{{"id", "wr-3"}, {"code", "KX7Q2M"}, {"amount", 250}, {"currency", "SSP"}, {"status", "PENDING"}}}));
  }
  std::string method() const override { return "POST"; }
  // The route carries the code KX7Q2M and not the id wr-3, so the code served in the list, the one
  // pressed and the one in this path have to stay equal.
  std::string path() const override { return "/merchants/withdrawal-requests/KX7Q2M/cancel"; }
  std::string reloadPath() const override { return "/merchants/withdrawal-requests"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.load();
    return QTest::qWaitFor([this] { return !state.loading(); }, kOpenBound);
  }
  void press() override { state.cancelRequest("KX7Q2M"); }
  MoneyRequestState &money() override { return *state.cancelMoney(); }
  bool readsReply() const override { return false; }
  bool warningShown() override { return money().unknownOutcome(); }
  // The page notes a running cancel by its code, so an empty list of codes means that none is out.
  bool busy() override { return !state.cancellingCodes().isEmpty() || state.loading(); }
  ResultRefresh *refresh() override { return state.refresh(); }
};

// The agent's own branch is b-own and the one served is b-wau, so the destination differs from
// where the transfer starts.
struct NewTransfer : ActionOn<CreateTransactionScreenState> {
  Json user() const override { return userJson("AGENT", "b-own"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/branches", Json::array({{{"id", "b-wau"}, {"name", "Wau Market"}, {"city", "Wau"}}}));
  }
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/transactions"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.open();
    // The destination is chosen from the branches, so the form is filled in after they have
    // loaded.
    if (!QTest::qWaitFor([this] { return !state.branchesLoading(); }, kOpenBound)) return false;
    state.setProperty("senderName", "Achol Deng");
    state.setProperty("recipientName", "Bol Garang");
    state.setDestinationId("b-wau");
    // The second argument equals the length of the text, 4 for 1000; typeAmount() passes the
    // length of its own text in the same way.
    state.editAmount("1000", 4);
    return true;
  }
  void press() override { state.submit(); }
  void typeAmount(const QString &t) override { state.editAmount(t, int(t.size())); }
  bool busy() override { return state.submitting(); }
  QString text() override { return state.error(); }
  bool warningShown() override { return money().unknownOutcome(); }
  // the form shows no transfer list
  bool reloaded(const FakeBackend &) override { return true; }
};

// Mark as Sent, Verify & Release and Cancel on one transfer's page.
struct TransferChange : MoneyAction {
  // The kind decides the user's branch, the served status, the route and the record together. Mark
  // as Sent and Cancel start from PENDING at b-origin; Verify starts from SENT at b-dest. A kind
  // with the wrong status or branch would not find its action on the page.
  TransactionDetailScreenState state;
  enum Kind { send, verify, cancel } kind;
  explicit TransferChange(Kind k) : kind(k) {}
  Json user() const override { return userJson("AGENT", kind == verify ? "b-dest" : "b-origin"); }
  void serve(FakeBackend &b) const override { b.onData("GET", "/transactions/t1", outcomeTransfer(kind == verify ? "SENT" : "PENDING")); }
  std::string method() const override { return kind == verify ? "POST" : "PUT"; }
  // Mark as Sent and Cancel go to the same status route and method, so a request count cannot tell
  // them apart. The record from money() does.
  std::string path() const override { return kind == verify ? "/transactions/t1/verify" : "/transactions/t1/status"; }
  std::string reloadPath() const override { return "/transactions/t1"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.setTransactionId("t1");
    state.load();
    return QTest::qWaitFor([this] { return state.showBody(); }, kOpenBound);
  }
  void press() override {
    if (kind == send) state.markSent();
    if (kind == verify) state.verify();
    if (kind == cancel) state.cancelTransfer(QStringLiteral("Wrong amount"));
  }
  // The dialog is shared by the page's actions, but cancelling asks for no PIN. Null keeps the
  // tests from waiting for it.
  PinConfirmDialogState *pin() override { return kind == cancel ? nullptr : state.pinDialog(); }
  MoneyRequestState &money() override {
    return kind == send ? *state.sendMoney() : kind == verify ? *state.verifyMoney() : *state.cancelMoney();
  }
  // The three changes share one place for a warning, so it is not enough that this record has an
  // unknown outcome: the page must also be showing this very record, which is compared by address.
  bool warningShown() override { return money().unknownOutcome() && state.shownMoney() == &money(); }
  bool busy() override { return state.busy() || state.loading(); }
  ResultRefresh *refresh() override { return state.refresh(); }
};

// A branch's cash: an expense paid out of it, a supply sent to another branch. Their sheets close
// once done; the list behind reloads then, or on the unknown outcome.
template <class Sheet> struct BranchCashSheet : ActionOn<Sheet> {
  // The two signals a sheet can end with. They are held by pointer because a spy needs the state
  // and the signal when it is made, which happens in open().
  std::unique_ptr<QSignalSpy> saved;
  std::unique_ptr<QSignalSpy> unknown;
  Json user() const override { return userJson("MANAGER", "b-1"); }
  void serve(FakeBackend &) const override {}
  std::string method() const override { return "POST"; }
  bool open(ProviderContainer &c) override {
    // The base class depends on the template parameter, so its member has to be reached through
    // this-> for the name to be found.
    this->state.setContainer(&c);
    this->state.setProperty("amountText", "100");
    saved = std::make_unique<QSignalSpy>(&this->state, &Sheet::saved);
    unknown = std::make_unique<QSignalSpy>(&this->state, &Sheet::unknownOutcome);
    return true;
  }
  void press() override { this->state.save(); }
  void typeAmount(const QString &t) override { this->state.setProperty("amountText", t); }
  bool busy() override { return this->state.saving(); }
  QString text() override { return this->state.error(); }
  bool readsReply() const override { return false; }
  // The sheet must have ended in exactly one of the two ways. A saved signal together with an
  // unknown outcome adds up to 2 and fails, and so does a sheet that gave neither.
  bool reloaded(const FakeBackend &) override { return saved->count() + unknown->count() == 1; }
};

// The branch in the path is b-1, the one the manager from BranchCashSheet belongs to.
struct Expense : BranchCashSheet<ExpenseFormSheetState> {
  std::string path() const override { return "/branches/b-1/expenses"; }
};

// Adds the one field an expense lacks, the receiving branch. It is set before the shared open()
// and differs from the sender's own b-1.
struct Supply : BranchCashSheet<SupplyRequestSheetState> {
  std::string path() const override { return "/branches/supplies"; }
  bool open(ProviderContainer &c) override {
    state.setDestinationId("b-2");
    return BranchCashSheet::open(c);
  }
};

// The receiving branch confirms that a supply's cash arrived.
struct SupplyConfirm : ActionOn<SupplyScreenState> {
  ProviderContainer *container = nullptr;
  Json user() const override { return userJson("MANAGER", "b-1"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/branches/supplies",
             Json::array({{{"id", "s1"}, {"fromBranchId", "b-2"}, {"toBranchId", "b-1"}, {"status", "PENDING"}, {"amount", 900}}}));
    b.onData("GET", "/branches", Json::array({{{"id", "b-1"}, {"name", "Juba"}}, {{"id", "b-2"}, {"name", "Wau"}}}));
  }
  std::string method() const override { return "PUT"; }
  std::string path() const override { return "/branches/supplies/s1/confirm"; }
  std::string reloadPath() const override { return "/branches/supplies"; }
  // Both the supplies and the branch names are served before this, and the page is ready when its
  // load has ended.
  bool open(ProviderContainer &c) override {
    container = &c;
    state.setContainer(&c);
    state.open();
    return QTest::qWaitFor([this] { return !state.loading(); }, kOpenBound);
  }
  void press() override { state.act("s1", "confirm"); }
  bool readsReply() const override { return false; }
  // said above the list, where it stays (a snack bar went by itself)
  bool warningShown() override { return money().unknownOutcome(); }
  bool busy() override { return state.deciding() || state.loading(); }
  ResultRefresh *refresh() override { return state.refresh(); }
};

// A sheet that keeps its outcomes (SheetState::keepsOutcomes): its request, its question.
template <class Sheet> struct KeptSheet : MoneyAction {
  // The sheet's request record comes from outcomes() instead of money(). An answer without content
  // counts as done by default; the sheets that read back what they saved override readsReply().
  Sheet state;
  MoneyRequestState &money() override { return *this->state.outcomes(); }
  void press() override { this->state.save(); }
  bool busy() override { return this->state.saving(); }
  QString text() override { return this->state.error(); }
  bool readsReply() const override { return false; }
  // Such a sheet loads nothing to show the result, so there is no reload to wait for.
  bool reloaded(const FakeBackend &) override { return true; }
};

// The administrator's opening balance of a branch for the month.
struct OpeningBalance : KeptSheet<OpeningBalanceSheetState> {
  Json user() const override { return userJson("ADMIN"); }
  void serve(FakeBackend &) const override {}
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/branches/b-1/opening-balance"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    // The sheet takes the branch and the currency from its caller, so the test supplies both
    // before the amount. The id b-1 is the one in path().
    state.setUpFor(Branch{.id = QStringLiteral("b-1"), .name = QStringLiteral("Juba")}, QStringLiteral("SSP"));
    state.setAmountText(QStringLiteral("1500"));
    return true;
  }
};

// The platform administrator holds back part of a shop's balance from its withdrawals.
struct HoldFunds : KeptSheet<HoldFundsSheetState> {
  // Holding funds is the platform administrator's action, hence SUPER_ADMIN, while the opening
  // balance above is set by an organization's ADMIN.
  Json user() const override { return userJson("SUPER_ADMIN"); }
  void serve(FakeBackend &) const override {}
  std::string method() const override { return "PUT"; }
  std::string path() const override { return "/organizations/shops/sh-1/hold"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    // The shop is handed over as the list would do it, with the id sh-1 that the route carries. No
    // request is needed to open the sheet.
    state.setUpFor(PlatformShop{.id = QStringLiteral("sh-1"), .name = QStringLiteral("Konyo Konyo Traders")});
    state.setAmountText(QStringLiteral("250"));
    return true;
  }
};

// A shop marks a ticket used after checking it; the ticket is checked again to tell the outcome.
struct TicketMarkUsed : MoneyAction {
  // The scanner page delegates to the object behind check(), which both verifies and redeems. Its
  // record, error and busy flags are read from there.
  ScanTicketScreenState state;
  Json user() const override { return userJson("COMPANY"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/merchants/verify/TK-77",
             {{"valid", true}, {"sellsTickets", true}, {"referenceCode", "TK-77"}, {"amount", 500}, {"currency", "SSP"}});
  }
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/verify/TK-77/redeem"; }
  std::string reloadPath() const override { return "/merchants/verify/TK-77"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    // Stands for a scanned code. Detection starts the verification, whose answer is valid and
    // sells tickets, and the page is ready for the redeem once that result is there.
    state.onDetect({QStringLiteral("TK-77")});
    return QTest::qWaitFor([this] { return state.check()->hasResult(); }, kOpenBound);
  }
  void press() override { state.check()->redeem(); }
  MoneyRequestState &money() override { return *state.check()->money(); }
  // Verifying is included because an unknown outcome leads to another check of the ticket, and the
  // tests must not press again before it ends.
  bool busy() override { return state.check()->redeeming() || state.check()->verifying(); }
  QString text() override { return state.check()->error(); }
  // a reply without the ticket reads as a check's answer (its reader is lenient): done
  bool readsReply() const override { return false; }
  // done, the answer is the ticket as marked; unknown, the ticket is checked again
  bool reloaded(const FakeBackend &backend) override { return state.check()->justRedeemed() || backend.count("GET", reloadPath()) > 0; }
};

// The platform administrator suspends a shop's withdrawals (a toggle: sent twice, it undoes itself).
struct SuspendWithdrawals : MoneyAction {
  // Uses the shops page with its own record for suspending, apart from the records that ListWrite
  // reads through writes(). It gives no refresh(), so the reopening test skips its checks of a
  // running reload here.
  ShopsTabState state;
  Json user() const override { return userJson("SUPER_ADMIN"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/organizations/shops", Json::array({{{"id", "sh-1"}, {"name", "Konyo Konyo Traders"}, {"payId", "4821730"}}}));
    b.onData("GET", "/merchants/integrations/available", Json::array());
  }
  std::string method() const override { return "PUT"; }
  std::string path() const override { return "/organizations/shops/sh-1/suspend-withdrawals"; }
  std::string reloadPath() const override { return "/organizations/shops"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.open();
    return QTest::qWaitFor([this] { return !state.loading(); }, kOpenBound);
  }
  void press() override { state.toggleSuspend(QStringLiteral("sh-1")); }
  MoneyRequestState &money() override { return *state.suspendMoney(); }
  bool readsReply() const override { return false; }
  bool warningShown() override { return money().unknownOutcome(); }
  // The page marks a row busy by action and shop, so both have to match the ones that press()
  // uses.
  bool busy() override { return state.isBusy(ShopsTabState::Action::suspending, QStringLiteral("sh-1")) || state.loading(); }
};

// An administrator resets a staff member's transaction PIN.
struct StaffPinReset : MoneyAction {
  // The reset has its own record, pinMoney(), while its reload is the one shared by the page's
  // other changes, taken from writes().
  AgentsScreenState state;
  Json user() const override { return userJson("ADMIN"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/agents", Json::array({{{"id", "a1"}, {"name", "Mary Akol"}, {"role", "AGENT"}, {"branchId", "b-1"}}}));
    b.onData("GET", "/branches", Json::array({{{"id", "b-1"}, {"name", "Juba"}}}));
  }
  std::string method() const override { return "PUT"; }
  std::string path() const override { return "/agents/a1/reset-pin"; }
  std::string reloadPath() const override { return "/agents"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.open();
    return QTest::qWaitFor([this] { return !state.loading(); }, kOpenBound);
  }
  void press() override { state.resetPin(QStringLiteral("a1")); }
  MoneyRequestState &money() override { return *state.pinMoney(); }
  bool readsReply() const override { return false; }
  bool warningShown() override { return money().unknownOutcome(); }
  // Resetting is noted for one staff member, so the id asked about must be the a1 that was
  // pressed.
  bool busy() override { return state.resettingPin(QStringLiteral("a1")) || state.loading(); }
  ResultRefresh *refresh() override { return state.writes()->refresh(); }
};

// A shop approves an organization's link request on its dashboard.
struct LinkAnswer : MoneyAction {
  // The true passed by press() means approve, which is why path() ends in approve. The dashboard
  // loads the shop and its link requests, and the second of these is counted as the reload.
  MerchantDashboardScreenState state;
  Json user() const override { return userJson("COMPANY"); }
  void serve(FakeBackend &b) const override {
    b.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo Konyo Traders"}, {"payId", "4821730"}});
    b.onData("GET", "/merchants/link-requests", Json::array({{{"id", "lr-01"}, {"organization_name", "Sudd Valley Remit"}}}));
  }
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/link-requests/lr-01/approve"; }
  std::string reloadPath() const override { return "/merchants/link-requests"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.open();
    return QTest::qWaitFor([this] { return !state.loading(); }, kOpenBound);
  }
  void press() override { state.respondToLinkRequest(QStringLiteral("lr-01"), true); }
  MoneyRequestState &money() override { return *state.linkMoney(); }
  bool readsReply() const override { return false; }
  bool warningShown() override { return money().unknownOutcome(); }
  // An answer under way is noted by the id of its request; the page's loading is added so that the
  // reload is covered.
  bool busy() override { return !state.answeringIds().isEmpty() || state.loading(); }
};

// A change a page sends from its list (a row's button) through its WriteOutcomes: the list
// reloads under its note, the warning stands above it.
template <class State> struct ListWrite : MoneyAction {
  // What differs from row to row is held as data instead of in subclasses: who is signed in, what
  // is served, the route, the record's key and the press. Subclasses remain for pages that need
  // more steps to open.
  State state;
  Json who;
  std::function<void(FakeBackend &)> answers;
  std::string verb, route, reload;
  // The key of one kind of change in the page's WriteOutcomes. It must be the very key the page
  // uses for that button, or money() would return a record that the press does not touch.
  QString kind;
  std::function<void(State &)> act;
  bool reads = false;
  // a change done shows on the list at once (an alert reviewed, a shop deleted): nothing to reload
  bool doneReloads = true;
  // The strings and functions are taken by value and moved into the fields. readsReply defaults to
  // false, which suits toggles and deletions whose success status is enough.
  ListWrite(Json user, std::function<void(FakeBackend &)> serve, std::string method, std::string path, std::string reloadPath, QString k,
            std::function<void(State &)> press, bool readsReply = false)
      : who(std::move(user)), answers(std::move(serve)), verb(std::move(method)), route(std::move(path)), reload(std::move(reloadPath)),
        kind(std::move(k)), act(std::move(press)), reads(readsReply) {}
  Json user() const override { return who; }
  void serve(FakeBackend &b) const override { answers(b); }
  std::string method() const override { return verb; }
  std::string path() const override { return route; }
  std::string reloadPath() const override { return reload; }
  // The common opening: container, open(), then the end of loading. Pages that need an id or a
  // search first override this and do that step before or instead of it.
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    state.open();
    return QTest::qWaitFor([this] { return !state.loading(); }, kOpenBound);
  }
  void press() override { act(state); }
  // The press and this lookup have to name the same change: a page holds records of several kinds,
  // and a warning on one of them says nothing of the others.
  MoneyRequestState &money() override { return *state.writes()->of(kind); }
  bool readsReply() const override { return reads; }
  // Two conditions: the record has to be unknown, and its warning has to be among those the page
  // lists above its rows. A record that knows but is not shown fails here.
  bool warningShown() override { return money().unknownOutcome() && state.writes()->warnings().contains(money().warning()); }
  // A change passes through sending and then a reload, either of which can be running while the
  // page itself is not loading. Leaving one out would let a test read the outcome too early.
  bool busy() override { return state.loading() || state.writes()->sending() || state.writes()->refresh()->running(); }
  ResultRefresh *refresh() override { return state.writes()->refresh(); }
  bool reloaded(const FakeBackend &backend) override {
    // With doneReloads false, a known success passes at once without a GET, while an unknown
    // outcome still has to be followed by a load of reloadPath(). With doneReloads true, both need
    // the load.
    return (!doneReloads && !money().unknownOutcome()) || MoneyAction::reloaded(backend);
  }
};

// One account for the staff rows. Its failed sign-ins give the unlock row an account to unlock,
// and the branches are served because the staff page loads them too.
void serveStaff(FakeBackend &b) {
  b.onData("GET", "/agents",
           Json::array({{{"id", "a1"}, {"name", "Mary Akol"}, {"role", "AGENT"}, {"branchId", "b-1"}, {"failedLoginAttempts", 5}}}));
  b.onData("GET", "/branches", Json::array({{{"id", "b-1"}, {"name", "Juba"}}}));
}

// The branch is active and goes by the id b-1, which the activate and delete rows put into their
// routes.
void serveBranches(FakeBackend &b) { b.onData("GET", "/branches", Json::array({{{"id", "b-1"}, {"name", "Juba"}, {"isActive", true}}})); }

// The staff form: a new account, or an account's changes (and its new password).
struct AgentSheet : KeptSheet<AgentFormSheetState> {
  // Three uses of one form. Adding posts to /agents, editing puts the account, and a new password
  // goes to a route of its own; the kind settles both the route and which fields are filled in.
  enum Kind { add, edit, password } kind;
  explicit AgentSheet(Kind k) : kind(k) {}
  Json user() const override { return userJson("ADMIN"); }
  void serve(FakeBackend &b) const override {
    // With a new password the save can also send the account's own fields to /agents/a1. That
    // request is answered with success, so the failure under test meets the password request.
    if (kind == password) b.onData("PUT", "/agents/a1", Json::object());
  }
  std::string method() const override { return kind == add ? "POST" : "PUT"; }
  std::string path() const override { return kind == add ? "/agents" : kind == edit ? "/agents/a1" : "/agents/a1/reset-password"; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    Agent a;
    a.id = QStringLiteral("a1");
    a.name = QStringLiteral("Mary Akol");
    // No account means the form creates one; an account given means it changes that one. The id a1
    // is what the edit and password routes contain.
    state.setUpFor(kind == add ? std::nullopt : std::optional(a), {}, true);
    state.setName(QStringLiteral("Mary Akol"));
    // An edit leaves the password empty, so the save sends nothing to the reset route and the row
    // stays about the account's fields.
    if (kind != edit) state.setPassword(QStringLiteral("longenough1"));
    return true;
  }
};

// The branch form: a new branch, or a branch renamed.
struct BranchSheet : KeptSheet<BranchFormSheetState> {
  // True for a new branch and false for a rename; it selects the method and the route as well as
  // whether the sheet is given an existing branch.
  bool add;
  explicit BranchSheet(bool a) : add(a) {}
  Json user() const override { return userJson("ADMIN"); }
  void serve(FakeBackend &) const override {}
  std::string method() const override { return add ? "POST" : "PUT"; }
  std::string path() const override { return add ? "/branches" : "/branches/b-1"; }
  // its answer is the branch as saved
  bool readsReply() const override { return true; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    // Without a branch the sheet creates one. With b-1, named Juba, the new name set below is a
    // real change.
    state.setUpFor(add ? std::nullopt : std::optional(Branch{.id = QStringLiteral("b-1"), .name = QStringLiteral("Juba")}));
    state.setName(QStringLiteral("Juba Market"));
    return true;
  }
};

// One link of each state: k1 is active, for the revoke row, and k2 is inactive, for the reactivate
// row. Each press passes the link's present state along with its id.
void serveKycLinks(FakeBackend &b) {
  b.onData("GET", "/kyc/links",
           {{"links", Json::array({{{"id", "k1"}, {"is_active", true}, {"merchant_name", "Konyo"}, {"organization_name", "Nile"}},
                                   {{"id", "k2"}, {"is_active", false}, {"merchant_name", "Munuki"}, {"organization_name", "Nile"}}})},
            {"total", 2},
            {"page", 1},
            {"pages", 1}});
}

// A single page with one alert. The id fa-1 is the one in the review route.
void serveAlerts(FakeBackend &b) {
  b.onData("GET", "/fraud-alerts",
           {{"alerts", Json::array({{{"id", "fa-1"}, {"type", "UNUSUAL_AMOUNT"}, {"summary", "Large transfer"}}})},
            {"total", 1},
            {"page", 1},
            {"pages", 1}});
}

// One organization still PENDING, so it can be approved or rejected; the verify, activate and
// delete rows use it as well.
void serveOrganizations(FakeBackend &b) {
  b.onData("GET", "/organizations", Json::array({{{"id", "o1"}, {"name", "Nile Express"}, {"status", "PENDING"}}}));
}

// The shops page loads the list of integrations next to the shops, and the integration row needs
// one to choose, so that list is not empty here as it is for SuspendWithdrawals.
void serveShops(FakeBackend &b) {
  b.onData("GET", "/organizations/shops", Json::array({{{"id", "sh-1"}, {"name", "Konyo Konyo Traders"}, {"payId", "4821730"}}}));
  b.onData("GET", "/merchants/integrations/available", Json::array({{{"key", "equator_power"}, {"label", "Equator Power"}}}));
}

// The page reads two lists: shops already linked and requests sent. The cancel row works on lr-1
// from the second, while its reload is counted on the first.
void serveLinkedShops(FakeBackend &b) {
  b.onData("GET", "/merchants", Json::array({{{"id", "m-1"}, {"name", "Konyo Konyo Traders"}, {"payId", "4821730"}}}));
  b.onData("GET", "/merchants/link-requests/sent", Json::array({{{"id", "lr-1"}, {"merchant_id", "m-2"}, {"merchant_name", "Munuki"}}}));
}

// The customer comes wrapped under a customer key. The same answer serves the first load and the
// reload, so the profile looks unchanged after an unknown outcome.
void serveCustomer(FakeBackend &b) { b.onData("GET", "/customers/c1", {{"customer", {{"id", "c1"}, {"name", "Achol Deng"}}}}); }

// The customer's page: its profile saved.
struct CustomerUpdate : ListWrite<CustomerDetailScreenState> {
  // The last argument says that the reply is read: a success without the saved customer is
  // therefore an unknown outcome and not a change done.
  CustomerUpdate()
      : ListWrite(
            userJson("SUPER_ADMIN"), serveCustomer, "PUT", "/customers/c1", "/customers/c1", "customerUpdate",
            [](CustomerDetailScreenState &s) { s.save(); }, true) {}
  // The id comes first, because the shared open() loads the page and has to know which customer to
  // ask for.
  bool open(ProviderContainer &c) override {
    state.setCustomerId(QStringLiteral("c1"));
    return ListWrite::open(c);
  }
  // The page has a flag of its own for a running save, which is added to what ListWrite already
  // watches.
  bool busy() override { return state.saving() || ListWrite::busy(); }
};

// An organization's change of a linked shop (its commission, whether it is active).
struct ShopUpdate : KeptSheet<EditMerchantSheetState> {
  // The reply is the shop as saved and is read back, so this sheet overrides the KeptSheet default
  // and treats a success without that shop as unknown.
  Json user() const override { return userJson("ADMIN"); }
  void serve(FakeBackend &) const override {}
  std::string method() const override { return "PUT"; }
  std::string path() const override { return "/merchants/m-1"; }
  bool readsReply() const override { return true; }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    Merchant m;
    m.id = QStringLiteral("m-1");
    m.name = QStringLiteral("Konyo Konyo Traders");
    // The shop has to be given before the commission, so that the value typed afterwards is the
    // one the save sends.
    state.setUpFor(m);
    state.setCommission(QStringLiteral("2"));
    return true;
  }
};

// A conversation: a message sent, or one of the user's own changed. A message whose outcome is
// unknown keeps its draft and is never sent again unasked.
struct ChatWrite : ListWrite<ChatThreadScreenState> {
  // Set last, because the base class is initialized before it; the base therefore works from the
  // constructor's parameter and not from this field.
  bool editing;
  explicit ChatWrite(bool edit)
      : ListWrite(
            userJson("ADMIN"),
            [](FakeBackend &b) {
              b.onData("GET", "/messages/u2",
                       Json::array({{{"id", "msg-1"}, {"senderId", "u1"}, {"recipientId", "u2"}, {"body", "Cash is ready"}}}));
              b.onData("GET", "/messages/contacts", Json::array({{{"id", "u2"}, {"name", "Mary Akol"}}}));
              b.onData("PUT", "/messages/u2/read", nullptr);
            },
            edit ? "PUT" : "POST", edit ? "/messages/edit/msg-1" : "/messages", "/messages/u2", edit ? "chatEdit" : "chatSend",
            [](ChatThreadScreenState &s) {
              // One press covers both uses: while a message is being edited the edit is saved,
              // otherwise the draft is sent. open() decides which it is by starting an edit or
              // setting a draft.
              if (!s.editingId().isEmpty())
                s.saveEdit();
              else
                s.send();
            },
            true),
        editing(edit) {}
  bool open(ProviderContainer &c) override {
    state.setUserId(QStringLiteral("u2"));
    // The messages have to be loaded before an edit can start, since startEdit() refers to msg-1
    // from the served conversation.
    if (!ListWrite::open(c)) return false;
    if (editing) {
      state.startEdit(QStringLiteral("msg-1"));
      state.setEditText(QStringLiteral("Cash is ready at Juba"));
    } else {
      // A new text is enough for the send. A failed check or an unknown outcome leaves it to the
      // page what becomes of this draft.
      state.setDraft(QStringLiteral("On my way"));
    }
    return true;
  }
  bool busy() override { return state.sending() || ListWrite::busy(); }
};

// A picture sent as an upload: the picker answers with a small PNG file.
struct PicturePick {
  // The directory and the picture in it are removed with this object, so it is a member of the
  // action and lives as long as the page that reads the file.
  QTemporaryDir dir;
  // Puts a fake picker into the container in place of the real one, which would open a system
  // dialog. It has to be called before the page picks a picture, and the callers do it first thing
  // in open().
  void install(ProviderContainer &c) {
    QImage image(QSize(64, 40), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    auto picker = std::make_unique<FakeImagePicker>();
    picker->next = dir.filePath(QStringLiteral("picture.png"));
    // The file is written to the same path that the picker will return, so the upload finds a real
    // PNG of 64 by 40 pixels.
    image.save(*picker->next, "PNG");
    c.override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(picker)));
  }
};

// The customer's ID photo replaced.
struct CustomerPhoto : CustomerUpdate {
  PicturePick pick;
  // Takes over the customer page with its user, answers and reload, and then changes the route,
  // the record's key and the press. The method stays PUT, and the reply is still read.
  CustomerPhoto() {
    route = "/customers/c1/id-photo";
    kind = QStringLiteral("customerPhoto");
    act = [](CustomerDetailScreenState &s) { s.pickAndUploadPhoto(); };
  }
  bool open(ProviderContainer &c) override {
    pick.install(c);
    return CustomerUpdate::open(c);
  }
  // Goes to ListWrite directly, past CustomerUpdate: the photo has its own uploading flag, and
  // saving the profile plays no part here.
  bool busy() override { return state.uploading() || ListWrite::busy(); }
};

// An organization asks to link a shop, with the contact's ID photo.
struct BusinessLink : KeptSheet<LinkBusinessSheetState> {
  // Opens no page data at all, so nothing is served. The sheet still needs a container, both for
  // its request and for the picker.
  PicturePick pick;
  Json user() const override { return userJson("ADMIN"); }
  void serve(FakeBackend &) const override {}
  std::string method() const override { return "POST"; }
  std::string path() const override { return "/merchants/link"; }
  bool open(ProviderContainer &c) override {
    pick.install(c);
    state.setContainer(&c);
    state.setProperty("payId", "4821730");
    state.setProperty("fullName", "Achol Deng");
    state.setProperty("phone", "0912345678");
    state.setProperty("idNumber", "SS-1234");
    // The picker answers asynchronously, so the sheet is ready to send once it reports that it has
    // a photo.
    state.pickIdPhoto();
    return QTest::qWaitFor([this] { return state.hasPhoto(); }, kOpenBound);
  }
};

// The logo of the signed-in shop, or of the administrator's organization, from the settings page.
struct LogoUpload : ListWrite<SettingsScreenState> {
  PicturePick pick;
  // Static, because the constructor calls it while the base class is still being built. An
  // administrator is given organization org-1, which the logo's route needs; a shop's own route
  // uses me and needs no id.
  static Json owner(bool shop) {
    Json u = userJson(shop ? "COMPANY" : "ADMIN");
    if (!shop) u["organizationId"] = "org-1";
    return u;
  }
  explicit LogoUpload(bool shop)
      : ListWrite(
            owner(shop), [shop](FakeBackend &b) { b.onData("GET", "/auth/me", owner(shop)); }, "PUT",
            shop ? "/merchants/me/logo" : "/organizations/org-1/logo", "/auth/me", "logoUpload",
            [](SettingsScreenState &s) { s.pickAndUpload(); }, true) {}
  bool open(ProviderContainer &c) override {
    // The picker is replaced before the page opens, so the press finds the fake one.
    pick.install(c);
    return ListWrite::open(c);
  }
  bool busy() override { return state.uploading() || ListWrite::busy(); }
};

// The platform administrator turns off an account's two-factor sign-in after looking it up.
struct TotpDisable : ListWrite<TwoFactorRecoveryTabState> {
  // The list here is the result of a lookup by email. The lookup's path is therefore both what
  // opens the page and what is counted as the reload.
  TotpDisable()
      : ListWrite(
            userJson("SUPER_ADMIN"),
            [](FakeBackend &b) {
              b.onData("GET", "/organizations/users/lookup",
                       {{"id", "u1"}, {"name", "Mary Akol"}, {"email", "mary@nile.demo"}, {"totpEnabled", true}});
            },
            "PUT", "/organizations/users/u1/disable-2fa", "/organizations/users/lookup", "totpDisable",
            [](TwoFactorRecoveryTabState &s) { s.disable(); }) {
    // After a known success the page shows the change without asking again. ListWrite::reloaded()
    // then waits for a new lookup just after an unknown outcome.
    doneReloads = false;
  }
  bool open(ProviderContainer &c) override {
    state.setContainer(&c);
    // This page has no open(): the account appears after a search by email, so the shared opening
    // is replaced as a whole.
    state.setEmail(QStringLiteral("mary@nile.demo"));
    state.search();
    return QTest::qWaitFor([this] { return state.hasResult(); }, kOpenBound);
  }
  bool busy() override { return state.disabling() || ListWrite::busy(); }
};

// Builds a new action, with a new page state, at each call. The tests use this to open the same
// kind of page again within one session. A name without an entry gives null, which the callers
// check.
std::unique_ptr<MoneyAction> moneyAction(const QString &name) {
  // The first parameter carries a type and nothing more: callers pass a null pointer cast to the
  // page's state class, and decltype reads that class from it. The pointer itself is not followed.
  const auto listWrite = [](auto *state, Json user, void (*serve)(FakeBackend &), std::string method, std::string path, std::string reload,
                            QString kind, auto press) {
    using State = std::remove_pointer_t<decltype(state)>;
    return std::unique_ptr<MoneyAction>(std::make_unique<ListWrite<State>>(std::move(user), serve, std::move(method), std::move(path),
                                                                           std::move(reload), std::move(kind), press));
  };
  const Json admin = userJson("SUPER_ADMIN");
  if (name == "kyc revoke")
    return listWrite((KycManagementScreenState *)nullptr, admin, serveKycLinks, "PUT", "/kyc/links/k1/revoke", "/kyc/links", "kycRevoke",
                     [](KycManagementScreenState &s) { s.toggle(QStringLiteral("k1"), true); });
  if (name == "kyc reactivate")
    return listWrite((KycManagementScreenState *)nullptr, admin, serveKycLinks, "PUT", "/kyc/links/k2/reactivate", "/kyc/links",
                     "kycReactivate", [](KycManagementScreenState &s) { s.toggle(QStringLiteral("k2"), false); });
  if (name == "alert reviewed") {
    auto a = listWrite((FraudAlertsScreenState *)nullptr, admin, serveAlerts, "PUT", "/fraud-alerts/fa-1/review", "/fraud-alerts",
                       "alertReview", [](FraudAlertsScreenState &s) { s.markReviewed(QStringLiteral("fa-1")); });
    // The cast back is valid because listWrite() has just made this very type. It reaches a field
    // that the MoneyAction interface does not have.
    static_cast<ListWrite<FraudAlertsScreenState> &>(*a).doneReloads = false;
    return a;
  }
  // The organization rows share the user, the answers, the method and the reload path, so a row
  // gives its route, its record's key and its press.
  const auto org = [&](std::string path, QString kind, std::function<void(OrganizationsTabState &)> press) {
    return listWrite((OrganizationsTabState *)nullptr, admin, serveOrganizations, "PUT", std::move(path), "/organizations", std::move(kind),
                     std::move(press));
  };
  // Approving and rejecting send to the same decide route but use two keys, orgApprove and
  // orgReject, so the warning of one does not stand for the other.
  if (name == "organization approve")
    return org("/organizations/o1/decide", "orgApprove", [](OrganizationsTabState &s) { s.approve(QStringLiteral("o1")); });
  if (name == "organization reject")
    return org("/organizations/o1/decide", "orgReject",
               [](OrganizationsTabState &s) { s.reject(QStringLiteral("o1"), QStringLiteral("No licence")); });
  if (name == "organization verify")
    return org("/organizations/o1/verify", "orgVerify", [](OrganizationsTabState &s) { s.toggleVerified(QStringLiteral("o1")); });
  if (name == "organization activate")
    return org("/organizations/o1/toggle-active", "orgActivate", [](OrganizationsTabState &s) { s.toggleActive(QStringLiteral("o1")); });
  if (name == "organization delete")
    return listWrite((OrganizationsTabState *)nullptr, admin, serveOrganizations, "DELETE", "/organizations/o1", "/organizations",
                     "orgDelete", [](OrganizationsTabState &s) { s.remove(QStringLiteral("o1")); });
  // The method is a parameter here, unlike for the organizations, because the delete row shares
  // this helper with the PUT rows.
  const auto shop = [&](std::string method, std::string path, QString kind, std::function<void(ShopsTabState &)> press) {
    return listWrite((ShopsTabState *)nullptr, admin, serveShops, std::move(method), std::move(path), "/organizations/shops",
                     std::move(kind), std::move(press));
  };
  if (name == "shop activate")
    return shop("PUT", "/organizations/shops/sh-1/toggle-active", "shopActivate",
                [](ShopsTabState &s) { s.toggle(QStringLiteral("sh-1")); });
  if (name == "shop verify")
    return shop("PUT", "/organizations/shops/sh-1/verify", "shopVerify", [](ShopsTabState &s) { s.toggleVerify(QStringLiteral("sh-1")); });
  if (name == "shop delete") {
    auto a = shop("DELETE", "/organizations/shops/sh-1", "shopDelete", [](ShopsTabState &s) { s.deleteShop(QStringLiteral("sh-1")); });
    // A deleted shop leaves the list at once, so after a known success no reload is expected.
    static_cast<ListWrite<ShopsTabState> &>(*a).doneReloads = false;
    return a;
  }
  if (name == "shop integration")
    return shop("PUT", "/merchants/sh-1/integration", "shopIntegration",
                [](ShopsTabState &s) { s.chooseIntegration(QStringLiteral("sh-1"), 1); });
  if (name == "two-factor disable") return std::make_unique<TotpDisable>();
  if (name == "link cancel")
    return listWrite((MerchantsScreenState *)nullptr, userJson("ADMIN"), serveLinkedShops, "DELETE", "/merchants/link-requests/lr-1",
                     "/merchants", "linkCancel", [](MerchantsScreenState &s) { s.cancelRequest(QStringLiteral("lr-1")); });
  if (name == "shop update") return std::make_unique<ShopUpdate>();
  if (name == "customer update") return std::make_unique<CustomerUpdate>();
  if (name == "chat send") return std::make_unique<ChatWrite>(false);
  if (name == "ticket print claim") return std::make_unique<TicketPrintClaim>();
  if (name == "customer photo") return std::make_unique<CustomerPhoto>();
  if (name == "business link") return std::make_unique<BusinessLink>();
  if (name == "shop logo") return std::make_unique<LogoUpload>(true);
  if (name == "organization logo") return std::make_unique<LogoUpload>(false);
  if (name == "chat edit") return std::make_unique<ChatWrite>(true);

  // Returns the concrete ListWrite type, which converts to the base pointer when moneyAction()
  // returns it.
  const auto staffAction = [](std::string method, std::string path, QString kind, std::function<void(AgentsScreenState &)> press) {
    return std::make_unique<ListWrite<AgentsScreenState>>(userJson("ADMIN"), serveStaff, std::move(method), std::move(path), "/agents",
                                                          std::move(kind), std::move(press));
  };
  // The last argument differs between the rows: activating reads back the branch as saved, so a
  // success without it is unknown, while deleting needs no reply.
  const auto branchAction = [](std::string method, std::string path, QString kind, std::function<void(BranchesScreenState &)> press,
                               bool reads) {
    return std::make_unique<ListWrite<BranchesScreenState>>(userJson("ADMIN"), serveBranches, std::move(method), std::move(path),
                                                            "/branches", std::move(kind), std::move(press), reads);
  };
  if (name == "agent activate")
    return staffAction("PUT", "/agents/a1", "agentActivate", [](AgentsScreenState &s) { s.toggleActive(QStringLiteral("a1")); });
  if (name == "agent unlock")
    return staffAction("PUT", "/agents/a1/unlock", "agentUnlock", [](AgentsScreenState &s) { s.unlock(QStringLiteral("a1")); });
  if (name == "agent add") return std::make_unique<AgentSheet>(AgentSheet::add);
  if (name == "agent edit") return std::make_unique<AgentSheet>(AgentSheet::edit);
  if (name == "agent password") return std::make_unique<AgentSheet>(AgentSheet::password);
  // The true given to toggleActive() goes with the active branch from serveBranches().
  if (name == "branch activate")
    return branchAction(
        "PUT", "/branches/b-1", "branchActivate", [](BranchesScreenState &s) { s.toggleActive(QStringLiteral("b-1"), true); }, true);
  if (name == "branch delete")
    return branchAction(
        "DELETE", "/branches/b-1", "branchDelete", [](BranchesScreenState &s) { s.remove(QStringLiteral("b-1")); }, false);
  if (name == "branch add") return std::make_unique<BranchSheet>(true);
  if (name == "branch rename") return std::make_unique<BranchSheet>(false);

  if (name == "collect payment") return std::make_unique<Collect>();
  if (name == "code payout") return std::make_unique<Redeem>();
  if (name == "payout sheet") return std::make_unique<PayoutSheet>();
  if (name == "send money") return std::make_unique<SendMoney>();
  if (name == "bill") return std::make_unique<PayBill>();
  if (name == "airtime") return std::make_unique<Airtime>();
  if (name == "withdrawal request") return std::make_unique<Withdrawal>();
  if (name == "withdrawal cancel") return std::make_unique<WithdrawalCancel>();
  if (name == "new transfer") return std::make_unique<NewTransfer>();
  if (name == "mark as sent") return std::make_unique<TransferChange>(TransferChange::send);
  if (name == "verify and release") return std::make_unique<TransferChange>(TransferChange::verify);
  if (name == "cancel transfer") return std::make_unique<TransferChange>(TransferChange::cancel);
  if (name == "branch expense") return std::make_unique<Expense>();
  if (name == "branch supply") return std::make_unique<Supply>();
  if (name == "supply confirm") return std::make_unique<SupplyConfirm>();
  if (name == "opening balance") return std::make_unique<OpeningBalance>();
  if (name == "hold funds") return std::make_unique<HoldFunds>();
  if (name == "ticket mark used") return std::make_unique<TicketMarkUsed>();
  if (name == "suspend withdrawals") return std::make_unique<SuspendWithdrawals>();
  if (name == "staff pin reset") return std::make_unique<StaffPinReset>();
  if (name == "link answer") return std::make_unique<LinkAnswer>();
  // Reached for a name without an entry. everyStateChangingRouteHasARow() fails on it, and so does
  // the QVERIFY that follows the call in the tests.
  return nullptr;
}

// These names drive the data rows of the two broadest tests. A new name also needs an entry in
// moneyAction() and in kRouteRows, and in kShowsWhatItNames if its page loads what the warning
// names; otherwise a test fails.
const QStringList kMoneyActions = {"collect payment",
                                   "code payout",
                                   "payout sheet",
                                   "send money",
                                   "bill",
                                   "airtime",
                                   "withdrawal request",
                                   "withdrawal cancel",
                                   "new transfer",
                                   "mark as sent",
                                   "verify and release",
                                   "cancel transfer",
                                   "branch expense",
                                   "branch supply",
                                   "supply confirm",
                                   "opening balance",
                                   "hold funds",
                                   "ticket mark used",
                                   "suspend withdrawals",
                                   "staff pin reset",
                                   "link answer",
                                   "agent activate",
                                   "agent unlock",
                                   "agent add",
                                   "agent edit",
                                   "agent password",
                                   "branch activate",
                                   "branch delete",
                                   "branch add",
                                   "branch rename",
                                   "kyc revoke",
                                   "kyc reactivate",
                                   "alert reviewed",
                                   "organization approve",
                                   "organization reject",
                                   "organization verify",
                                   "organization activate",
                                   "organization delete",
                                   "shop activate",
                                   "shop verify",
                                   "shop delete",
                                   "shop integration",
                                   "two-factor disable",
                                   "link cancel",
                                   "shop update",
                                   "customer update",
                                   "chat send",
                                   "chat edit",
                                   "ticket print claim",
                                   "customer photo",
                                   "shop logo",
                                   "organization logo",
                                   "business link"};

// Each state-changing repository call and the rows that send it.
const QMap<QString, QStringList> kRouteRows = {
    {"MerchantsRepository::collectPayment", {"collect payment"}},
    {"MerchantsRepository::redeemWithdrawalCode", {"code payout", "payout sheet"}},
    {"MerchantsRepository::sendMoney", {"send money"}},
    {"MerchantsRepository::payBill", {"bill", "airtime"}},
    {"MerchantsRepository::requestWithdrawal", {"withdrawal request"}},
    {"MerchantsRepository::cancelWithdrawalRequest", {"withdrawal cancel"}},
    {"TransactionRepository::create", {"new transfer"}},
    {"TransactionRepository::updateStatus", {"mark as sent", "cancel transfer"}},
    {"TransactionRepository::verify", {"verify and release"}},
    {"BranchesRepository::recordExpense", {"branch expense"}},
    {"BranchesRepository::requestSupply", {"branch supply"}},
    {"BranchesRepository::decide", {"supply confirm"}},
    {"BranchesRepository::setOpeningBalance", {"opening balance"}},
    {"BranchesRepository::create", {"branch add"}},
    {"BranchesRepository::update", {"branch activate", "branch rename"}},
    {"BranchesRepository::remove", {"branch delete"}},
    {"OrganizationsRepository::setShopWithdrawalHold", {"hold funds"}},
    {"OrganizationsRepository::toggleShopWithdrawalsSuspended", {"suspend withdrawals"}},
    {"OrganizationsRepository::toggleShopActive", {"shop activate"}},
    {"OrganizationsRepository::toggleShopVerified", {"shop verify"}},
    {"OrganizationsRepository::deleteShop", {"shop delete"}},
    {"OrganizationsRepository::setShopIntegration", {"shop integration"}},
    {"OrganizationsRepository::decide", {"organization approve", "organization reject"}},
    {"OrganizationsRepository::toggleVerified", {"organization verify"}},
    {"OrganizationsRepository::toggleActive", {"organization activate"}},
    {"OrganizationsRepository::remove", {"organization delete"}},
    {"OrganizationsRepository::disableUserTotp", {"two-factor disable"}},
    {"MerchantsRepository::redeemTicket", {"ticket mark used"}},
    {"MerchantsRepository::respondToLinkRequest", {"link answer"}},
    {"MerchantsRepository::cancelLinkRequest", {"link cancel"}},
    {"MerchantsRepository::update", {"shop update"}},
    {"AgentsRepository::resetPin", {"staff pin reset"}},
    {"AgentsRepository::unlock", {"agent unlock"}},
    {"AgentsRepository::update", {"agent activate", "agent edit"}},
    {"AgentsRepository::create", {"agent add"}},
    {"AgentsRepository::resetPassword", {"agent password"}},
    {"KycRepository::revoke", {"kyc revoke"}},
    {"KycRepository::reactivate", {"kyc reactivate"}},
    {"FraudAlertsRepository::markReviewed", {"alert reviewed"}},
    {"CustomersRepository::update", {"customer update"}},
    {"ChatRepository::sendMessage", {"chat send"}},
    {"ChatRepository::editMessage", {"chat edit"}},
    {"MerchantsRepository::claimTicketPrint", {"ticket print claim"}},
    {"CustomersRepository::uploadIdPhoto", {"customer photo"}},
    {"MerchantsRepository::uploadLogo", {"shop logo"}},
    {"MerchantsRepository::linkBusiness", {"business link"}},
    {"OrganizationsRepository::uploadLogo", {"organization logo"}},
};

// State-changing calls the table has no row for yet, each with why.
const QMap<QString, QString> kRoutesWithoutRow = {
    // the helper every toggle of the organizations repository sends through
    {"OrganizationsRepository::putNoBody", "a helper"},
    // nothing a user asked for: sent again on its own, harmless when repeated
    {"ChatRepository::markRead", "not a user's change"},
    {"ChatRepository::sendTyping", "not a user's change"},
    // through the same rule as a text (sendOne), without the question: each is picked or recorded anew
    {"ChatRepository::sendAudio", "no row"},
    {"ChatRepository::sendImage", "no row"},
};

// The repository methods that send a state-changing request: read from the repositories' sources.
QStringList stateChangingCalls() {
  // Scans the sources as text and returns names such as AgentsRepository::unlock in file order
  // within a folder. It looks one level below src/features, at files ending in _repository.cpp.
  QStringList out;
  const QDir features(sourcePath("src/features"));
  // Matches the start of a definition at the beginning of a line and captures class and method.
  // For example, a line starting QCoro::Task<void> KycRepository::revoke( gives KycRepository and
  // revoke. The multiline option lets the caret match after each line break.
  static const QRegularExpression def(QStringLiteral(R"(^QCoro::Task<[^\n]*?>\s+(\w+Repository)::(\w+)\()"),
                                      QRegularExpression::MultilineOption);
  // A body counts as state-changing when it calls post, put, patch, del or upload on some object,
  // or one of the two helpers. A new helper that wraps such a call has to be added here, or the
  // methods that use it are not seen.
  static const QRegularExpression write(QStringLiteral(R"(\.(post|put|patch|del|upload)\(|putNoBody\(|putLogo\()"));
  for (const QString &area : features.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QFileInfo &f : QDir(features.filePath(area)).entryInfoList({QStringLiteral("*_repository.cpp")})) {
      QFile file(f.filePath());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(file.readAll());
      auto it = def.globalMatch(text);
      QList<QRegularExpressionMatch> defs;
      while (it.hasNext()) defs.append(it.next());
      // A method's body is taken as the text up to the next matched definition, or to the end of
      // the file for the last one. Code in between that the pattern does not match, such as a
      // plain function, counts towards the method above it.
      for (int i = 0; i < defs.size(); ++i) {
        const qsizetype end = i + 1 < defs.size() ? defs[i + 1].capturedStart() : text.size();
        const QString body = text.mid(defs[i].capturedEnd(), end - defs[i].capturedEnd());
        // A helper that is itself a repository method is listed too, which is why putNoBody has
        // its entry among the calls without a row.
        if (body.contains(write)) out.append(defs[i].captured(1) + QStringLiteral("::") + defs[i].captured(2));
      }
    }
  return out;
}

// The actions whose page loads, as it opens, what their warning names.
const QStringList kShowsWhatItNames = {"code payout",
                                       "send money",
                                       "bill",
                                       "airtime",
                                       "withdrawal request",
                                       "withdrawal cancel",
                                       "mark as sent",
                                       "verify and release",
                                       "cancel transfer",
                                       "supply confirm",
                                       "ticket mark used",
                                       "suspend withdrawals",
                                       "staff pin reset",
                                       "link answer",
                                       "agent activate",
                                       "agent unlock",
                                       "branch activate",
                                       "branch delete",
                                       "kyc revoke",
                                       "kyc reactivate",
                                       "alert reviewed",
                                       "organization approve",
                                       "organization reject",
                                       "organization verify",
                                       "organization activate",
                                       "organization delete",
                                       "shop activate",
                                       "shop verify",
                                       "shop delete",
                                       "shop integration",
                                       "two-factor disable",
                                       "link cancel",
                                       "customer update",
                                       "chat send",
                                       "chat edit",
                                       "customer photo"};

// Takes the action from the press to the request: the summary, then the PIN where one is asked.
void takeThrough(MoneyAction &a) {
  // Harmless for pages without a summary, where the base version does nothing. It comes first
  // because the PIN dialog opens after the summary has been answered.
  a.answerSummary();
  if (PinConfirmDialogState *pin = a.pin()) {
    // A closed dialog means the action stopped earlier, and submitting a PIN to it would test
    // nothing. The caller then sees it in the request count.
    if (!pin->isOpen()) return;
    pin->setPin("1234");
    pin->submit();
  }
}

}  // namespace

// The tests share one pattern: build an action by name, let it serve its data, put the failure on
// its route, sign in, open, press and then compare the request count and the record. The backend
// is set up before the sign-in, and what has to change afterwards is registered between open() and
// press().
class TestMoneyOutcomes : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Every state-changing call a repository sends has a row in the tables below (or says why not):
  // a new route without one fails here.
  void everyStateChangingRouteHasARow() {
    const QStringList calls = stateChangingCalls();
    // Guards against a scan that finds nothing, for example because the source folder was not
    // found: an empty list would let the loop below pass without checking a single call.
    QVERIFY(calls.size() > 30);
    for (const QString &call : calls)
      QVERIFY2(kRouteRows.contains(call) || kRoutesWithoutRow.contains(call), qPrintable(call + QStringLiteral(" has no row")));
    QStringList routed;
    for (const auto &[call, rows] : kRouteRows.asKeyValueRange()) {
      // The other direction: a table entry whose method was renamed, or sends no change any
      // longer, fails here instead of standing for a check that no longer happens.
      QVERIFY2(calls.contains(call), qPrintable(call + QStringLiteral(" is no longer sent")));
      // A row has to be both in the list that the tests run and known to moneyAction(). Being in
      // one of them alone would leave its route untested.
      for (const QString &row : rows) QVERIFY2(kMoneyActions.contains(row) && moneyAction(row), qPrintable(row));
      routed += rows;
    }
    // and every row says which call it sends
    for (const QString &row : kMoneyActions) QVERIFY2(routed.contains(row), qPrintable(row + QStringLiteral(" names no call")));
  }

  void everyMoneyAction_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("failure");
    // Crosses the actions with nine failures, giving row names such as "bill / 504", which can be
    // run singly by that name.
    for (const QString &action : kMoneyActions)
      for (const char *failure : {"unreadable success", "time-out", "dropped after the request", "connection refused", "refusal",
                                  "500 with a message", "502 html", "504", "redirect"})
        QTest::newRow(qPrintable(action + " / " + failure)) << action << QString::fromLatin1(failure);
  }
  void everyMoneyAction() {
    QFETCH(QString, action);
    QFETCH(QString, failure);
    FakeBackend backend;
    auto a = moneyAction(action);
    QVERIFY(a);
    // The same answer means two things: for send money, which needs nothing from the reply, it is
    // a success; for bill, which reads the reply, the outcome cannot be told.
    const bool done = failure == "unreadable success" && !a->readsReply();
    // What remains after a plain refusal, a connection that was not made and a success. In these
    // cases the server may have carried out the change, so the client must not present it as
    // failed.
    const bool unknown = failure != "refusal" && failure != "connection refused" && !done;
    // Called before the failures are registered, so that the failure set below is the answer in
    // force on the action's own route.
    a->serve(backend);
    if (failure == "unreadable success") backend.onJson(a->method(), a->path(), 200, {{"success", true}, {"message", "Payment recorded"}});
    // The answer would come after 1500 ms and the client stops waiting after 500, so the server
    // has received a request whose reply is not read.
    if (failure == "time-out") backend.on(a->method(), a->path(), FakeBackend::late(kTimeoutMs * 3));
    if (failure == "dropped after the request") backend.on(a->method(), a->path(), FakeBackend::dropped());
    // A 400 with a message is a clear answer: nothing was changed, so the message is shown and no
    // question precedes the next attempt.
    if (failure == "refusal") backend.onJson(a->method(), a->path(), 400, {{"success", false}, {"message", "Not allowed today"}});
    // a gateway's error, or one raised after the commit, says nothing of whether the money moved
    if (failure == "500 with a message") backend.onJson(a->method(), a->path(), 500, {{"success", false}, {"message", "Ledger error"}});
    if (failure == "502 html") backend.on(a->method(), a->path(), FakeBackend::Reply{502, "<html>Bad Gateway</html>", "text/html"});
    if (failure == "504") backend.on(a->method(), a->path(), FakeBackend::Reply{504, "", "text/plain"});
    // A redirect does not say whether the change was made. The target is a local address where no
    // answer is arranged, and following it with the same request would risk making the change
    // twice.
    if (failure == "redirect")
      backend.on(a->method(), a->path(), FakeBackend::Reply{302, "", "text/plain", 0, {{"Location", "http://127.0.0.1:9/api/done"}}});
    SignedIn session(backend, a->user(), quickTimeOut());
    QVERIFY(session.ready());
    QVERIFY(a->open(session.t.container));
    auto &snacks = session.t.container.read(snackBarProvider);
    // A message left from the opening could be mistaken for the refusal that is looked for in the
    // snack bar further down.
    snacks.dismiss();
    // From here on the log holds what the press causes. The first load of the page, and the
    // payment that precedes a ticket's print, would otherwise be counted as a reload or as a
    // request.
    backend.clearRequests();
    // Comes after open(), which needs the server to load the page. From now on a request cannot
    // leave the client, so the outcome is known: nothing was sent.
    if (failure == "connection refused") backend.refuseConnections();

    a->press();
    takeThrough(*a);
    PinConfirmDialogState *pin = a->pin();
    // The dialog has a busy state of its own while the PIN goes with the request, so both must
    // have ended. Ten seconds is far above the 500 ms time-out.
    QTRY_VERIFY_WITH_TIMEOUT(!a->busy() && !(pin && pin->busy()), 10000);
    // One request and no silent repeat, whatever the failure. With refused connections the server
    // sees none, hence 0.
    QCOMPARE(backend.count(a->method(), a->path()), failure == "connection refused" ? 0 : 1);

    if (done) {
      // A success that needs no reply leaves no warning behind, and what shows the result is
      // loaded or updated as usual.
      QVERIFY(!a->money().unknownOutcome());
      QTRY_VERIFY(a->reloaded(backend));
      return;
    }
    if (!unknown) {
      // Two known failures, two texts: the server's own message for a refusal, and the client's
      // message when the server was not reached.
      const QString message = failure == "refusal" ? QStringLiteral("Not allowed today")
                                                   : QStringLiteral("Could not reach the server. Check your internet connection.");
      // as before: the dialog stays open with the message, or the page shows it
      if (pin) {
        QVERIFY(pin->isOpen());
        QCOMPARE(pin->error(), message);
        // The PIN is cleared although the dialog stays open, so another try needs it typed again.
        QCOMPARE(pin->pin(), QString());
      } else if (!a->text().isEmpty()) {
        QCOMPARE(a->text(), message);
      } else {
        // Pages with neither a dialog nor a text of their own use the snack bar, which may show a
        // moment after the request has ended.
        QTRY_COMPARE(snacks.text(), message);
      }
      QVERIFY(!a->money().unknownOutcome());
      return;
    }

    // In contrast to a refusal the dialog closes, because an open one would invite the user to
    // send the same request again at once.
    if (pin) {
      QVERIFY(!pin->isOpen());
      QCOMPARE(pin->pin(), QString());
    }
    QVERIFY(a->money().unknownOutcome());
    // Compares just the beginning, since the rest names the kind of change and the place to look,
    // which differ from action to action.
    QVERIFY(a->money().warning().startsWith("We could not confirm whether this "));
    QVERIFY(a->warningShown());
    QTRY_VERIFY(a->reloaded(backend));
    // Waits out the reload, since a press on a page that is still busy might be ignored and the
    // question would not appear.
    QTRY_VERIFY(!a->busy());

    // the same press again asks first; "Cancel" sends nothing, and the page still says where to look
    a->press();
    // The question comes before the summary and the PIN, so at this point the record is asking and
    // the dialog is still closed.
    QVERIFY(a->money().asking());
    QVERIFY(!pin || !pin->isOpen());
    a->money().answer(false);
    QVERIFY(!a->money().asking());
    // A request sent in spite of the "no" would take a moment to arrive, so the count is read
    // after a short wait.
    QTest::qWait(50);
    QCOMPARE(backend.count(a->method(), a->path()), 1);
    QVERIFY(a->warningShown());
    // only a fresh yes leads on to the request, through its own summary and PIN
    a->press();
    a->money().answer(true);
    // With a PIN, the yes must lead to an empty dialog and not straight to the request. It is then
    // cancelled, so this branch ends without a second request, and the warning must still be
    // there.
    if (pin) {
      a->answerSummary();
      QVERIFY(pin->isOpen());
      QCOMPARE(pin->pin(), QString());
      // nor does a PIN dialog cancelled on the way
      pin->cancel();
      QVERIFY(a->warningShown());
    } else {
      // Without a PIN, the yes leads through a summary, where there is one, to the second request.
      // The count rises from 1 to 2.
      takeThrough(*a);
      QTRY_COMPARE(backend.count(a->method(), a->path()), 2);
    }
    // Lets a request that is still out finish before the page and the backend are destroyed.
    QTRY_VERIFY_WITH_TIMEOUT(!a->busy(), 10000);
  }

  // An unknown outcome outlives its page: the page of that kind opened next warns and asks before
  // the next attempt. Once that page has shown what the warning names, it is answered: the page
  // opened after it starts without the warning, where the page itself loads it.
  void anUnknownOutcomeOutlivesThePage_data() {
    QTest::addColumn<QString>("action");
    for (const QString &action : kMoneyActions) QTest::newRow(qPrintable(action)) << action;
  }
  void anUnknownOutcomeOutlivesThePage() {
    QFETCH(QString, action);
    FakeBackend backend;
    auto a = moneyAction(action);
    QVERIFY(a);
    a->serve(backend);
    // A 504 with an empty body is one of the answers that leave the outcome open, and it comes at
    // once, without waiting for a time-out.
    backend.on(a->method(), a->path(), FakeBackend::Reply{504, "", "text/plain"});
    SignedIn session(backend, a->user(), quickTimeOut());
    QVERIFY(session.ready());
    QVERIFY(a->open(session.t.container));
    // what shows the result does not come in meanwhile: held, then refused
    const std::string reload = a->reloadPath();
    // Set by the test while the handler is waiting for it on another thread, hence atomic.
    std::atomic<bool> released{false};
    if (!reload.empty())
      backend.on("GET", reload, [&released](const FakeBackend::Request &) {
        // The handler gives up after 20 seconds even if the flag is not set, so a check that fails
        // and leaves the test early does not leave it waiting for good.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!released && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return FakeBackend::json(503, {{"success", false}, {"message", "Down for a moment"}});
      });
    a->press();
    takeThrough(*a);
    // Null for actions without a reload of their own; for those the checks of a running or failed
    // refresh are skipped.
    ResultRefresh *refresh = a->refresh();
    if (refresh) {
      // the list or figure it names is shown as being refreshed while its reload is out
      QTRY_VERIFY_WITH_TIMEOUT(a->money().unknownOutcome() && refresh->running(), 10000);
      // The warning does not wait for the reload: it stands while the old figure is still being
      // renewed.
      QVERIFY(a->warningShown());
      QVERIFY(!refresh->failed());
    }
    released = true;
    // "Could not be refreshed" (tried again meanwhile at the silent-reload interval)
    if (refresh) QTRY_VERIFY_WITH_TIMEOUT(refresh->failed(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(a->money().unknownOutcome() && !a->busy(), 10000);
    // Destroys the page while the session's container lives on. If the record of the unknown
    // outcome were kept in the page alone, the next page could not know of it.
    a.reset();

    // opened again, the server answering once more: it warns and asks
    moneyAction(action)->serve(backend);
    auto again = moneyAction(action);
    QVERIFY(again->open(session.t.container));
    // Checked right after open(), at the first page to load the result after the failure. Having
    // loaded it does not remove the warning from this page; that takes effect for the page after
    // it.
    QVERIFY(again->money().unknownOutcome());
    QVERIFY(again->warningShown());
    again->press();
    QVERIFY(again->money().asking());
    again->money().answer(false);
    QTest::qWait(50);
    // The log was not cleared in this test, so the single request is the one from the first page;
    // neither opening again nor the cancelled question has added another.
    QCOMPARE(backend.count(again->method(), again->path()), 1);
    QTRY_VERIFY(!again->busy());
    // Closing this page comes before the third is opened, so that the third starts from what the
    // session keeps.
    again.reset();

    // that page has shown what the warning names, where it loads that itself: the page opened
    // after it starts without the warning; elsewhere it still warns
    auto third = moneyAction(action);
    QVERIFY(third->open(session.t.container));
    // Example: send money loads the balance as it opens, so its third page has no warning; new
    // transfer shows no transfer list, so its form still warns and asks.
    QCOMPARE(third->money().unknownOutcome(), !kShowsWhatItNames.contains(action));
  }

  // After an unknown outcome a failed check shows its own message beside the warning, which stays;
  // the next press that passes the checks asks, and "Cancel" leaves the warning there.
  void aFailedCheckDoesNotTakeTheWarningAway() {
    FakeBackend backend;
    // Used directly and not through moneyAction(), because the test has to change a field of the
    // form's state.
    NewTransfer a;
    a.serve(backend);
    backend.on("POST", "/transactions", FakeBackend::dropped());
    SignedIn session(backend, a.user(), quickTimeOut());
    QVERIFY(session.ready());
    QVERIFY(a.open(session.t.container));
    a.press();
    QTRY_VERIFY_WITH_TIMEOUT(!a.busy(), 10000);
    QVERIFY(a.warningShown());

    a.state.setProperty("recipientName", "");
    a.press();
    QCOMPARE(a.text(), QStringLiteral("Recipient name is required"));
    QVERIFY(a.warningShown());
    // The form's own checks come before the question, so a press that cannot be sent asks nothing.
    QVERIFY(!a.money().asking());
    a.state.setProperty("recipientName", "Bol Garang");
    a.press();
    QVERIFY(a.money().asking());
    QVERIFY(a.warningShown());
    a.money().answer(false);
    QVERIFY(a.warningShown());
    QTest::qWait(50);
    // Three presses and one request: the first was sent, the second failed its check and the third
    // was answered with Cancel.
    QCOMPARE(backend.count("POST", "/transactions"), 1);
  }

  // After an unknown outcome whose reload fails, the page does not pass the old figure off as
  // current: it says the figure could not be refreshed until a reload comes in, by Retry or on
  // its own at the silent-reload interval. The warning stays: the figure shows the same as before.
  void aFailedReloadIsSaidAndTriedAgain_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("retry");
    // The actions listed here give a refresh() and show a figure or status that they reload from
    // reloadPath(). The test needs both.
    for (const char *action : {"send money", "bill", "airtime", "withdrawal request", "withdrawal cancel", "code payout", "mark as sent",
                               "verify and release", "cancel transfer", "supply confirm"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1 / Retry").arg(action))) << QString::fromLatin1(action) << true;
      QTest::newRow(qPrintable(QStringLiteral("%1 / on its own").arg(action))) << QString::fromLatin1(action) << false;
    }
  }
  void aFailedReloadIsSaidAndTriedAgain() {
    QFETCH(QString, action);
    QFETCH(bool, retry);
    FakeBackend backend;
    auto a = moneyAction(action);
    QVERIFY(a);
    a->serve(backend);
    backend.on(a->method(), a->path(), FakeBackend::dropped());
    Timing timing = quickTimeOut();
    // With an hour the timed reload cannot come in during the test, so a renewed figure must be
    // due to Retry. With 100 ms it comes by itself, and no Retry is pressed.
    timing.silentReload = retry ? std::chrono::milliseconds(std::chrono::hours(1)) : std::chrono::milliseconds(100);
    SignedIn session(backend, a->user(), timing);
    QVERIFY(session.ready());
    QVERIFY(a->open(session.t.container));
    ResultRefresh *refresh = a->refresh();
    QVERIFY(refresh);
    QVERIFY(!refresh->failed());
    // Registered after open(), so the page first shows a good figure and then fails to renew it.
    // This is the case in which an old figure could pass for a current one.
    backend.onJson("GET", a->reloadPath(), 503, {{"success", false}, {"message", "Down for a moment"}});
    backend.clearRequests();

    a->press();
    takeThrough(*a);
    QTRY_VERIFY_WITH_TIMEOUT(refresh->failed(), 10000);
    QVERIFY(a->warningShown());
    QTRY_VERIFY(!a->busy());
    // the server answers again
    a->serve(backend);
    // Exactly one load so far shows that nothing but the reload after the request has run, and
    // that the success below comes from retry(). The timed rows may already have tried more often,
    // so they are not counted here.
    if (retry) {
      QCOMPARE(backend.count("GET", a->reloadPath()), 1);
      refresh->retry();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!refresh->failed(), 10000);
    // One load that failed and at least one that came in. The upper end is open because the timed
    // reload may have tried several times.
    QVERIFY(backend.count("GET", a->reloadPath()) >= 2);
    // A renewed figure ends the note about the refresh but not the warning: the served data is
    // what it was before the change, so it does not tell whether the change was made.
    QVERIFY(a->warningShown());
  }

  // A warning goes once the reload shows what the change came to (the transfer or the request has
  // left the status the change started from), and stays while it shows the same.
  void theWarningGoesOnceThePageShowsTheOutcome_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown");
    // True when the reload shows the status the change started from. That status can mean the
    // request was lost or has not been carried out yet, so the warning has to stay.
    QTest::addColumn<bool>("stays");
    QTest::newRow("mark as sent, now SENT") << "mark as sent"
                                            << "SENT" << false;
    // The status need not be the one the action aimed at. A transfer that is CANCELLED can no
    // longer be marked as sent, so the question is settled here too.
    QTest::newRow("mark as sent, cancelled meanwhile") << "mark as sent"
                                                       << "CANCELLED" << false;
    QTest::newRow("mark as sent, still PENDING") << "mark as sent"
                                                 << "PENDING" << true;
    QTest::newRow("verify and release, now RECEIVED") << "verify and release"
                                                      << "RECEIVED" << false;
    QTest::newRow("verify and release, still SENT") << "verify and release"
                                                    << "SENT" << true;
    QTest::newRow("cancel transfer, now CANCELLED") << "cancel transfer"
                                                    << "CANCELLED" << false;
    QTest::newRow("cancel transfer, still PENDING") << "cancel transfer"
                                                    << "PENDING" << true;
    QTest::newRow("withdrawal cancel, now CANCELLED") << "withdrawal cancel"
                                                      << "CANCELLED" << false;
    QTest::newRow("withdrawal cancel, paid out meanwhile") << "withdrawal cancel"
                                                           << "COMPLETED" << false;
    QTest::newRow("withdrawal cancel, still PENDING") << "withdrawal cancel"
                                                      << "PENDING" << true;
  }
  void theWarningGoesOnceThePageShowsTheOutcome() {
    QFETCH(QString, action);
    QFETCH(QString, shown);
    QFETCH(bool, stays);
    FakeBackend backend;
    auto a = moneyAction(action);
    QVERIFY(a);
    a->serve(backend);
    backend.on(a->method(), a->path(), FakeBackend::dropped());
    SignedIn session(backend, a->user(), quickTimeOut());
    QVERIFY(session.ready());
    QVERIFY(a->open(session.t.container));
    const std::string status = shown.toStdString();
    // The two kinds of page read different shapes from their reload path: a list of withdrawal
    // requests, or a single transfer. The new answer is registered after open(), so the page
    // starts from the old status.
    if (action == "withdrawal cancel")
      backend.onData("GET", a->reloadPath(),
                     Json::array({{{"id", "wr-3"}, {"code", "KX7Q2M"}, {"amount", 250}, {"currency", "SSP"}, {"status", status}}}));
    else
      backend.onData("GET", a->reloadPath(), outcomeTransfer(status.c_str()));
    backend.clearRequests();

    a->press();
    takeThrough(*a);
    QTRY_VERIFY_WITH_TIMEOUT(backend.count("GET", a->reloadPath()) > 0 && !a->busy(), 10000);
    // The record can be settled just after the reload ends, so the comparison is repeated until it
    // holds or times out.
    QTRY_COMPARE(a->money().unknownOutcome(), stays);
    // The reload itself succeeded, so a warning that stays is due to the status shown and not to a
    // failed refresh.
    QVERIFY(!a->refresh()->failed());
  }

  // An amount of twenty digits is refused, and the page says it is too large in the place where
  // it says an amount is not valid (its form's line, or the transient bar).
  void aTwentyDigitAmountIsTooLarge_data() {
    QTest::addColumn<QString>("action");
    // These are the actions that override typeAmount(). For the others it does nothing, and the
    // large amount would not reach the page.
    for (const char *action :
         {"collect payment", "send money", "bill", "airtime", "withdrawal request", "new transfer", "branch expense", "branch supply"})
      QTest::newRow(action) << QString::fromLatin1(action);
  }
  void aTwentyDigitAmountIsTooLarge() {
    QFETCH(QString, action);
    FakeBackend backend;
    auto a = moneyAction(action);
    QVERIFY(a);
    a->serve(backend);
    SignedIn session(backend, a->user(), quickTimeOut());
    QVERIFY(session.ready());
    QVERIFY(a->open(session.t.container));
    auto &snacks = session.t.container.read(snackBarProvider);
    snacks.dismiss();
    // The number is above 9,223,372,036,854,775,807, the largest signed 64-bit value, so it cannot
    // be held as such an integer. It replaces the valid amount that open() entered.
    a->typeAmount(QStringLiteral("12345678901234567890"));
    a->press();
    const QString said = QStringLiteral("The amount is too large");
    // Pages differ in where they say it, so either place will do. On failure both texts are
    // printed, to show what the page said instead.
    QTRY_VERIFY2(a->text() == said || snacks.text() == said, qPrintable(a->text() + QStringLiteral(" | ") + snacks.text()));
    // The amount is checked before the request, so the server sees nothing. The press is not taken
    // through summary or PIN, because the message must come before them.
    QCOMPARE(backend.count(a->method(), a->path()), 0);
  }

  // A transfer created by a reply whose id leads nowhere: the form cannot give way to it, and it
  // must not stand ready to create it again.
  void aCreatedTransferThatCannotBeOpened_data() {
    // Two ids that cannot name a transfer's page: an empty one leaves no last part in the path,
    // and two dots mean the folder above in a path.
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << "";
    QTest::newRow("dot dot") << "..";
  }
  void aCreatedTransferThatCannotBeOpened() {
    QFETCH(QString, id);
    FakeBackend backend;
    NewTransfer a;
    a.serve(backend);
    // A complete and otherwise valid transfer in which the id alone is replaced, so the result
    // depends on the id and not on another field.
    Json created = outcomeTransfer("PENDING");
    created["id"] = id.toStdString();
    backend.onData("POST", "/transactions", {{"transaction", created}});
    SignedIn session(backend, a.user(), quickTimeOut());
    QVERIFY(session.ready());
    QVERIFY(a.open(session.t.container));
    backend.clearRequests();

    a.press();
    QTRY_VERIFY_WITH_TIMEOUT(!a.busy(), 10000);
    QCOMPARE(backend.count("POST", "/transactions"), 1);
    // The server did create the transfer, but the form has nowhere to go with it. It is treated as
    // an outcome to look up, which puts the question in front of the next press.
    QVERIFY(a.money().unknownOutcome());
    QVERIFY(a.warningShown());
    a.press();
    QVERIFY(a.money().asking());
    a.money().answer(false);
    QTest::qWait(50);
    // Still the one request after the second press was answered with Cancel, so no second transfer
    // was created.
    QCOMPARE(backend.count("POST", "/transactions"), 1);
  }
};

// The moc output is included after the class because the class is declared in this source file and
// has no header of its own.
QTEST_MAIN(TestMoneyOutcomes)
#include "tst_money_outcomes.moc"
