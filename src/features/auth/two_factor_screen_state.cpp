/*
 * Shows whether two-factor sign-in is on and leads through turning it on or off. Turning it on
 * fetches a secret, takes a code to confirm it, then shows the backup codes once; turning it off
 * takes a code and the password. Loading the status and fetching the secret each carry a serial
 * number, so only the latest request of each kind may change the page. Confirming and disabling
 * use a flag each instead, which turns away a second press. After either flow ends, the status is
 * loaded again from the server.
 */
#include "features/auth/two_factor_screen_state.h"

#include "core/auth/auth_repository.h"
#include "core/platform/clipboard.h"
#include "core/screen/busy_scope.h"
#include "core/screen/snack_bar_service.h"

// Loading is on from construction, so the page does not start out looking as if a status had
// already been read.
TwoFactorScreenState::TwoFactorScreenState(QObject *parent) : ScreenState(parent) { setLoading(true); }

QString TwoFactorScreenState::statusText() const { return m_enabled ? QStringLiteral("Enabled") : QStringLiteral("Not enabled"); }

QString TwoFactorScreenState::remainingLine(int n) {
  QString line =
      QString::number(n) + QStringLiteral(" backup code") + (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" remaining.");
  // The advice is added at 2 codes or fewer: 3 gives "3 backup codes remaining." alone, 1 gives "1
  // backup code remaining." followed by the advice.
  if (n <= 2) line += QStringLiteral(" Consider re-enabling to generate a fresh set.");
  return line;
}

QString TwoFactorScreenState::step() const {
  switch (m_step) {
  case Step::status:
    return QStringLiteral("status");
  case Step::enableScan:
    return QStringLiteral("enableScan");
  case Step::enableBackupCodes:
    return QStringLiteral("enableBackupCodes");
  case Step::disable:
    return QStringLiteral("disable");
  }
  return QStringLiteral("status");
}

void TwoFactorScreenState::setStep(Step s) {
  if (m_step == s) return;
  m_step = s;
  Q_EMIT stepChanged();
}

void TwoFactorScreenState::load() {
  setLoading(true);
  // Raising the serial makes every earlier load outdated, so a late answer cannot overwrite a
  // newer one.
  start(loadTask(++m_loadSerial));
}

// A status that could not be loaded is not known: the page says so and offers "Retry", and never
// shows "Not enabled" for a setting it could not read.
void TwoFactorScreenState::setStatus(std::optional<TotpStatus> status, QString error) {
  m_statusKnown = status.has_value();
  // Without a status the old values stay in place, so they count only while m_statusKnown is true.
  if (status) {
    m_enabled = status->enabled;
    m_remaining = status->backupCodesRemaining;
  }
  m_statusError = std::move(error);
  Q_EMIT statusChanged();
}

QCoro::Task<> TwoFactorScreenState::loadTask(quint64 serial) {
  QPointer<TwoFactorScreenState> self(this);
  AuthRepository &repo = container().read(authRepositoryProvider);
  // Ends the loading state on every way out, exceptions included. With loads 1 and 2 under way,
  // the end of load 1 leaves the indicator on because load 2 is still running.
  struct Finish {
    QPointer<TwoFactorScreenState> s;
    quint64 serial;
    ~Finish() {
      if (s && s->m_loadSerial == serial) s->setLoading(false);
    }
  } finish{self, serial};
  SettledValue<TotpStatus> got = co_await settle(repo.totpStatus());
  if (!self || m_loadSerial != serial) co_return;
  if (got.value)
    setStatus(*got.value, QString());
  else
    setStatus(std::nullopt, got.refusal.value_or(QStringLiteral("Something went wrong. Please try again.")));
  // Comes last because it may throw: by then the page already has its status or its error message.
  got.rethrow();
}

// Not blocked while an earlier setup runs; the newer request takes over and the older answer is
// dropped.
void TwoFactorScreenState::startEnable() { start(setupTask(++m_setupSerial)); }

QCoro::Task<> TwoFactorScreenState::setupTask(quint64 serial) {
  QPointer<TwoFactorScreenState> self(this);
  AuthRepository &repo = container().read(authRepositoryProvider);
  try {
    TotpSetup setup = co_await repo.setupTotp();
    if (!self || m_setupSerial != serial) co_return;
    m_secret = setup.secret;
    m_provisioningUrl = setup.otpauthUrl;
    // A code typed for an earlier secret would not fit the new one.
    m_enableCode.clear();
    Q_EMIT setupChanged();
    Q_EMIT inputsChanged();
    setError(QString());
    setStep(Step::enableScan);
  } catch (const ApiException &e) {
    // The scan step has not been opened at this point, so the refusal appears as a snack bar and
    // the page stays where it is.
    if (self && m_setupSerial == serial) container().read(snackBarProvider).show(e.message);
  }
}

void TwoFactorScreenState::confirmEnable() {
  // The flag is raised before the task starts and lowered by the task's BusyScope, so only one
  // confirmation runs at a time.
  if (m_enabling) return;
  m_enabling = true;
  Q_EMIT busyChanged();
  setError(QString());
  start(enableTask(m_enableCode.trimmed()));
}

QCoro::Task<> TwoFactorScreenState::enableTask(QString code) {
  QPointer<TwoFactorScreenState> self(this);
  BusyScope busy(this, [this] { clearEnabling(); });
  AuthRepository &repo = container().read(authRepositoryProvider);
  try {
    QStringList codes = co_await repo.enableTotp(code);
    if (!self) co_return;
    m_backupCodes = std::move(codes);
    Q_EMIT backupCodesChanged();
    // it is on now, with every new code unused: the status card must not offer to enable it again
    setStatus(TotpStatus{true, int(m_backupCodes.size())}, QString());
    // the secret is on the device now; no need to keep it on screen or in memory
    m_secret.clear();
    m_provisioningUrl.clear();
    Q_EMIT setupChanged();
    setStep(Step::enableBackupCodes);
  } catch (const ApiException &e) {
    // The step, the secret and the typed code stay, so the user can correct the code and try
    // again.
    if (self) setError(e.message);
  }
}

void TwoFactorScreenState::copySecret() {
  // Before a setup and after a successful one the secret is empty, and an empty copy would replace
  // what the clipboard holds.
  if (!m_secret.isEmpty()) copySecretToClipboard(container(), m_secret);
}

void TwoFactorScreenState::copyBackupCodes() {
  // One code per line, so the list can be pasted and saved as it is.
  copySecretToClipboard(container(), m_backupCodes.join(QLatin1Char('\n')), QStringLiteral("Backup codes copied to clipboard"));
}

void TwoFactorScreenState::finishEnable() {
  // The step changes first, so the backup code step does not show an emptied list on its way out.
  setStep(Step::status);
  // they cannot be shown again
  m_backupCodes.clear();
  Q_EMIT backupCodesChanged();
  load();
}

void TwoFactorScreenState::openDisable() {
  setError(QString());
  setStep(Step::disable);
}

void TwoFactorScreenState::cancel() { setStep(Step::status); }

void TwoFactorScreenState::submitDisable() {
  if (m_disabling) return;
  m_disabling = true;
  Q_EMIT busyChanged();
  setError(QString());
  // Only the code is trimmed; blanks may be part of the password.
  start(disableTask(m_disableCode.trimmed(), m_password));
}

QCoro::Task<> TwoFactorScreenState::disableTask(QString code, QString password) {
  QPointer<TwoFactorScreenState> self(this);
  BusyScope busy(this, [this] { clearDisabling(); });
  AuthRepository &repo = container().read(authRepositoryProvider);
  try {
    co_await repo.disableTotp(code, password);
  } catch (const ApiException &e) {
    if (self) setError(e.message);
    co_return;
  }
  if (!self) co_return;
  container().read(snackBarProvider).show(QStringLiteral("Two-factor authentication disabled"));
  // Cleared only after success, so the password does not stay in memory longer than needed, while
  // a refusal leaves both fields filled for another try.
  m_password.clear();
  m_disableCode.clear();
  Q_EMIT inputsChanged();
  setStep(Step::status);
  load();
}

void TwoFactorScreenState::clearEnabling() {
  // Emits only when the flag was really set. Both flags share busyChanged, so its listeners have
  // to read both.
  if (!m_enabling) return;
  m_enabling = false;
  Q_EMIT busyChanged();
}

void TwoFactorScreenState::clearDisabling() {
  if (!m_disabling) return;
  m_disabling = false;
  Q_EMIT busyChanged();
}

#include "moc_two_factor_screen_state.cpp"
