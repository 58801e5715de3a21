#pragma once

#include "core/auth/app_user.h"

#include <QString>

#include <optional>

enum class AuthStatus { unknown, unauthenticated, authenticated, locked };

QString authStatusName(AuthStatus status);

// The session as the router and the screens see it. The user is there only in states made by a
// restore, a sign-in, a verification, a reload or an unlock.
struct AuthState {
  AuthStatus status = AuthStatus::unknown;
  std::optional<AppUser> user;

  bool signedIn() const { return status == AuthStatus::authenticated && user.has_value(); }
};
