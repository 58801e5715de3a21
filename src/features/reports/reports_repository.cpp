/*
 * Sends report requests as GET calls and parses the JSON replies into models. Each coroutine
 * builds its query, awaits the client and hands the reply to ApiClient::unwrap with the parser for
 * that kind of report. Failures are not caught here, so they reach the awaiting caller.
 */
#include "features/reports/reports_repository.h"

#include "core/api/api_client.h"
#include "models/transaction.h"
// The repository keeps only a reference to the client read from the container, so the client must
// outlive it.
const Provider<ReportsRepository> reportsRepositoryProvider{
    "reportsRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<ReportsRepository>(c.read(apiClientProvider)); }};

// Padding fixes the widths at four, two and two digits, so month 3 becomes "03". An invalid date
// gives "0000-00-00".
QString ReportsRepository::dateParam(QDate date) {
  return QStringLiteral("%1-%2-%3")
      .arg(date.year(), 4, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QCoro::Task<ReportResult> ReportsRepository::daily(QDate date) {
  Query query{{QStringLiteral("date"), dateParam(date)}};
  const Json reply = co_await m_api.get(path("reports", "daily"), query);
  co_return ApiClient::unwrap(reply, ReportResult::daily);
}

QCoro::Task<ReportResult> ReportsRepository::weekly(int weeksBack) {
  Query query{{QStringLiteral("weeksBack"), QString::number(weeksBack)}};
  const Json reply = co_await m_api.get(path("reports", "weekly"), query);
  co_return ApiClient::unwrap(reply, ReportResult::weekly);
}

QCoro::Task<ReportResult> ReportsRepository::monthly(int year, int month) {
  // Only the year is padded: March 2025 is sent as year 2025 and month 3, not 03.
  Query query{{QStringLiteral("year"), QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))},
              {QStringLiteral("month"), QString::number(month)}};
  const Json reply = co_await m_api.get(path("reports", "monthly"), query);
  co_return ApiClient::unwrap(reply, ReportResult::monthly);
}

// The strings are taken by value so the coroutine owns them. The user's id goes into the path, the
// period and date into the query.
QCoro::Task<StaffActivityReport> ReportsRepository::staffActivity(QString userId, QString period, QDate date) {
  Query query{{QStringLiteral("period"), period}, {QStringLiteral("date"), dateParam(date)}};
  const Json reply = co_await m_api.get(path("reports", "staff", userId), query);
  co_return ApiClient::unwrap(reply, StaffActivityReport::fromJson);
}
