/*
 * Reads one audit-log line from JSON, trying camelCase keys before snake_case ones; the id is the
 * one field read through the required-key reader.
 */
#include "models/audit_log_entry.h"

#include "models/record_reader.h"

using namespace rec;

AuditLogEntry AuditLogEntry::fromJson(const Json &j) {
  object(j, "AuditLogEntry");
  return {
      .id = req(j, {"id"}, "AuditLogEntry.id"),
      .userName = text(j, {"userName", "user_name"}, QStringLiteral("System")),
      .userRole = opt(j, {"userRole", "user_role"}),
      .action = text(j, {"action"}),
      .details = opt(j, {"details"}),
      .createdAt = when(j, {"createdAt", "created_at"}),
  };
}
