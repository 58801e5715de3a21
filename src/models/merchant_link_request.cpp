/*
 * Reads link requests from either end: the one a shop receives and the one an organization sent.
 * Both demand an id, and compound keys are tried in two spellings.
 */
#include "models/merchant_link_request.h"

#include "models/record_reader.h"

using namespace rec;

MerchantLinkRequest MerchantLinkRequest::fromJson(const Json &j) {
  object(j, "MerchantLinkRequest");
  return {
      .id = req(j, {"id"}, "MerchantLinkRequest.id"),
      .organizationName = text(j, {"organization_name", "organizationName"}),
      .commissionRate = num(j, {"commission_rate", "commissionRate"}),
      .contactFullName = opt(j, {"contact_full_name", "contactFullName"}),
      .contactPhone = opt(j, {"contact_phone", "contactPhone"}),
      .contactIdType = opt(j, {"contact_id_type", "contactIdType"}),
      .contactIdNumber = opt(j, {"contact_id_number", "contactIdNumber"}),
      .contactIdPhoto = opt(j, {"contact_id_photo", "contactIdPhoto"}),
  };
}

SentLinkRequest SentLinkRequest::fromJson(const Json &j) {
  object(j, "SentLinkRequest");
  // Only the id is set here, the other members start at their defaults and are filled below. A
  // reply lacking both id and shop key therefore fails on the id.
  SentLinkRequest r{.id = req(j, {"id"}, "SentLinkRequest.id")};
  need(j, {"merchant_id", "merchantId"}, "SentLinkRequest.merchantId");
  r.merchantName = text(j, {"merchant_name", "merchantName"});
  r.payId = opt(j, {"pay_id", "payId"});
  r.createdAt = when(j, {"created_at", "createdAt"});
  return r;
}
