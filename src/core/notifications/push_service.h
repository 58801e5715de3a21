#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>

// Hooks for push messages and local notifications. The desktop client has neither,
// so each hook does nothing; callers keep their order of calls.
class PushService : public QObject {
  Q_OBJECT
public:
  QCoro::Task<> initialize() { co_return; }
  QCoro::Task<> onSignedIn() { co_return; }
  QCoro::Task<> onSignedOut() { co_return; }
  void setRouter(QObject *router) { m_router = router; }
  QObject *router() const { return m_router; }

private:
  QPointer<QObject> m_router;
};

extern const Provider<PushService> pushServiceProvider;
