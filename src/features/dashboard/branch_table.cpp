#include "branch_table.h"

#include "formatters.h"

#include <cmath>

namespace BranchTable {

namespace {
const QString ssp = QStringLiteral("SSP");

QVariantMap column(const char *heading, int weight, const char *align) {
  return {{QStringLiteral("heading"), QString::fromUtf8(heading)},
          {QStringLiteral("weight"), weight},
          {QStringLiteral("align"), QString::fromLatin1(align)}};
}
}  // namespace

QVariantList columns() {
  QVariantMap netFloat = column("Net Float", 12, "right");
  netFloat.insert(QStringLiteral("tooltip"), QStringLiteral("Money collected minus money paid out at this branch this month"));
  return {column("Branch", 18, "left"),
          column("Agents", 8, "center"),
          column("Transactions", 12, "center"),
          column("Volume SSP", 12, "right"),
          netFloat,
          column("Fees Earned", 11, "right"),
          column("Merchant Commission", 13, "right"),
          column("Opening Balance", 13, "right"),
          column("Status", 9, "center")};
}

QString netFloatText(const BranchNetFloat &entry) {
  const bool negative = shownSign(entry.netFloat) < 0;
  return (negative ? QStringLiteral("\u2212") : QStringLiteral("+")) + entry.currency + QLatin1Char(' ') +
         formatAmount(std::fabs(entry.netFloat));
}

QVariantMap netFloatCell(const BranchNetFloat &entry) {
  return {{QStringLiteral("text"), netFloatText(entry)}, {QStringLiteral("negative"), shownSign(entry.netFloat) < 0}};
}

QVariantMap rowOf(const BranchPerformance &b) {
  QVariantList netFloat;
  for (const auto &n : b.netFloat) netFloat.append(netFloatCell(n));
  QVariantList opening;
  for (const auto &o : b.openingBalances) opening.append(o.currency + QLatin1Char(' ') + formatAmount(o.openingBalance));
  return {
      {QStringLiteral("name"), b.name},
      {QStringLiteral("active"), b.isActive},
      {QStringLiteral("statusText"), b.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive")},
      {QStringLiteral("agents"), QString::number(b.agentCount)},
      {QStringLiteral("transactions"), QString::number(b.txCount)},
      {QStringLiteral("done"), QString::number(b.completed) + QStringLiteral(" done")},
      {QStringLiteral("volume"), formatMoney(ssp, b.volume)},
      {QStringLiteral("netFloat"), netFloat},
      {QStringLiteral("fees"), formatMoney(ssp, b.feesEarned)},
      {QStringLiteral("commission"), formatMoney(ssp, b.merchantCommissionEarned)},
      {QStringLiteral("opening"), opening},
  };
}

QVariantMap totalOf(const QList<BranchPerformance> &branches) {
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
  return {
      {QStringLiteral("agents"), QString::number(agents)},
      {QStringLiteral("transactions"),
       QString::number(transactions) + QStringLiteral(" (") + QString::number(completed) + QStringLiteral(" done)")},
      {QStringLiteral("volume"), formatMoney(ssp, volume)},
      {QStringLiteral("fees"), formatMoney(ssp, fees)},
      {QStringLiteral("commission"), formatMoney(ssp, commission)},
  };
}

}  // namespace BranchTable
