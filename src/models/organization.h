/*
 * Declares the organization record and its JSON reader; the platform statistics hold a list of
 * these.
 */
#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A money-transfer organization as the platform administrator sees it.
struct Organization {
  QString id;
  QString name;
  bool isActive = true;
  std::optional<QDateTime> createdAt;
  std::optional<QString> ownerName;
  std::optional<QString> ownerEmail;
  int branchCount = 0;
  int userCount = 0;
  int txCount = 0;
  bool verified = false;
  // Not tied to `verified`: a default-built record is unverified yet has this status.
  QString verificationStatus = QStringLiteral("APPROVED");
  std::optional<QString> verificationNote;

  static Organization fromJson(const Json &json);
};
