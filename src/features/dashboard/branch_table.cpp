/*
 * Turns the branches' figures into finished texts, so the view has nothing left to format or add
 * up. rowOf builds one branch's cells and totalOf the row that sums them. The sums come from the
 * raw figures and not from the cells' texts, so rounding in the cells does not pile up in the
 * total.
 */
#include "features/dashboard/branch_table.h"

#include "core/utils/formatters.h"

#include <cmath>

namespace BranchTable {

namespace {
const QString ssp = QStringLiteral("SSP");

BranchColumn column(const char *heading, int weight, const char *align, const QString &tooltip = {}) {
  return {.heading = QString::fromUtf8(heading), .weight = weight, .align = QString::fromLatin1(align), .tooltip = tooltip};
}
}  // namespace

QList<BranchColumn> columns() {
  // The weights are relative shares and add up to 108, not 100: Branch with 18 takes a sixth of
  // the sum.
  return {column("Branch", 18, "left"),
          column("Agents", 8, "center"),
          column("Transactions", 12, "center"),
          column("Volume SSP", 12, "right"),
          column("Net Float", 12, "right", QStringLiteral("Money collected minus money paid out at this branch this month")),
          column("Fees Earned", 11, "right"),
          column("Merchant Commission", 13, "right"),
          column("Opening Balance", 13, "right"),
          column("Status", 9, "center")};
}

QString netFloatText(const BranchNetFloat &entry) {
  // The sign is written by hand before the currency, so the amount goes in without its own, or a
  // minus would show twice. Zero takes the plus.
  const bool negative = shownSign(entry.netFloat) < 0;
  return (negative ? QStringLiteral("\u2212") : QStringLiteral("+")) + entry.currency + QLatin1Char(' ') +
         formatAmount(std::fabs(entry.netFloat));
}

// The flag asks shownSign just as the text does, so the colour and the minus cannot disagree.
NetFloatCell netFloatCell(const BranchNetFloat &entry) { return {.text = netFloatText(entry), .negative = shownSign(entry.netFloat) < 0}; }

BranchTableRow rowOf(const BranchPerformance &b) {
  QList<NetFloatCell> netFloat;
  // One cell per currency; a branch without net float gets an empty list.
  for (const auto &n : b.netFloat) netFloat.append(netFloatCell(n));
  QStringList opening;
  for (const auto &o : b.openingBalances) opening.append(o.currency + QLatin1Char(' ') + formatAmount(o.openingBalance));
  return {
      .name = b.name,
      .active = b.isActive,
      .statusText = b.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"),
      .agents = QString::number(b.agentCount),
      .transactions = QString::number(b.txCount),
      .done = QString::number(b.completed) + QStringLiteral(" done"),
      .volume = formatMoney(ssp, b.volume),
      .netFloat = netFloat,
      .fees = formatMoney(ssp, b.feesEarned),
      .commission = formatMoney(ssp, b.merchantCommissionEarned),
      .opening = opening,
  };
}

BranchTotal totalOf(const QList<BranchPerformance> &branches) {
  // No branches at all gives zeros, not empty texts.
  qint64 agents = 0, transactions = 0, completed = 0;
  double volume = 0, fees = 0, commission = 0;
  for (const auto &b : branches) {
    agents += b.agentCount;
    transactions += b.txCount;
    completed += b.completed;
    volume += b.volume;
    fees += b.feesEarned;
    commission += b.merchantCommissionEarned;
  }
  // Net float and opening balances have no total here, as they come per currency and cannot be
  // added into one figure. The finished count shares the transactions' text, while a row keeps it
  // apart in `done`: 3 and 2 transactions with 4 completed read "5 (4 done)".
  return {
      .agents = QString::number(agents),
      .transactions = QString::number(transactions) + QStringLiteral(" (") + QString::number(completed) + QStringLiteral(" done)"),
      .volume = formatMoney(ssp, volume),
      .fees = formatMoney(ssp, fees),
      .commission = formatMoney(ssp, commission),
  };
}

}  // namespace BranchTable

#include "moc_branch_table.cpp"
