#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// An organization's request, received by the shop, to link to it; snake_case keys first.
// The contact fields name the organization's contact person and identity document;
// `contactIdPhoto` is the stored file name of the document's photo.
struct MerchantLinkRequest {
  QString id;
  QString organizationName;
  double commissionRate = 0;
  std::optional<QString> contactFullName;
  std::optional<QString> contactPhone;
  std::optional<QString> contactIdType;
  std::optional<QString> contactIdNumber;
  std::optional<QString> contactIdPhoto;

  static MerchantLinkRequest fromJson(const Json &json);
};

// A link request the signed-in organization sent to a shop; snake_case keys first.
// The shop's key is required but not kept.
struct SentLinkRequest {
  QString id;
  QString merchantName;
  std::optional<QString> payId;
  std::optional<QDateTime> createdAt;

  static SentLinkRequest fromJson(const Json &json);
};
