/*
 * Lets the signed-in user set up, turn on, inspect and turn off two-factor authentication. Each
 * handler holds demo.lock while it reads or changes the user record, and returns at once when
 * requireUser yields null. Set-up parks a secret in demoPendingSecret, enabling moves it to
 * totpSecret once a code has been accepted, and disabling erases it along with the backup codes.
 */
#include "account.h"
#include "totp.h"

#include <random>

namespace {

// Percent-encodes each byte outside the unreserved set, so ':' (0x3A) becomes "%3A". The loop
// variable is unsigned because a negative char would make c >> 4 a negative index into hex.
std::string urlEncode(const std::string &s) {
  static const char *hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
      out += static_cast<char>(c);
    else
      out += '%', out += hex[c >> 4], out += hex[c & 15];
  }
  return out;
}

Json newBackupCodes() {
  static std::mt19937 random(std::random_device{}());
  static const char *alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  Json codes = Json::array();
  for (int i = 0; i < 8; ++i) {
    std::string code;
    for (int k = 0; k < 9; ++k) code += k == 4 ? '-' : alphabet[std::uniform_int_distribution<int>(0, 31)(random)];
    codes.push_back(code);
  }
  return codes;
}

DemoRoutes twoFactorRoutes("two_factor", [](Demo &demo) {
  demo.server.Post("/api/auth/2fa/setup", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    if (user->value("totpEnabled", false)) return fail(res, 400, "Two-factor authentication is already on");
    (*user)["demoPendingSecret"] = kTotpSecret;
    const std::string label = urlEncode("Zarvo:" + text(*user, "email"));
    ok(res, {{"secret", kTotpSecret}, {"otpauthUrl", "otpauth://totp/" + label + "?secret=" + kTotpSecret + "&issuer=Zarvo"}});
  });

  demo.server.Post("/api/auth/2fa/enable", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    const std::string secret = text(*user, "demoPendingSecret");
    if (secret.empty()) return fail(res, 400, "Start the two-factor set-up first");
    const std::string code = trim(text(body(req), "code"));
    if (code != kTotpDemoCode && !totpMatches(secret, code, std::time(nullptr))) return fail(res, 400, "Invalid authentication code");
    // With the pending secret gone, a repeated enable call stops at the check above until set-up
    // has run again.
    user->erase("demoPendingSecret");
    (*user)["totpEnabled"] = true;
    (*user)["totpSecret"] = secret;
    (*user)["backupCodes"] = newBackupCodes();
    ok(res, {{"backupCodes", (*user)["backupCodes"]}}, "Two-factor authentication is on");
  });

  demo.server.Get("/api/auth/2fa/status", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    const bool on = user->value("totpEnabled", false);
    // Indexing a missing key inserts null, hence the is_array test before the size is used.
    const Json &codes = (*user)["backupCodes"];
    ok(res, {{"enabled", on}, {"backupCodesRemaining", on && codes.is_array() ? codes.size() : 0}});
  });

  demo.server.Post("/api/auth/2fa/disable", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    const Json b = body(req);
    if (!user->value("totpEnabled", false)) return fail(res, 400, "Two-factor authentication is not on");
    if (text(b, "password") != text(*user, "password")) return fail(res, 400, "Incorrect password");
    if (!secondFactorMatches(*user, trim(text(b, "code")), true)) return fail(res, 400, "Invalid authentication code");
    (*user)["totpEnabled"] = false;
    user->erase("totpSecret");
    user->erase("backupCodes");
    ok(res, nullptr, "Two-factor authentication is off");
  });
});

}  // namespace
