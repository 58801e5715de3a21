/*
 * Reads shops, their balances per currency and their history from JSON. MerchantDetail builds on
 * Merchant, which in turn reads its balances through MerchantBalance. Fields with compound names
 * accept two spellings in Merchant, while a balance knows one.
 */
#include "models/merchant.h"

#include "models/record_reader.h"

using namespace rec;

MerchantBalance MerchantBalance::fromJson(const Json &j) {
  object(j, "MerchantBalance");
  return {
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .totalIn = num(j, {"totalIn"}),
      .totalOut = num(j, {"totalOut"}),
      .balance = num(j, {"balance"}),
  };
}

Merchant Merchant::fromJson(const Json &j) {
  object(j, "Merchant");
  return {
      .id = req(j, {"id"}, "Merchant.id"),
      .name = text(j, {"name"}),
      .contactPhone = opt(j, {"contactPhone", "contact_phone"}),
      .contactEmail = opt(j, {"contactEmail", "contact_email"}),
      .payId = opt(j, {"payId", "pay_id"}),
      .isActive = flag(j, {"isActive", "is_active"}, true),
      .commissionRate = num(j, {"commissionRate", "commission_rate"}),
      .sellsTickets = flag(j, {"sellsTickets", "sells_tickets"}),
      .isPlatform = flag(j, {"isPlatform", "is_platform"}),
      .balances = listOf<MerchantBalance>(j, {"balances"}, "Merchant.balances"),
      .accountFieldLabel = opt(j, {"accountFieldLabel", "account_field_label"}),
      .supportsLookup = flag(j, {"supportsLookup", "supports_lookup"}),
      .verified = flag(j, {"verified"}),
  };
}

MerchantDetail MerchantDetail::fromJson(const Json &j) {
  // The same `j` goes to Merchant::fromJson, which also makes the object check for this reader. It
  // has to stay first: members are initialized in order, so both lists are read from a value
  // already known to be an object.
  return {
      .merchant = Merchant::fromJson(j),
      .payments = listOf<MerchantPayment>(j, {"payments"}, "MerchantDetail.payments"),
      .withdrawals = listOf<MerchantWithdrawal>(j, {"withdrawals"}, "MerchantDetail.withdrawals"),
  };
}
