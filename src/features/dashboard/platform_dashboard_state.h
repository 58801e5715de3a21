#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "features/dashboard/dashboard_rows.h"
#include "models/dashboard_stats.h"
#include "models/report_result.h"

#include <qcoro/qcorotask.h>

#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The platform administrator's dashboard: today's platform volume, the platform counters,
// fixed quick actions and one card per organization with its on/off switch.
class PlatformDashboardState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasStats READ hasStats NOTIFY viewChanged)
  // hero, stats, quick, title, then one organization card each or a note: a DashboardRow each
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
public:
  explicit PlatformDashboardState(QObject *parent = nullptr);

  bool hasStats() const { return m_stats.has_value(); }
  KeyedListModel *rowsModel() { return &m_rows; }
  QVariantList rows() const;

  Q_INVOKABLE void load() override;
  Q_INVOKABLE void toggleActive(const QString &id);
  Q_INVOKABLE void openRoute(const QString &route);

  // The subtitle only with a daily summary.
  static DashboardHero heroOf(const std::optional<ReportSummary> &today);
  static QList<StatCard> statCardsOf(const PlatformSummary &summary);
  static QList<QuickAction> quickActions();
  static DashboardOrganization organizationCardOf(const Organization &o, bool busy);

Q_SIGNALS:
  void viewChanged();

private:
  struct Loaded {
    std::optional<PlatformStats> stats;
    ReportSummary today;
  };
  QCoro::Task<Loaded> fetch();
  QCoro::Task<> runToggle(QString id);
  QCoro::Task<> fullLoad();

  std::optional<PlatformStats> m_stats;
  std::optional<ReportSummary> m_today;
  QSet<QString> m_busy;
  KeyedListModel m_rows{this, KeyedListModel::kindKey};
};
