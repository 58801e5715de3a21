/*
 * Reads chat contacts and messages from JSON, trying camelCase keys before snake_case ones. A
 * message must carry its own id, a sender and a recipient.
 */
#include "models/chat_message.h"

#include "models/record_reader.h"

using namespace rec;

ChatContact ChatContact::fromJson(const Json &j) {
  object(j, "ChatContact");
  return {
      .id = req(j, {"id"}, "ChatContact.id"),
      .name = text(j, {"name"}),
      .role = text(j, {"role"}, QStringLiteral("AGENT")),
      .branchName = opt(j, {"branchName", "branch_name"}),
      .lastMessage = opt(j, {"lastMessage", "last_message"}),
      .lastMessageAt = when(j, {"lastMessageAt", "last_message_at"}),
      .unreadCount = count(j, {"unreadCount", "unread_count"}),
  };
}

ChatMessage ChatMessage::fromJson(const Json &j) {
  object(j, "ChatMessage");
  // Braced initializers run in order, so a missing id is reported before a missing sender, and
  // both before the recipient check below.
  ChatMessage m{
      .id = req(j, {"id"}, "ChatMessage.id"),
      .senderId = req(j, {"senderId", "sender_id"}, "ChatMessage.senderId"),
  };
  // Checked only: the recipient's id is not stored in the message.
  need(j, {"recipientId", "recipient_id"}, "ChatMessage.recipientId");
  m.body = text(j, {"body"});
  m.imagePath = opt(j, {"imagePath", "image_path"});
  m.audioPath = opt(j, {"audioPath", "audio_path"});
  m.audioDuration = optCount(j, {"audioDuration", "audio_duration"});
  m.editedAt = when(j, {"editedAt", "edited_at"});
  m.createdAt = when(j, {"createdAt", "created_at"});
  return m;
}
