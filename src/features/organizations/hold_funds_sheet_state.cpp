/*
 * Turns the fields of the hold form into one request that sets a shop's withdrawal hold. setUpFor
 * has to run before save, because it stores the shop whose id goes into the request and fills the
 * fields from it. save checks the typed amount, reports a bad one in the snack bar and otherwise
 * hands the call to submitKept.
 */
#include "features/organizations/hold_funds_sheet_state.h"

#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "core/utils/shown_text.h"
#include "features/organizations/organizations_repository.h"

#include <utility>

HoldFundsSheetState::HoldFundsSheetState(QObject *parent) : SheetState(parent) { keepsOutcomes(outcomeKind(), unknownText()); }

QString HoldFundsSheetState::outcomeKind() { return QStringLiteral("withdrawalHold"); }

QString HoldFundsSheetState::unknownText() {
  return QStringLiteral("We could not confirm whether this hold was placed. Check the shop's holds before holding funds again.");
}

void HoldFundsSheetState::setUpFor(const PlatformShop &shop) {
  m_shop = shop;
  Q_EMIT setUp();
  // The fields are reset here one by one, since values left from an earlier shop would otherwise
  // stay in the form.
  if (shop.withdrawalHolds.isEmpty()) {
    setCurrency(QStringLiteral("SSP"));
    setAmountText({});
    setReasonText({});
    return;
  }
  const ShopWithdrawalHold &first = shop.withdrawalHolds.first();
  setCurrency(first.currency);
  setAmountText(formatWholeHalvesUp(first.amount));
  setReasonText(first.reason.value_or(QString()));
}

QString HoldFundsSheetState::intro() const {
  return QStringLiteral("Reduces how much of ") + shownName(m_shop.name) +
         QStringLiteral("'s balance can be withdrawn, without suspending them outright. Set to 0 to clear.");
}

QStringList HoldFundsSheetState::currencyOptions() const {
  return currenciesWith(m_shop.withdrawalHolds.isEmpty() ? QString() : m_shop.withdrawalHolds.first().currency);
}

void HoldFundsSheetState::setCurrency(const QString &c) {
  if (m_currency == c) return;
  m_currency = c;
  Q_EMIT currencyChanged();
}

void HoldFundsSheetState::setAmountText(const QString &t) {
  if (m_amount == t) return;
  m_amount = t;
  Q_EMIT amountTextChanged();
}

void HoldFundsSheetState::setReasonText(const QString &t) {
  if (m_reason == t) return;
  m_reason = t;
  Q_EMIT reasonTextChanged();
}

void HoldFundsSheetState::save() {
  if (saving()) return;
  const std::optional<double> amount = parseDecimal(m_amount.trimmed());
  auto &snacks = container().read(snackBarProvider);
  // Zero passes because it is how a hold is cleared; only unreadable text and negative numbers
  // stop here.
  if (!amount || *amount < 0) {
    m_amountError = tooLargeAmount(m_amount.trimmed()).value_or(QStringLiteral("Enter a valid hold amount"));
    snacks.show(m_amountError);
    return;
  }
  // the amount that goes is a valid one
  if (!m_amountError.isEmpty()) snacks.retract(std::exchange(m_amountError, QString()));
  // Negative zero gets past the check above, as -0.0 < 0 is false, but it equals 0 and so is
  // replaced here.
  const double value = *amount == 0 ? 0.0 : *amount;  // no "-0.0" on the wire
  const QString reason = m_reason.trimmed();
  // Currency, reason and value are copied into the call, so later edits of the fields cannot alter
  // it. The second argument joins shop and currency, for instance "s1|SSP", which keeps holds of
  // one shop in two currencies apart.
  submitKept(
      [this, shopId = m_shop.id, currency = m_currency, reason, value] {
        return container()
            .read(organizationsRepositoryProvider)
            .setShopWithdrawalHold(shopId, currency, reason.isEmpty() ? std::nullopt : std::optional(reason), value);
      },
      m_shop.id + QLatin1Char('|') + m_currency);
}

void HoldFundsSheetState::refused(const QString &message) { container().read(snackBarProvider).show(message); }

#include "moc_hold_funds_sheet_state.cpp"
