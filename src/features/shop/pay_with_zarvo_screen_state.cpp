/*
 * Runs the bill payment form. Choosing "bill" loads the shop and connectors together; edits update
 * the form fields, and pay() checks them before sending the request through m_money. A confirmed
 * payment stores the receipt and drops the shop, so payAnother() has to load fresh balances, while
 * an unknown outcome keeps the form and reloads the balance. Account look-ups run beside this and
 * are numbered, so that an answer for older input is ignored.
 */
#include "features/shop/pay_with_zarvo_screen_state.h"

#include "core/di/provider_container.h"
#include "core/screen/busy_scope.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/merchants/merchants_repository.h"
#include "features/shop/shop_balance.h"

#include <QPointer>

PayWithZarvoScreenState::PayWithZarvoScreenState(QObject *parent)
    : ScreenState(parent),
      m_money(QStringLiteral("billPay"),
              QStringLiteral("We could not confirm whether this bill was paid. Check the available balance before paying again."), this),
      m_refresh(this, [this] { return reloadBalance(); }) {
  m_refresh.names(m_money);
  // billPhase is computed from the base class's loading and error state but notifies through
  // formChanged, so both signals are forwarded to it.
  connect(this, &ScreenState::loadingChanged, this, &PayWithZarvoScreenState::formChanged);
  connect(this, &ScreenState::errorChanged, this, &PayWithZarvoScreenState::formChanged);
}

QString PayWithZarvoScreenState::billPhase() const {
  // The order matters: the connector list is also empty during the first load and after it fails,
  // so "empty" may be reported only once loading and error are ruled out.
  if (loading()) return QStringLiteral("loading");
  if (hasError()) return QStringLiteral("error");
  if (m_connectors.isEmpty()) return QStringLiteral("empty");
  return QStringLiteral("form");
}

QString PayWithZarvoScreenState::lookedUpName() const { return shownName(m_lookedUpName.value_or(QString())); }

QVariantList PayWithZarvoScreenState::connectors() const {
  QVariantList out;
  for (const auto &c : m_connectors) out.append(QVariantMap{{QStringLiteral("key"), c.key}, {QStringLiteral("label"), shownName(c.label)}});
  return out;
}

QVariantList PayWithZarvoScreenState::agencies() const { return m_shop ? agencyChoicesOf(m_shop->links) : QVariantList(); }

// The pointer refers to an element of m_connectors and is valid only until that list is replaced.
// It is null when no key is chosen or the key is not in the list.
const BillConnector *PayWithZarvoScreenState::connector() const {
  if (!m_connectorKey) return nullptr;
  for (const auto &c : m_connectors)
    if (c.key == *m_connectorKey) return &c;
  return nullptr;
}

void PayWithZarvoScreenState::setConnectorKey(const QString &key) {
  if (m_connectorKey == key) return;
  m_connectorKey = key;
  // A looked-up name belongs to one connector and account, so changing either drops it. The agency
  // is not part of the look-up, and setAgencyId leaves the name alone.
  dropLookup();
  Q_EMIT formChanged();
}

void PayWithZarvoScreenState::setAgencyId(const QString &id) {
  if (m_agencyId == id) return;
  m_agencyId = id;
  Q_EMIT formChanged();
}

void PayWithZarvoScreenState::setAccountText(const QString &t) {
  if (t == m_account) return;
  m_account = t;
  dropLookup();
  Q_EMIT formChanged();
}

QString PayWithZarvoScreenState::accountLabel() const {
  const BillConnector *c = connector();
  return c ? c->accountFieldLabel : QStringLiteral("Account Reference");
}

void PayWithZarvoScreenState::setCurrency(const QString &c) {
  // The default is applied before the comparison, so clearing the choice while it is already SSP
  // emits nothing.
  const QString next = c.isEmpty() ? QStringLiteral("SSP") : c;
  if (next == m_currency) return;
  m_currency = next;
  Q_EMIT formChanged();
}

void PayWithZarvoScreenState::setAmountText(const QString &t) {
  if (t == m_amount) return;
  m_amount = t;
  Q_EMIT formChanged();
}

double PayWithZarvoScreenState::availableBalance() const {
  if (!m_shop) return 0;
  return linkBalance(m_shop->links, m_agencyId, m_currency);
}

QString PayWithZarvoScreenState::availableLine() const {
  if (!m_agencyId) return {};
  return formatMoney(m_currency, availableBalance()) + QStringLiteral(" available");
}

BillReceipt PayWithZarvoScreenState::receipt() const {
  if (!m_result) return {};
  const BillPayment &r = *m_result;
  return {.label = r.integrationLabel,
          .accountLine = r.accountFieldLabel + QStringLiteral(": ") + r.externalAccountRef.value_or(QString()),
          .tokenLine = r.externalProductRef ? QStringLiteral("Token: ") + *r.externalProductRef : QString(),
          .amountText = formatMoney(r.currency, r.amount)};
}

void PayWithZarvoScreenState::snack(const QString &text) { container().read(snackBarProvider).show(text); }

// Loading.

void PayWithZarvoScreenState::select(const QString &key) {
  if (key != m_option) {
    m_option = key;
    Q_EMIT formChanged();
  }
  // A failed load leaves m_shop unset, so tapping "bill" again retries it; once the shop is there,
  // a tap loads nothing.
  if (key == QLatin1String("bill") && !m_shop && !loading()) loadBillData();
}

QCoro::Task<PayWithZarvoScreenState::BillData> PayWithZarvoScreenState::fetch() {
  auto &repo = container().read(merchantsRepositoryProvider);
  BillData out;
  // Both answers are gathered before anything is stored: if either request throws, the form keeps
  // what it had.
  out.shop = co_await repo.getMyShop();
  out.connectors = co_await repo.getBillConnectors();
  co_return out;
}

void PayWithZarvoScreenState::loadBillData() {
  start(runNewestLoad(fetch(), [this](BillData got) {
    // The lists are computed from the members, so they must be taken before the members are
    // replaced for the comparison to see a change.
    const QVariantList connectorsBefore = connectors(), agenciesBefore = agencies();
    m_shop = std::move(got.shop);
    m_connectors = std::move(got.connectors);
    if (connectors() != connectorsBefore || agencies() != agenciesBefore) Q_EMIT choicesChanged();
    // A full load selects the first agency and the first connector; an empty list leaves that
    // choice untouched. reloadBalance() instead goes through keptAgency and leaves the connector
    // alone.
    if (!m_shop->links.isEmpty()) m_agencyId = m_shop->links.first().organizationId;
    if (!m_connectors.isEmpty()) m_connectorKey = m_connectors.first().key;
    m_refresh.markCurrent();
    Q_EMIT formChanged();
  }));
}

// Looking up the account holder.

void PayWithZarvoScreenState::lookup() {
  const QString account = m_account.trimmed();
  if (!m_connectorKey || account.isEmpty() || m_lookingUp) return;
  start(runLookup(*m_connectorKey, account));
}

// Callers emit formChanged themselves after this.
void PayWithZarvoScreenState::dropLookup() {
  // a look-up still under way is for what the form held before: its answer is not kept
  ++m_lookupTicket;
  // Cleared here because the outdated look-up will no longer do it, and lookup() refuses to start
  // while it is set.
  m_lookingUp = false;
  m_lookedUpName.reset();
}

QCoro::Task<> PayWithZarvoScreenState::runLookup(QString key, QString account) {
  QPointer<PayWithZarvoScreenState> self(this);
  const quint64 ticket = ++m_lookupTicket;
  m_lookingUp = true;
  m_lookedUpName.reset();
  Q_EMIT formChanged();
  auto got = co_await settle(container().read(merchantsRepositoryProvider).lookupBillAccount(std::move(key), std::move(account)));
  // With ticket 1 under way, an edit raises the counter to 2, so answer 1 changes nothing on the
  // form. self is tested first because reading the counter needs a living object.
  if (self && ticket == m_lookupTicket) {
    if (got.value) m_lookedUpName = *got.value;
    if (got.refusal) snack(*got.refusal);
    m_lookingUp = false;
    Q_EMIT formChanged();
  }
  got.rethrow();
}

// Paying.

void PayWithZarvoScreenState::pay() {
  if (m_paying) return;
  const QString account = m_account.trimmed();
  if (!m_agencyId) return snack(QStringLiteral("Select which business to pay from"));
  if (!m_connectorKey) return snack(QStringLiteral("Select a bill"));
  if (account.isEmpty()) {
    const BillConnector *c = connector();
    return snack(QStringLiteral("Enter the ") + (c ? c->accountFieldLabel : QStringLiteral("account reference")));
  }
  const std::optional<double> amount = parseDecimal(m_amount);
  // Written as a negated comparison so that zero, negative amounts and NaN are all refused.
  if (!amount || !(*amount > 0)) return snack(tooLargeAmount(m_amount).value_or(QStringLiteral("Enter a valid amount")));
  if (auto refusal = insufficientBalance(*amount, availableBalance(), m_currency)) return snack(*refusal);
  // The checked values are captured by copy, so later edits to the form cannot alter what is sent.
  // m_paying is tested again because the callback may run after a question to the user, when
  // another payment could have started.
  m_money.runOrAskFirst([this, organizationId = *m_agencyId, key = *m_connectorKey, account, amount = *amount, currency = m_currency] {
    if (!m_paying) start(runPay(organizationId, key, account, amount, currency));
  });
}

QCoro::Task<> PayWithZarvoScreenState::runPay(QString organizationId, QString key, QString account, double amount, QString currency) {
  QPointer<PayWithZarvoScreenState> self(this);
  BusyScope busy(this, [this](bool b) {
    m_paying = b;
    Q_EMIT formChanged();
  });
  auto got =
      co_await m_money.send(container()
                                .read(merchantsRepositoryProvider)
                                .payBill(std::move(organizationId), std::move(key), std::move(account), amount, std::move(currency)));
  if (!self) co_return;
  if (got.value) {
    // While m_shop is empty, notLinked() is true and payEnabled() false, so nothing can be paid
    // from the old balances.
    m_result = std::move(*got.value);
    // the balances have moved: the next form loads them afresh
    m_shop.reset();
    m_refresh.markCurrent();
  }
  if (got.refusal) snack(*got.refusal);
  // the form stays as typed; the balance beside it shows whether the bill was paid
  if (got.unknown) start(m_refresh.run());
  got.rethrow();
}

QCoro::Task<bool> PayWithZarvoScreenState::reloadBalance() {
  // under a receipt the balance waits for "Pay Another", which loads it afresh
  auto reloading = silentReloadCameIn(container().read(merchantsRepositoryProvider).getMyShop(), [this](MyShop shop) {
    // Storing the shop under a receipt would make payAnother() find m_shop set and skip its full
    // load.
    if (m_result) return;
    const QVariantList before = agencies();
    m_shop = std::move(shop);
    if (agencies() != before) Q_EMIT choicesChanged();
    m_agencyId = keptAgency(m_shop->links, m_agencyId);
    Q_EMIT formChanged();
  });
  co_return co_await std::move(reloading);
}

void PayWithZarvoScreenState::payAnother() {
  m_result.reset();
  m_account.clear();
  m_amount.clear();
  dropLookup();
  Q_EMIT formChanged();
  // After a confirmed payment m_shop is empty, so this starts the load. The cleared form is
  // announced first and does not wait for the answer.
  if (!m_shop && !loading()) loadBillData();
}

#include "moc_pay_with_zarvo_screen_state.cpp"
