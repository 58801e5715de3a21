#include "dashboard_screen_state.h"

namespace {
QUrl screenPage(const char *screen) { return QUrl(QStringLiteral("qrc:/Kelda/%1.qml").arg(QLatin1String(screen))); }
}  // namespace

DashboardScreenState::DashboardScreenState(QObject *parent) : ViewerScreenState(parent) {}

QUrl DashboardScreenState::page() {
  const auto user = viewer();
  if (user && user->role == AppRole::superAdmin) return screenPage("PlatformDashboardScreen");
  if (user && user->role == AppRole::company) return screenPage("MerchantDashboardScreen");
  return screenPage("RoleDashboard");
}

#include "moc_dashboard_screen_state.cpp"
