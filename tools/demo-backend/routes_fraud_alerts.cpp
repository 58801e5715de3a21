/*
 * Lists fraud alerts, newest first, and marks them as reviewed. Both routes pass each alert
 * through alertInScope, so a super administrator reaches all of them and an administrator only
 * those of the same organization.
 */
#include "demo.h"

#include <algorithm>

namespace {

bool alertInScope(const Json &user, const Json &alert) {
  return hasRole(user, {"SUPER_ADMIN"}) || text(user, "organizationId") == text(alert, "organizationId");
}

DemoRoutes fraudAlertsRoutes("fraud_alerts", [](Demo &demo) {
  demo.server.Get("/api/fraud-alerts", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN"});
    if (!user) return;
    const std::string reviewed = param(req, "reviewed");
    // An absent filter shows both kinds; any other word is refused rather than read as false.
    if (!reviewed.empty() && reviewed != "true" && reviewed != "false") return fail(res, 400, "reviewed must be true or false");
    std::vector<const Json *> hits;
    for (const auto &a : demo.list("fraud_alerts")) {
      if (!alertInScope(*user, a)) continue;
      // An alert without the field counts as not reviewed, so reviewed=false keeps it.
      if (!reviewed.empty() && a.value("reviewed", false) != (reviewed == "true")) continue;
      hits.push_back(&a);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Json *a, const Json *b) { return text(*a, "createdAt") > text(*b, "createdAt"); });
    std::vector<Json> items;
    for (const Json *a : hits) {
      // Works on a copy, because alertInScope still needs organizationId in the stored alert.
      Json v = *a;
      v.erase("organizationId");
      items.push_back(v);
    }
    ok(res, pageOf(items, req, "alerts"));
  });

  demo.server.Put(R"(/api/fraud-alerts/([^/]+)/review)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN"});
    if (!user) return;
    Json *a = findById(demo.list("fraud_alerts"), req.matches[1]);
    // An alert outside the user's scope gets the same answer as an unknown id, which does not
    // reveal that it exists.
    if (!a || !alertInScope(*user, *a)) return fail(res, 404, "Fraud alert not found");
    // Only the first review is recorded and audited. A repeat also succeeds but keeps the first
    // reviewer's name.
    if (!a->value("reviewed", false)) {
      (*a)["reviewed"] = true;
      (*a)["reviewedBy"] = (*user)["name"];
      demo.audit(*user, "REVIEW_FRAUD_ALERT", text(*a, "summary"));
    }
    ok(res, nullptr, "Alert marked as reviewed");
  });
});

}  // namespace
