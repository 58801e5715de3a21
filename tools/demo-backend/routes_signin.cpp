/*
 * Decides whether an account may sign in, parks it while a code is still needed, and finishes the
 * sign-in when the code arrives. signInHeld runs the refusals in order and may store a pending
 * step with an expiry on the user record. The two verify routes take a code just while that step
 * stands, then signedIn clears it and builds the token answer. This state lives in the shared user
 * records, so both routes hold demo.lock while they use the helpers.
 */
#include "account.h"
#include "totp.h"

#include <algorithm>

namespace {

// How long a password step stays good for its code step.
constexpr std::time_t kStepSeconds = 10 * 60;

// Returns true once it has answered 403. A COMPANY account is judged by the shops it owns, and one
// inactive shop is enough to refuse it. Other accounts are judged by their organization and pass
// when none is found.
bool organizationRefuses(Demo &demo, const Json &user, httplib::Response &res) {
  if (hasRole(user, {"COMPANY"})) {
    for (auto &shop : demo.list("shops"))
      if (text(shop, "ownerId") == text(user, "id") && !shop.value("isActive", true)) {
        fail(res, 403, "This business has been deactivated. Contact Zarvo support.");
        return true;
      }
    return false;
  }
  const Json *org = demo.organizationById(text(user, "organizationId"));
  if (!org) return false;
  // A record without the field counts as approved. Sign-up writes PENDING, so a new organization
  // is stopped here.
  const std::string status = org->contains("verificationStatus") ? text(*org, "verificationStatus") : "APPROVED";
  if (status == "PENDING") {
    fail(res, 403, "Your registration is still being reviewed. We will email you once it is approved.");
    return true;
  }
  if (status != "APPROVED") {
    const std::string note = text(*org, "verificationNote");
    fail(res, 403, "Your registration was not approved." + (note.empty() ? std::string() : " Reason: " + note));
    return true;
  }
  if (!org->value("isActive", true)) {
    fail(res, 403, "Your organization has been deactivated. Contact Zarvo support.");
    return true;
  }
  return false;
}

void holdFor(Demo &demo, Json &user, const char *step, const char *flag, httplib::Response &res, const std::string &message) {
  // A user has one pending step at a time, so a new hold overwrites the last. Held at time T, it
  // is good through T + 600 seconds.
  user["demoPendingStep"] = step;
  user["demoPendingUntil"] = static_cast<long long>(std::time(nullptr) + kStepSeconds);
  (void)demo;
  ok(res, {{flag, true}, {"email", text(user, "email")}}, message);
}

// The user whose password step asked for this code step, or nullptr after answering.
Json *pendingUser(Demo &demo, const Json &b, const char *step, httplib::Response &res) {
  Json *user = demo.userByLogin(text(b, "email"));
  const long long until = user ? user->value("demoPendingUntil", 0LL) : 0LL;
  // A step stored as totp does not pass the device route, and a missing expiry reads as 0, which
  // is long past.
  if (!user || text(*user, "demoPendingStep") != step || until < std::time(nullptr)) {
    fail(res, 400, "This sign-in has expired. Please sign in again.");
    return nullptr;
  }
  return user;
}

DemoRoutes signinRoutes("signin", [](Demo &demo) {
  demo.server.Post("/api/auth/login/verify-device", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    const Json b = body(req);
    Json *user = pendingUser(demo, b, "device", res);
    if (!user) return;
    if (trim(text(b, "code")) != kEmailCode) return fail(res, 400, "Invalid or expired code");
    const std::string device = text(b, "deviceId");
    Json &known = (*user)["demoKnownDevices"];
    if (!known.is_array()) known = Json::array();
    // An empty device id still signs in but is not remembered, and a known id is not added twice.
    if (!device.empty() && std::find(known.begin(), known.end(), device) == known.end()) known.push_back(device);
    ok(res, signedIn(demo, *user));
  });

  demo.server.Post("/api/auth/login/verify-totp", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    const Json b = body(req);
    Json *user = pendingUser(demo, b, "totp", res);
    if (!user) return;
    if (!secondFactorMatches(*user, trim(text(b, "code")), true)) return fail(res, 400, "Invalid authentication code");
    ok(res, signedIn(demo, *user));
  });
});

}  // namespace

bool looksLikeEmail(const std::string &s) {
  const auto at = s.find('@');
  return at != std::string::npos && at > 0 && s.find('.', at) != std::string::npos && s.find(' ') == std::string::npos && s.back() != '.';
}

bool doorFits(const Json &user, const std::string &context) { return context == (hasRole(user, {"COMPANY"}) ? "shop" : "business"); }

bool emailTaken(Demo &demo, const std::string &email) {
  for (const auto &u : demo.list("users"))
    if (lower(text(u, "email")) == lower(email)) return true;
  return false;
}

bool secondFactorMatches(Json &user, const std::string &code, bool allowBackupCode) {
  if (code.empty()) return false;
  if (code == kTotpDemoCode) return true;
  const std::string secret = text(user, "totpSecret");
  if (!secret.empty() && totpMatches(secret, code, std::time(nullptr))) return true;
  if (!allowBackupCode) return false;
  Json &codes = user["backupCodes"];
  if (!codes.is_array()) return false;
  for (auto it = codes.begin(); it != codes.end(); ++it)
    if (it->is_string() && lower(it->get<std::string>()) == lower(code)) {
      // A backup code works once. The loop must end here because erase invalidates the iterator.
      codes.erase(it);
      return true;
    }
  return false;
}

void noteFailedSignIn(Json &user) { user["failedLoginAttempts"] = user.value("failedLoginAttempts", 0) + 1; }

// True means the answer is already sent and the caller must stop. With totpEnabled set, the device
// check below is not reached.
bool signInHeld(Demo &demo, Json &user, const Json &b, httplib::Response &res) {
  if (user.value("failedLoginAttempts", 0) >= 5) {
    fail(res, 403, "Too many failed sign-in attempts. Ask your manager to unlock your account.");
    return true;
  }
  if (!user.value("isActive", true)) {
    fail(res, 403, "This account has been deactivated. Contact your administrator.");
    return true;
  }
  if (organizationRefuses(demo, user, res)) return true;
  if (user.value("totpEnabled", false)) {
    holdFor(demo, user, "totp", "requiresTotp", res, "Enter the code from your authenticator app");
    return true;
  }
  if (user.value("demoDeviceCheck", false)) {
    const std::string device = text(b, "deviceId");
    const Json &known = user.contains("demoKnownDevices") ? user["demoKnownDevices"] : Json::array();
    if (device.empty() || std::find(known.begin(), known.end(), device) == known.end()) {
      holdFor(demo, user, "device", "requiresDeviceVerification", res, "New device. We sent a verification code to " + text(user, "email"));
      return true;
    }
  }
  return false;
}

Json signedIn(Demo &demo, Json &user) {
  // Dropping the step stops the same code from being used for a second sign-in.
  user.erase("demoPendingStep");
  user.erase("demoPendingUntil");
  user["failedLoginAttempts"] = 0;
  user["lastLogin"] = demo.nowIso();
  return {{"token", demo.tokenFor(user)}, {"user", publicUser(user)}};
}
