#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A redeemed withdrawal of a shop: `branchName` paid it out, `redeemedByName` is the staff
// member who did. The record key is required but not kept; `code` may be absent.
struct MerchantWithdrawal {
  double amount = 0;
  QString currency = QStringLiteral("SSP");
  std::optional<QString> branchName;
  std::optional<QString> notes;
  std::optional<QDateTime> createdAt;
  std::optional<QString> code;
  std::optional<QString> merchantName;
  std::optional<QString> organizationName;
  std::optional<QString> redeemedByName;
  std::optional<QDateTime> completedAt;
  std::optional<QString> invoiceEmail;
  bool invoiceEmailSent = false;

  static MerchantWithdrawal fromJson(const Json &json);
};

// A withdrawal code a shop requested. The record key is required but not kept.
struct WithdrawalRequest {
  QString code;
  double amount = 0;
  QString currency = QStringLiteral("SSP");
  std::optional<QString> organizationName;
  QString status = QStringLiteral("PENDING");
  std::optional<QDateTime> createdAt;

  static WithdrawalRequest fromJson(const Json &json);
};
