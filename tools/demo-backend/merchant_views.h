#pragma once

// What the merchant routes share (routes_shop.cpp, routes_merchants.cpp, routes_merchant_links.cpp):
// a shop as an organization sees it, the link that holds its figures, and the payments and payouts
// of a link as the client reads them.

#include "demo.h"

#include <string>

const Json *integration(Demo &demo, const std::string &key);
// A shop as one organization sees it: the link's commission and balances.
Json merchantView(Demo &demo, const Json &shop, const Json &link);

// The shop of the path as the caller's organization has it linked; nullptr after answering 404.
struct Linked {
  Json *shop = nullptr;
  Json *link = nullptr;
};
Linked linkedShop(Demo &demo, const Json &user, const std::string &id, httplib::Response &res);

// Moves money through one currency of a link's figures.
void book(Json &link, const std::string &currency, double in, double out);
double cents(double v);
const Json *accountOf(Demo &demo, const std::string &integrationKey, const std::string &ref);

// A collected payment as the client reads it.
Json paymentView(Demo &demo, const Json &p);
// A withdrawal paid out at a branch as the organization reads it, its code included.
Json payoutView(Demo &demo, const Json &w);
