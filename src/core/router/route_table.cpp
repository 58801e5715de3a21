/*
 * Turns the path of a location into the QML page that shows it and the properties that page
 * receives. matchRoute compares the path with the table segment by segment and answers with a
 * pointer to the route and its raw properties; pageProps then decodes the path parameters, and
 * pageUrl finds the file among the resource folders. The table and the file lookups are kept in
 * statics, so both are worked out once and shared by all callers.
 */
#include "core/router/route_table.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

RouteDef top(const char *pattern, const char *screen, QVariantMap args = {}) {
  return RouteDef{QString::fromLatin1(pattern), QString::fromLatin1(screen), std::move(args), {}, false};
}
// Each ":" segment of the pattern needs an entry in params, because matchRoute stores the segment
// under the property named there; without one the value would land under an empty name.
RouteDef shell(const char *pattern, const char *screen, QVariantMap args = {}, QMap<QString, QString> params = {}) {
  return RouteDef{QString::fromLatin1(pattern), QString::fromLatin1(screen), std::move(args), std::move(params), true};
}
// Lets one screen serve several routes: LoginScreen gets door "business" or "shop" depending on
// the path.
QVariantMap door(const char *d) { return {{QStringLiteral("door"), QString::fromLatin1(d)}}; }
QVariantMap view(const char *v) { return {{QStringLiteral("view"), QString::fromLatin1(v)}}; }
QMap<QString, QString> param(const char *name, const char *prop) { return {{QString::fromLatin1(name), QString::fromLatin1(prop)}}; }

}  // namespace

QUrl pageUrl(const QString &name) {
  // Each module's files land in a folder of their own; names are unique across them (the build
  // checks), so the folder is found once per name.
  static QHash<QString, QString> found;
  auto it = found.constFind(name);
  if (it == found.constEnd()) {
    QString path = QStringLiteral(":/Kelda/%1.qml").arg(name);
    // The folder list is read on the first lookup and kept, so a module folder registered later is
    // not searched.
    static const QStringList modules = QDir(QStringLiteral(":/Kelda")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &m : modules) {
      const QString candidate = QStringLiteral(":/Kelda/%1/%2.qml").arg(m, name);
      if (QFile::exists(candidate)) {
        path = candidate;
        break;
      }
    }
    // The fallback path is stored as well, so a name that no module holds is also searched for
    // once.
    it = found.insert(name, path);
  }
  // The stored path begins with ":", the form QFile takes; with "qrc" before it, ":/Kelda/X.qml"
  // becomes the URL "qrc:/Kelda/X.qml".
  return QUrl(QStringLiteral("qrc") + *it);
}

QUrl RouteDef::page() const { return pageUrl(screen); }

QVariantMap RouteMatch::pageProps() const {
  QVariantMap out = props;
  if (!route) return out;
  // Decoding waits until the path has been split, so an encoded slash cannot divide a segment.
  // Fixed arguments are not in paramProps and stay as the table gives them.
  for (const QString &prop : route->paramProps) out.insert(prop, QUrl::fromPercentEncoding(props.value(prop).toString().toUtf8()));
  return out;
}

// Dropping the three letters "qrc" turns the URL back into the ":/" path that QFile can test.
bool RouteDef::built() const { return QFile::exists(page().toString().mid(3)); }

const QList<RouteDef> &routeTable() {
  // Order matters where two patterns fit the same path: "/transactions/new" must stand before
  // "/transactions/:id", or the create page would open as a transaction with the id "new".
  // RouteMatch points into this list, which is static and const, so the pointers stay valid.
  static const QList<RouteDef> table = {
      top("/biometric-lock", "BiometricLockScreen"),
      top("/login", "LoginChoiceScreen"),
      top("/get-in-touch", "GetInTouchScreen"),
      top("/login/business", "LoginScreen", door("business")),
      top("/login/shop", "LoginScreen", door("shop")),
      top("/forgot-password/business", "ForgotPasswordScreen", door("business")),
      top("/forgot-password/shop", "ForgotPasswordScreen", door("shop")),
      top("/signup", "SignUpChoiceScreen"),
      top("/signup/business", "SignUpScreen", door("business")),
      top("/signup/shop", "SignUpScreen", door("shop")),

      shell("/dashboard", "DashboardScreen"),
      shell("/transactions", "TransactionListScreen", view("sending")),
      shell("/transactions/sending", "TransactionListScreen", view("sending")),
      shell("/transactions/receiving", "TransactionListScreen", view("receiving")),
      shell("/transactions/new", "CreateTransactionScreen"),
      shell("/transactions/:id", "TransactionDetailScreen", {}, param("id", "transactionId")),
      shell("/agents", "AgentsScreen"),
      shell("/branches", "BranchesScreen"),
      shell("/supply", "SupplyScreen"),
      shell("/expenses", "ExpensesScreen"),
      shell("/fees-earned", "FeesEarnedScreen"),
      shell("/reports", "ReportsScreen"),
      shell("/audit-log", "AuditLogScreen"),
      shell("/fraud-alerts", "FraudAlertsScreen"),
      shell("/organizations", "OrganizationsScreen"),
      shell("/platform-reports", "PlatformReportsScreen"),
      shell("/agent-oversight", "AgentOversightScreen"),
      shell("/kyc-management", "KycManagementScreen"),
      shell("/customers", "CustomersScreen"),
      shell("/customers/:id", "CustomerDetailScreen", {}, param("id", "customerId")),
      shell("/change-password", "ChangePasswordScreen"),
      shell("/set-pin", "SetPinScreen"),
      shell("/settings", "SettingsScreen"),
      shell("/account", "AccountScreen"),
      shell("/security/2fa", "TwoFactorScreen"),
      shell("/getting-started", "GettingStartedScreen"),
      shell("/chat", "ChatListScreen"),
      shell("/chat/:userId", "ChatThreadScreen", {}, param("userId", "userId")),
      shell("/merchants", "MerchantsScreen"),
      shell("/merchants/:id", "MerchantDetailScreen", {}, param("id", "merchantId")),
      shell("/collect-payment", "CollectPaymentScreen"),
      shell("/scan-ticket", "ScanTicketScreen"),
      shell("/platform-commission", "MerchantDashboardScreen"),
      shell("/send-money", "SendMoneyScreen"),
      shell("/pay-with-zarvo", "PayWithZarvoScreen"),
      shell("/buy-airtime", "BuyAirtimeScreen"),
      shell("/withdraw", "WithdrawalRequestScreen"),
      shell("/recent-payments", "RecentPaymentsScreen"),
      shell("/redeem-withdrawal", "RedeemWithdrawalScreen"),
      shell("/my-agencies", "MyAgenciesScreen"),
      shell("/linked-companies-holdings", "LinkedCompaniesHoldingsScreen"),
  };
  return table;
}

std::optional<RouteMatch> matchRoute(const QString &path) {
  if (!path.startsWith(QLatin1Char('/'))) return std::nullopt;
  // Empty segments are kept: "/customers/" gives "customers" and "", which has the size of
  // "/customers/:id" but fails there on the empty parameter, so it matches nothing.
  const QStringList segments = path.mid(1).split(QLatin1Char('/'));
  for (const RouteDef &r : routeTable()) {
    const QStringList pattern = r.pattern.mid(1).split(QLatin1Char('/'));
    if (pattern.size() != segments.size()) continue;
    // Each candidate starts afresh from its fixed arguments, so parameters gathered from a pattern
    // that failed halfway are not carried over.
    RouteMatch m{&r, r.args};
    bool fits = true;
    for (qsizetype i = 0; i < pattern.size() && fits; ++i) {
      if (pattern[i].startsWith(QLatin1Char(':'))) {
        if (segments[i].isEmpty())
          fits = false;
        else
          m.props.insert(r.paramProps.value(pattern[i].mid(1)), segments[i]);
      } else {
        // Literal segments are compared exactly, with case and without percent-decoding.
        fits = pattern[i] == segments[i];
      }
    }
    if (fits) return m;
  }
  return std::nullopt;
}
