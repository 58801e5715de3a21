/*
 * Serves the audit log as a paged list. Entries are first cut down to what the caller's role may
 * see, then to those matching the search text, then sorted newest first and copied field by field
 * into the reply. Paging comes last, so it works on the filtered result.
 */
#include "demo.h"

#include <algorithm>

namespace {

// The platform sees everything, an administrator the organization, a manager the own branch.
bool entryInScope(const Json &user, const Json &entry) {
  if (hasRole(user, {"SUPER_ADMIN"})) return true;
  if (text(user, "organizationId") != text(entry, "organizationId")) return false;
  // The empty check keeps a manager with no branch from seeing the entries that carry no branch.
  return hasRole(user, {"ADMIN"}) || (!text(user, "branchId").empty() && text(user, "branchId") == text(entry, "branchId"));
}

bool matches(const Json &entry, const std::string &search) {
  std::string action = text(entry, "action");
  // Lets a search for "create user" find CREATE_USER; the stored form is searched too.
  std::replace(action.begin(), action.end(), '_', ' ');
  return containsText(text(entry, "userName"), search) || containsText(text(entry, "action"), search) || containsText(action, search) ||
         containsText(text(entry, "details"), search);
}

DemoRoutes auditLogsRoutes("audit_logs", [](Demo &demo) {
  demo.server.Get("/api/audit-logs", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN", "ADMIN", "MANAGER"});
    if (!user) return;
    const std::string search = trim(param(req, "search"));
    std::vector<const Json *> hits;
    for (const auto &e : demo.list("audit_logs"))
      if (entryInScope(*user, e) && (search.empty() || matches(e, search))) hits.push_back(&e);
    // Compares the timestamps as text, which puts ISO times of one format in time order. Entries
    // with equal times keep their stored order.
    std::stable_sort(hits.begin(), hits.end(), [](const Json *a, const Json *b) { return text(*a, "createdAt") > text(*b, "createdAt"); });
    std::vector<Json> items;
    for (const Json *e : hits) {
      Json v = {{"id", (*e)["id"]}};
      for (const char *k : {"userName", "userRole", "action", "details", "createdAt"})
        if (e->contains(k)) v[k] = (*e)[k];
      items.push_back(v);
    }
    ok(res, pageOf(items, req, "logs"));
  });
});

}  // namespace
