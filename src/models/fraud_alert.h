#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A fraud alert; `type` and `severity` are the server's texts; `entityType` and `entityId`
// name the record the alert is about.
struct FraudAlert {
  QString id;
  QString type;
  QString severity = QStringLiteral("LOW");
  QString summary;
  std::optional<QString> userName;
  std::optional<QString> userEmail;
  bool reviewed = false;
  std::optional<QDateTime> createdAt;
  std::optional<QString> entityType;
  std::optional<QString> entityId;

  static FraudAlert fromJson(const Json &json);
};
