/*
 * Reads the signed-in user's shop as a tree: MyShop holds links and payments, and each link holds
 * its own balances, read by MerchantBalance.
 */
#include "models/my_shop.h"

#include "models/record_reader.h"

using namespace rec;

MerchantOrgLink MerchantOrgLink::fromJson(const Json &j) {
  object(j, "MerchantOrgLink");
  // The organization's id is this record's key and is kept, unlike the shop's own id, which is
  // checked and dropped. A link without isActive counts as active.
  return {
      .organizationId = req(j, {"organizationId"}, "MerchantOrgLink.organizationId"),
      .organizationName = text(j, {"organizationName"}),
      .commissionRate = num(j, {"commissionRate"}),
      .isActive = flag(j, {"isActive"}, true),
      .balances = listOf<MerchantBalance>(j, {"balances"}, "MerchantOrgLink.balances"),
      .linkedAt = when(j, {"linkedAt"}),
      .paymentCount = count(j, {"paymentCount"}),
      .withdrawalCount = count(j, {"withdrawalCount"}),
      .organizationVerified = flag(j, {"organizationVerified"}),
  };
}

MyShop MyShop::fromJson(const Json &j) {
  object(j, "MyShop");
  need(j, {"id"}, "MyShop.id");
  return {
      .name = text(j, {"name"}),
      .payId = text(j, {"payId"}),
      .links = listOf<MerchantOrgLink>(j, {"links"}, "MyShop.links"),
      .payments = listOf<MerchantPayment>(j, {"payments"}, "MyShop.payments"),
  };
}
