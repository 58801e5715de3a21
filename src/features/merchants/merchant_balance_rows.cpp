#include "merchant_balance_rows.h"

#include "formatters.h"

#include <QVariantMap>

QVariantList merchantBalanceRows(const QList<MerchantBalance> &balances) {
  QVariantList out;
  for (const auto &b : balances)
    out.append(
        QVariantMap{{QStringLiteral("text"), formatMoney(b.currency, b.balance)}, {QStringLiteral("negative"), shownSign(b.balance) < 0}});
  return out;
}

QStringList holdingCardKeys() {
  return {QStringLiteral("name"),      QStringLiteral("verified"), QStringLiteral("isActive"), QStringLiteral("activeText"),
          QStringLiteral("payIdText"), QStringLiteral("balances"), QStringLiteral("facts")};
}
