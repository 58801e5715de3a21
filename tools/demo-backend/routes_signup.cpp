/*
 * Turns an e-mailed code and a form into a new account, either an organization with its ADMIN user
 * or a shop with its COMPANY user. request-otp records an expiry for the address, check-otp tests
 * the code without using it up, and the two verify routes test it again before they create
 * anything. Both run formStands, then takeLogo, then add the two linked records and drop the
 * pending entry. Each route holds demo.lock throughout, which also guards the shared lists.
 */
#include "account.h"

#include <random>

namespace {

// Sign-ups waiting for their e-mailed code: e-mail (lower case) -> expiry.
Json &pending(Demo &demo) {
  Json &p = demo.data["demoSignups"];
  // Replaces a missing or malformed entry with an empty object, so callers can index it by e-mail
  // straight away.
  if (!p.is_object()) p = Json::object();
  return p;
}

bool codeStands(Demo &demo, const std::string &email, const std::string &code) {
  const Json &p = pending(demo);
  auto it = p.find(lower(email));
  // The code is good up to and including its expiry second. Nothing is removed here, so a form
  // refused for another reason can be sent again with the same code.
  return it != p.end() && it->get<long long>() >= std::time(nullptr) && trim(code) == kEmailCode;
}

std::string newPayId(Demo &demo) {
  // The fixed seed repeats the same sequence after a restart, so the loop draws again whenever a
  // shop already has the number. The range gives seven digits with no leading zero.
  static std::mt19937 random(20240611);
  for (;;) {
    const std::string id = std::to_string(std::uniform_int_distribution<int>(1000000, 9999999)(random));
    if (!findById(demo.list("shops"), id, "payId")) return id;
  }
}

// The optional logo of a sign-up; false after answering 400 for an upload that is no image.
bool takeLogo(Demo &demo, const httplib::Request &req, httplib::Response &res, std::string &name) {
  if (!req.has_file("logo")) return true;
  const auto file = req.get_file_value("logo");
  // A form can carry the logo field with no file chosen. That counts as no logo: name stays empty
  // and the callers leave the key out.
  if (file.content.empty()) return true;
  name = storeImage(demo, "logos", file, "logo");
  if (name.empty()) fail(res, 400, "The logo must be a PNG, JPEG, GIF or WebP image of at most 5 MB");
  return !name.empty();
}

// Checks shared by both sign-up forms; answers 400 and returns false on the first problem.
bool formStands(Demo &demo, const httplib::Request &req, httplib::Response &res, const char *nameField, const char *nameLabel) {
  const std::string email = trim(formField(req, "email"));
  if (!codeStands(demo, email, formField(req, "code"))) return fail(res, 400, "Invalid or expired code"), false;
  // Checked again although request-otp did so, because another sign-up may have taken the address
  // while this code was waiting.
  if (emailTaken(demo, email)) return fail(res, 409, "An account with this email already exists"), false;
  if (trim(formField(req, nameField)).empty()) return fail(res, 400, std::string(nameLabel) + " is required"), false;
  if (trim(formField(req, "ownerName")).empty()) return fail(res, 400, "Owner name is required"), false;
  // The password is measured and stored untrimmed, so spaces at its ends count.
  if (formField(req, "password").size() < 8) return fail(res, 400, "Password must be at least 8 characters"), false;
  return true;
}

DemoRoutes signupRoutes("signup", [](Demo &demo) {
  demo.server.Post("/api/auth/signup/request-otp", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    const std::string email = trim(text(body(req), "email"));
    if (!looksLikeEmail(email)) return fail(res, 400, "Enter a valid email address");
    if (emailTaken(demo, email)) return fail(res, 409, "An account with this email already exists");
    // Asking again for the same address overwrites the entry and starts a fresh 30 minutes.
    pending(demo)[lower(email)] = static_cast<long long>(std::time(nullptr) + 30 * 60);
    ok(res, nullptr, "We sent a 6-digit code to " + email);
  });

  demo.server.Post("/api/auth/signup/check-otp", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    const Json b = body(req);
    if (!codeStands(demo, trim(text(b, "email")), text(b, "code"))) return fail(res, 400, "Invalid or expired code");
    ok(res, nullptr, "Code confirmed");
  });

  demo.server.Post("/api/auth/signup/verify", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!formStands(demo, req, res, "businessName", "Business name")) return;
    std::string logo;
    // Comes after formStands so that a refused form never reaches storeImage.
    if (!takeLogo(demo, req, res, logo)) return;
    const std::string email = trim(formField(req, "email")), name = trim(formField(req, "businessName"));
    Json org = Json::object();
    org["id"] = demo.newId("org");
    org["name"] = name;
    org["isActive"] = true;
    org["createdAt"] = demo.nowIso();
    org["ownerName"] = trim(formField(req, "ownerName"));
    org["ownerEmail"] = email;
    org["verified"] = false;
    // This holds the ADMIN user created below: organizationRefuses answers 403 until the status
    // becomes APPROVED.
    org["verificationStatus"] = "PENDING";
    if (!logo.empty()) org["logo"] = logo;
    Json user = {{"id", demo.newId("u")},
                 {"name", org["ownerName"]},
                 {"email", email},
                 {"password", formField(req, "password")},
                 {"role", "ADMIN"},
                 {"organizationId", org["id"]},
                 {"organizationName", name},
                 {"organizationVerified", false},
                 {"mustChangePassword", false},
                 {"mustSetPin", false}};
    if (!logo.empty()) user["organizationLogo"] = logo;
    demo.list("organizations").push_back(org);
    demo.list("users").push_back(user);
    // Dropped only once both records are stored, which makes the code single-use for creating an
    // account.
    pending(demo).erase(lower(email));
    ok(res, {{"organizationName", name}, {"email", email}}, "Registration received. We will email you once it is approved.");
  });

  demo.server.Post("/api/auth/signup/shop/verify", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    if (!formStands(demo, req, res, "shopName", "Shop name")) return;
    std::string logo;
    if (!takeLogo(demo, req, res, logo)) return;
    const std::string email = trim(formField(req, "email")), name = trim(formField(req, "shopName"));
    // Both ids are made first because the records point at each other: the shop stores the user's
    // id as ownerId, and both carry the same payId.
    const std::string payId = newPayId(demo), userId = demo.newId("u");
    Json shop = {{"id", demo.newId("sh")}, {"name", name},        {"payId", payId},
                 {"ownerId", userId},      {"ownerEmail", email}, {"contactPhone", trim(formField(req, "phone"))},
                 {"isActive", true},       {"verified", false},   {"paymentCount", 0},
                 {"links", Json::array()}};
    if (!logo.empty()) shop["logo"] = logo;
    Json user = {{"id", userId},
                 {"name", trim(formField(req, "ownerName"))},
                 {"email", email},
                 {"phone", trim(formField(req, "phone"))},
                 {"password", formField(req, "password")},
                 {"role", "COMPANY"},
                 {"merchantName", name},
                 {"merchantVerified", false},
                 {"payId", payId},
                 {"mustChangePassword", false},
                 {"mustSetPin", true}};
    if (!logo.empty()) user["merchantLogo"] = logo;
    demo.list("shops").push_back(shop);
    demo.list("users").push_back(user);
    pending(demo).erase(lower(email));
    ok(res, {{"shopName", name}, {"payId", payId}, {"email", email}}, "Your shop is ready. Sign in with your new Pay ID account.");
  });
});

}  // namespace
