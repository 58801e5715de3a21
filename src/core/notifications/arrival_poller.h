#pragma once

#include "provider_container.h"

#include <QObject>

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
  bool polling() const { return m_polling; }

private:
  ProviderContainer &m_container;
  bool m_polling = false;
};

extern const Provider<ArrivalPoller> arrivalPollerProvider;
