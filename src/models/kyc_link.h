#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// The identity record that links a shop to an organization; snake_case keys only.
// The contact fields describe the person and document given at linking; `contactIdPhoto` is
// the stored file name of the document's photo.
struct KycLink {
  QString id;
  bool isActive = true;
  std::optional<QString> contactFullName;
  std::optional<QString> contactPhone;
  std::optional<QString> contactIdType;
  std::optional<QString> contactIdNumber;
  std::optional<QString> contactIdPhoto;
  std::optional<QDateTime> createdAt;
  QString merchantName;
  QString organizationName;

  static KycLink fromJson(const Json &json);
};
