#pragma once

#include "branch.h"
#include "keyed_list_model.h"
#include "viewer_screen_state.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QVariantList>

#include <utility>

// Branch expenses: a manager records and lists their branch's; the administrator reads all
// branches merged, newest first, with what each branch spent today, this week and this month.
class ExpensesScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY viewChanged)
  Q_PROPERTY(bool canRecord READ canRecord NOTIFY viewChanged)
  // The list as drawn, top to bottom: {kind: "title"|"summary"|"gap"|"empty"|"expense", text, item}
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
public:
  // Totals by currency in the order the currencies were first met.
  using Totals = QList<std::pair<QString, double>>;
  struct BranchBreakdown {
    QString branchId;
    QString label;
    Totals today, week, month;
  };

  explicit ExpensesScreenState(QObject *parent = nullptr);

  bool isAdmin();
  bool canRecord();
  QVariantList expenses();
  // read afresh from the clock on every rebuild
  QVariantList breakdown();
  QVariantList rows();
  KeyedListModel *rowsModel() { return &m_rows; }

  Q_INVOKABLE void open();
  Q_INVOKABLE void load();

  // Newest first; the order among equal dates is kept, and expenses without a date go last.
  static void sortNewestFirst(QList<BranchExpense> &list);
  static bool isToday(const QDateTime &when, const QDateTime &now);
  // From the most recent Sunday at 00:00 local time on, without an upper bound.
  static bool isThisWeek(const QDateTime &when, const QDateTime &now);
  static bool isThisMonth(const QDateTime &when, const QDateTime &now);
  static QDateTime weekStart(const QDateTime &now);
  static QList<BranchBreakdown> buildBreakdown(const QList<BranchExpense> &list, const QDateTime &now);
  // One "−USD 40" line per currency above 0.
  static QStringList periodLines(const Totals &totals);

  const QList<BranchExpense> &list() const { return m_list; }

private:
  QCoro::Task<> fullLoad();

  QList<BranchExpense> m_list;
  KeyedListModel m_rows{this, KeyedListModel::kindKey};
};
