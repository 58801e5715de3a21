#pragma once

#include "core/router/router.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

class ProviderContainer;

// What views watch of the run, reached from QML as the App singleton: the router, the session
// and the unread chat count.
class AppBridge : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(App)
  QML_SINGLETON
  Q_PROPERTY(QString serverBase READ serverBase CONSTANT)
  Q_PROPERTY(Router *router READ router CONSTANT)
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY sessionChanged)
  // the signed-in user's fields (AppUser::toVariantMap); empty without one
  Q_PROPERTY(QVariantMap user READ user NOTIFY sessionChanged)
  Q_PROPERTY(int unreadChatCount READ unreadChatCount NOTIFY unreadChatCountChanged)
public:
  explicit AppBridge(ProviderContainer &container, QObject *parent = nullptr);
  static AppBridge *create(QQmlEngine *qml, QJSEngine *js);

  ProviderContainer &container() { return m_container; }
  QString serverBase() const;
  Router *router() const;
  bool signedIn() const;
  QVariantMap user() const;
  int unreadChatCount() const { return m_unreadChatCount; }
  void setUnreadChatCount(int count);

  // Signs out; the router then shows the sign-in page.
  Q_INVOKABLE void logout();

Q_SIGNALS:
  void sessionChanged();
  void unreadChatCountChanged();

private:
  ProviderContainer &m_container;
  int m_unreadChatCount = 0;
};

// What the layers above the core add to the bridge as it is made (the unread chat count and the
// services the window starts with); defined where the client is put together (src/app).
void wireAppBridge(AppBridge &bridge, ProviderContainer &container);
