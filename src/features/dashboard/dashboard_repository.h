#pragma once

#include "core/di/provider_container.h"
#include "models/dashboard_stats.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class ApiClient;

// The backend's "/dashboard" endpoints: the role dashboard's figures, the platform figures and
// the commission earned per branch and per business. No cache: every call is one request.
class DashboardRepository {
public:
  explicit DashboardRepository(ApiClient &api) : m_api(api) {}

  // The signed-in user's figures (the token says whose).
  QCoro::Task<DashboardStats> stats();
  // None when the reply carries no data.
  QCoro::Task<std::optional<PlatformStats>> platformStats();
  // `period` is "day", "week" or "month"; `date` is year-month-day. Both go out unchanged.
  QCoro::Task<FeesEarnedResult> feesEarnedByBranch(QString period, QString date);
  QCoro::Task<FeesEarnedResult> feesEarnedByCompany(QString period, QString date);

private:
  ApiClient &m_api;
};

extern const Provider<DashboardRepository> dashboardRepositoryProvider;
