/*
 * Turns customer operations into API requests and their JSON replies into models. Each coroutine
 * builds its path, awaits the client and passes the reply to ApiClient::unwrap with the reader for
 * the expected type. Errors are not caught here, so they reach whoever awaits the task.
 */
#include "features/customers/customers_repository.h"

#include "core/api/api_client.h"
#include "models/paged_reply.h"
#include "models/transaction.h"

const Provider<CustomersRepository> customersRepositoryProvider{
    "customersRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<CustomersRepository>(c.read(apiClientProvider)); }};

CustomersResult CustomersRepository::readCustomers(const Json &part) {
  return {rec::paged<Customer>(part, "customers", "Customers reply").items};
}

// All four keys are written even when empty, so clearing the notes sends "" rather than leaving
// the key out.
Json CustomersRepository::profileBody(const CustomerProfile &p) {
  Json body = Json::object();
  body["name"] = toStd(p.name);
  body["idType"] = toStd(p.idType);
  body["idNumber"] = toStd(p.idNumber);
  body["notes"] = toStd(p.notes);
  return body;
}

QCoro::Task<CustomersResult> CustomersRepository::list(QString search) {
  // Asks for the first page only, with a limit of 50; the search key is added only when there is
  // text to search for.
  Query query{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  query.addIfNotEmpty(QStringLiteral("search"), search);
  const Path at = path("customers");
  const Json reply = co_await m_api.get(at, query);
  co_return ApiClient::unwrap(reply, readCustomers);
}

QCoro::Task<CustomerDetail> CustomersRepository::get(QString id) {
  const Path at = path("customers", id);
  const Json reply = co_await m_api.get(at);
  co_return ApiClient::unwrap(reply, CustomerDetail::fromJson);
}

// The parameters are taken by value, so the coroutine owns them while it is suspended.
QCoro::Task<Customer> CustomersRepository::update(QString id, CustomerProfile profile) {
  const Path at = path("customers", id);
  const Json reply = co_await m_api.put(at, profileBody(profile));
  co_return ApiClient::unwrap(reply, Customer::fromJson);
}

QCoro::Task<Customer> CustomersRepository::uploadIdPhoto(QString id, QString filePath) {
  const Path at = path("customers", id, "id-photo");
  Multipart form;
  MultipartFile photo{QStringLiteral("idPhoto"), std::move(filePath)};
  photo.namesType = false;
  form.files.push_back(std::move(photo));
  const Json reply = co_await m_api.upload(ApiClient::Method::Put, at, std::move(form));
  co_return ApiClient::unwrap(reply, Customer::fromJson);
}
