/*
 * Drives a registration through four steps: e-mail, code, details and done. Each request follows
 * one pattern: a public method checks the input, raises the shared busy flag, clears the error and
 * starts a coroutine, which moves the step on only when the server accepts. A refusal leaves the
 * step and the inputs in place and shows the server's message. The door chosen decides the texts,
 * whether a phone number is required and which sign-up call is made. The e-mailed code is used
 * twice, once to pass the code step and again with the details, so the boxes must keep it until
 * the end.
 */
#include "features/auth/sign_up_screen_state.h"

#include "core/auth/auth_repository.h"
#include "core/platform/clipboard.h"
#include "core/platform/image_picker.h"
#include "core/router/router.h"
#include "core/screen/busy_scope.h"
#include "core/utils/formatters.h"
#include "core/utils/password_rules.h"
#include "features/auth/door_style.h"

SignUpScreenState::SignUpScreenState(QObject *parent) : ScreenState(parent) {
  connect(&m_cooldown, &Countdown::secondsChanged, this, &SignUpScreenState::cooldownChanged);
  // Whether a resend is possible depends on the countdown as well as on the busy flag, so each
  // tick has to announce it too; setBusy() covers the other half.
  connect(&m_cooldown, &Countdown::secondsChanged, this, &SignUpScreenState::resendEnabledChanged);
}

void SignUpScreenState::setDoor(const QString &door) {
  if (m_door == door) return;
  m_door = door;
  Q_EMIT doorChanged();
  // Whether the Pay ID shows depends on the door as well as on the result, and it is bound to this
  // signal.
  Q_EMIT resultChanged();
}

bool SignUpScreenState::isShop() const { return DoorStyle::isShop(m_door); }
QColor SignUpScreenState::accent() const { return DoorStyle::colorOf(m_door); }

QString SignUpScreenState::title() const {
  return isShop() ? QStringLiteral("Register Your Personal/Business Account") : QStringLiteral("Register Your Money Transfer Agency");
}
QString SignUpScreenState::detailsTitle() const { return isShop() ? QStringLiteral("Business details") : QStringLiteral("Agency details"); }
QString SignUpScreenState::logoLabel() const {
  return isShop() ? QStringLiteral("Business logo (optional)") : QStringLiteral("Agency logo (optional)");
}
QString SignUpScreenState::nameLabel() const {
  return isShop() ? QStringLiteral("Personal / Business Name") : QStringLiteral("Agency Name");
}
QString SignUpScreenState::doneTitle() const {
  return isShop() ? QStringLiteral("You're all set!") : QStringLiteral("Registration submitted");
}
QString SignUpScreenState::doneLine() const {
  return isShop() ? QStringLiteral("Your business account has been created.")
                  : QStringLiteral(
                        "Your agency is now pending review by Zarvo. We'll email you once it's approved — you can't log in until then.");
}
QString SignUpScreenState::loginButtonText() const {
  return isShop() ? QStringLiteral("Go to Login") : QStringLiteral("Back to Login page");
}

QString SignUpScreenState::step() const {
  switch (m_step) {
  case Step::email:
    return QStringLiteral("email");
  case Step::code:
    return QStringLiteral("code");
  case Step::details:
    return QStringLiteral("details");
  case Step::done:
    return QStringLiteral("done");
  }
  return QStringLiteral("email");
}

int SignUpScreenState::position() const {
  switch (m_step) {
  case Step::email:
    return 0;
  case Step::code:
    return 1;
  case Step::details:
  // The indicator has three positions for four steps, so the done step stays on the last one.
  case Step::done:
    return 2;
  }
  return 0;
}

QUrl SignUpScreenState::logoUrl() const { return m_logo ? QUrl::fromLocalFile(*m_logo) : QUrl(); }

QString SignUpScreenState::resendLabel() const {
  const int s = cooldown();
  // With 30 seconds left this reads "Resend code in 30s"; at 0 the count disappears.
  return s == 0 ? QStringLiteral("Resend code") : QStringLiteral("Resend code in %1s").arg(s);
}

QString SignUpScreenState::sentTo() const {
  // Trimmed like the address requestOtp() sends, so stray blanks do not show up in the line.
  return QStringLiteral("Sent to ") + m_email.trimmed() + QStringLiteral(" — expires in 15 minutes.");
}

QString SignUpScreenState::payIdText() const { return formatPayId(payId()); }

void SignUpScreenState::requestOtp() {
  if (m_busy) return;
  const QString email = m_email.trimmed();
  // Only a rough check for an "@" after trimming: "a@" passes and is left to the server to judge,
  // while "   " is stopped here.
  if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
    setError(QStringLiteral("Enter a valid email"));
    return;
  }
  setBusy(true);
  setError(QString());
  start(requestTask(email));
}

QCoro::Task<> SignUpScreenState::requestTask(QString email) {
  // The page may be closed while the request is under way; the pointer then reads null, and no
  // member may be touched after the wait without testing it.
  QPointer<SignUpScreenState> self(this);
  BusyScope busy(this, [this] { clearBusy(); });
  AuthRepository &repo = container().read(authRepositoryProvider);
  try {
    co_await repo.requestSignupOtp(email);
  } catch (const ApiException &e) {
    if (self) setError(e.message);
    co_return;
  }
  if (!self) co_return;
  // The countdown starts only after the server accepted the request, so a refused one can be
  // repeated at once. On a resend from the code step, setStep() finds the step unchanged and emits
  // nothing.
  m_cooldown.start(container());
  setStep(Step::code);
}

void SignUpScreenState::codeEdited(int box, const QString &text) {
  // Taken before the edit so that the new code can be compared with the old one below.
  const QString before = m_boxes.code();
  const int focus = m_boxes.edit(box, text);
  // also for a dropped edit, so the box shows its digit again
  Q_EMIT codeChanged();
  if (focus >= 0) Q_EMIT focusBox(focus);
  // a dropped key leaves the code as it was: the server has had that one already
  const QString code = m_boxes.code();
  // Going from "12345" to "123456" starts the check. An edit that leaves "123456" as it was does
  // not, and the user can still repeat the check through verifyCode().
  if (code != before && code.size() == digit_input::CodeBoxes::count && !m_busy) verifyCode();
}

void SignUpScreenState::verifyCode() {
  if (m_busy) return;
  const QString joined = m_boxes.code();
  // Needed although codeEdited() tests the length itself, because the page can also call this
  // directly with boxes still empty.
  if (joined.size() != digit_input::CodeBoxes::count) {
    setError(QStringLiteral("Enter the 6-digit code"));
    return;
  }
  setBusy(true);
  setError(QString());
  // The address is trimmed exactly as in requestOtp(), so the code is checked against the address
  // it was requested for.
  start(verifyTask(m_email.trimmed(), joined));
}

QCoro::Task<> SignUpScreenState::verifyTask(QString email, QString code) {
  QPointer<SignUpScreenState> self(this);
  BusyScope busy(this, [this] { clearBusy(); });
  AuthRepository &repo = container().read(authRepositoryProvider);
  try {
    co_await repo.checkSignupOtp(email, code);
  } catch (const ApiException &e) {
    if (self) setError(e.message);
    co_return;
  }
  if (!self) co_return;
  setStep(Step::details);
}

void SignUpScreenState::pickLogo() { start(pickTask()); }

QCoro::Task<> SignUpScreenState::pickTask() {
  QPointer<SignUpScreenState> self(this);
  std::optional<QString> file = co_await container().read(imagePickerProvider).pickImage(this);
  if (!self || !file) co_return;  // dismissed: the earlier choice stays
  m_logo = std::move(file);
  Q_EMIT logoChanged();
}

// Returns the message of the first rule broken, so the user sees one problem at a time. An agency
// is not asked for a phone number: with an empty phone it goes straight on to the password rules.
std::optional<QString> SignUpScreenState::checkDetails() const {
  if (m_name.trimmed().isEmpty())
    return isShop() ? QStringLiteral("Personal/Business name is required") : QStringLiteral("Agency name is required");
  if (m_fullName.trimmed().isEmpty()) return QStringLiteral("Your name is required");
  if (isShop() && m_phone.trimmed().isEmpty()) return QStringLiteral("Phone number is required");
  // not trimmed: blanks are part of a password
  if (auto broken = password_rules::signUpError(m_password)) return broken;
  if (m_password != m_confirmation) return QStringLiteral("Passwords do not match");
  return std::nullopt;
}

void SignUpScreenState::submitDetails() {
  if (m_busy) return;
  if (auto failed = checkDetails()) {
    setError(*failed);
    return;
  }
  setBusy(true);
  setError(QString());
  start(submitTask());
}

QCoro::Task<> SignUpScreenState::submitTask() {
  QPointer<SignUpScreenState> self(this);
  BusyScope busy(this, [this] { clearBusy(); });
  AuthRepository &repo = container().read(authRepositoryProvider);
  // Values are copied before the wait, so typing during the request cannot change what is sent.
  // The names are trimmed as in the checks, the password is not.
  const QString code = m_boxes.code(), email = m_email.trimmed(), owner = m_fullName.trimmed();
  const QString name = m_name.trimmed(), password = m_password;
  try {
    if (isShop()) {
      const ShopSignupResult r = co_await repo.verifyShopSignup(email, code, name, owner, m_phone.trimmed(), password, m_logo);
      // Tested before the results are stored, since storing them writes to members of this page.
      if (!self) co_return;
      m_registeredName = r.shopName;
      m_payId = r.payId;
      m_registeredEmail = r.email;
    } else {
      // An agency sends no phone number and its answer sets no Pay ID, so showPayId() stays false
      // for it.
      const SignupResult r = co_await repo.verifySignup(email, code, name, owner, password, m_logo);
      if (!self) co_return;
      m_registeredName = r.organizationName;
      m_registeredEmail = r.email;
    }
  } catch (const ApiException &e) {
    if (self) setError(e.message);
    co_return;
  }
  // The result is announced before the step changes, so the done step already has its name and
  // e-mail when it appears.
  Q_EMIT resultChanged();
  setStep(Step::done);
}

void SignUpScreenState::back() {
  // The first step has nothing before it, and a finished registration cannot be reopened.
  if (m_step != Step::code && m_step != Step::details) return;
  setError(QString());
  setStep(m_step == Step::code ? Step::email : Step::code);
}

// Copies the plain value, not the formatted text of payIdText() that is made for reading.
void SignUpScreenState::copyPayId() { copyToClipboard(container(), payId()); }

void SignUpScreenState::goToLogin() { container().read(routerProvider).go(QStringLiteral("/login")); }

void SignUpScreenState::setStep(Step s) {
  if (m_step == s) return;
  m_step = s;
  Q_EMIT stepChanged();
}

void SignUpScreenState::setBusy(bool v) {
  if (m_busy == v) return;
  m_busy = v;
  Q_EMIT busyChanged();
  // A running request blocks the resend even when the countdown is at 0, so the button's state
  // changes along with the busy flag.
  Q_EMIT resendEnabledChanged();
}

#include "moc_sign_up_screen_state.cpp"
