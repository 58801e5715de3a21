/*
 * Turns the shop's agency links into searchable cards. load() fetches the shop, stores its links,
 * gives the search their count and emits viewChanged; setSearch emits the same signal when the
 * text changes. On that signal m_cards rebuilds its rows from cards(), which goes through
 * matching(), so cards and note read the same filtered list.
 */
#include "features/shop/my_agencies_screen_state.h"

#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "features/merchants/merchants_repository.h"

#include <utility>

MyAgenciesScreenState::MyAgenciesScreenState(QObject *parent) : ScreenState(parent) {
  // The state starts as loading, before load() has run, while m_links is still empty.
  setLoading(true);
  m_cards.offerKeys({kShopRole});
  m_cards.follow(this, &MyAgenciesScreenState::viewChanged, [this] { return idRows(cards(), kShopRole); });
}

void MyAgenciesScreenState::setSearch(const QString &text) {
  if (m_search.setText(text)) Q_EMIT viewChanged();
}

QList<MerchantOrgLink> MyAgenciesScreenState::matching() const {
  QList<MerchantOrgLink> out;
  for (const auto &l : m_links)
    if (m_search.matches(l.organizationName)) out.append(l);
  return out;
}

QString MyAgenciesScreenState::note() const {
  if (m_links.isEmpty()) return QStringLiteral("Not registered with any Money Transfer Agency yet.");
  // Links exist here, so an empty match can only come from the search text.
  if (matching().isEmpty()) return QStringLiteral("No agencies match \"") + m_search.text() + QStringLiteral("\".");
  return {};
}

QStringList MyAgenciesScreenState::factsOf(const MerchantOrgLink &link) {
  QStringList facts{QStringLiteral("Commission: ") + formatRate(link.commissionRate) + QStringLiteral("%"),
                    QStringLiteral("Payments: ") + QString::number(link.paymentCount),
                    QStringLiteral("Withdrawals: ") + QString::number(link.withdrawalCount)};
  // The fourth fact needs a known date: a link without linkedAt gives three lines, one with it
  // gives four.
  if (link.linkedAt) facts << QStringLiteral("Registered: ") + formatDate(link.linkedAt);
  return facts;
}

QList<ShopEntry> MyAgenciesScreenState::cards() const {
  QList<ShopEntry> out;
  for (const auto &l : matching())
    out.append({.id = l.organizationId,
                .name = l.organizationName,
                .verified = l.organizationVerified,
                .isActive = l.isActive,
                .activeText = activeTextOf(l.isActive),
                .payIdText = {},
                .balances = merchantBalanceRows(l.balances),
                .facts = factsOf(l)});
  return out;
}

void MyAgenciesScreenState::load() {
  start(runNewestLoad(container().read(merchantsRepositoryProvider).getMyShop(), [this](MyShop shop) {
    // Links are replaced before viewChanged, because the cards are rebuilt from m_links on that
    // signal.
    m_links = std::move(shop.links);
    m_search.setCount(int(m_links.size()));
    Q_EMIT viewChanged();
  }));
}

#include "moc_my_agencies_screen_state.cpp"
