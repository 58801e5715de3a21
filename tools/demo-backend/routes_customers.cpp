/*
 * Lets a super administrator list and search customers, open one with its transfers and payments,
 * correct its details and store its ID photo. A customer record holds only the ids of its history,
 * which historyOf follows into the other lists, while customerView keeps those ids out of the
 * answer. Handlers take demo.lock first, then check the role, then find the record, and the two
 * updates write straight into the stored record after their input has passed.
 */
#include "demo.h"

#include <algorithm>

namespace {

// A customer as the client reads it: snake_case keys, without the demo's links to the history.
Json customerView(const Json &c) {
  Json v = Json::object();
  for (auto it = c.begin(); it != c.end(); ++it)
    if (it.key() != "transactionIds" && it.key() != "paymentIds" && it.key() != "created_at") v[it.key()] = it.value();
  return v;
}

// Looks up each id stored under key in the named list and shapes the match with view. The result
// follows the order of the ids; one that is not a string or matches no record is skipped, so three
// ids with one unmatched give two entries.
Json historyOf(Demo &demo, const Json &c, const char *key, const char *list, Json (*view)(Demo &, const Json &)) {
  Json out = Json::array();
  // The customer is const, and reading a missing key through a const operator[] is not allowed, so
  // contains has to come first.
  if (!c.contains(key) || !c[key].is_array()) return out;
  for (const auto &id : c[key])
    if (id.is_string())
      if (const Json *item = findById(demo.list(list), id.get<std::string>())) out.push_back(view(demo, *item));
  return out;
}

// An empty value removes the key instead of storing an empty string, so clearing a field in the
// form makes it disappear from the record.
void setText(Json &c, const char *key, const std::string &value) {
  if (value.empty())
    c.erase(key);
  else
    c[key] = value;
}

DemoRoutes customersRoutes("customers", [](Demo &demo) {
  auto &s = demo.server;

  s.Get("/api/customers", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"SUPER_ADMIN"})) return;
    const std::string search = trim(param(req, "search"));
    // Pointers into the stored list avoid copying every match; they hold only while the lock is
    // kept and the list is not changed.
    std::vector<const Json *> hits;
    for (const auto &c : demo.list("customers"))
      if (search.empty() || containsText(text(c, "name"), search) || containsText(text(c, "phone"), search)) hits.push_back(&c);
    // Newest first, with equal times left in list order. The sort works on the stored records
    // because customerView drops created_at.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Json *a, const Json *b) { return text(*a, "created_at") > text(*b, "created_at"); });
    std::vector<Json> items;
    for (const Json *c : hits) items.push_back(customerView(*c));
    ok(res, pageOf(items, req, "customers"));
  });

  s.Get(R"(/api/customers/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"SUPER_ADMIN"})) return;
    const Json *c = findById(demo.list("customers"), req.matches[1]);
    if (!c) return fail(res, 404, "Customer not found");
    ok(res, {{"customer", customerView(*c)},
             {"transactions", historyOf(demo, *c, "transactionIds", "transactions", transactionView)},
             {"payments", historyOf(demo, *c, "paymentIds", "merchant_payments", collectedPaymentView)}});
  });

  s.Put(R"(/api/customers/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN"});
    if (!user) return;
    Json *c = findById(demo.list("customers"), req.matches[1]);
    if (!c) return fail(res, 404, "Customer not found");
    const Json in = body(req);
    const std::string name = trim(text(in, "name"));
    // Checked before the first write, so a refused request leaves the whole record as it was.
    if (name.empty()) return fail(res, 400, "Customer name is required");
    (*c)["name"] = name;
    setText(*c, "id_type", trim(text(in, "idType")));
    setText(*c, "id_number", trim(text(in, "idNumber")));
    setText(*c, "notes", trim(text(in, "notes")));
    demo.audit(*user, "UPDATE_CUSTOMER", name);
    ok(res, customerView(*c), "Customer updated");
  });

  s.Put(R"(/api/customers/([^/]+)/id-photo)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"SUPER_ADMIN"});
    if (!user) return;
    Json *c = findById(demo.list("customers"), req.matches[1]);
    if (!c) return fail(res, 404, "Customer not found");
    if (!req.has_file("idPhoto") || req.get_file_value("idPhoto").content.empty()) return fail(res, 400, "Choose an image to upload");
    // An empty name means the image was refused. The record is touched only after this succeeds,
    // so a failed upload keeps the earlier photo.
    const std::string name = storeImage(demo, "kyc", req.get_file_value("idPhoto"), "cust-id");
    if (name.empty()) return fail(res, 400, "The ID photo must be a PNG, JPEG, GIF or WebP image of at most 5 MB");
    (*c)["id_photo"] = name;
    demo.audit(*user, "UPLOAD_CUSTOMER_ID_PHOTO", text(*c, "name"));
    ok(res, customerView(*c), "ID photo uploaded");
  });
});

}  // namespace
