#pragma once

#include "core/di/provider_container.h"
#include "models/report_result.h"
#include "models/staff_activity_report.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QString>

class ApiClient;

// The backend's "/reports" endpoints. No cache: every call is one request.
class ReportsRepository {
public:
  explicit ReportsRepository(ApiClient &api) : m_api(api) {}

  // The report of one local calendar day.
  QCoro::Task<ReportResult> daily(QDate date);
  // The report of a week, counted back from the current one (0).
  QCoro::Task<ReportResult> weekly(int weeksBack);
  // The report of a calendar month (1 to 12).
  QCoro::Task<ReportResult> monthly(int year, int month);
  // One staff member's activity in the "day", "week" or "month" around `date`.
  QCoro::Task<StaffActivityReport> staffActivity(QString userId, QString period, QDate date);

  // A local date as the report endpoints take it: 2025-03-07.
  static QString dateParam(QDate date);

private:
  ApiClient &m_api;
};

extern const Provider<ReportsRepository> reportsRepositoryProvider;
