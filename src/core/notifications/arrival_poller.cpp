#include "arrival_poller.h"

#include "alert_sound.h"
#include "auth_notifier.h"
#include "core_providers.h"
#include "nav_items.h"
#include "transaction_repository.h"
#include "uncaught_error.h"

#include <QDebug>
#include <QPointer>

const Provider<ArrivalPoller> arrivalPollerProvider{"arrivalPollerProvider",
                                                    [](ProviderContainer &c) { return std::make_unique<ArrivalPoller>(c); }};

ArrivalPoller::ArrivalPoller(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container), m_sound(container.read(alertSoundProvider)) {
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
  m_settled = m_issued;
}

bool ArrivalPoller::pollsFor(AppRole role) {
  for (const NavItem &item : roleNavItems(role))
    if (item.route == QLatin1String("/transactions/receiving")) return true;
  return false;
}

void ArrivalPoller::pollNow() {
  // a locked session is not polled, nor a role that receives no transfers (the server refuses it)
  const AuthState &session = m_container.read(authProvider).state();
  if (!session.signedIn() || !pollsFor(session.user->role)) return;
  uncaught::runGuarded(poll(++m_issued));
}

QCoro::Task<> ArrivalPoller::poll(quint64 number) {
  QPointer<ArrivalPoller> self(this);
  try {
    TransactionListOptions first50;
    first50.limit = 50;
    const TransactionListResult result =
        co_await m_container.read(transactionRepositoryProvider).list(QStringLiteral("SENT"), QStringLiteral("receiving"), first50);
    if (!self || number <= m_settled) co_return;
    m_settled = number;
    QSet<QString> fresh;
    for (const Transaction &t : result.transactions) fresh.insert(t.id);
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
    qDebug().noquote() << QStringLiteral("Arrival poll failed: ") + uncaught::describe(std::current_exception());
  }
}
