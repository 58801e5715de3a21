/*
 * Gives the platform administrator control over organizations and shops: listing, approving,
 * verifying, switching off, holding funds and deleting, as well as turning off a user's two-factor
 * sign-in. Setting an organization's logo is also open to its own administrators. Actions on one
 * record mostly go through onRecord, which takes the lock, checks the role, finds the record and
 * hands the handler live references into the lists. Some facts about an organization or shop are
 * repeated on user records, so handlers that change them update both places. Handlers that delete
 * copy what they need first, because erasing moves list elements.
 */
#include "demo.h"

#include <algorithm>

namespace {

// Scans the whole list on each call; organizationView does this three times for every organization
// shown.
int countWhere(Demo &demo, const char *list, const char *key, const std::string &value) {
  int n = 0;
  for (const auto &item : demo.list(list))
    if (text(item, key) == value) ++n;
  return n;
}

// Builds the answer field by field, so anything not named here stays on the server. Optional
// fields are left out when absent rather than sent as null.
Json organizationView(Demo &demo, const Json &o) {
  const std::string id = text(o, "id");
  Json v = {{"id", o["id"]}, {"name", o["name"]}, {"isActive", o.value("isActive", true)}};
  for (const char *k : {"createdAt", "ownerName", "ownerEmail"})
    if (o.contains(k)) v[k] = o[k];
  v["branchCount"] = countWhere(demo, "branches", "organizationId", id);
  // The past counts stand for records that are not in the lists and are added to the live ones: 12
  // users present and a pastUserCount of 300 show as 312.
  v["userCount"] = countWhere(demo, "users", "organizationId", id) + o.value("pastUserCount", 0);
  v["txCount"] = countWhere(demo, "transactions", "organizationId", id) + o.value("pastTxCount", 0);
  v["verified"] = o.value("verified", false);
  for (const char *k : {"verificationStatus", "verificationNote"})
    if (o.contains(k)) v[k] = o[k];
  return v;
}

// The keys here are in snake case, unlike those of organizationView, and clients depend on these
// exact names. Only active links are counted, and a link without isActive counts as active.
Json shopView(const Json &s) {
  int linked = 0;
  for (const auto &l : s.value("links", Json::array()))
    if (l.value("isActive", true)) ++linked;
  Json v = {{"id", s["id"]}, {"name", s["name"]}, {"pay_id", s["payId"]}, {"is_active", s.value("isActive", true)}};
  if (s.contains("ownerEmail")) v["owner_email"] = s["ownerEmail"];
  v["linked_business_count"] = linked;
  v["payment_count"] = s.value("paymentCount", 0);
  if (s.contains("integrationKey")) v["integration_key"] = s["integrationKey"];
  v["withdrawal_suspended"] = s.value("withdrawalSuspended", false);
  v["withdrawal_holds"] = s.value("withdrawalHolds", Json::array());
  v["verified"] = s.value("verified", false);
  return v;
}

// Removes every element of a list whose key holds the value.
void eraseWhere(Json &list, const char *key, const std::string &value) {
  // remove_if moves the kept elements forward and erase cuts off the rest, so pointers and
  // references into the list must not be used afterwards. The list must be an array.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Json &x) { return text(x, key) == value; }), list.end());
}

// f receives the stored user and may change it, but must not add or remove users while the loop
// runs.
void forUsersOf(Demo &demo, const std::string &org, const std::function<void(Json &)> &f) {
  for (auto &u : demo.list("users"))
    if (text(u, "organizationId") == org) f(u);
}

// Can be null, so callers must test the result.
Json *shopOwner(Demo &demo, const Json &shop) { return demo.userById(text(shop, "ownerId")); }

using Handler = std::function<void(Demo &, Json &user, Json &record, const httplib::Request &, httplib::Response &)>;

// A platform-administrator action on the organization or shop named by the path.
void onRecord(Demo &demo, const std::string &method, const std::string &pattern, const char *list, const char *missing, Handler h) {
  // The pattern must have the record's id as its first group. list and missing are kept as bare
  // pointers, which works because the callers pass string literals; h is copied into the wrapper.
  // The handler runs with the lock held and must not take it again.
  auto wrapped = [&demo, list, missing, h](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN"});
    if (!user) return;
    Json *record = findById(demo.list(list), req.matches[1]);
    if (!record) return fail(res, 404, missing);
    h(demo, *user, *record, req, res);
  };
  // Anything other than "PUT" is registered as DELETE.
  if (method == "PUT")
    demo.server.Put(pattern, wrapped);
  else
    demo.server.Delete(pattern, wrapped);
}

DemoRoutes organizationsRoutes("organizations", [](Demo &demo) {
  auto &s = demo.server;
  // A group of [^/]+ cannot cross a slash, so the plain organization pattern does not match a path
  // of the form shops/id, and the two kinds of record stay apart whatever the order of
  // registration.
  const char *org = R"(/api/organizations/([^/]+))";
  const char *shop = R"(/api/organizations/shops/([^/]+))";

  s.Get("/api/organizations", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"SUPER_ADMIN"})) return;
    Json out = Json::array();
    for (const auto &o : demo.list("organizations")) out.push_back(organizationView(demo, o));
    ok(res, out);
  });

  s.Get("/api/organizations/shops", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"SUPER_ADMIN"})) return;
    Json out = Json::array();
    for (const auto &sh : demo.list("shops")) out.push_back(shopView(sh));
    ok(res, out);
  });

  s.Get("/api/organizations/users/lookup", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"SUPER_ADMIN"})) return;
    const std::string email = trim(param(req, "email"));
    // Without an @ the login lookup is not even tried, so a sign-in name of another kind gets the
    // same answer as an unknown email.
    Json *u = email.find('@') == std::string::npos ? nullptr : demo.userByLogin(email);
    if (!u) return fail(res, 404, "No account found with that email");
    Json v = {{"id", (*u)["id"]}, {"name", (*u)["name"]}, {"email", (*u)["email"]}, {"role", (*u)["role"]}};
    for (const char *k : {"organizationName", "merchantName"})
      if (u->contains(k)) v[k] = (*u)[k];
    const bool on = u->value("totpEnabled", false);
    v["totpEnabled"] = on;
    // Only the number of codes is sent, never the codes themselves, and it is 0 while two-factor
    // sign-in is off.
    v["backupCodesRemaining"] = on && (*u)["backupCodes"].is_array() ? (*u)["backupCodes"].size() : 0;
    ok(res, v);
  });

  s.Put(R"(/api/organizations/users/([^/]+)/disable-2fa)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *admin = requireRole(demo, req, res, {"SUPER_ADMIN"});
    if (!admin) return;
    Json *u = demo.userById(req.matches[1]);
    if (!u) return fail(res, 404, "User not found");
    (*u)["totpEnabled"] = false;
    // Secret and codes go together with the flag, so nothing from the old set-up is left on the
    // record if the user turns two-factor sign-in on again.
    u->erase("totpSecret");
    u->erase("backupCodes");
    demo.audit(*admin, "DISABLE_2FA", "Two-factor sign-in turned off for " + text(*u, "email"));
    ok(res, nullptr, "Two-factor authentication disabled");
  });

  s.Put(R"(/api/organizations/([^/]+)/logo)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN"});
    if (!user) return;
    Json *o = demo.organizationById(req.matches[1]);
    // An ADMIN may change only their own organization and gets the same 404 for another one as for
    // an unknown id. A SUPER_ADMIN passes for any.
    if (!o || (hasRole(*user, {"ADMIN"}) && text(*user, "organizationId") != text(*o, "id")))
      return fail(res, 404, "Organization not found");
    if (!req.has_file("logo") || req.get_file_value("logo").content.empty()) return fail(res, 400, "Choose an image to upload");
    const std::string name = storeImage(demo, "logos", req.get_file_value("logo"), "org-logo");
    if (name.empty()) return fail(res, 400, "The logo must be a PNG, JPEG, GIF or WebP image of at most 5 MB");
    (*o)["logo"] = name;
    // Each user of the organization carries a copy of the logo name, which would go on pointing to
    // the old image without this step.
    forUsersOf(demo, text(*o, "id"), [&](Json &u) { u["organizationLogo"] = name; });
    ok(res, {{"logoUrl", "/uploads/logos/" + name}}, "Logo updated");
  });

  onRecord(demo, "DELETE", org, "organizations", "Organization not found", [](Demo &d, Json &user, Json &o, auto &, auto &res) {
    // Everything of the organization goes with it, as the confirmation dialog says. The erasing
    // moves list elements, so nothing is read through the references afterwards.
    const Json me = user;
    // Real copies, not references: o and user may refer to other elements as soon as the first
    // list has been thinned out.
    const std::string id = text(o, "id"), name = text(o, "name");
    for (const char *list : {"branches", "users", "transactions", "supplies", "fraud_alerts", "audit_logs", "kyc_links"})
      eraseWhere(d.list(list), "organizationId", id);
    for (auto &sh : d.list("shops")) {
      Json &links = sh["links"];
      // Shops themselves stay and lose only their link to this organization. The test skips shops
      // without links, for which operator[] has just created a null.
      if (links.is_array()) eraseWhere(links, "organizationId", id);
    }
    eraseWhere(d.list("organizations"), "id", id);
    // Logged after audit_logs has been swept, so the record of the deletion is not caught by the
    // sweep.
    d.audit(me, "DELETE_ORGANIZATION", name);
    ok(res, nullptr, "Organization deleted");
  });

  onRecord(demo, "PUT", std::string(org) + "/toggle-active", "organizations", "Organization not found",
           [](Demo &d, Json &user, Json &o, auto &, auto &res) {
             // A missing isActive counts as active, so the first toggle on such a record switches
             // it off. The log line then reads the new value.
             o["isActive"] = !o.value("isActive", true);
             d.audit(user, "UPDATE_ORGANIZATION", text(o, "name") + (o["isActive"].get<bool>() ? " activated" : " deactivated"));
             ok(res, nullptr, "Organization updated");
           });

  onRecord(demo, "PUT", std::string(org) + "/verify", "organizations", "Organization not found",
           [](Demo &d, Json &user, Json &o, auto &, auto &res) {
             const bool verified = !o.value("verified", false);
             o["verified"] = verified;
             // The flag is repeated on the organization's users and has to change there in the
             // same step.
             forUsersOf(d, text(o, "id"), [&](Json &u) { u["organizationVerified"] = verified; });
             d.audit(user, verified ? "VERIFY_ORGANIZATION" : "UNVERIFY_ORGANIZATION", text(o, "name"));
             ok(res, nullptr, "Organization updated");
           });

  onRecord(demo, "PUT", std::string(org) + "/decide", "organizations", "Organization not found",
           [](Demo &d, Json &user, Json &o, const httplib::Request &req, httplib::Response &res) {
             const Json in = body(req);
             // The reason is trimmed, so one made of blanks only is treated as missing.
             const std::string decision = text(in, "decision"), reason = trim(text(in, "reason"));
             if (decision == "APPROVE") {
               o["verificationStatus"] = "APPROVED";
               // An organization can be approved after a rejection; the old reason must not stay
               // next to the new status.
               o.erase("verificationNote");
               d.audit(user, "APPROVE_ORGANIZATION", text(o, "name"));
               return ok(res, nullptr, text(o, "name") + " approved");
             }
             if (decision != "REJECT") return fail(res, 400, "decision must be APPROVE or REJECT");
             // Both refusals come before the first write, so a bad request leaves status and note
             // as they were.
             if (reason.empty()) return fail(res, 400, "A reason is required to reject a registration");
             o["verificationStatus"] = "REJECTED";
             o["verificationNote"] = reason;
             d.audit(user, "REJECT_ORGANIZATION", text(o, "name") + ": " + reason);
             ok(res, nullptr, text(o, "name") + " rejected");
           });

  onRecord(demo, "DELETE", shop, "shops", "Business not found", [](Demo &d, Json &user, Json &sh, auto &, auto &res) {
    // The shop's sign-in and its agency links go; its payment history stays with the organizations.
    const Json me = user;  // erasing moves the list elements
    const std::string id = text(sh, "id"), name = text(sh, "name"), owner = text(sh, "ownerId");
    // With an empty owner id the comparison could hit user records that have no id, so the step is
    // skipped. Erasing a user may shift the administrator's own record, hence the copy in me.
    if (!owner.empty()) eraseWhere(d.list("users"), "id", owner);
    eraseWhere(d.list("shops"), "id", id);
    d.audit(me, "DELETE_SHOP", name);
    ok(res, nullptr, name + " deleted");
  });

  onRecord(demo, "PUT", std::string(shop) + "/toggle-active", "shops", "Business not found",
           [](Demo &d, Json &user, Json &sh, auto &, auto &res) {
             sh["isActive"] = !sh.value("isActive", true);
             d.audit(user, "UPDATE_SHOP", text(sh, "name") + (sh["isActive"].get<bool>() ? " activated" : " deactivated"));
             ok(res, nullptr, "Business updated");
           });

  onRecord(demo, "PUT", std::string(shop) + "/verify", "shops", "Business not found", [](Demo &d, Json &user, Json &sh, auto &, auto &res) {
    const bool verified = !sh.value("verified", false);
    sh["verified"] = verified;
    // The owner's user record carries its own copy of the flag. A shop without an owner record is
    // still updated.
    if (Json *owner = shopOwner(d, sh)) (*owner)["merchantVerified"] = verified;
    d.audit(user, verified ? "VERIFY_SHOP" : "UNVERIFY_SHOP", text(sh, "name"));
    ok(res, nullptr, "Business updated");
  });

  onRecord(demo, "PUT", std::string(shop) + "/suspend-withdrawals", "shops", "Business not found",
           [](Demo &d, Json &user, Json &sh, auto &, auto &res) {
             const bool suspended = !sh.value("withdrawalSuspended", false);
             // Redeeming a withdrawal code checks this flag and answers 403 while it is set.
             // Pending requests are not touched, so they can be redeemed once withdrawals resume.
             sh["withdrawalSuspended"] = suspended;
             d.audit(user, "UPDATE_SHOP", text(sh, "name") + (suspended ? ": withdrawals suspended" : ": withdrawals resumed"));
             ok(res, nullptr, suspended ? "Withdrawals suspended" : "Withdrawals resumed");
           });

  onRecord(demo, "PUT", std::string(shop) + "/hold", "shops", "Business not found",
           [](Demo &d, Json &user, Json &sh, const httplib::Request &req, httplib::Response &res) {
             const Json in = body(req);
             const std::string currency = trim(text(in, "currency"));
             const auto amount = number(in, "amount");
             if (currency.empty() || currency.size() > 5) return fail(res, 400, "Currency is required");
             // A missing amount is refused, whereas 0 is allowed because it has a meaning of its
             // own below.
             if (!amount || *amount < 0) return fail(res, 400, "Enter a valid hold amount");
             Json &holds = sh["withdrawalHolds"];
             // On a shop that never had a hold, operator[] has just created a null, which is
             // turned into an empty list here.
             if (!holds.is_array()) holds = Json::array();
             // There is at most one hold per currency, and a new one replaces the old instead of
             // adding to it: 50 USD followed by 80 USD leaves 80 held, not 130. Holds in other
             // currencies stay.
             eraseWhere(holds, "currency", currency);
             if (*amount > 0) {  // zero lifts the hold
               Json hold = {{"currency", currency}, {"amount", *amount}};
               if (auto reason = trim(text(in, "reason")); !reason.empty()) hold["reason"] = reason;
               holds.push_back(hold);
             }
             d.audit(user, "UPDATE_SHOP", text(sh, "name") + ": " + formatMoney(currency, *amount) + " held");
             ok(res, nullptr, *amount > 0 ? "Funds held" : "Hold lifted");
           });
});

}  // namespace

// Stands outside the unnamed namespace so that other source files can build the same view of an
// organization.
Json organizationRecord(Demo &demo, const Json &o) { return organizationView(demo, o); }
