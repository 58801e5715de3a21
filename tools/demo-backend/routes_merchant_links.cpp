/*
 * Lets an organization ask a shop for a link, see or withdraw requests that are still pending, and
 * view or edit a link that exists. A request is only a PENDING entry in link_requests, and posting
 * one does not touch the shop's links. The routes for one shop go through linkedShop, which yields
 * both the shop and this organization's link to it, and then build their answer with merchantView.
 */
#include "merchant_views.h"

#include <cstdlib>

namespace {

// The organization's side of linking: its requests still waiting on a shop, the link form,
// editing a link, and one linked shop with its history.
Json sentRequestView(Demo &demo, const Json &r) {
  // The shop's name and Pay ID are added only if the shop is found, and created_at only if the
  // request has a time, so a client must expect these keys to be absent.
  Json v = {{"id", r["id"]}, {"merchant_id", r["merchantId"]}};
  if (const Json *shop = findById(demo.list("shops"), text(r, "merchantId"))) {
    v["merchant_name"] = (*shop)["name"];
    v["pay_id"] = (*shop)["payId"];
  }
  if (r.contains("createdAt")) v["created_at"] = r["createdAt"];
  return v;
}

DemoRoutes linkRoutes("merchants-links", [](Demo &demo) {
  auto &s = demo.server;

  s.Get("/api/merchants/link-requests/sent", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    Json out = Json::array();
    for (const auto &r : demo.list("link_requests"))
      if (text(r, "organizationId") == text(*user, "organizationId") && text(r, "status") == "PENDING")
        out.push_back(sentRequestView(demo, r));
    ok(res, out);
  });

  s.Delete(R"(/api/merchants/link-requests/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    // Must be a reference: erasing from a copy would leave the stored request in place.
    Json &all = demo.list("link_requests");
    for (auto it = all.begin(); it != all.end(); ++it) {
      // Another organization's request is passed over like a wrong id and ends in the 404 below.
      if (text(*it, "id") != req.matches[1].str() || text(*it, "organizationId") != text(*user, "organizationId")) continue;
      if (text(*it, "status") != "PENDING") return fail(res, 400, "This link request has already been answered");
      // Erasing invalidates the iterator, so the handler returns at once instead of going on with
      // the loop.
      all.erase(it);
      return ok(res, nullptr, "Link request cancelled");
    }
    fail(res, 404, "Link request not found");
  });

  s.Post("/api/merchants/link", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"MANAGER", "AGENT"});
    if (!user) return;
    const std::string payId = trim(formField(req, "payId"));
    // Looked up by the Pay ID the user typed, not by the shop's id.
    Json *shop = findById(demo.list("shops"), payId, "payId");
    if (!shop) return fail(res, 404, "No business found with Pay ID " + payId);
    if (findById((*shop)["links"], text(*user, "organizationId"), "organizationId"))
      return fail(res, 400, text(*shop, "name") + " is already linked to your organization");
    // Only a pending request blocks a new one; an earlier request with another status does not.
    for (const auto &r : demo.list("link_requests"))
      if (text(r, "merchantId") == text(*shop, "id") && text(r, "organizationId") == text(*user, "organizationId") &&
          text(r, "status") == "PENDING")
        return fail(res, 400, "A link request to " + text(*shop, "name") + " is already waiting for confirmation");
    for (const char *k : {"contactFullName", "contactPhone", "contactIdType", "contactIdNumber"})
      if (trim(formField(req, k)).empty()) return fail(res, 400, "The linked person's details are incomplete");
    const std::string rateText = formField(req, "commissionRate");
    char *end = nullptr;
    const double rate = std::strtod(rateText.c_str(), &end);
    // The whole text must be a number: for 5% strtod stops at the percent sign and the rate is
    // refused. Empty text needs its own test, since there end already points at the terminator.
    // The negated range also refuses NaN, for which both comparisons are false.
    if (rateText.empty() || *end != '\0' || !(rate >= 0 && rate <= 100)) return fail(res, 400, "Commission rate must be between 0 and 100");
    if (!req.has_file("idPhoto") || req.get_file_value("idPhoto").content.empty())
      return fail(res, 400, "A photo of the ID document is required");
    // Storing the image comes after the other checks, so a form refused for another reason leaves
    // no file behind.
    const std::string photo = storeImage(demo, "kyc", req.get_file_value("idPhoto"), "link-id");
    if (photo.empty()) return fail(res, 400, "The ID photo must be a PNG, JPEG, GIF or WebP image of at most 5 MB");
    // Keeps the rate and the contact's details with the request, since the link itself does not
    // exist yet.
    demo.list("link_requests")
        .push_back({{"id", demo.newId("lr")},
                    {"merchantId", (*shop)["id"]},
                    {"organizationId", (*user)["organizationId"]},
                    {"commissionRate", rate},
                    {"contactFullName", trim(formField(req, "contactFullName"))},
                    {"contactPhone", trim(formField(req, "contactPhone"))},
                    {"contactIdType", formField(req, "contactIdType")},
                    {"contactIdNumber", trim(formField(req, "contactIdNumber"))},
                    {"contactIdPhoto", photo},
                    {"status", "PENDING"},
                    {"createdAt", demo.nowIso()}});
    demo.audit(*user, "SEND_LINK_REQUEST", text(*shop, "name"));
    ok(res, nullptr, "Link request sent to " + text(*shop, "name") + " — they need to confirm it in their app");
  });

  // "me", "link-requests" and the other fixed words are routes of their own
  const char *oneShop = R"(/api/merchants/((?!me$|link-requests$|bill-connectors$|withdrawal-requests$)[^/]+))";

  // In the pattern, the $ after each excluded word ties it to the end of the path, so an id that
  // merely begins with one, such as me12, still reaches this route.
  s.Put(oneShop, [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"MANAGER", "AGENT"});
    if (!user) return;
    // Without a shop the handler just returns; linkedShop is given res to write the refusal
    // itself.
    Linked l = linkedShop(demo, *user, req.matches[1], res);
    if (!l.shop) return;
    const Json in = body(req);
    const auto rate = number(in, "commissionRate");
    // The rate is required on every edit, even one meant only to change isActive. The test for a
    // missing value must come first, before it is dereferenced.
    if (!rate || *rate < 0 || *rate > 100) return fail(res, 400, "Commission rate must be between 0 and 100");
    (*l.link)["commissionRate"] = *rate;
    // The condition asks whether a value was sent, not whether it is true, so false is stored too
    // and an absent flag leaves the link as it is.
    if (auto active = flag(in, "isActive")) (*l.link)["isActive"] = *active;
    demo.audit(*user, "UPDATE_MERCHANT_LINK", text(*l.shop, "name"));
    ok(res, merchantView(demo, *l.shop, *l.link), "Merchant updated");
  });

  s.Get(oneShop, [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    Linked l = linkedShop(demo, *user, req.matches[1], res);
    if (!l.shop) return;
    Json v = merchantView(demo, *l.shop, *l.link);
    Json payments = Json::array();
    // The shop may serve other organizations, so both histories are limited to the user's own.
    for (const auto &p : demo.list("merchant_payments"))
      if (text(p, "merchantId") == text(*l.shop, "id") && text(p, "organizationId") == text(*user, "organizationId"))
        payments.push_back(paymentView(demo, p));
    // Only completed withdrawals are listed; those in another state are left out of this history.
    Json withdrawals = Json::array();
    for (const auto &w : demo.list("withdrawal_requests"))
      if (text(w, "merchantId") == text(*l.shop, "id") && text(w, "organizationId") == text(*user, "organizationId") &&
          text(w, "status") == "COMPLETED")
        withdrawals.push_back(payoutView(demo, w));
    v["payments"] = payments;
    v["withdrawals"] = withdrawals;
    ok(res, v);
  });
});

}  // namespace
