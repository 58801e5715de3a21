#pragma once

#include "core/di/provider_container.h"
#include "models/chat_message.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

class ApiClient;

// The backend's "/messages" endpoints: contacts, one conversation, sending, editing, the unread
// count and the typing signal. Ids go into the paths as they are, each one segment.
class ChatRepository {
public:
  explicit ChatRepository(ApiClient &api) : m_api(api) {}

  QCoro::Task<QList<ChatContact>> listContacts();
  // The signed-in user's unread messages; 0 when the reply names no count.
  QCoro::Task<int> unreadCount();
  QCoro::Task<> markRead(QString userId);
  QCoro::Task<QList<ChatMessage>> getThread(QString userId);
  QCoro::Task<ChatMessage> sendMessage(QString recipientId, QString body);
  // The recording goes up as "voice-message.m4a", whatever the file is called here.
  QCoro::Task<ChatMessage> sendAudio(QString recipientId, QString filePath, int durationSeconds);
  // The picked image goes up under its own name.
  QCoro::Task<ChatMessage> sendImage(QString recipientId, QString filePath);
  QCoro::Task<ChatMessage> editMessage(QString messageId, QString body);
  // Tells the other user that this one is typing. Never fails: whatever goes wrong is dropped
  // (a 401 still reaches the client's unauthorized hook on its way).
  QCoro::Task<> sendTyping(QString userId);
  QCoro::Task<bool> isTyping(QString userId);

  static int readUnreadCount(const Json &data);
  static bool readTyping(const Json &data);
  static QList<ChatContact> readContacts(const Json &data);
  static QList<ChatMessage> readThread(const Json &data);

private:
  ApiClient &m_api;
};

extern const Provider<ChatRepository> chatRepositoryProvider;
