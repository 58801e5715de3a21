#pragma once

#include "core/di/provider_container.h"
#include "models/bill_payment.h"
#include "models/merchant.h"
#include "models/merchant_link_request.h"
#include "models/merchant_payment.h"
#include "models/merchant_verify_result.h"
#include "models/merchant_withdrawal.h"
#include "models/my_shop.h"
#include "models/peer_company.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class ApiClient;
struct Multipart;

// A payment taken at the counter for a shop. Empty phone, account and notes stay off the wire;
// the payer name always goes, also when empty.
struct PaymentCollection {
  QString payerName;
  QString payerPhone;
  QString accountRef;
  double amount = 0;
  QString currency;
  QString notes;
  std::optional<QString> pin;  // staff only
};

// The link of a shop by its Pay ID, with the contact person's identity and ID photo.
struct BusinessLink {
  QString payId;
  double commissionRate = 0;  // a percentage, sent as text ("5.0")
  QString contactFullName;
  QString contactPhone;
  QString contactIdType;
  QString contactIdNumber;
  QString idPhotoPath;  // sent under the picked file's own name
};

// The backend's "/merchants" endpoints, for the business side and the shop side.
// No cache: every call is one request; every value placed in a path is one encoded segment.
class MerchantsRepository {
public:
  explicit MerchantsRepository(ApiClient &api) : m_api(api) {}

  // Business side.
  // Inactive merchants included; the screens filter where they need to.
  QCoro::Task<QList<Merchant>> list();
  QCoro::Task<MerchantDetail> getById(QString merchantId);
  // Always all three keys, also when only one changed.
  QCoro::Task<Merchant> update(QString merchantId, bool isActive, double commissionRate, bool sellsTickets);
  // The server's message, or "Link request sent.".
  QCoro::Task<QString> linkBusiness(BusinessLink link);
  QCoro::Task<QList<SentLinkRequest>> listSentLinkRequests();
  QCoro::Task<> cancelLinkRequest(QString linkRequestId);
  QCoro::Task<MerchantPayment> collectPayment(QString merchantId, PaymentCollection payment);
  // The account holder's name; empty when the server names nobody.
  QCoro::Task<QString> lookupAccount(QString merchantId, QString accountRef);
  // The one print of a ticket receipt; a refusal (also `success` false) raises ApiException.
  QCoro::Task<> claimTicketPrint(QString referenceCode);
  QCoro::Task<QList<WithdrawalRequest>> listPendingWithdrawalRequests(QString merchantId);
  // Always a body: {} without a PIN.
  QCoro::Task<MerchantWithdrawal> redeemWithdrawalCode(QString code, std::optional<QString> pin = std::nullopt);

  // Shop side.
  QCoro::Task<MyShop> getMyShop();
  // The signed-in shop's logo: the picked file as the part "logo"; returns the stored logo's address.
  QCoro::Task<QString> uploadLogo(QString filePath);
  QCoro::Task<QList<MerchantLinkRequest>> listLinkRequests();
  QCoro::Task<> respondToLinkRequest(QString linkRequestId, bool approve);
  QCoro::Task<MerchantVerifyResult> verify(QString code);
  QCoro::Task<MerchantVerifyResult> redeemTicket(QString referenceCode);
  QCoro::Task<QList<BillConnector>> getBillConnectors();
  QCoro::Task<QString> lookupBillAccount(QString connectorKey, QString accountRef);
  QCoro::Task<BillPayment> payBill(QString organizationId, QString connectorKey, QString accountRef, double amount, QString currency);
  QCoro::Task<PeerCompany> lookupPeer(QString payId);
  QCoro::Task<SendMoneyResult> sendMoney(QString payId, QString organizationId, double amount, QString currency, QString pin);
  QCoro::Task<WithdrawalRequest> requestWithdrawal(QString organizationId, double amount, QString currency);
  QCoro::Task<QList<WithdrawalRequest>> listWithdrawalRequests();
  QCoro::Task<> cancelWithdrawalRequest(QString code);

  // The `name` of a look-up reply: a text or absent (empty), anything else a DataError.
  static QString readHolderName(const Json &data);
  // The link form: the six text fields in the server's order, then the ID photo.
  static Multipart linkForm(const BusinessLink &link);

private:
  ApiClient &m_api;
};

extern const Provider<MerchantsRepository> merchantsRepositoryProvider;
