/*
 * Shows one transfer and carries out its send, verify, cancel and print actions. The buttons and
 * the actions ask the same static rules, which read the held transfer and the signed-in user. Send
 * and verify pass through ask, then a PIN dialog or a plain question, and meet in apply; cancel
 * has its own path. After a change that went through or whose outcome is unknown, the transfer is
 * fetched again and keep stores it, which also settles warnings about earlier uncertain changes.
 * One busy flag covers the three changes, and printing has its own.
 */
#include "features/transactions/transaction_detail_screen_state.h"

#include "core/api/settled.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/staff_pin_rule.h"
#include "core/di/core_providers.h"
#include "core/printing/receipt_printer_service.h"
#include "core/router/router.h"
#include "core/screen/busy_scope.h"
#include "core/screen/snack_bar_service.h"
#include "core/screen/top_banner_service.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/transactions/transaction_repository.h"
#include "models/transaction.h"

#include <QVariantList>

#include <chrono>
#include <exception>

namespace {

// The rules compare these texts exactly with the transfer's status, and two of them, SENT and
// CANCELLED, also go out as the new status in updateStatus, so a change here alters both the
// buttons and the requests.
const QString kPending = QStringLiteral("PENDING");
const QString kSent = QStringLiteral("SENT");
const QString kReceived = QStringLiteral("RECEIVED");
const QString kCancelled = QStringLiteral("CANCELLED");

struct ChangeTexts {
  QString title;
  QString message;
  QString banner;
};

ChangeTexts textsOf(TransactionDetailScreenState::Change c) {
  if (c == TransactionDetailScreenState::Change::send)
    return {QStringLiteral("Mark as Sent"), QStringLiteral("Confirm the funds have been dispatched from this branch?"),
            QStringLiteral("Transaction marked as SENT")};
  return {QStringLiteral("Verify & Release"), QStringLiteral("Confirm release of funds to the recipient?"),
          QStringLiteral("Transaction verified and marked RECEIVED!")};
}

// The name goes out with confirmationAsked and must come back unchanged to confirmed, which finds
// the change by comparing with this same function.
QString changeName(TransactionDetailScreenState::Change c) {
  return c == TransactionDetailScreenState::Change::send ? QStringLiteral("send") : QStringLiteral("verify");
}

bool same(const std::optional<QString> &a, const std::optional<QString> &b) { return a && b && *a == *b; }

// a megabyte in one field must not hold up the page that lays it out
InfoRow row(const QString &label, const QString &value) { return {label, boundedText(value)}; }
// a person's or a branch's name: one clean line, so it cannot pose as the amount's lines
InfoRow nameRow(const QString &label, const QString &name) { return {label, shownName(name)}; }

InfoBlock section(const QString &title, const QList<InfoRow> &rows) { return {title, rows}; }

QString orDash(const std::optional<QString> &s) { return s.value_or(QStringLiteral("—")); }
QString nameOrDash(const std::optional<QString> &s) { return s ? shownName(*s) : QStringLiteral("—"); }

const QString kUnknownChange =
    QStringLiteral("We could not confirm whether this change went through. Check the transfer's status below before trying again.");

}  // namespace

TransactionDetailScreenState::TransactionDetailScreenState(QObject *parent)
    : ViewerScreenState(parent), m_transfer(std::make_unique<std::optional<Transaction>>()), m_pin(this),
      m_sendMoney(QStringLiteral("transferSend"), kUnknownChange, this),
      m_verifyMoney(QStringLiteral("transferVerify"), kUnknownChange, this),
      m_cancelMoney(QStringLiteral("transferCancel"), kUnknownChange, this), m_refresh(this, [this] { return silentReload(); }) {
  setLoading(true);
  for (MoneyRequestState *m : {&m_sendMoney, &m_verifyMoney, &m_cancelMoney}) {
    // shownMoney is worked out from all three, so a change in any of them may change which one it
    // returns.
    connect(m, &MoneyRequestState::unknownOutcomeChanged, this, &TransactionDetailScreenState::shownMoneyChanged);
    m_refresh.names(*m);
  }
}

TransactionDetailScreenState::~TransactionDetailScreenState() = default;

const std::optional<Transaction> &TransactionDetailScreenState::transfer() const { return *m_transfer; }

MoneyRequestState *TransactionDetailScreenState::shownMoney() {
  for (MoneyRequestState *m : {&m_sendMoney, &m_verifyMoney, &m_cancelMoney})
    if (m->unknownOutcome()) return m;
  // Never null: with no unknown outcome the page gets the send action's state, which then has no
  // warning to show.
  return &m_sendMoney;
}

void TransactionDetailScreenState::setTransactionId(const QString &id) {
  // Setting the id fetches nothing; the transfer comes in through load. The same id again leaves
  // the scopes alone and sends no signal.
  if (id == m_id) return;
  m_id = id;
  // an unknown outcome of a change of this transfer, met on an earlier opening, is warned of here
  for (MoneyRequestState *m : {&m_sendMoney, &m_verifyMoney, &m_cancelMoney}) m->setScope(id);
  Q_EMIT transactionIdChanged();
}

QString TransactionDetailScreenState::title() const { return transfer() ? transfer()->txId : QStringLiteral("Transaction"); }

bool TransactionDetailScreenState::showBody() { return transfer().has_value() && viewer().has_value(); }

TransferCard TransactionDetailScreenState::card() const { return transfer() ? cardOf(*transfer()) : TransferCard(); }

std::optional<TransactionDetailScreenState::Viewer> TransactionDetailScreenState::viewerOf(const std::optional<AppUser> &user) {
  if (!user) return std::nullopt;
  Viewer v;
  v.admin = user->role == AppRole::admin;
  v.branchId = user->branchId;
  return v;
}

bool TransactionDetailScreenState::allows(bool (*rule)(const Transaction &, const Viewer &)) {
  // Without a transfer or a signed-in user every rule counts as refused, so the rules themselves
  // can take both for granted.
  if (!transfer()) return false;
  const auto v = viewerOf(viewer());
  return v && rule(*transfer(), *v);
}

// Ids are compared as exact texts; an absent branch matches nothing.
bool TransactionDetailScreenState::canSendBy(const Transaction &t, const Viewer &v) {
  return t.status == kPending && (v.admin || same(v.branchId, t.branchId));
}

bool TransactionDetailScreenState::canVerifyBy(const Transaction &t, const Viewer &v) {
  // Unlike the other three rules, this one has no exception for the administrator: only a user
  // whose branch is the destination may release the funds.
  return t.status == kSent && same(v.branchId, t.destinationBranchId);
}

bool TransactionDetailScreenState::canCancelBy(const Transaction &t, const Viewer &v) {
  // The destination may cancel only once the transfer is SENT. While it is PENDING, that right
  // belongs to the administrator and the origin branch; RECEIVED and CANCELLED are final for
  // everyone.
  if (t.status != kPending && t.status != kSent) return false;
  return v.admin || same(v.branchId, t.branchId) || (t.status == kSent && same(v.branchId, t.destinationBranchId));
}

bool TransactionDetailScreenState::canPrintBy(const Transaction &t, const Viewer &v) {
  // The origin can print from SENT on, the destination only after RECEIVED, so the receiving side
  // holds no receipt before it has released the money. PENDING and CANCELLED transfers print for
  // nobody.
  if (t.status != kSent && t.status != kReceived) return false;
  return v.admin || same(v.branchId, t.branchId) || (t.status == kReceived && same(v.branchId, t.destinationBranchId));
}

TransferCard TransactionDetailScreenState::cardOf(const Transaction &t) {
  // The branch name with its city comes first, then the city alone, and the dash stays when the
  // transfer carries neither.
  QString dest = QStringLiteral("—");
  if (t.destinationBranchName)
    dest = shownName(*t.destinationBranchName) + QStringLiteral(" — ") + shownName(t.destinationBranchCity.value_or(QString()));
  else if (t.destinationCity)
    dest = shownName(*t.destinationCity);

  // Each step adds its row only when it has happened, so a transfer cancelled after being sent
  // shows both its Sent row and its reason, and a fresh one leaves the section without rows.
  QList<InfoRow> processing;
  if (t.sentAt) processing << row(QStringLiteral("Sent"), formatDateTime(t.sentAt) + QStringLiteral(" by ") + nameOrDash(t.sentByName));
  if (t.verifiedAt)
    processing << row(QStringLiteral("Verified"), formatDateTime(t.verifiedAt) + QStringLiteral(" by ") + nameOrDash(t.verifiedByName));
  if (t.cancelReason) processing << row(QStringLiteral("Cancel Reason"), *t.cancelReason);

  QList<InfoRow> notes;
  if (t.notes && !t.notes->isEmpty()) notes << row(QString(), *t.notes);

  TransferCard card;
  card.txId = t.txId;
  card.status = t.status;
  card.amount = formatMoney(t.currency, t.amount);
  card.commission = QStringLiteral("Commission: ") + formatMoney(t.currency, t.fee);
  card.sender = section(QStringLiteral("Sender"),
                        {nameRow(QStringLiteral("Name"), t.senderName), row(QStringLiteral("Phone"), orDash(t.senderPhone))});
  card.recipient =
      section(QStringLiteral("Recipient"), {nameRow(QStringLiteral("Name"), t.recipientName),
                                            row(QStringLiteral("Phone"), orDash(t.recipientPhone)), row(QStringLiteral("Dest."), dest)});
  card.info = section(QStringLiteral("Transaction Info"),
                      {row(QStringLiteral("Branch"), nameOrDash(t.branchName)), row(QStringLiteral("Created"), formatDateTime(t.createdAt)),
                       row(QStringLiteral("By"), nameOrDash(t.createdByName))});
  card.processing = section(QStringLiteral("Processing"), processing);
  card.notes = section(QStringLiteral("Notes"), notes);
  return card;
}

void TransactionDetailScreenState::load() { start(reload()); }

// g++ 12: the awaited tasks and their arguments are named locals, never temporaries of the co_await
QCoro::Task<> TransactionDetailScreenState::reload() {
  // Copied before the request, so the coroutine does not depend on m_id staying the same while it
  // waits.
  const QString id = m_id;
  auto fetch = container().read(transactionRepositoryProvider).getById(id);
  auto load = runNewestLoad(std::move(fetch), [this](Transaction t) { keep(std::move(t)); });
  co_await std::move(load);
}

QCoro::Task<bool> TransactionDetailScreenState::silentReload() {
  const QString id = m_id;
  // m_refresh runs this through the function given to it in the constructor. It stores the
  // transfer through keep just as reload does, so both ways settle the warnings alike.
  auto fetch = container().read(transactionRepositoryProvider).getById(id);
  auto load = silentReloadCameIn(std::move(fetch), [this](Transaction t) { keep(std::move(t)); });
  co_return co_await std::move(load);
}

void TransactionDetailScreenState::keep(Transaction t) {
  *m_transfer = std::move(t);
  // the status each kept unknown change started from, also one met before the page was opened
  for (MoneyRequestState *m : {&m_sendMoney, &m_verifyMoney, &m_cancelMoney})
    for (const auto &k : m->kept())
      if (!m_unknownFrom.contains(m)) m_unknownFrom.insert(m, k.detail.toString());
  // a status other than the one an uncertain change started from shows what it came to
  for (auto it = m_unknownFrom.begin(); it != m_unknownFrom.end();) {
    // A send that started from PENDING keeps its warning while the server still says PENDING. Once
    // it says SENT, or CANCELLED, the question is answered and the warning goes.
    if (it.value() != transfer()->status) {
      it.key()->resolve();
      // erase returns the next entry, so the iterator must not be advanced as well; the key is
      // used before its entry is gone.
      it = m_unknownFrom.erase(it);
    } else {
      ++it;
    }
  }
  m_refresh.markCurrent();
  // Sent last, because the title, the card and the four button rules all read the transfer stored
  // above.
  Q_EMIT viewChanged();
}

// A refusal is neither done nor unknown and changes nothing here: a warning left by an earlier
// attempt still stands, since that attempt may have gone through.
void TransactionDetailScreenState::noteOutcome(MoneyRequestState &money, bool done, bool unknown, const QString &from) {
  if (done) {
    for (MoneyRequestState *m : {&m_sendMoney, &m_verifyMoney, &m_cancelMoney}) m->resolve();
    m_unknownFrom.clear();
  } else if (unknown) {
    m_unknownFrom.insert(&money, from);
  }
}

void TransactionDetailScreenState::ask(Change change) {
  if (m_busy) return;
  if (!(change == Change::send ? canSend() : canVerify())) return;
  moneyOf(change).runOrAskFirst([this, change] {
    // Checked a second time because this function may run later than ask, after the user has
    // answered a warning, and another change may have started by then.
    if (m_busy) return;
    const ChangeTexts texts = textsOf(change);
    // The PIN dialog calls apply itself and receives its errors. Without a PIN the page asks the
    // question, and its answer arrives through confirmed.
    if (requiresPin(container())) {
      // the dialog shows a refusal itself and stays open; it closes once the change went through
      m_pin.open(texts.title, texts.message, [this, change](QString pin) { return apply(change, std::move(pin)); });
      return;
    }
    Q_EMIT confirmationAsked(changeName(change), texts.title, texts.message);
  });
}

void TransactionDetailScreenState::confirmed(const QString &change) {
  // A text that names neither change does nothing. The rule is not asked again here, so the server
  // decides if the transfer moved on while the question was open.
  if (m_busy) return;
  if (change == changeName(Change::send))
    start(applyConfirmed(Change::send));
  else if (change == changeName(Change::verify))
    start(applyConfirmed(Change::verify));
}

QCoro::Task<> TransactionDetailScreenState::applyConfirmed(Change change) {
  QPointer<TransactionDetailScreenState> self(this);
  auto changing = apply(change, std::nullopt);
  auto settling = settle(std::move(changing));
  auto got = co_await std::move(settling);
  // No dialog is open on this path to show a refusal raised by apply, so it appears as a snack bar
  // message.
  if (self && got.refusal) showSnack(*got.refusal);
  got.rethrow();
}

QCoro::Task<> TransactionDetailScreenState::apply(Change change, std::optional<QString> pin) {
  // The page can be closed while the request runs. The pointer turns null then, and no member may
  // be touched after a co_await until it has been checked.
  QPointer<TransactionDetailScreenState> self(this);
  auto &repo = container().read(transactionRepositoryProvider);
  const QString id = m_id;
  // Read before the request goes out, because the reload below replaces the transfer and the
  // status it started from would be lost.
  const QString from = transfer() ? transfer()->status : QString();
  // Lives until the coroutine ends, so the reload after the change is covered too and no second
  // change can start on a status about to be replaced.
  BusyScope busy(this, [this](bool b) { setBusy(b); });
  MoneyOutcome<Transaction> got;
  if (change == Change::send) {
    auto request = repo.updateStatus(id, kSent, std::nullopt, pin);
    got = co_await m_sendMoney.send(std::move(request), id, from);
  } else {
    auto request = repo.verify(id, pin);
    got = co_await m_verifyMoney.send(std::move(request), id, from);
  }
  if (!self) co_return;
  // Must come before afterChange: the reload there ends in keep, which compares the new status
  // with the one noted here.
  noteOutcome(moneyOf(change), got.done, got.unknown, from);
  if (got.done)
    container().read(topBannerProvider).show(textsOf(change).banner, this, container().read(appConfigProvider).timing.bannerHold);
  co_await afterChange(got.done, got.unknown);
  // Raised only after the reload, so the PIN dialog learns of a refusal or an unknown outcome when
  // the page behind it is already up to date.
  got.raise();
}

QCoro::Task<> TransactionDetailScreenState::afterChange(bool done, bool unknown) {
  QPointer<TransactionDetailScreenState> self(this);
  // After a refusal the held transfer is still the right one, so there is neither a reload nor a
  // jump to the top.
  if (!done && !unknown) co_return;
  // the transfer as the server now has it shows whether the change went through
  if (unknown) {
    auto reloading = m_refresh.run();
    co_await std::move(reloading);
  } else {
    auto reloading = reload();
    co_await std::move(reloading);
  }
  if (self) Q_EMIT scrollToTopRequested();
}

void TransactionDetailScreenState::cancelTransfer(const QVariant &reason) {
  // Null and empty differ: null means the user went back, while an empty or blank text still
  // cancels the transfer, just without a reason.
  if (reason.isNull() || !reason.isValid() || m_busy || !canCancel()) return;
  const QString text = reason.toString().trimmed();
  m_cancelMoney.runOrAskFirst([this, text] {
    // The wait for an answer may have let another change start, so busy is checked again.
    if (!m_busy) start(cancelWith(text));
  });
}

QCoro::Task<> TransactionDetailScreenState::cancelWith(QString reason) {
  QPointer<TransactionDetailScreenState> self(this);
  auto &repo = container().read(transactionRepositoryProvider);
  const QString id = m_id;
  BusyScope busy(this, [this](bool b) { setBusy(b); });
  const QString from = transfer() ? transfer()->status : QString();
  auto request = repo.updateStatus(id, kCancelled, reason, std::nullopt);
  auto got = co_await m_cancelMoney.send(std::move(request), id, from);
  if (!self) {
    // The page is gone, so nothing can be noted or shown; what the request still holds to throw is
    // passed on all the same.
    got.rethrow();
    co_return;
  }
  // Same order as in apply: the outcome is noted first, so that the reload in afterChange can
  // settle it.
  noteOutcome(m_cancelMoney, got.done, got.unknown, from);
  if (got.done) container().read(snackBarProvider).show(QStringLiteral("Transaction marked as CANCELLED"), std::chrono::seconds(4));
  if (got.refusal) showSnack(*got.refusal);
  co_await afterChange(got.done, got.unknown);
  got.rethrow();
}

void TransactionDetailScreenState::printReceipt(QObject *page) {
  // only the transfer on screen: under the reload's spinner or the error the held one may be stale
  if (m_printing || !canPrint() || loading() || hasError()) return;
  // A null page is replaced by this object, so print always starts with an existing one.
  start(print(page ? page : this));
}

QCoro::Task<> TransactionDetailScreenState::print(QPointer<QObject> page) {
  QPointer<TransactionDetailScreenState> self(this);
  const std::optional<AppUser> user = viewer();
  // A copy, so a reload during printing cannot change what the receipt says. The value is there,
  // as canPrint has just required it.
  const Transaction transfer = m_transfer->value();
  std::optional<QString> logo;
  QString heading = QStringLiteral("Zarvo");
  if (user) {
    logo = user->organizationLogo;
    if (user->organizationName) heading = *user->organizationName;
  }
  setPrinting(true);
  auto &printer = container().read(receiptPrinterServiceProvider);
  // If the page is destroyed, the QPointer hands over null here instead of a dangling pointer.
  auto printing = printer.printReceipt(page.data(), logo, heading, transfer);
  const PrintResult result = co_await std::move(printing);
  if (!self) co_return;
  setPrinting(false);
  // A print the user cancelled ends silently; only one that neither printed nor was cancelled gets
  // a message.
  if (!result.printed && !result.cancelled) showSnack(result.error.value_or(QStringLiteral("Could not print receipt")));
}

void TransactionDetailScreenState::back() { container().read(routerProvider).popOr(QStringLiteral("/transactions")); }

void TransactionDetailScreenState::setBusy(bool b) {
  if (b == m_busy) return;
  m_busy = b;
  Q_EMIT busyChanged();
}

void TransactionDetailScreenState::setPrinting(bool p) {
  if (p == m_printing) return;
  m_printing = p;
  Q_EMIT printingChanged();
}

void TransactionDetailScreenState::showSnack(const QString &text) { container().read(snackBarProvider).show(text); }

#include "moc_transaction_detail_screen_state.cpp"
