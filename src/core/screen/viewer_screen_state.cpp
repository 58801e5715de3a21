#include "core/screen/viewer_screen_state.h"

#include "core/auth/auth_notifier.h"

ViewerScreenState::ViewerScreenState(QObject *parent) : ScreenState(parent) {}

std::optional<AppUser> ViewerScreenState::viewer() {
  const AuthState &s = container().read(authProvider).state();
  return s.user;
}

void ViewerScreenState::open() {
  followSession();
  load();
}

void ViewerScreenState::followSession() {
  if (m_following) return;
  m_following = true;
  // A page outlives its session only while it leaves (the shell fades out after a sign-out); it
  // keeps what it shows then rather than rebuild, and load, for nobody.
  connect(&container().read(authProvider), &AuthNotifier::stateChanged, this, [this] {
    if (container().read(authProvider).state().signedIn()) Q_EMIT viewChanged();
  });
}

#include "moc_viewer_screen_state.cpp"
