/*
 * Polls a list of ids on a timer and plays the alert when an answer holds an id the previous
 * answer lacked. start() polls at once and then at the configured interval; each poll is a
 * coroutine that compares its answer with m_known. The first answer after a start only fills
 * m_known, so ids already there make no sound.
 */
#include "core/notifications/arrival_poller.h"

#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/di/core_providers.h"
#include "core/notifications/alert_sound.h"

#include <QDebug>
#include <QPointer>

ArrivalPoller::ArrivalPoller(ProviderContainer &container, ListArrivals list, PollsFor pollsFor, QObject *parent)
    : QObject(parent), m_container(container), m_list(std::move(list)), m_pollsFor(std::move(pollsFor)),
      m_sound(container.read(alertSoundProvider)) {
  m_timer.setInterval(container.read(appConfigProvider).timing.arrivalPoll);
  connect(&m_timer, &QTimer::timeout, this, &ArrivalPoller::pollNow);
}

ArrivalPoller::~ArrivalPoller() { stop(); }

void ArrivalPoller::start() {
  if (m_timer.isActive()) return;
  m_timer.start();
  pollNow();
}

void ArrivalPoller::stop() {
  m_timer.stop();
  m_known.clear();
  m_primed = false;
  // With m_issued at 7, an answer still under way as 7 or lower is dropped, and the next start
  // begins at 8.
  m_settled = m_issued;
}

void ArrivalPoller::pollNow() {
  // a locked session is not polled, nor a role that receives no transfers (the server refuses it)
  const AuthState &session = m_container.read(authProvider).state();
  if (!session.signedIn() || !m_pollsFor(session.user->role)) return;
  uncaught::runGuarded(poll(++m_issued));
}

QCoro::Task<> ArrivalPoller::poll(quint64 number) {
  QPointer<ArrivalPoller> self(this);
  try {
    QCoro::Task<QList<QString>> listing = m_list();
    const QList<QString> ids = co_await std::move(listing);
    // The poller may be gone after the wait, so self is checked before any member is read.
    if (!self || number <= m_settled) co_return;
    m_settled = number;
    QSet<QString> fresh(ids.begin(), ids.end());
    if (!m_primed) {
      m_known = std::move(fresh);
      m_primed = true;
      co_return;
    }
    // replaced, not merged: an id that leaves and comes back counts as new again
    const bool arrived = !(fresh - m_known).isEmpty();
    m_known = std::move(fresh);
    if (arrived) m_sound.play();
  } catch (...) {
    // A failed listing leaves m_known alone, so the next answer is compared with the last good
    // one.
    qDebug().noquote() << QStringLiteral("Arrival poll failed: ") + uncaught::describe(std::current_exception());
  }
}

#include "moc_arrival_poller.cpp"
