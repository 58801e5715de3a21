#pragma once

#include "core/api/json.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// A bill-payment service a shop can pay through; camelCase keys only.
struct BillConnector {
  QString key;
  QString label;
  QString accountFieldLabel = QStringLiteral("Account Reference");

  static BillConnector fromJson(const Json &json);
};

// The result of paying a bill; the external fields try snake_case first.
// The record key is required but not kept.
struct BillPayment {
  double amount = 0;
  QString currency = QStringLiteral("SSP");
  QString integrationLabel;
  QString accountFieldLabel;
  std::optional<QString> externalAccountRef;
  std::optional<QString> externalProductRef;
  std::optional<Json> externalDetails;  // a JSON object, in the server's key order

  static BillPayment fromJson(const Json &json);
};
