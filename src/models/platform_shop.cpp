/*
 * Reads the administrator's records of shops, their withdrawal holds and the bill-payment
 * integrations. PlatformShop reads its holds through listOf, so one hold that is not an object
 * fails the whole shop.
 */
#include "models/platform_shop.h"

#include "models/record_reader.h"

using namespace rec;

ShopWithdrawalHold ShopWithdrawalHold::fromJson(const Json &j) {
  object(j, "ShopWithdrawalHold");
  return {
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .amount = num(j, {"amount"}),
      .reason = opt(j, {"reason"}),
  };
}

// The two counts are looked up in snake case only and stay 0 without it. A shop counts as active
// unless the reply says otherwise, while the other flags default to false.
PlatformShop PlatformShop::fromJson(const Json &j) {
  object(j, "PlatformShop");
  return {
      .id = req(j, {"id"}, "PlatformShop.id"),
      .name = text(j, {"name"}),
      .payId = text(j, {"pay_id", "payId"}),
      .isActive = flag(j, {"is_active", "isActive"}, true),
      .ownerEmail = opt(j, {"owner_email", "ownerEmail"}),
      .linkedBusinessCount = count(j, {"linked_business_count"}),
      .paymentCount = count(j, {"payment_count"}),
      .integrationKey = opt(j, {"integration_key", "integrationKey"}),
      .withdrawalSuspended = flag(j, {"withdrawal_suspended", "withdrawalSuspended"}),
      .withdrawalHolds = listOf<ShopWithdrawalHold>(j, {"withdrawal_holds", "withdrawalHolds"}, "PlatformShop.withdrawalHolds"),
      .verified = flag(j, {"verified"}),
  };
}

// The key is required, but a missing label only leaves an empty text.
MerchantIntegration MerchantIntegration::fromJson(const Json &j) {
  object(j, "MerchantIntegration");
  return {.key = req(j, {"key"}, "MerchantIntegration.key"), .label = text(j, {"label"})};
}
