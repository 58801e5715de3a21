/*
 * Checks a password form, sends the change and then reloads the session's user. submit() starts
 * submitTask only when check() finds nothing wrong; the task turns an ApiException into the error
 * text or, on success, refreshes the user before raising done. The busy flag blocks a second
 * submit while a request runs, and reset() brings a finished form back to empty.
 */
#include "features/auth/change_password_screen_state.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/auth_repository.h"
#include "core/router/router.h"
#include "core/screen/busy_scope.h"
#include "core/utils/password_rules.h"

void ChangePasswordScreenState::setCurrentPassword(const QString &v) {
  if (m_current == v) return;
  m_current = v;
  Q_EMIT inputsChanged();
}
void ChangePasswordScreenState::setNewPassword(const QString &v) {
  if (m_new == v) return;
  m_new = v;
  Q_EMIT inputsChanged();
}
void ChangePasswordScreenState::setConfirmPassword(const QString &v) {
  if (m_confirm == v) return;
  m_confirm = v;
  Q_EMIT inputsChanged();
}

// Order decides which message shows: with current "abc", new "abc" and confirmation "abd",
// changeError speaks first if "abc" breaks its rules, then the sameness test, and the mismatch is
// not reached.
std::optional<QString> ChangePasswordScreenState::check() const {
  // not trimmed: blanks are part of a password
  if (m_current.isEmpty()) return QStringLiteral("Current password is required");
  if (auto broken = password_rules::changeError(m_new)) return broken;
  if (m_new == m_current) return QStringLiteral("New password must differ from current");
  if (m_new != m_confirm) return QStringLiteral("Passwords do not match");
  return std::nullopt;
}

void ChangePasswordScreenState::submit() {
  if (m_busy) return;
  if (auto failed = check()) {
    setError(*failed);
    return;
  }
  // Raised before the task is created: a QCoro task runs at once up to its first suspension, so it
  // could end and clear the flag before start() returns.
  setBusy(true);
  setError(QString());
  start(submitTask(m_current, m_new));
}

QCoro::Task<> ChangePasswordScreenState::submitTask(QString current, QString next) {
  QPointer<ChangePasswordScreenState> self(this);
  BusyScope busy(this, [this] { clearBusy(); });
  // Both references are taken before the first co_await, because container() needs this page and
  // the page may be gone afterwards.
  AuthRepository &repo = container().read(authRepositoryProvider);
  AuthNotifier &auth = container().read(authProvider);
  try {
    co_await repo.changePassword(current, next);
  } catch (const ApiException &e) {
    if (self) setError(e.message);
    co_return;
  }
  // the reload moves a held user on (or signs out when it fails); it runs also when the page
  // has closed meanwhile, or the session would keep holding a user whose change went through
  co_await auth.refreshUser();
  if (!self) co_return;
  setDone(true);
}

void ChangePasswordScreenState::reset() {
  m_current.clear();
  m_new.clear();
  m_confirm.clear();
  Q_EMIT inputsChanged();
  setDone(false);
  setError(QString());
}

void ChangePasswordScreenState::back() { container().read(routerProvider).popOr(QStringLiteral("/")); }

void ChangePasswordScreenState::setBusy(bool v) {
  if (m_busy == v) return;
  m_busy = v;
  Q_EMIT busyChanged();
}

void ChangePasswordScreenState::setDone(bool v) {
  if (m_done == v) return;
  m_done = v;
  Q_EMIT doneChanged();
}

#include "moc_change_password_screen_state.cpp"
