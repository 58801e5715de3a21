#pragma once

#include "core/auth/auth_state.h"

class ProviderContainer;

// Branch staff (managers and tellers) confirm the money they move with their transaction PIN;
// every other role sends none. Read once per action, not watched.
bool requiresPin(const AuthState &state);
bool requiresPin(ProviderContainer &container);
