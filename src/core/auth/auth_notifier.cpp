#include "core/auth/auth_notifier.h"

#include "core/api/api_client.h"
#include "core/api/uncaught_error.h"
#include "core/auth/secure_storage_service.h"
#include "core/auth/session_activity.h"
#include "core/di/core_providers.h"
#include "core/notifications/push_service.h"
#include "core/screen/snack_bar_service.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <QPointer>
#include <QTimer>

const Provider<AuthNotifier> authProvider{"authProvider", [](ProviderContainer &c) {
                                            auto n = std::make_unique<AuthNotifier>(c);
                                            n->build();
                                            return n;
                                          }};

QString authStatusName(AuthStatus status) {
  switch (status) {
  case AuthStatus::unknown:
    return QStringLiteral("unknown");
  case AuthStatus::unauthenticated:
    return QStringLiteral("unauthenticated");
  case AuthStatus::authenticated:
    return QStringLiteral("authenticated");
  case AuthStatus::locked:
    return QStringLiteral("locked");
  }
  return QStringLiteral("unknown");
}

namespace {
// The splash must last its full time: a coarse timer may fire early.
QCoro::Task<> preciseDelay(std::chrono::milliseconds ms) {
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setSingleShot(true);
  timer.start(ms);
  co_await timer;
}
}  // namespace

AuthNotifier::AuthNotifier(ProviderContainer &container, QObject *parent) : QObject(parent), m_container(container) {}

void AuthNotifier::build() {
  QPointer<AuthNotifier> self(this);
  m_container.read(apiClientProvider).onUnauthorized = [self] {
    if (self) self->onUnauthorized();
  };
  uncaught::runGuarded(restoreSession());
}

void AuthNotifier::setState(AuthState state) {
  m_state = std::move(state);
  Q_EMIT stateChanged();
}

void AuthNotifier::onUnauthorized() {
  // one sign-out for a burst of 401 replies
  if (m_state.status == AuthStatus::unauthenticated || m_loggingOut) return;
  uncaught::runGuarded(logout());
}

QCoro::Task<> AuthNotifier::restoreSession() {
  QPointer<AuthNotifier> self(this);
  const quint64 session = m_session;
  const QCoro::Task<> splash = preciseDelay(m_container.read(appConfigProvider).timing.splashDelay);
  SecureStorageService &storage = m_container.read(secureStorageProvider);
  bool failed = false;
  bool idle = false;
  try {
    const std::optional<QString> token = co_await storage.readToken();
    if (!self) co_return;
    if (!token) {
      co_await splash;
      if (!self || session != m_session) co_return;
      setState({AuthStatus::unauthenticated, std::nullopt});
      co_return;
    }
    AppUser user = co_await m_container.read(authRepositoryProvider).me();
    if (!self) co_return;
    co_await splash;
    if (!self) co_return;
    const bool locked = co_await storage.readBiometricEnabled();
    if (!self) co_return;
    const std::optional<QDateTime> last = co_await SessionActivity::readStored(storage);
    // a sign-out (a 401, say) ended this session while we waited: sign nobody back in
    if (!self || session != m_session) co_return;
    // a client closed and started again is no activity: past the idle limit the session is over
    if (!last || !withinIdleLimit(*last, m_container.read(clockProvider).now(), user, m_container.read(appConfigProvider).timing)) {
      // the sign-out removes this user's transaction PIN, as an idle sign-out does; no state shows it
      m_state.user = std::move(user);
      idle = true;
    } else {
      m_container.read(sessionActivityProvider).resume(*last);
      setState({locked ? AuthStatus::locked : AuthStatus::authenticated, std::move(user)});
      uncaught::runGuarded(m_container.read(pushServiceProvider).onSignedIn());
      Q_EMIT sessionBegan();
      co_return;
    }
  } catch (...) {
    failed = true;
  }
  // dropped exactly as an idle sign-out drops a session
  if (idle && self) co_await logout();
  if (!failed || !self || session != m_session) co_return;
  // no token may survive a failed restore, so the next start goes straight to sign-in
  std::exception_ptr clearError;
  try {
    co_await storage.clear();
  } catch (...) {
    clearError = std::current_exception();
  }
  if (!self) co_return;
  co_await splash;
  if (!self || session != m_session) co_return;
  setState({AuthStatus::unauthenticated, std::nullopt});
  if (clearError) std::rethrow_exception(clearError);
}

QCoro::Task<> AuthNotifier::signIn(LoginSuccess success) {
  QPointer<AuthNotifier> self(this);
  co_await m_container.read(secureStorageProvider).writeToken(success.token);
  if (!self) co_return;
  ++m_session;
  m_container.read(sessionActivityProvider).begin();
  setState({AuthStatus::authenticated, std::move(success.user)});
  uncaught::runGuarded(m_container.read(pushServiceProvider).onSignedIn());
  Q_EMIT sessionBegan();
}

QCoro::Task<LoginOutcome> AuthNotifier::login(QString emailOrPhone, QString password, QString context) {
  QPointer<AuthNotifier> self(this);
  const QString deviceId = co_await m_container.read(secureStorageProvider).readOrCreateDeviceId();
  if (!self) throw std::logic_error("session owner gone");
  LoginOutcome outcome = co_await m_container.read(authRepositoryProvider).login(emailOrPhone, password, context, deviceId);
  if (!self) co_return outcome;
  if (const auto *s = std::get_if<LoginSuccess>(&outcome)) co_await signIn(*s);
  co_return outcome;
}

QCoro::Task<> AuthNotifier::completeDeviceVerification(QString email, QString code) {
  return verify(false, std::move(email), std::move(code));
}

QCoro::Task<> AuthNotifier::completeTotpVerification(QString email, QString code) {
  return verify(true, std::move(email), std::move(code));
}

QCoro::Task<> AuthNotifier::verify(bool totp, QString email, QString code) {
  QPointer<AuthNotifier> self(this);
  const QString deviceId = co_await m_container.read(secureStorageProvider).readOrCreateDeviceId();
  if (!self) co_return;
  AuthRepository &repo = m_container.read(authRepositoryProvider);
  // (no co_await inside ?: — g++ 12 miscompiles it)
  QCoro::Task<LoginSuccess> step = totp ? repo.verifyTotpLogin(email, code, deviceId) : repo.verifyDeviceLogin(email, code, deviceId);
  LoginSuccess s = co_await step;
  if (!self) co_return;
  co_await signIn(std::move(s));
}

QCoro::Task<> AuthNotifier::refreshUser() {
  QPointer<AuthNotifier> self(this);
  const quint64 session = m_session;
  const quint64 seq = ++m_refreshSeq;
  std::optional<AppUser> user;
  try {
    user = co_await m_container.read(authRepositoryProvider).me();
  } catch (...) {}
  // an answer for a session that has ended since must not sign anybody back in
  if (!self || session != m_session) co_return;
  if (!user) {
    try {
      co_await logout();
    } catch (...) {}
    co_return;
  }
  if (seq != m_refreshSeq) co_return;  // a newer reload is on its way
  setState({AuthStatus::authenticated, std::move(user)});
}

void AuthNotifier::unlockWithBiometric() {
  if (m_state.status != AuthStatus::locked || !m_state.user) return;
  setState({AuthStatus::authenticated, m_state.user});
}

QCoro::Task<> AuthNotifier::logout() {
  QPointer<AuthNotifier> self(this);
  if (m_loggingOut) {
    co_await qCoro(this, &AuthNotifier::logoutFinished);
    co_return;
  }
  co_await runLogout();
}

QCoro::Task<> AuthNotifier::runLogout() {
  QPointer<AuthNotifier> self(this);
  m_loggingOut = true;
  ++m_session;
  m_container.read(sessionActivityProvider).end();
  std::exception_ptr error;
  bool tokenKept = false;
  try {
    Q_EMIT signingOut();
    co_await m_container.read(pushServiceProvider).onSignedOut();
    if (!self) co_return;
    std::optional<QString> userId;
    if (m_state.user) userId = m_state.user->id;
    co_await m_container.read(secureStorageProvider).clear(userId);
    if (!self) co_return;
  } catch (const SessionNotClearedError &) {
    tokenKept = true;
    error = std::current_exception();
  } catch (...) {
    // the session ends on this machine even when the store fails; the failure is still reported
    error = std::current_exception();
  }
  if (!self) co_return;
  setState({AuthStatus::unauthenticated, std::nullopt});
  Q_EMIT signedOut();
  m_loggingOut = false;
  Q_EMIT logoutFinished();
  // the window is signed out, but the next start would sign this user in again
  if (tokenKept) m_container.read(snackBarProvider).show(QString::fromLatin1(sessionNotClearedText), sessionNotClearedShown);
  if (error) std::rethrow_exception(error);
}

#include "moc_auth_notifier.cpp"
