#include "user_lookup_result.h"

#include "record_reader.h"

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

QVariantMap UserLookupResult::toVariantMap() const {
  return Map()
      .set("id", id)
      .set("name", name)
      .set("email", email)
      .set("role", role)
      .set("organizationName", organizationName)
      .set("merchantName", merchantName)
      .set("totpEnabled", totpEnabled)
      .set("backupCodesRemaining", backupCodesRemaining)
      .take();
}
