/*
 * Builds one fraud alert from a JSON object: an id is demanded, a missing severity becomes "LOW",
 * and fields with compound names are looked up in camelCase and snake_case.
 */
#include "models/fraud_alert.h"

#include "models/record_reader.h"

using namespace rec;

FraudAlert FraudAlert::fromJson(const Json &j) {
  object(j, "FraudAlert");
  return {
      .id = req(j, {"id"}, "FraudAlert.id"),
      .type = text(j, {"type"}),
      .severity = text(j, {"severity"}, QStringLiteral("LOW")),
      .summary = text(j, {"summary"}),
      .userName = opt(j, {"userName", "user_name"}),
      .userEmail = opt(j, {"userEmail", "user_email"}),
      .reviewed = flag(j, {"reviewed"}),
      .createdAt = when(j, {"createdAt", "created_at"}),
      .entityType = opt(j, {"entityType", "entity_type"}),
      .entityId = opt(j, {"entityId", "entity_id"}),
  };
}
