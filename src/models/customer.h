#pragma once

#include "core/api/json.h"
#include "models/merchant_payment.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// Declared, not included: what holds a customer does not recompile when the transfer record changes.
struct Transaction;

// A customer's identity details; the server sends snake_case keys only.
// `idPhoto` is the stored file name of the identity document's photo.
struct Customer {
  QString id;
  QString name;
  std::optional<QString> phone;
  std::optional<QString> idType;
  std::optional<QString> idNumber;
  std::optional<QString> idPhoto;
  std::optional<QString> notes;

  static Customer fromJson(const Json &json);
};

// A customer with the transfers and merchant payments that involve them, in the server's order.
struct CustomerDetail {
  Customer customer;
  QList<Transaction> transactions;
  QList<MerchantPayment> payments;

  static CustomerDetail fromJson(const Json &json);
};
