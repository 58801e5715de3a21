/*
 * Builds the requests for the merchants endpoints and turns their replies into models. A typical
 * method assembles the path and, for a write, a JSON body or multipart form, awaits m_api, then
 * hands the reply to ApiClient::unwrap together with a reader that produces the return type. Where
 * nothing is returned, ignoreReply takes the reader's place. The coroutines take their arguments
 * by value, because they are still read after a suspension, when the caller's own strings may be
 * gone. No call depends on an earlier one: m_api is the one thing they share.
 */
#include "features/merchants/merchants_repository.h"

#include "core/api/api_client.h"
#include "core/api/data_error.h"
#include "core/api/logo_upload.h"
#include "core/utils/amounts.h"
#include "core/utils/shown_text.h"
#include "models/record_reader.h"

// The repository keeps a reference to the client read here, so the client must outlive it.
const Provider<MerchantsRepository> merchantsRepositoryProvider{
    "merchantsRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<MerchantsRepository>(c.read(apiClientProvider)); }};

namespace {

// These wrappers fix the record type and label of recordsOf, which gives unwrap a reader it can
// call with the payload alone.
QList<Merchant> readMerchants(const Json &part) { return rec::recordsOf<Merchant>(part, "merchants"); }
QList<SentLinkRequest> readSentLinkRequests(const Json &part) { return rec::recordsOf<SentLinkRequest>(part, "sent link requests"); }
QList<MerchantLinkRequest> readLinkRequests(const Json &part) { return rec::recordsOf<MerchantLinkRequest>(part, "link requests"); }
QList<WithdrawalRequest> readWithdrawalRequests(const Json &part) { return rec::recordsOf<WithdrawalRequest>(part, "withdrawal requests"); }
QList<BillConnector> readBillConnectors(const Json &part) { return rec::recordsOf<BillConnector>(part, "bill connectors"); }

// A member that must be a text when present; null or absent gives none.
std::optional<QString> optionalText(const Json &data, const char *key, const char *what) {
  // A reply without any payload counts as an absent text, not as a malformed one.
  if (data.is_null()) return std::nullopt;
  // Any other payload that is not an object is an error, so that a malformed reply cannot pass for
  // a missing member.
  if (!data.is_object()) throw DataError(QString::fromLatin1(what) + QStringLiteral(": not an object"));
  auto it = data.find(key);
  if (it == data.end() || it->is_null()) return std::nullopt;
  // A wrong type throws instead of being converted: a message of 42 in a link reply gives "link
  // reply.message: not a text".
  if (!it->is_string())
    throw DataError(QString::fromLatin1(what) + QStringLiteral(".") + QString::fromLatin1(key) + QStringLiteral(": not a text"));
  return QString::fromStdString(it->get<std::string>());
}

// shown in the snack bar as a refusal's message is
QString readLinkMessage(const Json &data) {
  // The fallback is chosen after shownMessage has run, so it applies to whatever comes out empty,
  // not just to a missing message.
  const QString said = shownMessage(optionalText(data, "message", "link reply").value_or(QString()));
  return said.isEmpty() ? QStringLiteral("Link request sent.") : said;
}

// Keeps the two money keys the same in the bodies of collectPayment, payBill, sendMoney and
// requestWithdrawal. The amount goes as a JSON number, not as formatted text.
void putMoney(Json &body, double amount, const QString &currency) {
  body["amount"] = amount;
  body["currency"] = toStd(currency);
}

}  // namespace

// Used by both account look-ups. A null payload, an absent or null name and an empty name all give
// the same empty string, so callers cannot tell them apart.
QString MerchantsRepository::readHolderName(const Json &data) { return optionalText(data, "name", "look-up reply").value_or(QString()); }

// Business side.

QCoro::Task<QList<Merchant>> MerchantsRepository::list() {
  const Json reply = co_await m_api.get(path("merchants"));
  co_return ApiClient::unwrap(reply, readMerchants);
}

QCoro::Task<MerchantDetail> MerchantsRepository::getById(QString merchantId) {
  const Json reply = co_await m_api.get(path("merchants", merchantId));
  co_return ApiClient::unwrap(reply, MerchantDetail::fromJson);
}

// The result is built from the reply and not from the arguments, so the caller gets the values the
// server answers with.
QCoro::Task<Merchant> MerchantsRepository::update(QString merchantId, bool isActive, double commissionRate, bool sellsTickets) {
  Json body = Json::object();
  body["isActive"] = isActive;
  body["commissionRate"] = commissionRate;
  body["sellsTickets"] = sellsTickets;
  const Json reply = co_await m_api.put(path("merchants", merchantId), std::move(body));
  co_return ApiClient::unwrap(reply, Merchant::fromJson);
}

// Sends nothing and touches no member, so the form can be built without a request.
Multipart MerchantsRepository::linkForm(const BusinessLink &link) {
  Multipart form;
  // Multipart fields carry text, so the rate is formatted here, while update() sends it as a JSON
  // number.
  form.fields = {
      {QStringLiteral("payId"), link.payId},
      {QStringLiteral("commissionRate"), formatRate(link.commissionRate)},
      {QStringLiteral("contactFullName"), link.contactFullName},
      {QStringLiteral("contactPhone"), link.contactPhone},
      {QStringLiteral("contactIdType"), link.contactIdType},
      {QStringLiteral("contactIdNumber"), link.contactIdNumber},
  };
  form.files.push_back(MultipartFile{QStringLiteral("idPhoto"), link.idPhotoPath});
  return form;
}

QCoro::Task<QString> MerchantsRepository::linkBusiness(BusinessLink link) {
  // The form is a temporary of the awaited expression, so it lives until the upload has answered.
  const Json reply = co_await m_api.upload(ApiClient::Method::Post, path("merchants", "link"), linkForm(link));
  co_return ApiClient::unwrap(reply, readLinkMessage);
}

QCoro::Task<QList<SentLinkRequest>> MerchantsRepository::listSentLinkRequests() {
  const Json reply = co_await m_api.get(path("merchants", "link-requests", "sent"));
  co_return ApiClient::unwrap(reply, readSentLinkRequests);
}

QCoro::Task<> MerchantsRepository::cancelLinkRequest(QString linkRequestId) {
  const Json reply = co_await m_api.del(path("merchants", "link-requests", linkRequestId));
  // unwrap has to run although nothing is returned: it is where a refusal carried in the reply
  // body becomes an exception. Without it a refused cancellation would look done.
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<MerchantPayment> MerchantsRepository::collectPayment(QString merchantId, PaymentCollection p) {
  Json body = Json::object();
  body["payerName"] = toStd(p.payerName);
  // Optional texts are left out when empty, so the server sees no key instead of an empty value.
  if (!p.payerPhone.isEmpty()) body["payerPhone"] = toStd(p.payerPhone);
  if (!p.accountRef.isEmpty()) body["accountRef"] = toStd(p.accountRef);
  putMoney(body, p.amount, p.currency);
  if (!p.notes.isEmpty()) body["notes"] = toStd(p.notes);
  // Here the optional decides, not the text: a present but empty PIN is still sent as "", and only
  // nullopt leaves the key out.
  if (p.pin) body["pin"] = toStd(*p.pin);
  const Json reply = co_await m_api.post(path("merchants", merchantId, "payments"), std::move(body));
  co_return ApiClient::unwrap(reply, MerchantPayment::fromJson);
}

QCoro::Task<QString> MerchantsRepository::lookupAccount(QString merchantId, QString accountRef) {
  const Json reply = co_await m_api.get(path("merchants", merchantId, "lookup-account", accountRef));
  co_return ApiClient::unwrap(reply, readHolderName);
}

// A claim refused in the body must not count as granted: the ticket would print twice.
QCoro::Task<> MerchantsRepository::claimTicketPrint(QString referenceCode) {
  const Json reply = co_await m_api.post(path("merchants", "verify", referenceCode, "print"));
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<QList<WithdrawalRequest>> MerchantsRepository::listPendingWithdrawalRequests(QString merchantId) {
  const Json reply = co_await m_api.get(path("merchants", merchantId, "withdrawal-requests"));
  co_return ApiClient::unwrap(reply, readWithdrawalRequests);
}

QCoro::Task<MerchantWithdrawal> MerchantsRepository::redeemWithdrawalCode(QString code, std::optional<QString> pin) {
  // Starts as an object because a default Json is null, and without a PIN the body would then go
  // out as null.
  Json body = Json::object();
  if (pin) body["pin"] = toStd(*pin);
  const Json reply = co_await m_api.post(path("merchants", "withdrawal-requests", code, "redeem"), std::move(body));
  co_return ApiClient::unwrap(reply, MerchantWithdrawal::fromJson);
}

// Shop side.

QCoro::Task<MyShop> MerchantsRepository::getMyShop() {
  const Json reply = co_await m_api.get(path("merchants", "me"));
  co_return ApiClient::unwrap(reply, MyShop::fromJson);
}

QCoro::Task<QString> MerchantsRepository::uploadLogo(QString filePath) {
  // putLogo already yields the stored address, so there is no unwrap at this level.
  co_return co_await putLogo(m_api, path("merchants", "me", "logo"), std::move(filePath));
}

QCoro::Task<QList<MerchantLinkRequest>> MerchantsRepository::listLinkRequests() {
  const Json reply = co_await m_api.get(path("merchants", "link-requests"));
  co_return ApiClient::unwrap(reply, readLinkRequests);
}

QCoro::Task<> MerchantsRepository::respondToLinkRequest(QString linkRequestId, bool approve) {
  // The answer is the last path segment, so approving and rejecting are two endpoints and the
  // request has no body.
  const QString answer = approve ? QStringLiteral("approve") : QStringLiteral("reject");
  const Json reply = co_await m_api.post(path("merchants", "link-requests", linkRequestId, answer));
  ApiClient::unwrap(reply, ignoreReply);
}

// Gives the same result type as redeemTicket(), which posts to the "redeem" segment under the same
// code, so callers can handle both answers alike.
QCoro::Task<MerchantVerifyResult> MerchantsRepository::verify(QString code) {
  const Json reply = co_await m_api.get(path("merchants", "verify", code));
  co_return ApiClient::unwrap(reply, MerchantVerifyResult::fromJson);
}

QCoro::Task<MerchantVerifyResult> MerchantsRepository::redeemTicket(QString referenceCode) {
  const Json reply = co_await m_api.post(path("merchants", "verify", referenceCode, "redeem"));
  co_return ApiClient::unwrap(reply, MerchantVerifyResult::fromJson);
}

QCoro::Task<QList<BillConnector>> MerchantsRepository::getBillConnectors() {
  const Json reply = co_await m_api.get(path("merchants", "bill-connectors"));
  co_return ApiClient::unwrap(reply, readBillConnectors);
}

QCoro::Task<QString> MerchantsRepository::lookupBillAccount(QString connectorKey, QString accountRef) {
  const Json reply = co_await m_api.get(path("merchants", "bill-lookup", connectorKey, accountRef));
  co_return ApiClient::unwrap(reply, readHolderName);
}

// connectorKey and accountRef are the pair that lookupBillAccount() places in its path; here they
// travel in the body.
QCoro::Task<BillPayment> MerchantsRepository::payBill(QString organizationId, QString connectorKey, QString accountRef, double amount,
                                                      QString currency) {
  Json body = Json::object();
  body["organizationId"] = toStd(organizationId);
  body["connectorKey"] = toStd(connectorKey);
  body["accountRef"] = toStd(accountRef);
  putMoney(body, amount, currency);
  const Json reply = co_await m_api.post(path("merchants", "pay-bill"), std::move(body));
  co_return ApiClient::unwrap(reply, BillPayment::fromJson);
}

QCoro::Task<PeerCompany> MerchantsRepository::lookupPeer(QString payId) {
  const Json reply = co_await m_api.get(path("merchants", "lookup-peer", payId));
  co_return ApiClient::unwrap(reply, PeerCompany::fromJson);
}

QCoro::Task<SendMoneyResult> MerchantsRepository::sendMoney(QString payId, QString organizationId, double amount, QString currency,
                                                            QString pin) {
  Json body = Json::object();
  body["payId"] = toStd(payId);
  body["organizationId"] = toStd(organizationId);
  putMoney(body, amount, currency);
  // Unlike in collectPayment() and redeemWithdrawalCode(), the PIN is not optional here: the key
  // goes out even when the text is empty.
  body["pin"] = toStd(pin);
  const Json reply = co_await m_api.post(path("merchants", "send"), std::move(body));
  // every key of the result may be missing: a success without a reference is a send done
  co_return ApiClient::unwrap(reply, SendMoneyResult::fromJson);
}

QCoro::Task<WithdrawalRequest> MerchantsRepository::requestWithdrawal(QString organizationId, double amount, QString currency) {
  Json body = Json::object();
  body["organizationId"] = toStd(organizationId);
  putMoney(body, amount, currency);
  const Json reply = co_await m_api.post(path("merchants", "withdrawal-requests"), std::move(body));
  co_return ApiClient::unwrap(reply, WithdrawalRequest::fromJson);
}

QCoro::Task<QList<WithdrawalRequest>> MerchantsRepository::listWithdrawalRequests() {
  // The path names no merchant, unlike the one in listPendingWithdrawalRequests(); the records
  // have the same shape, so both use one reader.
  const Json reply = co_await m_api.get(path("merchants", "withdrawal-requests"));
  co_return ApiClient::unwrap(reply, readWithdrawalRequests);
}

QCoro::Task<> MerchantsRepository::cancelWithdrawalRequest(QString code) {
  // Addressed by the withdrawal code and sent as a POST to "cancel", whereas cancelLinkRequest()
  // sends a DELETE with the request's id.
  const Json reply = co_await m_api.post(path("merchants", "withdrawal-requests", code, "cancel"));
  ApiClient::unwrap(reply, ignoreReply);
}
