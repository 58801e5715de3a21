/*
 * Answers questions about a shop's agency links for payment forms: the balance held, the agency to
 * keep selected, the drop-down choices and the refusal of too large an amount. The functions keep
 * no state and work on the links passed in.
 */
#include "features/shop/shop_balance.h"

#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"

double linkBalance(const QList<MerchantOrgLink> &links, const std::optional<QString> &organizationId, const QString &currency) {
  if (!organizationId) return 0;
  for (const auto &link : links) {
    if (link.organizationId != *organizationId) continue;
    for (const auto &b : link.balances)
      if (b.currency == currency) return b.balance;
    // The first link of the organization decides, so a later link of the same one is not searched.
    return 0;
  }
  return 0;
}

std::optional<QString> insufficientBalance(double amount, double available, const QString &currency) {
  if (!(amount > available)) return std::nullopt;
  return QStringLiteral("Insufficient ") + currency + QStringLiteral(" balance — you have ") + formatMoney(currency, available) +
         QStringLiteral(" available");
}

std::optional<QString> keptAgency(const QList<MerchantOrgLink> &links, const std::optional<QString> &chosen) {
  if (links.isEmpty()) return std::nullopt;
  // With nothing chosen no link compares equal, and the first agency is taken below.
  for (const auto &l : links)
    if (l.organizationId == chosen) return chosen;
  return links.first().organizationId;
}

QVariantList agencyChoicesOf(const QList<MerchantOrgLink> &links) {
  QVariantList out;
  for (const auto &l : links)
    out.append(QVariantMap{{QStringLiteral("id"), l.organizationId}, {QStringLiteral("name"), shownName(l.organizationName)}});
  return out;
}
