/*
 * Lists fraud alerts and marks them as reviewed through the API client: each call awaits the JSON
 * reply and passes it to ApiClient::unwrap, with readList() building the result for a list.
 */
#include "features/fraud_alerts/fraud_alerts_repository.h"

#include "core/api/api_client.h"
#include "models/paged_reply.h"

const Provider<FraudAlertsRepository> fraudAlertsRepositoryProvider{
    "fraudAlertsRepositoryProvider",
    [](ProviderContainer &c) { return std::make_unique<FraudAlertsRepository>(c.read(apiClientProvider)); }};

FraudAlertsResult FraudAlertsRepository::readList(const Json &part) {
  auto reply = rec::paged<FraudAlert>(part, "alerts", "FraudAlertsResult");
  return {std::move(reply.items), reply.pages};
}

QCoro::Task<FraudAlertsResult> FraudAlertsRepository::list(int page, std::optional<bool> reviewed) {
  Query query{{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("limit"), QString::number(pageSize)}};
  // False and unset ask for different things: page 2 with false sends page=2, limit=50 and
  // reviewed=false, while unset leaves the filter out.
  if (reviewed) query.add(QStringLiteral("reviewed"), *reviewed ? QStringLiteral("true") : QStringLiteral("false"));
  const Json reply = co_await m_api.get(path("fraud-alerts"), query);
  co_return ApiClient::unwrap(reply, readList);
}

QCoro::Task<> FraudAlertsRepository::markReviewed(QString id) {
  const Json reply = co_await m_api.put(path("fraud-alerts", id, "review"));
  ApiClient::unwrap(reply, ignoreReply);
}
