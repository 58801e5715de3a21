#pragma once

#include "core/api/json.h"
#include "models/merchant_payment.h"
#include "models/merchant_withdrawal.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One currency's figures of a shop; camelCase keys only.
struct MerchantBalance {
  QString currency = QStringLiteral("SSP");
  double totalIn = 0;
  double totalOut = 0;
  double balance = 0;

  static MerchantBalance fromJson(const Json &json);
};

// A shop as the business side sees it; `commissionRate` is a percentage.
struct Merchant {
  QString id;
  QString name;
  std::optional<QString> contactPhone;
  std::optional<QString> contactEmail;
  std::optional<QString> payId;
  bool isActive = true;
  double commissionRate = 0;
  bool sellsTickets = false;
  bool isPlatform = false;
  QList<MerchantBalance> balances;
  std::optional<QString> accountFieldLabel;
  bool supportsLookup = false;
  bool verified = false;

  static Merchant fromJson(const Json &json);
};

// One shop with its history; the shop's own keys sit at the top level of the same object.
struct MerchantDetail {
  Merchant merchant;
  QList<MerchantPayment> payments;
  QList<MerchantWithdrawal> withdrawals;

  static MerchantDetail fromJson(const Json &json);
};
