#pragma once

#include "shell/signed_in_view_state.h"

// The side bar and the top bar of the application shell.
class ShellState : public SignedInViewState {
  Q_OBJECT
  QML_ELEMENT
public:
  explicit ShellState(QObject *parent = nullptr) : SignedInViewState(parent) {}
};
