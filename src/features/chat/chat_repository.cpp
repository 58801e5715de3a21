#include "chat_repository.h"

#include "data_error.h"
#include "j.h"

#include <algorithm>
#include <limits>

const Provider<ChatRepository> chatRepositoryProvider{
    "chatRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<ChatRepository>(c.read(apiClientProvider)); }};

int ChatRepository::readUnreadCount(const Json &data) {
  if (!data.is_object()) throw DataError(QStringLiteral("unread count: not an object"));
  auto it = data.find("count");
  if (it == data.end() || it->is_null()) return 0;
  if (!it->is_number()) throw DataError(QStringLiteral("unread count: count is not a number"));
  const qint64 n = J::numv(data, {"count"}).value_or(JNum{}).toInt();
  return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QCoro::Task<int> ChatRepository::unreadCount() {
  const Json reply = co_await m_api.get(path("messages", "unread-count"));
  co_return ApiClient::unwrap(reply, readUnreadCount);
}
