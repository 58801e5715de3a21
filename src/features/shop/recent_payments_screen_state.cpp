/*
 * Loads the signed-in shop and shows its payments as rows of ready-made text. load() keeps the
 * payments and emits paymentsChanged, the signal the list model is tied to, and rows() then builds
 * the rows from the kept list in its order.
 */
#include "features/shop/recent_payments_screen_state.h"

#include "core/di/provider_container.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/merchants/merchants_repository.h"

RecentPaymentsScreenState::RecentPaymentsScreenState(QObject *parent) : ScreenState(parent) {
  setLoading(true);
  // what the page's rows show
  m_rows.offerKeys({QStringLiteral("payerName"), QStringLiteral("metaLine"), QStringLiteral("amountText")});
  m_rows.follow(this, &RecentPaymentsScreenState::paymentsChanged, [this] { return rows(); });
}

// The reference code doubles as the row's key, so rows are told apart by it. A payment without an
// organization gets a dash in the middle of its meta line, as in "R1 · — · date".
QVariantMap RecentPaymentsScreenState::rowOf(const MerchantPayment &p) {
  static const QString sep = QStringLiteral(" · ");
  return {
      {QStringLiteral("key"), p.referenceCode},
      {QStringLiteral("payerName"), p.payerName},
      {QStringLiteral("metaLine"), p.referenceCode + sep + (p.organizationName ? shownName(*p.organizationName) : QStringLiteral("—")) +
                                       sep + formatDateTime(p.createdAt)},
      {QStringLiteral("amountText"), formatMoney(p.currency, p.amount)},
  };
}

QVariantList RecentPaymentsScreenState::rows() const {
  QVariantList out;
  for (const auto &p : m_payments) out.append(rowOf(p));
  return out;
}

void RecentPaymentsScreenState::load() {
  start(runNewestLoad(container().read(merchantsRepositoryProvider).getMyShop(), [this](MyShop shop) {
    m_payments = std::move(shop.payments);
    Q_EMIT paymentsChanged();
  }));
}

#include "core/utils/shown_text.h"
#include "moc_recent_payments_screen_state.cpp"
