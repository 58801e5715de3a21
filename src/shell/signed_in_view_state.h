#pragma once

#include "core/screen/screen_state.h"

#include <QColor>
#include <QMetaObject>
#include <QVariantList>

class ApiClient;
class AuthNotifier;
class Router;
struct AppUser;

// What every view of the shell shows of the signed-in user; everything is empty without one.
// The unread count comes from the view (App.unreadChatCount), which follows the current counter.
class SignedInViewState : public ScreenState {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
  Q_PROPERTY(QString userName READ userName NOTIFY changed)
  Q_PROPERTY(QString headerName READ headerName NOTIFY changed)
  Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
  Q_PROPERTY(QString initial READ initial NOTIFY changed)
  Q_PROPERTY(QString logo READ logo NOTIFY changed)
  Q_PROPERTY(bool verified READ verified NOTIFY changed)
  Q_PROPERTY(QString secondLine READ secondLine NOTIFY changed)
  Q_PROPERTY(QString roleText READ roleText NOTIFY changed)
  Q_PROPERTY(QColor roleColour READ roleColour NOTIFY changed)
  Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)
  Q_PROPERTY(int unreadCount READ unreadCount WRITE setUnreadCount NOTIFY changed)
  // the top bar's connection label: how the latest request to the server went
  Q_PROPERTY(bool online READ online NOTIFY changed)
  Q_PROPERTY(QString connectionText READ connectionText NOTIFY changed)
public:
  explicit SignedInViewState(QObject *parent = nullptr) : ScreenState(parent) {}
  ~SignedInViewState() override;

  bool hasUser() const;
  QString userName() const;
  QString headerName() const;
  QString headerSubtitle() const;
  QString initial() const;
  QString logo() const;
  bool verified() const;
  QString secondLine() const;
  QString roleText() const;
  QColor roleColour() const;
  // The role's menu: label, icon, route, active (for the current location), badge.
  QVariantList menu() const;
  int unreadCount() const { return m_unread; }
  void setUnreadCount(int n);
  bool online() const;
  QString connectionText() const { return online() ? QStringLiteral("Online") : QStringLiteral("Offline"); }

  // Replaces the location (the side bar).
  Q_INVOKABLE void go(const QString &route);
  // Stacks the page on the current one, so the back action returns (the account page, the menu).
  Q_INVOKABLE void push(const QString &route);
  Q_INVOKABLE void openSettings();
  // The New Transfer shortcut: opens it over the current page for a role whose menu has it,
  // unless it is the page shown; true when it opened.
  Q_INVOKABLE bool openNewTransfer();
  Q_INVOKABLE void signOut();

  void componentComplete() override;
  // Tests without QML.
  void attach();

Q_SIGNALS:
  void changed();

private:
  const AppUser *user() const;
  Router *router() const;

  AuthNotifier *m_auth = nullptr;
  ApiClient *m_api = nullptr;
  Router *m_router = nullptr;
  QList<QMetaObject::Connection> m_connections;
  int m_unread = 0;
};
