/*
 * Runs a password reset through three steps: asking for a code, entering it with a new password,
 * and done. requestCode and submitReset check the input locally, raise the busy flag and start a
 * task; the task calls the repository, then shows an ApiException's message or moves the step on.
 * A sent code also starts the cooldown, which together with the busy flag decides whether
 * resending is enabled. The door supplies the accent colour, the context sent with both requests
 * and the sign-in page to return to.
 */
#include "features/auth/forgot_password_screen_state.h"

#include "core/auth/auth_repository.h"
#include "core/router/router.h"
#include "core/screen/busy_scope.h"
#include "features/auth/door_style.h"

namespace {
// Asks only for an "@" somewhere: "a@b" passes, "ab" does not.
bool looksLikeEmail(const QString &email) { return !email.isEmpty() && email.contains(QLatin1Char('@')); }
}  // namespace

ForgotPasswordScreenState::ForgotPasswordScreenState(QObject *parent) : ScreenState(parent) {
  // A change of seconds alters the label and, on reaching or leaving zero, whether resending is
  // enabled; the two have separate signals, so both are forwarded.
  connect(&m_cooldown, &Countdown::secondsChanged, this, &ForgotPasswordScreenState::cooldownChanged);
  connect(&m_cooldown, &Countdown::secondsChanged, this, &ForgotPasswordScreenState::resendEnabledChanged);
}

void ForgotPasswordScreenState::setDoor(const QString &door) {
  if (m_door == door) return;
  m_door = door;
  Q_EMIT doorChanged();
}

QColor ForgotPasswordScreenState::accent() const { return DoorStyle::colorOf(m_door); }

QString ForgotPasswordScreenState::context() const {
  return DoorStyle::isShop(m_door) ? QStringLiteral("shop") : QStringLiteral("business");
}

QString ForgotPasswordScreenState::step() const {
  switch (m_step) {
  case Step::email:
    return QStringLiteral("email");
  case Step::reset:
    return QStringLiteral("reset");
  case Step::done:
    return QStringLiteral("done");
  }
  return QStringLiteral("email");
}

QString ForgotPasswordScreenState::resendLabel() const {
  const int s = cooldown();
  return s == 0 ? QStringLiteral("Resend code") : QStringLiteral("Resend code in %1s").arg(s);
}

QString ForgotPasswordScreenState::resetIntro() const {
  return QStringLiteral("Enter the code sent to ") + m_email.trimmed() + QStringLiteral(" and choose a new password.");
}

void ForgotPasswordScreenState::requestCode(bool isResend) {
  if (m_busy) return;
  const QString email = m_email.trimmed();
  if (!looksLikeEmail(email)) {
    setError(QStringLiteral("Enter a valid email"));
    return;
  }
  setBusy(true);
  setError(QString());
  setNote(QString());
  start(requestTask(email, isResend));
}

QCoro::Task<> ForgotPasswordScreenState::requestTask(QString email, bool isResend) {
  QPointer<ForgotPasswordScreenState> self(this);
  BusyScope busy(this, [this] { clearBusy(); });
  AuthRepository &repo = container().read(authRepositoryProvider);
  try {
    co_await repo.requestPasswordReset(email, context());
  } catch (const ApiException &e) {
    if (self) setError(e.message);
    co_return;
  }
  if (!self) co_return;
  // Started only after the request succeeded, so a failed one adds no wait before the next try.
  m_cooldown.start(container());
  setStep(Step::reset);
  // When the page already stands at the reset step, setStep does nothing; the note and the emptied
  // code field are what show that a resend worked.
  if (isResend) {
    setNote(QStringLiteral("A new code was sent — any earlier code (including from a previous email) no longer works."));
    m_code.clear();
    Q_EMIT inputsChanged();
  }
}

void ForgotPasswordScreenState::submitReset() {
  if (m_busy) return;
  const QString code = m_code.trimmed();
  if (code.isEmpty()) {
    setError(QStringLiteral("Enter the code sent to your email"));
    return;
  }
  // Compared untrimmed, unlike the code above: blanks count as part of a password.
  if (m_newPassword != m_confirmPassword) {
    setError(QStringLiteral("Passwords do not match"));
    return;
  }
  setBusy(true);
  setError(QString());
  // the server holds the password rule; its refusal arrives as the message
  start(resetTask(m_email.trimmed(), code, m_newPassword));
}

QCoro::Task<> ForgotPasswordScreenState::resetTask(QString email, QString code, QString password) {
  QPointer<ForgotPasswordScreenState> self(this);
  BusyScope busy(this, [this] { clearBusy(); });
  AuthRepository &repo = container().read(authRepositoryProvider);
  try {
    co_await repo.resetPassword(email, code, password, context());
  } catch (const ApiException &e) {
    if (self) setError(e.message);
    co_return;
  }
  if (!self) co_return;
  setStep(Step::done);
}

void ForgotPasswordScreenState::useDifferentEmail() {
  // Ends the running wait, so a code for another address is not held back by the old one.
  m_cooldown.cancel();
  setStep(Step::email);
  setError(QString());
  setNote(QString());
}

void ForgotPasswordScreenState::backToSignIn() {
  container().read(routerProvider).go(DoorStyle::isShop(m_door) ? QStringLiteral("/login/shop") : QStringLiteral("/login/business"));
}

void ForgotPasswordScreenState::setStep(Step s) {
  if (m_step == s) return;
  m_step = s;
  Q_EMIT stepChanged();
}

void ForgotPasswordScreenState::setBusy(bool v) {
  if (m_busy == v) return;
  m_busy = v;
  Q_EMIT busyChanged();
  // resendEnabled also depends on busy: at cooldown 0 it turns false when a request starts and
  // true again when the flag falls.
  Q_EMIT resendEnabledChanged();
}

void ForgotPasswordScreenState::setNote(const QString &n) {
  if (m_note == n) return;
  m_note = n;
  Q_EMIT noteChanged();
}

#include "moc_forgot_password_screen_state.cpp"
