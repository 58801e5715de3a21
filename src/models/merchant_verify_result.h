#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// The answer to checking a payment reference or ticket code; camelCase keys only.
// Amount and currency have no defaults: absent means the server gave none.
struct MerchantVerifyResult {
  bool valid = false;
  std::optional<QString> referenceCode;
  std::optional<QString> payerName;
  std::optional<double> amount;
  std::optional<QString> currency;
  std::optional<QString> branchName;
  std::optional<QDateTime> createdAt;
  bool sellsTickets = false;
  std::optional<QDateTime> redeemedAt;
  std::optional<QString> redeemedByName;

  static MerchantVerifyResult fromJson(const Json &json);
};
