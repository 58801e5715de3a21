/*
 * Loads a shop together with its withdrawal requests and lets the user ask for a new withdrawal or
 * cancel a pending one. The visible load and the silent one both end in keep(), which replaces the
 * stored data and settles what earlier requests and cancels of unknown outcome came to. submit()
 * and cancel() each send through their own MoneyRequestState and note an unknown outcome in
 * m_uncertainRequests or m_uncertainCancels, where it waits for a list that shows the result. The
 * rows model follows requestsChanged, so code that alters m_requests or m_cancelling has to emit
 * it.
 */
#include "features/shop/withdrawal_request_screen_state.h"

#include "core/di/provider_container.h"
#include "core/platform/clipboard.h"
#include "core/screen/busy_scope.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/merchants/merchants_repository.h"
#include "features/shop/shop_balance.h"

#include <QPointer>

WithdrawalRequestScreenState::WithdrawalRequestScreenState(QObject *parent)
    : ScreenState(parent),
      m_money(QStringLiteral("withdrawalRequest"),
              QStringLiteral("We could not confirm whether this withdrawal request was made. Check Recent Requests before requesting "
                             "again."),
              this),
      m_cancelMoney(QStringLiteral("withdrawalCancel"),
                    QStringLiteral("We could not confirm whether this request was cancelled. Check its status in Recent Requests "
                                   "before cancelling again."),
                    this),
      m_refresh(this, [this] { return silentReload(); }) {
  // load() is not called here; without this the page would stand as not loading while m_shop is
  // still empty and hasShop() is false.
  setLoading(true);
  // what the page's rows show
  m_rows.offerKeys({QStringLiteral("code"), QStringLiteral("metaLine"), QStringLiteral("amountText"), QStringLiteral("status"),
                    QStringLiteral("tone"), QStringLiteral("cancellable"), QStringLiteral("cancelling")});
  m_rows.follow(this, &WithdrawalRequestScreenState::requestsChanged, [this] { return rows(); });
  m_refresh.names(m_money);
  m_refresh.names(m_cancelMoney);
}

QVariantList WithdrawalRequestScreenState::agencies() const { return m_shop ? agencyChoicesOf(m_shop->links) : QVariantList(); }

void WithdrawalRequestScreenState::setAgencyId(const QString &id) {
  if (m_agencyId == id) return;
  m_agencyId = id;
  Q_EMIT formChanged();
}

// An empty choice leaves the currency as it is. m_currency starts as SSP and only this setter
// writes it, so it is never empty.
void WithdrawalRequestScreenState::setCurrency(const QString &c) {
  if (c.isEmpty() || c == m_currency) return;
  m_currency = c;
  Q_EMIT formChanged();
}

void WithdrawalRequestScreenState::setAmountText(const QString &t) {
  if (t == m_amount) return;
  m_amount = t;
  Q_EMIT formChanged();
}

// Both availableLine() and the check in requestWithdrawal() read the balance here, so the sum
// shown and the sum checked agree.
double WithdrawalRequestScreenState::withdrawableBalance(const QString &organizationId, const QString &currency) const {
  if (!m_shop) return 0;
  return linkBalance(m_shop->links, organizationId, currency);
}

QString WithdrawalRequestScreenState::availableLine() const {
  if (!m_agencyId) return {};
  return formatMoney(m_currency, withdrawableBalance(*m_agencyId, m_currency)) + QStringLiteral(" available");
}

// Amount and currency come from the server's reply and not from the form, whose amount submit()
// clears once the reply is in.
WithdrawalCodeCard WithdrawalRequestScreenState::codeCard() const {
  if (!m_justMade) return {};
  return {.hint = QStringLiteral("Give this code to ") + shownName(m_justMade->organizationName.value_or(QStringLiteral("the business"))),
          .code = m_justMade->code,
          .amountText = formatMoney(m_justMade->currency, m_justMade->amount)};
}

// Any status other than these two, including one this code does not know, is amber like a pending
// one.
QString WithdrawalRequestScreenState::toneOf(const QString &status) {
  if (status == QLatin1String("COMPLETED")) return QStringLiteral("green");
  if (status == QLatin1String("CANCELLED")) return QStringLiteral("red");
  return QStringLiteral("amber");
}

QVariantList WithdrawalRequestScreenState::rows() const {
  QVariantList out;
  for (const auto &r : m_requests) {
    // Needed for the spinner as well: cancel() keeps the code in m_cancelling until its own reload
    // is over, and a row that this reload shows as cancelled must no longer count as cancelling.
    const bool pending = r.status == QLatin1String("PENDING");
    out.append(QVariantMap{
        {QStringLiteral("code"), r.code},
        {QStringLiteral("metaLine"),
         shownName(r.organizationName.value_or(QString())) + QStringLiteral(" · ") + formatDateTime(r.createdAt)},
        {QStringLiteral("amountText"), r.currency + QLatin1Char(' ') + formatAmount(r.amount)},
        {QStringLiteral("status"), r.status},
        {QStringLiteral("tone"), toneOf(r.status)},
        {QStringLiteral("cancellable"), pending},
        {QStringLiteral("cancelling"), pending && m_cancelling.contains(r.code)},
    });
  }
  return out;
}

void WithdrawalRequestScreenState::snack(const QString &text) { container().read(snackBarProvider).show(text); }

// Loading.

void WithdrawalRequestScreenState::load() { start(reload()); }

// The calls run one after the other. If either throws, nothing reaches keep(), so balances and
// requests are replaced together or not at all.
QCoro::Task<WithdrawalRequestScreenState::Loaded> WithdrawalRequestScreenState::fetch() {
  auto &repo = container().read(merchantsRepositoryProvider);
  Loaded out;
  out.shop = co_await repo.getMyShop();
  out.requests = co_await repo.listWithdrawalRequests();
  co_return out;
}

QCoro::Task<> WithdrawalRequestScreenState::reload() {
  co_await runNewestLoad(fetch(), [this](Loaded got) { keep(std::move(got)); });
}

QCoro::Task<bool> WithdrawalRequestScreenState::silentReload() {
  auto reloading = silentReloadCameIn(fetch(), [this](Loaded got) { keep(std::move(got)); });
  co_return co_await std::move(reloading);
}

void WithdrawalRequestScreenState::keep(Loaded got) {
  // Has to be read before m_shop is overwritten, or both lists would be equal and choicesChanged
  // would never go out.
  const QVariantList before = agencies();
  m_shop = std::move(got.shop);
  if (agencies() != before) Q_EMIT choicesChanged();
  m_requests = std::move(got.requests);
  // The first link is taken only while nothing is chosen, so a reload does not undo the user's
  // choice.
  if (!m_agencyId && !m_shop->links.isEmpty()) m_agencyId = m_shop->links.first().organizationId;
  // Comes before the loop, so that this very list can already settle the outcomes taken over.
  takeKeptOutcomes();
  // the code card of a request cancelled meanwhile would hand out a code that pays nothing
  for (const auto &r : m_requests) {
    // a request listed that was not before, of the agency, currency and amount asked: the list
    // shows what the uncertain request came to (one made elsewhere, of another amount, does not)
    for (auto it = m_uncertainRequests.begin(); it != m_uncertainRequests.end();) {
      // Example: SSP 500 was asked while A1 and A2 were listed. When the list holds A1, A2 and A3,
      // the first two are passed over as known, and A3 settles the entry if it is SSP 500 too. The
      // agency's name is compared only when both sides have one.
      const QVariantMap &u = it.value();
      const QString organization = u.value(QStringLiteral("organizationName")).toString();
      if (!u.value(QStringLiteral("listed")).toStringList().contains(r.code) &&
          r.currency == u.value(QStringLiteral("currency")).toString() && r.amount == u.value(QStringLiteral("amount")).toDouble() &&
          (organization.isEmpty() || !r.organizationName || *r.organizationName == organization)) {
        // The key lives inside the entry, so it is used before erase() removes it. erase() returns
        // the next entry, which is why only the other branch steps on.
        m_money.resolve(it.key());
        it = m_uncertainRequests.erase(it);
      } else {
        ++it;
      }
    }
    if (m_justMade && r.code == m_justMade->code && r.status == QLatin1String("CANCELLED")) m_justMade.reset();
    // no longer pending: the list shows what the uncertain cancel came to
    if (m_uncertainCancels.contains(r.code) && r.status != QLatin1String("PENDING")) {
      m_uncertainCancels.remove(r.code);
      m_cancelMoney.resolve(r.code);
    }
  }
  // Done here and not in silentReload(), so that a visible reload counts as well.
  m_refresh.markCurrent();
  Q_EMIT formChanged();
  Q_EMIT requestsChanged();
}

// Runs at every keep(), so repeating it must do no harm: a key already present keeps its own
// detail, with the codes listed before that request, and adding a code to the set twice changes
// nothing.
void WithdrawalRequestScreenState::takeKeptOutcomes() {
  // an unknown outcome met on an earlier opening of the page is told by this list as well
  for (const auto &k : m_money.kept())
    if (!m_uncertainRequests.contains(k.subject)) m_uncertainRequests.insert(k.subject, k.detail.toMap());
  for (const auto &k : m_cancelMoney.kept()) m_uncertainCancels.insert(k.subject);
}

// Requesting.

void WithdrawalRequestScreenState::requestWithdrawal() {
  if (m_submitting) return;
  if (!m_agencyId) return snack(QStringLiteral("Select a business"));
  const std::optional<double> amount = parseDecimal(m_amount);
  // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
  if (!amount || !(*amount > 0)) return snack(tooLargeAmount(m_amount).value_or(QStringLiteral("Enter a valid amount")));
  if (auto refusal = insufficientBalance(*amount, withdrawableBalance(*m_agencyId, m_currency), m_currency)) return snack(*refusal);
  // The checked values are copied, because the action may run only after a question, when the form
  // could hold others. m_submitting is tested again for the same reason.
  m_money.runOrAskFirst([this, organizationId = *m_agencyId, currency = m_currency, amount = *amount] {
    if (!m_submitting) start(submit(organizationId, currency, amount));
  });
}

// The parameters are taken by value: the coroutine outlives the call that started it, and
// references could dangle after the first co_await.
QCoro::Task<> WithdrawalRequestScreenState::submit(QString organizationId, QString currency, double amount) {
  QPointer<WithdrawalRequestScreenState> self(this);
  std::optional<BusyScope> busy(std::in_place, this, [this](bool b) {
    m_submitting = b;
    Q_EMIT formChanged();
  });
  // Must be collected before the request goes out. Taken later, it could already contain the new
  // code, and keep() would pass over that request as an old one.
  QStringList listed;
  for (const auto &r : m_requests) listed.append(r.code);
  // Stays empty when no link matches; keep() then goes by currency and amount alone.
  QString organizationName;
  if (m_shop)
    for (const auto &link : m_shop->links)
      if (link.organizationId == organizationId) organizationName = link.organizationName;
  // For agency "a1", SSP and 1500.5 the key is "a1|SSP|1500.50". Asking for the same again gives
  // the same key, so one entry stands for both. It is built before organizationId and currency are
  // moved into the call.
  const QString asked = organizationId + QLatin1Char('|') + currency + QLatin1Char('|') + QString::number(amount, 'f', 2);
  const QVariantMap detail{{QStringLiteral("listed"), listed},
                           {QStringLiteral("organizationName"), organizationName},
                           {QStringLiteral("currency"), currency},
                           {QStringLiteral("amount"), amount}};
  auto requesting = container().read(merchantsRepositoryProvider).requestWithdrawal(std::move(organizationId), amount, std::move(currency));
  auto got = co_await m_money.send(std::move(requesting), asked, detail);
  // The page was destroyed during the wait, so no member may be touched from here on.
  if (!self) {
    got.rethrow();
    co_return;
  }
  // Ends the busy state before the reload starts, whereas cancel() stays busy through its reload.
  busy.reset();
  if (got.unknown) m_uncertainRequests.insert(asked, detail);
  // A finished request also clears the entry an earlier uncertain try left under the same key.
  if (got.done) m_uncertainRequests.remove(asked);
  // Only a reply carrying the request clears the amount; after a refusal the text stays to be
  // corrected.
  if (got.value) {
    m_justMade = std::move(*got.value);
    m_amount.clear();
  } else if (got.refusal) {
    snack(*got.refusal);
  }
  // the requests below show whether it was made; after an unknown outcome the amount typed and
  // the warning stay, whatever the reload meets
  if (got.done) load();
  if (got.unknown) start(m_refresh.run());
  // Comes last, so an error leaves the coroutine only after the page has been updated.
  got.rethrow();
}

void WithdrawalRequestScreenState::requestAnother() {
  m_justMade.reset();
  m_amount.clear();
  Q_EMIT formChanged();
}

void WithdrawalRequestScreenState::copyWithdrawCode() {
  if (!m_justMade) return;
  copySecretToClipboard(container(), m_justMade->code);
}

// Cancelling.

QStringList WithdrawalRequestScreenState::cancellingCodes() const {
  QStringList out(m_cancelling.cbegin(), m_cancelling.cend());
  // A QSet has no defined order; sorting gives the same codes in the same order each time.
  out.sort();
  return out;
}

void WithdrawalRequestScreenState::cancelRequest(const QString &code) {
  // each row cancels on its own; a row already being cancelled sends nothing more
  if (m_cancelling.contains(code)) return;
  m_cancelMoney.runOrAskFirst([this, code] {
    if (!m_cancelling.contains(code)) start(cancel(code));
  });
}

QCoro::Task<> WithdrawalRequestScreenState::cancel(QString code) {
  QPointer<WithdrawalRequestScreenState> self(this);
  // Signals at both ends, so the row's model picks up the spinner's start and stop.
  BusyScope busy(this, [this, code](bool b) {
    if (b)
      m_cancelling.insert(code);
    else
      m_cancelling.remove(code);
    Q_EMIT requestsChanged();
  });
  auto cancelling = container().read(merchantsRepositoryProvider).cancelWithdrawalRequest(code);
  auto got = co_await m_cancelMoney.send(std::move(cancelling), code);
  // self is tested afresh on each line, since the page may close during the send and again during
  // a reload.
  if (self && got.done) {
    snack(QStringLiteral("Withdrawal request cancelled"));
    // the request just made is gone with its card: the form is back
    if (m_justMade && m_justMade->code == code) {
      m_justMade.reset();
      Q_EMIT formChanged();
    }
  }
  if (self && got.refusal) snack(*got.refusal);
  if (self && got.unknown) m_uncertainCancels.insert(code);
  if (self && got.done) m_uncertainCancels.remove(code);
  // the list shows whether it was cancelled; after an unknown outcome the warning stays until it does
  if (self && got.done) co_await reload();
  if (self && got.unknown) co_await m_refresh.run();
  got.rethrow();
}

#include "moc_withdrawal_request_screen_state.cpp"
