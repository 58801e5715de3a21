#pragma once

#include <QPointer>

// Clears a form's busy flag however its request ends (also when a failure escapes), unless the
// page has gone meanwhile.
template <class State> struct BusyReset {
  QPointer<State> state;
  void (State::*clear)();
  ~BusyReset() {
    if (state) (state.data()->*clear)();
  }
};
