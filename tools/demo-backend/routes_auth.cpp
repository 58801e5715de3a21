/*
 * Signs users in and returns the signed-in user's own record. Login checks the password first,
 * then the sign-in door, then whether sign-in is held, and only then answers with a session.
 */
#include "account.h"

namespace {

DemoRoutes authRoutes("auth", [](Demo &demo) {
  demo.server.Post("/api/auth/login", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    const Json b = body(req);
    Json *user = demo.userByLogin(b.value("email", std::string()));
    // An unknown login and a wrong password get the same answer, so the reply does not show which
    // accounts exist.
    if (!user || user->value("password", std::string()) != b.value("password", std::string())) {
      if (user) noteFailedSignIn(*user);
      return fail(res, 401, "Invalid email or password");
    }
    if (!doorFits(*user, b.value("context", std::string())))
      return fail(res, 403, "This account cannot sign in here. Use the other sign-in door.");
    if (signInHeld(demo, *user, b, res)) return;
    ok(res, signedIn(demo, *user));
  });

  demo.server.Get("/api/auth/me", [&demo](const httplib::Request &req, httplib::Response &res) {
    std::lock_guard<std::mutex> g(demo.lock);
    Json *user = requireUser(demo, req, res);
    if (!user) return;
    ok(res, publicUser(*user));
  });
});

}  // namespace
