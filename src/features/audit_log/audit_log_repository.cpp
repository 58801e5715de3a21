/*
 * Fetches the audit log page by page: list() asks for one page and readList() reduces the reply to
 * its entries and the page count.
 */
#include "features/audit_log/audit_log_repository.h"

#include "core/api/api_client.h"
#include "models/paged_reply.h"

const Provider<AuditLogRepository> auditLogRepositoryProvider{
    "auditLogRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<AuditLogRepository>(c.read(apiClientProvider)); }};

AuditLogResult AuditLogRepository::readList(const Json &part) {
  auto reply = rec::paged<AuditLogEntry>(part, "logs", "AuditLogResult");
  return {std::move(reply.items), reply.pages};
}

// Page 2 with an empty search sends page=2 and limit=50 and no search key.
QCoro::Task<AuditLogResult> AuditLogRepository::list(int page, QString search) {
  Query query{{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("limit"), QString::number(pageSize)}};
  query.addIfNotEmpty(QStringLiteral("search"), search);
  const Json reply = co_await m_api.get(path("audit-logs"), query);
  co_return ApiClient::unwrap(reply, readList);
}
