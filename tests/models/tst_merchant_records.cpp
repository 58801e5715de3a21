#include "bill_payment.h"
#include "merchant.h"
#include "merchant_link_request.h"
#include "merchant_payment.h"
#include "merchant_verify_result.h"
#include "merchant_withdrawal.h"
#include "my_shop.h"
#include "peer_company.h"
#include "record_check.h"

class TestMerchantRecords : public QObject {
  Q_OBJECT
  QHash<QString, RecordReader> readers{
      {"MerchantPayment", readerOf<MerchantPayment>()},
      {"MerchantWithdrawal", readerOf<MerchantWithdrawal>()},
      {"WithdrawalRequest", readerOf<WithdrawalRequest>()},
      {"Merchant", readerOf<Merchant>()},
      {"MerchantBalance", readerOf<MerchantBalance>()},
      {"MerchantDetail", readerOf<MerchantDetail>()},
      {"MyShop", readerOf<MyShop>()},
      {"MerchantOrgLink", readerOf<MerchantOrgLink>()},
      {"MerchantVerifyResult", readerOf<MerchantVerifyResult>()},
      {"MerchantLinkRequest", readerOf<MerchantLinkRequest>()},
      {"SentLinkRequest", readerOf<SentLinkRequest>()},
      {"BillConnector", readerOf<BillConnector>()},
      {"BillPayment", readerOf<BillPayment>()},
      {"PeerCompany", readerOf<PeerCompany>()},
      {"SharedAgency", readerOf<SharedAgency>()},
      {"SendMoneyResult", readerOf<SendMoneyResult>()},
  };

private Q_SLOTS:
  void fields_data() {
    fieldColumns();
    const auto row = fieldRow;
    const QString pay = R"({"id":"p1","amount":100,"commission":5,"platformCommission":2%1})";
    row("total computed", "MerchantPayment", pay.arg(""), "totalCollected", "107");
    row("total given", "MerchantPayment", pay.arg(R"(,"totalCollected":110)"), "totalCollected", "110");
    row("total: camelCase only", "MerchantPayment", pay.arg(R"(,"total_collected":110)"), "totalCollected", "107");
    row("total as text", "MerchantPayment", pay.arg(R"(,"totalCollected":"110.5")"), "totalCollected", "110.5");
    row("total unreadable: computed", "MerchantPayment", pay.arg(R"(,"totalCollected":"n/a")"), "totalCollected", "107");
    row("total without commissions", "MerchantPayment", R"({"id":"p","amount":"40"})", "totalCollected", "40");
    row("platform commission: camelCase only", "MerchantPayment", R"({"id":"p","amount":10,"platform_commission":3})", "platformCommission",
        "0");
    row("details: null falls through", "MerchantPayment",
        R"({"id":"p","externalDetails":null,"external_details":{"meter":"42","units":7}})", "externalDetails.units", "7");
    row("details: camelCase first", "MerchantPayment", R"({"id":"p","externalDetails":{"a":1},"external_details":{"b":2,"c":3}})",
        "externalDetails", "<map:1>");
    row("details: text is no map", "MerchantPayment", R"({"id":"p","externalDetails":"x","external_details":{"b":2}})", "externalDetails",
        kAbsent);
    row("details: list is no map", "MerchantPayment", R"({"id":"p","externalDetails":[1]})", "externalDetails", kAbsent);
    row("reference from snake", "MerchantPayment", R"({"id":"p","reference_code":"R7"})", "referenceCode", "R7");
    row("payer name empty", "MerchantPayment", R"({"id":"p"})", "payerName", "");
    row("payer phone absent", "MerchantPayment", R"({"id":"p"})", "payerPhone", kAbsent);
    row("sells tickets as text", "MerchantPayment", R"({"id":"p","sells_tickets":"TRUE"})", "sellsTickets", "true");
    row("payment currency", "MerchantPayment", R"({"id":"p"})", "currency", "SSP");
    row("label from snake", "MerchantPayment", R"({"id":"p","integration_label":"Power"})", "integrationLabel", "Power");

    row("withdrawal without code", "MerchantWithdrawal", R"({"id":"w"})", "code", kAbsent);
    row("withdrawal code", "MerchantWithdrawal", R"({"id":"w","code":123456})", "code", "123456");
    row("withdrawal currency", "MerchantWithdrawal", R"({"id":"w"})", "currency", "SSP");
    row("withdrawal amount text", "MerchantWithdrawal", R"({"id":"w","amount":" 250 "})", "amount", "250");
    row("invoice sent as number", "MerchantWithdrawal", R"({"id":"w","invoice_email_sent":1})", "invoiceEmailSent", "true");
    row("completed at", "MerchantWithdrawal", R"({"id":"w","completed_at":"2025-02-03T04:05:06Z"})", "completedAt",
        "2025-02-03T04:05:06.000Z");
    row("redeemed by from snake", "MerchantWithdrawal", R"({"id":"w","redeemed_by_name":"Deng"})", "redeemedByName", "Deng");

    row("request without code", "WithdrawalRequest", R"({"id":"r"})", "code", "");
    row("request status", "WithdrawalRequest", R"({"id":"r"})", "status", "PENDING");
    row("request status kept", "WithdrawalRequest", R"({"id":"r","status":"REDEEMED"})", "status", "REDEEMED");

    row("merchant: rate as text", "Merchant", R"({"id":"m","commission_rate":"2.5"})", "commissionRate", "2.5");
    row("merchant: active", "Merchant", R"({"id":"m"})", "isActive", "true");
    row("merchant: pay id absent", "Merchant", R"({"id":"m"})", "payId", kAbsent);
    row("merchant: pay id number", "Merchant", R"({"id":"m","pay_id":1234567})", "payId", "1234567");
    row("merchant: balances", "Merchant", R"({"id":"m","balances":[{"balance":"12"}]})", "balances.0.balance", "12");
    row("balance: camelCase only", "MerchantBalance", R"({"total_in":5})", "totalIn", "0");
    row("balance: currency", "MerchantBalance", R"({})", "currency", "SSP");
    row("detail: merchant from the same object", "MerchantDetail", R"({"id":"m","name":"Kiir Shop"})", "merchant.name", "Kiir Shop");
    row("detail: withdrawals", "MerchantDetail", R"({"id":"m","withdrawals":[{"id":"w","amount":5}]})", "withdrawals.0.amount", "5");
    row("detail: no payments", "MerchantDetail", R"({"id":"m"})", "payments.#", "0");

    row("my shop: pay id camelCase only", "MyShop", R"({"id":"s","pay_id":"1234567"})", "payId", "");
    row("my shop: links", "MyShop", R"({"id":"s","links":[{"organizationId":"o","commissionRate":3}]})", "links.0.commissionRate", "3");
    row("link: active", "MerchantOrgLink", R"({"organizationId":"o"})", "isActive", "true");
    row("link: counts cut", "MerchantOrgLink", R"({"organizationId":"o","paymentCount":"9.99"})", "paymentCount", "9");
    row("link: name empty", "MerchantOrgLink", R"({"organizationId":"o"})", "organizationName", "");
    row("link: linked at", "MerchantOrgLink", R"({"organizationId":"o","linkedAt":"2025-03-01"})", "linkedAt", "2025-03-01T00:00:00.000Z");

    row("verify: no amount", "MerchantVerifyResult", R"({"valid":true})", "amount", kAbsent);
    row("verify: no currency", "MerchantVerifyResult", R"({"valid":true})", "currency", kAbsent);
    row("verify: amount zero kept", "MerchantVerifyResult", R"({"amount":0})", "amount", "0");
    row("verify: invalid by default", "MerchantVerifyResult", R"({})", "valid", "false");
    row("verify: camelCase only", "MerchantVerifyResult", R"({"redeemed_by_name":"x"})", "redeemedByName", kAbsent);

    row("link request: snake first", "MerchantLinkRequest", R"({"id":"l","organization_name":"A","organizationName":"B"})",
        "organizationName", "A");
    row("link request: rate camelCase", "MerchantLinkRequest", R"({"id":"l","commissionRate":2})", "commissionRate", "2");
    row("link request: photo", "MerchantLinkRequest", R"({"id":"l","contactIdPhoto":"id.jpg"})", "contactIdPhoto", "id.jpg");
    row("sent request: merchant name empty", "SentLinkRequest", R"({"id":"l","merchantId":"m"})", "merchantName", "");
    row("sent request: pay id absent", "SentLinkRequest", R"({"id":"l","merchant_id":"m"})", "payId", kAbsent);

    row("connector: label default", "BillConnector", R"({"key":"k"})", "accountFieldLabel", "Account Reference");
    row("connector: label given", "BillConnector", R"({"key":"k","accountFieldLabel":"Meter"})", "accountFieldLabel", "Meter");
    row("bill: snake ref wins", "BillPayment", R"({"id":"b","external_account_ref":"S","externalAccountRef":"C"})", "externalAccountRef",
        "S");
    row("bill: labels empty", "BillPayment", R"({"id":"b"})", "integrationLabel", "");
    row("bill: details snake first", "BillPayment", R"({"id":"b","external_details":{"testMode":true},"externalDetails":{"a":1,"b":2}})",
        "externalDetails.testMode", "true");
    row("bill: details null falls through", "BillPayment", R"({"id":"b","external_details":null,"externalDetails":{"a":1,"b":2}})",
        "externalDetails", "<map:2>");
    row("bill: details text", "BillPayment", R"({"id":"b","external_details":"ok"})", "externalDetails", kAbsent);

    row("peer: agencies without id dropped", "PeerCompany",
        R"({"id":"p","sharedAgencies":[{"id":"a","name":"A"},{"id":"","name":"B"},{"name":"C"},{"id":"d"}]})", "sharedAgencies.#", "2");
    row("peer: agencies keep order", "PeerCompany", R"({"id":"p","sharedAgencies":[{"name":"X"},{"id":"a"},{"id":"b","name":"B"}]})",
        "sharedAgencies.1.name", "B");
    row("peer: agency id from number", "PeerCompany", R"({"id":"p","sharedAgencies":[{"id":7}]})", "sharedAgencies.0.id", "7");
    row("peer: pay id empty", "PeerCompany", R"({"id":"p"})", "payId", "");
    row("agency: id not required", "SharedAgency", R"({"name":"N"})", "id", "");
    row("send: defaults", "SendMoneyResult", R"({})", "currency", "SSP");
    row("send: fee", "SendMoneyResult", R"({"fee":"1.5"})", "fee", "1.5");
    row("send: reference empty", "SendMoneyResult", R"({})", "referenceCode", "");
  }
  void fields() { checkField(readers); }

  void failures_data() {
    failureColumns();
    QTest::newRow("payment without id") << "MerchantPayment"
                                        << R"({"amount":1})"
                                        << "MerchantPayment.id";
    QTest::newRow("withdrawal without id") << "MerchantWithdrawal"
                                           << R"({"code":"1"})"
                                           << "MerchantWithdrawal.id";
    QTest::newRow("request with null id") << "WithdrawalRequest"
                                          << R"({"id":null})"
                                          << "WithdrawalRequest.id";
    QTest::newRow("payment not an object") << "MerchantPayment"
                                           << R"("p1")"
                                           << "MerchantPayment";
    QTest::newRow("merchant without id") << "Merchant"
                                         << R"({"name":"m"})"
                                         << "Merchant.id";
    QTest::newRow("merchant balances as object") << "Merchant"
                                                 << R"({"id":"m","balances":{}})"
                                                 << "Merchant.balances";
    QTest::newRow("detail without id") << "MerchantDetail"
                                       << R"({"payments":[]})"
                                       << "Merchant.id";
    QTest::newRow("detail payments as object") << "MerchantDetail"
                                               << R"({"id":"m","payments":{"id":"p"}})"
                                               << "MerchantDetail.payments";
    QTest::newRow("detail bad payment") << "MerchantDetail"
                                        << R"({"id":"m","payments":[{"amount":1}]})"
                                        << "MerchantPayment.id";
    QTest::newRow("my shop without id") << "MyShop"
                                        << R"({"name":"n","payId":"1"})"
                                        << "MyShop.id";
    QTest::newRow("my shop link element") << "MyShop"
                                          << R"({"id":"s","links":[null]})"
                                          << "MyShop.links[0]";
    QTest::newRow("link without organization") << "MerchantOrgLink"
                                               << R"({"organization_id":"o"})"
                                               << "MerchantOrgLink.organizationId";
    QTest::newRow("link request without id") << "MerchantLinkRequest"
                                             << R"({})"
                                             << "MerchantLinkRequest.id";
    QTest::newRow("sent request without shop") << "SentLinkRequest"
                                               << R"({"id":"l"})"
                                               << "SentLinkRequest.merchantId";
    QTest::newRow("sent request without id") << "SentLinkRequest"
                                             << R"({"merchantId":"m"})"
                                             << "SentLinkRequest.id";
    QTest::newRow("connector without key") << "BillConnector"
                                           << R"({"label":"L"})"
                                           << "BillConnector.key";
    QTest::newRow("bill without id") << "BillPayment"
                                     << R"({"amount":5})"
                                     << "BillPayment.id";
    QTest::newRow("peer without id") << "PeerCompany"
                                     << R"({"name":"p"})"
                                     << "PeerCompany.id";
    QTest::newRow("peer agencies as object") << "PeerCompany"
                                             << R"({"id":"p","sharedAgencies":{"id":"a"}})"
                                             << "PeerCompany.sharedAgencies";
    QTest::newRow("peer agency as text") << "PeerCompany"
                                         << R"({"id":"p","sharedAgencies":["a"]})"
                                         << "PeerCompany.sharedAgencies[0]";
    QTest::newRow("send result not an object") << "SendMoneyResult"
                                               << R"([])"
                                               << "SendMoneyResult";
  }
  void failures() { checkFailure(readers); }

  // The receipt lists the details in the server's order.
  void externalDetailsKeepOrder() {
    const auto p = MerchantPayment::fromJson(Json::parse(R"({"id":"p","externalDetails":{"zeta":1,"alpha":"a","mid":true}})"));
    QVERIFY(p.externalDetails);
    QStringList keys;
    for (auto it = p.externalDetails->begin(); it != p.externalDetails->end(); ++it) keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList{"zeta", "alpha", "mid"}));
  }
};

QTEST_GUILESS_MAIN(TestMerchantRecords)
#include "tst_merchant_records.moc"
