/*
 * Serves the shop owner's side of the merchant endpoints: its record, transfers to other shops,
 * bills and airtime, withdrawals, link requests and ticket checks. A handler takes demo.lock,
 * checks the role, finds the caller's shop through ownShop where it needs one, and edits the Json
 * records in place through pointers into the demo's lists. Money sits in per-currency balances on
 * each link between a shop and an organization, and moves through book. Nothing is rolled back, so
 * the handlers finish their checks before the first booking. The view functions choose which
 * stored fields reach the client.
 */
#include "merchant_views.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace {

// "QM2L8E": six capitals and digits, none of them easily misread.
std::string newWithdrawalCode(Demo &demo) {
  // I, O, 0 and 1 are left out. That leaves 32 characters, and the "- 1" below drops the string's
  // closing null from the count.
  static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  // The seed lives as long as the process and starts from the same value, so each run goes through
  // the same series. The calling handler holds demo.lock, which keeps two requests from advancing
  // it together.
  static unsigned seed = 20240611;
  for (;;) {
    std::string code;
    for (int i = 0; i < 6; ++i) {
      // Unsigned arithmetic wraps on overflow, which the generator relies on. The shift takes the
      // higher bits, because the lowest bits of such a generator repeat after a few steps.
      seed = seed * 1103515245u + 12345u;
      code += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    // Cancelling looks a request up by its code, so a code already in the list, whatever that
    // request's status, is thrown away and another is drawn.
    if (!findById(demo.list("withdrawal_requests"), code, "code")) return code;
  }
}

// A withdrawal request as its shop sees it, code included.
Json shopWithdrawalView(Demo &demo, const Json &w) {
  // Copies chosen fields only, so merchantId and the internal held flag stay out of the answer.
  Json v = {{"id", w["id"]}, {"code", w["code"]}, {"amount", w["amount"]}, {"currency", w["currency"]}};
  if (const Json *o = demo.organizationById(text(w, "organizationId"))) v["organizationName"] = (*o)["name"];
  v["status"] = w["status"];
  v["createdAt"] = w["createdAt"];
  return v;
}

// The airtime top-up is a bill connector of the service's own, not one of a biller shop.
const char *const kAirtimeConnector = "airtime_topup";

// The bill connectors a shop may pay through: the integrations that are not airtime.
Json billConnectors(Demo &demo) {
  Json out = Json::array();
  for (const auto &i : demo.list("integrations"))
    if (text(i, "kind") != "airtime")
      out.push_back({{"key", i["key"]}, {"label", i["label"]}, {"accountFieldLabel", i["accountFieldLabel"]}});
  return out;
}

// The shop's own balance in one currency at one of its links (0 when it has none).
double balanceOf(const Json &link, const std::string &currency) {
  // The conditional makes a temporary copy, and binding it to a const reference keeps it alive
  // until the function returns.
  const Json &balances = link.contains("balances") ? link["balances"] : Json::array();
  for (const auto &b : balances)
    if (text(b, "currency") == currency) return number(b, "balance").value_or(0);
  return 0;
}

// "4512 0931 …": a product code of digit groups, from a record id.
std::string productCode(const std::string &seed, int groups) {
  std::string out;
  for (int k = 0; k < groups; ++k) {
    if (k) out += " ";
    // The remainder is 0 to 8999, so a group runs from 1000 to 9999 and has four digits without
    // padding. The letter added to the seed, a for the first group and b for the second, makes the
    // groups differ.
    out += std::to_string(1000 + (std::hash<std::string>{}(seed + char('a' + k)) % 9000));
  }
  return out;
}

// The shop the signed-in shop user owns; nullptr after answering 404.
Json *ownShop(Demo &demo, const Json &user, httplib::Response &res) {
  // The pointer leads into the stored list, so edits through it change the shop itself. On nullptr
  // the response is already written, and the caller just returns.
  Json *shop = findById(demo.list("shops"), text(user, "id"), "ownerId");
  if (!shop) fail(res, 404, "No business is registered to this account");
  return shop;
}

// The shop's own record: its agency links with their figures, and the payments collected for it.
Json myShopView(Demo &demo, const Json &shop) {
  Json links = Json::array();
  for (const auto &l : shop.value("links", Json::array())) {
    // Works on a copy, so the names and counts added below are not written back to the shop's
    // link.
    Json v = l;
    const Json *o = demo.organizationById(text(l, "organizationId"));
    // Json("") gives both branches of the conditional the same type; a link whose organization is
    // gone gets an empty name.
    v["organizationName"] = o ? (*o)["name"] : Json("");
    v["organizationVerified"] = o && text(*o, "verificationStatus") == "APPROVED";
    int withdrawals = 0;
    // Both ids must match, since a shop can have links to several organizations and each link
    // shows its own counts.
    for (const auto &w : demo.list("withdrawal_requests"))
      if (text(w, "merchantId") == text(shop, "id") && text(w, "organizationId") == text(l, "organizationId")) ++withdrawals;
    int payments = 0;
    for (const auto &p : demo.list("merchant_payments"))
      if (text(p, "merchantId") == text(shop, "id") && text(p, "organizationId") == text(l, "organizationId")) ++payments;
    v["paymentCount"] = payments;
    v["withdrawalCount"] = withdrawals;
    links.push_back(v);
  }
  Json payments = Json::array();
  for (const auto &p : demo.list("merchant_payments"))
    if (text(p, "merchantId") == text(shop, "id")) payments.push_back(paymentView(demo, p));
  // Newest first. The stamps are compared as text, and the stable sort keeps the list's order
  // where they are equal.
  std::stable_sort(payments.begin(), payments.end(),
                   [](const Json &a, const Json &b) { return text(a, "createdAt") > text(b, "createdAt"); });
  return {{"id", shop["id"]}, {"name", shop["name"]}, {"payId", shop["payId"]}, {"links", links}, {"payments", payments}};
}

// The platform's own view: the platform commission of every organization's collections.
Json platformView(Demo &demo) {
  Json links = Json::array();
  Json payments = Json::array();
  for (const auto &p : demo.list("merchant_payments")) {
    const std::string org = text(p, "organizationId");
    // Links are gathered as payments come by, one for each organization met. Two payments of one
    // organization with commissions of 5 and 3 are booked on the same link, and an organization
    // without payments does not appear.
    Json *link = findById(links, org, "organizationId");
    if (!link) {
      const Json *o = demo.organizationById(org);
      links.push_back(
          {{"organizationId", org}, {"organizationName", o ? (*o)["name"] : Json("")}, {"isActive", true}, {"balances", Json::array()}});
      // push_back may move the array, so the pointer is taken after it. It is used only within
      // this pass of the loop, before another link can be added.
      link = &links.back();
    }
    book(*link, text(p, "currency"), number(p, "platformCommission").value_or(0), 0);
    payments.push_back(paymentView(demo, p));
  }
  std::stable_sort(payments.begin(), payments.end(),
                   [](const Json &a, const Json &b) { return text(a, "createdAt") > text(b, "createdAt"); });
  // Uses the same keys as myShopView, so /api/merchants/me has one shape for both roles.
  return {{"id", "platform"}, {"name", "Zarvo Platform"}, {"payId", ""}, {"links", links}, {"payments", payments}};
}

Json linkRequestView(Demo &demo, const Json &r) {
  const Json *o = demo.organizationById(text(r, "organizationId"));
  Json v = {{"id", r["id"]}, {"organization_name", o ? (*o)["name"] : Json("")}, {"commission_rate", r.value("commissionRate", 0.0)}};
  // Pairs the stored field name with the name sent out. A contact field the request lacks is left
  // out of the answer instead of being sent as null.
  for (const auto &[from, to] : std::initializer_list<std::pair<const char *, const char *>>{{"contactFullName", "contact_full_name"},
                                                                                             {"contactPhone", "contact_phone"},
                                                                                             {"contactIdType", "contact_id_type"},
                                                                                             {"contactIdNumber", "contact_id_number"},
                                                                                             {"contactIdPhoto", "contact_id_photo"}})
    if (r.contains(from)) v[to] = r[from];
  v["created_at"] = r["createdAt"];
  return v;
}

// A payment or ticket code as its shop sees it; a code that is not the shop's is simply not valid.
Json verifyView(const Json *p) {
  // A null pointer is an accepted input here: it stands for an unknown code as well as for another
  // shop's.
  if (!p) return {{"valid", false}};
  Json v = {{"valid", true}, {"referenceCode", (*p)["referenceCode"]}};
  // Optional fields are sent only when there is something in them. The presence of redeemedAt is
  // also what marks a ticket as used.
  if (!text(*p, "payerName").empty()) v["payerName"] = (*p)["payerName"];
  v["amount"] = (*p)["amount"];
  v["currency"] = (*p)["currency"];
  if (p->contains("branchName")) v["branchName"] = (*p)["branchName"];
  v["createdAt"] = (*p)["createdAt"];
  v["sellsTickets"] = p->value("sellsTickets", false);
  if (p->contains("redeemedAt")) v["redeemedAt"] = (*p)["redeemedAt"];
  if (p->contains("redeemedByName")) v["redeemedByName"] = (*p)["redeemedByName"];
  return v;
}

// Finds a payment by its reference code and returns nullptr unless it belongs to this shop. The
// code is taken by value because it is changed to capitals in place, so "ab-12" finds "AB-12".
Json *shopPayment(Demo &demo, const Json &shop, std::string code) {
  // codes are read off a receipt: the case they were typed in does not matter
  for (auto &c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
  Json *p = findById(demo.list("merchant_payments"), code, "referenceCode");
  return p && text(*p, "merchantId") == text(shop, "id") ? p : nullptr;
}

DemoRoutes shopRoutes("merchants-shop", [](Demo &demo) {
  auto &s = demo.server;

  s.Get("/api/merchants/me", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY", "SUPER_ADMIN"});
    if (!user) return;
    // The platform administrator is answered before ownShop, which would send a 404 to a user who
    // owns no shop.
    if (role(*user) == "SUPER_ADMIN") return ok(res, platformView(demo));
    if (Json *shop = ownShop(demo, *user, res)) ok(res, myShopView(demo, *shop));
  });

  // Another shop by its Pay ID, with the agencies both are linked to.
  s.Get(R"(/api/merchants/lookup-peer/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY"});
    if (!user) return;
    Json *own = ownShop(demo, *user, res);
    if (!own) return;
    Json *peer = findById(demo.list("shops"), req.matches[1], "payId");
    // A shop that looks up its own Pay ID gets the same answer as for an unknown one.
    if (!peer || text(*peer, "id") == text(*own, "id")) return fail(res, 404, "No company found with that Pay ID");
    Json shared = Json::array();
    // Compares each link of one shop with each of the other. An agency counts as shared only while
    // both links are active, and a link without an isActive field counts as active.
    for (const auto &mine : (*own)["links"])
      for (const auto &theirs : (*peer)["links"])
        if (text(mine, "organizationId") == text(theirs, "organizationId") && mine.value("isActive", true) &&
            theirs.value("isActive", true))
          if (const Json *o = demo.organizationById(text(mine, "organizationId")))
            shared.push_back({{"id", (*o)["id"]}, {"name", (*o)["name"]}});
    // A shop that exists but shares no agency answers just like an unknown Pay ID, so the caller
    // does not learn that it exists.
    if (shared.empty()) return fail(res, 404, "No company found with that Pay ID");
    ok(res, {{"id", (*peer)["id"]},
             {"name", (*peer)["name"]},
             {"payId", (*peer)["payId"]},
             {"verified", peer->value("verified", false)},
             {"sharedAgencies", shared}});
  });

  // A shop-to-shop transfer through one shared agency: 2% fee out of the sender's balance.
  s.Post("/api/merchants/send", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY"});
    if (!user) return;
    Json *own = ownShop(demo, *user, res);
    if (!own) return;
    const Json in = body(req);
    // The empty test comes first because a user who has not set a PIN reads as an empty string,
    // which an empty input would otherwise match.
    if (text(in, "pin").empty() || text(in, "pin") != text(*user, "pin")) return fail(res, 400, "Incorrect PIN");
    const double amount = number(in, "amount").value_or(0);
    // A missing or unreadable amount has become 0 and fails here. Writing !(amount > 0) instead of
    // amount <= 0 also catches NaN, for which every ordering comparison is false; isfinite stops
    // infinity.
    if (!(amount > 0) || !std::isfinite(amount)) return fail(res, 400, "A valid amount greater than 0 is required");
    const std::string currency = text(in, "currency");
    if (!isCurrency(currency)) return fail(res, 400, "Currency must be SSP or USD");
    Json *peer = findById(demo.list("shops"), text(in, "payId"), "payId");
    const std::string org = text(in, "organizationId");
    // Both shops must have a link to the named organization, as the money leaves one link's
    // balance and enters the other's. An unknown peer leaves both pointers null and ends in the
    // same 404.
    Json *from = peer ? findById((*own)["links"], org, "organizationId") : nullptr;
    Json *to = peer ? findById((*peer)["links"], org, "organizationId") : nullptr;
    if (!from || !to) return fail(res, 404, "No company found with that Pay ID");
    // The fee comes on top of the amount. Sending 100 costs a fee of 2, so the sender needs 102
    // and the recipient is booked 100.
    const double fee = cents(amount * 0.02);
    // A link that has no row in this currency counts as a balance of 0.
    const Json *row = findById((*from)["balances"], currency, "currency");
    const double have = row ? number(*row, "balance").value_or(0) : 0;
    if (amount + fee > have) return fail(res, 400, "Insufficient " + currency + " balance");
    book(*from, currency, 0, amount + fee);
    book(*to, currency, amount, 0);
    char ref[32];
    // Counts transfers since the process started, and demo.lock guards it. The increment happens
    // before the addition, so the first reference is ST-000101.
    static int sent = 0;
    std::snprintf(ref, sizeof ref, "ST-%06d", 100 + ++sent);
    const Json *o = demo.organizationById(org);
    ok(res, {{"referenceCode", ref},
             {"amount", amount},
             {"fee", fee},
             {"currency", currency},
             {"recipientName", (*peer)["name"]},
             {"organizationName", o ? (*o)["name"] : Json("")}});
  });

  s.Get("/api/merchants/bill-connectors", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"COMPANY"})) return;
    ok(res, billConnectors(demo));
  });

  s.Get(R"(/api/merchants/bill-lookup/([^/]+)/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!requireRole(demo, req, res, {"COMPANY"})) return;
    const Json *i = integration(demo, req.matches[1]);
    // Airtime integrations are refused as unknown, in line with billConnectors, which does not
    // list them.
    if (!i || text(*i, "kind") == "airtime") return fail(res, 404, "Unknown bill");
    if (!i->value("supportsLookup", false)) return fail(res, 400, "This bill does not look up accounts");
    const Json *a = accountOf(demo, text(*i, "key"), trim(req.matches[2]));
    if (!a) return fail(res, 404, "No account found for that " + text(*i, "accountFieldLabel"));
    ok(res, {{"name", (*a)["name"]}});
  });

  // A bill or an airtime top-up out of the shop's balance at one of its agencies; the biller shop
  // linked to the same agency, if any, is paid in.
  s.Post("/api/merchants/pay-bill", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY"});
    if (!user) return;
    Json *own = ownShop(demo, *user, res);
    if (!own) return;
    const Json in = body(req);
    const std::string key = text(in, "connectorKey");
    const bool airtime = key == kAirtimeConnector;
    // For airtime i stays null through the rest of the handler, so later uses test airtime or i
    // first. For a bill it is not null once the next check has passed.
    const Json *i = airtime ? nullptr : integration(demo, key);
    if (!airtime && (!i || text(*i, "kind") == "airtime")) return fail(res, 400, "Unknown bill");
    const std::string org = text(in, "organizationId");
    Json *link = findById((*own)["links"], org, "organizationId");
    if (!link) return fail(res, 400, "You are not linked to that business");
    const double amount = number(in, "amount").value_or(0);
    if (!(amount > 0) || !std::isfinite(amount)) return fail(res, 400, "A valid amount greater than 0 is required");
    const std::string currency = text(in, "currency");
    if (!isCurrency(currency)) return fail(res, 400, "Currency must be SSP or USD");
    const std::string accountRef = trim(text(in, "accountRef"));
    const std::string fieldLabel = airtime ? "Phone Number" : text(*i, "accountFieldLabel");
    // Airtime needs SSP and exactly nine characters from 0 to 9; a leading plus sign or a space
    // inside the number is refused.
    if (airtime && (currency != "SSP" || accountRef.size() != 9 ||
                    !std::all_of(accountRef.begin(), accountRef.end(), [](char c) { return c >= '0' && c <= '9'; })))
      return fail(res, 400, "Airtime is bought in SSP for a 9-digit number");
    if (accountRef.empty()) return fail(res, 400, "Enter the " + fieldLabel);
    const Json *account = i ? accountOf(demo, key, accountRef) : nullptr;
    // The account is required only where the connector supports lookup. Other connectors take any
    // reference that is not empty, and their payment may go on without an account.
    if (i && i->value("supportsLookup", false) && !account) return fail(res, 404, "No account found for that " + fieldLabel);
    if (amount > balanceOf(*link, currency)) return fail(res, 400, "Insufficient " + currency + " balance");

    // The last check is behind, so money can move. The shop pays first, and the biller is credited
    // only if a shop carries this integration key and has a link to the same organization;
    // otherwise the bill is still recorded as paid.
    book(*link, currency, 0, amount);
    if (Json *biller = airtime ? nullptr : findById(demo.list("shops"), key, "integrationKey"))
      if (Json *theirs = findById((*biller)["links"], org, "organizationId")) book(*theirs, currency, amount, 0);
    // The id also seeds the product code below, so it must be drawn before the record is built.
    const std::string id = demo.newId("bp");
    Json p = {{"id", id},
              {"merchantId", (*own)["id"]},
              {"organizationId", org},
              {"connectorKey", key},
              {"amount", amount},
              {"currency", currency},
              {"integrationLabel", airtime ? Json("Airtime Top-up") : (*i)["label"]},
              {"accountFieldLabel", fieldLabel},
              {"externalAccountRef", accountRef}};
    Json details = Json::object();
    if (airtime) {
      // Two groups give a code of the form AT-1234 5678; a bill gets five groups and no prefix.
      p["externalProductRef"] = "AT-" + productCode(id, 2);
      // the demo credits no real phone
      details["testMode"] = true;
    } else {
      p["externalProductRef"] = productCode(id, 5);
      if (account) {
        // Starts from a copy of the account's stored details, so adding the holder's name does not
        // change the account.
        details = account->value("details", Json::object());
        details["Account Holder"] = (*account)["name"];
      }
    }
    p["externalDetails"] = details;
    p["createdAt"] = demo.nowIso();
    demo.list("bill_payments").push_back(p);
    demo.audit(*user, airtime ? "BUY_AIRTIME" : "PAY_BILL", text(*own, "name") + ": " + formatMoney(currency, amount));
    // The stored record keeps both ids; only this copy for the client loses them.
    Json v = p;
    for (const char *k : {"merchantId", "organizationId"}) v.erase(k);
    ok(res, v, airtime ? "Airtime sent" : "Bill paid");
  });

  s.Get("/api/merchants/withdrawal-requests", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY", "SUPER_ADMIN"});
    if (!user) return;
    Json out = Json::array();
    // The platform administrator owns no shop and gets an empty list, where ownShop would answer
    // 404.
    if (role(*user) == "SUPER_ADMIN") return ok(res, out);
    Json *shop = ownShop(demo, *user, res);
    if (!shop) return;
    for (const auto &w : demo.list("withdrawal_requests"))
      if (text(w, "merchantId") == text(*shop, "id")) out.push_back(shopWithdrawalView(demo, w));
    std::stable_sort(out.begin(), out.end(), [](const Json &a, const Json &b) { return text(a, "createdAt") > text(b, "createdAt"); });
    ok(res, out);
  });

  // The balance drops at once; the code is what the agency's staff redeem.
  s.Post("/api/merchants/withdrawal-requests", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY"});
    if (!user) return;
    Json *shop = ownShop(demo, *user, res);
    if (!shop) return;
    const Json in = body(req);
    Json *link = findById((*shop)["links"], text(in, "organizationId"), "organizationId");
    if (!link) return fail(res, 400, "You are not linked to that business");
    if (shop->value("withdrawalSuspended", false)) return fail(res, 403, "Withdrawals are suspended for this business");
    const double amount = number(in, "amount").value_or(0);
    if (!(amount > 0) || !std::isfinite(amount)) return fail(res, 400, "A valid amount greater than 0 is required");
    const std::string currency = text(in, "currency");
    if (!isCurrency(currency)) return fail(res, 400, "Currency must be SSP or USD");
    // A request for the whole balance passes, since only a larger amount is refused.
    if (amount > balanceOf(*link, currency)) return fail(res, 400, "Insufficient " + currency + " balance");
    book(*link, currency, 0, amount);
    // The held flag records that the amount has been taken from the balance, and cancelling gives
    // money back only where it is set. The new code is checked against the list before this
    // request joins it, and the lock keeps another request from drawing the same one in between.
    Json w = {{"id", demo.newId("wr")},
              {"code", newWithdrawalCode(demo)},
              {"merchantId", (*shop)["id"]},
              {"organizationId", (*link)["organizationId"]},
              {"amount", amount},
              {"currency", currency},
              {"status", "PENDING"},
              {"held", true},
              {"createdAt", demo.nowIso()}};
    demo.list("withdrawal_requests").push_back(w);
    demo.audit(*user, "REQUEST_WITHDRAWAL", text(*shop, "name") + ": " + formatMoney(currency, amount));
    ok(res, shopWithdrawalView(demo, w), "Withdrawal requested");
  });

  // A pending request gives back what it took.
  s.Post(R"(/api/merchants/withdrawal-requests/([^/]+)/cancel)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY"});
    if (!user) return;
    Json *shop = ownShop(demo, *user, res);
    if (!shop) return;
    // The path carries the withdrawal code, not the record's id. Another shop's code gets the same
    // 404 as an unknown one.
    Json *w = findById(demo.list("withdrawal_requests"), req.matches[1], "code");
    if (!w || text(*w, "merchantId") != text(*shop, "id")) return fail(res, 404, "Withdrawal request not found");
    // This test keeps a refund from happening twice: the first cancel moves the status away from
    // PENDING, so a repeat stops here.
    if (text(*w, "status") != "PENDING") return fail(res, 400, "Only a pending request can be cancelled");
    Json *link = findById((*shop)["links"], text(*w, "organizationId"), "organizationId");
    // The refund is a negative figure in the argument that took the money. A withdrawal of 50 was
    // booked as 0 and 50, and cancelling it books 0 and -50.
    if (link && w->value("held", false)) book(*link, text(*w, "currency"), 0, -number(*w, "amount").value_or(0));
    (*w)["status"] = "CANCELLED";
    demo.audit(*user, "CANCEL_WITHDRAWAL", text(*shop, "name") + ": " + text(*w, "code"));
    ok(res, nullptr, "Withdrawal request cancelled");
  });

  s.Get("/api/merchants/link-requests", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY", "SUPER_ADMIN"});
    if (!user) return;
    Json out = Json::array();
    if (role(*user) == "SUPER_ADMIN") return ok(res, out);
    Json *shop = ownShop(demo, *user, res);
    if (!shop) return;
    // Answered requests stay in the list with their new status and are filtered out here.
    for (const auto &r : demo.list("link_requests"))
      if (text(r, "merchantId") == text(*shop, "id") && text(r, "status") == "PENDING") out.push_back(linkRequestView(demo, r));
    ok(res, out);
  });

  s.Post(R"(/api/merchants/link-requests/([^/]+)/(approve|reject))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY"});
    if (!user) return;
    Json *shop = ownShop(demo, *user, res);
    if (!shop) return;
    Json *r = findById(demo.list("link_requests"), req.matches[1]);
    if (!r || text(*r, "merchantId") != text(*shop, "id")) return fail(res, 404, "Link request not found");
    if (text(*r, "status") != "PENDING") return fail(res, 400, "This link request has already been answered");
    // The route's pattern lets through only approve or reject, so anything that is not approve is
    // a rejection.
    const bool approve = req.matches[2] == "approve";
    const Json *o = demo.organizationById(text(*r, "organizationId"));
    const std::string orgName = o ? text(*o, "name") : "the agency";
    (*r)["status"] = approve ? "APPROVED" : "REJECTED";
    // If the shop is already linked to the organization, approval adds no second link, and the
    // existing one keeps its rate and balances. A new link starts with an empty balance list.
    if (approve && !findById((*shop)["links"], text(*r, "organizationId"), "organizationId"))
      (*shop)["links"].push_back({{"organizationId", (*r)["organizationId"]},
                                  {"commissionRate", r->value("commissionRate", 0.0)},
                                  {"isActive", true},
                                  {"linkedAt", demo.nowIso()},
                                  {"balances", Json::array()}});
    demo.audit(*user, approve ? "APPROVE_LINK_REQUEST" : "REJECT_LINK_REQUEST", text(*shop, "name") + ": " + orgName);
    ok(res, nullptr, approve ? "Linked to " + orgName : "Request from " + orgName + " rejected");
  });

  s.Get(R"(/api/merchants/verify/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY"});
    if (!user) return;
    Json *shop = ownShop(demo, *user, res);
    // A code that does not match is still a normal answer with valid set to false, not an error;
    // redeeming the same code gives a 404.
    if (shop) ok(res, verifyView(shopPayment(demo, *shop, trim(req.matches[1]))));
  });

  s.Post(R"(/api/merchants/verify/([^/]+)/redeem)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"COMPANY"});
    if (!user) return;
    Json *shop = ownShop(demo, *user, res);
    if (!shop) return;
    Json *p = shopPayment(demo, *shop, trim(req.matches[1]));
    if (!p) return fail(res, 404, "Ticket not found");
    if (!p->value("sellsTickets", false)) return fail(res, 400, "This code is a payment, not a ticket");
    // Test and write happen under one hold of demo.lock, so of two requests for the same ticket
    // the second finds redeemedAt and gets 409.
    if (p->contains("redeemedAt")) return fail(res, 409, "This ticket has already been used");
    (*p)["redeemedAt"] = demo.nowIso();
    (*p)["redeemedByName"] = (*user)["name"];
    demo.audit(*user, "REDEEM_TICKET", text(*shop, "name") + ": " + text(*p, "referenceCode"));
    // The view is built after the writes, so the answer already shows when and by whom the ticket
    // was redeemed.
    ok(res, verifyView(p), "Ticket redeemed");
  });
});

}  // namespace
