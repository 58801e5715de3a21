/*
 * Turns each branch operation into one HTTP request and hands back the models read from the reply,
 * or nothing but its completion. Each request builds a path, fills a JSON body where it has
 * something to send, awaits the ApiClient and passes the reply through ApiClient::unwrap with a
 * reader, or with ignoreReply where the data is not used. Besides the reference to the client no
 * state is kept between calls.
 */
#include "features/branches/branches_repository.h"

#include "core/api/api_client.h"
#include "core/api/data_error.h"
#include "models/record_reader.h"

// The repository keeps a reference to the client, so the client read here has to outlive it.
const Provider<BranchesRepository> branchesRepositoryProvider{
    "branchesRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<BranchesRepository>(c.read(apiClientProvider)); }};

namespace {

QList<Branch> readBranches(const Json &part) { return rec::recordsOf<Branch>(part, "branches"); }
QList<BranchExpense> readExpenses(const Json &part) { return rec::recordsOf<BranchExpense>(part, "expenses"); }
QList<BranchSupply> readSupplies(const Json &part) { return rec::recordsOf<BranchSupply>(part, "supplies"); }

// Shared by the opening balance, expense and supply bodies, so that an amount goes out with its
// currency under the same two keys. It adds to the body and leaves its other keys alone.
void putMoney(Json &body, double amount, const QString &currency) {
  body["amount"] = amount;
  body["currency"] = toStd(currency);
}

}  // namespace

QCoro::Task<QList<Branch>> BranchesRepository::list() {
  const Json reply = co_await m_api.get(path("branches"));
  co_return ApiClient::unwrap(reply, readBranches);
}

// Strings are taken by value: a coroutine can outlive its caller's arguments, and a reference
// could dangle after the first co_await.
QCoro::Task<Branch> BranchesRepository::create(QString name) {
  Json body = Json::object();
  body["name"] = toStd(name);
  const Json reply = co_await m_api.post(path("branches"), body);
  co_return ApiClient::unwrap(reply, Branch::fromJson);
}

QCoro::Task<Branch> BranchesRepository::update(QString id, std::optional<QString> name, std::optional<bool> isActive) {
  Json body = Json::object();
  if (name) body["name"] = toStd(*name);
  // The test is for presence, not for the value: a given false has to be sent, since that is how a
  // branch is switched off.
  if (isActive) body["isActive"] = *isActive;
  const Json reply = co_await m_api.put(path("branches", id), body);
  co_return ApiClient::unwrap(reply, Branch::fromJson);
}

QCoro::Task<> BranchesRepository::remove(QString id) {
  const Json reply = co_await m_api.del(path("branches", id));
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<> BranchesRepository::setOpeningBalance(QString branchId, double amount, QString currency, QString notes) {
  Json body = Json::object();
  putMoney(body, amount, currency);
  body["notes"] = toStd(notes);
  const Json reply = co_await m_api.post(path("branches", branchId, "opening-balance"), body);
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<QList<BranchExpense>> BranchesRepository::listExpenses(QString branchId) {
  const Json reply = co_await m_api.get(path("branches", branchId, "expenses"));
  co_return ApiClient::unwrap(reply, readExpenses);
}

QCoro::Task<> BranchesRepository::recordExpense(QString branchId, double amount, QString currency, QString description) {
  Json body = Json::object();
  putMoney(body, amount, currency);
  if (!description.isEmpty()) body["description"] = toStd(description);
  const Json reply = co_await m_api.post(path("branches", branchId, "expenses"), body);
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<QList<BranchSupply>> BranchesRepository::listSupplies() {
  // Here "supplies" stands where other paths have a branch id, and the request names no branch.
  const Json reply = co_await m_api.get(path("branches", "supplies"));
  co_return ApiClient::unwrap(reply, readSupplies);
}

QCoro::Task<> BranchesRepository::requestSupply(QString toBranchId, double amount, QString currency, QString notes) {
  Json body = Json::object();
  body["toBranchId"] = toStd(toBranchId);
  putMoney(body, amount, currency);
  if (!notes.isEmpty()) body["notes"] = toStd(notes);
  const Json reply = co_await m_api.post(path("branches", "supplies"), body);
  ApiClient::unwrap(reply, ignoreReply);
}

// These three are not coroutines themselves: they return decide's task, and the id moves into it.
QCoro::Task<> BranchesRepository::confirmSupply(QString id) { return decide(std::move(id), "confirm"); }
QCoro::Task<> BranchesRepository::rejectSupply(QString id) { return decide(std::move(id), "reject"); }
QCoro::Task<> BranchesRepository::cancelSupply(QString id) { return decide(std::move(id), "cancel"); }

// The decision becomes the last path segment: confirming "s1" gives branches, supplies, s1,
// confirm. It is a bare pointer, so callers pass literals, which live as long as the program.
QCoro::Task<> BranchesRepository::decide(QString id, const char *decision) {
  const Json reply = co_await m_api.put(path("branches", "supplies", id, QLatin1String(decision)));
  ApiClient::unwrap(reply, ignoreReply);
}
