/*
 * Serves setting a PIN and changing or resetting a password over four HTTP endpoints. Each handler
 * holds demo.lock until it returns, because it reads and edits the user's Json record in place.
 * The input checks come before the first write, so a refused request leaves the record as it was.
 * A reset takes two calls: forgot-password stores a deadline on the user, and reset-password works
 * only until that deadline.
 */
#include "account.h"

#include <algorithm>
#include <cctype>

namespace {

bool fourDigits(const std::string &pin) {
  // The size check also rejects an empty string, for which all_of is true. The lambda takes
  // unsigned char because isdigit is undefined for negative char values.
  return pin.size() == 4 && std::all_of(pin.begin(), pin.end(), [](unsigned char c) { return std::isdigit(c); });
}

DemoRoutes passwordRoutes("password", [](Demo &demo) {
  demo.server.Put("/api/auth/set-pin", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    const Json b = body(req);
    const std::string pin = text(b, "pin");
    if (!fourDigits(pin)) return fail(res, 400, "PIN must be exactly 4 digits");
    if (text(b, "confirmPin") != pin) return fail(res, 400, "PINs do not match");
    // A user flagged mustSetPin, or with no stored PIN, is not asked for the current one. Saving
    // clears the flag, so the next change needs currentPin.
    const bool firstTime = user->value("mustSetPin", false) || text(*user, "pin").empty();
    if (!firstTime && text(b, "currentPin") != text(*user, "pin")) return fail(res, 400, "Current PIN is incorrect");
    (*user)["pin"] = pin;
    (*user)["pinFailedAttempts"] = 0;
    (*user)["mustSetPin"] = false;
    ok(res, nullptr, "Transaction PIN saved");
  });

  demo.server.Put("/api/auth/change-password", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    const Json b = body(req);
    const std::string next = text(b, "newPassword");
    if (text(b, "currentPassword") != text(*user, "password")) return fail(res, 400, "Current password is incorrect");
    if (next.size() < 8) return fail(res, 400, "Password must be at least 8 characters");
    if (next == text(*user, "password")) return fail(res, 400, "The new password must differ from the current one");
    (*user)["password"] = next;
    (*user)["mustChangePassword"] = false;
    demo.audit(*user, "CHANGE_PASSWORD", "");
    ok(res, nullptr, "Password changed");
  });

  demo.server.Post("/api/auth/forgot-password", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    const Json b = body(req);
    const std::string email = trim(text(b, "email"));
    if (!looksLikeEmail(email)) return fail(res, 400, "Enter a valid email address");
    // The same answer whether or not the account exists, so the form tells nobody who has one.
    if (Json *user = demo.userByLogin(email); user && doorFits(*user, text(b, "context")))
      (*user)["demoResetUntil"] = static_cast<long long>(std::time(nullptr) + 30 * 60);
    ok(res, nullptr, "If an account exists for " + email + ", we have sent a reset code to it.");
  });

  demo.server.Post("/api/auth/reset-password", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    const Json b = body(req);
    Json *user = demo.userByLogin(trim(text(b, "email")));
    // A user without demoResetUntil reads as 0, long past, so a reset nobody asked for is refused.
    // A request made at second 1000 stores 2800: it still passes at 2800 and fails at 2801.
    const bool pending = user && user->value("demoResetUntil", 0LL) >= std::time(nullptr) && doorFits(*user, text(b, "context"));
    if (!pending || trim(text(b, "code")) != kEmailCode) return fail(res, 400, "Invalid or expired code");
    const std::string next = text(b, "newPassword");
    if (next.size() < 8) return fail(res, 400, "Password must be at least 8 characters");
    (*user)["password"] = next;
    (*user)["failedLoginAttempts"] = 0;
    // Removing the deadline makes one request good for one reset; another needs forgot-password
    // again.
    user->erase("demoResetUntil");
    demo.audit(*user, "RESET_PASSWORD", "Password reset by e-mailed code");
    ok(res, nullptr, "Password reset. You can sign in with the new password.");
  });
});

}  // namespace
