/*
 * Runs the branch routes: the branches themselves, their opening balances and expenses, and the
 * supplies of money between them. No closing balance is stored; balancesOf derives it from
 * openings, supplies, expenses and transactions each time a branch is shown, so a handler only has
 * to write its record. Handlers hold the demo lock throughout, check the role, then the
 * organization, then, where it matters, the caller's own branch. A supply starts as PENDING and is
 * decided once, by confirm, reject or cancel.
 */
#include "demo.h"

#include <algorithm>
#include <map>

namespace {

// Running sums for one currency of one branch. An empty opening means none was entered, which
// differs from an opening of 0; moved records that at least one supply, expense or transaction
// touched the currency.
struct Figures {
  std::optional<double> opening;
  std::optional<std::string> notes;
  double supplyIn = 0, supplyOut = 0, expenses = 0, moneyIn = 0, moneyOut = 0;
  bool moved = false;
};

// A platform administrator passes for records of any organization; other callers need the same
// organizationId.
bool sameOrganization(const Json &user, const Json &record) {
  return hasRole(user, {"SUPER_ADMIN"}) || text(user, "organizationId") == text(record, "organizationId");
}

// The figures are worked out from the records on every request, so each action shows at once.
Json balancesOf(Demo &demo, const Json &branch) {
  const std::string id = text(branch, "id");
  std::map<std::string, Figures> by;
  for (const auto &o : branch.value("openingBalances", Json::array())) {
    Figures &f = by[text(o, "currency")];
    f.opening = number(o, "amount").value_or(0);
    if (o.contains("notes")) f.notes = text(o, "notes");
  }
  for (const auto &s : demo.list("supplies")) {
    // Pending, rejected and cancelled supplies count on neither side, so money leaves the sender
    // and reaches the receiver at the same moment, on confirmation.
    if (text(s, "status") != "CONFIRMED") continue;
    const double amount = number(s, "amount").value_or(0);
    if (text(s, "fromBranchId") == id) by[text(s, "currency")].supplyOut += amount, by[text(s, "currency")].moved = true;
    if (text(s, "toBranchId") == id) by[text(s, "currency")].supplyIn += amount, by[text(s, "currency")].moved = true;
  }
  for (const auto &e : demo.list("expenses"))
    if (text(e, "branchId") == id) {
      // The map creates a zeroed entry on first use, so a currency appears as soon as one record
      // mentions it.
      Figures &f = by[text(e, "currency")];
      f.expenses += number(e, "amount").value_or(0);
      f.moved = true;
    }
  for (const auto &t : demo.list("transactions")) {
    const std::string status = text(t, "status");
    const double amount = number(t, "amount").value_or(0);
    // The sending branch takes in amount plus fee as soon as the transfer exists, and a cancelled
    // transfer drops out again by itself.
    if (text(t, "branchId") == id && status != "CANCELLED") {
      Figures &f = by[text(t, "currency")];
      f.moneyIn += amount + number(t, "fee").value_or(0);
      f.moved = true;
    }
    // The destination pays out the amount without the fee, and only once the transfer is RECEIVED.
    // For 100 with a fee of 5, the sender shows 105 in and the destination 100 out.
    if (text(t, "destinationBranchId") == id && status == "RECEIVED") {
      Figures &f = by[text(t, "currency")];
      f.moneyOut += amount;
      f.moved = true;
    }
  }
  // SSP and USD come first, in that order; other currencies found in the records follow in the
  // map's sorted order.
  std::vector<std::string> order;
  for (const char *c : {"SSP", "USD"})
    if (by.count(c)) order.push_back(c);
  for (const auto &[c, f] : by)
    if (!isCurrency(c)) order.push_back(c);
  Json out = Json::array();
  for (const auto &c : order) {
    const Figures &f = by[c];
    if (!f.opening && !f.moved) continue;
    Json b = {{"currency", c}, {"openingBalance", f.opening.value_or(0)}};
    if (f.notes) b["openingBalanceNotes"] = *f.notes;
    b["supplyIn"] = f.supplyIn;
    b["supplyOut"] = f.supplyOut;
    b["expensesTotal"] = f.expenses;
    b["moneyIn"] = f.moneyIn;
    b["moneyOut"] = f.moneyOut;
    // Opening 1000, supplies 200 in and 50 out, expenses 30, money 105 in and 80 out close at
    // 1145.
    b["closingBalance"] = f.opening.value_or(0) + f.supplyIn - f.supplyOut - f.expenses + f.moneyIn - f.moneyOut;
    out.push_back(b);
  }
  return out;
}

// Does not look at isActive, so deactivated staff still count and still keep a branch from being
// deleted.
int agentCount(Demo &demo, const std::string &branchId) {
  int n = 0;
  for (const auto &u : demo.list("users"))
    if (text(u, "branchId") == branchId && hasRole(u, {"MANAGER", "AGENT"})) ++n;
  return n;
}

// A transfer whose two ends are the same branch counts once. Cancelled transfers count as well,
// although balancesOf leaves them out.
int transferCount(Demo &demo, const std::string &branchId) {
  int n = 0;
  for (const auto &t : demo.list("transactions"))
    if (text(t, "branchId") == branchId || text(t, "destinationBranchId") == branchId) ++n;
  return n;
}

// Each view scans users, transactions, supplies and expenses, so listing branches repeats those
// scans for every branch.
Json branchView(Demo &demo, const Json &b) {
  Json v = {{"id", b["id"]}, {"name", b["name"]}};
  for (const char *k : {"city", "phone"})
    if (b.contains(k)) v[k] = b[k];
  v["isActive"] = b.value("isActive", true);
  if (b.contains("createdAt")) v["createdAt"] = b["createdAt"];
  v["agentCount"] = agentCount(demo, text(b, "id"));
  v["txCount"] = transferCount(demo, text(b, "id"));
  v["balances"] = balancesOf(demo, b);
  return v;
}

std::string branchName(Demo &demo, const std::string &id) {
  const Json *b = demo.branchById(id);
  return b ? text(*b, "name") : std::string();
}

Json expenseView(Demo &demo, const Json &e) {
  Json v = {{"id", e["id"]}, {"branchId", e["branchId"]}};
  // When the branch cannot be found, branchName is left out here, whereas supplyView sends an
  // empty name.
  if (auto name = branchName(demo, text(e, "branchId")); !name.empty()) v["branchName"] = name;
  v["amount"] = e["amount"];
  v["currency"] = e["currency"];
  for (const char *k : {"description", "createdByName", "createdAt"})
    if (e.contains(k)) v[k] = e[k];
  return v;
}

Json supplyView(Demo &demo, const Json &s) {
  Json v = {{"id", s["id"]},
            {"fromBranchId", s["fromBranchId"]},
            {"fromBranchName", branchName(demo, text(s, "fromBranchId"))},
            {"toBranchId", s["toBranchId"]},
            {"toBranchName", branchName(demo, text(s, "toBranchId"))},
            {"amount", s["amount"]},
            {"currency", s["currency"]}};
  if (s.contains("notes")) v["notes"] = s["notes"];
  v["status"] = s["status"];
  for (const char *k : {"createdByName", "createdAt"})
    if (s.contains(k)) v[k] = s[k];
  return v;
}

// Order for std::stable_sort on ISO time texts; records with the same time keep their stored
// order.
bool newestFirst(const Json &a, const Json &b) { return text(a, "createdAt") > text(b, "createdAt"); }

// Ignores case, and trims the stored name but not `name`, so callers trim it first. Names need to
// be unique only within one organization, and `except` leaves out the branch being renamed.
bool nameTaken(Demo &demo, const std::string &org, const std::string &name, const std::string &except) {
  for (const auto &b : demo.list("branches"))
    if (text(b, "organizationId") == org && text(b, "id") != except && lower(trim(text(b, "name"))) == lower(name)) return true;
  return false;
}

// The branch of the path when the caller's organization owns it; nullptr after answering 404.
Json *ownBranch(Demo &demo, const Json &user, const std::string &id, httplib::Response &res) {
  // A branch of another organization gets the same 404 as an unknown id.
  Json *b = demo.branchById(id);
  if (!b || !sameOrganization(user, *b)) {
    fail(res, 404, "Branch not found");
    return nullptr;
  }
  return b;
}

// A manager may act only for their own branch; an administrator for every branch of the organization.
bool mayRunBranch(const Json &user, const Json &branch) { return hasRole(user, {"ADMIN"}) || text(user, "branchId") == text(branch, "id"); }

DemoRoutes branchesRoutes("branches", [](Demo &demo) {
  auto &s = demo.server;

  s.Get("/api/branches", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    Json out = Json::array();
    for (const auto &b : demo.list("branches"))
      if (sameOrganization(*user, b)) out.push_back(branchView(demo, b));
    ok(res, out);
  });

  s.Post("/api/branches", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN"});
    if (!user) return;
    const std::string name = trim(text(body(req), "name"));
    if (name.empty()) return fail(res, 400, "Branch name is required");
    const std::string org = text(*user, "organizationId");
    if (nameTaken(demo, org, name, "")) return fail(res, 409, "A branch named " + name + " already exists");
    // With no openings and no records yet, the new branch is returned with an empty balances list.
    Json b = {{"id", demo.newId("br")}, {"organizationId", org},      {"name", name},
              {"isActive", true},       {"createdAt", demo.nowIso()}, {"openingBalances", Json::array()}};
    demo.list("branches").push_back(b);
    demo.audit(*user, "CREATE_BRANCH", name);
    ok(res, branchView(demo, b), "Branch created");
  });

  s.Put(R"(/api/branches/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN"});
    if (!user) return;
    Json *b = ownBranch(demo, *user, req.matches[1], res);
    if (!b) return;
    const Json in = body(req);
    std::vector<std::string> changes;
    if (in.contains("name")) {
      const std::string name = trim(text(in, "name"));
      if (name.empty()) return fail(res, 400, "Branch name is required");
      // Passing the branch's own id lets a rename that only changes upper and lower case go
      // through.
      if (nameTaken(demo, text(*b, "organizationId"), name, text(*b, "id")))
        return fail(res, 409, "A branch named " + name + " already exists");
      if (name != text(*b, "name")) changes.push_back(text(*b, "name") + " renamed to " + name);
      (*b)["name"] = name;
    }
    if (in.contains("isActive")) {
      const auto active = flag(in, "isActive");
      if (!active) return fail(res, 400, "isActive must be true or false");
      if (*active != b->value("isActive", true)) changes.push_back(text(*b, "name") + (*active ? " activated" : " deactivated"));
      (*b)["isActive"] = *active;
    }
    // Only real differences were collected, so sending the current name again writes no audit
    // entry. A rename and a switch of isActive in one request give two.
    for (const auto &c : changes) demo.audit(*user, "UPDATE_BRANCH", c);
    ok(res, branchView(demo, *b), "Branch updated");
  });

  s.Delete(R"(/api/branches/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN"});
    if (!user) return;
    Json *b = ownBranch(demo, *user, req.matches[1], res);
    if (!b) return;
    const std::string id = text(*b, "id");
    // Staff and transactions refer to a branch by id and would be left pointing at nothing.
    if (agentCount(demo, id) > 0 || transferCount(demo, id) > 0)
      return fail(res, 400, "Only branches with no agents and no transactions can be deleted. Deactivate this branch instead.");
    // Copied before the erase, because b points into the array and does not refer to this branch
    // afterwards.
    const std::string name = text(*b, "name");
    Json &branches = demo.list("branches");
    // Searches again by id because erase needs an iterator, and b is a plain pointer.
    branches.erase(std::find_if(branches.begin(), branches.end(), [&](const Json &x) { return text(x, "id") == id; }));
    demo.audit(*user, "DELETE_BRANCH", name);
    ok(res, nullptr, "Branch deleted");
  });

  s.Post(R"(/api/branches/([^/]+)/opening-balance)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN"});
    if (!user) return;
    Json *b = ownBranch(demo, *user, req.matches[1], res);
    if (!b) return;
    const Json in = body(req);
    const auto amount = number(in, "amount");
    const std::string currency = text(in, "currency");
    // Zero is allowed here, unlike for expenses and supplies, since a branch can open with an
    // empty till.
    if (!amount || *amount < 0) return fail(res, 400, "A valid amount (0 or more) is required");
    if (!isCurrency(currency)) return fail(res, 400, "Currency must be SSP or USD");
    Json &openings = (*b)["openingBalances"];
    if (!openings.is_array()) openings = Json::array();
    // There is one opening per currency, and saving replaces the whole entry: a request without
    // notes clears the earlier ones.
    Json entry = {{"currency", currency}, {"amount", *amount}, {"notes", trim(text(in, "notes"))}};
    if (Json *old = findById(openings, currency, "currency"))
      *old = entry;
    else
      openings.push_back(entry);
    demo.audit(*user, "SET_OPENING_BALANCE", text(*b, "name") + " · " + formatMoney(currency, *amount));
    ok(res, nullptr, "Opening balance saved");
  });

  s.Get(R"(/api/branches/([^/]+)/expenses)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER"});
    if (!user) return;
    Json *b = ownBranch(demo, *user, req.matches[1], res);
    if (!b) return;
    // ownBranch lets through any branch of the organization, so a manager needs this second check.
    if (!mayRunBranch(*user, *b)) return fail(res, 403, "You can only see the expenses of your own branch.");
    std::vector<Json> items;
    for (const auto &e : demo.list("expenses"))
      if (text(e, "branchId") == text(*b, "id")) items.push_back(expenseView(demo, e));
    std::stable_sort(items.begin(), items.end(), newestFirst);
    ok(res, Json(items));
  });

  s.Post(R"(/api/branches/([^/]+)/expenses)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER"});
    if (!user) return;
    Json *b = ownBranch(demo, *user, req.matches[1], res);
    if (!b) return;
    if (!mayRunBranch(*user, *b)) return fail(res, 403, "You can only record expenses for your own branch.");
    const Json in = body(req);
    const auto amount = number(in, "amount");
    const std::string currency = text(in, "currency");
    if (!amount || *amount <= 0) return fail(res, 400, "A valid amount greater than 0 is required");
    if (!isCurrency(currency)) return fail(res, 400, "Currency must be SSP or USD");
    Json e = {{"id", demo.newId("ex")}, {"branchId", (*b)["id"]}, {"amount", *amount}, {"currency", currency}};
    // A blank description is not stored, and the view and the audit text then leave it out.
    if (auto d = trim(text(in, "description")); !d.empty()) e["description"] = d;
    e["createdById"] = (*user)["id"];
    e["createdByName"] = (*user)["name"];
    e["createdAt"] = demo.nowIso();
    // Storing the record is enough to lower the closing balance; balancesOf finds it by branchId
    // on the next read.
    demo.list("expenses").push_back(e);
    demo.audit(*user, "RECORD_EXPENSE",
               formatMoney(currency, *amount) + " at " + text(*b, "name") +
                   (e.contains("description") ? " · " + text(e, "description") : ""));
    ok(res, nullptr, "Expense recorded");
  });

  s.Get("/api/branches/supplies", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER"});
    if (!user) return;
    const bool manager = hasRole(*user, {"MANAGER"});
    const std::string mine = text(*user, "branchId");
    std::vector<Json> items;
    for (const auto &sp : demo.list("supplies")) {
      if (!sameOrganization(*user, sp)) continue;
      // A manager sees supplies their branch sends or receives; an administrator sees the whole
      // organization's.
      if (manager && text(sp, "fromBranchId") != mine && text(sp, "toBranchId") != mine) continue;
      items.push_back(supplyView(demo, sp));
    }
    std::stable_sort(items.begin(), items.end(), newestFirst);
    ok(res, Json(items));
  });

  s.Post("/api/branches/supplies", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"MANAGER"});
    if (!user) return;
    const Json in = body(req);
    // The sender is taken from the caller's account, not from the body, so a manager can only send
    // from their own branch.
    const std::string from = text(*user, "branchId"), to = text(in, "toBranchId");
    if (from.empty()) return fail(res, 400, "You are not assigned to a branch.");
    const Json *dest = demo.branchById(to);
    if (!dest || !sameOrganization(*user, *dest)) return fail(res, 400, "Select a destination branch");
    if (to == from) return fail(res, 400, "A branch cannot supply itself");
    const auto amount = number(in, "amount");
    const std::string currency = text(in, "currency");
    if (!amount || *amount <= 0) return fail(res, 400, "A valid amount greater than 0 is required");
    if (!isCurrency(currency)) return fail(res, 400, "Currency must be SSP or USD");
    Json sp = {{"id", demo.newId("sp")}, {"organizationId", (*user)["organizationId"]},
               {"fromBranchId", from},   {"toBranchId", to},
               {"amount", *amount},      {"currency", currency}};
    if (auto n = trim(text(in, "notes")); !n.empty()) sp["notes"] = n;
    // Changes no balance yet; only the receiver's confirmation does.
    sp["status"] = "PENDING";
    sp["createdById"] = (*user)["id"];
    sp["createdByName"] = (*user)["name"];
    sp["createdAt"] = demo.nowIso();
    demo.list("supplies").push_back(sp);
    demo.audit(*user, "REQUEST_SUPPLY", formatMoney(currency, *amount) + " from " + branchName(demo, from) + " to " + text(*dest, "name"));
    ok(res, nullptr, "Supply request sent");
  });

  // Confirm and reject belong to the receiving branch, cancel to the sending one.
  struct Decision {
    // path is the last URL segment and also the verb in the 403 text; side is the supply field
    // naming the branch that may decide.
    const char *path, *status, *side, *action, *message;
  };
  for (const Decision d : {Decision{"confirm", "CONFIRMED", "toBranchId", "CONFIRM_SUPPLY", "Supply confirmed"},
                           Decision{"reject", "REJECTED", "toBranchId", "REJECT_SUPPLY", "Supply rejected"},
                           Decision{"cancel", "CANCELLED", "fromBranchId", "CANCEL_SUPPLY", "Supply cancelled"}}) {
    // d is captured by value because the loop variable is gone after each round while the handler
    // lives on with the server. The copied pointers stay valid, as they point to string literals.
    s.Put(std::string(R"(/api/branches/supplies/([^/]+)/)") + d.path, [&demo, d](const httplib::Request &req, httplib::Response &res) {
      std::lock_guard<std::mutex> g(demo.lock);
      Json *user = requireRole(demo, req, res, {"MANAGER"});
      if (!user) return;
      Json *sp = findById(demo.list("supplies"), req.matches[1]);
      if (!sp || !sameOrganization(*user, *sp)) return fail(res, 404, "Supply not found");
      // For confirm and reject this compares the caller's branch with toBranchId, for cancel with
      // fromBranchId. A manager of the organization from the other side gets a 403, not a 404.
      if (text(*sp, d.side) != text(*user, "branchId"))
        return fail(res, 403,
                    std::string("Only the ") + (std::string(d.side) == "toBranchId" ? "receiving" : "sending") + " branch can " + d.path +
                        " this supply.");
      // Only a PENDING supply can change, and the lock is held, so of two competing decisions the
      // first wins and the second gets this 400.
      if (text(*sp, "status") != "PENDING") return fail(res, 400, "This supply is no longer pending");
      (*sp)["status"] = d.status;
      (*sp)["decidedAt"] = demo.nowIso();
      demo.audit(*user, d.action,
                 formatMoney(text(*sp, "currency"), number(*sp, "amount").value_or(0)) + " from " +
                     branchName(demo, text(*sp, "fromBranchId")) + " to " + branchName(demo, text(*sp, "toBranchId")));
      ok(res, nullptr, d.message);
    });
  }
});

}  // namespace
