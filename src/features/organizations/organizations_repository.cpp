/*
 * Maps the administrator's operations on organizations, shops, integrations and users to HTTP
 * requests made through one ApiClient. A method builds its path and, where needed, a body or
 * query, awaits the reply and passes it to ApiClient::unwrap, with a reader when the caller wants
 * models and with ignoreReply when it does not. The calls without a body share putNoBody. Writes
 * return no new state, so a caller that wants to see their effect has to list again.
 */
#include "features/organizations/organizations_repository.h"

#include "core/api/api_client.h"
#include "core/api/data_error.h"
#include "core/api/logo_upload.h"
#include "models/record_reader.h"

// The repository stores the client as a reference, so the client read from the container has to
// outlive it.
const Provider<OrganizationsRepository> organizationsRepositoryProvider{
    "organizationsRepositoryProvider",
    [](ProviderContainer &c) { return std::make_unique<OrganizationsRepository>(c.read(apiClientProvider)); }};

namespace {

QList<Organization> readOrganizations(const Json &part) { return rec::recordsOf<Organization>(part, "organizations"); }
QList<PlatformShop> readShops(const Json &part) { return rec::recordsOf<PlatformShop>(part, "shops"); }
QList<MerchantIntegration> readIntegrations(const Json &part) { return rec::recordsOf<MerchantIntegration>(part, "integrations"); }
// The lookup answers with a single record, so the whole part is read instead of a named list
// inside it.
UserLookupResult readLookup(const Json &part) { return UserLookupResult::fromJson(part); }

}  // namespace

QCoro::Task<QList<Organization>> OrganizationsRepository::list() {
  const Json reply = co_await m_api.get(path("organizations"));
  co_return ApiClient::unwrap(reply, readOrganizations);
}

// The path is taken by value and moved on, so the coroutine owns it and depends on nothing of the
// caller's while suspended.
QCoro::Task<> OrganizationsRepository::putNoBody(Path p) {
  const Json reply = co_await m_api.put(std::move(p));
  // No value goes back to the caller, yet unwrap still has to run: it is the one step here that
  // looks at the reply.
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<> OrganizationsRepository::remove(QString id) {
  const Json reply = co_await m_api.del(path("organizations", id));
  ApiClient::unwrap(reply, ignoreReply);
}

// Two of these in a row cancel each other out, so repeating one after an unclear outcome can undo
// the change.
QCoro::Task<> OrganizationsRepository::toggleActive(QString id) { co_await putNoBody(path("organizations", id, "toggle-active")); }

QCoro::Task<> OrganizationsRepository::toggleVerified(QString id) { co_await putNoBody(path("organizations", id, "verify")); }

// The strings are coroutine parameters held by value, which keeps them alive even when the
// caller's own copies are gone before the reply arrives.
QCoro::Task<> OrganizationsRepository::decide(QString id, QString decision, std::optional<QString> reason) {
  Json body = Json::object();
  body["decision"] = toStd(decision);
  if (reason) body["reason"] = toStd(*reason);
  const Json reply = co_await m_api.put(path("organizations", id, "decide"), body);
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<QString> OrganizationsRepository::uploadLogo(QString organizationId, QString filePath) {
  co_return co_await putLogo(m_api, path("organizations", organizationId, "logo"), std::move(filePath));
}

QCoro::Task<QList<PlatformShop>> OrganizationsRepository::listShops() {
  const Json reply = co_await m_api.get(path("organizations", "shops"));
  co_return ApiClient::unwrap(reply, readShops);
}

QCoro::Task<> OrganizationsRepository::deleteShop(QString id) {
  const Json reply = co_await m_api.del(path("organizations", "shops", id));
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<> OrganizationsRepository::toggleShopActive(QString id) {
  co_await putNoBody(path("organizations", "shops", id, "toggle-active"));
}

QCoro::Task<> OrganizationsRepository::toggleShopVerified(QString id) { co_await putNoBody(path("organizations", "shops", id, "verify")); }

QCoro::Task<> OrganizationsRepository::toggleShopWithdrawalsSuspended(QString id) {
  co_await putNoBody(path("organizations", "shops", id, "suspend-withdrawals"));
}

QCoro::Task<> OrganizationsRepository::setShopWithdrawalHold(QString shopId, QString currency, std::optional<QString> reason,
                                                             double amount) {
  Json body = Json::object();
  body["currency"] = toStd(currency);
  // The amount goes out even when it is 0, because that value is what lifts the hold; only the
  // reason may be absent from the body.
  body["amount"] = amount;
  if (reason) body["reason"] = toStd(*reason);
  const Json reply = co_await m_api.put(path("organizations", "shops", shopId, "hold"), body);
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<QList<MerchantIntegration>> OrganizationsRepository::listIntegrations() {
  const Json reply = co_await m_api.get(path("merchants", "integrations", "available"));
  co_return ApiClient::unwrap(reply, readIntegrations);
}

QCoro::Task<> OrganizationsRepository::setShopIntegration(QString shopId, std::optional<QString> integrationKey) {
  Json body = Json::object();
  // Both branches are wrapped in Json to give the conditional one type; a missing key becomes an
  // explicit JSON null.
  body["integrationKey"] = integrationKey ? Json(toStd(*integrationKey)) : Json(nullptr);
  const Json reply = co_await m_api.put(path("merchants", shopId, "integration"), body);
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<UserLookupResult> OrganizationsRepository::lookupUserByEmail(QString email) {
  Query query;
  // The address travels as a query parameter, not as a path segment like the ids elsewhere.
  query.add(QStringLiteral("email"), email);
  const Json reply = co_await m_api.get(path("organizations", "users", "lookup"), std::move(query));
  co_return ApiClient::unwrap(reply, readLookup);
}

QCoro::Task<> OrganizationsRepository::disableUserTotp(QString userId) {
  co_await putNoBody(path("organizations", "users", userId, "disable-2fa"));
}
