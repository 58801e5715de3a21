/*
 * Turns the server's user object into an AppUser, and an AppUser into a map for views. Reading is
 * strict about id, name and email and lenient about the rest: an absent role becomes agent and
 * absent flags become false. The map spells the role with roleName, which differs from the
 * server's spelling, so it is no input for fromJson.
 */
#include "core/auth/app_user.h"

#include "core/api/data_error.h"
#include "core/api/j.h"

// The match is exact, case included, and unknown text falls to agent instead of failing: "ADMIN"
// gives admin, but "admin" gives agent.
AppRole roleFromString(const std::optional<QString> &text) {
  if (!text) return AppRole::agent;
  if (*text == QLatin1String("SUPER_ADMIN")) return AppRole::superAdmin;
  if (*text == QLatin1String("ADMIN")) return AppRole::admin;
  // Two server names share this role, so the server's text cannot be recovered from the role.
  if (*text == QLatin1String("MANAGER") || *text == QLatin1String("MERCHANT")) return AppRole::manager;
  if (*text == QLatin1String("COMPANY")) return AppRole::company;
  return AppRole::agent;
}

QString roleName(AppRole role) {
  switch (role) {
  case AppRole::superAdmin:
    return QStringLiteral("superAdmin");
  case AppRole::admin:
    return QStringLiteral("admin");
  case AppRole::manager:
    return QStringLiteral("manager");
  case AppRole::agent:
    return QStringLiteral("agent");
  case AppRole::company:
    return QStringLiteral("company");
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new role is not handled.
  return QStringLiteral("agent");
}

namespace {
QString required(const Json &j, const char *key) {
  auto v = J::str(j, {key});
  if (!v) throw DataError(QStringLiteral("user: missing %1").arg(QLatin1String(key)));
  return *v;
}
// Only the JSON value true counts.
bool strictTrue(const Json &j, const char *key) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

AppUser AppUser::fromJson(const Json &j) {
  if (!j.is_object()) throw DataError(QStringLiteral("user: not an object"));
  AppUser u;
  u.id = required(j, "id");
  u.name = required(j, "name");
  u.email = required(j, "email");
  u.phone = J::str(j, {"phone"});
  u.role = roleFromString(J::str(j, {"role"}));
  u.branchId = J::str(j, {"branchId", "branch_id"});
  u.branchName = J::str(j, {"branchName", "branch_name"});
  u.organizationId = J::str(j, {"organizationId", "organization_id"});
  u.organizationName = J::str(j, {"organizationName", "organization_name"});
  u.organizationLogo = J::str(j, {"organizationLogo", "organization_logo"});
  u.organizationVerified = J::boolv(j, {"organizationVerified", "organization_verified"}).value_or(false);
  u.merchantName = J::str(j, {"merchantName", "merchant_name"});
  u.merchantLogo = J::str(j, {"merchantLogo", "merchant_logo"});
  u.merchantVerified = J::boolv(j, {"merchantVerified", "merchant_verified"}).value_or(false);
  // Both flags need a real JSON true: the text "true" or the number 1 leaves them off.
  u.mustChangePassword = strictTrue(j, "mustChangePassword");
  u.mustSetPin = strictTrue(j, "mustSetPin");
  return u;
}

QVariantMap AppUser::toVariantMap() const {
  QVariantMap m;
  m.insert(QStringLiteral("id"), id);
  m.insert(QStringLiteral("name"), name);
  m.insert(QStringLiteral("email"), email);
  m.insert(QStringLiteral("role"), roleName(role));
  auto opt = [&m](const char *k, const std::optional<QString> &v) {
    // An absent value leaves no key at all, so a view can tell it from an empty text.
    if (v) m.insert(QString::fromLatin1(k), *v);
  };
  opt("phone", phone);
  opt("branchId", branchId);
  opt("branchName", branchName);
  opt("organizationId", organizationId);
  opt("organizationName", organizationName);
  opt("organizationLogo", organizationLogo);
  opt("merchantName", merchantName);
  opt("merchantLogo", merchantLogo);
  m.insert(QStringLiteral("organizationVerified"), organizationVerified);
  m.insert(QStringLiteral("merchantVerified"), merchantVerified);
  m.insert(QStringLiteral("mustChangePassword"), mustChangePassword);
  m.insert(QStringLiteral("mustSetPin"), mustSetPin);
  return m;
}
