#include "reports_repository.h"

const Provider<ReportsRepository> reportsRepositoryProvider{
    "reportsRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<ReportsRepository>(c.read(apiClientProvider)); }};

QCoro::Task<ReportResult> ReportsRepository::daily(QDate date) {
  Query query{{QStringLiteral("date"), date.toString(QStringLiteral("yyyy-MM-dd"))}};
  const Json reply = co_await m_api.get(path("reports", "daily"), query);
  co_return ApiClient::unwrap(reply, ReportResult::daily);
}
