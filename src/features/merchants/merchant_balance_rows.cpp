/*
 * Turns a merchant into the typed entry its card shows, formatting each balance with its currency.
 */
#include "features/merchants/merchant_balance_rows.h"

#include "core/utils/formatters.h"

QList<MerchantBalanceRow> merchantBalanceRows(const QList<MerchantBalance> &balances) {
  QList<MerchantBalanceRow> out;
  for (const auto &b : balances) out.append({.text = formatMoney(b.currency, b.balance), .negative = shownSign(b.balance) < 0});
  return out;
}

QString activeTextOf(bool active) { return active ? QStringLiteral("Active") : QStringLiteral("Inactive"); }

// The facts, commission line, platform mark and edit flag keep their empty or false defaults here.
// A missing Pay ID goes to formatPayId as an empty string.
ShopEntry shopEntryOf(const Merchant &m) {
  return {.id = m.id,
          .name = m.name,
          .verified = m.verified,
          .isActive = m.isActive,
          .activeText = activeTextOf(m.isActive),
          .payIdText = formatPayId(m.payId.value_or(QString())),
          .balances = merchantBalanceRows(m.balances)};
}

#include "moc_merchant_balance_rows.cpp"
