/*
 * Drives sign-in from credentials through an optional second step. submit() checks the fields and
 * starts runLogin, whose outcome may set an e-mail for device verification or for an authenticator
 * code; step() reads those two optionals. submitCode then picks the matching step, and runCode
 * sends the e-mail and code to AuthNotifier. The loading flag is raised before each request and
 * blocks another until it ends. The door selects texts, colour and the password-reset route, and
 * is sent with the credentials.
 */
#include "features/auth/login_screen_state.h"

#include "core/api/api_exception.h"
#include "core/auth/auth_notifier.h"
#include "core/di/provider_container.h"
#include "core/router/router.h"
#include "features/auth/door_style.h"

#include <QPointer>

#include <variant>

LoginScreenState::LoginScreenState(QObject *parent) : ScreenState(parent) {}

void LoginScreenState::setDoor(const QString &door) {
  if (m_door == door) return;
  m_door = door;
  Q_EMIT doorChanged();
}

QString LoginScreenState::heading() const {
  return DoorStyle::isShop(m_door) ? QStringLiteral("Personal / Business Sign In") : QStringLiteral("Money Transfer Agency Sign In");
}

QString LoginScreenState::subheading() const {
  return DoorStyle::isShop(m_door) ? QStringLiteral("Sign in to your Pay ID account.") : QStringLiteral("Admin, Manager or Agent login.");
}

QString LoginScreenState::doorIcon() const {
  return DoorStyle::isShop(m_door) ? QStringLiteral("storefront") : QStringLiteral("apartment");
}

QColor LoginScreenState::doorColor() const { return DoorStyle::colorOf(m_door); }

void LoginScreenState::setIdentifier(const QString &v) {
  if (m_identifier == v) return;
  m_identifier = v;
  Q_EMIT identifierChanged();
}

void LoginScreenState::setPassword(const QString &v) {
  if (m_password == v) return;
  m_password = v;
  Q_EMIT passwordChanged();
}

void LoginScreenState::setCode(const QString &v) {
  // With a limit of 6 and "123456" stored, typing "1234567" is cut back to the stored text;
  // nothing changes here, yet the signal lets the field drop its extra character.
  const QString cut = v.left(codeMaxLength());
  if (m_code == cut) {
    // the field may hold more than it was allowed: tell it what stands
    if (cut != v) Q_EMIT codeChanged();
    return;
  }
  m_code = cut;
  Q_EMIT codeChanged();
}

QString LoginScreenState::step() const {
  // The authenticator step takes precedence here, in codeMaxLength and in submitCode; the three
  // must agree, or the page would show one step and send the code for the other.
  if (m_totpEmail) return QStringLiteral("totp");
  if (m_deviceEmail) return QStringLiteral("device");
  return QStringLiteral("credentials");
}

QString LoginScreenState::deviceNote() const {
  if (!m_deviceEmail) return {};
  return QStringLiteral("This device isn't recognized. We sent a code to ") + *m_deviceEmail + QLatin1Char('.');
}

int LoginScreenState::codeMaxLength() const { return !m_totpEmail && m_deviceEmail ? deviceCodeLength : unlimitedLength; }

// Both e-mails are replaced before the one signal, so listeners do not see a mix of old and new.
// The callers pass at least one of them empty, which keeps at most one code step active.
void LoginScreenState::setStepEmails(std::optional<QString> device, std::optional<QString> totp) {
  if (m_deviceEmail == device && m_totpEmail == totp) return;
  m_deviceEmail = std::move(device);
  m_totpEmail = std::move(totp);
  Q_EMIT stepChanged();
}

void LoginScreenState::togglePasswordHidden() {
  m_passwordHidden = !m_passwordHidden;
  Q_EMIT passwordHiddenChanged();
}

void LoginScreenState::submit() {
  if (loading()) return;
  const QString identifier = m_identifier.trimmed();
  // the password is sent exactly as typed
  const QString password = m_password;
  // The both-empty case comes first; placed after the single checks it would not be reached, since
  // an empty password alone already returns.
  if (identifier.isEmpty() && password.isEmpty()) {
    setError(QStringLiteral("Enter your email and password — if you see this after autofill, tap the fields and type them in manually."));
    return;
  }
  if (password.isEmpty()) {
    setError(QStringLiteral("Enter your password."));
    return;
  }
  if (identifier.isEmpty()) {
    setError(QStringLiteral("Enter your email or phone number."));
    return;
  }
  setLoading(true);
  setError({});
  start(runLogin(identifier, password));
}

// Takes its arguments by value: the coroutine can outlive submit(), whose locals would be gone
// after the first suspension.
QCoro::Task<> LoginScreenState::runLogin(QString identifier, QString password) {
  QPointer<LoginScreenState> self(this);
  try {
    const LoginOutcome outcome = co_await container().read(authProvider).login(identifier, password, m_door);
    if (!self) co_return;
    if (const auto *totp = std::get_if<LoginNeedsTotp>(&outcome))
      setStepEmails(std::nullopt, totp->email);
    else if (const auto *device = std::get_if<LoginNeedsDeviceVerification>(&outcome))
      setStepEmails(device->email, std::nullopt);
    // signed in: the router takes the user off this page
  } catch (const ApiException &e) {
    if (self) setError(e.message);
  } catch (...) {
    if (self) setError(QStringLiteral("Login failed. Please try again."));
  }
  // Reached after success and after either catch, so the flag falls however the login ended, as
  // long as the page lives.
  if (self) setLoading(false);
}

void LoginScreenState::submitDeviceCode() { submitCodeOf(CodeStep::device); }

void LoginScreenState::submitTotpCode() { submitCodeOf(CodeStep::totp); }

void LoginScreenState::submitCode() {
  if (m_totpEmail)
    submitTotpCode();
  else if (m_deviceEmail)
    submitDeviceCode();
}

void LoginScreenState::submitCodeOf(CodeStep which) {
  if (loading()) return;
  const std::optional<QString> email = which == CodeStep::device ? m_deviceEmail : m_totpEmail;
  // No e-mail means that step is not active, so the call is ignored.
  if (!email) return;
  const QString code = m_code.trimmed();
  if (code.isEmpty()) {
    setError(which == CodeStep::device ? QStringLiteral("Enter the verification code sent to your email")
                                       : QStringLiteral("Enter the code from your authenticator app"));
    return;
  }
  setLoading(true);
  setError({});
  start(runCode(which, *email, code));
}

QCoro::Task<> LoginScreenState::runCode(CodeStep which, QString email, QString code) {
  QPointer<LoginScreenState> self(this);
  try {
    AuthNotifier &auth = container().read(authProvider);
    if (which == CodeStep::device)
      co_await auth.completeDeviceVerification(email, code);
    else
      co_await auth.completeTotpVerification(email, code);
  } catch (const ApiException &e) {
    if (self) {
      setError(e.message);
      setLoading(false);
    }
    co_return;
  } catch (...) {
    // not ours to word: it goes to the uncaught-error log, and the step stays as it was
    if (self) setLoading(false);
    // Rethrown only after the flag is cleared, since nothing below runs once the exception leaves;
    // otherwise the page would stay loading.
    throw;
  }
  if (self) setLoading(false);
}

void LoginScreenState::backToSignIn() {
  // Clearing both e-mails is what brings step() back to "credentials". Identifier and password are
  // left alone, so the user returns to a filled form.
  setStepEmails(std::nullopt, std::nullopt);
  setCode({});
  setError({});
}

QString LoginScreenState::forgotPasswordRoute() const {
  return DoorStyle::isShop(m_door) ? QStringLiteral("/forgot-password/shop") : QStringLiteral("/forgot-password/business");
}

void LoginScreenState::openForgotPassword() { pushRoute(forgotPasswordRoute()); }

void LoginScreenState::openSignUp() { pushRoute(QStringLiteral("/signup")); }

void LoginScreenState::pushRoute(const QString &location) { container().read(routerProvider).pushRoute(location); }

#include "moc_login_screen_state.cpp"
