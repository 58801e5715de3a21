#include "shell/nav_items.h"

#include <QtTest>

namespace {
const QList<AppRole> allRoles = {AppRole::superAdmin, AppRole::admin, AppRole::manager, AppRole::agent, AppRole::company};

AppRole roleNamed(const QString &name) {
  for (AppRole r : allRoles)
    if (roleName(r) == name) return r;
  qFatal("no such role");
}

QStringList routes(const QList<NavItem> &items) {
  QStringList out;
  for (const NavItem &i : items) out << i.route;
  return out;
}
QStringList labels(const QList<NavItem> &items) {
  QStringList out;
  for (const NavItem &i : items) out << i.label;
  return out;
}
}  // namespace

class TestNavItems : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void menus_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("routes");
    QTest::newRow("superAdmin") << "superAdmin"
                                << QStringList{"Dashboard",    "Organizations",      "Platform Commission", "Transaction Monitoring",
                                               "Fraud Alerts", "Agent Oversight",    "KYC Management",      "Customer Management",
                                               "Audit Log",    "Request Withdrawal", "Recent Payments"}
                                << QStringList{"/dashboard",    "/organizations",   "/platform-commission", "/platform-reports",
                                               "/fraud-alerts", "/agent-oversight", "/kyc-management",      "/customers",
                                               "/audit-log",    "/withdraw",        "/recent-payments"};
    QTest::newRow("admin") << "admin"
                           << QStringList{"Dashboard",
                                          "Sending",
                                          "Receiving",
                                          "Branches",
                                          "Supply",
                                          "Expenses",
                                          "Commission Earned",
                                          "Merchants",
                                          "Linked Companies Holdings",
                                          "Agents",
                                          "Chat",
                                          "Reports",
                                          "Audit Log",
                                          "Fraud Alerts",
                                          "Getting Started"}
                           << QStringList{"/dashboard",
                                          "/transactions/sending",
                                          "/transactions/receiving",
                                          "/branches",
                                          "/supply",
                                          "/expenses",
                                          "/fees-earned",
                                          "/merchants",
                                          "/linked-companies-holdings",
                                          "/agents",
                                          "/chat",
                                          "/reports",
                                          "/audit-log",
                                          "/fraud-alerts",
                                          "/getting-started"};
    QTest::newRow("manager") << "manager" << QStringList{"Dashboard",
                                                         "Sending",
                                                         "Receiving",
                                                         "New Transfer",
                                                         "Collect Payment",
                                                         "Merchants",
                                                         "Linked Companies Holdings",
                                                         "Redeem Withdrawal",
                                                         "Branches",
                                                         "Supply",
                                                         "Expenses",
                                                         "Agents",
                                                         "Chat",
                                                         "Reports",
                                                         "Audit Log"}
                             << QStringList{"/dashboard",
                                            "/transactions/sending",
                                            "/transactions/receiving",
                                            "/transactions/new",
                                            "/collect-payment",
                                            "/merchants",
                                            "/linked-companies-holdings",
                                            "/redeem-withdrawal",
                                            "/branches",
                                            "/supply",
                                            "/expenses",
                                            "/agents",
                                            "/chat",
                                            "/reports",
                                            "/audit-log"};
    QTest::newRow("agent") << "agent" << QStringList{"Dashboard",
                                                     "Sending",
                                                     "Receiving",
                                                     "New Transfer",
                                                     "Collect Payment",
                                                     "Merchants",
                                                     "Linked Companies Holdings",
                                                     "Redeem Withdrawal",
                                                     "Chat"}
                           << QStringList{"/dashboard",
                                          "/transactions/sending",
                                          "/transactions/receiving",
                                          "/transactions/new",
                                          "/collect-payment",
                                          "/merchants",
                                          "/linked-companies-holdings",
                                          "/redeem-withdrawal",
                                          "/chat"};
    QTest::newRow("company") << "company" << QStringList{"My Payments", "Send Money",         "Pay with Zarvo",  "Buy Airtime",
                                                         "My Agencies", "Request Withdrawal", "Recent Payments", "Chat"}
                             << QStringList{"/dashboard",   "/send-money", "/pay-with-zarvo",  "/buy-airtime",
                                            "/my-agencies", "/withdraw",   "/recent-payments", "/chat"};
  }
  void menus() {
    QFETCH(QString, role);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, routes);
    const QList<NavItem> items = roleNavItems(roleNamed(role));
    QCOMPARE(::labels(items), labels);
    QCOMPARE(::routes(items), routes);
    for (const NavItem &i : items) {
      QVERIFY2(!i.icon.isEmpty(), qPrintable(i.label));
      QVERIFY(!i.colour);
    }
  }

  void tabs_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("routes");
    QTest::newRow("superAdmin") << "superAdmin" << QStringList{"/dashboard", "/platform-reports", "/fraud-alerts", "/account"};
    for (const char *r : {"admin", "manager", "agent"})
      QTest::newRow(r) << r << QStringList{"/dashboard", "/transactions", "/chat", "/account"};
    QTest::newRow("company") << "company" << QStringList{"/dashboard", "/chat", "/account"};
  }
  void tabs() {
    QFETCH(QString, role);
    QFETCH(QStringList, routes);
    QCOMPARE(::routes(tabItemsForRole(roleNamed(role))), routes);
  }

  // One row per path; the string lists the roles that may open it, in role order.
  void access_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("allowed");
    const QString all = "superAdmin admin manager agent company";
    QTest::newRow("dashboard") << "/dashboard" << all;
    QTest::newRow("settings") << "/settings" << all;
    QTest::newRow("2fa") << "/security/2fa" << all;
    QTest::newRow("account") << "/account" << all;
    QTest::newRow("change-password") << "/change-password"
                                     << "superAdmin admin company";
    QTest::newRow("set-pin") << "/set-pin"
                             << "manager agent company";
    QTest::newRow("scan-ticket") << "/scan-ticket"
                                 << "";
    QTest::newRow("transactions") << "/transactions"
                                  << "admin manager agent";
    QTest::newRow("transactions/new") << "/transactions/new"
                                      << "superAdmin admin manager agent";
    QTest::newRow("transfer detail") << "/transactions/t-1"
                                     << "superAdmin admin manager agent";
    QTest::newRow("transactions/sending") << "/transactions/sending"
                                          << "superAdmin admin manager agent";
    QTest::newRow("chat thread") << "/chat/u-9"
                                 << "admin manager agent company";
    QTest::newRow("chat letters") << "/chatter"
                                  << "";
    QTest::newRow("merchant detail") << "/merchants/m-1"
                                     << "admin manager agent";
    QTest::newRow("customer detail") << "/customers/c-1"
                                     << "superAdmin";
    QTest::newRow("getting-started") << "/getting-started"
                                     << "admin";
    QTest::newRow("platform-commission") << "/platform-commission"
                                         << "superAdmin";
    QTest::newRow("withdraw") << "/withdraw"
                              << "superAdmin company";
    QTest::newRow("recent-payments") << "/recent-payments"
                                     << "superAdmin company";
    QTest::newRow("fees-earned") << "/fees-earned"
                                 << "admin";
    QTest::newRow("case matters") << "/Dashboard"
                                  << "";
    QTest::newRow("unknown") << "/nowhere"
                             << "";
    QTest::newRow("biometric-lock") << "/biometric-lock"
                                    << "";
  }
  void access() {
    QFETCH(QString, path);
    QFETCH(QString, allowed);
    QStringList got;
    for (AppRole r : allRoles)
      if (roleCanAccess(r, path)) got << roleName(r);
    QCOMPARE(got.join(' '), allowed);
  }

  void everyMenuEntryOpensForItsRole() {
    for (AppRole r : allRoles) {
      for (const NavItem &i : roleNavItems(r)) QVERIFY2(roleCanAccess(r, i.route), qPrintable(i.route));
      for (const NavItem &i : tabItemsForRole(r)) QVERIFY2(roleCanAccess(r, i.route), qPrintable(i.route));
    }
  }
};

QTEST_GUILESS_MAIN(TestNavItems)
#include "tst_nav_items.moc"
