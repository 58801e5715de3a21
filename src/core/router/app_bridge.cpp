/*
 * Hands QML the router, the session and the unread chat count through one object. Session and
 * router are read from the container at each call, so only the count is kept here. A new session
 * state is passed on as sessionChanged, on which bindings read signedIn and user again.
 */
#include "core/router/app_bridge.h"

#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/di/core_providers.h"
#include "core/di/qml_container.h"
#include "core/notifications/push_service.h"
#include "core/router/router.h"

#include <stdexcept>

AppBridge::AppBridge(ProviderContainer &container, QObject *parent) : QObject(parent), m_container(container) {
  // the push hooks navigate with the window's router
  m_container.read(pushServiceProvider).setRouter(&m_container.read(routerProvider));
  // The router was read above and connected itself to this signal first, so on a new state it
  // redirects before QML hears sessionChanged.
  connect(&m_container.read(authProvider), &AuthNotifier::stateChanged, this, &AppBridge::sessionChanged);
  wireAppBridge(*this, m_container);
}

AppBridge *AppBridge::create(QQmlEngine *qml, QJSEngine *) {
  ProviderContainer *c = containerOf(qml);
  if (!c) throw std::logic_error("QML engine without a container");
  return new AppBridge(*c);
}

void AppBridge::setUnreadChatCount(int count) {
  // An equal count emits nothing, so bindings do not run again for it.
  if (count == m_unreadChatCount) return;
  m_unreadChatCount = count;
  Q_EMIT unreadChatCountChanged();
}

QString AppBridge::serverBase() const { return m_container.read(appConfigProvider).serverBase; }

Router *AppBridge::router() const { return &m_container.read(routerProvider); }

bool AppBridge::signedIn() const { return m_container.read(authProvider).state().signedIn(); }

QVariantMap AppBridge::user() const {
  const AuthState &s = m_container.read(authProvider).state();
  return s.user ? s.user->toVariantMap() : QVariantMap();
}

void AppBridge::logout() { uncaught::runGuarded(m_container.read(authProvider).logout()); }

#include "moc_app_bridge.cpp"
