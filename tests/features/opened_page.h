#pragma once

#include "branches/branches_test_support.h"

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

  SignedIn session;
  State state;
};
