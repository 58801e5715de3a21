/*
 * Reads a staff account from the server's JSON, trying camelCase keys before snake_case ones, and
 * derives the PIN lock from the role and the wrong-PIN count.
 */
#include "models/agent.h"

#include "models/record_reader.h"

using namespace rec;

// A count of 4 is still open and 5 is locked. The role comparison is case-sensitive, so "manager"
// would not lock.
bool Agent::isPinLocked() const { return (role == QLatin1String("MANAGER") || role == QLatin1String("AGENT")) && pinFailedAttempts > 4; }

Agent Agent::fromJson(const Json &j) {
  object(j, "Agent");
  return {
      .id = req(j, {"id"}, "Agent.id"),
      .name = text(j, {"name"}),
      .phone = opt(j, {"phone"}),
      .role = text(j, {"role"}, QStringLiteral("AGENT")),
      .isActive = flag(j, {"isActive", "is_active"}, true),
      .lastLogin = when(j, {"lastLogin", "last_login"}),
      .branchId = opt(j, {"branchId", "branch_id"}),
      .branchName = opt(j, {"branchName", "branch_name"}),
      .organizationName = opt(j, {"organizationName", "organization_name"}),
      .txCount = count(j, {"txCount", "tx_count"}),
      .failedLoginAttempts = count(j, {"failedLoginAttempts", "failed_login_attempts"}),
      .pinFailedAttempts = count(j, {"pinFailedAttempts", "pin_failed_attempts"}),
      .pinNotSet = flag(j, {"pinNotSet", "pin_not_set"}),
  };
}
