/*
 * Answers the daily, weekly, monthly and per-staff report requests. The first three build a day
 * test, pass it to figuresOf, which makes one run over the transfers and one over the merchant
 * payments, and shape the resulting Figures with points, days, summaryOf and commissionOf. The
 * staff report checks mayRead and then calls section twice, for sent and for given out. Nothing is
 * cached: the handlers hold demo.lock from start to end and call catchUpTransfers before they read
 * the lists.
 */
#include "demo.h"
#include "figures.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

// The report pages' figures, from the demo's own transfers and payments on every request: the
// platform's for its administrator, the organization's for an administrator, the branch's for a
// manager. Volumes and fees count SSP, as the client shows them.
namespace {

using namespace figures;

using DayTest = std::function<bool(const std::string &day)>;

// Running totals for one report. In the maps the pair is a count and an amount, and byDay is keyed
// by YYYY-MM-DD text, so that days() can look a date up directly.
struct Figures {
  int total = 0, received = 0, cancelled = 0, payments = 0;
  double amount = 0, fees = 0, commission = 0;
  std::map<std::string, std::pair<int, double>> byAgent, byBranch, byDay;
  Json transactions = Json::array();
};

Figures figuresOf(Demo &demo, const Json &user, const DayTest &inRange) {
  Figures f;
  // The two flags widen the scope step by step: everyone skips both the organization and the
  // branch test, admin skips the branch test alone.
  const bool everyone = hasRole(user, {"SUPER_ADMIN"}), admin = hasRole(user, {"ADMIN"});
  for (const auto &t : demo.list("transactions")) {
    const std::string day = dayOf(t);
    if (!inRange(day)) continue;
    if (!everyone && text(t, "organizationId") != text(user, "organizationId")) continue;
    if (!everyone && !admin && text(t, "branchId") != text(user, "branchId")) continue;
    // The total includes cancelled transfers, while amount and fees leave them out. Three SSP
    // transfers of 100 with one cancelled give total 3, cancelled 1 and amount 200.
    ++f.total;
    f.received += text(t, "status") == "RECEIVED";
    f.cancelled += cancelled(t);
    // The comma keeps both additions under the one condition.
    if (!cancelled(t) && isSsp(t)) f.amount += amountOf(t), f.fees += amountOf(t, "fee");
    auto &a = f.byAgent[t.value("createdByName", "—")];
    ++a.first, a.second += amountOf(t);
    // A transfer whose branch cannot be found is still counted, under the dash.
    const Json *b = demo.branchById(text(t, "branchId"));
    auto &br = f.byBranch[b ? text(*b, "name") : "—"];
    ++br.first, br.second += amountOf(t);
    auto &d = f.byDay[day];
    ++d.first, d.second += amountOf(t);
    f.transactions.push_back(transactionView(demo, t));
  }
  for (const auto &p : demo.list("merchant_payments"))
    if (inRange(dayOf(p)) && (everyone || text(p, "organizationId") == text(user, "organizationId")))
      ++f.payments, f.commission += amountOf(p, "commission");
  return f;
}

// The caller names the label field, so one function serves agents and branches. The map's order
// puts the entries in order of label.
Json points(const std::map<std::string, std::pair<int, double>> &buckets, const char *labelKey) {
  Json out = Json::array();
  for (const auto &[label, f] : buckets) out.push_back({{labelKey, label}, {"count", f.first}, {"amount", f.second}});
  return out;
}

// Every day from `first` to `last` (day numbers), those without transfers at 0.
Json days(const Figures &f, long first, long last) {
  Json out = Json::array();
  for (long d = first; d <= last; ++d) {
    const std::string date = dateOf(d);
    // find is used because f is const and operator[] would have to insert the missing day.
    const auto it = f.byDay.find(date);
    out.push_back(
        {{"date", date}, {"count", it == f.byDay.end() ? 0 : it->second.first}, {"amount", it == f.byDay.end() ? 0.0 : it->second.second}});
  }
  return out;
}

Json summaryOf(const Figures &f) {
  return {{"total", f.total}, {"received", f.received}, {"cancelled", f.cancelled}, {"totalAmount", f.amount}, {"earnedFees", f.fees}};
}
Json commissionOf(const Figures &f) { return {{"count", f.payments}, {"totalCommission", f.commission}}; }

// What one staff member sent (by the day it was made) or gave out (by the day it was paid), per
// currency in the order currencies first come, with every transfer.
Json section(Demo &demo, const std::string &id, bool sent, const DayTest &inRange) {
  Json summary = Json::array(), rows = Json::array();
  // Maps a currency to its index in summary. An index stays right when push_back moves the array's
  // elements, which a pointer would not. Transfers of SSP 100, USD 20 and SSP 50 give SSP index 0
  // with count 2 and amount 150, and USD index 1 with count 1 and amount 20.
  std::map<std::string, size_t> at;
  for (const auto &t : demo.list("transactions")) {
    // Sent transfers are matched by their creator and must not be cancelled; given-out ones are
    // matched by who verified them and must be RECEIVED.
    if (sent ? (text(t, "createdById") != id || cancelled(t)) : (text(t, "verifiedById") != id || text(t, "status") != "RECEIVED"))
      continue;
    if (!inRange(dayOf(t, sent ? "createdAt" : "verifiedAt"))) continue;
    const std::string currency = t.value("currency", "SSP");
    if (!at.count(currency)) {
      at[currency] = summary.size();
      summary.push_back({{"currency", currency}, {"count", 0}, {"amount", 0.0}, {"fees", 0.0}});
    }
    Json &s = summary[at[currency]];
    s["count"] = s["count"].get<int>() + 1;
    s["amount"] = s["amount"].get<double>() + amountOf(t);
    // Fees are added on the sending side only, so the given-out summary keeps them at 0.
    if (sent) s["fees"] = s["fees"].get<double>() + amountOf(t, "fee");
    rows.push_back(
        {{"tx_id", text(t, "txId")}, {"recipient_name", text(t, "recipientName")}, {"amount", amountOf(t)}, {"currency", currency}});
  }
  return {{"summary", summary}, {"transactions", rows}};
}

// Whether the caller may read this staff member's report: the platform any, an administrator the
// organization's, a manager their branch's.
bool mayRead(const Json &caller, const Json &staff) {
  if (hasRole(caller, {"SUPER_ADMIN"})) return true;
  if (text(caller, "organizationId") != text(staff, "organizationId")) return false;
  if (hasRole(caller, {"ADMIN"})) return true;
  // Staff may read their own report even without a branch. The empty test stops a manager without
  // a branch from matching every colleague who has none either.
  return text(caller, "id") == text(staff, "id") ||
         (!text(caller, "branchId").empty() && text(staff, "branchId") == text(caller, "branchId"));
}

}  // namespace

DemoRoutes reportsRoutes("reports", [](Demo &demo) {
  auto &s = demo.server;

  // One day's report; the platform dashboard reads today's.
  s.Get("/api/reports/daily", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN", "MANAGER"});
    if (!user) return;
    const std::string date = param(req, "date");
    // A negative day number marks a date that could not be read, a missing one included.
    if (dayNumber(date) < 0) return fail(res, 400, "date must be written as YYYY-MM-DD");
    catchUpTransfers(demo);
    const Figures f = figuresOf(demo, *user, [&date](const std::string &day) { return day == date; });
    ok(res, {{"summary", summaryOf(f)},
             {"byAgent", points(f.byAgent, "agentName")},
             {"byBranch", points(f.byBranch, "branchName")},
             {"transactions", f.transactions},
             {"merchantCommission", commissionOf(f)}});
  });

  // A week, Monday to Sunday, counted back from the current one.
  s.Get("/api/reports/weekly", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN", "MANAGER"});
    if (!user) return;
    const int back = intParam(req, "weeksBack", 0, 0, 10000);
    catchUpTransfers(demo);
    // Steps back in whole weeks from this week's Monday. On Wednesday 2024-06-12 that is
    // 2024-06-10, and weeksBack=1 gives 2024-06-03 to 2024-06-09.
    const long monday = mondayOf(dayNumber(today())) - 7L * back;
    const Figures f = figuresOf(demo, *user, [monday](const std::string &day) {
      const long d = dayNumber(day);
      return d >= monday && d < monday + 7;
    });
    ok(res, {{"weekStart", dateOf(monday)},
             {"weekEnd", dateOf(monday + 6)},
             {"summary", summaryOf(f)},
             {"days", days(f, monday, monday + 6)},
             {"merchantCommission", commissionOf(f)}});
  });

  // A calendar month, day by day (up to today in the current month), and by branch.
  s.Get("/api/reports/monthly", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN", "MANAGER"});
    if (!user) return;
    const int year = intParam(req, "year", 0, 0, 9999), month = intParam(req, "month", 0, 0, 12);
    // A parameter left out defaults to 0 and is refused here.
    if (year < 2000 || month < 1) return fail(res, 400, "year and month must be given");
    char prefix[32];
    // The zero padding matters: the result, such as 2024-06, is compared with the first seven
    // characters of each day.
    std::snprintf(prefix, sizeof prefix, "%04d-%02d", year, month);
    catchUpTransfers(demo);
    const std::string ym = prefix;
    const Figures f = figuresOf(demo, *user, [&ym](const std::string &day) { return day.substr(0, 7) == ym; });
    const long first = dayNumber(ym + "-01");
    // Walks forward until the next day falls in another month, so month lengths and leap years
    // need no table: February 2024 ends on the 29th.
    long last = first;
    while (dateOf(last + 1).substr(0, 7) == ym) ++last;
    // For a month still to come this puts last before first, and byDay is then sent empty.
    last = std::min(last, dayNumber(today()));
    ok(res, {{"summary", summaryOf(f)},
             {"byDay", last >= first ? days(f, first, last) : Json::array()},
             {"byBranch", points(f.byBranch, "branchName")},
             {"merchantCommission", commissionOf(f)}});
  });

  // What one staff member sent and paid out in the day, week or month of a date.
  s.Get(R"(/api/reports/staff/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN", "MANAGER"});
    if (!user) return;
    std::string period, date;
    if (!periodOf(req, res, period, date)) return;
    Json *staff = demo.userById(req.matches[1]);
    // An unknown id, another role and a person outside the caller's reach get the same 404, so the
    // answer does not tell them apart.
    if (!staff || !hasRole(*staff, {"MANAGER", "AGENT"}) || !mayRead(*user, *staff)) return fail(res, 404, "Staff member not found");
    catchUpTransfers(demo);
    // A period other than week or month keeps this single day.
    long first = dayNumber(date), last = first;
    // The comma runs left to right, so last is counted from the Monday just stored. For 2024-06-12
    // the range is 06-10 to 06-16.
    if (period == "week") first = mondayOf(first), last = first + 6;
    if (period == "month") {
      first = dayNumber(date.substr(0, 8) + "01");
      last = first;
      while (dateOf(last + 1).substr(0, 7) == date.substr(0, 7)) ++last;
    }
    const DayTest inRange = [first, last](const std::string &day) {
      const long d = dayNumber(day);
      return d >= first && d <= last;
    };
    Json who = {{"id", staff->value("id", "")}, {"name", staff->value("name", "")}, {"role", staff->value("role", "")}};
    if (staff->contains("branchName")) who["branchName"] = (*staff)["branchName"];
    ok(res, {{"staff", who},
             {"period", period},
             {"range", {{"start", dateOf(first)}, {"end", dateOf(last)}}},
             {"sent", section(demo, text(*staff, "id"), true, inRange)},
             {"givenOut", section(demo, text(*staff, "id"), false, inRange)}});
  });
});
