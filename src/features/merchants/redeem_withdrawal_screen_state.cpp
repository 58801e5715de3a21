/*
 * Carries a withdrawal payout from finding the shop to printing the receipt. load() fetches the
 * merchants, the search filters them locally, and selectMerchant() starts loading the chosen
 * shop's pending requests. clearChoice() raises m_pendingTicket, which ties a running load to the
 * choice that started it. redeem() checks the form, then passes through m_money and, where the
 * rule asks for it, a PIN prompt to doRedeem(). Once m_result is set, redeem() does nothing until
 * redeemAnother() resets it.
 */
#include "features/merchants/redeem_withdrawal_screen_state.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/staff_pin_rule.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/printing/print_announcement.h"
#include "core/printing/receipt_printer_service.h"
#include "core/screen/busy_scope.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/clock.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/merchants/merchant_search.h"
#include "features/merchants/merchants_repository.h"
#include "features/merchants/withdrawal_payout.h"

#include <QPointer>

// The two row models listen to different signals: matches to formChanged, pending rows to
// pendingChanged. Code that alters either list must emit the matching one, or the old rows stay on
// screen.
RedeemWithdrawalScreenState::RedeemWithdrawalScreenState(QObject *parent)
    : ScreenState(parent), m_pin(this),
      m_money(QStringLiteral("withdrawalPayout"),
              QStringLiteral("We could not confirm whether this withdrawal was paid out. Check the business's pending requests before "
                             "paying out again."),
              // the warning has a line of its own under the button, which it never moves
              this) {
  m_matchesModel.follow(this, &RedeemWithdrawalScreenState::formChanged, [this] { return matches(); });
  m_matchesModel.offerKeys({QStringLiteral("merchantId"), QStringLiteral("name"), QStringLiteral("payIdText")});
  m_pendingModel.offerKeys({QStringLiteral("dateText"), QStringLiteral("amountText")});
  m_pendingModel.follow(this, &RedeemWithdrawalScreenState::pendingChanged, [this] { return pendingRows(); });
}

void RedeemWithdrawalScreenState::setSearch(const QString &text) {
  // Matters after selectMerchant(): if the field writes the shop's name back unchanged, the new
  // choice must not be cleared.
  if (text == m_search) return;
  m_search = text;
  // Edited text need no longer name the chosen shop, so the choice and its pending requests go
  // with it.
  clearChoice();
  Q_EMIT formChanged();
}

void RedeemWithdrawalScreenState::setCode(const QString &text) {
  if (text == m_code) return;
  m_code = text;
  Q_EMIT formChanged();
}

// Emits only pendingChanged, and only when rows disappear; formChanged is left to the callers,
// which set further fields first.
void RedeemWithdrawalScreenState::clearChoice() {
  const bool hadList = !m_pending.isEmpty();
  m_selectedId.reset();
  m_pending.clear();
  m_pendingKnown = false;
  m_pendingError.clear();
  // a load still running for the dropped shop ends unseen
  ++m_pendingTicket;
  m_loadingRequests = false;
  // no list of the shop is shown: none is out of date
  m_refresh.markCurrent();
  if (hadList) Q_EMIT pendingChanged();
}

bool RedeemWithdrawalScreenState::matchesShown() const { return !m_search.trimmed().isEmpty() && !m_selectedId; }

QVariantList RedeemWithdrawalScreenState::matches() const {
  QVariantList out;
  if (!matchesShown()) return out;
  for (const auto &m : m_merchants)
    if (merchantMatchesQuery(m, m_search))
      out.append(QVariantMap{{QStringLiteral("merchantId"), m.id},
                             {QStringLiteral("name"), shownName(m.name)},
                             {QStringLiteral("payIdText"), formatPayId(m.payId.value_or(QString()))}});
  return out;
}

QString RedeemWithdrawalScreenState::noMatchLine() const {
  // Silent while no search is active or a shop is already chosen, since matches() is empty then
  // too.
  if (!matchesShown() || !matches().isEmpty()) return {};
  return QStringLiteral("No businesses match \"") + m_search.trimmed() + QStringLiteral("\"");
}

QString RedeemWithdrawalScreenState::codeHint() const {
  return m_selectedId ? QStringLiteral("XXXXXX") : QStringLiteral("Select a business above first");
}

QVariantList RedeemWithdrawalScreenState::pendingRows() const {
  QVariantList out;
  for (qsizetype i = 0; i < m_pending.size(); ++i) {
    const WithdrawalRequest &r = m_pending[i];
    // Rows are keyed by position: of two rows "0" and "1", the second becomes "0" once the first
    // is gone.
    out.append(QVariantMap{{QStringLiteral("key"), QString::number(i)},
                           {QStringLiteral("dateText"), formatDateTime(r.createdAt)},
                           {QStringLiteral("amountText"), r.currency + QLatin1Char(' ') + formatAmount(r.amount)}});
  }
  return out;
}

// Loading.

void RedeemWithdrawalScreenState::load() { start(loadMerchants()); }

QCoro::Task<> RedeemWithdrawalScreenState::loadMerchants() {
  QPointer<RedeemWithdrawalScreenState> self(this);
  auto got = co_await settle(container().read(merchantsRepositoryProvider).list());
  if (!self) co_return;
  // a refusal leaves the list empty: every search then finds nobody
  if (got.value) {
    m_merchants = std::move(*got.value);
    Q_EMIT formChanged();
  }
  // The failure is passed on only after the lists are settled, so it is not swallowed here.
  got.rethrow();
}

void RedeemWithdrawalScreenState::selectMerchant(const QString &id) {
  const Merchant *chosen = nullptr;
  for (const auto &m : m_merchants)
    if (m.id == id) chosen = &m;
  if (!chosen) return;
  // Must come before the two steps that depend on it: it resets m_selectedId, set next, and raises
  // m_pendingTicket, which the load below has to carry.
  clearChoice();
  m_selectedId = chosen->id;
  // the name goes into the field without counting as an edit
  m_search = chosen->name;
  m_code.clear();
  m_loadingRequests = true;
  Q_EMIT formChanged();
  start(loadPending(chosen->id, m_pendingTicket));
}

QCoro::Task<> RedeemWithdrawalScreenState::loadPending(QString merchantId, quint64 ticket) {
  (void)co_await fetchPending(std::move(merchantId), ticket);
}

// Compares the ticket as well as the id, because the id alone would match when the same shop is
// chosen again. If the first choice loads with ticket 4 and the second with 5, the late answer
// carrying 4 is dropped.
QCoro::Task<bool> RedeemWithdrawalScreenState::fetchPending(QString merchantId, quint64 ticket) {
  QPointer<RedeemWithdrawalScreenState> self(this);
  auto got = co_await settle(container().read(merchantsRepositoryProvider).listPendingWithdrawalRequests(merchantId));
  // an answer for a shop no longer chosen is dropped; a failure never reads as nothing pending
  if (!self || ticket != m_pendingTicket || m_selectedId != merchantId) {
    got.rethrow();
    // True because this answer no longer belongs to a list on screen, so no shown list is behind.
    co_return true;
  }
  if (got.value) {
    m_pending = std::move(*got.value);
    m_pendingKnown = true;
    m_pendingError.clear();
    m_refresh.markCurrent();
    // the list a payout's warning names has answered
    m_money.figureAnswered(merchantId);
    Q_EMIT pendingChanged();
  } else if (!m_pendingKnown) {
    // Reached only when no list has arrived for this shop yet: a failed reload keeps the earlier
    // rows and sets no error text. A refusal's own words come first, then the text for an
    // unreadable failure.
    m_pendingError = got.refusal.value_or(unreadableFailure(got.escaped).value_or(QString()));
  }
  m_loadingRequests = false;
  Q_EMIT formChanged();
  got.rethrow();
  co_return got.done;
}

QCoro::Task<bool> RedeemWithdrawalScreenState::reloadPending() {
  if (!m_selectedId) co_return true;
  // Uses the current ticket without raising it, because a reload belongs to the same choice as the
  // rows it replaces.
  co_return co_await fetchPending(*m_selectedId, m_pendingTicket);
}

// Redeeming.

void RedeemWithdrawalScreenState::redeem() {
  // A payout that is running or already done blocks another one.
  if (m_redeeming || m_result) return;
  if (!m_selectedId) return setError(QStringLiteral("Search for and select the business first"));
  const QString code = m_code.trimmed();
  if (code.isEmpty()) return setError(QStringLiteral("Enter the withdrawal code"));
  setError({});
  m_money.runOrAskFirst([this, code] {
    // Checked again because this may run later, after a question, when another payout may have
    // started or finished. The code is the captured copy, so edits made to the field meanwhile do
    // not change it.
    if (m_redeeming || m_result) return;
    if (requiresPin(container())) {
      start(confirmPayoutWithPin(m_pin, code, [this, code](QString pin) { return doRedeem(code, std::move(pin)); }));
      return;
    }
    start(redeemWithoutPin(code));
  });
}

// With no PIN prompt around the call, a refusal from doRedeem() is caught here and put in the
// form's error line.
QCoro::Task<> RedeemWithdrawalScreenState::redeemWithoutPin(QString code) {
  QPointer<RedeemWithdrawalScreenState> self(this);
  auto got = co_await settle(doRedeem(std::move(code), std::nullopt));
  if (self && got.refusal) setError(*got.refusal);
  got.rethrow();
}

QCoro::Task<> RedeemWithdrawalScreenState::doRedeem(QString code, std::optional<QString> pin) {
  QPointer<RedeemWithdrawalScreenState> self(this);
  setError({});
  // This callback is where m_redeeming changes, the flag redeem() tests to keep a second payout
  // from starting during this one.
  BusyScope busy(this, [this](bool b) {
    m_redeeming = b;
    Q_EMIT formChanged();
  });
  // Taken before the await, so the outcome stays tied to the shop that was chosen when the payout
  // was sent. fetchPending() reports its answer under the same kind of id.
  const QString business = m_selectedId.value_or(QString());
  auto redeeming = container().read(merchantsRepositoryProvider).redeemWithdrawalCode(std::move(code), std::move(pin));
  auto got = co_await m_money.send(std::move(redeeming), business);
  if (!self) co_return;
  if (got.value) {
    // Must read the payout before the next line moves it into m_result.
    container().read(snackBarProvider).show(payoutCompletedLine(*got.value));
    m_result = std::move(*got.value);
    // Fixed once, so a receipt without dates of its own keeps showing the same time however often
    // result() is read.
    m_resultAt = container().read(clockProvider).now();
    m_code.clear();
    Q_EMIT resultChanged();
  }
  // Still true after the move above, which took the contents but did not reset got.value.
  if (got.value) m_refresh.markCurrent();
  if (got.unknown) {
    // a code paid out leaves the shop's pending requests: they reload in the background, the
    // rows shown staying in place, and until they come in the list says it could not be refreshed
    if (m_selectedId) start(m_refresh.run());
  }
  // doRedeem() returns nothing, so a refusal can reach redeemWithoutPin() or the PIN prompt only
  // as an exception.
  got.raise();
}

// Result.

QString RedeemWithdrawalScreenState::invoiceLineOf(const MerchantWithdrawal &w) {
  // Three cases: sent, no address on file, and an address that could not be reached. The last
  // return may dereference invoiceEmail because the check before it has ruled out a missing one.
  if (w.invoiceEmailSent) return QStringLiteral("Invoice emailed to ") + w.invoiceEmail.value_or(QString()) + QStringLiteral(".");
  if (!w.invoiceEmail)
    return QStringLiteral("No email on file for ") + shownName(w.merchantName.value_or(QStringLiteral("this business"))) +
           QStringLiteral(" — invoice not sent.");
  return QStringLiteral("Could not email the invoice to ") + *w.invoiceEmail + QStringLiteral(" — tell ") +
         shownName(w.merchantName.value_or(QStringLiteral("the business"))) + QStringLiteral(" directly.");
}

RedeemResult RedeemWithdrawalScreenState::resultOf(const MerchantWithdrawal &w, const QDateTime &now) {
  // Prefers the completion time, then the creation time, and uses the moment passed in only when
  // both are missing.
  std::optional<QDateTime> when = w.completedAt ? w.completedAt : w.createdAt;
  if (!when) when = now;
  return {
      .toLine = QStringLiteral("to ") + shownName(w.merchantName.value_or(QString())),
      .amountText = formatMoney(w.currency, w.amount),
      .rows = {{QStringLiteral("Code"), w.code.value_or(QString())},
               {QStringLiteral("Paid from"), shownName(w.branchName.value_or(QString()))},
               {QStringLiteral("Handled by"), shownName(w.redeemedByName.value_or(QString()))},
               {QStringLiteral("Date"), formatDateTime(when)}},
      .invoiceLine = invoiceLineOf(w),
      .invoiceWarning = !w.invoiceEmailSent,
  };
}

RedeemResult RedeemWithdrawalScreenState::result() const { return m_result ? resultOf(*m_result, m_resultAt) : RedeemResult(); }

void RedeemWithdrawalScreenState::printReceipt(QObject *page) {
  if (!m_result || m_printing) return;
  start(runPrint(page));
}

QCoro::Task<> RedeemWithdrawalScreenState::runPrint(QObject *pageObject) {
  QPointer<RedeemWithdrawalScreenState> self(this);
  // The page may close while the printer works; this pointer then turns null instead of dangling.
  QPointer<QObject> page(pageObject);
  // A copy, because redeemAnother() can reset m_result while the print is still awaited.
  const MerchantWithdrawal payout = *m_result;
  const auto &user = container().read(authProvider).state().user;
  const std::optional<QString> logo = user ? user->organizationLogo : std::nullopt;
  auto &snack = container().read(snackBarProvider);
  m_printing = true;
  Q_EMIT resultChanged();
  const PrintResult printed = co_await container().read(receiptPrinterServiceProvider).printWithdrawalReceipt(page, logo, payout);
  if (!self) co_return;
  m_printing = false;
  Q_EMIT resultChanged();
  announcePrintResult(snack, printed);
}

QString RedeemWithdrawalScreenState::payingFrom() { return payingOutFrom(container()); }

void RedeemWithdrawalScreenState::redeemAnother() {
  if (!m_result) return;
  m_result.reset();
  clearChoice();
  // Cleared directly, since clearChoice() has already done what setSearch() would add. The code
  // field needs no reset here: doRedeem() emptied it when the payout succeeded.
  m_search.clear();
  Q_EMIT resultChanged();
  Q_EMIT formChanged();
}

#include "moc_redeem_withdrawal_screen_state.cpp"
