#pragma once

#include "core/api/json.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// An organization that both shops are linked to.
struct SharedAgency {
  QString id;
  QString name;

  static SharedAgency fromJson(const Json &json);
  QVariantMap toVariantMap() const;
};

// Another shop found by its Pay ID for sending money; camelCase keys only.
// The record key is required but not kept; agencies without an id are dropped.
struct PeerCompany {
  QString name;
  QString payId;
  bool verified = false;
  QList<SharedAgency> sharedAgencies;

  static PeerCompany fromJson(const Json &json);
};

// The result of a shop-to-shop transfer; camelCase keys only.
struct SendMoneyResult {
  QString referenceCode;
  double amount = 0;
  double fee = 0;
  QString currency = QStringLiteral("SSP");
  QString recipientName;
  QString organizationName;

  static SendMoneyResult fromJson(const Json &json);
};
