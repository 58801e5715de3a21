/*
 * Turns the dashboard, platform and fee replies into records. Each reader checks that it got an
 * object and then reads its keys; DashboardStats and PlatformStats fetch their nested parts
 * through objectPart, so a part the server leaves out is read as an object without keys instead of
 * failing. Fee replies use currencies as keys, which cannot be listed in advance, so amountsOf
 * walks whatever is there and the caller names the object to walk.
 */
#include "models/dashboard_stats.h"

#include "models/record_reader.h"
#include "models/transaction.h"

using namespace rec;

namespace {

// A nested object: absent or null reads as empty, anything else but an object is refused.
const Json &objectPart(const Json &j, const char *key, const char *what) {
  // Static because a reference is returned: an ordinary local would be gone before the caller's
  // fromJson reads it. The other return points into `j`, which must therefore outlive the result.
  static const Json empty = Json::object();
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return empty;
  if (!it->is_object()) throw DataError(QStringLiteral("%1: not an object").arg(QLatin1String(what)));
  return *it;
}

// Currency amounts in the reply's key order; each value must be a JSON number, not numeric text.
CurrencyAmounts amountsOf(const Json &j, const char *key, const char *what) {
  CurrencyAmounts out;
  const Json &amounts = objectPart(j, key, what);
  for (auto it = amounts.begin(); it != amounts.end(); ++it) {
    // The label includes the currency: the text "250" under SSP in a fee row raises
    // "FeesEarnedRow.amounts.SSP: not a number", and no partial list is returned.
    if (!it->is_number()) throw DataError(QStringLiteral("%1.%2: not a number").arg(QLatin1String(what), QString::fromStdString(it.key())));
    const QString currency = QString::fromStdString(it.key());
    out.append({currency, exactAmount(it->get<double>(), QLatin1String(what) + QLatin1Char('.') + currency)});
  }
  return out;
}

}  // namespace

DashboardOverall DashboardOverall::fromJson(const Json &j) {
  object(j, "DashboardOverall");
  return {
      .total = count(j, {"total"}),
      .pending = count(j, {"pending"}),
      .sent = count(j, {"sent"}),
      .received = count(j, {"received"}),
      .cancelled = count(j, {"cancelled"}),
      .totalAmount = num(j, {"totalAmount", "total_amount"}),
      .earnedFees = num(j, {"earnedFees", "earned_fees"}),
  };
}

DashboardToday DashboardToday::fromJson(const Json &j) {
  object(j, "DashboardToday");
  // Qualified because the member `count` hides rec::count inside this struct's own methods; the
  // bare name would find the int and not compile.
  return {.count = rec::count(j, {"count"}), .amount = num(j, {"amount"}), .fees = num(j, {"fees"})};
}

ChartPoint ChartPoint::fromJson(const Json &j) {
  object(j, "ChartPoint");
  return {.amount = num(j, {"amount"})};
}

BranchOpeningBalance BranchOpeningBalance::fromJson(const Json &j) {
  object(j, "BranchOpeningBalance");
  return {.currency = text(j, {"currency"}, QStringLiteral("SSP")), .openingBalance = num(j, {"openingBalance", "opening_balance"})};
}

BranchNetFloat BranchNetFloat::fromJson(const Json &j) {
  object(j, "BranchNetFloat");
  return {.currency = text(j, {"currency"}, QStringLiteral("SSP")), .netFloat = num(j, {"netFloat", "net_float"})};
}

BranchPerformance BranchPerformance::fromJson(const Json &j) {
  object(j, "BranchPerformance");
  need(j, {"id"}, "BranchPerformance.id");
  return {
      .name = text(j, {"name"}),
      .isActive = flag(j, {"isActive", "is_active"}, true),
      .agentCount = count(j, {"agentCount", "agent_count"}),
      .txCount = count(j, {"txCount", "tx_count"}),
      .completed = count(j, {"completed"}),
      .volume = num(j, {"volume"}),
      .feesEarned = num(j, {"feesEarned", "fees_earned"}),
      .merchantCommissionEarned = num(j, {"merchantCommissionEarned", "merchant_commission_earned"}),
      .openingBalances = listOf<BranchOpeningBalance>(j, {"openingBalances", "opening_balances"}, "BranchPerformance.openingBalances"),
      .netFloat = listOf<BranchNetFloat>(j, {"netFloat", "net_float"}, "BranchPerformance.netFloat"),
  };
}

DashboardStats DashboardStats::fromJson(const Json &j) {
  object(j, "DashboardStats");
  // Braced initializers run in written order, so when both the overall part and the chart are
  // malformed, the error raised is the one for the overall part.
  return {
      .overall = DashboardOverall::fromJson(objectPart(j, "overall", "DashboardStats.overall")),
      .today = DashboardToday::fromJson(objectPart(j, "today", "DashboardStats.today")),
      .chart = listOf<ChartPoint>(j, {"chart"}, "DashboardStats.chart"),
      .recentTx = listOf<Transaction>(j, {"recentTx"}, "DashboardStats.recentTx"),
      .branches = listOf<BranchPerformance>(j, {"branches"}, "DashboardStats.branches"),
  };
}

PlatformSummary PlatformSummary::fromJson(const Json &j) {
  object(j, "PlatformSummary");
  return {
      .totalOrgs = count(j, {"totalOrgs", "total_orgs"}),
      .activeOrgs = count(j, {"activeOrgs", "active_orgs"}),
      .totalBranches = count(j, {"totalBranches", "total_branches"}),
      .totalUsers = count(j, {"totalUsers", "total_users"}),
      .totalTransactions = count(j, {"totalTransactions", "total_transactions"}),
      .totalFeesEarned = num(j, {"totalFeesEarned", "total_fees_earned"}),
  };
}

std::optional<PlatformStats> PlatformStats::read(const Json &j) {
  // Tested before object(), which would refuse null; here null is an accepted answer meaning there
  // are no platform figures.
  if (j.is_null()) return std::nullopt;
  object(j, "PlatformStats");
  return PlatformStats{
      .summary = PlatformSummary::fromJson(objectPart(j, "summary", "PlatformStats.summary")),
      .organizations = listOf<Organization>(j, {"companies"}, "PlatformStats.companies"),
  };
}

FeesEarnedRow FeesEarnedRow::fromJson(const Json &j, const char *amountsKey) {
  object(j, "FeesEarnedRow");
  need(j, {"id"}, "FeesEarnedRow.id");
  // The label stays "FeesEarnedRow.amounts" whichever key the caller chose, so errors read the
  // same for branch and business rows.
  return {.name = text(j, {"name"}), .amounts = amountsOf(j, amountsKey, "FeesEarnedRow.amounts")};
}

FeesEarnedResult FeesEarnedResult::read(const Json &j, const char *rowsKey, const char *amountsKey) {
  object(j, "FeesEarnedResult");
  // Totals are taken from the reply, not summed from the rows, and a malformed total raises its
  // error before any row is looked at.
  FeesEarnedResult out{.totalByCurrency = amountsOf(j, "totalByCurrency", "FeesEarnedResult.totalByCurrency"), .rows = {}};
  const Json *rows = array(j, {rowsKey}, "FeesEarnedResult.rows");
  // Without a list the result is still valid: it keeps the totals and has zero rows.
  if (!rows) return out;
  size_t i = 0;
  // Looped by hand because FeesEarnedRow::fromJson needs `amountsKey` as a second argument, which
  // the listOf calls used elsewhere do not pass along.
  for (const Json &row : *rows) {
    // Runs before the conversion so a bad row is caught with its position, counted from 0: the
    // third row is passed as 2.
    element(row, "FeesEarnedResult.rows", i++);
    out.rows.append(FeesEarnedRow::fromJson(row, amountsKey));
  }
  return out;
}
