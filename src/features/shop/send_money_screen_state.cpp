#include "features/shop/send_money_screen_state.h"

#include "core/auth/auth_notifier.h"
#include "core/di/provider_container.h"
#include "core/screen/busy_scope.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/merchants/merchants_repository.h"

#include <QPointer>

#include <cmath>

namespace {

// The Pay ID the field names, as looked up: without the blanks the client shows inside it ("315 9264").
QString payIdOf(const QString &typed) {
  QString id;
  for (const QChar c : typed)
    if (!c.isSpace()) id.append(c);
  return id;
}

}  // namespace

SendMoneyScreenState::SendMoneyScreenState(QObject *parent)
    : ScreenState(parent), m_pin(this),
      // the warning has a line of its own under the Send button, which it never moves
      m_money(QStringLiteral("sendMoney"),
              QStringLiteral("We could not confirm whether this transfer was sent. Check the available balance before sending again."),
              this),
      m_refresh(this, [this] { return fetchLinks(); }) {
  m_recentsModel.offerKeys({QStringLiteral("payId"), QStringLiteral("name")});
  m_refresh.names(m_money);
  connect(&m_refresh, &ResultRefresh::changed, this, &SendMoneyScreenState::formChanged);
}

void SendMoneyScreenState::setPayIdText(const QString &t) {
  if (t == m_payId) return;
  m_payId = t;
  // a card kept under another Pay ID would send the money to a shop the field no longer names
  if (m_recipient && payIdOf(t) != m_foundFor) clearRecipient();
  Q_EMIT formChanged();
}

void SendMoneyScreenState::clearRecipient() {
  const QVariantList before = agencyChoices();
  m_recipient.reset();
  m_agencyId.reset();
  if (agencyChoices() != before) Q_EMIT choicesChanged();
}

void SendMoneyScreenState::setAmountText(const QString &t) {
  if (t == m_amount) return;
  m_amount = t;
  Q_EMIT formChanged();
}

void SendMoneyScreenState::setCurrency(const QString &c) {
  const QString next = c.isEmpty() ? QStringLiteral("SSP") : c;
  if (next == m_currency) return;
  m_currency = next;
  Q_EMIT formChanged();
}

void SendMoneyScreenState::setAgencyId(const QString &id) {
  if (!m_recipient) return;
  for (const auto &a : m_recipient->sharedAgencies)
    if (a.id == id) {
      m_agencyId = id;
      Q_EMIT formChanged();
    }
}

std::optional<QString> SendMoneyScreenState::userId() {
  const auto &user = container().read(authProvider).state().user;
  if (!user) return std::nullopt;
  return user->id;
}

PeerLines SendMoneyScreenState::recipient() const {
  if (!m_recipient) return {};
  QStringList names;
  for (const auto &a : m_recipient->sharedAgencies) names.append(shownName(a.name));
  QString line;
  if (!names.isEmpty())
    line = (names.size() == 1 ? QStringLiteral("Shared agency: ") : QStringLiteral("Shared agencies: ")) + names.join(QStringLiteral(", "));
  return {shownName(m_recipient->name), shownName(formatPayId(m_recipient->payId), 20), m_recipient->verified, line};
}

QVariantList SendMoneyScreenState::agencyChoices() const {
  QVariantList out;
  if (!m_recipient || m_recipient->sharedAgencies.size() < 2) return out;
  for (const auto &a : m_recipient->sharedAgencies) {
    QVariantMap choice = a.toVariantMap();
    choice.insert(QStringLiteral("name"), shownName(a.name));
    out.append(choice);
  }
  return out;
}

QString SendMoneyScreenState::balanceLine() const {
  if (!m_agencyId) return {};
  for (const auto &link : m_links) {
    if (link.organizationId != *m_agencyId || link.balances.isEmpty()) continue;
    QStringList parts;
    for (const auto &b : link.balances) parts.append(formatMoney(b.currency, b.balance));
    return QStringLiteral("Available balance: ") + parts.join(QStringLiteral(" · "));
  }
  // the shop's links never came in: the box says its figure is being fetched or could not be,
  // where an absent box would read as no balance to check
  if (!m_linksKnown && (m_refresh.running() || m_refresh.failed())) return QStringLiteral("Available balance:");
  return {};
}

SentLines SendMoneyScreenState::result() const {
  if (!m_result) return {};
  const SendMoneyResult &r = *m_result;
  return {
      .sentLine = QStringLiteral("Sent ") + formatMoney(r.currency, r.amount) + QStringLiteral(" to ") + shownName(r.recipientName),
      .feeLine = QStringLiteral("Fee: ") + formatMoney(r.currency, r.fee) + QStringLiteral(" · Via: ") + shownName(r.organizationName),
      .refLine = QStringLiteral("Ref: ") + r.referenceCode,
  };
}

void SendMoneyScreenState::showRecents() {
  QVariantList rows;
  QStringList keys;
  for (qsizetype i = 0; i < m_recents.size(); ++i) {
    rows.append(QVariantMap{{QStringLiteral("payId"), m_recents[i].value(QStringLiteral("payId"))},
                            {QStringLiteral("name"), shownName(m_recents[i].value(QStringLiteral("name")))}});
    keys.append(QString::number(i));
  }
  m_recentsModel.setRows(rows, keys);
  Q_EMIT recentsChanged();
}

// Loading.

void SendMoneyScreenState::load() {
  start(loadRecents());
  // through the refresh: a failed first load is said beside the balance, and tried again
  start(m_refresh.run());
}

QCoro::Task<> SendMoneyScreenState::loadRecents() {
  QPointer<SendMoneyScreenState> self(this);
  const auto id = userId();
  if (!id) co_return;
  auto got = co_await settle(container().read(secureStorageProvider).readRecentSendRecipients(*id));
  if (!self) co_return;
  // storage that cannot be read counts as no recent recipients
  if (got.value) {
    m_recents = std::move(*got.value);
    showRecents();
  }
}

QCoro::Task<> SendMoneyScreenState::loadLinks() { (void)co_await fetchLinks(); }

QCoro::Task<bool> SendMoneyScreenState::fetchLinks() {
  QPointer<SendMoneyScreenState> self(this);
  const quint64 ticket = takeLoadTicket();
  auto got = co_await settle(container().read(merchantsRepositoryProvider).getMyShop());
  if (!self) co_return false;
  // a refusal only leaves the balance box out; an answer older than the one shown changes nothing
  if (got.value && mayKeep(ticket)) {
    m_links = std::move(got.value->links);
    m_linksKnown = true;
    m_refresh.markCurrent();
    Q_EMIT formChanged();
  }
  got.rethrow();
  co_return got.done;
}

// Searching.

void SendMoneyScreenState::search() {
  const QString q = payIdOf(m_payId);
  if (q.isEmpty()) return;
  m_searching = true;
  m_searchError.clear();
  clearRecipient();
  m_result.reset();
  m_sendError.clear();
  m_amount.clear();
  Q_EMIT formChanged();
  start(runSearch(q));
}

void SendMoneyScreenState::searchRecent(const QString &payId) {
  setPayIdText(payId);
  search();
}

QCoro::Task<> SendMoneyScreenState::runSearch(QString payId) {
  QPointer<SendMoneyScreenState> self(this);
  const quint64 ticket = ++m_searchTicket;
  auto got = co_await settle(container().read(merchantsRepositoryProvider).lookupPeer(payId));
  if (!self) co_return;
  // only the newest search fills the form, and only while the field still holds what it looked up:
  // an answer for a Pay ID edited away since would put another shop's card under the field
  if (ticket == m_searchTicket) {
    const bool stillAsked = payIdOf(m_payId) == payId;
    if (stillAsked && got.value) {
      const QVariantList before = agencyChoices();
      m_recipient = std::move(*got.value);
      m_foundFor = payId;
      if (agencyChoices() != before) Q_EMIT choicesChanged();
      if (m_recipient->sharedAgencies.isEmpty())
        m_agencyId.reset();
      else
        m_agencyId = m_recipient->sharedAgencies.first().id;
    } else if (stillAsked && got.refusal) {
      m_searchError = *got.refusal;
    }
    m_searching = false;
    Q_EMIT formChanged();
  }
  got.rethrow();
}

// Sending.

double SendMoneyScreenState::feeOf(double amount) { return std::round(amount * 0.02 * 100) / 100; }

void SendMoneyScreenState::send() {
  if (!m_recipient || !m_agencyId || m_sending) return;
  const std::optional<double> amount = parseDecimal(m_amount);
  if (!amount || !(*amount > 0)) {
    m_sendError = tooLargeAmount(m_amount).value_or(QStringLiteral("Enter a valid amount"));
    Q_EMIT formChanged();
    return;
  }
  m_sendError.clear();
  Q_EMIT formChanged();
  m_money.runOrAskFirst([this, amount = *amount] { askToConfirm(amount); });
}

void SendMoneyScreenState::askToConfirm(double amount) {
  if (!m_recipient || !m_agencyId || m_sending) return;
  const double fee = feeOf(amount);
  QString via;
  for (const auto &a : m_recipient->sharedAgencies)
    if (a.id == *m_agencyId) via = shownName(a.name);
  m_confirmAmount = amount;
  m_confirmCurrency = m_currency;
  m_summary = {
      .sendLine = QStringLiteral("Send ") + formatMoney(m_currency, amount) + QStringLiteral(" to ") + shownName(m_recipient->name),
      .viaLine = QStringLiteral("Via: ") + via,
      .feeLine = QStringLiteral("Fee: ") + formatMoney(m_currency, fee),
      .totalLine = QStringLiteral("Total Amount: ") + formatMoney(m_currency, fee + amount),
      .verified = m_recipient->verified,
  };
  Q_EMIT formChanged();
  Q_EMIT summaryToConfirm();
}

void SendMoneyScreenState::answerConfirm(bool yes) {
  if (!yes || !m_recipient || !m_agencyId || m_sending || !userId()) return;
  // No PIN is kept on this machine: every send asks for it.
  const QString agencyId = *m_agencyId;
  const PeerCompany recipient = *m_recipient;
  // what the summary said: the amount and currency confirmed, not what the fields hold now
  const double amount = m_confirmAmount;
  const QString currency = m_confirmCurrency;
  start(showPinConfirmDialog(
      m_pin, QStringLiteral("Enter your transaction PIN to send this transfer."),
      [this, agencyId, recipient, amount, currency](QString pin) { return doSend(agencyId, recipient, std::move(pin), amount, currency); },
      QStringLiteral("Confirm Transfer")));
}

QCoro::Task<> SendMoneyScreenState::doSend(QString agencyId, PeerCompany recipient, QString pin, double amount, QString currency) {
  QPointer<SendMoneyScreenState> self(this);
  // the store lives on after the page: the recipient is remembered even when it closed meanwhile
  auto &storage = container().read(secureStorageProvider);
  const auto uid = userId();
  QList<SecureStorageService::Recipient> recents = m_recents;
  m_sendError.clear();
  std::optional<BusyScope> busy(std::in_place, this, [this](bool b) {
    m_sending = b;
    Q_EMIT formChanged();
  });
  auto sending = container()
                     .read(merchantsRepositoryProvider)
                     .sendMoney(recipient.payId, std::move(agencyId), amount, std::move(currency), std::move(pin));
  auto got = co_await m_money.send(std::move(sending), recipient.payId);
  if (got.value && uid) {
    if (self) recents = m_recents;
    recents = remembered(recents, recipient.payId, recipient.name);
    if (self) {
      m_recents = recents;
      showRecents();
    }
  }
  if (self && got.value) m_result = std::move(*got.value);
  // on an unknown outcome the form keeps what was typed; the balance shows whether the money left
  busy.reset();
  // the agencies' balances have moved (or may have): the balance box loads them afresh, and until an
  // answer comes in after an unknown outcome the box says it could not be refreshed
  if (self && got.done) {
    m_refresh.markCurrent();
    start(loadLinks());
  }
  if (self && got.unknown) start(m_refresh.run());
  if (got.value && uid) {
    // the money has moved: a failed write only costs the shortcut
    (void)co_await settle(storage.writeRecentSendRecipients(*uid, std::move(recents)));
  }
  got.raise();
}

QList<SecureStorageService::Recipient> SendMoneyScreenState::remembered(const QList<SecureStorageService::Recipient> &list,
                                                                        const QString &payId, const QString &name) {
  QList<SecureStorageService::Recipient> out{{{QStringLiteral("payId"), payId}, {QStringLiteral("name"), name}}};
  for (const auto &r : list) {
    if (out.size() >= kMaxRecents) break;
    if (r.value(QStringLiteral("payId")) != payId) out.append(r);
  }
  return out;
}

void SendMoneyScreenState::sendAnother() {
  m_result.reset();
  m_sendError.clear();
  m_amount.clear();
  Q_EMIT formChanged();
}

#include "moc_send_money_screen_state.cpp"
