#pragma once

#include "core/screen/day_week_month_screen_state.h"
#include "core/screen/keyed_list_model.h"
#include "models/dashboard_stats.h"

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
class FeesEarnedScreenState : public DayWeekMonthScreenState {
  Q_OBJECT
  QML_ELEMENT
  // "branches" or "companies"
  Q_PROPERTY(QString view READ view NOTIFY viewChanged)
  // the empty text or one total per currency, then one row per branch or business, under the
  // toggles: {kind: "empty"|"total"|"row", text, total, entry}, every row with all four keys
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
public:
  explicit FeesEarnedScreenState(QObject *parent = nullptr);

  QString view() const { return m_view; }
  KeyedListModel *rowsModel() { return &m_rows; }
  QVariantList rows() const;

  Q_INVOKABLE void load() override;
  Q_INVOKABLE void setView(const QString &view);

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
  std::optional<FeesEarnedResult> m_byBranch;
  std::optional<FeesEarnedResult> m_byCompany;
  KeyedListModel m_rows{this, KeyedListModel::kindKey};
};
