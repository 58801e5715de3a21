#pragma once

#include "core/api/json.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// An amount of one currency held back from a shop's withdrawals.
struct ShopWithdrawalHold {
  QString currency = QStringLiteral("SSP");
  double amount = 0;
  std::optional<QString> reason;

  static ShopWithdrawalHold fromJson(const Json &json);
};

// A shop as the platform administrator sees it; snake_case keys are tried first.
// `linkedBusinessCount` organizations are linked to it; `integrationKey` names its bill-payment
// integration when it has one.
struct PlatformShop {
  QString id;
  QString name;
  QString payId;
  bool isActive = true;
  std::optional<QString> ownerEmail;
  int linkedBusinessCount = 0;
  int paymentCount = 0;
  std::optional<QString> integrationKey;
  bool withdrawalSuspended = false;
  QList<ShopWithdrawalHold> withdrawalHolds;
  bool verified = false;

  static PlatformShop fromJson(const Json &json);
};

// A bill-payment integration a shop can be given.
struct MerchantIntegration {
  QString key;
  QString label;

  static MerchantIntegration fromJson(const Json &json);
};
