/*
 * Gives a super administrator the searchable list of KYC links and the two switches that revoke or
 * reactivate one. The list is filtered and sorted on the stored records, then linkView leaves out
 * the organization's id before paging. Both switches change is_active in the stored link, which
 * later list requests show.
 */
#include "demo.h"

#include <algorithm>

namespace {

Json linkView(const Json &l) {
  Json v = Json::object();
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it.key() != "organizationId") v[it.key()] = it.value();
  return v;
}

DemoRoutes kycRoutes("kyc", [](Demo &demo) {
  demo.server.Get("/api/kyc/links", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"SUPER_ADMIN"})) return;
    const std::string search = trim(param(req, "search"));
    std::vector<const Json *> hits;
    for (const auto &l : demo.list("kyc_links")) {
      // A link is dropped only if none of the three fields contains the search text; an empty
      // search keeps them all.
      if (!search.empty() && !containsText(text(l, "merchant_name"), search) && !containsText(text(l, "contact_full_name"), search) &&
          !containsText(text(l, "contact_phone"), search))
        continue;
      hits.push_back(&l);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Json *a, const Json *b) { return text(*a, "created_at") > text(*b, "created_at"); });
    std::vector<Json> items;
    for (const Json *l : hits) items.push_back(linkView(*l));
    ok(res, pageOf(items, req, "links"));
  });

  // Registers two routes from one handler body. The handler captures revoke by value because it
  // runs long after the loop variable is gone.
  for (const bool revoke : {true, false}) {
    demo.server.Put(std::string(R"(/api/kyc/links/([^/]+)/)") + (revoke ? "revoke" : "reactivate"),
                    [&demo, revoke](const httplib::Request &req, httplib::Response &res) {
                      std::lock_guard<std::mutex> g(demo.lock);
                      Json *user = requireRole(demo, req, res, {"SUPER_ADMIN"});
                      if (!user) return;
                      Json *l = findById(demo.list("kyc_links"), req.matches[1]);
                      if (!l) return fail(res, 404, "KYC link not found");
                      // The link must be in the state the request wants to leave: revoking needs
                      // is_active true, reactivating needs it false. Reactivating an active link
                      // compares true with false and is refused. A link without the field counts
                      // as active.
                      if (l->value("is_active", true) != revoke)
                        return fail(res, 400, revoke ? "This link is already revoked" : "This link is already active");
                      (*l)["is_active"] = !revoke;
                      demo.audit(*user, revoke ? "REVOKE_KYC_LINK" : "REACTIVATE_KYC_LINK",
                                 text(*l, "merchant_name") + " · " + text(*l, "organization_name"));
                      ok(res, nullptr, revoke ? "Link revoked" : "Link reactivated");
                    });
  }
});

}  // namespace
