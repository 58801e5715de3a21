#include "app_bridge.h"

#include "auth_notifier.h"
#include "core_providers.h"
#include "first_run_guide.h"
#include "push_service.h"
#include "qml_container.h"
#include "router.h"
#include "uncaught_error.h"
#include "unread_chat_notifier.h"

#include <stdexcept>

AppBridge::AppBridge(ProviderContainer &container, QObject *parent) : QObject(parent), m_container(container) {
  // the push hooks navigate with the window's router
  m_container.read(pushServiceProvider).setRouter(&m_container.read(routerProvider));
  m_container.read(firstRunGuideProvider);
  connect(&m_container.read(authProvider), &AuthNotifier::stateChanged, this, [this] {
    watchUnreadCount();
    Q_EMIT sessionChanged();
  });
  // a sign-out drops the counter; the next session reads a new one, which starts at 0
  connect(&m_container, &ProviderContainer::invalidated, this, [this](const QString &name) {
    if (name != QLatin1String(unreadChatCountProvider.name) || !m_unread) return;
    disconnect(m_unread, nullptr, this, nullptr);
    m_unread = nullptr;
    watchUnreadCount();
    Q_EMIT unreadChatCountChanged();
  });
  watchUnreadCount();
}

AppBridge *AppBridge::create(QQmlEngine *qml, QJSEngine *) {
  ProviderContainer *c = containerOf(qml);
  if (!c) throw std::logic_error("QML engine without a container");
  return new AppBridge(*c);
}

// The counter asks the server as soon as it is made, so it is first read once somebody is
// signed in.
void AppBridge::watchUnreadCount() {
  if (m_unread || !m_container.read(authProvider).state().signedIn()) return;
  m_unread = &m_container.read(unreadChatCountProvider);
  connect(m_unread, &UnreadChatNotifier::countChanged, this, &AppBridge::unreadChatCountChanged);
}

QString AppBridge::serverBase() const { return m_container.read(appConfigProvider).serverBase; }

Router *AppBridge::router() const { return &m_container.read(routerProvider); }

bool AppBridge::signedIn() const { return m_container.read(authProvider).state().signedIn(); }

QVariantMap AppBridge::user() const {
  const AuthState &s = m_container.read(authProvider).state();
  return s.user ? s.user->toVariantMap() : QVariantMap();
}

int AppBridge::unreadChatCount() const { return m_unread ? m_unread->count() : 0; }

void AppBridge::logout() { uncaught::runGuarded(m_container.read(authProvider).logout()); }

#include "moc_app_bridge.cpp"
