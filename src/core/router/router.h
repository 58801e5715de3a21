#pragma once

#include "core/di/provider_container.h"
#include "core/router/redirect.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>

#include <QList>
#include <QMap>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>

// Which role may open which page, made where the application is put together (from its menus).
struct RouteAccessRule {
  RouteAccess mayOpen;
};
extern const Provider<RouteAccessRule> routeAccessProvider;

// Holds the page stack and decides every navigation; RouterView only shows the stack.
class Router : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The router comes from App.router")
  Q_PROPERTY(QString location READ location NOTIFY locationChanged)
  Q_PROPERTY(bool canPop READ canPop NOTIFY pagesChanged)
  // Top-level pages; the pages inside the application shell form one entry of their own.
  Q_PROPERTY(QVariantList pages READ pages NOTIFY pagesChanged)
  // the file of the frame around the signed-in pages (the shell and the splash, put together above the core)
  Q_PROPERTY(QUrl shellFrame READ shellFrame CONSTANT)
public:
  struct Page {
    QString key;       // the same location keeps its page
    QString location;  // a page without a route keeps the location beneath it
    QUrl component;
    QVariantMap props;
    bool inShell = false;
  };

  static constexpr const char *firstLocation = "/dashboard";

  // Follows the session: every new session state re-applies the redirect rule.
  explicit Router(ProviderContainer &container, QObject *parent = nullptr);

  // Replaces the stack with the location.
  Q_INVOKABLE void go(const QString &location);
  // Stacks the location; completes with pop's result (nothing when the page is dropped otherwise,
  // or at once when the location already shows on top).
  QCoro::Task<QVariant> push(QString location);
  // Stacks a page that has no route (completes at once with nothing when the same component with
  // the same props shows on top).
  QCoro::Task<QVariant> pushPage(QUrl component, QVariantMap props);
  // `props` go to the page beside its route's own, when the location leads to it (the page that
  // gives way tells the next what it did)
  Q_INVOKABLE void pushReplacement(const QString &location, const QVariantMap &props = {});
  Q_INVOKABLE void pop(const QVariant &result = QVariant());
  bool canPop() const { return m_stack.size() > 1; }
  // A page's own back arrow: the page beneath, else `fallback` (a page opened by its address has
  // nothing beneath it).
  Q_INVOKABLE void popOr(const QString &fallback);
  QString location() const;

  // For views that do not wait for the result.
  Q_INVOKABLE void pushRoute(const QString &location);
  Q_INVOKABLE void pushComponent(const QUrl &component, const QVariantMap &props = {});

  const QList<Page> &stack() const { return m_stack; }
  QVariantList pages() const;

  static QUrl errorPage();
  static QUrl shellFrame();

Q_SIGNALS:
  void locationChanged();
  void pagesChanged();

private:
  // What a pushed page answers when it leaves the stack.
  struct Pending {
    std::optional<QVariant> result;
    std::coroutine_handle<> waiter;
  };
  // Borrows the waiting coroutine's own reference: g++ 12 destroys a temporary awaiter in a
  // co_await twice, and an owning one would drop the count below the real owners.
  struct ResultAwaiter {
    Pending *pending;
    bool await_ready() const noexcept { return pending->result.has_value(); }
    void await_suspend(std::coroutine_handle<> h) noexcept { pending->waiter = h; }
    QVariant await_resume() const { return *pending->result; }
  };

  void refresh();
  Resolved resolve(const QString &location) const;
  Page pageFor(const Resolved &resolved, bool pushed);
  void setStack(QList<Page> stack, const QString &poppedKey = {}, const QVariant &result = {});
  std::shared_ptr<Pending> stack(Page page);

  ProviderContainer &m_container;
  QList<Page> m_stack;
  QMap<QString, std::shared_ptr<Pending>> m_pending;
  quint64 m_serial = 0;
};

extern const Provider<Router> routerProvider;
