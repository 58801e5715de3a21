/*
 * Registers the demo's HTTP routes for paying in to shops and paying out to them at an agency's
 * counter, with a few calls for shop owners and the platform administrator. Each handler takes
 * demo.lock first, settles who is calling, then finds the shop or record, and writes only after
 * the checks have passed. Money moves through book() on the link that joins a shop to one
 * organization: a payment passes its amount in the third place, a redeemed withdrawal in the
 * fourth. Payments are later found again by referenceCode for printing, withdrawal requests by
 * their code.
 */
#include "merchant_views.h"

#include <cctype>
#include <cstdio>
#include <functional>

namespace {

// A withdrawal request as branch staff see it: no code, which only the shop tells.
Json pendingView(Demo &demo, const Json &w) {
  // w is const, and operator[] on a const Json needs the key to be there, so a stored request must
  // carry all five of these fields.
  Json v = {{"id", w["id"]}, {"amount", w["amount"]}, {"currency", w["currency"]}, {"status", w["status"]}, {"createdAt", w["createdAt"]}};
  if (const Json *o = demo.organizationById(text(w, "organizationId"))) v["organizationName"] = (*o)["name"];
  return v;
}

// The handlers keep demo by reference, so it must outlive the server that calls them. Requests may
// run on several threads, which is why each handler holds the lock until it returns.
DemoRoutes merchantsRoutes("merchants", [](Demo &demo) {
  auto &s = demo.server;

  s.Get("/api/merchants", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    Json out = Json::array();
    // One row per matching link, not per shop. A shop without links adds nothing, and inactive
    // links are listed too.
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
    // storeImage answers with an empty name when it refuses the file, and neither record is
    // changed then.
    const std::string name = storeImage(demo, "logos", req.get_file_value("logo"), "shop-logo");
    if (name.empty()) return fail(res, 400, "The logo must be a PNG, JPEG, GIF or WebP image of at most 5 MB");
    (*user)["merchantLogo"] = name;
    // The file name is held on both the owner's user record and the shop. An owner without a shop
    // record still gets a successful answer.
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
    // Null and absent mean different things: null removes the integration, while a body that lacks
    // the key is refused, so an incomplete request cannot remove it by accident.
    if (!in.contains("integrationKey")) return fail(res, 400, "integrationKey is required (null for none)");
    const Json &key = in["integrationKey"];
    if (key.is_null()) {
      shop->erase("integrationKey");
    } else {
      // The type test must come first, because get<std::string>() throws on a number or an object.
      if (!key.is_string() || !integration(demo, key.get<std::string>())) return fail(res, 400, "Unknown integration");
      (*shop)["integrationKey"] = key;
    }
    demo.audit(*user, "UPDATE_SHOP",
               text(*shop, "name") + ": integration " + (key.is_null() ? std::string("removed") : key.get<std::string>()));
    ok(res, nullptr, "Integration saved");
  });
  s.Get(R"(/api/merchants/([^/]+)/lookup-account/([^/]+))", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    // Shop and link come as a pair. On a null shop the handler just returns, since linkedShop was
    // handed res to answer with.
    const Linked l = linkedShop(demo, *user, req.matches[1], res);
    if (!l.shop) return;
    const Json *i = integration(demo, text(*l.shop, "integrationKey"));
    if (!i || !i->value("supportsLookup", false)) return fail(res, 400, "This merchant does not look up accounts");
    const Json *a = accountOf(demo, text(*i, "key"), trim(req.matches[2]));
    if (!a) return fail(res, 404, "No account found for that " + text(*i, "accountFieldLabel"));
    // Only the holder's name goes back; the account's other details stay out of this answer.
    ok(res, {{"name", (*a)["name"]}});
  });

  s.Post(R"(/api/merchants/([^/]+)/payments)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    const Linked l = linkedShop(demo, *user, req.matches[1], res);
    if (!l.shop) return;
    // Either side can stop payments: the shop as a whole, or just its link with this organization.
    // A missing isActive counts as active.
    if (!l.shop->value("isActive", true) || !l.link->value("isActive", true)) return fail(res, 400, "This merchant is not active");
    const Json in = body(req);
    // A missing amount becomes 0 and fails the next test. That test is written as !(amount > 0) so
    // that NaN, for which every comparison is false, is refused as well; isfinite stops infinity.
    const double amount = number(in, "amount").value_or(0);
    if (!(amount > 0) || !std::isfinite(amount)) return fail(res, 400, "A valid amount greater than 0 is required");
    const std::string currency = text(in, "currency");
    if (!isCurrency(currency)) return fail(res, 400, "Currency must be SSP or USD");
    const Json *i = integration(demo, text(*l.shop, "integrationKey"));
    const std::string accountRef = trim(text(in, "accountRef"));
    if (i && accountRef.empty()) return fail(res, 400, "Enter the " + text(*i, "accountFieldLabel"));
    const Json *account = i ? accountOf(demo, text(*i, "key"), accountRef) : nullptr;
    // Only an integration that supports lookup insists on a known account. With the others the
    // payment goes on with account null and is stored with empty details.
    if (i && i->value("supportsLookup", false) && !account)
      return fail(res, 404, "No account found for that " + text(*i, "accountFieldLabel"));
    // The PIN comes after the other checks and before the first write, so a refused PIN leaves no
    // payment and no booking behind.
    if (!pinAccepted(*user, in, res)) return;

    Json &payments = demo.list("merchant_payments");
    const bool tickets = l.shop->value("sellsTickets", false);
    // "MP-48217-0004": the shop's Pay ID and a running number, never one already given
    std::string reference;
    // Numbering starts from the count of all shops' payments: with 3 stored, the first try is
    // 0004, and if this shop's prefix already has that one, 0005 follows. The empty test forces
    // the first round. The remainder keeps the number to four digits, 10000 becoming 0000, so it
    // fits seq.
    for (int n = int(payments.size()) + 1; reference.empty() || findById(payments, reference, "referenceCode"); ++n) {
      char seq[8];
      std::snprintf(seq, sizeof seq, "%04d", n % 10000);
      reference = std::string(tickets ? "TK-" : "MP-") + text(*l.shop, "payId").substr(0, 5) + "-" + seq;
    }
    Json p = {{"id", demo.newId("mp")},
              {"merchantId", (*l.shop)["id"]},
              {"organizationId", (*user)["organizationId"]},
              {"branchId", user->value("branchId", Json())},
              {"branchName", user->value("branchName", Json())},
              {"referenceCode", reference},
              {"payerName", trim(text(in, "payerName"))}};
    if (!trim(text(in, "payerPhone")).empty()) p["payerPhone"] = trim(text(in, "payerPhone"));
    p["amount"] = amount;
    p["currency"] = currency;
    // commissionRate is a percentage and counts as 0 when missing, whereas the platform's share is
    // a fixed factor. An amount of 200 at rate 2 gives 4 for the agency and 1 for the platform.
    p["commission"] = cents(amount * l.link->value("commissionRate", 0.0) / 100);
    p["platformCommission"] = cents(amount * 0.005);
    p["sellsTickets"] = tickets;
    if (i) {
      // the biller's own code for what was bought: a token, a receipt or a voucher number
      std::string product = std::to_string(1000 + (std::hash<std::string>{}(text(p, "id")) % 9000));
      // Adds four more groups to the first, each hashed from the id plus a letter from a to d. The
      // remainder lies between 0 and 8999, so every group falls between 1000 and 9999 and has
      // exactly four digits.
      for (int k = 0; k < 4; ++k) product += " " + std::to_string(1000 + (std::hash<std::string>{}(text(p, "id") + char('a' + k)) % 9000));
      p["externalAccountRef"] = accountRef;
      p["externalProductRef"] = product;
      p["integrationLabel"] = (*i)["label"];
      p["accountFieldLabel"] = (*i)["accountFieldLabel"];
      Json details = account ? account->value("details", Json::object()) : Json::object();
      if (account) details["Account Holder"] = (*account)["name"];
      p["externalDetails"] = details;
    }
    if (!trim(text(in, "notes")).empty()) p["notes"] = trim(text(in, "notes"));
    p["createdById"] = (*user)["id"];
    p["createdAt"] = demo.nowIso();
    book(*l.link, currency, amount, 0);
    (*l.shop)["paymentCount"] = l.shop->value("paymentCount", 0) + 1;
    // New payments go to the front, so the list runs from newest to oldest. The list takes a copy,
    // and p stays usable for the answer below.
    payments.insert(payments.begin(), p);
    demo.audit(*user, "COLLECT_PAYMENT", text(*l.shop, "name") + ": " + formatMoney(currency, amount));
    ok(res, paymentView(demo, p), "Payment collected");
  });

  s.Post(R"(/api/merchants/verify/([^/]+)/print)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    Json *p = findById(demo.list("merchant_payments"), req.matches[1], "referenceCode");
    // Another organization's payment gets the same answer as an unknown reference, so the reply
    // does not show that it exists.
    if (!p || text(*p, "organizationId") != text(*user, "organizationId")) return fail(res, 404, "Payment not found");
    if (p->value("ticketPrinted", false)) return fail(res, 409, "This ticket has already been printed");
    // Only tickets are marked, so they print once and a second try gets 409, while an ordinary
    // receipt can be printed again and again.
    if (p->value("sellsTickets", false)) (*p)["ticketPrinted"] = true;
    ok(res, nullptr, "Print allowed");
  });

  s.Get(R"(/api/merchants/([^/]+)/withdrawal-requests)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    const Linked l = linkedShop(demo, *user, req.matches[1], res);
    if (!l.shop) return;
    Json out = Json::array();
    // Shop and organization must both match, since a shop can be linked to several organizations.
    // Redeemed requests drop out through their status.
    for (const auto &w : demo.list("withdrawal_requests"))
      if (text(w, "merchantId") == text(*l.shop, "id") && text(w, "organizationId") == text(*user, "organizationId") &&
          text(w, "status") == "PENDING")
        out.push_back(pendingView(demo, w));
    ok(res, out);
  });

  s.Post(R"(/api/merchants/withdrawal-requests/([^/]+)/redeem)", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireRole(demo, req, res, {"ADMIN", "MANAGER", "AGENT"});
    if (!user) return;
    // codes are read back over the counter: the case a teller typed them in does not matter
    std::string code = req.matches[1];
    // The cast matters: toupper is undefined for negative char values. Stored codes must be in
    // upper case to be found, as "ab12" is looked up as "AB12".
    for (auto &c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
    Json *w = findById(demo.list("withdrawal_requests"), code, "code");
    if (!w || text(*w, "organizationId") != text(*user, "organizationId")) return fail(res, 404, "Withdrawal code not found");
    if (text(*w, "status") != "PENDING") return fail(res, 400, "This withdrawal code has already been used");
    Json *shop = findById(demo.list("shops"), text(*w, "merchantId"));
    Json *link = nullptr;
    if (shop)
      for (auto &l : (*shop)["links"])
        if (text(l, "organizationId") == text(*user, "organizationId")) link = &l;
    // A shop that is gone or no longer linked to this organization is answered like an unknown
    // code.
    if (!shop || !link) return fail(res, 404, "Withdrawal code not found");
    if (shop->value("withdrawalSuspended", false)) return fail(res, 403, "Withdrawals are suspended for this business");
    if (!pinAccepted(*user, body(req), res)) return;
    // a code the shop asked for here took its amount off at once; the sample codes take it now
    const double amount = number(*w, "amount").value_or(0);
    // For a held request the amount has already left the link; booking 500 here again would take
    // off 1000 in all.
    if (!w->value("held", false)) book(*link, text(*w, "currency"), 0, amount);
    (*w)["status"] = "COMPLETED";
    (*w)["completedAt"] = demo.nowIso();
    (*w)["branchName"] = user->value("branchName", Json());
    (*w)["redeemedByName"] = (*user)["name"];
    // The address and the flag go together: without an ownerEmail no address is written and
    // invoiceEmailSent is false.
    if (shop->contains("ownerEmail")) (*w)["invoiceEmail"] = (*shop)["ownerEmail"];
    (*w)["invoiceEmailSent"] = shop->contains("ownerEmail");
    demo.audit(*user, "REDEEM_WITHDRAWAL", text(*shop, "name") + ": " + formatMoney(text(*w, "currency"), amount));
    ok(res, payoutView(demo, *w), "Withdrawal completed");
  });
});

}  // namespace
