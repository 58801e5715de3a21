/*
 * Builds one organization record from JSON, demanding an id and trying two spellings for compound
 * keys. The verified flag and the verification status are read separately and neither is derived
 * from the other: a reply with neither gives false and "APPROVED".
 */
#include "models/organization.h"

#include "models/record_reader.h"

using namespace rec;

Organization Organization::fromJson(const Json &j) {
  object(j, "Organization");
  return {
      .id = req(j, {"id"}, "Organization.id"),
      .name = text(j, {"name"}),
      .isActive = flag(j, {"isActive", "is_active"}, true),
      .createdAt = when(j, {"createdAt", "created_at"}),
      .ownerName = opt(j, {"ownerName", "owner_name"}),
      .ownerEmail = opt(j, {"ownerEmail", "owner_email"}),
      .branchCount = count(j, {"branchCount", "branch_count"}),
      .userCount = count(j, {"userCount", "user_count"}),
      .txCount = count(j, {"txCount", "tx_count"}),
      .verified = flag(j, {"verified"}),
      .verificationStatus = text(j, {"verificationStatus", "verification_status"}, QStringLiteral("APPROVED")),
      .verificationNote = opt(j, {"verificationNote", "verification_note"}),
  };
}
