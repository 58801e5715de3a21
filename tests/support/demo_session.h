#pragma once

#include "core/auth/auth_notifier.h"
#include "demo_backend_process.h"
#include "stored_session.h"
#include "test_container.h"

#include <QTest>

#include <memory>

// A container signed in to a demo backend of its own as one demo user (by the token the demo
// hands that user), without the splash wait or the arrival poll.
struct DemoSession {
  DemoBackendProcess backend;
  int port = 0;
  std::unique_ptr<TestContainer> t;
  QString error;
  // Set before start, the client reaches the backend through this address (a recording proxy).
  QString through;
  // Set before start: what has just appeared takes no confirming key, nor a click of the still
  // pointer, for the product's moments, timed by the system's clock, as input in real time needs.
  bool realKeys = false;

  // Starts the backend and waits for the restored session; false (why in `error`) when it fails.
  bool start(const QString &userId) {
    port = backend.start();
    if (port <= 0) {
      error = backend.error();
      return false;
    }
    return signIn(userId);
  }
  // Another user at the same time, against the backend of `running` (which keeps it).
  bool join(const DemoSession &running, const QString &userId) {
    port = running.port;
    return signIn(userId);
  }
  ProviderContainer &container() { return t->container; }

private:
  bool signIn(const QString &userId) {
    Timing timing;
    timing.splashDelay = std::chrono::milliseconds(1);
    timing.arrivalPoll = std::chrono::hours(1);
    t = std::make_unique<TestContainer>(through.isEmpty() ? QStringLiteral("http://127.0.0.1:%1").arg(port) : through, timing);
    if (realKeys) {
      t->container.read(appConfigProvider).timing.keyMoment = Timing{}.keyMoment;
      t->container.read(appConfigProvider).timing.pointerMoment = Timing{}.pointerMoment;
      t->container.override(clockProvider, std::make_unique<Clock>());
      t->clock = nullptr;
    }
    storeSession(*t, QStringLiteral("demo-token-") + userId);
    auto &auth = t->container.read(authProvider);
    (void)QTest::qWaitFor([&] { return auth.state().status == AuthStatus::authenticated; }, 10000);
    if (auth.state().status != AuthStatus::authenticated) error = QStringLiteral("the demo session was not restored");
    return error.isEmpty();
  }
};
