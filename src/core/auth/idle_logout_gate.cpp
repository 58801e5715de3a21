#include "core/auth/idle_logout_gate.h"

#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/session_activity.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/di/qml_container.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabletEvent>

#include <algorithm>
#include <stdexcept>

IdleLogoutGateState::IdleLogoutGateState(QObject *parent) : QObject(parent) {
  m_idle.setSingleShot(true);
  m_idle.setTimerType(Qt::PreciseTimer);  // a coarse timer may end a 300 s limit seconds early
  connect(&m_idle, &QTimer::timeout, this, &IdleLogoutGateState::onIdle);
}

IdleLogoutGateState::~IdleLogoutGateState() {
  if (m_window) m_window->removeEventFilter(this);
}

ProviderContainer &IdleLogoutGateState::container() {
  if (!m_container) m_container = containerOf(this);
  if (!m_container) throw std::logic_error("idle gate without a container");
  return *m_container;
}

void IdleLogoutGateState::classBegin() {
  if (!m_container) m_container = containerOf(this);
}

// The timer runs from the moment a session begins (a sign-in, a verification step, a restore, an
// unlock), not from the first press: a client left alone right after would stay signed in for ever.
void IdleLogoutGateState::componentComplete() {
  AuthNotifier &auth = container().read(authProvider);
  m_lastStatus = auth.state().status;
  connect(&auth, &AuthNotifier::stateChanged, this, [this, &auth] {
    const AuthStatus before = std::exchange(m_lastStatus, auth.state().status);
    if (m_lastStatus == before) return;  // a reloaded user is no activity
    if (m_lastStatus != AuthStatus::authenticated) {
      m_idle.stop();
    } else if (m_lifecycle != AppLifecycle::paused) {
      startTimer(Arm::fromLast);
    }
  });
  resetTimer();
}

void IdleLogoutGateState::setWindow(QWindow *window) {
  if (window == m_window) return;
  if (m_window) {
    m_window->removeEventFilter(this);
    disconnect(m_window, nullptr, this, nullptr);
  }
  m_window = window;
  if (m_window) {
    m_window->installEventFilter(this);
    connect(m_window, &QWindow::visibilityChanged, this, &IdleLogoutGateState::followWindow);
    connect(m_window, &QWindow::activeChanged, this, &IdleLogoutGateState::followWindow);
  }
  Q_EMIT windowChanged();
}

void IdleLogoutGateState::followWindow() {
  if (m_window) windowStateChanged(m_window->visibility(), m_window->isActive());
}

bool IdleLogoutGateState::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TabletPress:
  case QEvent::KeyPress:  // on the desktop a user may fill a long form from the keyboard alone
  case QEvent::Wheel:     // or read a long report by scrolling it
    resetTimer();
    break;
  case QEvent::MouseMove:
  case QEvent::TabletMove:
    if (static_cast<QSinglePointEvent *>(event)->buttons() != Qt::NoButton) resetTimer();
    break;
  default:
    break;
  }
  return QObject::eventFilter(watched, event);  // never consumes
}

void IdleLogoutGateState::windowStateChanged(QWindow::Visibility visibility, bool active) {
  const bool away = visibility == QWindow::Hidden || visibility == QWindow::Minimized;
  if (!away) m_everShown = true;
  if (active) m_everActive = true;
  AppLifecycle next = m_lifecycle;
  if (away) {
    if (m_everShown) next = AppLifecycle::paused;
  } else if (active) {
    next = AppLifecycle::resumed;
  } else if (m_everActive) {
    next = AppLifecycle::inactive;
  }
  if (next != m_lifecycle) lifecycleChanged(next);
}

void IdleLogoutGateState::lifecycleChanged(AppLifecycle state) {
  m_lifecycle = state;
  switch (state) {
  case AppLifecycle::inactive:
    setCovered(true);
    break;
  case AppLifecycle::paused:
    setCovered(true);
    m_backgroundSince = container().read(clockProvider).monotonic();
    m_idle.stop();
    break;
  case AppLifecycle::resumed: {
    setCovered(false);
    const auto since = std::exchange(m_backgroundSince, std::nullopt);
    ProviderContainer &c = container();
    if (since && c.read(clockProvider).monotonic() - *since >= c.read(appConfigProvider).timing.backgroundLimit) {
      onIdle();
      return;
    }
    // the timer starts afresh, but coming back to the window is no activity: a close now does not
    // count as work when the session is restored
    startTimer(Arm::full);
    break;
  }
  case AppLifecycle::hidden:
  case AppLifecycle::detached:
    break;
  }
}

void IdleLogoutGateState::startTimer(Arm arm) {
  m_idle.stop();
  ProviderContainer &c = container();
  const AuthState &session = c.read(authProvider).state();
  if (!session.signedIn()) return;
  SessionActivity &recorded = c.read(sessionActivityProvider);
  if (arm == Arm::activity) recorded.touch();
  auto limit = idleLimitFor(session.user, c.read(appConfigProvider).timing);
  // a restored session goes on from its last activity, not from the start of this run
  if (arm == Arm::fromLast || arm == Arm::activity)
    if (const std::optional<QDateTime> last = recorded.last())
      limit -= std::chrono::milliseconds(std::clamp<qint64>(last->msecsTo(c.read(clockProvider).now()), 0, limit.count()));
  m_idle.start(limit);
}

void IdleLogoutGateState::onIdle() {
  AuthNotifier &auth = container().read(authProvider);
  if (auth.state().status != AuthStatus::authenticated) return;
  uncaught::runGuarded(auth.logout());
}

void IdleLogoutGateState::setCovered(bool covered) {
  if (m_covered == covered) return;
  m_covered = covered;
  Q_EMIT coveredChanged();
}

#include "moc_idle_logout_gate.cpp"
