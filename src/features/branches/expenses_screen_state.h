#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/money_request_state.h"
#include "core/screen/result_refresh.h"
#include "core/screen/viewer_screen_state.h"
#include "models/branch.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QVariantList>

#include <utility>

// One expense's card, every text ready.
struct ExpenseEntry {
  Q_GADGET
  QML_VALUE_TYPE(expenseEntry)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString amountText MEMBER amountText)
  Q_PROPERTY(QString branchName MEMBER branchName)  // empty: no branch line
  Q_PROPERTY(QString byline MEMBER byline)
public:
  QString id;
  QString title;
  QString amountText;
  QString branchName;
  QString byline;
  bool operator==(const ExpenseEntry &) const = default;
};

// One period of a branch's spend: a line per currency, or the placeholder.
struct SpendColumn {
  Q_GADGET
  QML_VALUE_TYPE(spendColumn)
  Q_PROPERTY(QString caption MEMBER caption)
  Q_PROPERTY(QStringList lines MEMBER lines)
  Q_PROPERTY(QString placeholder MEMBER placeholder)
public:
  QString caption;
  QStringList lines;
  QString placeholder;
  bool operator==(const SpendColumn &) const = default;
};

// What one branch spent today, this week and this month.
struct BranchSpend {
  Q_GADGET
  QML_VALUE_TYPE(branchSpend)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QList<SpendColumn> columns MEMBER columns)
public:
  QString id;
  QString label;
  QList<SpendColumn> columns;
  bool operator==(const BranchSpend &) const = default;
};

// Branch expenses: a manager records and lists their branch's; the administrator reads all
// branches merged, newest first, with what each branch spent today, this week and this month.
class ExpensesScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY viewChanged)
  Q_PROPERTY(bool canRecord READ canRecord NOTIFY viewChanged)
  // The list as drawn, top to bottom: {kind: "title"|"summary"|"gap"|"empty"|"expense", text, summary, expense}
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
  // The list's reload after an expense's unknown outcome.
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)
  // An expense recorded from the sheet whose outcome is unknown: warned of above the list it names.
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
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
  QList<ExpenseEntry> expenses();
  // read afresh from the clock on every rebuild
  QList<BranchSpend> breakdown();
  QVariantList rows();
  KeyedListModel *rowsModel() { return &m_rows; }
  ResultRefresh *refresh() { return &m_refresh; }
  MoneyRequestState *money() { return &m_money; }

  Q_INVOKABLE void load() override;
  // After an expense's unknown outcome: the list reloads in the background and stays on screen
  // while no answer comes in.
  Q_INVOKABLE void reloadAfterUnknown();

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
  QCoro::Task<QList<BranchExpense>> fetch();
  void keep(QList<BranchExpense> list);

  QList<BranchExpense> m_list;
  KeyedListModel m_rows;
  MoneyRequestState m_money;
  ResultRefresh m_refresh;
};
