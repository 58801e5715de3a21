#pragma once

#include "app_user.h"
#include "provider_container.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class AlertSound;

// Announces transfers on their way to the signed-in user's branch. Started at every sign-in
// and restore, stopped at sign-out.
class ArrivalPoller : public QObject {
  Q_OBJECT
public:
  explicit ArrivalPoller(ProviderContainer &container, QObject *parent = nullptr);
  ~ArrivalPoller() override;

  // Starts polling unless already polling.
  void start();
  // Stops polling and forgets what was seen.
  void stop();
  bool polling() const { return m_timer.isActive(); }
  // The roles whose menu has the receiving list; the others are never polled.
  static bool pollsFor(AppRole role);

private:
  void pollNow();
  QCoro::Task<> poll(quint64 number);

  ProviderContainer &m_container;
  AlertSound &m_sound;
  QTimer m_timer;
  QSet<QString> m_known;
  bool m_primed = false;
  // Every poll takes the next number. Answers numbered at or below m_settled are stale: an older
  // poll that ends after a newer one, or any poll that was on its way when polling stopped.
  quint64 m_issued = 0;
  quint64 m_settled = 0;
};

extern const Provider<ArrivalPoller> arrivalPollerProvider;
