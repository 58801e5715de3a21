#pragma once

#include "core/screen/snack_bar_service.h"
#include "signed_in.h"

// A page's state for a user signed in against the backend, opened (first load done) by open().
template <class State> struct OpenedPage {
  OpenedPage(FakeBackend &backend, const Json &user) : session(backend, user) {}
  bool open() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.load();
    return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
  }
  ProviderContainer &container() { return session.t.container; }
  // The transient bar's message once one shows (empty when none does within `waitMs`), dismissed
  // so that the next one shows.
  QString takeSnack(int waitMs = 2000) {
    auto &bars = container().read(snackBarProvider);
    (void)QTest::qWaitFor([&bars] { return bars.showing(); }, waitMs);
    const QString text = bars.showing() ? bars.text() : QString();
    bars.dismiss();
    return text;
  }

  SignedIn session;
  State state;
};
