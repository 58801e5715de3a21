#pragma once

#include "core/auth/auth_repository.h"
#include "core/auth/auth_state.h"
#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QObject>

#include <chrono>

// Owns the session: restores it at start, signs in and out, reloads the user, unlocks.
// Every service is read from the container when it is needed.
class AuthNotifier : public QObject {
  Q_OBJECT
public:
  explicit AuthNotifier(ProviderContainer &container, QObject *parent = nullptr);

  // Shown after a sign-out whose session token the secure store kept.
  static constexpr const char *sessionNotClearedText =
      "You are signed out, but the stored session could not be cleared from this computer's secure storage. "
      "The next start may sign you in again without a password.";
  static constexpr std::chrono::milliseconds sessionNotClearedShown{10000};

  // Installs the unauthorized hook and starts the restore; the state is unknown meanwhile.
  void build();

  const AuthState &state() const { return m_state; }

  // Raise what the repository raises and then change nothing.
  QCoro::Task<LoginOutcome> login(QString emailOrPhone, QString password, QString context);
  QCoro::Task<> completeDeviceVerification(QString email, QString code);
  QCoro::Task<> completeTotpVerification(QString email, QString code);

  // Reloads the user, or signs out on any failure. Never raises.
  QCoro::Task<> refreshUser();
  void unlockWithBiometric();
  // Several callers at once share one sign-out.
  QCoro::Task<> logout();

Q_SIGNALS:
  // On every new state, also when nothing in it changed.
  void stateChanged();
  void logoutFinished();
  // A session began (a sign-in, or a restore, locked or not: so not "signed in", which a locked
  // session is not), or a sign-out is starting, or one has ended; what follows the session (the
  // arrival poller, the unread counter) is wired to these where the application is put together.
  void sessionBegan();
  void signingOut();
  void signedOut();

private:
  QCoro::Task<> restoreSession();
  QCoro::Task<> signIn(LoginSuccess success);
  QCoro::Task<> verify(bool totp, QString email, QString code);
  QCoro::Task<> runLogout();
  void onUnauthorized();
  void setState(AuthState state);

  ProviderContainer &m_container;
  AuthState m_state;
  // Bumped by every sign-out and sign-in: an answer that belongs to an older session is dropped.
  quint64 m_session = 0;
  quint64 m_refreshSeq = 0;
  bool m_loggingOut = false;
};

extern const Provider<AuthNotifier> authProvider;
