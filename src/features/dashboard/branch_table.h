#pragma once

#include "dashboard_stats.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// The administrator's branch performance table as view-ready cells: one row per branch in the
// server's order and a total row over all of them, active or not.
namespace BranchTable {

// {heading, weight, align, tooltip (optional)} of the nine columns.
QVariantList columns();
// {name, active, statusText, agents, transactions, done, volume, netFloat: [{text, negative}],
// fees, commission, opening: [text]}.
QVariantMap rowOf(const BranchPerformance &branch);
// {agents, transactions, volume, fees, commission}.
QVariantMap totalOf(const QList<BranchPerformance> &branches);
// "+SSP 40" or "−SSP 2,500": the sign of the amount as shown (one that rounds to 0 counts as 0),
// the currency, the amount.
QString netFloatText(const BranchNetFloat &entry);
// {text, negative}: red only when the shown amount is below 0.
QVariantMap netFloatCell(const BranchNetFloat &entry);

}  // namespace BranchTable
