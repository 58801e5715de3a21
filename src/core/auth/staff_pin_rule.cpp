/*
 * Decides from the session whether a PIN is needed; signedIn() comes first because state.user is
 * dereferenced after it.
 */
#include "core/auth/staff_pin_rule.h"

#include "core/auth/auth_notifier.h"

bool requiresPin(const AuthState &state) {
  return state.signedIn() && (state.user->role == AppRole::manager || state.user->role == AppRole::agent);
}

bool requiresPin(ProviderContainer &container) { return requiresPin(container.read(authProvider).state()); }
