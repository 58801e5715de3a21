#pragma once

#include "models/dashboard_stats.h"

#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

// A column of the branch table: its heading, its share of the width, how its texts align
// ("left", "center", "right") and the heading's tooltip (empty: none).
struct BranchColumn {
  Q_GADGET
  QML_VALUE_TYPE(branchColumn)
  Q_PROPERTY(QString heading MEMBER heading)
  Q_PROPERTY(int weight MEMBER weight)
  Q_PROPERTY(QString align MEMBER align)
  Q_PROPERTY(QString tooltip MEMBER tooltip)
public:
  QString heading;
  int weight = 0;
  QString align;
  QString tooltip;
  bool operator==(const BranchColumn &) const = default;
};

// A branch's net float of one currency: red only when the shown amount is below 0.
struct NetFloatCell {
  Q_GADGET
  QML_VALUE_TYPE(netFloatCell)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(bool negative MEMBER negative)
public:
  QString text;
  bool negative = false;
  bool operator==(const NetFloatCell &) const = default;
};

// One branch's cells.
struct BranchTableRow {
  Q_GADGET
  QML_VALUE_TYPE(branchTableRow)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool active MEMBER active)
  Q_PROPERTY(QString statusText MEMBER statusText)
  Q_PROPERTY(QString agents MEMBER agents)
  Q_PROPERTY(QString transactions MEMBER transactions)
  Q_PROPERTY(QString done MEMBER done)
  Q_PROPERTY(QString volume MEMBER volume)
  Q_PROPERTY(QList<NetFloatCell> netFloat MEMBER netFloat)
  Q_PROPERTY(QString fees MEMBER fees)
  Q_PROPERTY(QString commission MEMBER commission)
  Q_PROPERTY(QStringList opening MEMBER opening)
public:
  QString name;
  bool active = true;
  QString statusText;
  QString agents;
  QString transactions;
  QString done;
  QString volume;
  QList<NetFloatCell> netFloat;
  QString fees;
  QString commission;
  QStringList opening;
  bool operator==(const BranchTableRow &) const = default;
};

// The total row's cells.
struct BranchTotal {
  Q_GADGET
  QML_VALUE_TYPE(branchTotal)
  Q_PROPERTY(QString agents MEMBER agents)
  Q_PROPERTY(QString transactions MEMBER transactions)
  Q_PROPERTY(QString volume MEMBER volume)
  Q_PROPERTY(QString fees MEMBER fees)
  Q_PROPERTY(QString commission MEMBER commission)
public:
  QString agents;
  QString transactions;
  QString volume;
  QString fees;
  QString commission;
  bool operator==(const BranchTotal &) const = default;
};

// The whole table as the dashboard shows it.
struct BranchTableCard {
  Q_GADGET
  QML_VALUE_TYPE(branchTableCard)
  Q_PROPERTY(QList<BranchColumn> columns MEMBER columns)
  Q_PROPERTY(QList<BranchTableRow> branches MEMBER branches)
  Q_PROPERTY(BranchTotal total MEMBER total)
public:
  QList<BranchColumn> columns;
  QList<BranchTableRow> branches;
  BranchTotal total;
  bool operator==(const BranchTableCard &) const = default;
};

// The administrator's branch performance table as view-ready cells: one row per branch in the
// server's order and a total row over all of them, active or not.
namespace BranchTable {

// The nine columns.
QList<BranchColumn> columns();
BranchTableRow rowOf(const BranchPerformance &branch);
BranchTotal totalOf(const QList<BranchPerformance> &branches);
// "+SSP 40" or "−SSP 2,500": the sign of the amount as shown (one that rounds to 0 counts as 0),
// the currency, the amount.
QString netFloatText(const BranchNetFloat &entry);
NetFloatCell netFloatCell(const BranchNetFloat &entry);

}  // namespace BranchTable
