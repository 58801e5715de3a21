/*
 * Reads daily, weekly and monthly report replies into one ReportResult shape. periodReport takes
 * the parts the periods share, with the caller naming the list that feeds the points; daily and
 * monthly then add their own lists.
 */
#include "models/report_result.h"

#include "models/record_reader.h"
#include "models/transaction.h"

using namespace rec;

ReportSummary ReportSummary::fromJson(const Json &j) {
  object(j, "ReportSummary");
  return {
      .total = count(j, {"total"}),
      .received = count(j, {"received"}),
      .cancelled = count(j, {"cancelled"}),
      .totalAmount = num(j, {"totalAmount", "total_amount"}),
      .earnedFees = num(j, {"earnedFees", "earned_fees"}),
  };
}

// The label comes from the first key that yields a text, so a bucket with both "agentName" and
// "date" is labelled by its agent.
ReportPoint ReportPoint::fromJson(const Json &j) {
  object(j, "ReportPoint");
  return {.label = text(j, {"agentName", "agent_name", "branchName", "branch_name", "date"}),
          .count = rec::count(j, {"count"}),
          .amount = num(j, {"amount"})};
}

// Inside this struct a bare count would name the int member, hence rec::count.
MerchantCommissionSummary MerchantCommissionSummary::fromJson(const Json &j) {
  object(j, "MerchantCommissionSummary");
  return {.count = rec::count(j, {"count"}), .totalCommission = num(j, {"totalCommission", "total_commission"})};
}

namespace {

// The keys every period shares; which lists feed the points, branches and transfers is the period's.
ReportResult periodReport(const Json &j, const char *pointsKey, const char *pointsWhat) {
  object(j, "ReportResult");
  ReportResult out;
  // An absent or null summary leaves all counters at zero; any other value that is not an object
  // throws.
  if (auto s = j.find("summary"); s != j.end() && !s->is_null()) out.summary = ReportSummary::fromJson(*s);
  out.points = listOf<ReportPoint>(j, {pointsKey}, pointsWhat);
  // Stays nullopt when absent or null, so a reply without commission differs from one reporting
  // zero.
  if (auto m = j.find("merchantCommission"); m != j.end() && !m->is_null())
    out.merchantCommission = MerchantCommissionSummary::fromJson(*m);
  return out;
}

}  // namespace

ReportResult ReportResult::daily(const Json &j) {
  ReportResult out = periodReport(j, "byAgent", "ReportResult.byAgent");
  out.byBranch = listOf<ReportPoint>(j, {"byBranch"}, "ReportResult.byBranch");
  // Transaction requires its id and txId, so one transfer lacking either fails the whole daily
  // report.
  out.transactions = listOf<Transaction>(j, {"transactions"}, "ReportResult.transactions");
  return out;
}

ReportResult ReportResult::weekly(const Json &j) { return periodReport(j, "days", "ReportResult.days"); }

ReportResult ReportResult::monthly(const Json &j) {
  ReportResult out = periodReport(j, "byDay", "ReportResult.byDay");
  out.byBranch = listOf<ReportPoint>(j, {"byBranch"}, "ReportResult.byBranch");
  return out;
}
