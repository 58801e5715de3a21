/*
 * Checks how payment, withdrawal, shop, link request, bill and peer company records are read from
 * JSON. Field rows compare one member of a parsed record with its expected text, and failure rows
 * compare the name in the error for input that must be refused. Much of the table pins differences
 * between the records: which key spelling is accepted, which one wins when both are present, and
 * whether a missing value becomes a default or stays absent. A separate test checks that a
 * payment's external details keep the order they were sent in.
 */
#include "models/bill_payment.h"
#include "models/merchant.h"
#include "models/merchant_link_request.h"
#include "models/merchant_payment.h"
#include "models/merchant_verify_result.h"
#include "models/merchant_withdrawal.h"
#include "models/my_shop.h"
#include "models/peer_company.h"
#include "record_check.h"

// The keys of readers are what the failure rows give as their first value, and checkFailure gets
// the table to find the matching reader. Nested types such as MerchantOrgLink and SharedAgency are
// listed too, so they can be read alone as well as inside their parent.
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
    // The base payment has no total, so the reader must add up 100 + 5 + 2 = 107. The extra member
    // goes in at %1 with its own leading comma.
    const QString pay = R"({"id":"p1","amount":100,"commission":5,"platformCommission":2%1})";
    row("total computed", field<MerchantPayment>(pay.arg(""), [](auto &r) { return r.totalCollected; }), "107");
    // A total from the server wins over the sum: 110 is kept although the parts add up to 107. The
    // two figures differ so that the row shows which one was used.
    row("total given", field<MerchantPayment>(pay.arg(R"(,"totalCollected":110)"), [](auto &r) { return r.totalCollected; }), "110");
    // The snake_case total is not read. If it were, the result would be 110 instead of the
    // computed 107.
    row("total: camelCase only", field<MerchantPayment>(pay.arg(R"(,"total_collected":110)"), [](auto &r) { return r.totalCollected; }),
        "107");
    row("total as text", field<MerchantPayment>(pay.arg(R"(,"totalCollected":"110.5")"), [](auto &r) { return r.totalCollected; }),
        "110.5");
    // A total that is no number is treated as missing, so the sum is used and not 0.
    row("total unreadable: computed",
        field<MerchantPayment>(pay.arg(R"(,"totalCollected":"n/a")"), [](auto &r) { return r.totalCollected; }), "107");
    // Missing commissions count as 0 in the sum, and an amount sent as text still takes part: 40 +
    // 0 + 0 = 40.
    row("total without commissions", field<MerchantPayment>(R"({"id":"p","amount":"40"})", [](auto &r) { return r.totalCollected; }), "40");
    row("platform commission: camelCase only",
        field<MerchantPayment>(R"({"id":"p","amount":10,"platform_commission":3})", [](auto &r) { return r.platformCommission; }), "0");
    // Only null lets the reader go on to the snake_case key. The lambda picks one entry, units, to
    // show that the second object was the one read.
    row("details: null falls through",
        field<MerchantPayment>(R"({"id":"p","externalDetails":null,"external_details":{"meter":"42","units":7}})",
                               [](auto &r) { return member(r.externalDetails, "units"); }),
        "7");
    // The objects differ in size so the expected text tells them apart: one entry means camelCase
    // was used, two would mean snake_case. They are not merged, which would give three.
    row("details: camelCase first",
        field<MerchantPayment>(R"({"id":"p","externalDetails":{"a":1},"external_details":{"b":2,"c":3}})",
                               [](auto &r) { return r.externalDetails; }),
        "<map:1>");
    // A value of the wrong kind ends the search. The text under externalDetails gives an absent
    // result even though external_details holds a usable object, unlike the null case above.
    row("details: text is no map",
        field<MerchantPayment>(R"({"id":"p","externalDetails":"x","external_details":{"b":2}})", [](auto &r) { return r.externalDetails; }),
        kAbsent);
    row("details: list is no map", field<MerchantPayment>(R"({"id":"p","externalDetails":[1]})", [](auto &r) { return r.externalDetails; }),
        kAbsent);
    row("reference from snake", field<MerchantPayment>(R"({"id":"p","reference_code":"R7"})", [](auto &r) { return r.referenceCode; }),
        "R7");
    row("payer name empty", field<MerchantPayment>(R"({"id":"p"})", [](auto &r) { return r.payerName; }), "");
    // The payer name defaults to empty text while the phone stays absent, so code that uses the
    // phone must check that it has a value.
    row("payer phone absent", field<MerchantPayment>(R"({"id":"p"})", [](auto &r) { return r.payerPhone; }), kAbsent);
    // Text is accepted as a boolean whatever its letter case, so "TRUE" counts as true.
    row("sells tickets as text", field<MerchantPayment>(R"({"id":"p","sells_tickets":"TRUE"})", [](auto &r) { return r.sellsTickets; }),
        "true");
    row("payment currency", field<MerchantPayment>(R"({"id":"p"})", [](auto &r) { return r.currency; }), "SSP");
    row("label from snake", field<MerchantPayment>(R"({"id":"p","integration_label":"Power"})", [](auto &r) { return r.integrationLabel; }),
        "Power");

    // A withdrawal may have no code, and that stays distinct from an empty one. WithdrawalRequest
    // below differs: its missing code becomes empty text.
    row("withdrawal without code", field<MerchantWithdrawal>(R"({"id":"w"})", [](auto &r) { return r.code; }), kAbsent);
    row("withdrawal code", field<MerchantWithdrawal>(R"({"id":"w","code":123456})", [](auto &r) { return r.code; }), "123456");
    row("withdrawal currency", field<MerchantWithdrawal>(R"({"id":"w"})", [](auto &r) { return r.currency; }), "SSP");
    // Spaces around a number sent as text are ignored, so " 250 " reads as 250.
    row("withdrawal amount text", field<MerchantWithdrawal>(R"({"id":"w","amount":" 250 "})", [](auto &r) { return r.amount; }), "250");
    row("invoice sent as number",
        field<MerchantWithdrawal>(R"({"id":"w","invoice_email_sent":1})", [](auto &r) { return r.invoiceEmailSent; }), "true");
    row("completed at",
        field<MerchantWithdrawal>(R"({"id":"w","completed_at":"2025-02-03T04:05:06Z"})", [](auto &r) { return r.completedAt; }),
        "2025-02-03T04:05:06.000Z");
    row("redeemed by from snake",
        field<MerchantWithdrawal>(R"({"id":"w","redeemed_by_name":"Deng"})", [](auto &r) { return r.redeemedByName; }), "Deng");

    row("request without code", field<WithdrawalRequest>(R"({"id":"r"})", [](auto &r) { return r.code; }), "");
    // PENDING only fills a gap. The next row shows that a status that was sent is kept.
    row("request status", field<WithdrawalRequest>(R"({"id":"r"})", [](auto &r) { return r.status; }), "PENDING");
    row("request status kept", field<WithdrawalRequest>(R"({"id":"r","status":"REDEEMED"})", [](auto &r) { return r.status; }), "REDEEMED");

    row("merchant: rate as text", field<Merchant>(R"({"id":"m","commission_rate":"2.5"})", [](auto &r) { return r.commissionRate; }),
        "2.5");
    row("merchant: active", field<Merchant>(R"({"id":"m"})", [](auto &r) { return r.isActive; }), "true");
    row("merchant: pay id absent", field<Merchant>(R"({"id":"m"})", [](auto &r) { return r.payId; }), kAbsent);
    // A pay id sent as a JSON number is turned into text, and must come out as plain digits.
    row("merchant: pay id number", field<Merchant>(R"({"id":"m","pay_id":1234567})", [](auto &r) { return r.payId; }), "1234567");
    // A balance has no required id, so an element holding nothing but its balance is accepted.
    row("merchant: balances",
        field<Merchant>(R"({"id":"m","balances":[{"balance":"12"}]})", [](auto &r) { return r.balances.at(0).balance; }), "12");
    // MerchantBalance does not read total_in, so the 5 is ignored and the default 0 remains.
    row("balance: camelCase only", field<MerchantBalance>(R"({"total_in":5})", [](auto &r) { return r.totalIn; }), "0");
    row("balance: currency", field<MerchantBalance>(R"({})", [](auto &r) { return r.currency; }), "SSP");
    // MerchantDetail has no nested merchant object in its JSON. The shop's own members sit beside
    // the payments and withdrawals lists, and the merchant is read from that same outer object.
    row("detail: merchant from the same object",
        field<MerchantDetail>(R"({"id":"m","name":"Kiir Shop"})", [](auto &r) { return r.merchant.name; }), "Kiir Shop");
    row("detail: withdrawals",
        field<MerchantDetail>(R"({"id":"m","withdrawals":[{"id":"w","amount":5}]})", [](auto &r) { return r.withdrawals.at(0).amount; }),
        "5");
    row("detail: no payments", field<MerchantDetail>(R"({"id":"m"})", [](auto &r) { return r.payments.size(); }), "0");

    // Merchant above accepts pay_id, but MyShop does not. Here the value is ignored and the member
    // is empty text, not absent.
    row("my shop: pay id camelCase only", field<MyShop>(R"({"id":"s","pay_id":"1234567"})", [](auto &r) { return r.payId; }), "");
    row("my shop: links",
        field<MyShop>(R"({"id":"s","links":[{"organizationId":"o","commissionRate":3}]})",
                      [](auto &r) { return r.links.at(0).commissionRate; }),
        "3");
    row("link: active", field<MerchantOrgLink>(R"({"organizationId":"o"})", [](auto &r) { return r.isActive; }), "true");
    // Counts lose their fraction even when sent as text: "9.99" gives 9, not 10.
    row("link: counts cut",
        field<MerchantOrgLink>(R"({"organizationId":"o","paymentCount":"9.99"})", [](auto &r) { return r.paymentCount; }), "9");
    row("link: name empty", field<MerchantOrgLink>(R"({"organizationId":"o"})", [](auto &r) { return r.organizationName; }), "");
    // A date without a time is taken as midnight UTC.
    row("link: linked at", field<MerchantOrgLink>(R"({"organizationId":"o","linkedAt":"2025-03-01"})", [](auto &r) { return r.linkedAt; }),
        "2025-03-01T00:00:00.000Z");

    row("verify: no amount", field<MerchantVerifyResult>(R"({"valid":true})", [](auto &r) { return r.amount; }), kAbsent);
    row("verify: no currency", field<MerchantVerifyResult>(R"({"valid":true})", [](auto &r) { return r.currency; }), kAbsent);
    // Zero is a real amount and must stay distinct from the absent one two rows up, so a check for
    // presence cannot be replaced by a check for non-zero.
    row("verify: amount zero kept", field<MerchantVerifyResult>(R"({"amount":0})", [](auto &r) { return r.amount; }), "0");
    // Without a valid flag the result counts as not valid, so an empty reply never passes as a
    // successful check.
    row("verify: invalid by default", field<MerchantVerifyResult>(R"({})", [](auto &r) { return r.valid; }), "false");
    row("verify: camelCase only", field<MerchantVerifyResult>(R"({"redeemed_by_name":"x"})", [](auto &r) { return r.redeemedByName; }),
        kAbsent);

    // Here snake_case wins when both spellings are present, the opposite of the external details
    // of MerchantPayment. Swapping the order would give B.
    row("link request: snake first",
        field<MerchantLinkRequest>(R"({"id":"l","organization_name":"A","organizationName":"B"})",
                                   [](auto &r) { return r.organizationName; }),
        "A");
    // The camelCase spelling still works when the snake_case one is missing.
    row("link request: rate camelCase",
        field<MerchantLinkRequest>(R"({"id":"l","commissionRate":2})", [](auto &r) { return r.commissionRate; }), "2");
    row("link request: photo",
        field<MerchantLinkRequest>(R"({"id":"l","contactIdPhoto":"id.jpg"})", [](auto &r) { return r.contactIdPhoto; }), "id.jpg");
    row("sent request: merchant name empty",
        field<SentLinkRequest>(R"({"id":"l","merchantId":"m"})", [](auto &r) { return r.merchantName; }), "");
    // This row sends merchant_id and the one before it merchantId, so between them they need both
    // spellings of the required shop id to be accepted.
    row("sent request: pay id absent", field<SentLinkRequest>(R"({"id":"l","merchant_id":"m"})", [](auto &r) { return r.payId; }), kAbsent);

    // The label has a readable default, so a connector sent without one still has text to show for
    // its account field.
    row("connector: label default", field<BillConnector>(R"({"key":"k"})", [](auto &r) { return r.accountFieldLabel; }),
        "Account Reference");
    row("connector: label given",
        field<BillConnector>(R"({"key":"k","accountFieldLabel":"Meter"})", [](auto &r) { return r.accountFieldLabel; }), "Meter");
    row("bill: snake ref wins",
        field<BillPayment>(R"({"id":"b","external_account_ref":"S","externalAccountRef":"C"})",
                           [](auto &r) { return r.externalAccountRef; }),
        "S");
    row("bill: labels empty", field<BillPayment>(R"({"id":"b"})", [](auto &r) { return r.integrationLabel; }), "");
    // BillPayment prefers external_details, while MerchantPayment prefers externalDetails. Reading
    // testMode shows which object was chosen, because the other one has no such entry.
    row("bill: details snake first",
        field<BillPayment>(R"({"id":"b","external_details":{"testMode":true},"externalDetails":{"a":1,"b":2}})",
                           [](auto &r) { return member(r.externalDetails, "testMode"); }),
        "true");
    // Null in the preferred key passes on to the other spelling, whose two entries give the
    // expected map of 2.
    row("bill: details null falls through",
        field<BillPayment>(R"({"id":"b","external_details":null,"externalDetails":{"a":1,"b":2}})",
                           [](auto &r) { return r.externalDetails; }),
        "<map:2>");
    row("bill: details text", field<BillPayment>(R"({"id":"b","external_details":"ok"})", [](auto &r) { return r.externalDetails; }),
        kAbsent);

    // An agency with a missing or empty id is dropped without an error. Of the four elements "a"
    // and "d" stay, which gives 2, and "d" stays although it has no name.
    row("peer: agencies without id dropped",
        field<PeerCompany>(R"({"id":"p","sharedAgencies":[{"id":"a","name":"A"},{"id":"","name":"B"},{"name":"C"},{"id":"d"}]})",
                           [](auto &r) { return r.sharedAgencies.size(); }),
        "2");
    // Positions count after dropping. X has no id and goes, leaving a at 0 and b at 1, so position
    // 1 is named B.
    row("peer: agencies keep order",
        field<PeerCompany>(R"({"id":"p","sharedAgencies":[{"name":"X"},{"id":"a"},{"id":"b","name":"B"}]})",
                           [](auto &r) { return r.sharedAgencies.at(1).name; }),
        "B");
    row("peer: agency id from number",
        field<PeerCompany>(R"({"id":"p","sharedAgencies":[{"id":7}]})", [](auto &r) { return r.sharedAgencies.at(0).id; }), "7");
    row("peer: pay id empty", field<PeerCompany>(R"({"id":"p"})", [](auto &r) { return r.payId; }), "");
    // SharedAgency does not refuse a missing id when read alone; it gives empty text. The dropping
    // seen above belongs to reading the list in PeerCompany.
    row("agency: id not required", field<SharedAgency>(R"({"name":"N"})", [](auto &r) { return r.id; }), "");
    row("send: defaults", field<SendMoneyResult>(R"({})", [](auto &r) { return r.currency; }), "SSP");
    row("send: fee", field<SendMoneyResult>(R"({"fee":"1.5"})", [](auto &r) { return r.fee; }), "1.5");
    row("send: reference empty", field<SendMoneyResult>(R"({})", [](auto &r) { return r.referenceCode; }), "");
  }
  void fields() { checkField(); }

  void failures_data() {
    failureColumns();
    QTest::newRow("payment without id") << "MerchantPayment"
                                        << R"({"amount":1})"
                                        << "MerchantPayment.id";
    QTest::newRow("withdrawal without id") << "MerchantWithdrawal"
                                           << R"({"code":"1"})"
                                           << "MerchantWithdrawal.id";
    // A null id is refused just like a missing one.
    QTest::newRow("request with null id") << "WithdrawalRequest"
                                          << R"({"id":null})"
                                          << "WithdrawalRequest.id";
    // The input is valid JSON but a bare text, so there is no member to blame and the error names
    // the type alone.
    QTest::newRow("payment not an object") << "MerchantPayment"
                                           << R"("p1")"
                                           << "MerchantPayment";
    QTest::newRow("merchant without id") << "Merchant"
                                         << R"({"name":"m"})"
                                         << "Merchant.id";
    QTest::newRow("merchant balances as object") << "Merchant"
                                                 << R"({"id":"m","balances":{}})"
                                                 << "Merchant.balances";
    // The error names Merchant and not MerchantDetail, because the id is required by the merchant
    // read from the same object.
    QTest::newRow("detail without id") << "MerchantDetail"
                                       << R"({"payments":[]})"
                                       << "Merchant.id";
    // A single object is not accepted in place of a one-element list, even when it looks like a
    // payment.
    QTest::newRow("detail payments as object") << "MerchantDetail"
                                               << R"({"id":"m","payments":{"id":"p"}})"
                                               << "MerchantDetail.payments";
    // An element that is an object but lacks a member is reported under its own type, without the
    // list name or position.
    QTest::newRow("detail bad payment") << "MerchantDetail"
                                        << R"({"id":"m","payments":[{"amount":1}]})"
                                        << "MerchantPayment.id";
    QTest::newRow("my shop without id") << "MyShop"
                                        << R"({"name":"n","payId":"1"})"
                                        << "MyShop.id";
    // An element that is not an object, null included, is reported by the list's name and its
    // position, counted from 0.
    QTest::newRow("my shop link element") << "MyShop"
                                          << R"({"id":"s","links":[null]})"
                                          << "MyShop.links[0]";
    // The link reads its organization id in camelCase only, so organization_id counts as missing.
    QTest::newRow("link without organization") << "MerchantOrgLink"
                                               << R"({"organization_id":"o"})"
                                               << "MerchantOrgLink.organizationId";
    QTest::newRow("link request without id") << "MerchantLinkRequest"
                                             << R"({})"
                                             << "MerchantLinkRequest.id";
    QTest::newRow("sent request without shop") << "SentLinkRequest"
                                               << R"({"id":"l"})"
                                               << "SentLinkRequest.merchantId";
    // The shop id is present here, so the error can only be about the request's own id. The row
    // before it does the reverse.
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
    // Only objects without an id are dropped from the agencies. An element of another kind makes
    // the whole company fail.
    QTest::newRow("peer agency as text") << "PeerCompany"
                                         << R"({"id":"p","sharedAgencies":["a"]})"
                                         << "PeerCompany.sharedAgencies[0]";
    // An empty object is enough for SendMoneyResult, as the field rows show, so the refusal left
    // to check is input that is no object.
    QTest::newRow("send result not an object") << "SendMoneyResult"
                                               << R"([])"
                                               << "SendMoneyResult";
  }
  void failures() { checkFailure(readers); }

  // The receipt lists the details in the server's order.
  void externalDetailsKeepOrder() {
    // The keys are deliberately out of alphabetical order. A map that sorts its keys would give
    // alpha, mid, zeta and fail the comparison.
    const auto p = MerchantPayment::fromJson(Json::parse(R"({"id":"p","externalDetails":{"zeta":1,"alpha":"a","mid":true}})"));
    // QVERIFY leaves the test on failure, so the loop below does not dereference missing details.
    QVERIFY(p.externalDetails);
    QStringList keys;
    for (auto it = p.externalDetails->begin(); it != p.externalDetails->end(); ++it) keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList{"zeta", "alpha", "mid"}));
  }
};

// The tests need no window system, so a QCoreApplication is enough. The generated moc code is
// included after the class because it needs the class definition.
QTEST_GUILESS_MAIN(TestMerchantRecords)
#include "tst_merchant_records.moc"
