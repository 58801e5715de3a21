#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A payment collected for a shop at a branch. The server's record key is required but not kept.
// `commission` is the collecting organization's, `platformCommission` the platform's; the
// external fields describe a payment made through a bill-payment integration.
struct MerchantPayment {
  QString merchantId;
  std::optional<QString> branchName;
  std::optional<QString> organizationName;
  QString referenceCode;
  QString payerName;
  std::optional<QString> payerPhone;
  double amount = 0;
  QString currency = QStringLiteral("SSP");
  double commission = 0;
  double platformCommission = 0;
  double totalCollected = 0;
  std::optional<QDateTime> createdAt;
  bool sellsTickets = false;
  std::optional<QString> externalAccountRef;
  std::optional<QString> externalProductRef;
  std::optional<Json> externalDetails;  // a JSON object, in the server's key order
  std::optional<QString> accountFieldLabel;
  std::optional<QString> integrationLabel;

  static MerchantPayment fromJson(const Json &json);
};
