/*
 * Turns a typed amount and commission into the sums of a new transfer and creates it. The edit
 * methods store the text, and typed(), rate(), fee() and submitAmount() work from it at each call,
 * so the summary and the transfer sent rest on the same figures. open() loads the destination
 * branches; submit() checks the form field by field, stops at the first refusal and otherwise
 * leads to send(). On success send() replaces this page with the new transfer's.
 */
#include "features/transactions/create_transaction_screen_state.h"

#include "core/api/api_exception.h"
#include "core/api/path.h"
#include "core/api/settled.h"
#include "core/auth/auth_notifier.h"
#include "core/router/router.h"
#include "core/screen/busy_scope.h"
#include "core/screen/sheet_state.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/branches/branches_repository.h"
#include "features/transactions/thousands_input_formatter.h"
#include "features/transactions/transaction_repository.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

// Unreadable text counts as 0 just like an empty field, so a caller that must tell them apart has
// to look at the text itself, as commissionRefusal() does.
double numberOr0(QString text) { return parseDecimal(text.trimmed()).value_or(0); }

QVariantMap fieldValue(const AmountFieldValue &v) { return {{QStringLiteral("text"), v.text}, {QStringLiteral("caret"), v.caret}}; }

FeeSummaryLine line(const QString &text, bool grey = false) { return {.text = text, .grey = grey}; }

// The created transfer's page. A reply whose id leads to no page was not read: the transfer may
// well exist, so the form must not stand ready to create it again.
QCoro::Task<QString> routeOf(QCoro::Task<Transaction> creating) {
  // Awaited outside the try: an ApiException from the creation itself passes through unchanged,
  // and only one from building the path becomes a DataError.
  const Transaction created = co_await std::move(creating);
  try {
    co_return path(QStringLiteral("transactions"), created.id).toString();
  } catch (const ApiException &) {
    throw DataError(QStringLiteral("create reply.transaction.id: leads to no page"));
  }
}

}  // namespace

CreateTransactionScreenState::CreateTransactionScreenState(QObject *parent)
    : ScreenState(parent),
      m_money(QStringLiteral("transferCreate"),
              QStringLiteral("We could not confirm whether this transfer was created. Check the transfer list before creating it again."),
              // the warning has a line of its own under the button, which it never moves
              this) {}

// Compared after currencyOrDefault(), so a choice that comes out as the current currency emits
// nothing.
void CreateTransactionScreenState::setCurrency(const QString &c) {
  const QString next = SheetState::currencyOrDefault(c);
  if (next == m_currency) return;
  m_currency = next;
  Q_EMIT amountsChanged();
}

void CreateTransactionScreenState::setCommissionIncluded(bool included) {
  if (included == m_included) return;
  m_included = included;
  Q_EMIT amountsChanged();
}

// The stored text carries grouping commas, which have to go before parsing: "1,250.50" is read as
// 1250.5.
double CreateTransactionScreenState::typed() const {
  QString plain = m_amount;
  plain.remove(QLatin1Char(','));
  return numberOr0(plain);
}

double CreateTransactionScreenState::rate() const { return numberOr0(m_commission); }

// The percentage is taken of the typed amount whether or not the commission is included: 1,000 at
// 5% gives 50 both ways.
double CreateTransactionScreenState::fee() const { return typed() * rate() / 100; }

// What the recipient gets. For 1,000 at 5%, an included commission leaves 950, and with the fee of
// 50 the sender pays 1,000; otherwise the recipient gets 1,000 and the sender pays 1,050.
double CreateTransactionScreenState::submitAmount() const {
  const double t = typed();
  return m_included ? t - (t * rate() / 100) : t;
}

// Used by both summaryLines() and submit(), so the summary shows the same refusal that would stop
// the form.
std::optional<QString> CreateTransactionScreenState::commissionRefusal() const {
  const QString text = m_commission.trimmed();
  // a lone point is no commission at all; digits are one, and must read as written
  if (text.contains(QRegularExpression(QStringLiteral("[0-9]"))) && !parseDecimal(text)) return QStringLiteral("Enter a valid commission");
  // the recipient would receive nothing, or less than nothing
  if (m_included && rate() >= 100) return QStringLiteral("An included commission must be below 100%");
  // An empty field ends here too: it passes, and rate() reads it as 0.
  return std::nullopt;
}

QList<FeeSummaryLine> CreateTransactionScreenState::summaryLines() const {
  const double t = typed();
  if (!(t > 0)) return {};
  // Comes before the sums, which would otherwise treat an unreadable commission as 0 and show a
  // total the form then refuses.
  if (const auto refusal = commissionRefusal()) return {FeeSummaryLine{.text = *refusal, .error = true}};
  const double f = fee();
  const auto money = [this](double v) { return formatMoney(m_currency, v); };
  if (!m_included)
    return {line(QStringLiteral("Total charged from sender: ") + money(t + f) + QStringLiteral(" (amount ") + money(t) +
                 QStringLiteral(" + commission ") + money(f) + QStringLiteral(")"))};
  return {line(QStringLiteral("Sender pays (total): ") + money(t)),
          line(QStringLiteral("Recipient receives (after commission): ") + money(submitAmount())),
          line(QStringLiteral("Commission: ") + money(f), true)};
}

QString CreateTransactionScreenState::labelOf(const Branch &b) {
  return b.city ? shownName(b.name) + QStringLiteral(" — ") + shownName(*b.city) : shownName(b.name);
}

QVariantList CreateTransactionScreenState::destinations() const {
  QVariantList out;
  for (const Branch &b : m_branches) out.append(QVariantMap{{QStringLiteral("value"), b.id}, {QStringLiteral("label"), labelOf(b)}});
  return out;
}

// A null pointer value reaches QML as null, while a default QVariant would arrive as undefined.
QVariant CreateTransactionScreenState::destinationId() const {
  return m_destination ? QVariant(*m_destination) : QVariant::fromValue(nullptr);
}

void CreateTransactionScreenState::setDestinationId(const QVariant &id) {
  std::optional<QString> next;
  // Invalid, null and empty values all clear the choice, so submit() needs to test only whether
  // one is set.
  if (id.isValid() && !id.isNull() && !id.toString().isEmpty()) next = id.toString();
  if (next == m_destination) return;
  m_destination = next;
  Q_EMIT formChanged();
}

QVariantMap CreateTransactionScreenState::editAmount(const QString &text, int caret) {
  const AmountFieldValue shown = ThousandsInputFormatter::formatEditUpdate({m_amount, m_amountCaret}, {text, caret});
  // Stored even when the text is unchanged, because the next edit is formatted against the
  // previous text and caret together. The returned pair is what the field should show.
  m_amountCaret = shown.caret;
  if (shown.text != m_amount) {
    m_amount = shown.text;
    Q_EMIT amountsChanged();
  }
  return fieldValue(shown);
}

// Unlike the amount, this looks only at the new text, so no caret is remembered.
QVariantMap CreateTransactionScreenState::editCommission(const QString &text, int caret) {
  const AmountFieldValue kept = leadingDecimalPart({text, caret});
  if (kept.text != m_commission) {
    m_commission = kept.text;
    Q_EMIT amountsChanged();
  }
  return fieldValue(kept);
}

// A user without a branch of their own is offered every active branch.
QList<Branch> CreateTransactionScreenState::destinationsFor(const QList<Branch> &branches, const std::optional<QString> &ownBranchId) {
  QList<Branch> out;
  for (const Branch &b : branches)
    if (b.isActive && (!ownBranchId || b.id != *ownBranchId)) out.append(b);
  return out;
}

void CreateTransactionScreenState::open() { start(loadBranches()); }

QCoro::Task<> CreateTransactionScreenState::loadBranches() {
  QPointer<CreateTransactionScreenState> self(this);
  auto fetch = container().read(branchesRepositoryProvider).list();
  auto settling = settle(std::move(fetch));
  auto got = co_await std::move(settling);
  // The page may have closed while the list loaded; its members are gone then.
  if (!self) {
    got.rethrow();
    co_return;
  }
  // a failed load offers nothing and says nothing: the destination check then stops the form
  if (got.value) {
    const auto &user = container().read(authProvider).state().user;
    m_branches = destinationsFor(*got.value, user ? user->branchId : std::nullopt);
  }
  // Cleared after a failure as well, or the page would go on waiting for branches that are not
  // coming.
  m_branchesLoading = false;
  Q_EMIT branchesChanged();
  got.rethrow();
}

void CreateTransactionScreenState::submit() {
  if (m_submitting || m_created) return;
  if (m_senderName.trimmed().isEmpty()) return stop(QStringLiteral("Sender name is required"), QStringLiteral("senderName"));
  if (m_recipientName.trimmed().isEmpty()) return stop(QStringLiteral("Recipient name is required"), QStringLiteral("recipientName"));
  if (!m_destination) return stop(QStringLiteral("Select a destination branch"), QStringLiteral("destination"));
  // typed() is 0 for empty or unreadable text, so this one test covers those and zero. The commas
  // are removed for tooLargeAmount() just as typed() removes them.
  if (!(typed() > 0))
    return stop(tooLargeAmount(QString(m_amount).remove(QLatin1Char(','))).value_or(QStringLiteral("Enter a valid amount")),
                QStringLiteral("amount"));
  if (const auto refusal = commissionRefusal()) return stop(*refusal, QStringLiteral("commission"));
  // Clears the message of an earlier attempt before the request goes out or a question is asked.
  setError({});
  m_money.runOrAskFirst([this] {
    // Tested again because the action may run later than the check at the top of submit().
    if (!m_submitting) start(send());
  });
}

QCoro::Task<> CreateTransactionScreenState::send() {
  QPointer<CreateTransactionScreenState> self(this);
  BusyScope busy(this, [this](bool b) { setSubmitting(b); });
  NewTransaction t;
  t.senderName = m_senderName.trimmed();
  t.senderPhone = m_senderPhone.trimmed();
  t.recipientName = m_recipientName.trimmed();
  t.recipientPhone = m_recipientPhone.trimmed();
  // Amount and fee go out as separate sums: with an included commission the amount is already
  // reduced by the fee.
  t.amount = submitAmount();
  t.fee = fee();
  t.currency = m_currency;
  t.destinationBranchId = m_destination;
  t.notes = m_notes.trimmed();
  auto creating = container().read(transactionRepositoryProvider).create(std::move(t));
  // Wrapped before it is handed to m_money, so that a reply with an unusable id fails inside the
  // money request and is handled there with its other outcomes.
  auto request = routeOf(std::move(creating));
  auto settling = m_money.send(std::move(request));
  auto got = co_await std::move(settling);
  if (!self) co_return;
  // on an unknown outcome the form keeps what was typed; the transfer list shows whether it was created
  // the form gives way: going back returns to the page that opened it
  if (got.value) m_created = true;
  // m_created is set before this, because the busy state ends with this coroutine and from then on
  // only that flag keeps submit() from creating a second transfer.
  if (got.value) container().read(routerProvider).pushReplacement(*got.value, {{QStringLiteral("created"), true}});
  // The empty field name says that the refusal belongs to no single input.
  if (got.refusal) stop(*got.refusal, {});
  got.rethrow();
}

// The error is set before the signal, so whoever handles stopped already finds the message in
// place.
void CreateTransactionScreenState::stop(const QString &message, const QString &field) {
  setError(message);
  Q_EMIT stopped(field);
}

void CreateTransactionScreenState::back() { container().read(routerProvider).popOr(QStringLiteral("/dashboard")); }

void CreateTransactionScreenState::setSubmitting(bool s) {
  if (s == m_submitting) return;
  m_submitting = s;
  Q_EMIT submittingChanged();
}

#include "moc_create_transaction_screen_state.cpp"
