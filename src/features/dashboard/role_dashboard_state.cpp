/*
 * Turns the loaded statistics and the linked businesses' balances into one ordered list of row
 * maps for the page. Two loads fill the state independently: statistics arrive through keep(),
 * holdings through loadHoldings(), and viewChanged tells the row model to take rows() again. The
 * static helpers work out cards, shares and tiles from plain data, so they need no loaded screen.
 * rows() stays empty until statistics are there, so holdings that arrive first wait for them.
 */
#include "features/dashboard/role_dashboard_state.h"

#include "core/api/api_exception.h"
#include "core/api/path.h"
#include "core/router/router.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "core/widgets/tx_status_colors.h"
#include "features/dashboard/branch_table.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/dashboard/dashboard_rows.h"
#include "features/merchants/merchants_repository.h"
#include "models/transaction.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

using dashboardRows::ssp;

// The percentage appears in two texts: 23 of 40 labelled "Received" gives the legend "Received
// 57%" and the figure "23 · 57%".
StatusShare stateOf(const char *label, const char *status, int count, int total) {
  const int p = RoleDashboardState::percentOf(count, total);
  const QString name = QString::fromLatin1(label);
  return {.label = name,
          .color = TxStatusColors::colorOf(QString::fromLatin1(status)).name(),
          .count = count,
          .legend = name + QLatin1Char(' ') + QString::number(p) + QLatin1Char('%'),
          .figure = QString::number(count) + QStringLiteral(" · ") + QString::number(p) + QLatin1Char('%')};
}

StatCard card(const char *icon, const char *label, const QString &value, const QString &note = {}) {
  return {.icon = QString::fromLatin1(icon), .label = QString::fromLatin1(label), .value = value, .note = note};
}

}  // namespace

RoleDashboardState::RoleDashboardState(QObject *parent) : ViewerScreenState(parent) {
  // The page counts as loading from construction on, before open() has started a request.
  setLoading(true);
  m_rows.offerKeys(DashboardRow::keys());
  // The model gets its content through rows(), so code that changes the figures or the holdings
  // must emit viewChanged for the change to show.
  m_rows.follow(this, &RoleDashboardState::viewChanged, [this] { return rows(); });
}

RoleDashboardState::~RoleDashboardState() = default;

int RoleDashboardState::percentOf(int count, int total) {
  // Dividing by a total of 0 would give NaN or infinity, and converting that to int is undefined.
  // With 1 instead, 0 of 0 comes out as 0.
  const int divisor = total == 0 ? 1 : total;
  // in this order: the quotient first, then the hundredfold (23 of 40 gives 57)
  return int(std::round(double(count) / divisor * 100));
}

double RoleDashboardState::chartTopOf(const QList<ChartPoint> &chart) {
  double largest = 0;
  for (const auto &p : chart) largest = std::max(largest, p.amount);
  // Amounts of 50 and 200 give 240, which leaves a sixth of the height free above the largest. An
  // empty chart gives 1, so values can be divided by the top.
  return largest == 0 ? 1 : 1.2 * largest;
}

QList<MerchantBalance> RoleDashboardState::holdingsTotals(const QList<Merchant> &holdings) {
  QList<MerchantBalance> out;
  for (const auto &m : holdings)
    for (const auto &b : m.balances) {
      // A linear search in a list, not a map, keeps the order of first appearance. SSP 100, USD 5
      // and then SSP 50 end as SSP 150, USD 5.
      auto it = std::find_if(out.begin(), out.end(), [&](const MerchantBalance &t) { return t.currency == b.currency; });
      // Only the balance is summed; totalIn and totalOut stay 0 in the result and say nothing
      // about the businesses.
      if (it == out.end())
        out.append(MerchantBalance{.currency = b.currency, .totalIn = 0, .totalOut = 0, .balance = b.balance});
      else
        it->balance += b.balance;
    }
  return out;
}

QStringList RoleDashboardState::distinctCounterparties(const QList<Transaction> &recent) {
  QStringList names;
  for (const auto &t : recent) {
    // Checked before adding, so a ninth name never gets in. Names are compared exactly, so a
    // difference in case makes two entries.
    if (names.size() >= 8) break;
    if (!names.contains(t.recipientName)) names.append(t.recipientName);
  }
  return names;
}

QList<NavItem> RoleDashboardState::quickActionItemsFor(AppRole role) {
  QSet<QString> excluded{QStringLiteral("/transactions/sending"), QStringLiteral("/transactions/receiving")};
  // The role's tabs are already one tap away, so their routes join the excluded set before the
  // menu is filtered.
  for (const auto &t : tabItemsForRole(role)) excluded.insert(t.route);
  QList<NavItem> items;
  for (const auto &i : roleNavItems(role))
    if (!excluded.contains(i.route)) items.append(i);
  if (role != AppRole::admin) return items;
  QList<NavItem> picked;
  // This list, not the menu, sets the administrator's order. A route the filtered menu lacks is
  // skipped, so the result can be shorter than the list.
  for (const char *route : {"/branches", "/agents", "/merchants", "/reports", "/fees-earned", "/fraud-alerts"}) {
    auto it = std::find_if(items.begin(), items.end(), [&](const NavItem &i) { return i.route == QLatin1String(route); });
    if (it != items.end()) picked.append(*it);
  }
  return picked;
}

QList<StatusShare> RoleDashboardState::statesOf(const DashboardOverall &o, bool onlyAboveZero) {
  QList<StatusShare> out;
  // Sent transfers count as pending. This array and the statuses below are matched by index, so a
  // change to one needs the same change in the other. Shares are rounded one by one and need not
  // add up to 100: one transfer in each state gives 33, 33 and 33.
  const std::pair<const char *, int> states[] = {{"Pending", o.pending + o.sent}, {"Received", o.received}, {"Cancelled", o.cancelled}};
  const char *statuses[] = {"PENDING", "RECEIVED", "CANCELLED"};
  for (int i = 0; i < 3; ++i)
    if (!onlyAboveZero || states[i].second > 0) out.append(stateOf(states[i].first, statuses[i], states[i].second, o.total));
  return out;
}

QList<StatCard> RoleDashboardState::statCardsFor(AppRole role, const DashboardStats &s) {
  const DashboardOverall &o = s.overall;
  const QString total = QString::number(o.total);
  const QString volume = formatMoney(ssp, o.totalAmount);
  // An administrator sees today's count and the earned fees; other roles get the pending and
  // cancelled counts spelled out instead. Pending includes sent transfers here too, in step with
  // statesOf().
  if (role == AppRole::admin)
    return {
        card("receipt_long", "Total Transactions", total, QString::number(s.today.count) + QStringLiteral(" today")),
        card("payments", "Total Volume", volume),
        card("check_circle", "Completed", QString::number(o.received), QString::number(o.pending + o.sent) + QStringLiteral(" pending")),
        card("percent", "Commission Earned", formatMoney(ssp, o.earnedFees))};
  return {card("receipt_long", "Total Transactions", total), card("payments", "Total Volume", volume),
          card("schedule", "Pending", QString::number(o.pending + o.sent), QStringLiteral("Sent, not yet received")),
          card("check_circle", "Completed", QString::number(o.received), QString::number(o.cancelled) + QStringLiteral(" cancelled"))};
}

// The title holds the names as prepared for display, while sender and recipient carry them
// unchanged. The colour travels as text, taken from the transfer's own status.
RecentTransfer RoleDashboardState::transferCardOf(const Transaction &t) {
  return {.id = t.id,
          .title = shownName(t.senderName) + QStringLiteral(" → ") + shownName(t.recipientName),
          .sender = t.senderName,
          .recipient = t.recipientName,
          .subtitle = t.txId + QStringLiteral(" · ") + formatDate(t.createdAt),
          .amount = formatMoney(t.currency, t.amount),
          .status = t.status,
          .color = TxStatusColors::colorOf(t.status).name()};
}

AppRole RoleDashboardState::role() {
  // signed out, the page is on its way out: it keeps the last viewer's rows rather than making a
  // teller's while it fades
  if (const auto user = viewer()) m_role = user->role;
  // Until a viewer has been seen this is the member's initial value, agent. Remembering the role
  // here is why rows() cannot be const.
  return m_role;
}

QList<QuickAction> RoleDashboardState::quickActionsFor(AppRole role) {
  QList<QuickAction> out;
  // An entry without a colour of its own gets an invalid QColor, which a reader can tell from a
  // real one.
  for (const auto &i : quickActionItemsFor(role))
    out.append({.label = i.label, .icon = i.icon, .route = i.route, .colour = i.colour.value_or(QColor())});
  return out;
}

QVariantList RoleDashboardState::rows() {
  if (!m_stats) return {};
  const DashboardStats &s = *m_stats;
  // Read once, so the hero, the cards, the quick actions and the lower part all belong to the same
  // role.
  const AppRole r = role();
  const bool admin = r == AppRole::admin;
  QVariantList out;
  const auto add = [&out](DashboardRow row) { out.append(row.toMap()); };
  add({.kind = QStringLiteral("hero"),
       .hero = {.amount = formatMoney(ssp, s.today.amount),
                .subtitle = QString::number(s.today.count) + QStringLiteral(" transactions · fees ") + formatMoney(ssp, s.today.fees),
                .strip = statesOf(s.overall, true),
                .staffActions = r == AppRole::manager || r == AppRole::agent}});
  add({.kind = QStringLiteral("stats"), .cards = statCardsFor(r, s)});
  QList<double> values;
  for (const auto &p : s.chart) values.append(p.amount);
  // The chart's summary shows all three states even at zero, unlike the strip in the hero row,
  // which leaves out the empty ones.
  add({.kind = QStringLiteral("chart"), .chart = {.values = values, .top = chartTopOf(s.chart), .summary = statesOf(s.overall, false)}});
  add({.kind = QStringLiteral("quick"), .actions = quickActionsFor(r)});
  QList<HoldingTile> tiles;
  for (const auto &t : holdingsTotals(m_holdings))
    tiles.append({.currency = t.currency, .total = formatAmount(t.balance), .negative = shownSign(t.balance) < 0});
  if (!tiles.isEmpty()) add({.kind = QStringLiteral("holdings"), .tiles = tiles});
  if (admin) {
    add({.kind = QStringLiteral("title"), .text = QStringLiteral("Branch Performance")});
    if (s.branches.isEmpty()) {
      add({.kind = QStringLiteral("note"), .text = QStringLiteral("No branches yet")});
    } else {
      QList<BranchTableRow> branches;
      for (const auto &b : s.branches) branches.append(BranchTable::rowOf(b));
      add({.kind = QStringLiteral("branchTable"),
           .table = {.columns = BranchTable::columns(), .branches = branches, .total = BranchTable::totalOf(s.branches)}});
    }
    // The administrator's page ends here; the recipients and transfers below are for the other
    // roles.
    return out;
  }
  const QStringList names = distinctCounterparties(s.recentTx);
  if (!names.isEmpty()) add({.kind = QStringLiteral("chips"), .names = names});
  add({.kind = QStringLiteral("recentTitle"), .text = QStringLiteral("Recent Transactions")});
  // This is the one kind that can occur several times, so these rows carry the transfer's id to
  // tell them apart.
  for (const auto &t : s.recentTx) add({.kind = QStringLiteral("tx"), .id = t.id, .transfer = transferCardOf(t)});
  if (s.recentTx.isEmpty()) add({.kind = QStringLiteral("note"), .text = QStringLiteral("No transactions yet")});
  return out;
}

void RoleDashboardState::open() {
  followSession();
  load();
  // Holdings are requested here and not by load() or silentReload(), so the tiles keep the
  // balances from the page's opening while the figures move on.
  start(loadHoldings());
  startSilentReload([this] { return silentReload(); });
}

void RoleDashboardState::load() {
  start(runNewestLoad(container().read(dashboardRepositoryProvider).stats(), [this](DashboardStats s) { keep(std::move(s)); }));
}

QCoro::Task<> RoleDashboardState::silentReload() {
  return runNewestSilently(container().read(dashboardRepositoryProvider).stats(), [this](DashboardStats s) { keep(std::move(s)); });
}

QCoro::Task<> RoleDashboardState::loadHoldings() {
  // The page can be destroyed while the request runs. The pointer then turns null, and no member
  // may be touched after the co_await before it has been checked.
  QPointer<RoleDashboardState> self(this);
  try {
    auto holdings = co_await container().read(merchantsRepositoryProvider).list();
    if (!self) co_return;
    m_holdings = std::move(holdings);
    // Without statistics rows() would still be empty; the signal from keep() will bring the
    // holdings in later.
    if (m_stats) Q_EMIT viewChanged();
  } catch (const ApiException &) {
    // the holdings card simply stays away
  }
}

// Both the visible and the silent load end here. Nothing empties m_stats again, so hasStats stays
// true after the first reply.
void RoleDashboardState::keep(DashboardStats stats) {
  m_stats = std::move(stats);
  Q_EMIT viewChanged();
}

void RoleDashboardState::openRoute(const QString &route) { container().read(routerProvider).pushRoute(route); }

void RoleDashboardState::openTransfer(const QString &id) { start(runOpenTransfer(id)); }

// The id is taken by value because the coroutine goes on after the caller's reference may be gone.
QCoro::Task<> RoleDashboardState::runOpenTransfer(QString id) {
  QPointer<RoleDashboardState> self(this);
  // Encoding keeps the id a single path segment, even if it contains a slash.
  const QString location = QStringLiteral("/transactions/") + QString::fromLatin1(encodeComponent(id));
  co_await container().read(routerProvider).push(location);
  if (self) co_await silentReload();
}

#include "moc_role_dashboard_state.cpp"
