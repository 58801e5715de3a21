/*
 * Chooses the dashboard page from the viewer's role whenever the property is read; with no viewer
 * it falls back to the role dashboard, so there is always a page to show.
 */
#include "features/dashboard/dashboard_screen_state.h"

#include "core/router/route_table.h"

namespace {
QUrl screenPage(const char *screen) { return pageUrl(QLatin1String(screen)); }
}  // namespace

DashboardScreenState::DashboardScreenState(QObject *parent) : ViewerScreenState(parent) {}

QUrl DashboardScreenState::page() {
  const auto user = viewer();
  if (user && user->role == AppRole::superAdmin) return screenPage("PlatformDashboardScreen");
  if (user && user->role == AppRole::company) return screenPage("MerchantDashboardScreen");
  return screenPage("RoleDashboard");
}

#include "moc_dashboard_screen_state.cpp"
