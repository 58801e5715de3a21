#pragma once

#include "core/auth/app_user.h"
#include "core/screen/screen_state.h"

#include <optional>

// A screen state whose view depends on who is signed in: it follows the session and tells its
// view to rebuild when the signed-in session changes (not when it ends).
class ViewerScreenState : public ScreenState {
  Q_OBJECT
  QML_ANONYMOUS
public:
  explicit ViewerScreenState(QObject *parent = nullptr);

  // The signed-in user, read without watching.
  std::optional<AppUser> viewer();

  // Follows the session, then loads.
  void open() override;

Q_SIGNALS:
  void viewChanged();

protected:
  // Starts following the session (once); call from the page's entry point.
  void followSession();

private:
  bool m_following = false;
};
