/*
 * Reads one collected payment and settles its total. Most fields map straight from a key, but the
 * total may have to be worked out from the others, so the record is built first and completed
 * afterwards.
 */
#include "models/merchant_payment.h"

#include "models/record_reader.h"

using namespace rec;

MerchantPayment MerchantPayment::fromJson(const Json &j) {
  object(j, "MerchantPayment");
  need(j, {"id"}, "MerchantPayment.id");
  // `totalCollected` holds 0 until the fallback below can use the finished parts: amount 1000,
  // commission 20 and platform commission 5 give 1025. A total sent by the server wins over that
  // sum, even when the two differ.
  MerchantPayment p{
      .merchantId = text(j, {"merchantId", "merchant_id"}),
      .branchName = opt(j, {"branchName", "branch_name"}),
      .organizationName = opt(j, {"organizationName", "organization_name"}),
      .referenceCode = text(j, {"referenceCode", "reference_code"}),
      .payerName = text(j, {"payerName", "payer_name"}),
      .payerPhone = opt(j, {"payerPhone", "payer_phone"}),
      .amount = num(j, {"amount"}),
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .commission = num(j, {"commission"}),
      .platformCommission = num(j, {"platformCommission"}),
      .totalCollected = 0,
      .createdAt = when(j, {"createdAt", "created_at"}),
      .sellsTickets = flag(j, {"sellsTickets", "sells_tickets"}),
      .externalAccountRef = opt(j, {"externalAccountRef", "external_account_ref"}),
      .externalProductRef = opt(j, {"externalProductRef", "external_product_ref"}),
      .externalDetails = jsonObject(j, {"externalDetails", "external_details"}),
      .accountFieldLabel = opt(j, {"accountFieldLabel", "account_field_label"}),
      .integrationLabel = opt(j, {"integrationLabel", "integration_label"}),
  };
  // only the camelCase total counts; otherwise the parts, each after its own default
  p.totalCollected = optNum(j, {"totalCollected"}).value_or(p.amount + p.commission + p.platformCommission);
  return p;
}
