/*
 * Holds the menu of each role and derives from it which paths that role may open. menuOf is the
 * source: roleNavItems filters it, and both roleCanAccess and roleHasReceivingList read the
 * filtered list, so adding or removing a menu entry can change access too. The tab lists are kept
 * apart and grant nothing by themselves. Menus are built anew on each call.
 */
#include "shell/nav_items.h"

namespace {

// Material Icons code points
namespace icon {
// These code points lie in Unicode's private use area, so they show as pictures only when drawn
// with the icon font.
const QString dashboard = QStringLiteral("\ue871");
const QString business = QStringLiteral("\ue0af");
const QString percent = QStringLiteral("\ueb58");
const QString analytics = QStringLiteral("\uef3e");
const QString warning = QStringLiteral("\ue002");
const QString supervisor = QStringLiteral("\ue8d3");
const QString verifiedUser = QStringLiteral("\ue8e8");
const QString people = QStringLiteral("\ue7fb");
const QString history = QStringLiteral("\ue889");
const QString wallet = QStringLiteral("\ue850");
const QString receiptLong = QStringLiteral("\uef6e");
const QString callMade = QStringLiteral("\ue0b2");
const QString callReceived = QStringLiteral("\ue0b5");
const QString addCircle = QStringLiteral("\ue147");
const QString pointOfSale = QStringLiteral("\uf17e");
const QString storefront = QStringLiteral("\uea12");
const QString handshake = QStringLiteral("\uebcb");
const QString redeem = QStringLiteral("\ue8b1");
const QString accountTree = QStringLiteral("\ue97a");
const QString shipping = QStringLiteral("\ue558");
const QString moneyOff = QStringLiteral("\ue25c");
const QString attachMoney = QStringLiteral("\ue227");
const QString groups = QStringLiteral("\uf233");
const QString chat = QStringLiteral("\ue0b7");
const QString barChart = QStringLiteral("\ue26b");
const QString rocket = QStringLiteral("\ueb9b");
const QString send = QStringLiteral("\ue163");
const QString qrCode = QStringLiteral("\uef6b");
const QString phone = QStringLiteral("\ue324");
const QString home = QStringLiteral("\ue88a");
const QString list = QStringLiteral("\ue896");
const QString person = QStringLiteral("\ue7fd");
}  // namespace icon

// Leaves colour unset, so entries built here have no "colour" key in their variant map.
NavItem item(const char *label, const QString &glyph, const char *route) {
  return NavItem{QString::fromUtf8(label), glyph, QString::fromLatin1(route), std::nullopt};
}

// What a branch's manager and tellers both work with, first in both menus.
QList<NavItem> branchDesk() {
  using namespace icon;
  // An entry added here reaches managers and agents alike, and opens its route to both through
  // roleCanAccess.
  return {item("Dashboard", dashboard, "/dashboard"),
          item("Sending", callMade, "/transactions/sending"),
          item("Receiving", callReceived, "/transactions/receiving"),
          item("New Transfer", addCircle, "/transactions/new"),
          item("Collect Payment", pointOfSale, "/collect-payment"),
          item("Merchants", storefront, "/merchants"),
          item("Linked Companies Holdings", handshake, "/linked-companies-holdings"),
          item("Redeem Withdrawal", redeem, "/redeem-withdrawal")};
}

QList<NavItem> menuOf(AppRole role) {
  using namespace icon;
  // There is no default case, so a compiler that checks enum switches can point out a role left
  // unhandled.
  switch (role) {
  case AppRole::superAdmin:
    return {item("Dashboard", dashboard, "/dashboard"),
            item("Organizations", business, "/organizations"),
            item("Platform Commission", percent, "/platform-commission"),
            item("Transaction Monitoring", analytics, "/platform-reports"),
            item("Fraud Alerts", warning, "/fraud-alerts"),
            item("Agent Oversight", supervisor, "/agent-oversight"),
            item("KYC Management", verifiedUser, "/kyc-management"),
            item("Customer Management", people, "/customers"),
            item("Audit Log", history, "/audit-log"),
            item("Request Withdrawal", wallet, "/withdraw"),
            item("Recent Payments", receiptLong, "/recent-payments")};
  // Lists its entries in full because it shares only part of branchDesk: New Transfer, Collect
  // Payment and Redeem Withdrawal are not in it. A change to branchDesk does not reach this menu.
  case AppRole::admin:
    return {item("Dashboard", dashboard, "/dashboard"),
            item("Sending", callMade, "/transactions/sending"),
            item("Receiving", callReceived, "/transactions/receiving"),
            item("Branches", accountTree, "/branches"),
            item("Supply", shipping, "/supply"),
            item("Expenses", moneyOff, "/expenses"),
            item("Commission Earned", attachMoney, "/fees-earned"),
            item("Merchants", storefront, "/merchants"),
            item("Linked Companies Holdings", handshake, "/linked-companies-holdings"),
            item("Agents", groups, "/agents"),
            item("Chat", chat, "/chat"),
            item("Reports", barChart, "/reports"),
            item("Audit Log", history, "/audit-log"),
            item("Fraud Alerts", warning, "/fraud-alerts"),
            item("Getting Started", rocket, "/getting-started")};
  case AppRole::manager:
    return branchDesk() +
           QList<NavItem>{
               item("Branches", accountTree, "/branches"), item("Supply", shipping, "/supply"), item("Expenses", moneyOff, "/expenses"),
               item("Agents", groups, "/agents"),          item("Chat", chat, "/chat"),         item("Reports", barChart, "/reports"),
               item("Audit Log", history, "/audit-log")};
  case AppRole::agent:
    return branchDesk() + QList<NavItem>{item("Chat", chat, "/chat")};
  case AppRole::company:
    return {item("My Payments", dashboard, "/dashboard"),
            item("Send Money", send, "/send-money"),
            item("Pay with Zarvo", qrCode, "/pay-with-zarvo"),
            item("Buy Airtime", phone, "/buy-airtime"),
            item("My Agencies", storefront, "/my-agencies"),
            item("Request Withdrawal", wallet, "/withdraw"),
            item("Recent Payments", receiptLong, "/recent-payments"),
            item("Chat", chat, "/chat")};
  }
  // Reached only by a value outside the listed roles; the empty menu then grants no route.
  return {};
}

}  // namespace

QVariantMap NavItem::toVariantMap() const {
  QVariantMap m{{QStringLiteral("label"), label}, {QStringLiteral("icon"), icon}, {QStringLiteral("route"), route}};
  if (colour) m.insert(QStringLiteral("colour"), *colour);
  return m;
}

QList<NavItem> roleNavItems(AppRole role) {
  QList<NavItem> items = menuOf(role);
  // Upholds the header's promise whatever menuOf returns. Access is decided on the filtered list,
  // so adding this route to a menu would neither show it nor open it.
  items.removeIf([](const NavItem &i) { return i.route == QLatin1String("/scan-ticket"); });
  return items;
}

// A route listed here must also pass roleCanAccess. "/transactions" is in no menu as such, but
// passes through the rule for that family of paths.
QList<NavItem> tabItemsForRole(AppRole role) {
  using namespace icon;
  switch (role) {
  case AppRole::superAdmin:
    return {item("Home", home, "/dashboard"), item("Monitoring", analytics, "/platform-reports"),
            item("Fraud Alerts", warning, "/fraud-alerts"), item("Account", person, "/account")};
  case AppRole::admin:
  case AppRole::manager:
  case AppRole::agent:
    return {item("Home", home, "/dashboard"), item("Activity", list, "/transactions"), item("Chat", chat, "/chat"),
            item("Account", person, "/account")};
  case AppRole::company:
    return {item("Home", home, "/dashboard"), item("Chat", chat, "/chat"), item("Account", person, "/account")};
  }
  return {};
}

bool roleCanAccess(AppRole role, const QString &path) {
  // Matched exactly, so "/settings" is open to everyone while "/settings/x" has to pass the checks
  // below.
  static const QStringList everyone = {QStringLiteral("/dashboard"), QStringLiteral("/settings"), QStringLiteral("/security/2fa"),
                                       QStringLiteral("/account")};
  if (everyone.contains(path)) return true;
  // This check and the next give the final answer for their paths; the menu is not consulted.
  if (path == QLatin1String("/change-password")) return role == AppRole::superAdmin || role == AppRole::admin || role == AppRole::company;
  if (path == QLatin1String("/set-pin")) return role == AppRole::manager || role == AppRole::agent || role == AppRole::company;
  // The super admin's menu has no transaction route, so this is what opens "/transactions/42". The
  // bare "/transactions" does not match the trailing slash and is refused by the block below.
  if (role == AppRole::superAdmin && path.startsWith(QLatin1String("/transactions/"))) return true;
  const QList<NavItem> menu = roleNavItems(role);
  // One menu route under "/transactions" opens the whole family: an agent's
  // "/transactions/sending" also admits "/transactions" and "/transactions/42". The general loop
  // below would refuse both, as neither equals or extends a menu route. A company has no such
  // entry and is refused.
  if (path == QLatin1String("/transactions") || path.startsWith(QLatin1String("/transactions/"))) {
    for (const NavItem &i : menu)
      if (i.route.startsWith(QLatin1String("/transactions"))) return true;
    return false;
  }
  // The added slash limits a match to whole path segments: "/branches" admits "/branches/7" but
  // not "/branches-old". A query left on the path, as in "/chat?x=1", would match nothing.
  for (const NavItem &i : menu)
    if (path == i.route || path.startsWith(i.route + QLatin1Char('/'))) return true;
  return false;
}

// Follows the menu, so it holds for admins, managers and agents, and not for super admins or
// companies.
bool roleHasReceivingList(AppRole role) {
  for (const NavItem &item : roleNavItems(role))
    if (item.route == QLatin1String("/transactions/receiving")) return true;
  return false;
}
