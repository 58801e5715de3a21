/*
 * Checks a ticket or payment code with the merchants repository, turns the answer into a card and
 * marks tickets as used. verify() and redeem() each take a new number from m_ticket, and an answer
 * whose number is no longer the current one does not touch the result. A marking goes through
 * m_money, which keeps those with an unknown outcome; a later check of the same ticket then
 * settles what happened.
 */
#include "features/shop/ticket_check_state.h"

#include "core/api/settled.h"
#include "core/api/uncaught_error.h"
#include "core/screen/screen_state.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/merchants/merchants_repository.h"

#include <QPointer>

// A ticket marked a moment ago also carries redeemedAt, so justRedeemed is what keeps the card
// from calling it already used.
bool TicketCheckCard::alreadyUsed(const MerchantVerifyResult &r, bool justRedeemed) {
  return r.valid && r.sellsTickets && r.redeemedAt.has_value() && !justRedeemed;
}

TicketCheckCard TicketCheckCard::of(const MerchantVerifyResult &r, bool justRedeemed) {
  if (!r.valid) return {.tone = QStringLiteral("invalid"), .title = QStringLiteral("Not a valid code for your account.")};
  const bool used = alreadyUsed(r, justRedeemed);
  // The order matters: used excludes justRedeemed, and both come before the plain valid titles. A
  // redeemed ticket opened later reads "Ticket already used", while the same ticket right after
  // redeem() reads "Your ticket has been redeemed".
  QString title = used             ? QStringLiteral("Ticket already used")
                  : justRedeemed   ? QStringLiteral("Your ticket has been redeemed")
                  : r.sellsTickets ? QStringLiteral("Valid ticket")
                                   : QStringLiteral("Valid payment");
  // an empty name reads as none
  const QString payer = r.payerName && !shownName(*r.payerName).isEmpty() ? shownName(*r.payerName) : QStringLiteral("-");
  // A missing currency counts as SSP and a missing amount as 0, so the amount line is there for
  // every valid code.
  QStringList lines{QStringLiteral("Paid by: ") + payer,
                    QStringLiteral("Amount: ") + formatMoney(r.currency.value_or(QStringLiteral("SSP")), r.amount.value_or(0))};
  if (r.branchName) lines << QStringLiteral("Branch: ") + shownName(*r.branchName);
  lines << QStringLiteral("Date: ") + formatDateTime(r.createdAt);
  QString usedLine;
  if (used) {
    usedLine = QStringLiteral("Used on ") + formatDateTime(r.redeemedAt);
    if (r.redeemedByName) usedLine += QStringLiteral(" by ") + shownName(*r.redeemedByName);
  }
  return {.tone = used ? QStringLiteral("used") : QStringLiteral("valid"),
          .title = title,
          .lines = lines,
          .usedLine = usedLine,
          .canMarkUsed = r.sellsTickets && !used && !justRedeemed};
}

TicketCheckState::TicketCheckState(ScreenState *owner)
    : QObject(owner), m_owner(owner),
      m_money(QStringLiteral("ticketRedeem"),
              QStringLiteral("We could not confirm whether this ticket was marked as used. Check the ticket again before marking it used."),
              owner, [this](const QString &line) {
                // An empty line from m_money clears the error shown here.
                m_error = line.isEmpty() ? std::nullopt : std::optional(line);
                Q_EMIT changed();
              }) {}

void TicketCheckState::tellKeptOutcome() {
  if (!m_result || !m_result->referenceCode) return;
  for (const auto &k : m_money.kept()) {
    // Only a kept marking of the ticket on the card can be judged by this answer; those of other
    // tickets stay as they are.
    if (k.subject != *m_result->referenceCode) continue;
    // used since: the marking went through; still unused: it did not, and the next press asks
    if (m_result->redeemedAt)
      m_money.resolve(k.subject);
    else
      m_money.figureAnswered(k.subject);
  }
}

TicketCheckCard TicketCheckState::card() const { return m_result ? TicketCheckCard::of(*m_result, m_justRedeemed) : TicketCheckCard(); }

void TicketCheckState::verify(const QString &code) {
  const quint64 ticket = ++m_ticket;
  m_checked = code;
  m_verifying = true;
  m_error.reset();
  m_result.reset();
  m_justRedeemed = false;
  Q_EMIT changed();
  uncaught::runGuarded(runVerify(code, ticket));
}

QCoro::Task<> TicketCheckState::runVerify(QString code, quint64 ticket) {
  QPointer<TicketCheckState> self(this);
  auto got = co_await settle(m_owner->container().read(merchantsRepositoryProvider).verify(std::move(code)));
  // A newer check, a marking or an edited code has taken over, so this answer must leave the card
  // and the busy flag alone. Its error still goes through rethrow().
  if (!self || ticket != m_ticket) {
    got.rethrow();
    co_return;
  }
  if (got.value) m_result = std::move(*got.value);
  // a marking whose outcome is unknown stays said while the ticket reads as unused
  m_error = got.refusal;
  m_verifying = false;
  // Comes before the warning is chosen, because the fresh answer may settle the kept marking the
  // warning is about.
  if (got.value) tellKeptOutcome();
  // A refusal of this check goes first, and a ticket that reads as redeemed needs no warning.
  if (!m_error && m_money.unknownOutcome() && !(m_result && m_result->redeemedAt)) m_error = m_money.warning();
  Q_EMIT changed();
  got.rethrow();
}

void TicketCheckState::redeem() {
  if (m_redeeming || !m_result || !m_result->referenceCode) return;
  m_money.runOrAskFirst([this] {
    // The action may run only after a question has been answered, and the result can have changed
    // by then, so the conditions are tested again and the reference code is read here.
    if (m_redeeming || !m_result || !m_result->referenceCode) return;
    const quint64 ticket = ++m_ticket;
    m_redeeming = true;
    m_error.reset();
    Q_EMIT changed();
    uncaught::runGuarded(runRedeem(*m_result->referenceCode, ticket));
  });
}

QCoro::Task<> TicketCheckState::runRedeem(QString referenceCode, quint64 ticket) {
  QPointer<TicketCheckState> self(this);
  // The parameter is moved into the request, while the code is needed again as the subject of the
  // marking and for the check after an unknown outcome.
  const QString code = referenceCode;
  auto marking = m_owner->container().read(merchantsRepositoryProvider).redeemTicket(std::move(referenceCode));
  auto got = co_await m_money.send(std::move(marking), code);
  if (!self) {
    got.rethrow();
    co_return;
  }
  // Cleared whatever the ticket number says; otherwise a check started meanwhile would leave
  // redeem() blocked.
  m_redeeming = false;
  // a check started meanwhile has the last word
  if (ticket == m_ticket) {
    if (got.value) {
      m_result = std::move(*got.value);
      m_justRedeemed = true;
    }
    if (got.refusal) m_error = got.refusal;
  }
  Q_EMIT changed();
  // unknown: the ticket is checked again, its card busy meanwhile; the warning stays beside it
  if (got.unknown && ticket == m_ticket) {
    // Unlike verify(), this keeps the current result and ticket number, so the card's data stays
    // in place and a newer check still overrides this one.
    m_verifying = true;
    Q_EMIT changed();
    uncaught::runGuarded(runVerify(code, ticket));
  }
  got.rethrow();
}

void TicketCheckState::reset() {
  // a check still running keeps its place and shows its answer
  m_result.reset();
  m_justRedeemed = false;
  m_error.reset();
  Q_EMIT changed();
}

void TicketCheckState::codeEdited(const QString &code) {
  // Only the first edit away from the checked code clears the card: after checking "A1", typing
  // "A12" resets it, and "A123" returns here because m_checked is empty. A marking under way keeps
  // m_redeeming set until its own answer arrives.
  if (!m_checked || *m_checked == code) return;
  ++m_ticket;  // whatever is on its way for the old code is dropped
  m_checked.reset();
  m_verifying = false;
  m_result.reset();
  m_justRedeemed = false;
  m_error.reset();
  Q_EMIT changed();
}

#include "moc_ticket_check_state.cpp"
