#pragma once

#include "dashboard_stats.h"
#include "keyed_list_model.h"
#include "screen_state.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QDateTime>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

// One currency's total commission of the period.
struct FeesTotal {
  Q_GADGET
  QML_VALUE_TYPE(feesTotal)
  Q_PROPERTY(QString currency MEMBER currency)
  Q_PROPERTY(QString amount MEMBER amount)
public:
  QString currency;
  QString amount;
  bool operator==(const FeesTotal &) const = default;
};

// A branch's or a business's commission: one line per currency above 0, none when it earned none.
struct FeesEntry {
  Q_GADGET
  QML_VALUE_TYPE(feesEntry)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QStringList lines MEMBER lines)
  Q_PROPERTY(bool empty MEMBER empty)
public:
  QString name;
  QStringList lines;
  bool empty = true;
  bool operator==(const FeesEntry &) const = default;
};

// "/fees-earned": the commission the organization earned in a day, week or month, per branch
// or per business, with totals per currency. Both views load together; switching needs no request.
class FeesEarnedScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // "branches" or "companies"
  Q_PROPERTY(QString view READ view NOTIFY viewChanged)
  // "day", "week" or "month"
  Q_PROPERTY(QString period READ period NOTIFY viewChanged)
  Q_PROPERTY(int periodIndex READ periodIndex NOTIFY viewChanged)
  Q_PROPERTY(bool showsDate READ showsDate NOTIFY viewChanged)
  Q_PROPERTY(QString dateText READ dateText NOTIFY viewChanged)
  Q_PROPERTY(QDateTime date READ dateTime NOTIFY viewChanged)
  Q_PROPERTY(QDateTime firstDate READ firstDate CONSTANT)
  Q_PROPERTY(QDateTime lastDate READ lastDate NOTIFY viewChanged)
  // the empty text or one total per currency, then one row per branch or business, under the
  // toggles: {kind: "empty"|"total"|"row", text, total, entry}, every row with all four keys
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
public:
  explicit FeesEarnedScreenState(QObject *parent = nullptr);

  QString view() const { return m_view; }
  QString period() const { return m_period; }
  int periodIndex() const;
  bool showsDate() const { return m_period == QLatin1String("day"); }
  QString dateText() const;
  // the day's start (a midnight the clocks skip is no valid time)
  QDateTime dateTime() const { return m_date.startOfDay(); }
  QDateTime firstDate() const { return QDateTime(QDate(2020, 1, 1), QTime(0, 0)); }
  QDateTime lastDate();
  KeyedListModel *rowsModel() { return &m_rows; }
  QVariantList rows() const;

  Q_INVOKABLE void load() override;
  Q_INVOKABLE void setView(const QString &view);
  // "Day", "Week", "Month" by index; the same period does nothing.
  Q_INVOKABLE void setPeriodIndex(int index);
  Q_INVOKABLE void setPeriod(const QString &period);
  Q_INVOKABLE void pickDate(const QDateTime &day);

  static constexpr const char *failureText = "Could not load fees earned";

  // The totals above 0 in the map's order.
  static QList<FeesTotal> totalsOf(const FeesEarnedResult &result);
  // The rows by the sum of all their amounts, largest first.
  static QList<FeesEntry> rowsOf(const FeesEarnedResult &result);

Q_SIGNALS:
  void viewChanged();

private:
  QCoro::Task<std::pair<FeesEarnedResult, FeesEarnedResult>> fetch(QString period, QString date);

  QString m_view = QStringLiteral("branches");
  QString m_period = QStringLiteral("day");
  QDate m_date;
  std::optional<FeesEarnedResult> m_byBranch;
  std::optional<FeesEarnedResult> m_byCompany;
  KeyedListModel m_rows{this, KeyedListModel::kindKey};
};
