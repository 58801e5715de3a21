#include "session_wiring.h"

#include "arrival_poller.h"
#include "auth_notifier.h"
#include "clipboard.h"
#include "nav_items.h"
#include "provider_container.h"
#include "router.h"
#include "transaction_repository.h"
#include "uncaught_error.h"
#include "unread_chat_notifier.h"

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
