/*
 * Reads the bill-payment services and the result of a payment from JSON, with fallback texts for
 * the account label and the currency.
 */
#include "models/bill_payment.h"

#include "models/record_reader.h"

using namespace rec;

BillConnector BillConnector::fromJson(const Json &j) {
  object(j, "BillConnector");
  return {
      .key = req(j, {"key"}, "BillConnector.key"),
      .label = text(j, {"label"}),
      .accountFieldLabel = text(j, {"accountFieldLabel"}, QStringLiteral("Account Reference")),
  };
}

BillPayment BillPayment::fromJson(const Json &j) {
  object(j, "BillPayment");
  // A separate call because BillPayment has no member to take the id; without it a reply lacking
  // one would go unnoticed.
  need(j, {"id"}, "BillPayment.id");
  return {
      .amount = num(j, {"amount"}),
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .integrationLabel = text(j, {"integrationLabel"}),
      .accountFieldLabel = text(j, {"accountFieldLabel"}),
      .externalAccountRef = opt(j, {"external_account_ref", "externalAccountRef"}),
      .externalProductRef = opt(j, {"external_product_ref", "externalProductRef"}),
      .externalDetails = jsonObject(j, {"external_details", "externalDetails"}),
  };
}
