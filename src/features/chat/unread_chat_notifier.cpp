/*
 * Keeps an unread count current by asking the chat repository once at construction and again on
 * each timer tick, and signals only when the answer differs from the count held.
 */
#include "features/chat/unread_chat_notifier.h"

#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/di/core_providers.h"
#include "features/chat/chat_repository.h"

#include <QPointer>

const Provider<UnreadChatNotifier> unreadChatCountProvider{"unreadChatCountProvider",
                                                           [](ProviderContainer &c) { return std::make_unique<UnreadChatNotifier>(c); }};

UnreadChatNotifier::UnreadChatNotifier(ProviderContainer &container, QObject *parent) : QObject(parent), m_container(container) {
  m_timer.setInterval(m_container.read(appConfigProvider).timing.unreadPoll);
  connect(&m_timer, &QTimer::timeout, this, [this] { uncaught::runGuarded(poll()); });
  uncaught::runGuarded(poll());
  m_timer.start();
}

QCoro::Task<> UnreadChatNotifier::poll() {
  QPointer<UnreadChatNotifier> self(this);
  if (!m_container.read(authProvider).state().signedIn()) co_return;
  try {
    const int n = co_await m_container.read(chatRepositoryProvider).unreadCount();
    // The notifier may be gone by the time the reply arrives, so self is tested before m_count is
    // read; a 3 after a 3 emits nothing.
    if (!self || n == m_count) co_return;
    m_count = n;
    Q_EMIT countChanged();
  } catch (...) {
    // the badge keeps its last count; nothing is shown
  }
}

#include "moc_unread_chat_notifier.cpp"
