#include "merchant_payment.h"
#include "merchant_withdrawal.h"
#include "record_check.h"

class TestMerchantRecords : public QObject {
  Q_OBJECT
  QHash<QString, RecordReader> readers{
      {"MerchantPayment", readerOf<MerchantPayment>()},
      {"MerchantWithdrawal", readerOf<MerchantWithdrawal>()},
      {"WithdrawalRequest", readerOf<WithdrawalRequest>()},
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
    row("total unreadable: computed", "MerchantPayment", pay.arg(R"(,"totalCollected":"n/a")"), "totalCollected",
        "107");
    row("total without commissions", "MerchantPayment", R"({"id":"p","amount":"40"})", "totalCollected", "40");
    row("platform commission: camelCase only", "MerchantPayment",
        R"({"id":"p","amount":10,"platform_commission":3})", "platformCommission", "0");
    row("details: null falls through", "MerchantPayment",
        R"({"id":"p","externalDetails":null,"external_details":{"meter":"42","units":7}})", "externalDetails.units",
        "7");
    row("details: camelCase first", "MerchantPayment",
        R"({"id":"p","externalDetails":{"a":1},"external_details":{"b":2,"c":3}})", "externalDetails", "<map:1>");
    row("details: text is no map", "MerchantPayment",
        R"({"id":"p","externalDetails":"x","external_details":{"b":2}})", "externalDetails", kAbsent);
    row("details: list is no map", "MerchantPayment", R"({"id":"p","externalDetails":[1]})", "externalDetails",
        kAbsent);
    row("reference from snake", "MerchantPayment", R"({"id":"p","reference_code":"R7"})", "referenceCode", "R7");
    row("payer name empty", "MerchantPayment", R"({"id":"p"})", "payerName", "");
    row("payer phone absent", "MerchantPayment", R"({"id":"p"})", "payerPhone", kAbsent);
    row("sells tickets as text", "MerchantPayment", R"({"id":"p","sells_tickets":"TRUE"})", "sellsTickets", "true");
    row("payment currency", "MerchantPayment", R"({"id":"p"})", "currency", "SSP");
    row("label from snake", "MerchantPayment", R"({"id":"p","integration_label":"Power"})", "integrationLabel",
        "Power");

    row("withdrawal without code", "MerchantWithdrawal", R"({"id":"w"})", "code", kAbsent);
    row("withdrawal code", "MerchantWithdrawal", R"({"id":"w","code":123456})", "code", "123456");
    row("withdrawal currency", "MerchantWithdrawal", R"({"id":"w"})", "currency", "SSP");
    row("withdrawal amount text", "MerchantWithdrawal", R"({"id":"w","amount":" 250 "})", "amount", "250");
    row("invoice sent as number", "MerchantWithdrawal", R"({"id":"w","invoice_email_sent":1})", "invoiceEmailSent",
        "true");
    row("completed at", "MerchantWithdrawal", R"({"id":"w","completed_at":"2025-02-03T04:05:06Z"})", "completedAt",
        "2025-02-03T04:05:06.000Z");
    row("redeemed by from snake", "MerchantWithdrawal", R"({"id":"w","redeemed_by_name":"Deng"})", "redeemedByName",
        "Deng");

    row("request without code", "WithdrawalRequest", R"({"id":"r"})", "code", "");
    row("request status", "WithdrawalRequest", R"({"id":"r"})", "status", "PENDING");
    row("request status kept", "WithdrawalRequest", R"({"id":"r","status":"REDEEMED"})", "status", "REDEEMED");
  }
  void fields() { checkField(readers); }

  void failures_data() {
    failureColumns();
    QTest::newRow("payment without id") << "MerchantPayment" << R"({"amount":1})" << "MerchantPayment.id";
    QTest::newRow("withdrawal without id") << "MerchantWithdrawal" << R"({"code":"1"})" << "MerchantWithdrawal.id";
    QTest::newRow("request with null id") << "WithdrawalRequest" << R"({"id":null})" << "WithdrawalRequest.id";
    QTest::newRow("payment not an object") << "MerchantPayment" << R"("p1")" << "MerchantPayment";
  }
  void failures() { checkFailure(readers); }

  // The receipt lists the details in the server's order.
  void externalDetailsKeepOrder() {
    const auto p = MerchantPayment::fromJson(
        Json::parse(R"({"id":"p","externalDetails":{"zeta":1,"alpha":"a","mid":true}})"));
    QVERIFY(p.externalDetails);
    QStringList keys;
    for (auto it = p.externalDetails->begin(); it != p.externalDetails->end(); ++it)
      keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList{"zeta", "alpha", "mid"}));
  }
};

QTEST_GUILESS_MAIN(TestMerchantRecords)
#include "tst_merchant_records.moc"
