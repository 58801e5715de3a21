/*
 * Lists, creates and moves money transfers between branches, and invents incoming ones so that a
 * running demo looks busy. A transfer starts as PENDING, the sending side marks it SENT, and the
 * destination branch verifies it as RECEIVED; it can be cancelled before that last step. The read
 * routes first add the arrivals that have fallen due, then filter by what the caller may see and
 * copy records out through view. The routes hold demo.lock from start to end, and the helpers rely
 * on that because they change shared lists and one shared random generator.
 */
#include "demo.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace {

const char *kFirst[] = {"Mary", "James",   "Peter",  "Grace", "Akech", "Achol", "Deng", "Nyandeng", "Bol",    "Kuol",   "Ayen",
                        "Abuk", "Gatluak", "Nyakim", "Chuol", "Lado",  "Kiden", "Poni", "Santino",  "Martha", "Esther", "Stephen"};
const char *kLast[] = {"Garang", "Mabior", "Akol",  "Malual", "Chol",   "Lual", "Gai",    "Koang", "Wani",  "Kenyi", "Tombe",
                       "Jada",   "Ajak",   "Madut", "Ngor",   "Athiei", "Thon", "Anyang", "Bior",  "Nhial", "Riak",  "Majok"};
// The two nullptr entries leave about two in seven arrivals without a note.
const char *kNotes[] = {"School fees", "Medical bills", "Family support", "Stock for the shop", "Rent", nullptr, nullptr};

std::mt19937 &rng() {
  // One generator with a fixed seed serves names, amounts and ids, so adding or reordering a roll
  // changes everything drawn after it.
  static std::mt19937 r(20240611);
  return r;
}
int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng()); }
// Both bounds of roll are inclusive, hence N - 1.
template <class T, size_t N> T pick(T (&items)[N]) { return items[roll(0, N - 1)]; }

std::string newTxId(Demo &demo) {
  for (;;) {
    const std::string id = "TX" + std::to_string(roll(10000000, 99999999));
    // An id already in the list is drawn again, so txId stays unique among stored transfers.
    if (!findById(demo.list("transactions"), id, "txId")) return id;
  }
}

// Either prefix is equally likely: a 1 gives +211912 and a 2 gives +211925, each followed by seven
// digits.
std::string phoneNumber() { return "+2119" + std::to_string(roll(1, 2) == 1 ? 12 : 25) + std::to_string(roll(1000000, 9999999)); }

// Incoming transfers keep arriving while the demo runs, one batch every 40 to 60 seconds, so the
// client's arrival alert can be heard. They are made when a request first looks after they are due.
std::time_t arrivalDue(const Demo &demo, long n) {
  std::time_t t = demo.startedAt;
  // The gap depends only on k, so a batch has the same due time however often it is asked for.
  // 7919 % 21 is 2, so the first gaps are 42, 44 and 46 seconds, and batch 3 is due 132 seconds
  // after the start. The remainder is at most 20, which keeps gaps within 40 to 60.
  for (long k = 1; k <= n; ++k) t += 40 + (k * 7919) % 21;
  return t;
}

void addArrival(Demo &demo, const std::string &dest, std::time_t due) {
  std::vector<const Json *> origins;
  for (const auto &b : demo.list("branches"))
    if (text(b, "organizationId") == "org-1" && b.value("isActive", true) && text(b, "id") != dest) origins.push_back(&b);
  const Json *destBranch = demo.branchById(dest);
  // Without a possible origin or a known destination nothing is added. The caller still counts the
  // batch as done and does not retry it.
  if (origins.empty() || !destBranch) return;
  const Json &origin = *origins[static_cast<size_t>(roll(0, static_cast<int>(origins.size()) - 1))];
  std::vector<const Json *> clerks;
  for (const auto &u : demo.list("users"))
    if (text(u, "branchId") == text(origin, "id") && u.value("isActive", true) && u.contains("lastLogin")) clerks.push_back(&u);
  const Json *clerk = clerks.empty() ? nullptr : clerks[static_cast<size_t>(roll(0, static_cast<int>(clerks.size()) - 1))];
  const bool usd = roll(1, 4) == 1;
  const double amount = usd ? roll(5, 200) * 10.0 : roll(10, 400) * 5000.0;
  Json t = Json::object();
  t["id"] = demo.newId("tx");
  t["txId"] = newTxId(demo);
  t["organizationId"] = "org-1";
  t["senderName"] = std::string(pick(kFirst)) + " " + pick(kLast);
  t["senderPhone"] = phoneNumber();
  t["recipientName"] = std::string(pick(kFirst)) + " " + pick(kLast);
  t["recipientPhone"] = phoneNumber();
  t["amount"] = amount;
  // The fee is 3 percent, rounded to a whole dollar or to the nearest 500 SSP. For 55000 SSP that
  // is 1650, or 3.3 steps of 500, which rounds to 3 steps and a fee of 1500.
  t["fee"] = usd ? std::round(amount * 0.03) : std::round(amount * 0.03 / 500) * 500;
  t["currency"] = usd ? "USD" : "SSP";
  t["branchId"] = origin["id"];
  t["destinationBranchId"] = dest;
  if (const char *note = pick(kNotes)) t["notes"] = note;
  if (clerk) {
    t["createdById"] = (*clerk)["id"];
    t["createdByName"] = (*clerk)["name"];
    t["sentById"] = (*clerk)["id"];
    t["sentByName"] = (*clerk)["name"];
  }
  // The times come from the due time, not from now, so a batch made late still looks as if it
  // arrived on schedule. Creation is set six minutes before sending.
  t["createdAt"] = isoAt(due - 6 * 60);
  t["sentAt"] = isoAt(due);
  t["status"] = "SENT";
  demo.list("transactions").push_back(t);
}

void catchUpArrivals(Demo &demo) {
  // A reference into demo.data, so the number of the last batch made is kept between requests and
  // no batch is made twice.
  Json &count = demo.data["demoArrivals"];
  if (!count.is_number()) count = 0;
  const std::time_t now = std::time(nullptr);
  // After a quiet spell this makes every missed batch in one go. If batch 2 was the last and 4 is
  // due, it runs for 3 and 4, and batch 3 also goes to the third branch.
  for (long n = count.get<long>() + 1; arrivalDue(demo, n) <= now; ++n) {
    addArrival(demo, "br-juba", arrivalDue(demo, n));
    addArrival(demo, "br-wau", arrivalDue(demo, n));
    if (n % 3 == 0) addArrival(demo, "br-malakal", arrivalDue(demo, n));
    count = n;
  }
}

// Builds the client's copy of a transfer from chosen fields, so ids such as createdById stay
// inside. Branch names are looked up now rather than stored. The fields read with plain brackets
// must exist, because a const Json has no defined result for a missing key; the others are tested
// or given a default.
Json view(Demo &demo, const Json &t) {
  Json v = {{"id", t["id"]}, {"txId", t["txId"]}, {"senderName", t.value("senderName", "")}};
  if (t.contains("senderPhone")) v["senderPhone"] = t["senderPhone"];
  v["recipientName"] = t.value("recipientName", "");
  if (t.contains("recipientPhone")) v["recipientPhone"] = t["recipientPhone"];
  v["amount"] = t["amount"];
  v["fee"] = t.value("fee", 0.0);
  v["currency"] = t["currency"];
  v["status"] = t["status"];
  v["branchId"] = t["branchId"];
  if (const Json *b = demo.branchById(text(t, "branchId"))) v["branchName"] = (*b)["name"];
  if (t.contains("destinationBranchId")) {
    v["destinationBranchId"] = t["destinationBranchId"];
    if (const Json *b = demo.branchById(text(t, "destinationBranchId"))) {
      v["destinationBranchName"] = (*b)["name"];
      if (b->contains("city")) v["destinationBranchCity"] = (*b)["city"];
    }
  }
  for (const char *k :
       {"destinationCity", "notes", "createdByName", "sentByName", "sentAt", "verifiedByName", "verifiedAt", "cancelReason", "createdAt"})
    if (t.contains(k)) v[k] = t[k];
  return v;
}

bool isAdminOf(const Json &user, const Json &t) {
  return hasRole(user, {"ADMIN"}) && text(user, "organizationId") == text(t, "organizationId");
}

bool maySee(const Json &user, const Json &t) {
  if (hasRole(user, {"SUPER_ADMIN"}) || isAdminOf(user, t)) return true;
  const std::string u = text(user, "branchId");
  // The empty check keeps a user without a branch from matching a transfer that has no
  // destination.
  return !u.empty() && (text(t, "branchId") == u || text(t, "destinationBranchId") == u);
}

bool validDate(const std::string &d) {
  // Checks the shape that lets dates be compared as plain strings: ten characters, dashes at
  // positions 4 and 7, digits elsewhere.
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(d[i]))) return false;
  return true;
}

// The transfer of the path when the caller may see it; nullptr after answering 404.
Json *visible(Demo &demo, const Json &user, const std::string &id, httplib::Response &res) {
  Json *t = findById(demo.list("transactions"), id);
  // A hidden transfer gets the same 404 as a missing one, so the answer does not reveal that it
  // exists. The returned pointer leads into the list and must not be kept across a push_back,
  // which can move the records.
  if (!t || !maySee(user, *t)) {
    fail(res, 404, "Transaction not found");
    return nullptr;
  }
  return t;
}

DemoRoutes transactionsRoutes("transactions", [](Demo &demo) {
  auto &s = demo.server;

  s.Get("/api/transactions", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    // Must run before pointers into the list are gathered below, because it appends to that list.
    catchUpArrivals(demo);
    const std::string viewName = param(req, "view");
    if (viewName != "sending" && viewName != "receiving") return fail(res, 400, "view must be sending or receiving");
    const bool sending = viewName == "sending";
    const std::string from = param(req, "startDate"), to = param(req, "endDate");
    if ((!from.empty() && !validDate(from)) || (!to.empty() && !validDate(to)))
      return fail(res, 400, "Dates must be written as YYYY-MM-DD");
    std::set<std::string> statuses;  // "PENDING,SENT" asks for both
    const std::string statusList = param(req, "status");
    // For PENDING,SENT the first pass takes positions 0 to 6 and moves p to 8, the second takes
    // SENT and moves p to 13, past the end. Empty parts are skipped, and an empty set later means
    // no status filter.
    for (size_t p = 0; p <= statusList.size();) {
      size_t q = statusList.find(',', p);
      if (q == std::string::npos) q = statusList.size();
      if (auto one = trim(statusList.substr(p, q - p)); !one.empty()) statuses.insert(one);
      p = q + 1;
    }
    const std::string search = trim(param(req, "search")), branch = param(req, "branchId"), origin = param(req, "originBranchId");
    const bool wide = hasRole(*user, {"SUPER_ADMIN", "ADMIN"});
    const std::string mine = text(*user, "branchId");
    std::vector<const Json *> hits;
    for (const auto &t : demo.list("transactions")) {
      if (!hasRole(*user, {"SUPER_ADMIN"}) && text(t, "organizationId") != text(*user, "organizationId")) continue;
      // The view decides which end of the transfer the branch rules look at: the origin when
      // sending, the destination when receiving.
      const std::string side = text(t, sending ? "branchId" : "destinationBranchId");
      // Managers and agents are limited to their own branch on that side, and see nothing if they
      // have none. The branchId filter can narrow this but not widen it.
      if (!wide && (mine.empty() || side != mine)) continue;
      if (!branch.empty() && side != branch) continue;
      if (!origin.empty() && text(t, "branchId") != origin) continue;
      if (!statuses.empty() && !statuses.count(text(t, "status"))) continue;
      // The day is taken in local time, so a transfer made near midnight falls on the date the
      // user would expect. Both ends of the range are included.
      const std::string day = localDate(parseIso(text(t, "createdAt")));
      if ((!from.empty() && day < from) || (!to.empty() && day > to)) continue;
      if (!search.empty()) {
        bool found = false;
        for (const char *k : {"txId", "senderName", "recipientName", "senderPhone", "recipientPhone"})
          found = found || containsText(text(t, k), search);
        if (!found) continue;
      }
      hits.push_back(&t);
    }
    // Newest first, comparing ISO times as text. Equal times keep their list order, so pages do
    // not shuffle between requests.
    std::stable_sort(hits.begin(), hits.end(), [](const Json *a, const Json *b) { return text(*a, "createdAt") > text(*b, "createdAt"); });
    std::vector<Json> items;
    for (const Json *t : hits) items.push_back(view(demo, *t));
    ok(res, pageOf(items, req, "transactions"));
  });

  // The pattern excludes slashes, so longer paths such as the status route do not match it.
  s.Get(R"(/api/transactions/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    catchUpArrivals(demo);
    if (Json *t = visible(demo, *user, req.matches[1], res)) ok(res, view(demo, *t));
  });

  s.Post("/api/transactions", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"MANAGER", "AGENT"});
    if (!user) return;
    const Json in = body(req);
    const Json *own = demo.branchById(text(*user, "branchId"));
    // A transfer needs a sending branch, which is taken from the signed-in user and not from the
    // request.
    if (!own) return fail(res, 400, "You are not assigned to a branch.");
    if (!own->value("isActive", true)) return fail(res, 400, "Your branch is inactive. Transfers cannot be created.");
    const std::string sender = trim(text(in, "senderName")), recipient = trim(text(in, "recipientName"));
    const std::string currency = text(in, "currency"), dest = text(in, "destinationBranchId");
    const auto amount = number(in, "amount");
    const auto fee = number(in, "fee");
    if (sender.empty()) return fail(res, 400, "Sender name is required");
    if (recipient.empty()) return fail(res, 400, "Recipient name is required");
    if (!amount || *amount <= 0) return fail(res, 400, "Enter a valid amount greater than 0");
    // A missing fee becomes 0 further down, but one that is present and not a number is refused
    // instead of being read as 0.
    if (in.contains("fee") && (!fee || *fee < 0)) return fail(res, 400, "Enter a valid commission (0 or more)");
    if (!isCurrency(currency)) return fail(res, 400, "Currency must be SSP or USD");
    const Json *destBranch = dest.empty() ? nullptr : demo.branchById(dest);
    // The destination is optional. When given, it must be another active branch of the same
    // organization, and from here on destBranch is not null.
    if (!dest.empty()) {
      if (!destBranch || text(*destBranch, "organizationId") != text(*user, "organizationId"))
        return fail(res, 400, "Destination branch not found");
      if (dest == text(*own, "id")) return fail(res, 400, "Choose another branch as the destination");
      if (!destBranch->value("isActive", true)) return fail(res, 400, "The destination branch is inactive");
    }
    // Ids are drawn only after the checks, so a refused request uses none.
    Json t = {{"id", demo.newId("tx")}, {"txId", newTxId(demo)}, {"organizationId", (*user)["organizationId"]}, {"senderName", sender}};
    if (auto p = trim(text(in, "senderPhone")); !p.empty()) t["senderPhone"] = p;
    t["recipientName"] = recipient;
    if (auto p = trim(text(in, "recipientPhone")); !p.empty()) t["recipientPhone"] = p;
    t["amount"] = *amount;
    t["fee"] = fee.value_or(0);
    t["currency"] = currency;
    t["branchId"] = (*own)["id"];
    if (!dest.empty()) t["destinationBranchId"] = dest;
    if (auto n = trim(text(in, "notes")); !n.empty()) t["notes"] = n;
    t["createdById"] = (*user)["id"];
    t["createdByName"] = (*user)["name"];
    t["createdAt"] = demo.nowIso();
    t["status"] = "PENDING";
    demo.list("transactions").push_back(t);
    demo.audit(*user, "CREATE_TRANSACTION",
               text(t, "txId") + " · " + formatMoney(currency, *amount) + " · " + text(*own, "name") + " → " +
                   (destBranch ? text(*destBranch, "name") : std::string("—")));
    ok(res, {{"transaction", view(demo, t)}}, "Transaction created");
  });

  s.Put(R"(/api/transactions/([^/]+)/status)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    Json *t = visible(demo, *user, req.matches[1], res);
    if (!t) return;
    const Json in = body(req);
    const std::string next = text(in, "status"), now = text(*t, "status"), u = text(*user, "branchId");
    const bool admin = isAdminOf(*user, *t);
    // A user without a branch is neither origin nor destination and can act here only as an admin
    // of the organization.
    const bool origin = !u.empty() && u == text(*t, "branchId"), destination = !u.empty() && u == text(*t, "destinationBranchId");
    if (next == "SENT") {
      if (now != "PENDING") return fail(res, 400, "Only a pending transfer can be marked as sent");
      if (!admin && !origin) return fail(res, 403, "Only the sending branch can mark this transfer as sent");
      // The pin comes last, so it is asked for only when the status and the branch already allow
      // the step. pinAccepted writes its own refusal.
      if (!pinAccepted(*user, in, res)) return;
      (*t)["status"] = "SENT";
      (*t)["sentById"] = (*user)["id"];
      (*t)["sentByName"] = (*user)["name"];
      (*t)["sentAt"] = demo.nowIso();
      demo.audit(*user, "STATUS_SENT", text(*t, "txId") + " marked as sent");
    } else if (next == "CANCELLED") {
      if (now != "PENDING" && now != "SENT") return fail(res, 400, "This transfer can no longer be cancelled");
      // The destination may cancel only what has been sent to it; the origin and an admin may also
      // cancel a pending transfer. Unlike sending, this asks for no pin.
      if (!admin && !origin && !(destination && now == "SENT")) return fail(res, 403, "This branch cannot cancel this transfer");
      (*t)["status"] = "CANCELLED";
      if (auto reason = trim(text(in, "cancelReason")); !reason.empty()) (*t)["cancelReason"] = reason;
      demo.audit(*user, "STATUS_CANCELLED",
                 text(*t, "txId") + " cancelled" + (t->contains("cancelReason") ? ": " + text(*t, "cancelReason") : ""));
    } else {
      return fail(res, 400, "Status must be SENT or CANCELLED");
    }
    ok(res, view(demo, *t), "Transaction updated");
  });

  s.Post(R"(/api/transactions/([^/]+)/verify)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    Json *t = visible(demo, *user, req.matches[1], res);
    if (!t) return;
    if (text(*t, "status") != "SENT") return fail(res, 400, "Only a sent transfer can be verified");
    const std::string u = text(*user, "branchId");
    // Being an admin is not enough here: the user's own branch must be the destination, since that
    // is where the money is paid out.
    if (u.empty() || u != text(*t, "destinationBranchId")) return fail(res, 403, "Only the destination branch can release this transfer");
    if (!pinAccepted(*user, body(req), res)) return;
    (*t)["status"] = "RECEIVED";
    (*t)["verifiedById"] = (*user)["id"];
    (*t)["verifiedByName"] = (*user)["name"];
    (*t)["verifiedAt"] = demo.nowIso();
    demo.audit(*user, "VERIFY_TRANSACTION", text(*t, "txId") + " paid out at " + text(*user, "branchName"));
    ok(res, view(demo, *t), "Transaction verified");
  });
});

}  // namespace

// These wrappers give other route files the same view and arrivals as the routes above. They take
// no lock themselves, so the caller must already hold demo.lock.
Json transactionView(Demo &demo, const Json &item) { return view(demo, item); }
void catchUpTransfers(Demo &demo) { catchUpArrivals(demo); }
