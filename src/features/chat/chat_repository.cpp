/*
 * Maps each chat operation onto one request and turns the reply into a typed value. The request
 * methods build a path, wait for the client and pass the reply to ApiClient::unwrap together with
 * a reader for the expected shape. The readers for the count and the typing flag accept a missing
 * value but throw DataError on a wrong type. sendTyping() differs from the rest: it ignores the
 * reply and swallows every exception. No state is kept between calls.
 */
#include "features/chat/chat_repository.h"

#include "core/api/api_client.h"
#include "core/api/data_error.h"
#include "core/api/j.h"
#include "models/record_reader.h"

#include <algorithm>
#include <limits>

// The repository holds the client by reference, so the client in the container must outlive it.
const Provider<ChatRepository> chatRepositoryProvider{
    "chatRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<ChatRepository>(c.read(apiClientProvider)); }};

int ChatRepository::readUnreadCount(const Json &data) {
  if (!data.is_object()) throw DataError(QStringLiteral("unread count: not an object"));
  auto it = data.find("count");
  // Missing and wrong are told apart: {} and {"count": null} give 0, while {"count": "3"} throws.
  if (it == data.end() || it->is_null()) return 0;
  if (!it->is_number()) throw DataError(QStringLiteral("unread count: count is not a number"));
  const qint64 n = J::numv(data, {"count"}).value_or(JNum{}).toInt();
  // Narrowing without the clamp would change large values: 3000000000 becomes 2147483647 here.
  return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool ChatRepository::readTyping(const Json &data) {
  if (!data.is_object()) throw DataError(QStringLiteral("typing: not an object"));
  auto it = data.find("typing");
  // The same rule as for the count: {} means not typing, {"typing": 1} throws.
  if (it == data.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw DataError(QStringLiteral("typing: not a truth value"));
  return it->get<bool>();
}

QList<ChatContact> ChatRepository::readContacts(const Json &data) { return rec::recordsOf<ChatContact>(data, "ChatContacts"); }

QList<ChatMessage> ChatRepository::readThread(const Json &data) { return rec::recordsOf<ChatMessage>(data, "ChatThread"); }

QCoro::Task<QList<ChatContact>> ChatRepository::listContacts() {
  // A named local lives in the coroutine's frame, so the path stays valid until the request has
  // finished.
  const Path at = path("messages", "contacts");
  const Json reply = co_await m_api.get(at);
  co_return ApiClient::unwrap(reply, readContacts);
}

QCoro::Task<int> ChatRepository::unreadCount() {
  const Path at = path("messages", "unread-count");
  const Json reply = co_await m_api.get(at);
  co_return ApiClient::unwrap(reply, readUnreadCount);
}

QCoro::Task<> ChatRepository::markRead(QString userId) {
  const Path at = path("messages", userId, "read");
  const Json reply = co_await m_api.put(at);
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<QList<ChatMessage>> ChatRepository::getThread(QString userId) {
  const Path at = path("messages", userId);
  const Json reply = co_await m_api.get(at);
  co_return ApiClient::unwrap(reply, readThread);
}

QCoro::Task<ChatMessage> ChatRepository::sendMessage(QString recipientId, QString body) {
  Json out = Json::object();
  out["recipientId"] = toStd(recipientId);
  out["body"] = toStd(body);
  const Path at = path("messages");
  const Json reply = co_await m_api.post(at, out);
  // The reply is read as a whole message; its id lets the thread page recognise a copy that a
  // reload brought first.
  co_return ApiClient::unwrap(reply, ChatMessage::fromJson);
}

QCoro::Task<ChatMessage> ChatRepository::sendAudio(QString recipientId, QString filePath, int durationSeconds) {
  Multipart form;
  // Form fields are text, so 75 seconds travel as "75".
  form.fields = {{QStringLiteral("recipientId"), recipientId}, {QStringLiteral("durationSeconds"), QString::number(durationSeconds)}};
  form.files.emplace_back(QStringLiteral("audio"), std::move(filePath), QStringLiteral("voice-message.m4a"));
  const Path at = path("messages", "audio");
  const Json reply = co_await m_api.upload(ApiClient::Method::Post, at, std::move(form));
  co_return ApiClient::unwrap(reply, ChatMessage::fromJson);
}

QCoro::Task<ChatMessage> ChatRepository::sendImage(QString recipientId, QString filePath) {
  Multipart form;
  form.fields = {{QStringLiteral("recipientId"), recipientId}};
  form.files.emplace_back(QStringLiteral("image"), std::move(filePath));
  const Path at = path("messages", "image");
  const Json reply = co_await m_api.upload(ApiClient::Method::Post, at, std::move(form));
  co_return ApiClient::unwrap(reply, ChatMessage::fromJson);
}

QCoro::Task<ChatMessage> ChatRepository::editMessage(QString messageId, QString body) {
  const Path at = path("messages", "edit", messageId);
  Json out = Json::object();
  // Only the new text is sent in the body; the path says which message it belongs to.
  out["body"] = toStd(body);
  const Json reply = co_await m_api.put(at, out);
  co_return ApiClient::unwrap(reply, ChatMessage::fromJson);
}

QCoro::Task<> ChatRepository::sendTyping(QString userId) {
  // The try encloses the path and the wait alike, so a caller can start this task and forget it.
  try {
    const Path at = path("messages", userId, "typing");
    const Json reply = co_await m_api.post(at);
    (void)reply;
  } catch (...) {
    // a lost typing signal only means the other side sees no "typing…"
  }
}

QCoro::Task<bool> ChatRepository::isTyping(QString userId) {
  const Path at = path("messages", userId, "typing");
  const Json reply = co_await m_api.get(at);
  // Unlike in sendTyping(), a failure reaches the caller here, which has to decide what an
  // unanswered question means.
  co_return ApiClient::unwrap(reply, readTyping);
}
