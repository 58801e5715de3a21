#pragma once

#include "core/widgets/quick_action.h"
#include "features/dashboard/branch_table.h"

#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The dashboards' money figures are in South Sudanese pounds, and each row of their keyed lists names
// its kind, which picks the row's delegate.
namespace dashboardRows {

inline const QString ssp = QStringLiteral("SSP");

}  // namespace dashboardRows

// One transfer state's share of all transfers, as the hero card's strip and the summary card show it.
struct StatusShare {
  Q_GADGET
  QML_VALUE_TYPE(statusShare)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString color MEMBER color)
  Q_PROPERTY(int count MEMBER count)
  Q_PROPERTY(QString legend MEMBER legend)
  Q_PROPERTY(QString figure MEMBER figure)
public:
  QString label;
  QString color;
  int count = 0;
  // "Pending 33%"
  QString legend;
  // "1 · 33%"
  QString figure;
  bool operator==(const StatusShare &) const = default;
};

// One statistic card: its icon, label, value and a note under it (empty: none).
struct StatCard {
  Q_GADGET
  QML_VALUE_TYPE(statCard)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)
  Q_PROPERTY(QString note MEMBER note)
public:
  QString icon;
  QString label;
  QString value;
  QString note;
  bool operator==(const StatCard &) const = default;
};

// What the linked businesses hold of one currency, on the holdings card.
struct HoldingTile {
  Q_GADGET
  QML_VALUE_TYPE(holdingTile)
  Q_PROPERTY(QString currency MEMBER currency)
  Q_PROPERTY(QString total MEMBER total)
  Q_PROPERTY(bool negative MEMBER negative)
public:
  QString currency;
  QString total;
  bool negative = false;
  bool operator==(const HoldingTile &) const = default;
};

// A recent transfer's card on a branch's dashboard.
struct RecentTransfer {
  Q_GADGET
  QML_VALUE_TYPE(recentTransfer)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString sender MEMBER sender)
  Q_PROPERTY(QString recipient MEMBER recipient)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QString amount MEMBER amount)
  Q_PROPERTY(QString status MEMBER status)
  Q_PROPERTY(QString color MEMBER color)
public:
  QString id;
  // "sender → recipient"
  QString title;
  QString sender;
  QString recipient;
  // "TX1 · Mar 18, 2026"
  QString subtitle;
  QString amount;
  QString status;
  QString color;
  bool operator==(const RecentTransfer &) const = default;
};

// An organization's card on the platform dashboard, with its on/off switch.
struct DashboardOrganization {
  Q_GADGET
  QML_VALUE_TYPE(dashboardOrganization)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool isActive MEMBER isActive)
  Q_PROPERTY(QString statusText MEMBER statusText)
  Q_PROPERTY(QString owner MEMBER owner)
  Q_PROPERTY(QString branchCount MEMBER branchCount)
  Q_PROPERTY(QString userCount MEMBER userCount)
  Q_PROPERTY(QString txCount MEMBER txCount)
  Q_PROPERTY(QString toggleText MEMBER toggleText)
  Q_PROPERTY(QString toggleIcon MEMBER toggleIcon)
  Q_PROPERTY(bool busy MEMBER busy)
public:
  QString id;
  QString name;
  bool isActive = false;
  QString statusText;
  // "name · e-mail"; empty: no owner known
  QString owner;
  QString branchCount;
  QString userCount;
  QString txCount;
  QString toggleText;
  QString toggleIcon;
  // its switch's request is under way
  bool busy = false;
  bool operator==(const DashboardOrganization &) const = default;
};

// The hero card: the day's volume, the line under it (empty: none), and on a branch's dashboard
// the status strip and whether the staff's two actions show.
struct DashboardHero {
  Q_GADGET
  QML_VALUE_TYPE(dashboardHero)
  Q_PROPERTY(QString amount MEMBER amount)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QList<StatusShare> strip MEMBER strip)
  Q_PROPERTY(bool staffActions MEMBER staffActions)
public:
  QString amount;
  QString subtitle;
  QList<StatusShare> strip;
  bool staffActions = false;
  bool operator==(const DashboardHero &) const = default;
};

// The last 30 days: the chart's amounts and the top of its axis, beside the summary card's states.
struct DashboardChart {
  Q_GADGET
  QML_VALUE_TYPE(dashboardChart)
  Q_PROPERTY(QList<double> values MEMBER values)
  Q_PROPERTY(double top MEMBER top)
  Q_PROPERTY(QList<StatusShare> summary MEMBER summary)
public:
  QList<double> values;
  double top = 1;
  QList<StatusShare> summary;
  bool operator==(const DashboardChart &) const = default;
};

// One row of a dashboard's list. Its kind picks the delegate and names the one field it shows;
// every row carries every field, empty where its kind has none, so the delegate requires each
// by name and type and a mistyped one fails when the row is made.
struct DashboardRow {
  QString kind;
  // a transfer's or an organization's, which keys the row
  QString id;
  // a title's or a note's
  QString text;
  DashboardHero hero;
  QList<StatCard> cards;
  DashboardChart chart;
  QList<QuickAction> actions;
  QList<HoldingTile> tiles;
  BranchTableCard table;
  QStringList names;
  RecentTransfer transfer;
  DashboardOrganization organization;

  // the fields a delegate may require (all but the id)
  static QStringList keys() {
    return {QStringLiteral("kind"),  QStringLiteral("text"),     QStringLiteral("hero"),        QStringLiteral("cards"),
            QStringLiteral("chart"), QStringLiteral("actions"),  QStringLiteral("tiles"),       QStringLiteral("table"),
            QStringLiteral("names"), QStringLiteral("transfer"), QStringLiteral("organization")};
  }
  QVariantMap toMap() const {
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("id"), id},
            {QStringLiteral("text"), text},
            {QStringLiteral("hero"), QVariant::fromValue(hero)},
            {QStringLiteral("cards"), QVariant::fromValue(cards)},
            {QStringLiteral("chart"), QVariant::fromValue(chart)},
            {QStringLiteral("actions"), QVariant::fromValue(actions)},
            {QStringLiteral("tiles"), QVariant::fromValue(tiles)},
            {QStringLiteral("table"), QVariant::fromValue(table)},
            {QStringLiteral("names"), names},
            {QStringLiteral("transfer"), QVariant::fromValue(transfer)},
            {QStringLiteral("organization"), QVariant::fromValue(organization)}};
  }
};
