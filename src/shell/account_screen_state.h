#pragma once

#include "shell/signed_in_view_state.h"

// The account page: the user's identity, the role's whole menu, settings and sign-out.
class AccountScreenState : public SignedInViewState {
  Q_OBJECT
  QML_ELEMENT
public:
  explicit AccountScreenState(QObject *parent = nullptr) : SignedInViewState(parent) {}
};
