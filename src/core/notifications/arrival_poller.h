#pragma once

#include "core/auth/app_user.h"
#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class AlertSound;

// Announces transfers on their way to the signed-in user's branch. Started at every sign-in
// and restore, stopped at sign-out. What it lists and which roles it polls are handed in, so the
// core knows nothing of the transfer feature or of the menus.
class ArrivalPoller : public QObject {
  Q_OBJECT
public:
  // The ids of the transfers now on their way to the user's branch.
  using ListArrivals = std::function<QCoro::Task<QList<QString>>()>;
  // Whether the role has a receiving list; the others are never polled (the server refuses them).
  using PollsFor = std::function<bool(AppRole)>;

  ArrivalPoller(ProviderContainer &container, ListArrivals list, PollsFor pollsFor, QObject *parent = nullptr);
  ~ArrivalPoller() override;

  // Starts polling unless already polling.
  void start();
  // Stops polling and forgets what was seen.
  void stop();
  bool polling() const { return m_timer.isActive(); }

private:
  void pollNow();
  QCoro::Task<> poll(quint64 number);

  ProviderContainer &m_container;
  ListArrivals m_list;
  PollsFor m_pollsFor;
  AlertSound &m_sound;
  QTimer m_timer;
  QSet<QString> m_known;
  bool m_primed = false;
  // Every poll takes the next number. Answers numbered at or below m_settled are stale: an older
  // poll that ends after a newer one, or any poll that was on its way when polling stopped.
  quint64 m_issued = 0;
  quint64 m_settled = 0;
};

// Made where the application is put together, which knows how transfers are listed.
extern const Provider<ArrivalPoller> arrivalPollerProvider;
