/*
 * Maps one JSON object onto a KycLink, demanding an id. A missing is_active reads as active; the
 * merchant and organization names are plain strings, so unlike the contact fields they cannot show
 * absence.
 */
#include "models/kyc_link.h"

#include "models/record_reader.h"

using namespace rec;

KycLink KycLink::fromJson(const Json &j) {
  object(j, "KycLink");
  return {
      .id = req(j, {"id"}, "KycLink.id"),
      .isActive = flag(j, {"is_active"}, true),
      .contactFullName = opt(j, {"contact_full_name"}),
      .contactPhone = opt(j, {"contact_phone"}),
      .contactIdType = opt(j, {"contact_id_type"}),
      .contactIdNumber = opt(j, {"contact_id_number"}),
      .contactIdPhoto = opt(j, {"contact_id_photo"}),
      .createdAt = when(j, {"created_at"}),
      .merchantName = text(j, {"merchant_name"}),
      .organizationName = text(j, {"organization_name"}),
  };
}
