/*
 * Turns each staff operation into one HTTP request through the ApiClient and passes the reply
 * through ApiClient::unwrap. Only list() hands data back; the writes finish without a value, so a
 * caller who wants to see their effect loads the list again.
 */
#include "features/agents/agents_repository.h"

#include "core/api/api_client.h"
#include "models/record_reader.h"

// The repository holds the client by reference, so the client has to outlive it.
const Provider<AgentsRepository> agentsRepositoryProvider{
    "agentsRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<AgentsRepository>(c.read(apiClientProvider)); }};

namespace {

QList<Agent> readAgents(const Json &part) { return rec::recordsOf<Agent>(part, "agents"); }

}  // namespace

QCoro::Task<QList<Agent>> AgentsRepository::list() {
  const Json reply = co_await m_api.get(path("agents"));
  co_return ApiClient::unwrap(reply, readAgents);
}

QCoro::Task<> AgentsRepository::create(QString name, QString phone, QString password, QString role, std::optional<QString> branchId) {
  Json body = Json::object();
  body["name"] = toStd(name);
  if (!phone.isEmpty()) body["phone"] = toStd(phone);
  body["password"] = toStd(password);
  body["role"] = toStd(role);
  if (branchId) body["branchId"] = toStd(*branchId);
  const Json reply = co_await m_api.post(path("agents"), body);
  ApiClient::unwrap(reply, ignoreReply);
}

// Each test asks whether the optional holds a value, not what the value is: with only isActive set
// to false, the body is still {"isActive": false}.
QCoro::Task<> AgentsRepository::update(QString id, Changes changes) {
  Json body = Json::object();
  if (changes.name) body["name"] = toStd(*changes.name);
  if (changes.phone) body["phone"] = toStd(*changes.phone);
  if (changes.role) body["role"] = toStd(*changes.role);
  if (changes.branchId) body["branchId"] = toStd(*changes.branchId);
  if (changes.isActive) body["isActive"] = *changes.isActive;
  const Json reply = co_await m_api.put(path("agents", id), body);
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<> AgentsRepository::resetPassword(QString id, QString newPassword) {
  Json body = Json::object();
  // The key is newPassword here, while create() sends password.
  body["newPassword"] = toStd(newPassword);
  const Json reply = co_await m_api.put(path("agents", id, "reset-password"), body);
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<> AgentsRepository::resetPin(QString id) {
  const Json reply = co_await m_api.put(path("agents", id, "reset-pin"));
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<> AgentsRepository::unlock(QString id) {
  const Json reply = co_await m_api.put(path("agents", id, "unlock"));
  ApiClient::unwrap(reply, ignoreReply);
}
