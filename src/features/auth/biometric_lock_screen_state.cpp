/*
 * Supplies the lock page's heading and runs an unlock attempt that ends in failure here.
 * componentComplete first connects to the session, so the heading follows the user, then queues
 * attempt(). That raises the attempting flag and starts attemptTask, which awaits the biometric
 * service and then swaps the flag for the failed one. usePassword takes another way out and logs
 * the session out.
 */
#include "features/auth/biometric_lock_screen_state.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/biometric_service.h"
#include "core/di/provider_container.h"
#include "core/utils/shown_text.h"

#include <QTimer>

BiometricLockScreenState::BiometricLockScreenState(QObject *parent) : ScreenState(parent) {}

void BiometricLockScreenState::watchSession() {
  // A second call must not connect again, or one state change would emit headingChanged twice.
  if (m_auth) return;
  m_auth = &container().read(authProvider);
  connect(m_auth, &AuthNotifier::stateChanged, this, &BiometricLockScreenState::headingChanged);
  Q_EMIT headingChanged();
}

QString BiometricLockScreenState::heading() const {
  if (!m_auth) return QStringLiteral("Zarvo Locked");
  const AuthState &s = m_auth->state();
  if (s.user) return QStringLiteral("Welcome back, ") + shownName(s.user->name);
  return QStringLiteral("Zarvo Locked");
}

void BiometricLockScreenState::componentComplete() {
  watchSession();
  // The zero timer runs the attempt from the event loop, after componentComplete has returned.
  QTimer::singleShot(0, this, &BiometricLockScreenState::attempt);
}

void BiometricLockScreenState::setAttempt(bool attempting, bool failed) {
  if (m_attempting == attempting && m_failed == failed) return;
  m_attempting = attempting;
  m_failed = failed;
  Q_EMIT attemptChanged();
}

void BiometricLockScreenState::attempt() {
  if (m_attempting) return;
  // Both flags change under one signal, so QML is not told of a retry still marked as failed.
  setAttempt(true, false);
  start(attemptTask());
}

QCoro::Task<> BiometricLockScreenState::attemptTask() {
  QPointer<BiometricLockScreenState> self(this);
  const bool supported = co_await container().read(biometricServiceProvider).isSupported();
  if (!self) co_return;
  // An unlock may only follow a passed platform biometric check. This desktop has none (the
  // service answers unsupported), so every attempt ends in the failure text.
  Q_UNUSED(supported);
  setAttempt(false, true);
}

void BiometricLockScreenState::usePassword() { start(container().read(authProvider).logout()); }

#include "moc_biometric_lock_screen_state.cpp"
