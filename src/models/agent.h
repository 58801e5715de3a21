#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A staff account (teller or branch manager); `role` is the server's text ("AGENT", "MANAGER").
struct Agent {
  QString id;
  QString name;
  std::optional<QString> phone;
  QString role = QStringLiteral("AGENT");
  bool isActive = true;
  std::optional<QDateTime> lastLogin;
  std::optional<QString> branchId;
  std::optional<QString> branchName;
  std::optional<QString> organizationName;
  int txCount = 0;
  int failedLoginAttempts = 0;
  int pinFailedAttempts = 0;
  bool pinNotSet = false;

  // Five wrong PINs lock a staff account; other roles are never PIN-locked.
  bool isPinLocked() const;

  static Agent fromJson(const Json &json);
};
