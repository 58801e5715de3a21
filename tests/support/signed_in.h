#pragma once

#include "core/auth/auth_notifier.h"
#include "fake_backend.h"
#include "stored_session.h"
#include "test_container.h"

#include <QtTest>

#include <string>
#include <vector>

// A container whose session is restored for the given user, against the given backend.
struct SignedIn {
  explicit SignedIn(FakeBackend &backend, const Json &user, Timing timing = shortTiming()) : t(backend.serverBase(), timing) {
    backend.onData("GET", "/auth/me", user);
    storeSession(t, QStringLiteral("demo-token"));
    t.container.read(authProvider);
  }
  // Waits until the restore has signed the user in.
  bool ready() {
    auto &auth = t.container.read(authProvider);
    // a bound, not a pause: a loaded machine has taken over 5 s for a restore
    (void)QTest::qWaitFor([&] { return auth.state().signedIn(); }, 20000);
    return auth.state().signedIn();
  }
  static Timing shortTiming() {
    Timing timing;
    timing.splashDelay = std::chrono::milliseconds(0);
    timing.silentReload = std::chrono::milliseconds(40);
    timing.bannerHold = std::chrono::milliseconds(200);
    return timing;
  }
  TestContainer t;
};

inline Json userJson(const char *role, const char *branchId = nullptr) {
  Json u = {{"id", "u1"}, {"name", "Deng Majok"}, {"email", "u1@example.com"}, {"role", role}};
  if (branchId) u["branchId"] = branchId;
  return u;
}

// The requests below one path, in the order they arrived (the session makes others).
inline std::vector<FakeBackend::Request> requestsUnder(const FakeBackend &backend, const std::string &prefix) {
  std::vector<FakeBackend::Request> out;
  for (const auto &r : backend.requests())
    if (r.path.rfind(prefix, 0) == 0) out.push_back(r);
  return out;
}
inline std::vector<FakeBackend::Request> branchRequests(const FakeBackend &backend) { return requestsUnder(backend, "/branches"); }

// One line per request: method, path and body.
inline QString describeRequests(const std::vector<FakeBackend::Request> &requests) {
  QStringList out;
  for (const auto &r : requests) out << QString::fromStdString(r.method + " " + r.path + " " + r.body).trimmed();
  return out.join('\n');
}
