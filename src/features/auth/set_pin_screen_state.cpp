/*
 * Keeps the state of a PIN form that either sets a first transaction PIN or changes an existing
 * one. The mode comes from the session's user and is read again before each submit, so the checks
 * and the request match the account as it stands. submit() checks the fields, raises the busy flag
 * and starts submitTask(), which sends the PIN, refreshes the user and then marks the form done.
 * reset() empties the form for another change.
 */
#include "features/auth/set_pin_screen_state.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/auth_repository.h"
#include "core/router/router.h"
#include "core/screen/busy_scope.h"
#include "features/auth/digit_input.h"

void SetPinScreenState::setField(QString &field, const QString &v) {
  const QString kept = digit_input::keepDigits(v, pinLength);
  // also when the filter dropped the edit, so the field shows what it holds again
  field = kept;
  Q_EMIT inputsChanged();
}
void SetPinScreenState::setCurrentPin(const QString &v) { setField(m_current, v); }
void SetPinScreenState::setNewPin(const QString &v) { setField(m_new, v); }
void SetPinScreenState::setConfirmPin(const QString &v) { setField(m_confirm, v); }

QString SetPinScreenState::title() const {
  return m_changeMode ? QStringLiteral("Change Transaction PIN") : QStringLiteral("Set Your Transaction PIN");
}

// False without a signed-in user too, so that case gets the first-time form.
bool SetPinScreenState::hasPinAlready() {
  const AuthState &s = container().read(authProvider).state();
  return s.user.has_value() && !s.user->mustSetPin;
}

void SetPinScreenState::refreshMode() {
  const bool m = hasPinAlready();
  if (m == m_changeMode) return;
  m_changeMode = m;
  Q_EMIT modeChanged();
}

std::optional<QString> SetPinScreenState::check(bool changeMode) const {
  // The order decides which message shows: with all fields empty, change mode asks for the current
  // PIN first. The first-time form skips both this check and the comparison with the confirmation.
  if (changeMode && !digit_input::isDigits(m_current, pinLength)) return QStringLiteral("Enter your current 4-digit PIN");
  if (!digit_input::isDigits(m_new, pinLength)) return QStringLiteral("PIN must be exactly 4 digits");
  if (changeMode && m_new != m_confirm) return QStringLiteral("New PINs do not match");
  return std::nullopt;
}

void SetPinScreenState::submit() {
  // Busy is raised before the task starts, so a second press cannot send the PIN twice.
  if (m_busy) return;
  refreshMode();
  if (auto failed = check(m_changeMode)) {
    setError(*failed);
    return;
  }
  setBusy(true);
  setError(QString());
  // Both values are passed by copy, so edits made during the request do not reach it. No current
  // PIN is sent in first-time mode.
  start(submitTask(m_new, m_changeMode ? std::optional<QString>(m_current) : std::nullopt));
}

QCoro::Task<> SetPinScreenState::submitTask(QString pin, std::optional<QString> current) {
  QPointer<SetPinScreenState> self(this);
  BusyScope busy(this, [this] { clearBusy(); });
  AuthRepository &repo = container().read(authRepositoryProvider);
  // Fetched before the first wait because container() belongs to this object, which may be gone
  // when the request returns, while the user refresh still has to run.
  AuthNotifier &auth = container().read(authProvider);
  try {
    // the confirmation field only serves the local check; the PIN goes as its own confirmation
    co_await repo.setPin(pin, pin, current);
  } catch (const ApiException &e) {
    if (self) setError(e.message);
    co_return;
  }
  // also when the page has closed meanwhile: the server has the PIN, the hold must lift
  co_await auth.refreshUser();
  if (!self) co_return;
  setDone(true);
  // The refreshed user may no longer be marked as having to set a PIN, which turns the form to
  // change mode.
  refreshMode();
}

void SetPinScreenState::reset() {
  m_current.clear();
  m_new.clear();
  m_confirm.clear();
  Q_EMIT inputsChanged();
  setDone(false);
  setError(QString());
  refreshMode();
}

void SetPinScreenState::back() {
  if (!m_changeMode) return;  // the first-time form has no way back
  container().read(routerProvider).popOr(QStringLiteral("/"));
}

void SetPinScreenState::setBusy(bool v) {
  if (m_busy == v) return;
  m_busy = v;
  Q_EMIT busyChanged();
}

void SetPinScreenState::setDone(bool v) {
  if (m_done == v) return;
  m_done = v;
  Q_EMIT doneChanged();
}

#include "moc_set_pin_screen_state.cpp"
