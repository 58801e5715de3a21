/*
 * Keeps one list of linked shops and one search text, and derives everything shown from them.
 * load() replaces the list and setSearch() changes the text; both emit viewChanged, the signal
 * that the totals and cards models follow. The search narrows the cards only: the totals are
 * summed over the whole list.
 */
#include "features/merchants/holdings_screen_state.h"

#include "core/utils/formatters.h"
#include "features/merchants/merchants_repository.h"

#include <algorithm>
#include <cmath>
#include <utility>

HoldingsScreenState::HoldingsScreenState(QObject *parent) : ScreenState(parent) {
  // Until a reply lands the list is empty and note() already says no businesses are linked, so
  // loading is on from construction.
  setLoading(true);
  m_totals.offerKeys({QStringLiteral("currency"), QStringLiteral("totalText"), QStringLiteral("negative")});
  m_totals.follow(this, &HoldingsScreenState::viewChanged, [this] { return totals(); });
  m_cards.offerKeys({kShopRole});
  m_cards.follow(this, &HoldingsScreenState::viewChanged, [this] { return idRows(cards(), kShopRole); });
}

void HoldingsScreenState::setSearch(const QString &text) {
  if (m_search.setText(text)) Q_EMIT viewChanged();
}

QList<Merchant> HoldingsScreenState::shown(const QList<Merchant> &all, const ListSearch &search) {
  QList<std::pair<double, Merchant>> keyed;
  for (const auto &m : all) {
    if (!search.matches(m.name) && !search.matches(m.payId.value_or(QString()))) continue;
    double sum = 0;
    // Debts count by size: balances of 100 and -300 give 400 and rank above a single 350.
    // Currencies are not converted, and the sum serves for the order only.
    for (const auto &b : m.balances) sum += std::abs(b.balance);
    keyed.append({sum, m});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  QList<Merchant> out;
  for (auto &k : keyed) out.append(std::move(k.second));
  return out;
}

QVariantList HoldingsScreenState::totals() const {
  QStringList order;
  QHash<QString, double> sums;
  for (const auto &m : m_merchants)
    for (const auto &b : m.balances) {
      // The hash keeps no order, so this list does. The test must precede the addition, which
      // inserts the key.
      if (!sums.contains(b.currency)) order.append(b.currency);
      sums[b.currency] += b.balance;
    }
  QVariantList out;
  for (const auto &c : order) {
    const double total = sums.value(c);
    out.append(QVariantMap{{QStringLiteral("currency"), c},
                           {QStringLiteral("totalText"), formatMoney(c, total)},
                           {QStringLiteral("negative"), shownSign(total) < 0}});
  }
  return out;
}

QString HoldingsScreenState::note() const {
  // Tested first, or an empty list would be reported as a failed search.
  if (m_merchants.isEmpty()) return QStringLiteral("No businesses linked yet.");
  if (shown(m_merchants, m_search).isEmpty()) return QStringLiteral("No businesses match \"") + m_search.text() + QStringLiteral("\".");
  return {};
}

QList<ShopEntry> HoldingsScreenState::cards() const {
  QList<ShopEntry> out;
  for (const auto &m : shown(m_merchants, m_search)) out.append(shopEntryOf(m));
  return out;
}

void HoldingsScreenState::load() {
  start(runNewestLoad(container().read(merchantsRepositoryProvider).list(), [this](QList<Merchant> list) {
    m_merchants = std::move(list);
    // a box that hides takes its text with it
    m_search.setCount(int(m_merchants.size()));
    Q_EMIT viewChanged();
  }));
}

#include "moc_holdings_screen_state.cpp"
