#pragma once

#include "core/di/provider_container.h"
#include "models/audit_log_entry.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

class ApiClient;

struct AuditLogResult {
  QList<AuditLogEntry> logs;  // in the server's order
  int pages = 1;              // 1 when the reply has none
};

// The backend's "/audit-logs" endpoint, read only. Which records a caller receives, and in which
// order, is the server's decision.
class AuditLogRepository {
public:
  static constexpr int pageSize = 50;

  explicit AuditLogRepository(ApiClient &api) : m_api(api) {}

  // `search` is sent only when not empty.
  QCoro::Task<AuditLogResult> list(int page, QString search);

  static AuditLogResult readList(const Json &part);

private:
  ApiClient &m_api;
};

extern const Provider<AuditLogRepository> auditLogRepositoryProvider;
