/*
 * Takes a counter payment from the typed form to a printed receipt. collect() checks the form and
 * goes through m_money, and for staff the PIN dialog, to doCollect(), which sends the payment and
 * stores the reply in m_result. The result card and printReceipt() work from m_result until
 * startAnother() clears it, and while it is set no second payment can be collected. Coroutines
 * that touch members after a co_await check a QPointer first, because the page may close while a
 * request runs.
 */
#include "features/merchants/collect_payment_screen_state.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/staff_pin_rule.h"
#include "core/di/provider_container.h"
#include "core/printing/esc_pos_builder.h"
#include "core/printing/print_announcement.h"
#include "core/printing/receipt_printer_service.h"
#include "core/screen/busy_scope.h"
#include "core/screen/sheet_state.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/merchants/merchant_search.h"
#include "features/merchants/merchants_repository.h"

#include <QPointer>

#include <cmath>

// The warning of m_money shares m_formError with the form's own checks: an empty line only clears
// it, while any other goes through stop() and so also emits stopped() with an empty field.
CollectPaymentScreenState::CollectPaymentScreenState(QObject *parent)
    : ScreenState(parent), m_pin(this),
      m_money(QStringLiteral("paymentCollect"),
              QStringLiteral("We could not confirm whether this payment was recorded. Check the shop's payments on its page before "
                             "collecting again."),
              // the warning comes into view; its clearing as a payment starts moves nothing
              this, [this](const QString &line) { line.isEmpty() ? setFormError({}) : stop(line, {}); }),
      m_printMoney(QStringLiteral("ticketPrintClaim"),
                   QStringLiteral("We could not confirm whether this ticket's print was claimed. Check the ticket before printing it "
                                  "again."),
                   this) {
  // Raised before load() is called, so a list that is still empty is not taken for a finished load
  // without merchants.
  setLoading(true);
}

namespace {
// Tells the setters whether the value really changed. They emit only then, so a field that writes
// its own text back causes no further round of updates.
template <class T> bool assign(T &field, const T &value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void CollectPaymentScreenState::setPayerName(const QString &v) {
  if (assign(m_payerName, v)) Q_EMIT formChanged();
}
void CollectPaymentScreenState::setPayerPhone(const QString &v) {
  if (assign(m_payerPhone, v)) Q_EMIT formChanged();
}
void CollectPaymentScreenState::setAccountRef(const QString &v) {
  if (!assign(m_accountRef, v)) return;
  // The name was confirmed for the previous reference and must not stand beside another one.
  // Setting the same text again returns above and keeps it.
  m_verifiedName.reset();
  Q_EMIT formChanged();
}
void CollectPaymentScreenState::setAmount(const QString &v) {
  if (assign(m_amount, v)) Q_EMIT formChanged();
}
void CollectPaymentScreenState::setNotes(const QString &v) {
  if (assign(m_notes, v)) Q_EMIT formChanged();
}
void CollectPaymentScreenState::setCurrency(const QString &v) {
  // Compared after currencyOrDefault(), so two inputs that lead to the same currency count as no
  // change.
  if (assign(m_currency, SheetState::currencyOrDefault(v))) Q_EMIT formChanged();
}
void CollectPaymentScreenState::setFormError(const QString &e) {
  if (assign(m_formError, e)) Q_EMIT formChanged();
}

// The pointer reaches into m_merchants and is invalid once loadMerchants() refills the list, so
// copy what is needed before a co_await. It is null without a choice and also when the chosen id
// is not among the active merchants.
const Merchant *CollectPaymentScreenState::selectedMerchant() const {
  if (!m_selectedId) return nullptr;
  for (const auto &m : m_merchants)
    if (m.id == *m_selectedId) return &m;
  return nullptr;
}

// Falls back to the first merchant so that the commission preview can appear before a shop is
// chosen. Collecting uses selectedMerchant() instead, so this fallback never receives a payment.
const Merchant *CollectPaymentScreenState::previewMerchant() const {
  if (const Merchant *m = selectedMerchant()) return m;
  return m_merchants.isEmpty() ? nullptr : &m_merchants.first();
}

std::optional<double> CollectPaymentScreenState::parsedAmount() const {
  const auto a = parseDecimal(m_amount.trimmed());
  // Written as a negated comparison so that NaN is rejected along with zero and negative numbers;
  // `*a <= 0` would let NaN through.
  if (!a || !(*a > 0)) return std::nullopt;
  return a;
}

// Form.

QString CollectPaymentScreenState::entryPayId(const Merchant &m) {
  // An absent and an empty Pay ID both give an empty text, which the callers test to leave out the
  // separator or the whole Pay ID line.
  return m.payId && !m.payId->isEmpty() ? shownName(formatPayId(*m.payId), 20) : QString();
}

QString CollectPaymentScreenState::entryLabel(const Merchant &m) {
  const QString payId = entryPayId(m);
  return payId.isEmpty() ? shownName(m.name) : shownName(m.name) + QStringLiteral(" — ") + payId;
}

// The Pay ID is an entry's detail, drawn in a place of its own that a long name cannot push away.
QVariantList CollectPaymentScreenState::merchantEntries(const QString &typed) const {
  // `value` keeps the raw id because selectMerchant() takes it back; the other texts are prepared
  // for display and cannot serve to find a merchant.
  QVariantList out;
  for (const auto &m : m_merchants)
    if (merchantMatchesQuery(m, typed))
      out.append(QVariantMap{{QStringLiteral("value"), m.id},
                             {QStringLiteral("label"), entryLabel(m)},
                             {QStringLiteral("name"), shownName(m.name)},
                             {QStringLiteral("detail"), entryPayId(m)}});
  return out;
}

void CollectPaymentScreenState::selectMerchant(const QString &id) {
  // An empty id becomes nullopt, so "nothing chosen" has a single form and clearing twice counts
  // as no change.
  std::optional<QString> next;
  if (!id.isEmpty()) next = id;
  // Picking the same merchant again keeps the typed account and its verified name. A real change
  // drops both, since they belong to the previous merchant.
  if (next == m_selectedId) return;
  m_selectedId = next;
  m_accountRef.clear();
  m_verifiedName.reset();
  Q_EMIT formChanged();
}

// True guarantees both a selected merchant and a label, which accountLabel() and verifyShown()
// rely on when they dereference without checks of their own.
bool CollectPaymentScreenState::accountShown() const {
  const Merchant *m = selectedMerchant();
  return m && m->accountFieldLabel;
}

QString CollectPaymentScreenState::accountLabel() const {
  return accountShown() ? *selectedMerchant()->accountFieldLabel + QStringLiteral(" *") : QString();
}

bool CollectPaymentScreenState::verifyShown() const { return accountShown() && selectedMerchant()->supportsLookup; }

bool CollectPaymentScreenState::verifyEnabled() const { return verifyShown() && !m_lookupRunning && !m_accountRef.trimmed().isEmpty(); }

QString CollectPaymentScreenState::verifiedLine() const {
  return m_verifiedName ? QStringLiteral("✓ ") + shownName(*m_verifiedName) : QString();
}

// The rate is a percentage, so amount × rate is the commission in hundredths. For 333 at 2.5 the
// product 832.5 rounds to 833, which gives 8.33.
double CollectPaymentScreenState::commissionOf(double amount, double rate) { return std::round(amount * rate) / 100; }

QString CollectPaymentScreenState::previewCommission() const {
  const Merchant *m = previewMerchant();
  const auto amount = parsedAmount();
  if (!m || !amount || !std::isfinite(m->commissionRate) || !(m->commissionRate > 0)) return {};
  return QStringLiteral("Commission (") + formatRate(m->commissionRate) + QStringLiteral("%): ") + m_currency + QLatin1Char(' ') +
         formatWhole(commissionOf(*amount, m->commissionRate));
}

QString CollectPaymentScreenState::previewTotal() const {
  // An empty commission line covers a missing merchant, an unusable amount and a rate that is not
  // positive, so the dereferences below need no checks of their own.
  if (previewCommission().isEmpty()) return {};
  const double amount = *parsedAmount();
  return QStringLiteral("Total to collect from customer: ") + m_currency + QLatin1Char(' ') +
         formatWhole(amount + commissionOf(amount, previewMerchant()->commissionRate));
}

// Loading.

void CollectPaymentScreenState::load() { start(loadMerchants()); }

QCoro::Task<> CollectPaymentScreenState::loadMerchants() {
  co_await runNewestLoad(container().read(merchantsRepositoryProvider).list(), [this](QList<Merchant> all) {
    m_merchants.clear();
    for (auto &m : all)
      if (m.isActive) m_merchants.append(std::move(m));
    Q_EMIT merchantsChanged();
    // The account field and the previews are worked out from m_merchants as well, so the form's
    // bindings must be read again after the list changes.
    Q_EMIT formChanged();
  });
}

// Account look-up.

void CollectPaymentScreenState::lookupAccount() {
  const Merchant *m = selectedMerchant();
  const QString ref = m_accountRef.trimmed();
  if (!m || ref.isEmpty() || m_lookupRunning) return;
  // Raised before the request starts, so a second press is turned away until runLookup() lowers
  // it.
  m_lookupRunning = true;
  m_verifiedName.reset();
  Q_EMIT formChanged();
  start(runLookup(m->id, ref));
}

// The id and the trimmed reference come by value: they are the record of what was asked, compared
// with the form when the answer arrives.
QCoro::Task<> CollectPaymentScreenState::runLookup(QString merchantId, QString ref) {
  QPointer<CollectPaymentScreenState> self(this);
  auto got = co_await settle(container().read(merchantsRepositoryProvider).lookupAccount(merchantId, ref));
  if (!self) co_return;
  // an answer for an earlier merchant or account is dropped
  if (got.value && m_selectedId == merchantId && m_accountRef.trimmed() == ref) m_verifiedName = *got.value;
  // Unlike a name, a refusal is shown even when the merchant or account has changed in the
  // meantime.
  if (got.refusal) container().read(snackBarProvider).show(*got.refusal);
  // Must come before rethrow(): an exception leaving earlier would keep "Verify" disabled for the
  // rest of the visit.
  m_lookupRunning = false;
  Q_EMIT formChanged();
  got.rethrow();
}

// Collecting.

void CollectPaymentScreenState::collect() {
  if (m_submitting || m_result) return;
  const Merchant *m = selectedMerchant();
  if (!m) return stop(QStringLiteral("Select a merchant"), QStringLiteral("merchant"));
  const auto amount = parsedAmount();
  // Text that yields no amount above zero ends here. tooLargeAmount() may supply a more exact
  // message; otherwise the general one is shown.
  if (!amount)
    return stop(tooLargeAmount(m_amount.trimmed()).value_or(QStringLiteral("A valid amount greater than 0 is required")),
                QStringLiteral("amount"));
  // Only a reference is demanded, and only where the merchant has an account field. A verified
  // name is not a condition for collecting.
  if (m->accountFieldLabel && m_accountRef.trimmed().isEmpty())
    return stop(QStringLiteral("Enter the ") + *m->accountFieldLabel, QStringLiteral("account"));
  setFormError({});
  const QString shown = shownName(m->name);
  const QString name = shown.isEmpty() ? QStringLiteral("this merchant") : shown;
  const QString message = QStringLiteral("Collect ") + m_currency + QLatin1Char(' ') + formatWhole(*amount) + QStringLiteral(" for ") +
                          name + QStringLiteral("?");
  // the shop's Pay ID on a line of its own: a name cannot carry a false one over the real
  const QString payId = entryPayId(*m);
  const QString detail = payId.isEmpty() ? QString() : QStringLiteral("Pay ID: ") + payId;
  // The texts are captured as copies because the lambda may run later, after the user has answered
  // a question. The merchant pointer is left out, since the list it points into could be refilled
  // by then.
  m_money.runOrAskFirst([this, message, detail] {
    // Checked again because a payment may have started or been recorded between the press and this
    // call.
    if (m_submitting || m_result) return;
    if (requiresPin(container())) {
      start(showPinConfirmDialog(
          m_pin, message, [this](QString pin) { return doCollect(std::move(pin)); }, QStringLiteral("Confirm Collection"), detail));
      return;
    }
    start(collectWithoutPin());
  });
}

// Without the PIN dialog a refusal has to be put on the form here. Other failures are not turned
// into form text and travel on through rethrow().
QCoro::Task<> CollectPaymentScreenState::collectWithoutPin() {
  QPointer<CollectPaymentScreenState> self(this);
  auto got = co_await settle(doCollect(std::nullopt));
  if (self && got.refusal) stop(*got.refusal, {});
  got.rethrow();
}

void CollectPaymentScreenState::stop(const QString &message, const QString &field) {
  setFormError(message);
  Q_EMIT stopped(field);
}

QCoro::Task<> CollectPaymentScreenState::doCollect(std::optional<QString> pin) {
  QPointer<CollectPaymentScreenState> self(this);
  const Merchant *m = selectedMerchant();
  // Merchant and amount are read anew from the form; if either is gone, the coroutine ends before
  // anything is sent.
  const auto amount = parsedAmount();
  if (!m || !amount) co_return;
  // Copied because `m` points into m_merchants, which may be refilled while the request is
  // awaited.
  const QString merchantId = m->id;
  m_collectedForName = m->name;
  // Cleared without a signal of its own; the busy callback below emits formChanged.
  m_formError.clear();
  // m_submitting is written nowhere else, so the form's busy state depends on this object living
  // until the coroutine ends.
  BusyScope busy(this, [this](bool b) {
    m_submitting = b;
    Q_EMIT formChanged();
  });
  PaymentCollection payment{.payerName = m_payerName.trimmed(),
                            .payerPhone = m_payerPhone.trimmed(),
                            .accountRef = m_accountRef.trimmed(),
                            .amount = *amount,
                            .currency = m_currency,
                            .notes = m_notes.trimmed(),
                            .pin = std::move(pin)};
  auto collecting = container().read(merchantsRepositoryProvider).collectPayment(merchantId, std::move(payment));
  auto got = co_await m_money.send(std::move(collecting), merchantId);
  if (!self) co_return;
  if (got.value) {
    m_result = std::move(*got.value);
    m_printed = false;
    // A new number separates this result from the one before, so a print still running for the
    // earlier payment cannot mark this one.
    ++m_resultNumber;
    Q_EMIT resultChanged();
  }
  // the form keeps what was typed; nothing on this page shows the shop's payments to reload
  got.raise();
}

// Result.

QString CollectPaymentScreenState::resultMerchantName() const {
  if (!m_result) return {};
  for (const auto &m : m_merchants)
    if (m.id == m_result->merchantId) return m.name;
  // a reply naming no merchant of the list: the one the teller chose, never some other shop
  return m_collectedForName;
}

// externalProductRef alone decides whether this is an integration payment. The QR is judged
// separately and carries referenceCode: a ticket sold with a product reference shows that
// reference as its code but still gets a QR over referenceCode. The commission line adds both
// commissions, so 8 and 2 appear as 10.
CollectedPaymentCard CollectPaymentScreenState::resultOf(const MerchantPayment &p, const QString &merchantName) {
  const auto whole = [&p](double v) { return p.currency + QLatin1Char(' ') + formatWhole(v); };
  const bool integration = p.externalProductRef.has_value();
  CollectedPaymentCard out{
      .forLine = QStringLiteral("for ") + shownName(merchantName),
      .integration = integration,
      .integrationLine = p.integrationLabel.value_or(QString()) + QStringLiteral(" — ") +
                         p.accountFieldLabel.value_or(QStringLiteral("Account")) + QStringLiteral(": ") +
                         p.externalAccountRef.value_or(QString()),
      .details = {},
      .code = integration ? *p.externalProductRef : p.referenceCode,
      .hint = integration      ? QStringLiteral("Give this code to the customer")
              : p.sellsTickets ? QStringLiteral("Show this QR to redeem your ticket")
                               : QStringLiteral("Give this reference code to the customer"),
      // a code the printer refuses is no ticket to scan either
      .showQr = p.sellsTickets && !qrRefusal(p.referenceCode),
      .qrText = p.referenceCode,
      .amountLine = whole(p.amount),
      .showBreakdown = p.commission > 0 || p.platformCommission > 0,
      .priceLine = whole(p.amount),
      .commissionLine = whole(p.commission + p.platformCommission),
      .totalLine = whole(p.totalCollected),
      .payerLine = QStringLiteral("Payer: ") + shownName(p.payerName),
  };
  // the external details in the server's order; texts as they are, other values as JSON text
  if (integration && p.externalDetails && p.externalDetails->is_object())
    for (const auto &[key, value] : p.externalDetails->items())
      out.details.append(
          {.label = QString::fromStdString(key),
           .value = value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump())});
  return out;
}

CollectedPaymentCard CollectPaymentScreenState::result() const {
  return m_result ? resultOf(*m_result, resultMerchantName()) : CollectedPaymentCard();
}

QString CollectPaymentScreenState::printText() const {
  return m_result && m_result->sellsTickets && m_printed ? QStringLiteral("Already Printed") : QStringLiteral("Print Receipt");
}

// Only a ticket is limited to one print; an ordinary receipt can be printed again once the running
// print has ended.
bool CollectPaymentScreenState::printEnabled() const { return m_result && !m_printing && !(m_result->sellsTickets && m_printed); }

void CollectPaymentScreenState::printReceipt(QObject *page) {
  if (!printEnabled()) return;
  QPointer<QObject> at(page);
  const bool ticket = m_result->sellsTickets;
  // The claim question may delay this step, so printEnabled() is asked again: by then the result
  // may be gone or another print running. The page is held weakly for the same reason.
  const auto go = [this, at] {
    if (printEnabled()) start(runPrint(at));
  };
  // only a ticket's print is claimed on the server
  if (ticket)
    m_printMoney.runOrAskFirst(go);
  else
    go();
}

QCoro::Task<> CollectPaymentScreenState::runPrint(QObject *pageObject) {
  QPointer<CollectPaymentScreenState> self(this);
  QPointer<QObject> page(pageObject);
  // Payment, name and number are copied before the first co_await because startAnother() may reset
  // m_result while the print runs. The receipt then still carries the data of the payment it was
  // started for.
  const MerchantPayment payment = *m_result;
  const QString merchantName = resultMerchantName();
  const quint64 number = m_resultNumber;
  const auto &user = container().read(authProvider).state().user;
  const std::optional<QString> logo = user ? user->organizationLogo : std::nullopt;
  const QString brand = user && user->organizationName ? *user->organizationName : QStringLiteral("Zarvo");
  auto &snack = container().read(snackBarProvider);
  // Disables the button during both the claim and the printing. Each later path that still finds
  // the screen alive must lower it, or no receipt could be printed again.
  m_printing = true;
  Q_EMIT resultChanged();

  if (payment.sellsTickets) {
    if (const std::optional<QString> why = qrRefusal(payment.referenceCode)) {
      // refused before the claim, which would spend the ticket's one print on nothing
      m_printing = false;
      Q_EMIT resultChanged();
      announcePrintResult(snack, PrintResult::failed(QStringLiteral("Print failed: ") + *why));
      co_return;
    }
    // unknown: the one print may be spent, and a print now could be the ticket's second
    auto claim = co_await m_printMoney.send(container().read(merchantsRepositoryProvider).claimTicketPrint(payment.referenceCode),
                                            payment.referenceCode);
    if (!self) co_return;
    // If the print began at result 1 and startAnother() has since raised the count to 2, the
    // numbers differ and m_printed is left alone.
    const bool same = number == m_resultNumber;
    // Reached for a refusal and for an unknown outcome, and neither prints. Only a refusal sets
    // m_printed; after an unknown outcome the button stays usable, and the next press goes through
    // runOrAskFirst() again.
    if (!claim.done) {
      m_printing = false;
      // a refused claim is spent: the server will not grant this ticket another print
      if (same && claim.refusal) m_printed = true;
      Q_EMIT resultChanged();
      if (claim.refusal) snack.show(*claim.refusal, SnackBarService::defaultDuration, SnackBarService::Tone::failure);
      claim.rethrow();
      co_return;
    }
    // the claim is spent before the printer is asked
    if (same) m_printed = true;
    Q_EMIT resultChanged();
  }

  // `page` is a QPointer, so a page item destroyed during the claim arrives here as null rather
  // than dangling.
  const PrintResult printed =
      co_await container().read(receiptPrinterServiceProvider).printMerchantReceipt(page, logo, merchantName, brand, payment);
  if (!self) co_return;
  // m_printed is not taken back when the printer reports a failure: a ticket's claim is already
  // spent, so its button stays at "Already Printed".
  m_printing = false;
  Q_EMIT resultChanged();
  announcePrintResult(snack, printed);
}

void CollectPaymentScreenState::startAnother() {
  if (!m_result) return;
  m_result.reset();
  m_printed = false;
  // Raised here as well as in doCollect(), so a running print already stops matching while the
  // empty form shows. m_printing is left to that print, which lowers it when it ends.
  ++m_resultNumber;
  m_payerName.clear();
  m_payerPhone.clear();
  m_accountRef.clear();
  m_amount.clear();
  m_notes.clear();
  m_verifiedName.reset();
  m_formError.clear();
  Q_EMIT resultChanged();
  Q_EMIT formChanged();
}

#include "moc_collect_payment_screen_state.cpp"
