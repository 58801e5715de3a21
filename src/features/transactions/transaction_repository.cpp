/*
 * Turns each money-transfer operation into one request under the "transactions" path and the reply
 * into model values. The methods are coroutines: they build a query or a JSON body, await the
 * client, then give the reply to ApiClient::unwrap together with the reader for its shape. Listing
 * and creating have readers here because their data holds the transfers under a key of an outer
 * object; the other calls read the data directly as one transfer.
 */
#include "features/transactions/transaction_repository.h"

#include "core/api/api_client.h"
#include "core/api/data_error.h"
#include "models/record_reader.h"

const Provider<TransactionRepository> transactionRepositoryProvider{
    "transactionRepositoryProvider",
    [](ProviderContainer &c) { return std::make_unique<TransactionRepository>(c.read(apiClientProvider)); }};

TransactionListResult TransactionRepository::readList(const Json &data) {
  rec::object(data, "TransactionListResult");
  // Without this check a reply that lacks the list could pass for a page with no transfers.
  if (!rec::array(data, {"transactions"}, "TransactionListResult.transactions"))
    throw DataError(QStringLiteral("TransactionListResult.transactions: missing"));
  return {
      .transactions = rec::listOf<Transaction>(data, {"transactions"}, "TransactionListResult.transactions"),
      .pages = rec::count(data, {"pages"}, 1),
  };
}

Transaction TransactionRepository::readCreated(const Json &data) {
  rec::object(data, "create reply");
  auto it = data.find("transaction");
  // The end() test has to come first, since an end iterator must not be dereferenced. Both {} and
  // {"transaction": null} throw here.
  if (it == data.end() || it->is_null()) throw DataError(QStringLiteral("create reply.transaction: missing"));
  return Transaction::fromJson(*it);
}

QCoro::Task<TransactionListResult> TransactionRepository::list(std::optional<QString> status, QString view, TransactionListOptions o) {
  // With default options, no status and the view "sending", the query carries just page=1,
  // limit=20 and view=sending.
  Query q;
  q.add(QStringLiteral("page"), QString::number(o.page))
      .add(QStringLiteral("limit"), QString::number(o.limit))
      .add(QStringLiteral("view"), view)
      .addIfNotEmpty(QStringLiteral("search"), o.search)
      .addIfNotEmpty(QStringLiteral("status"), status);
  // The dates depend on presence alone, so a present but empty text is still sent, unlike the
  // search and branch filters.
  if (o.startDate) q.add(QStringLiteral("startDate"), *o.startDate);
  if (o.endDate) q.add(QStringLiteral("endDate"), *o.endDate);
  q.addIfNotEmpty(QStringLiteral("branchId"), o.branchId).addIfNotEmpty(QStringLiteral("originBranchId"), o.originBranchId);
  const Json reply = co_await m_api.get(path("transactions"), std::move(q));
  co_return ApiClient::unwrap(reply, &TransactionRepository::readList);
}

QCoro::Task<Transaction> TransactionRepository::getById(QString id) {
  const Json reply = co_await m_api.get(path("transactions", id));
  co_return ApiClient::unwrap(reply, &Transaction::fromJson);
}

QCoro::Task<Transaction> TransactionRepository::create(NewTransaction t) {
  Json body = Json::object();
  body["senderName"] = t.senderName.toStdString();
  if (!t.senderPhone.isEmpty()) body["senderPhone"] = t.senderPhone.toStdString();
  body["recipientName"] = t.recipientName.toStdString();
  if (!t.recipientPhone.isEmpty()) body["recipientPhone"] = t.recipientPhone.toStdString();
  body["amount"] = t.amount;
  body["fee"] = t.fee;
  body["currency"] = t.currency.toStdString();
  // Tested for presence, not for content: a present but empty id still goes into the body, while
  // empty phones and notes do not.
  if (t.destinationBranchId) body["destinationBranchId"] = t.destinationBranchId->toStdString();
  if (!t.notes.isEmpty()) body["notes"] = t.notes.toStdString();
  const Json reply = co_await m_api.post(path("transactions"), std::move(body));
  co_return ApiClient::unwrap(reply, &TransactionRepository::readCreated);
}

QCoro::Task<Transaction> TransactionRepository::updateStatus(QString id, QString status, std::optional<QString> cancelReason,
                                                             std::optional<QString> pin) {
  Json body = Json::object();
  body["status"] = status.toStdString();
  // An empty reason is dropped, but a pin is sent whenever present: reason "" with pin "" gives a
  // body of status and pin only.
  if (cancelReason && !cancelReason->isEmpty()) body["cancelReason"] = cancelReason->toStdString();
  if (pin) body["pin"] = pin->toStdString();
  const Json reply = co_await m_api.put(path("transactions", id, "status"), std::move(body));
  co_return ApiClient::unwrap(reply, &Transaction::fromJson);
}

QCoro::Task<Transaction> TransactionRepository::verify(QString id, std::optional<QString> pin) {
  // Starting from an object makes the body {} rather than null when no pin is given.
  Json body = Json::object();
  if (pin) body["pin"] = pin->toStdString();
  const Json reply = co_await m_api.post(path("transactions", id, "verify"), std::move(body));
  co_return ApiClient::unwrap(reply, &Transaction::fromJson);
}
