/*
 * Manages staff accounts: listing, adding, editing, resetting credentials and unlocking. At
 * registration the staff records are merged into the users list, so from then on these routes work
 * on the same records as sign-in. Each handler takes the demo lock, checks the caller's role, and,
 * where the path names an account, gets it through target, which applies the same scope rule as
 * the listing. Input is checked before a record is written, and each change ends with an audit
 * entry.
 */
#include "demo.h"

#include <cctype>

namespace {

bool isStaff(const Json &u) { return hasRole(u, {"MANAGER", "AGENT"}); }

// Which staff accounts a caller looks after: all (platform), the organization's (administrator),
// or the own branch's (manager).
bool staffInScope(const Json &caller, const Json &staff) {
  // Administrators are not staff, so none of these routes can list or change an administrator
  // account, not even the caller's own.
  if (!isStaff(staff)) return false;
  if (hasRole(caller, {"SUPER_ADMIN"})) return true;
  if (text(caller, "organizationId") != text(staff, "organizationId")) return false;
  if (hasRole(caller, {"ADMIN"})) return true;
  const std::string branch = text(caller, "branchId");
  // A manager is in their own scope even without a branch. The empty check keeps a manager with no
  // branch from matching all staff who have none either.
  return text(staff, "id") == text(caller, "id") || (!branch.empty() && text(staff, "branchId") == branch);
}

Json agentView(Demo &demo, const Json &u) {
  // Counts by scanning all transactions for each account shown, so listing costs accounts times
  // transactions. Cancelled transactions count too.
  int txCount = 0;
  for (const auto &t : demo.list("transactions"))
    if (text(t, "createdById") == text(u, "id")) ++txCount;
  Json v = {{"id", u["id"]}, {"name", u["name"]}};
  for (const char *k : {"phone", "email"})
    if (u.contains(k)) v[k] = u[k];
  v["role"] = u["role"];
  v["isActive"] = u.value("isActive", true);
  for (const char *k : {"lastLogin", "branchId", "branchName", "organizationName"})
    if (u.contains(k)) v[k] = u[k];
  v["txCount"] = txCount;
  v["failedLoginAttempts"] = u.value("failedLoginAttempts", 0);
  v["pinFailedAttempts"] = u.value("pinFailedAttempts", 0);
  // Fields are copied by name, so the password and PIN stay out of the reply; the client only
  // learns whether a PIN exists.
  v["pinNotSet"] = text(u, "pin").empty();
  return v;
}

// Looks through the users of every organization, not just the caller's. `except` is the id of the
// account being edited, so that keeping its own number is no clash; a new account passes "".
bool phoneTaken(Demo &demo, const std::string &phone, const std::string &except) {
  for (const auto &u : demo.list("users"))
    if (text(u, "phone") == phone && text(u, "id") != except) return true;
  return false;
}

// Staff sign in with their phone number; the client's user record also needs an e-mail address.
std::string staffEmail(Demo &demo, const std::string &name) {
  std::string base;
  // Each character that is not a letter or digit becomes a dot, so "mary ann" gives mary.ann.
  for (char c : lower(name)) base += std::isalnum(static_cast<unsigned char>(c)) ? c : '.';
  if (base.empty()) base = "staff";
  std::string email = base + "@staff.zarvo.demo";
  // Numbering starts at 2 and goes up until no user has that login: a second mary.ann becomes
  // mary.ann2, a third mary.ann3.
  for (int n = 2; demo.userByLogin(email); ++n) email = base + std::to_string(n) + "@staff.zarvo.demo";
  return email;
}

// The staff account of the path when the caller looks after it; nullptr after answering 404.
Json *target(Demo &demo, const Json &caller, const std::string &id, httplib::Response &res) {
  // An account outside the caller's scope gets the same 404 as an unknown id, so the reply does
  // not tell the two apart.
  Json *u = demo.userById(id);
  if (!u || !staffInScope(caller, *u)) {
    fail(res, 404, "Staff member not found");
    return nullptr;
  }
  return u;
}

// Points the account at a branch of its organization ("" for none); false when the branch is not one.
bool assignBranch(Demo &demo, Json &staff, const std::string &branchId) {
  // Both keys are removed together, because branchName is a stored copy of the branch's name and
  // would otherwise outlive the assignment.
  if (branchId.empty()) {
    staff.erase("branchId");
    staff.erase("branchName");
    return true;
  }
  const Json *b = demo.branchById(branchId);
  // Compares with the organizationId on the staff record itself, so a new account must have that
  // field set before this is called.
  if (!b || text(*b, "organizationId") != text(staff, "organizationId")) return false;
  staff["branchId"] = branchId;
  staff["branchName"] = (*b)["name"];
  return true;
}

DemoRoutes agentsRoutes("agents", [](Demo &demo) {
  // Staff accounts are users: they sign in, and /auth/me reads the same record.
  for (auto &s : demo.list("staff")) demo.list("users").push_back(s);
  // Leaves one copy of each account. With two, a change made through the users list would not show
  // in the other.
  demo.data.erase("staff");

  auto &s = demo.server;

  s.Get("/api/agents", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *caller = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN", "MANAGER"});
    if (!caller) return;
    Json out = Json::array();
    for (const auto &u : demo.list("users"))
      if (staffInScope(*caller, u)) out.push_back(agentView(demo, u));
    ok(res, out);
  });

  s.Post("/api/agents", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *callerPtr = requireRole(demo, req, res, {"ADMIN", "MANAGER"});
    if (!callerPtr) return;
    const Json caller = *callerPtr;  // the users list grows below
    const Json in = body(req);
    const std::string name = trim(text(in, "name")), phone = trim(text(in, "phone")), password = text(in, "password");
    const std::string roleText = text(in, "role");
    if (name.empty()) return fail(res, 400, "Name is required");
    if (password.size() < 8) return fail(res, 400, "Password must be at least 8 characters");
    if (roleText != "AGENT" && roleText != "MANAGER") return fail(res, 400, "Role must be AGENT or MANAGER");
    const bool admin = hasRole(caller, {"ADMIN"});
    // Managers can only add tellers; a manager role from them is refused here, before anything is
    // created.
    if (!admin && roleText != "AGENT") return fail(res, 403, "Only the CEO/Admin can add managers");
    if (!phone.empty() && phoneTaken(demo, phone, "")) return fail(res, 409, "This phone number is already in use");
    Json u = {{"id", demo.newId("st")}, {"name", name}, {"email", staffEmail(demo, name)}};
    if (!phone.empty()) u["phone"] = phone;
    u["password"] = password;
    u["role"] = roleText;
    u["organizationId"] = caller["organizationId"];
    u["organizationName"] = caller.value("organizationName", "");
    u["organizationVerified"] = caller.value("organizationVerified", false);
    // A manager's new teller works at the manager's branch.
    if (!assignBranch(demo, u, admin ? text(in, "branchId") : text(caller, "branchId"))) return fail(res, 400, "Branch not found");
    u["isActive"] = true;
    u["failedLoginAttempts"] = 0;
    u["pinFailedAttempts"] = 0;
    u["mustChangePassword"] = false;
    u["mustSetPin"] = true;
    // push_back may move the whole array, so callerPtr must not be used from here on; the audit
    // entry uses the copy.
    demo.list("users").push_back(u);
    demo.audit(caller, "CREATE_USER",
               name + " (" + roleText + ") added" + (u.contains("branchName") ? " to " + text(u, "branchName") : ""));
    ok(res, agentView(demo, u), "Staff member added");
  });

  // The pattern takes a single path segment, so the longer reset and unlock paths below do not
  // match it.
  s.Put(R"(/api/agents/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *caller = requireRole(demo, req, res, {"ADMIN", "MANAGER"});
    if (!caller) return;
    Json *u = target(demo, *caller, req.matches[1], res);
    if (!u) return;
    const Json in = body(req);
    const bool admin = hasRole(*caller, {"ADMIN"});
    // The mere presence of a key counts, even with an unchanged value. A manager's request must
    // therefore leave these four out, and isActive is what remains for it to change.
    for (const char *k : {"name", "phone", "role", "branchId"})
      if (in.contains(k) && !admin) return fail(res, 403, "Only the CEO/Admin can change this");
    // Check everything before changing anything, so a refused request changes nothing.
    const auto active = flag(in, "isActive");
    // A key that is present but gives no flag is refused instead of being ignored; from here on,
    // an isActive key means active holds a value.
    if (in.contains("isActive") && !active) return fail(res, 400, "isActive must be true or false");
    // This matters for managers, who are in their own scope; an administrator's own id already
    // ended in target's 404.
    if (active && !*active && text(*u, "id") == text(*caller, "id")) return fail(res, 400, "You cannot deactivate your own account");
    const std::string name = trim(text(in, "name")), phone = trim(text(in, "phone")), roleText = text(in, "role");
    if (in.contains("name") && name.empty()) return fail(res, 400, "Name is required");
    if (in.contains("role") && roleText != "AGENT" && roleText != "MANAGER") return fail(res, 400, "Role must be AGENT or MANAGER");
    if (!phone.empty() && phoneTaken(demo, phone, text(*u, "id"))) return fail(res, 409, "This phone number is already in use");
    // Changes go to a copy that replaces the record at the end, so a branch refused on the next
    // line leaves the stored account as it was.
    Json updated = *u;
    if (in.contains("branchId") && !assignBranch(demo, updated, text(in, "branchId"))) return fail(res, 400, "Branch not found");
    if (in.contains("name")) updated["name"] = name;
    if (in.contains("phone")) {
      if (phone.empty())
        updated.erase("phone");
      else
        updated["phone"] = phone;
    }
    if (in.contains("role")) updated["role"] = roleText;
    if (active) updated["isActive"] = *active;
    *u = updated;
    // A body of only {"isActive": false} is reported as " deactivated"; with a name beside it the
    // text is " updated".
    std::string what = in.contains("isActive") && in.size() == 1 ? (*active ? " activated" : " deactivated") : " updated";
    demo.audit(*caller, "UPDATE_USER", text(*u, "name") + what);
    ok(res, nullptr, "Staff member" + what);
  });

  s.Put(R"(/api/agents/([^/]+)/reset-password)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *caller = requireRole(demo, req, res, {"ADMIN"});
    if (!caller) return;
    Json *u = target(demo, *caller, req.matches[1], res);
    if (!u) return;
    const std::string password = text(body(req), "newPassword");
    if (password.size() < 8) return fail(res, 400, "Password must be at least 8 characters");
    (*u)["password"] = password;
    demo.audit(*caller, "RESET_PASSWORD", "Password reset for " + text(*u, "name"));
    ok(res, nullptr, "Password reset");
  });

  s.Put(R"(/api/agents/([^/]+)/reset-pin)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *caller = requireRole(demo, req, res, {"ADMIN"});
    if (!caller) return;
    Json *u = target(demo, *caller, req.matches[1], res);
    if (!u) return;
    // With the key gone, agentView reports pinNotSet as true. The counter goes back to 0 as well,
    // so old failures do not count against the next PIN.
    u->erase("pin");
    (*u)["pinFailedAttempts"] = 0;
    demo.audit(*caller, "RESET_PIN", "Transaction PIN reset for " + text(*u, "name"));
    ok(res, nullptr, "Transaction PIN reset");
  });

  // Clears the sign-in counter only; pinFailedAttempts stays until the PIN is reset. Unlike the
  // two resets, this is open to managers for staff in their scope.
  s.Put(R"(/api/agents/([^/]+)/unlock)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *caller = requireRole(demo, req, res, {"ADMIN", "MANAGER"});
    if (!caller) return;
    Json *u = target(demo, *caller, req.matches[1], res);
    if (!u) return;
    (*u)["failedLoginAttempts"] = 0;
    demo.audit(*caller, "UNLOCK_USER", text(*u, "name") + " unlocked");
    ok(res, nullptr, text(*u, "name") + " unlocked");
  });
});

}  // namespace
