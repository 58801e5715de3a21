#include "viewer_screen_state.h"

#include "auth_notifier.h"

ViewerScreenState::ViewerScreenState(QObject *parent) : ScreenState(parent) {}

std::optional<AppUser> ViewerScreenState::viewer() {
  const AuthState &s = container().read(authProvider).state();
  return s.user;
}

void ViewerScreenState::followSession() {
  if (m_following) return;
  m_following = true;
  connect(&container().read(authProvider), &AuthNotifier::stateChanged, this, &ViewerScreenState::viewChanged);
}
