/*
 * Answers the dashboards: one for an organization's users, one for the whole platform, and two
 * reports of fees and commissions over a chosen period. For organization users, transfersOf
 * selects what the user may count, roleStats makes the totals and the 30-day chart from it, and
 * branchPerformance adds a row per branch for administrators. The reports instead keep a separate
 * total for each currency through add. Handlers hold demo.lock throughout, since the helpers work
 * on pointers and references into the shared lists.
 */
#include "demo.h"
#include "figures.h"

#include <algorithm>
#include <map>
#include <vector>

// The dashboards' figures, worked out from the demo's own transfers, payments and payouts on every
// request, so they agree with the lists; volumes, fees and commissions count SSP, as the client shows them.
namespace {

using namespace figures;

// The transfers a user's dashboard counts: the organization's for an administrator, the branch's
// (sent or received there) for its staff.
std::vector<const Json *> transfersOf(Demo &demo, const Json &user) {
  std::vector<const Json *> out;
  const bool admin = hasRole(user, {"ADMIN"});
  const std::string org = text(user, "organizationId"), branch = text(user, "branchId");
  for (const auto &t : demo.list("transactions")) {
    if (text(t, "organizationId") != org) continue;
    // Staff without a branch get no transfers. Without the empty check, an empty branch id would
    // equal an empty one on a transfer.
    if (!admin && (branch.empty() || (text(t, "branchId") != branch && text(t, "destinationBranchId") != branch))) continue;
    out.push_back(&t);
  }
  // Newest first; roleStats relies on this order when it takes the recent transfers from the
  // front.
  std::stable_sort(out.begin(), out.end(), [](const Json *a, const Json *b) { return text(*a, "createdAt") > text(*b, "createdAt"); });
  return out;
}

// Adds an amount to a currency's total, keeping the order in which currencies first come.
void add(Json &byCurrency, const std::string &currency, double amount) {
  // A currency seen for the first time starts from 0, and amounts may be negative: 100 and then
  // -30 leave 70.
  byCurrency[currency] = number(byCurrency, currency).value_or(0) + amount;
}

// Mixes two time spans: counts, volume, fees and commission cover all time, while net covers only
// the current month, in every currency. Net is money taken in minus money paid out: a transfer of
// 1000 with a fee of 20 sent here and one of 300 paid out here give 1020 - 300 = 720.
Json branchPerformance(Demo &demo, const Json &b) {
  const std::string id = text(b, "id"), month = today().substr(0, 7);
  int agents = 0, count = 0, completed = 0;
  double volume = 0, fees = 0, commission = 0;
  Json net = Json::object();
  for (const auto &u : demo.list("users"))
    if (text(u, "branchId") == id && hasRole(u, {"MANAGER", "AGENT"})) ++agents;
  for (const auto &t : demo.list("transactions")) {
    const bool thisMonth = dayOf(t).substr(0, 7) == month;
    if (text(t, "branchId") == id) {
      // Cancelled transfers still count here, though they add nothing to volume, fees or net.
      ++count;
      if (text(t, "status") == "RECEIVED") ++completed;
      if (!cancelled(t) && isSsp(t)) volume += amountOf(t), fees += amountOf(t, "fee");
      if (!cancelled(t) && thisMonth) add(net, text(t, "currency"), amountOf(t) + amountOf(t, "fee"));
    }
    // A payout belongs to the destination branch and to the month of verifiedAt, not of sending.
    // This is a separate test rather than an else, because one branch can be both ends: 100 with a
    // fee of 2 then adds 102, takes off 100 and leaves the fee.
    if (text(t, "destinationBranchId") == id && text(t, "status") == "RECEIVED" && dayOf(t, "verifiedAt").substr(0, 7) == month)
      add(net, text(t, "currency"), -amountOf(t));
  }
  for (const auto &p : demo.list("merchant_payments"))
    if (text(p, "branchId") == id) {
      if (isSsp(p)) commission += amountOf(p, "commission");
      if (dayOf(p).substr(0, 7) == month) add(net, text(p, "currency"), amountOf(p) + amountOf(p, "commission"));
    }
  // Withdrawals are matched by branch name, where the loops above compare ids, and are dated by
  // their completion.
  for (const auto &w : demo.list("withdrawal_requests"))
    if (text(w, "status") == "COMPLETED" && text(w, "branchName") == text(b, "name") && dayOf(w, "completedAt").substr(0, 7) == month)
      add(net, text(w, "currency"), -amountOf(w));
  Json opening = Json::array();
  // Opening balances are reported beside the net float and are not added into it; an entry without
  // a currency is taken as SSP.
  for (const auto &o : b.value("openingBalances", Json::array()))
    opening.push_back({{"currency", o.value("currency", "SSP")}, {"openingBalance", amountOf(o)}});
  Json netFloat = Json::array();
  for (auto it = net.begin(); it != net.end(); ++it) netFloat.push_back({{"currency", it.key()}, {"netFloat", it.value()}});
  return {{"id", b["id"]},
          {"name", b["name"]},
          {"isActive", b.value("isActive", true)},
          {"agentCount", agents},
          {"txCount", count},
          {"completed", completed},
          {"volume", volume},
          {"feesEarned", fees},
          {"merchantCommissionEarned", commission},
          {"openingBalances", opening},
          {"netFloat", netFloat}};
}

Json roleStats(Demo &demo, const Json &user) {
  const auto transfers = transfersOf(demo, user);
  int pending = 0, sent = 0, received = 0, cancelledCount = 0, todayCount = 0;
  double totalAmount = 0, earnedFees = 0, todayAmount = 0, todayFees = 0;
  const std::string now = today();
  const long todayNumber = dayNumber(now);
  // One slot per day, oldest first: slot 29 is today and slot 0 is 29 days ago.
  std::vector<double> chartAmount(30, 0), chartFees(30, 0);
  for (const Json *t : transfers) {
    const std::string status = text(*t, "status");
    // Each comparison adds 1 or 0 to its counter.
    pending += status == "PENDING";
    sent += status == "SENT";
    received += status == "RECEIVED";
    cancelledCount += status == "CANCELLED";
    const std::string day = dayOf(*t);
    // Counted before the skip below, so today's count includes cancelled transfers and other
    // currencies, while today's amount and fees do not.
    if (day == now) ++todayCount;
    if (cancelled(*t) || !isSsp(*t)) continue;
    totalAmount += amountOf(*t);
    earnedFees += amountOf(*t, "fee");
    if (day == now) todayAmount += amountOf(*t), todayFees += amountOf(*t, "fee");
    const long back = todayNumber - dayNumber(day);
    // The range test keeps the index inside the 30 slots. A transfer from 3 days ago goes to slot
    // 26; one 30 days old, or dated after today, is left out of the chart but stays in the totals.
    if (back >= 0 && back < 30) chartAmount[29 - back] += amountOf(*t), chartFees[29 - back] += amountOf(*t, "fee");
  }
  Json chart = Json::array();
  // Must count days the same way as the slots above: i = 29 subtracts nothing and gives today.
  for (long i = 0; i < 30; ++i)
    chart.push_back({{"date", localDate(std::time(nullptr) - (29 - i) * kDay)}, {"amount", chartAmount[i]}, {"fees", chartFees[i]}});
  Json recent = Json::array();
  for (size_t i = 0; i < transfers.size() && i < 10; ++i) recent.push_back(transactionView(demo, *transfers[i]));
  Json branches = Json::array();
  // Other roles get an empty array, so the key is present for them too.
  if (hasRole(user, {"ADMIN"}))
    for (const auto &b : demo.list("branches"))
      if (text(b, "organizationId") == text(user, "organizationId")) branches.push_back(branchPerformance(demo, b));
  return {{"overall",
           {{"total", transfers.size()},
            {"pending", pending},
            {"sent", sent},
            {"received", received},
            {"cancelled", cancelledCount},
            {"totalAmount", totalAmount},
            {"earnedFees", earnedFees}}},
          {"today", {{"count", todayCount}, {"amount", todayAmount}, {"fees", todayFees}}},
          {"chart", chart},
          {"recentTx", recent},
          {"branches", branches}};
}

}  // namespace

DemoRoutes dashboardRoutes("dashboard", [](Demo &demo) {
  auto &s = demo.server;

  s.Get("/api/dashboard/stats", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    // Has to run before roleStats, which keeps pointers into the transfer list while it counts.
    catchUpTransfers(demo);
    ok(res, roleStats(demo, *user));
  });

  s.Get("/api/dashboard/platform-stats", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"SUPER_ADMIN"})) return;
    catchUpTransfers(demo);
    int active = 0, users = 0, transfers = 0;
    double fees = 0;
    Json companies = Json::array();
    for (const auto &o : demo.list("organizations")) {
      const Json v = organizationRecord(demo, o);
      // Adds 1 for an active organization; one without the flag counts as active.
      active += v.value("isActive", true);
      users += v.value("userCount", 0);
      transfers += v.value("txCount", 0);
      companies.push_back(v);
    }
    // Fees are summed from the transfers of all organizations, in SSP only, while the user and
    // transfer counts come from the organization records.
    for (const auto &t : demo.list("transactions"))
      if (!cancelled(t) && isSsp(t)) fees += amountOf(t, "fee");
    ok(res, {{"summary",
              {{"totalOrgs", demo.list("organizations").size()},
               {"activeOrgs", active},
               {"totalBranches", demo.list("branches").size()},
               {"totalUsers", users},
               {"totalTransactions", transfers},
               {"totalFeesEarned", fees}}},
             {"companies", companies}});
  });

  s.Get("/api/dashboard/fees-earned/branches", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN"});
    std::string period, date;
    // The order matters: periodOf is not called once the role has been refused, so only one of the
    // two writes the answer. On success it fills period and date, which are also returned to the
    // client.
    if (!user || !periodOf(req, res, period, date)) return;
    Json total = Json::object(), rows = Json::array();
    for (const auto &b : demo.list("branches")) {
      if (text(b, "organizationId") != text(*user, "organizationId")) continue;
      Json fees = Json::object();
      for (const auto &t : demo.list("transactions"))
        if (text(t, "branchId") == text(b, "id") && !cancelled(t) && inPeriod(dayOf(t), period, date)) {
          // The same fee goes into the branch's row and the overall total, so the total is the sum
          // of the rows in each currency.
          add(fees, text(t, "currency"), amountOf(t, "fee"));
          add(total, text(t, "currency"), amountOf(t, "fee"));
        }
      // A branch with no fees in the period still gets a row, with an empty object.
      rows.push_back({{"id", b["id"]}, {"name", b["name"]}, {"feesByCurrency", fees}});
    }
    ok(res, {{"period", period}, {"date", date}, {"totalByCurrency", total}, {"branches", rows}});
  });

  s.Get("/api/dashboard/fees-earned/companies", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN"});
    std::string period, date;
    if (!user || !periodOf(req, res, period, date)) return;
    const std::string org = text(*user, "organizationId");
    Json total = Json::object(), rows = Json::array();
    for (const auto &shop : demo.list("shops")) {
      bool linked = false;
      // One link to the organization is enough, whether or not that link is active.
      for (const auto &l : shop.value("links", Json::array())) linked = linked || text(l, "organizationId") == org;
      if (!linked) continue;
      Json commission = Json::object();
      // A shop can be linked to several organizations, so its payments are narrowed to this one as
      // well.
      for (const auto &p : demo.list("merchant_payments"))
        if (text(p, "merchantId") == text(shop, "id") && text(p, "organizationId") == org && inPeriod(dayOf(p), period, date)) {
          add(commission, text(p, "currency"), amountOf(p, "commission"));
          add(total, text(p, "currency"), amountOf(p, "commission"));
        }
      rows.push_back({{"id", shop["id"]}, {"name", shop["name"]}, {"commissionByCurrency", commission}});
    }
    ok(res, {{"period", period}, {"date", date}, {"totalByCurrency", total}, {"companies", rows}});
  });
});
