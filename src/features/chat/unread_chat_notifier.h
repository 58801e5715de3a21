#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QTimer>

// The signed-in user's unread chat messages, for the Chat badge. Polls at once and then on
// every tick, only while somebody is signed in; a failed poll keeps the last count.
class UnreadChatNotifier : public QObject {
  Q_OBJECT
public:
  explicit UnreadChatNotifier(ProviderContainer &container, QObject *parent = nullptr);

  int count() const { return m_count; }
  // Also run by the chat thread after it marked a conversation read. Never fails.
  QCoro::Task<> poll();

Q_SIGNALS:
  void countChanged();

private:
  ProviderContainer &m_container;
  QTimer m_timer;
  int m_count = 0;
};

extern const Provider<UnreadChatNotifier> unreadChatCountProvider;
