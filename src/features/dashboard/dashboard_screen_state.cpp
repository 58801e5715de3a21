#include "dashboard_screen_state.h"

#include "route_table.h"
#include "router.h"

namespace {
const QString shopScreen = QStringLiteral("MerchantDashboardScreen");

QUrl screenPage(const QString &screen) { return QUrl(QStringLiteral("qrc:/Kelda/%1.qml").arg(screen)); }
}  // namespace

DashboardScreenState::DashboardScreenState(QObject *parent) : ViewerScreenState(parent) {}

void DashboardScreenState::open() { followSession(); }

bool DashboardScreenState::shopPageToCome() { return pagesToCome().contains(shopScreen); }

QUrl DashboardScreenState::page() {
  const auto user = viewer();
  if (user && user->role == AppRole::superAdmin) return screenPage(QStringLiteral("PlatformDashboardScreen"));
  if (user && user->role == AppRole::company) return shopPageToCome() ? Router::placeholderPage() : screenPage(shopScreen);
  return screenPage(QStringLiteral("RoleDashboard"));
}

QVariantMap DashboardScreenState::pageProps() {
  const auto user = viewer();
  if (user && user->role == AppRole::company && shopPageToCome())
    return {{QStringLiteral("location"), QStringLiteral("/dashboard")}, {QStringLiteral("screen"), shopScreen}};
  return {};
}
