/*
 * Turns stored merchant, payment and payout records into the JSON a client reads, and keeps the
 * running totals on a shop's link to an organization. linkedShop finds the shop and link together,
 * merchantView merges the two, and book changes the link's totals in place. The views return new
 * objects, while linkedShop hands out pointers into the demo data, which hold only until the lists
 * behind them change.
 */
#include "merchant_views.h"

#include <cmath>

const Json *integration(Demo &demo, const std::string &key) { return findById(demo.list("integrations"), key, "key"); }

Json merchantView(Demo &demo, const Json &shop, const Json &link) {
  Json v = {{"id", shop["id"]}, {"name", shop["name"]}};
  if (shop.contains("contactPhone")) v["contactPhone"] = shop["contactPhone"];
  if (shop.contains("ownerEmail")) v["contactEmail"] = shop["ownerEmail"];
  v["payId"] = shop["payId"];
  // Either side can switch the merchant off; a missing flag counts as active.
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

Linked linkedShop(Demo &demo, const Json &user, const std::string &id, httplib::Response &res) {
  Linked out;
  Json *shop = findById(demo.list("shops"), id);
  // A shop with no link to the caller's organization leaves out empty, so it gets the same 404 as
  // an unknown id.
  if (shop)
    for (auto &l : (*shop)["links"])
      if (text(l, "organizationId") == text(user, "organizationId")) out = {shop, &l};
  if (!out.shop) fail(res, 404, "Merchant not found");
  return out;
}

// Adds to the row of the currency and creates it at zero if needed: in 50 and out 20 on a new USD
// row give totalIn 50, totalOut 20 and balance 30.
void book(Json &link, const std::string &currency, double in, double out) {
  Json &balances = link["balances"];
  if (!balances.is_array()) balances = Json::array();
  Json *row = findById(balances, currency, "currency");
  if (!row) {
    balances.push_back({{"currency", currency}, {"totalIn", 0.0}, {"totalOut", 0.0}, {"balance", 0.0}});
    // Taken after push_back, which may move the rows in memory.
    row = &balances.back();
  }
  (*row)["totalIn"] = number(*row, "totalIn").value_or(0) + in;
  (*row)["totalOut"] = number(*row, "totalOut").value_or(0) + out;
  (*row)["balance"] = number(*row, "balance").value_or(0) + in - out;
}

// Rounds to two decimals, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35.
double cents(double v) { return std::round(v * 100) / 100; }

const Json *accountOf(Demo &demo, const std::string &integrationKey, const std::string &ref) {
  for (const auto &a : demo.list("integration_accounts"))
    if (text(a, "integrationKey") == integrationKey && text(a, "accountRef") == ref) return &a;
  return nullptr;
}

Json paymentView(Demo &demo, const Json &p) {
  Json v = p;
  for (const char *k : {"organizationId", "branchId", "ticketPrinted", "createdById"}) v.erase(k);
  if (const Json *o = demo.organizationById(text(p, "organizationId"))) v["organizationName"] = (*o)["name"];
  // An amount of 100 with commission 2 and platformCommission 1 gives 103; missing parts count as
  // 0.
  v["totalCollected"] = number(p, "amount").value_or(0) + number(p, "commission").value_or(0) + number(p, "platformCommission").value_or(0);
  return v;
}

Json payoutView(Demo &demo, const Json &w) {
  Json v = {{"id", w["id"]}, {"amount", w["amount"]}, {"currency", w["currency"]}, {"code", w["code"]}};
  if (const Json *shop = findById(demo.list("shops"), text(w, "merchantId"))) v["merchantName"] = (*shop)["name"];
  if (const Json *o = demo.organizationById(text(w, "organizationId"))) v["organizationName"] = (*o)["name"];
  for (const char *k : {"branchName", "redeemedByName", "notes", "createdAt", "completedAt", "invoiceEmail", "invoiceEmailSent"})
    if (w.contains(k)) v[k] = w[k];
  return v;
}

Json collectedPaymentView(Demo &demo, const Json &item) { return paymentView(demo, item); }
