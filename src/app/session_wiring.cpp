#include "app/session_wiring.h"

#include "core/router/app_bridge.h"

#include "features/settings/first_run_guide.h"
#include <QPointer>

#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/di/provider_container.h"
#include "core/notifications/arrival_poller.h"
#include "core/platform/clipboard.h"
#include "core/router/router.h"
#include "features/chat/unread_chat_notifier.h"
#include "features/transactions/transaction_repository.h"
#include "shell/nav_items.h"

#include <utility>

namespace {
// The first 50 transfers on their way to the user's branch.
QCoro::Task<QList<QString>> transfersOnTheirWay(ProviderContainer &c) {
  TransactionListOptions first50;
  first50.limit = 50;
  const TransactionListResult result =
      co_await c.read(transactionRepositoryProvider).list(QStringLiteral("SENT"), QStringLiteral("receiving"), first50);
  QList<QString> ids;
  ids.reserve(result.transactions.size());
  for (const Transaction &t : result.transactions) ids.append(t.id);
  co_return ids;
}

// A follower of the session runs inside the session's signal: nothing may escape it.
template <class F> void guarded(F &&f) {
  try {
    std::forward<F>(f)();
  } catch (...) {
    uncaught::report(uncaught::describe(std::current_exception()), uncaught::stackTrace());
  }
}
}  // namespace

const Provider<ArrivalPoller> arrivalPollerProvider{"arrivalPollerProvider", [](ProviderContainer &c) {
                                                      return std::make_unique<ArrivalPoller>(
                                                          c, [&c] { return transfersOnTheirWay(c); }, roleHasReceivingList);
                                                    }};

const Provider<RouteAccessRule> routeAccessProvider{
    "routeAccessProvider", [](ProviderContainer &) { return std::make_unique<RouteAccessRule>(RouteAccessRule{roleCanAccess}); }};

void wireSessionFollowers(ProviderContainer &c) {
  AuthNotifier &auth = c.read(authProvider);
  QObject::connect(&auth, &AuthNotifier::sessionBegan, &c, [&c] { guarded([&c] { c.read(arrivalPollerProvider).start(); }); });
  QObject::connect(&auth, &AuthNotifier::signingOut, &c, [&c] {
    guarded([&c] {
      if (c.exists(arrivalPollerProvider)) c.read(arrivalPollerProvider).stop();
      // a withdrawal or backup code copied in this session does not outlive it
      if (c.exists(clipboardProvider)) c.read(clipboardProvider).dropSecret();
    });
  });
  QObject::connect(&auth, &AuthNotifier::signedOut, &c, [&c] { guarded([&c] { c.invalidate(unreadChatCountProvider); }); });
}

namespace {
// The bridge shows the counter of the signed-in user. The counter asks the server as soon as it is
// made, so it is first read once somebody is signed in; a sign-out drops it, and the next session
// reads a new one, which starts at 0.
class UnreadChatFeed : public QObject {
public:
  UnreadChatFeed(AppBridge &bridge, ProviderContainer &c) : QObject(&bridge), m_bridge(bridge), m_container(c) {
    connect(&c.read(authProvider), &AuthNotifier::stateChanged, this, [this] { watch(); });
    connect(&c, &ProviderContainer::invalidated, this, [this](const QString &name) {
      if (name != QLatin1String(unreadChatCountProvider.name) || !m_unread) return;
      disconnect(m_unread, nullptr, this, nullptr);
      m_unread = nullptr;
      watch();
      show();
    });
    watch();
  }

private:
  void watch() {
    if (m_unread || !m_container.read(authProvider).state().signedIn()) return;
    m_unread = &m_container.read(unreadChatCountProvider);
    connect(m_unread, &UnreadChatNotifier::countChanged, this, [this] { show(); });
    show();
  }
  void show() { m_bridge.setUnreadChatCount(m_unread ? m_unread->count() : 0); }

  AppBridge &m_bridge;
  ProviderContainer &m_container;
  QPointer<UnreadChatNotifier> m_unread;
};
}  // namespace

void wireAppBridge(AppBridge &bridge, ProviderContainer &c) {
  c.read(firstRunGuideProvider);
  new UnreadChatFeed(bridge, c);
}
