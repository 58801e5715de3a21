#pragma once

#include "core/api/json.h"
#include "models/merchant.h"
#include "models/merchant_payment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The shop's link to one organization; camelCase keys only.
struct MerchantOrgLink {
  QString organizationId;
  QString organizationName;
  double commissionRate = 0;
  bool isActive = true;
  QList<MerchantBalance> balances;
  std::optional<QDateTime> linkedAt;
  int paymentCount = 0;
  int withdrawalCount = 0;
  bool organizationVerified = false;

  static MerchantOrgLink fromJson(const Json &json);
};

// The signed-in shop user's own shop; camelCase keys only. The record key is required but not kept.
struct MyShop {
  QString name;
  QString payId;
  QList<MerchantOrgLink> links;
  QList<MerchantPayment> payments;

  static MyShop fromJson(const Json &json);
};
