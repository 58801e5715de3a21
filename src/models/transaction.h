/*
 * Defines the transfer record as a plain value filled by fromJson, which the daily report also
 * uses for its list.
 */
#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One money transfer. `txId` is the code people see, `id` the server's key; `fee` is the commission.
struct Transaction {
  QString id;
  QString txId;
  QString senderName;
  // An optional member tells an absent value from an empty one; the plain texts cannot.
  std::optional<QString> senderPhone;
  QString recipientName;
  std::optional<QString> recipientPhone;
  double amount = 0;
  double fee = 0;
  // This default and the one for status are repeated as fallbacks in fromJson; change them
  // together, or a default-built record and a parsed one will differ.
  QString currency = QStringLiteral("SSP");
  QString status = QStringLiteral("PENDING");
  std::optional<QString> branchId;
  std::optional<QString> branchName;
  std::optional<QString> destinationBranchId;
  std::optional<QString> destinationBranchName;
  std::optional<QString> destinationBranchCity;
  std::optional<QString> destinationCity;
  std::optional<QString> notes;
  std::optional<QString> createdByName;
  std::optional<QString> sentByName;
  std::optional<QDateTime> sentAt;
  std::optional<QString> verifiedByName;
  std::optional<QDateTime> verifiedAt;
  std::optional<QString> cancelReason;
  std::optional<QDateTime> createdAt;

  static Transaction fromJson(const Json &json);
};
