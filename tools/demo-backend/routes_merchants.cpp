#include "demo.h"

namespace {

const Json *integration(Demo &demo, const std::string &key) { return findById(demo.list("integrations"), key, "key"); }

// A shop as one organization sees it: the link's commission and balances.
Json merchantView(Demo &demo, const Json &shop, const Json &link) {
  Json v = {{"id", shop["id"]}, {"name", shop["name"]}};
  if (shop.contains("contactPhone")) v["contactPhone"] = shop["contactPhone"];
  if (shop.contains("ownerEmail")) v["contactEmail"] = shop["ownerEmail"];
  v["payId"] = shop["payId"];
  v["isActive"] = shop.value("isActive", true) && link.value("isActive", true);
  v["commissionRate"] = link.value("commissionRate", 0.0);
  v["sellsTickets"] = shop.value("sellsTickets", false);
  v["isPlatform"] = shop.value("isPlatform", false);
  v["balances"] = link.value("balances", Json::array());
  if (const Json *i = integration(demo, text(shop, "integrationKey"))) {
    v["accountFieldLabel"] = (*i)["accountFieldLabel"];
    v["supportsLookup"] = i->value("supportsLookup", false);
  } else {
    v["supportsLookup"] = false;
  }
  v["verified"] = shop.value("verified", false);
  return v;
}

DemoRoutes routes("merchants", [](Demo &demo) {
  auto &s = demo.server;

  s.Get("/api/merchants", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    Json out = Json::array();
    for (const auto &shop : demo.list("shops"))
      for (const auto &link : shop.value("links", Json::array()))
        if (text(link, "organizationId") == text(*user, "organizationId")) out.push_back(merchantView(demo, shop, link));
    ok(res, out);
  });

  s.Put("/api/merchants/me/logo", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY"});
    if (!user) return;
    if (!req.has_file("logo") || req.get_file_value("logo").content.empty()) return fail(res, 400, "Choose an image to upload");
    const std::string name = storeImage(demo, "logos", req.get_file_value("logo"), "shop-logo");
    if (name.empty()) return fail(res, 400, "The logo must be a PNG, JPEG, GIF or WebP image of at most 5 MB");
    (*user)["merchantLogo"] = name;
    if (Json *shop = findById(demo.list("shops"), text(*user, "id"), "ownerId")) (*shop)["logo"] = name;
    ok(res, {{"logoUrl", "/uploads/logos/" + name}}, "Logo updated");
  });

  s.Get("/api/merchants/integrations/available", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"SUPER_ADMIN"})) return;
    Json out = Json::array();
    for (const auto &i : demo.list("integrations")) out.push_back({{"key", i["key"]}, {"label", i["label"]}});
    ok(res, out);
  });

  s.Put(R"(/api/merchants/([^/]+)/integration)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN"});
    if (!user) return;
    Json *shop = findById(demo.list("shops"), req.matches[1]);
    if (!shop) return fail(res, 404, "Business not found");
    const Json in = body(req);
    if (!in.contains("integrationKey")) return fail(res, 400, "integrationKey is required (null for none)");
    const Json &key = in["integrationKey"];
    if (key.is_null()) {
      shop->erase("integrationKey");
    } else {
      if (!key.is_string() || !integration(demo, key.get<std::string>())) return fail(res, 400, "Unknown integration");
      (*shop)["integrationKey"] = key;
    }
    demo.audit(*user, "UPDATE_SHOP", text(*shop, "name") + ": integration " + (key.is_null() ? std::string("removed") : key.get<std::string>()));
    ok(res, nullptr, "Integration saved");
  });
});

} // namespace
