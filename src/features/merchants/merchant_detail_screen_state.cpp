/*
 * Runs a shop's page and the sheet that pays out a withdrawal code. On the page, the normal load
 * and the quiet reload both end in keep(), which stores the detail and emits detailChanged, and
 * the three row models follow that signal. On the sheet, save() checks the code, lets the money
 * state ask first, then sends through redeem(), with or without a PIN. Page and sheet use the same
 * payout kind and warning, each scoped to the merchant id, so an unknown payout belongs to the
 * shop and not to one open sheet.
 */
#include "features/merchants/merchant_detail_screen_state.h"

#include "core/api/api_exception.h"
#include "core/auth/staff_pin_rule.h"
#include "core/di/provider_container.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/merchants/merchants_repository.h"
#include "features/merchants/withdrawal_payout.h"

#include <QPointer>

#include <utility>

namespace {
const QString kDot = QStringLiteral(" · ");
}

namespace {
const QString kPayoutWarning = QStringLiteral(
    "We could not confirm whether this withdrawal was paid out. Check the withdrawals on this page before paying out again.");
}  // namespace

MerchantDetailScreenState::MerchantDetailScreenState(QObject *parent)
    : ViewerScreenState(parent), m_payoutMoney(QStringLiteral("withdrawalPayout"), kPayoutWarning, this),
      m_collectMoney(QStringLiteral("paymentCollect"),
                     QStringLiteral("We could not confirm whether this payment was recorded. Check the shop's payments on its page before "
                                    "collecting again."),
                     this) {
  setLoading(true);
  // the shop as loaded is what both warnings name
  m_refresh.names(m_payoutMoney);
  m_refresh.names(m_collectMoney);
  // a sign-in change decides the payout button anew
  connect(this, &ViewerScreenState::viewChanged, this, &MerchantDetailScreenState::detailChanged);
  m_balances.offerKeys({QStringLiteral("label"), QStringLiteral("amountText"), QStringLiteral("negative"), QStringLiteral("flowText")});
  m_payments.offerKeys({QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("amountText")});
  m_withdrawals.offerKeys({QStringLiteral("title"), QStringLiteral("subtitle")});
  // Each model is given no rows until a detail has been stored; after that its rows come from the
  // latest one.
  m_balances.follow(this, &MerchantDetailScreenState::detailChanged,
                    [this] { return m_detail ? balanceRows(m_detail->merchant.balances) : QVariantList(); });
  m_payments.follow(this, &MerchantDetailScreenState::detailChanged,
                    [this] { return m_detail ? paymentRows(m_detail->payments) : QVariantList(); });
  m_withdrawals.follow(this, &MerchantDetailScreenState::detailChanged,
                       [this] { return m_detail ? withdrawalRows(m_detail->withdrawals) : QVariantList(); });
}

// Both money states are scoped before the signal goes out, so a listener finds them on the new
// shop. Nothing is loaded here; load() reads the id when it is called.
void MerchantDetailScreenState::setMerchantId(const QString &id) {
  if (id == m_merchantId) return;
  m_merchantId = id;
  m_payoutMoney.setScope(id);
  m_collectMoney.setScope(id);
  Q_EMIT merchantIdChanged();
}

// The same PIN test that picks the path in the sheet's save() decides here who sees the payout
// button.
bool MerchantDetailScreenState::redeemShown() { return m_detail && requiresPin(container()); }

MerchantFacts MerchantDetailScreenState::factsOf(const Merchant &m) {
  const QString payId = m.payId.value_or(QString());
  // Each line carries its own label or is wholly empty. A commission rate of 0 gives no line.
  return {
      .payIdText = payId.isEmpty() ? QString() : formatPayId(payId),
      .commissionLine = m.commissionRate > 0 ? QStringLiteral("Commission: ") + formatRate(m.commissionRate) +
                                                   QStringLiteral("% (added on top of what the customer pays)")
                                             : QString(),
      .phoneLine = m.contactPhone ? QStringLiteral("Phone: ") + *m.contactPhone : QString(),
      .emailLine = m.contactEmail ? QStringLiteral("Email: ") + *m.contactEmail : QString(),
  };
}

MerchantFacts MerchantDetailScreenState::facts() const { return m_detail ? factsOf(m_detail->merchant) : MerchantFacts(); }

// The currency doubles as the key of the balances model. The amount is the current balance; the
// flow line gives the totals in and out behind it.
QVariantList MerchantDetailScreenState::balanceRows(const QList<MerchantBalance> &balances) {
  QVariantList out;
  for (const MerchantBalance &b : balances)
    out.append(QVariantMap{
        {QStringLiteral("currency"), b.currency},
        {QStringLiteral("label"), b.currency + QStringLiteral(" balance")},
        {QStringLiteral("amountText"), formatMoney(b.currency, b.balance)},
        {QStringLiteral("negative"), shownSign(b.balance) < 0},
        {QStringLiteral("flowText"), QStringLiteral("Collected ") + formatMoney(b.currency, b.totalIn) + QStringLiteral(" · Withdrawn ") +
                                         formatMoney(b.currency, b.totalOut)},
    });
  return out;
}

QVariantList MerchantDetailScreenState::paymentRows(const QList<MerchantPayment> &payments) {
  QVariantList out;
  for (const MerchantPayment &p : payments) {
    // Branch and time become a dash when absent, so the subtitle always has its three parts.
    // Commission is a fourth, added only when above 0.
    QString subtitle = p.referenceCode + kDot + (p.branchName ? shownName(*p.branchName) : QStringLiteral("—")) + kDot +
                       (p.createdAt ? formatDateTime(p.createdAt) : QStringLiteral("—"));
    if (p.commission > 0) subtitle += QStringLiteral(" · Commission ") + formatMoney(p.currency, p.commission);
    out.append(QVariantMap{{QStringLiteral("key"), p.referenceCode},
                           {QStringLiteral("title"), shownName(p.payerName)},
                           {QStringLiteral("subtitle"), subtitle},
                           {QStringLiteral("amountText"), formatMoney(p.currency, p.amount)}});
  }
  return out;
}

QVariantList MerchantDetailScreenState::withdrawalRows(const QList<MerchantWithdrawal> &withdrawals) {
  QVariantList out;
  for (qsizetype i = 0; i < withdrawals.size(); ++i) {
    const MerchantWithdrawal &w = withdrawals[i];
    // A withdrawal without a code is keyed by its position, so the third in the list gets "2".
    out.append(QVariantMap{{QStringLiteral("key"), w.code.value_or(QString::number(i))},
                           {QStringLiteral("title"), formatMoney(w.currency, w.amount)},
                           {QStringLiteral("subtitle"), (w.branchName ? shownName(*w.branchName) : QStringLiteral("Unknown branch")) +
                                                            kDot + w.notes.value_or(QStringLiteral("Settlement")) + kDot +
                                                            (w.createdAt ? formatDateTime(w.createdAt) : QStringLiteral("—"))}});
  }
  return out;
}

void MerchantDetailScreenState::load() {
  // a failure keeps the shop loaded earlier: the payout button stays while the error shows
  start(runNewestLoad(container().read(merchantsRepositoryProvider).getById(m_merchantId),
                      [this](MerchantDetail detail) { keep(std::move(detail)); }));
}

void MerchantDetailScreenState::reloadAfterUnknown() { start(m_refresh.run()); }

// Fetches the same detail as load(), but hands m_refresh a bool for whether it came in.
QCoro::Task<bool> MerchantDetailScreenState::reloadQuietly() {
  auto reloading = silentReloadCameIn(container().read(merchantsRepositoryProvider).getById(m_merchantId),
                                      [this](MerchantDetail detail) { keep(std::move(detail)); });
  co_return co_await std::move(reloading);
}

void MerchantDetailScreenState::keep(MerchantDetail detail) {
  // Stored before the signal, because the row models and the property getters read m_detail when
  // they answer it.
  m_detail = std::move(detail);
  m_refresh.markCurrent();
  Q_EMIT detailChanged();
}

// The money state gets a callback into setError, so its lines appear as the sheet's own error.
RedeemCodeSheetState::RedeemCodeSheetState(QObject *parent)
    : SheetState(parent), m_pin(this),
      m_money(QStringLiteral("withdrawalPayout"), kPayoutWarning, this, [this](const QString &line) { setError(line); }) {}

QString RedeemCodeSheetState::payingFrom() { return payingOutFrom(container()); }

void RedeemCodeSheetState::setCode(const QString &text) {
  if (text == m_code) return;
  m_code = text;
  Q_EMIT codeChanged();
}

void RedeemCodeSheetState::save() {
  // A second tap does nothing while a payout is being sent or the PIN dialog is open.
  if (saving() || m_pin.isOpen()) return;
  const QString code = m_code.trimmed();
  if (code.isEmpty()) return setError(QStringLiteral("Enter the withdrawal code"));
  setError({});
  // The trimmed code is captured by value, so what is sent is the code as it stood at this tap,
  // even if the field is edited before the action runs.
  m_money.runOrAskFirst([this, code] {
    // Checked again because the action may run later than the tap, after the question, when
    // another payout may have begun.
    if (saving() || m_pin.isOpen()) return;
    if (requiresPin(container())) {
      // With a PIN, the dialog drives redeem() and supplies the PIN. Without one, the sheet's own
      // submit does, and pin stays nullopt.
      start(confirmPayoutWithPin(m_pin, code, [this, code](QString pin) { return redeem(code, std::move(pin)); }));
      return;
    }
    submit(redeem(code, std::nullopt));
  });
}

QCoro::Task<> RedeemCodeSheetState::redeem(QString code, std::optional<QString> pin) {
  // The sheet can be closed while the request is under way. The snack bar is fetched before the
  // wait, and no member is touched after it until self has been tested.
  QPointer<RedeemCodeSheetState> self(this);
  auto &snackBar = container().read(snackBarProvider);
  // Noted before pin is moved into the request; it later tells which of the two paths is running.
  const bool confirmed = pin.has_value();
  auto request = container().read(merchantsRepositoryProvider).redeemWithdrawalCode(std::move(code), std::move(pin));
  auto got = co_await m_money.send(std::move(request));
  if (!self) co_return;
  if (got.value) {
    snackBar.show(payoutCompletedLine(*got.value));
    // without the dialog, the sheet's own submit reports the success
    if (confirmed) Q_EMIT saved();
  }
  if (got.unknown) {
    // the code stays in the field; the shop's page behind reloads its withdrawals
    Q_EMIT unknownOutcome();
  }
  // Comes last, so the success line and the signals are out before a refusal is thrown to the PIN
  // dialog or the submit.
  got.raise();
}

#include "moc_merchant_detail_screen_state.cpp"
