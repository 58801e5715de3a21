#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A person the signed-in user can chat with; `id` is their user id, `role` the server's text.
struct ChatContact {
  QString id;
  QString name;
  QString role = QStringLiteral("AGENT");
  std::optional<QString> branchName;
  std::optional<QString> lastMessage;
  std::optional<QDateTime> lastMessageAt;
  int unreadCount = 0;

  static ChatContact fromJson(const Json &json);
};

// One message. The recipient is required but not kept; image and audio paths are stored
// upload paths; `audioDuration` is whole seconds; `editedAt` is set once edited.
struct ChatMessage {
  QString id;
  QString senderId;
  QString body;
  std::optional<QString> imagePath;
  std::optional<QString> audioPath;
  std::optional<int> audioDuration;
  std::optional<QDateTime> editedAt;
  std::optional<QDateTime> createdAt;

  // Exact comparison: another letter case is someone else.
  bool isMine(const QString &userId) const { return senderId == userId; }
  bool operator==(const ChatMessage &) const = default;

  static ChatMessage fromJson(const Json &json);
};
