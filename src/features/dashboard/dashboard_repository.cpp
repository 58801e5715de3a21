/*
 * Sends one GET per call and hands the unwrapped reply to the matching model's reader. Nothing is
 * caught here, so a failed request or an unreadable reply reaches whoever awaits the task.
 */
#include "features/dashboard/dashboard_repository.h"

#include "core/api/api_client.h"
#include "models/transaction.h"
// The repository keeps a reference to the client from the same container, so it must not outlive
// that client.
const Provider<DashboardRepository> dashboardRepositoryProvider{
    "dashboardRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<DashboardRepository>(c.read(apiClientProvider)); }};

QCoro::Task<DashboardStats> DashboardRepository::stats() {
  const Json reply = co_await m_api.get(path("dashboard", "stats"));
  co_return ApiClient::unwrap(reply, DashboardStats::fromJson);
}

QCoro::Task<std::optional<PlatformStats>> DashboardRepository::platformStats() {
  const Json reply = co_await m_api.get(path("dashboard", "platform-stats"));
  co_return ApiClient::unwrap(reply, PlatformStats::read);
}

QCoro::Task<FeesEarnedResult> DashboardRepository::feesEarnedByBranch(QString period, QString date) {
  Query query{{QStringLiteral("period"), period}, {QStringLiteral("date"), date}};
  const Json reply = co_await m_api.get(path("dashboard", "fees-earned", "branches"), query);
  // Both commission replies end up in the same type, but their keys differ, so the reader is told
  // them: "feesByCurrency" for branches, "commissionByCurrency" for businesses.
  co_return ApiClient::unwrap(reply, [](const Json &d) { return FeesEarnedResult::read(d, "branches", "feesByCurrency"); });
}

QCoro::Task<FeesEarnedResult> DashboardRepository::feesEarnedByCompany(QString period, QString date) {
  Query query{{QStringLiteral("period"), period}, {QStringLiteral("date"), date}};
  const Json reply = co_await m_api.get(path("dashboard", "fees-earned", "companies"), query);
  co_return ApiClient::unwrap(reply, [](const Json &d) { return FeesEarnedResult::read(d, "companies", "commissionByCurrency"); });
}
