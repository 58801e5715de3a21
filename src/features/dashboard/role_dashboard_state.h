#pragma once

#include "core/auth/app_user.h"
#include "core/screen/keyed_list_model.h"
#include "core/screen/viewer_screen_state.h"
#include "features/dashboard/dashboard_rows.h"
#include "models/dashboard_stats.h"
#include "models/merchant.h"
#include "shell/nav_items.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The dashboard of administrators, branch managers and tellers: today's volume with its status
// strip, the statistic cards, the last 30 days, quick actions, the cash held by linked
// businesses, then the branch table (administrators) or recent recipients and transfers
// (branch staff). The figures reload silently while the page is shown.
class RoleDashboardState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  // whether there are figures to show
  Q_PROPERTY(bool hasStats READ hasStats NOTIFY viewChanged)
  // the page's one scrolling column: a DashboardRow each, in order (see rows())
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
public:
  explicit RoleDashboardState(QObject *parent = nullptr);
  // out of line: destroying the figures needs the transfer record, which this header only declares
  ~RoleDashboardState() override;

  bool hasStats() const { return m_stats.has_value(); }
  KeyedListModel *rowsModel() { return &m_rows; }
  // hero, stats, chart, quick, holdings (when any), then for an administrator title +
  // branchTable or note, for branch staff chips (when any), title, one tx per transfer or note.
  QVariantList rows();

  // The page's start: the first load, the holdings once, the silent reload every interval.
  Q_INVOKABLE void open() override;
  Q_INVOKABLE void load() override;
  Q_INVOKABLE void openRoute(const QString &route);
  // Opens a transfer; back on the dashboard the figures reload silently.
  Q_INVOKABLE void openTransfer(const QString &id);

  // round(count ÷ total × 100) halves away from zero, of 1 when total is 0.
  static int percentOf(int count, int total);
  // The top of the chart's y axis: 1.2 × the largest amount (0 at least), or 1 when that is 0.
  static double chartTopOf(const QList<ChartPoint> &chart);
  // Per currency in the order currencies first appear: the sum of the businesses' balances.
  static QList<MerchantBalance> holdingsTotals(const QList<Merchant> &holdings);
  // The first 8 different recipient names of the recent transfers, in order.
  static QStringList distinctCounterparties(const QList<Transaction> &recent);
  // The role's menu without its main entries and the transfer lists; an administrator's
  // reduced to six pages.
  static QList<NavItem> quickActionItemsFor(AppRole role);
  // those entries as the grid's tiles
  static QList<QuickAction> quickActionsFor(AppRole role);
  // Pending, Received, Cancelled: all three for the summary card, those above 0 for the strip.
  static QList<StatusShare> statesOf(const DashboardOverall &overall, bool onlyAboveZero);
  static QList<StatCard> statCardsFor(AppRole role, const DashboardStats &stats);
  static RecentTransfer transferCardOf(const Transaction &t);

private:
  QCoro::Task<> loadHoldings();
  QCoro::Task<> silentReload();
  QCoro::Task<> runOpenTransfer(QString id);
  void keep(DashboardStats stats);
  AppRole role();

  std::optional<DashboardStats> m_stats;
  AppRole m_role = AppRole::agent;
  QList<Merchant> m_holdings;
  KeyedListModel m_rows{this, KeyedListModel::kindKey};
};
