#pragma once

#include "core/api/json.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// A user found by the administrator's look-up for two-factor recovery; camelCase keys only.
struct UserLookupResult {
  QString id;
  QString name;
  QString email;
  QString role;
  std::optional<QString> organizationName;
  std::optional<QString> merchantName;
  bool totpEnabled = false;
  int backupCodesRemaining = 0;

  static UserLookupResult fromJson(const Json &json);
};
