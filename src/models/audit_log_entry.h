#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One audit-log line; without a user it was the system.
struct AuditLogEntry {
  QString id;
  QString userName = QStringLiteral("System");
  std::optional<QString> userRole;
  QString action;
  std::optional<QString> details;
  std::optional<QDateTime> createdAt;

  static AuditLogEntry fromJson(const Json &json);
};
