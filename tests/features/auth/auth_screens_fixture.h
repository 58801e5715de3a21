/*
 * Gives the account screen tests a container wired to a scripted backend. A test sets the replies,
 * calls signIn if it needs a user, and lets make() build a screen state on the same container.
 * Router, auth and snack bars are read from that container too, so a state's effects show up
 * there.
 */
#pragma once

#include "core/auth/auth_notifier.h"
#include "core/platform/image_picker.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "fake_backend.h"
#include "fake_image_picker.h"
#include "stored_session.h"
#include "test_container.h"

#include <QtTest>

#include <memory>

// A container over a fake backend with short timings, a fake image picker and, on request,
// a signed-in session.
struct AuthScreens {
  // Declared before the container, hence destroyed after it: the container never outlives the
  // server it talks to.
  FakeBackend backend;
  std::unique_ptr<TestContainer> t;
  // Not owned; the container takes the picker over in the constructor.
  FakeImagePicker *picker = nullptr;

  AuthScreens() {
    using namespace std::chrono_literals;
    Timing timing;
    timing.splashDelay = 20ms;
    timing.countdownTick = 5ms;
    // With hourly polls no background request disturbs a test's request counts.
    timing.unreadPoll = 1h;
    timing.arrivalPoll = 1h;
    t = std::make_unique<TestContainer>(backend.serverBase(), timing);
    auto p = std::make_unique<FakeImagePicker>();
    picker = p.get();
    t->container.override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(p)));
  }

  ProviderContainer &container() { return t->container; }
  Router &router() { return t->container.read(routerProvider); }
  AuthNotifier &auth() { return t->container.read(authProvider); }
  SnackBarService &snacks() { return t->container.read(snackBarProvider); }

  // A stored token and "/auth/me" answering with the user: the restore signs in.
  void signIn(const nlohmann::ordered_json &user) {
    // Token and reply must be in place before the restore starts. If the wait fails, QTRY_VERIFY
    // returns from signIn only, and the calling test goes on.
    storeSession(*t, "tok");
    backend.onData("GET", "/auth/me", user);
    router();
    QTRY_VERIFY(auth().state().status == AuthStatus::authenticated);
  }

  template <class State> std::unique_ptr<State> make() {
    auto s = std::make_unique<State>();
    s->setContainer(&t->container);
    return s;
  }

  // Copies the matching requests, whatever their method, in the order the backend lists them.
  std::vector<FakeBackend::Request> requestsTo(const std::string &path) const {
    std::vector<FakeBackend::Request> out;
    for (const auto &r : backend.requests())
      if (r.path == path) out.push_back(r);
    return out;
  }
};

inline nlohmann::ordered_json testUser(const char *role, bool mustChangePassword = false, bool mustSetPin = false) {
  return {{"id", "u1"},
          {"name", "Ann"},
          {"email", "ann@x.test"},
          {"role", role},
          {"mustChangePassword", mustChangePassword},
          {"mustSetPin", mustSetPin}};
}

inline FakeBackend::Reply refusal(const char *message, int status = 400) {
  return FakeBackend::json(status, {{"success", false}, {"message", message}});
}
