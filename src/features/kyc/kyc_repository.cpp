/*
 * Sends the KYC link requests through the shared ApiClient and passes each reply to
 * ApiClient::unwrap with a reader. Listing turns the reply into records; the two PUT calls discard
 * its content, so a caller learns only that they finished or threw.
 */
#include "features/kyc/kyc_repository.h"

#include "core/api/api_client.h"
#include "models/record_reader.h"

const Provider<KycRepository> kycRepositoryProvider{
    "kycRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<KycRepository>(c.read(apiClientProvider)); }};

KycLinksResult KycRepository::readLinks(const Json &part) {
  rec::object(part, "KYC links reply");
  const auto links = part.find("links");
  if (links == part.end()) throw DataError(QStringLiteral("KYC links reply: links is missing"));
  rec::requireArray(*links, "KYC links reply: links");
  for (const char *key : {"total", "page", "pages"}) {
    // An absent or null figure passes, but one sent as text, such as "50" in quotes, throws
    // DataError and fails the whole list even though its links were readable.
    const auto figure = part.find(key);
    if (figure != part.end() && !figure->is_null() && !figure->is_number())
      throw DataError(QStringLiteral("KYC links reply: %1 is not a number").arg(QLatin1String(key)));
  }
  return {rec::recordsOf<KycLink>(*links, "KYC links reply: links")};
}

QCoro::Task<KycLinksResult> KycRepository::list(QString search) {
  Query query{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  query.addIfNotEmpty(QStringLiteral("search"), search.trimmed());
  const Json reply = co_await m_api.get(path("kyc", "links"), query);
  co_return ApiClient::unwrap(reply, readLinks);
}

QCoro::Task<> KycRepository::revoke(QString id) {
  const Json reply = co_await m_api.put(path("kyc", "links", id, "revoke"));
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<> KycRepository::reactivate(QString id) {
  const Json reply = co_await m_api.put(path("kyc", "links", id, "reactivate"));
  ApiClient::unwrap(reply, ignoreReply);
}
