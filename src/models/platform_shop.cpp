#include "platform_shop.h"

#include "record_reader.h"

using namespace rec;

ShopWithdrawalHold ShopWithdrawalHold::fromJson(const Json &j) {
  object(j, "ShopWithdrawalHold");
  return {
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .amount = num(j, {"amount"}),
      .reason = opt(j, {"reason"}),
  };
}

QVariantMap ShopWithdrawalHold::toVariantMap() const {
  return Map().set("currency", currency).set("amount", amount).set("reason", reason).take();
}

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

QVariantMap PlatformShop::toVariantMap() const {
  return Map()
      .set("id", id)
      .set("name", name)
      .set("payId", payId)
      .set("isActive", isActive)
      .set("ownerEmail", ownerEmail)
      .set("linkedBusinessCount", linkedBusinessCount)
      .set("paymentCount", paymentCount)
      .set("integrationKey", integrationKey)
      .set("withdrawalSuspended", withdrawalSuspended)
      .set("withdrawalHolds", withdrawalHolds)
      .set("verified", verified)
      .take();
}

MerchantIntegration MerchantIntegration::fromJson(const Json &j) {
  object(j, "MerchantIntegration");
  return {.key = req(j, {"key"}, "MerchantIntegration.key"), .label = text(j, {"label"})};
}

QVariantMap MerchantIntegration::toVariantMap() const { return Map().set("key", key).set("label", label).take(); }
