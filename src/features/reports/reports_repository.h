#pragma once

#include "api_client.h"
#include "provider_container.h"
#include "report_result.h"

#include <qcoro/qcorotask.h>

#include <QDate>

// The backend's "/reports" endpoints. No cache: every call is one request.
class ReportsRepository {
public:
  explicit ReportsRepository(ApiClient &api) : m_api(api) {}

  // The report of one local calendar day.
  QCoro::Task<ReportResult> daily(QDate date);

private:
  ApiClient &m_api;
};

extern const Provider<ReportsRepository> reportsRepositoryProvider;
