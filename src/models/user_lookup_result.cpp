/*
 * Reads one looked-up user, throwing when the id is missing; without their keys the organization
 * and merchant stay absent, the two-factor flag is false and the code count is 0.
 */
#include "models/user_lookup_result.h"

#include "models/record_reader.h"

using namespace rec;

UserLookupResult UserLookupResult::fromJson(const Json &j) {
  object(j, "UserLookupResult");
  return {
      .id = req(j, {"id"}, "UserLookupResult.id"),
      .name = text(j, {"name"}),
      .email = text(j, {"email"}),
      .role = text(j, {"role"}),
      .organizationName = opt(j, {"organizationName"}),
      .merchantName = opt(j, {"merchantName"}),
      .totpEnabled = flag(j, {"totpEnabled"}),
      .backupCodesRemaining = count(j, {"backupCodesRemaining"}),
  };
}
