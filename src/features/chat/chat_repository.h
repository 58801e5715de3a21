#pragma once

#include "api_client.h"
#include "provider_container.h"

#include <qcoro/qcorotask.h>

// The backend's "/messages" endpoints.
class ChatRepository {
public:
  explicit ChatRepository(ApiClient &api) : m_api(api) {}

  // The signed-in user's unread messages; 0 when the reply names no count.
  QCoro::Task<int> unreadCount();

  static int readUnreadCount(const Json &data);

private:
  ApiClient &m_api;
};

extern const Provider<ChatRepository> chatRepositoryProvider;
