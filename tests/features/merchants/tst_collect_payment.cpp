/*
 * Drives the page state directly, with no window, through signing in, loading the merchants,
 * filling the form, collecting and printing. Each test builds its own FakeBackend and a Page on
 * top of it, so nothing carries over between tests. Replies are registered on the backend before
 * the call that needs them, and the requests it records show what was sent or held back. An
 * admin's collect posts at once, while an agent's waits for the PIN dialog. After a payment the
 * fake printer counts the receipts, and the snack bar holds the message the user would read.
 */
#include "core/screen/snack_bar_service.h"
#include "fake_receipt_printer.h"
#include "features/merchants/collect_payment_screen_state.h"
#include "signed_in.h"

#include <QtTest>

// The collect-payment page's state against a fake backend: the checks and their order, the
// commission preview, the PIN for staff, the result, the one print of a ticket.
namespace {

// One merchant for each case: selling tickets, inactive, an account field with lookup, and a zero
// rate with an account field but no lookup. The order matters, as the bus company, being first, is
// the one previewed when nobody is chosen. Free Shop has no Pay ID, which its picker label shows.
const Json kMerchants = Json::array({
    {{"id", "m-bus"}, {"name", "Nile Star Bus Company"}, {"payId", "2984637"}, {"commissionRate", 2.5}, {"sellsTickets", true}},
    {{"id", "m-shut"}, {"name", "Closed Shop"}, {"isActive", false}, {"commissionRate", 9}},
    {{"id", "m-power"},
     {"name", "Equator Power Prepaid"},
     {"payId", "8143920"},
     {"commissionRate", 1},
     {"accountFieldLabel", "Meter Number"},
     {"supportsLookup", true}},
    {{"id", "m-free"}, {"name", "Free Shop"}, {"commissionRate", 0}, {"accountFieldLabel", "Card"}},
});

// The server's answer to a payment. The amount is 150 whatever the form sent, so result checks
// follow the reply and not the input. The tickets flag sets both sellsTickets and the code,
// TK-0001 or MP-0001, and the print claim's path is built from that code.
Json payment(const char *merchantId, bool tickets, double commission = 4, double platform = 0) {
  return {{"id", "p1"},
          {"merchantId", merchantId},
          {"referenceCode", tickets ? "TK-0001" : "MP-0001"},
          {"payerName", "Ana"},
          {"amount", 150},
          {"currency", "SSP"},
          {"commission", commission},
          {"platformCommission", platform},
          {"sellsTickets", tickets}};
}

// Narrowed to the merchant paths, so that requests made by signing in do not disturb the counts.
std::vector<FakeBackend::Request> merchantRequests(const FakeBackend &b) { return requestsUnder(b, "/merchants"); }

// A signed-in page with its printer. The backend is the caller's, declared before the Page in each
// test, so it outlives it.
struct Page {
  Page(FakeBackend &backend, const char *role) : session(backend, userJson(role)), printer(session.t) {
    // Only the default list: a test may register another reply for the same path, as long as it
    // does so before open().
    backend.onData("GET", "/merchants", kMerchants);
  }
  // Signs in before the state gets its container, then loads. True means that loading has ended,
  // not that it succeeded, so a test that cares also checks error().
  bool open() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.load();
    return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
  }
  SnackBarService &snacks() { return session.t.container.read(snackBarProvider); }
  // fills the form for the bus company
  void fillBus(const QString &amount = QStringLiteral("150")) {
    state.selectMerchant("m-bus");
    // The blanks are there to be trimmed: the posted body must read "Ana".
    state.setPayerName(" Ana ");
    state.setAmount(amount);
  }
  // The wait's own result is dropped and the state asked again, so the answer is the page's
  // condition at the moment of return.
  bool resultShown() {
    (void)QTest::qWaitFor([this] { return state.hasResult(); }, 5000);
    return state.hasResult();
  }
  // True at once when no print is running, so it tells something only after printReceipt has been
  // called.
  bool printingDone() {
    (void)QTest::qWaitFor([this] { return !state.printing(); }, 5000);
    return !state.printing();
  }

  // The order of these members matters. The printer is built from the session, so the session
  // comes first; the state comes last and is therefore destroyed first, while the container it
  // uses still exists.
  SignedIn session;
  FakeReceiptPrinter printer;
  CollectPaymentScreenState state;
};

}  // namespace

class TestCollectPayment : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void pickerOffersActiveMerchantsAndFinds() {
    FakeBackend backend;
    Page p(backend, "ADMIN");
    QVERIFY(p.open());
    QVERIFY(p.state.hasMerchants());
    // The labels offered for a typed text, in the picker's order.
    const auto labels = [&](const QString &typed) {
      QStringList out;
      for (const auto &e : p.state.merchantEntries(typed)) out << e.toMap().value("label").toString();
      return out;
    };
    // The Pay ID is grouped for reading, 2984637 as 298 4637. Without one the label is the bare
    // name, and the inactive shop is left out.
    QCOMPARE(labels(""), QStringList({"Nile Star Bus Company — 298 4637", "Equator Power Prepaid — 814 3920", "Free Shop"}));
    // Blanks around the text and its case make no difference.
    QCOMPARE(labels("  nile "), QStringList({"Nile Star Bus Company — 298 4637"}));
    // A Pay ID typed with its gap still finds the merchant, although the list holds it without
    // one.
    QCOMPARE(labels("814 3920"), QStringList({"Equator Power Prepaid — 814 3920"}));
    QCOMPARE(labels("closed"), QStringList());
  }

  void onlyInactiveMerchantsIsNoMerchants() {
    FakeBackend backend;
    Page p(backend, "ADMIN");
    // Takes the place of the list the Page constructor registered, hence before open().
    backend.onData("GET", "/merchants", Json::array({{{"id", "m1"}, {"isActive", false}}}));
    QVERIFY(p.open());
    QVERIFY(!p.state.hasMerchants());
    // Having no active merchant is an empty page and not a failed load.
    QCOMPARE(p.state.error(), QString());
  }

  // The preview follows the chosen (or else the first) merchant, the amount and the currency.
  void preview_data() {
    QTest::addColumn<QString>("merchant");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("commission");
    QTest::addColumn<QString>("total");
    // 2.5% of 150 is 3.75, shown as 4; the total of 153.75 is shown as 154.
    QTest::newRow("halves away from zero") << "m-bus"
                                           << "150"
                                           << "SSP"
                                           << "Commission (2.5%): SSP 4"
                                           << "Total to collect from customer: SSP 154";
    // An empty id chooses nobody, so the rate is that of the list's first merchant. The blanks
    // around the amount are ignored.
    QTest::newRow("nobody chosen: the first merchant") << ""
                                                       << " 150 "
                                                       << "USD"
                                                       << "Commission (2.5%): USD 4"
                                                       << "Total to collect from customer: USD 154";
    // 1% of 1234.5 is 12.345, shown as 12, and the sum of 1246.845 is shown as 1247.
    QTest::newRow("whole rate written with a decimal") << "m-power"
                                                       << "1234.5"
                                                       << "SSP"
                                                       << "Commission (1.0%): SSP 12"
                                                       << "Total to collect from customer: SSP 1247";
    // With no commission there is nothing to add, so both lines are empty, even though the amount
    // is valid.
    QTest::newRow("rate 0") << "m-free"
                            << "150"
                            << "SSP"
                            << ""
                            << "";
    QTest::newRow("amount 0") << "m-bus"
                              << "0"
                              << "SSP"
                              << ""
                              << "";
    QTest::newRow("thousands comma") << "m-bus"
                                     << "1,000"
                                     << "SSP"
                                     << ""
                                     << "";
    // A number parser may accept the words NaN and Infinity; neither may lead to a preview.
    QTest::newRow("NaN") << "m-bus"
                         << "NaN"
                         << "SSP"
                         << ""
                         << "";
    QTest::newRow("Infinity") << "m-bus"
                              << "Infinity"
                              << "SSP"
                              << ""
                              << "";
  }
  void preview() {
    QFETCH(QString, merchant);
    QFETCH(QString, amount);
    QFETCH(QString, currency);
    QFETCH(QString, commission);
    QFETCH(QString, total);
    FakeBackend backend;
    Page p(backend, "ADMIN");
    QVERIFY(p.open());
    p.state.selectMerchant(merchant);
    p.state.setCurrency(currency);
    p.state.setAmount(amount);
    QCOMPARE(p.state.previewCommission(), commission);
    QCOMPARE(p.state.previewTotal(), total);
  }

  // The checks in their order; each stops before anything is sent.
  void refusals_data() {
    QTest::addColumn<QString>("merchant");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("error");
    const QString amountMessage = QStringLiteral("A valid amount greater than 0 is required");
    // Merchant and amount are both wrong here, so the message proves which check comes first.
    QTest::newRow("no merchant, before a bad amount") << ""
                                                      << "abc"
                                                      << ""
                                                      << "Select a merchant";
    QTest::newRow("empty amount") << "m-bus"
                                  << "  "
                                  << "" << amountMessage;
    QTest::newRow("thousands comma") << "m-bus"
                                     << "1,000"
                                     << "" << amountMessage;
    QTest::newRow("NaN") << "m-bus"
                         << "NaN"
                         << "" << amountMessage;
    QTest::newRow("Infinity") << "m-bus"
                              << "Infinity"
                              << "" << amountMessage;
    QTest::newRow("negative") << "m-bus"
                              << "-5"
                              << "" << amountMessage;
    QTest::newRow("zero") << "m-bus"
                          << "0"
                          << "" << amountMessage;
    // The account is missing too, yet the amount is what gets reported.
    QTest::newRow("amount checked before the account") << "m-power"
                                                       << "0"
                                                       << "" << amountMessage;
    // Blanks count as no account, and the message takes the field's name from the merchant's
    // accountFieldLabel.
    QTest::newRow("account of blanks") << "m-power"
                                       << "50"
                                       << "   "
                                       << "Enter the Meter Number";
  }
  void refusals() {
    QFETCH(QString, merchant);
    QFETCH(QString, amount);
    QFETCH(QString, account);
    QFETCH(QString, error);
    FakeBackend backend;
    Page p(backend, "MANAGER");
    QVERIFY(p.open());
    // Forgets the requests of signing in and loading, so that the count of zero below speaks for
    // collect() alone.
    backend.clearRequests();
    p.state.selectMerchant(merchant);
    p.state.setAmount(amount);
    p.state.setAccountRef(account);
    p.state.collect();
    QCOMPARE(p.state.formError(), error);
    // A manager is signed in, and a failed check must end the collect before any PIN is asked for.
    QVERIFY(!p.state.pinDialog()->isOpen());
    // Gives a request sent by mistake time to reach the backend; counting at once could miss it.
    QTest::qWait(20);
    QCOMPARE(backend.count(), 0);
  }

  void staffConfirmWithThePinAndCancelRecordsNothing() {
    FakeBackend backend;
    Page p(backend, "AGENT");
    // A successful reply stands ready, so if cancelling still sent the payment, a result would
    // appear and the test would fail.
    backend.onData("POST", "/merchants/m-bus/payments", payment("m-bus", true));
    QVERIFY(p.open());
    p.fillBus("150.4");
    p.state.collect();
    auto *pin = p.state.pinDialog();
    QVERIFY(pin->isOpen());
    QCOMPARE(pin->title(), QStringLiteral("Confirm Collection"));
    // The question shows the amount rounded, 150 for 150.4, while the body checked at the end
    // carries 150.4.
    QCOMPARE(pin->message(), QStringLiteral("Collect SSP 150 for Nile Star Bus Company?"));
    pin->cancel();
    QVERIFY(!pin->isOpen());
    QTest::qWait(20);
    QVERIFY(merchantRequests(backend).size() == 1);  // the list only
    QVERIFY(!p.state.hasResult());

    // a refusal stays inside the dialog; the form keeps its inputs
    backend.onJson("POST", "/merchants/m-bus/payments", 400, {{"success", false}, {"message", "Incorrect PIN"}});
    // Collecting again after the cancel reopens the same dialog, so the pointer taken above stays
    // in use.
    p.state.collect();
    pin->setPin("9999");
    pin->submit();
    QTRY_COMPARE(pin->error(), QStringLiteral("Incorrect PIN"));
    QVERIFY(pin->isOpen());
    QCOMPARE(p.state.formError(), QString());
    QCOMPARE(p.state.amount(), QStringLiteral("150.4"));

    // Replaces the refusal. The dialog is still open, so the right PIN is submitted without
    // another collect().
    backend.onData("POST", "/merchants/m-bus/payments", payment("m-bus", true));
    pin->setPin("1234");
    pin->submit();
    QVERIFY(p.resultShown());
    QTRY_VERIFY(!pin->isOpen());
    // The PIN travels in the payment request itself. The payer's name is trimmed, and no key is
    // sent for the empty notes or for an account this merchant does not ask for.
    QCOMPARE(QString::fromStdString(backend.last("/merchants/m-bus/payments").body),
             QStringLiteral(R"({"payerName":"Ana","amount":150.4,"currency":"SSP","pin":"1234"})"));
  }

  void adminCollectsWithoutPinAndSeesARefusalInTheForm() {
    FakeBackend backend;
    Page p(backend, "ADMIN");
    backend.onJson("POST", "/merchants/m-power/payments", 400, {{"success", false}, {"message", "Meter not found"}});
    QVERIFY(p.open());
    p.state.selectMerchant("m-power");
    p.state.setAccountRef(" 0455 ");
    p.state.setAmount("50");
    p.state.setNotes("  token ");
    p.state.collect();
    QVERIFY(!p.state.pinDialog()->isOpen());
    // With no dialog to hold it, the refusal appears in the form, and submitting() must be false
    // again so that the user can retry.
    QTRY_COMPARE(p.state.formError(), QStringLiteral("Meter not found"));
    QVERIFY(!p.state.submitting());
    // The field keeps its blanks as typed; only the value sent is trimmed.
    QCOMPARE(p.state.accountRef(), QStringLiteral(" 0455 "));
    // An empty payer name is still sent, unlike empty notes, and there is no pin key because no
    // PIN was asked for.
    QCOMPARE(QString::fromStdString(backend.last("/merchants/m-power/payments").body),
             QStringLiteral(R"({"payerName":"","accountRef":"0455","amount":50.0,"currency":"SSP","notes":"token"})"));
  }

  // What the result view shows, from the reply; a merchant id that names nobody falls back to the
  // merchant chosen, never to another shop.
  void resultView() {
    // resultOf is static and works from the reply and a merchant name alone, so these cases need
    // neither a backend nor a page.
    const auto ticket = CollectPaymentScreenState::resultOf(MerchantPayment::fromJson(payment("m-bus", true, 3.75, 1.25)),
                                                            QStringLiteral("Nile Star Bus Company"));
    QCOMPARE(ticket.forLine, QStringLiteral("for Nile Star Bus Company"));
    QCOMPARE(ticket.code, QStringLiteral("TK-0001"));
    QCOMPARE(ticket.hint, QStringLiteral("Show this QR to redeem your ticket"));
    QVERIFY(ticket.showQr);
    QCOMPARE(ticket.amountLine, QStringLiteral("SSP 150"));
    QVERIFY(ticket.showBreakdown);
    // Both commissions are shown as one: 3.75 and 1.25 make 5, and with the amount of 150 the
    // total is 155.
    QCOMPARE(ticket.commissionLine, QStringLiteral("SSP 5"));
    QCOMPARE(ticket.totalLine, QStringLiteral("SSP 155"));
    QCOMPARE(ticket.payerLine, QStringLiteral("Payer: Ana"));

    // With both commissions at zero the breakdown is hidden, and a reply without tickets shows no
    // QR code.
    Json plain = payment("m-shop", false, 0, 0);
    plain["payerName"] = "";
    const auto noCommission = CollectPaymentScreenState::resultOf(MerchantPayment::fromJson(plain), "Shop");
    QVERIFY(!noCommission.showBreakdown);
    QVERIFY(!noCommission.showQr);
    QCOMPARE(noCommission.hint, QStringLiteral("Give this reference code to the customer"));
    QCOMPARE(noCommission.payerLine, QStringLiteral("Payer: "));

    Json bill = payment("m-power", false);
    bill["externalProductRef"] = "TOKEN 1234-5678";
    bill["externalAccountRef"] = "0455";
    bill["integrationLabel"] = "Equator Power Prepaid";
    bill["externalDetails"] = Json::parse(R"({"units":42.5,"holder":"Deng Garang","paid":true})");
    const auto integration = CollectPaymentScreenState::resultOf(MerchantPayment::fromJson(bill), "Equator Power Prepaid");
    // The product reference from the integration takes the place of the payment's own code,
    // MP-0001.
    QCOMPARE(integration.code, QStringLiteral("TOKEN 1234-5678"));
    QCOMPARE(integration.integrationLine, QStringLiteral("Equator Power Prepaid — Account: 0455"));
    QCOMPARE(integration.hint, QStringLiteral("Give this code to the customer"));
    QStringList details;
    for (const auto &d : integration.details) details << d.label + "=" + d.value;
    // Numbers and booleans become plain text, and the rows keep the order of the reply, which is
    // not alphabetical.
    QCOMPARE(details, QStringList({"units=42.5", "holder=Deng Garang", "paid=true"}));
  }

  void resultNamesTheChosenMerchantWhenTheReplyNamesNone() {
    FakeBackend backend;
    Page p(backend, "ADMIN");
    // The reply names a merchant that is not in the list, so the name has to come from the one
    // chosen in the form.
    backend.onData("POST", "/merchants/m-power/payments", payment("someone-else", false));
    QVERIFY(p.open());
    p.state.selectMerchant("m-power");
    p.state.setAccountRef("0455");
    p.state.setAmount("50");
    p.state.collect();
    QVERIFY(p.resultShown());
    QCOMPARE(p.state.result().forLine, QStringLiteral("for Equator Power Prepaid"));
    p.state.printReceipt(&p.state);
    QVERIFY(p.printingDone());
    QCOMPARE(p.printer.printed(), 1);
    QVERIFY(p.printer.transport->written.last().second.contains("Equator Power Prepaid"));
    // Nile Star is first in the list, so falling back to the first merchant, as the preview does,
    // would show up here.
    QVERIFY(!p.printer.transport->written.last().second.contains("Nile Star"));
  }

  // A ticket prints once: the claim comes first; a refused claim (also success false in a 200
  // reply) prints nothing and reads "Already Printed". Other receipts print as often as asked.
  void ticketPrintsOnce_data() {
    QTest::addColumn<bool>("tickets");
    QTest::addColumn<int>("claimStatus");
    QTest::addColumn<QByteArray>("claimReply");
    QTest::addColumn<int>("printed");
    QTest::addColumn<QString>("buttonAfter");
    QTest::addColumn<QString>("bar");
    QTest::newRow("granted") << true << 200 << QByteArray(R"({"success":true})") << 1 << "Already Printed"
                             << "Receipt printed";
    // The HTTP status alone does not grant a print: success false in the body refuses it, and the
    // server's message goes to the snack bar.
    QTest::newRow("refused in a 200 reply") << true << 200 << QByteArray(R"({"success":false,"message":"Ticket already printed"})") << 0
                                            << "Already Printed"
                                            << "Ticket already printed";
    QTest::newRow("refused with an error status")
        << true << 409 << QByteArray(R"({"success":false,"message":"Already printed"})") << 0 << "Already Printed"
        << "Already printed";
    // The claim would fail with a 500 if it were made; the receipt printing all the same shows
    // that it was not.
    QTest::newRow("no ticket: no claim") << false << 500 << QByteArray() << 1 << "Print Receipt"
                                         << "Receipt printed";
  }
  void ticketPrintsOnce() {
    QFETCH(bool, tickets);
    QFETCH(int, claimStatus);
    QFETCH(QByteArray, claimReply);
    QFETCH(int, printed);
    QFETCH(QString, buttonAfter);
    QFETCH(QString, bar);
    FakeBackend backend;
    Page p(backend, "ADMIN");
    backend.onData("POST", "/merchants/m-bus/payments", payment("m-bus", tickets));
    // The path carries the code the payment reply gives, so it has to match the one payment()
    // chose for the same flag.
    backend.on("POST", std::string("/merchants/verify/") + (tickets ? "TK-0001" : "MP-0001") + "/print",
               FakeBackend::Reply{claimStatus, claimReply.toStdString()});
    QVERIFY(p.open());
    p.fillBus();
    p.state.collect();
    QVERIFY(p.resultShown());
    QCOMPARE(p.state.printText(), QStringLiteral("Print Receipt"));
    p.state.printReceipt(&p.state);
    // Checked before the event loop runs again, so the claim cannot have been answered yet.
    if (tickets) QVERIFY(p.state.printing() && !p.state.printEnabled());  // while the claim is out
    QVERIFY(p.printingDone());
    QCOMPARE(p.printer.printed(), printed);
    QCOMPARE(p.state.printText(), buttonAfter);
    QCOMPARE(p.snacks().text(), bar);
    QCOMPARE(p.snacks().toneName(), bar == "Receipt printed" ? QStringLiteral("success") : QStringLiteral("failure"));
    QCOMPARE(int(requestsUnder(backend, "/merchants/verify").size()), tickets ? 1 : 0);
    p.state.printReceipt(&p.state);  // "Already Printed" is disabled; any other receipt prints again
    QVERIFY(p.printingDone());
    // A second call adds nothing for a ticket, which stays at 1 if granted and 0 if refused, while
    // an ordinary receipt reaches 2.
    QCOMPARE(p.printer.printed(), tickets ? printed : 2);
    QCOMPARE(int(requestsUnder(backend, "/merchants/verify").size()), tickets ? 1 : 0);
  }

  // A ticket whose code the printer refuses (a control character in it) is refused before its one
  // print is claimed, and its result draws no QR code of it.
  void aTicketThePrinterRefusesSpendsNoClaim() {
    FakeBackend backend;
    Page p(backend, "ADMIN");
    Json paid = payment("m-bus", true);
    // Three control characters inside the code; the message below shows each of them as a question
    // mark.
    paid["referenceCode"] = "TK\u0010\u0014\u0001-12";
    backend.onData("POST", "/merchants/m-bus/payments", paid);
    QVERIFY(p.open());
    p.fillBus();
    p.state.collect();
    QVERIFY(p.resultShown());
    QVERIFY(!p.state.result().showQr);
    p.state.printReceipt(&p.state);
    QVERIFY(p.printingDone());
    QCOMPARE(p.printer.printed(), 0);
    // The order is the point: the code is checked before the claim, because a claim made for a
    // ticket that cannot print would use up its only print.
    QCOMPARE(int(requestsUnder(backend, "/merchants/verify").size()), 0);
    QCOMPARE(p.snacks().text(), QStringLiteral("Print failed: The QR code data contains control characters: \"TK??"
                                               "?-12\""));
    QCOMPARE(p.state.printText(), QStringLiteral("Print Receipt"));  // the print is not spent
  }

  void aClaimEndingAfterCollectAnotherLeavesTheNextPaymentUnprinted() {
    FakeBackend backend;
    Page p(backend, "ADMIN");
    backend.onData("POST", "/merchants/m-bus/payments", payment("m-bus", true));
    backend.on("POST", "/merchants/verify/TK-0001/print", FakeBackend::Reply{200, R"({"success":true})", "application/json", 300});
    QVERIFY(p.open());
    p.fillBus();
    p.state.collect();
    QVERIFY(p.resultShown());
    // Not waited for: the claim must still be unanswered when the form is started anew.
    p.state.printReceipt(&p.state);
    p.state.setCurrency("USD");
    // Clears the result and the typed fields but keeps the merchant and the currency, ready for
    // the next customer.
    p.state.startAnother();
    QVERIFY(!p.state.hasResult());
    QCOMPARE(p.state.selectedMerchantId(), QStringLiteral("m-bus"));
    QCOMPARE(p.state.currency(), QStringLiteral("USD"));
    // Joined together, the three fields are empty only if each one is.
    QCOMPARE(p.state.amount() + p.state.payerName() + p.state.notes(), QString());
    // The second payment gets the same canned reply and so the same code, TK-0001. That the button
    // is still free afterwards shows that the late claim marked the payment it was made for, and
    // not whichever result is on the page.
    p.fillBus();
    p.state.collect();
    QVERIFY(p.resultShown());
    QVERIFY(p.printingDone());
    QCOMPARE(p.printer.printed(), 1);  // the first ticket, as claimed
    QCOMPARE(p.state.printText(), QStringLiteral("Print Receipt"));
    QVERIFY(p.state.printEnabled());
  }

  void lookupAnswersOnlyTheMerchantAndAccountAsked() {
    FakeBackend backend;
    Page p(backend, "ADMIN");
    // The path holds the trimmed account number, although the form is given it with blanks.
    backend.on("GET", "/merchants/m-power/lookup-account/0455",
               FakeBackend::Reply{200, R"({"success":true,"data":{"name":"Deng Garang"}})", "application/json", 200});
    QVERIFY(p.open());
    p.state.selectMerchant("m-power");
    QVERIFY(p.state.accountShown() && p.state.verifyShown());
    QCOMPARE(p.state.accountLabel(), QStringLiteral("Meter Number *"));
    // Without an account number there is nothing to look up, so the button waits for one.
    QVERIFY(!p.state.verifyEnabled());
    p.state.setAccountRef(" 0455 ");
    QVERIFY(p.state.verifyEnabled());
    p.state.lookupAccount();
    QVERIFY(p.state.lookupRunning() && !p.state.verifyEnabled());
    QTRY_VERIFY(!p.state.lookupRunning());
    QCOMPARE(p.state.verifiedLine(), QStringLiteral("✓ Deng Garang"));
    // The name was confirmed for 0455 only, so any edit has to remove it at once.
    p.state.setAccountRef("0456");
    QCOMPARE(p.state.verifiedLine(), QString());

    // a late answer after the account number was edited is dropped
    p.state.setAccountRef("0455");
    p.state.lookupAccount();
    // Edited while the lookup is out: its answer belongs to 0455, but the field now reads 04551.
    p.state.setAccountRef("04551");
    // The running state has to end for a dropped answer too, since the verify button is disabled
    // while it lasts.
    QTRY_VERIFY(!p.state.lookupRunning());
    QCOMPARE(p.state.verifiedLine(), QString());

    // a late answer after the merchant changed is dropped
    p.state.setAccountRef("0455");
    p.state.lookupAccount();
    // Changing the merchant empties the account field, as the number belonged to the former one.
    // Free Shop has an account field but no lookup, so only the verify button goes.
    p.state.selectMerchant("m-free");
    QCOMPARE(p.state.accountRef(), QString());
    QVERIFY(p.state.accountShown() && !p.state.verifyShown());
    QTRY_VERIFY(!p.state.lookupRunning());
    QCOMPARE(p.state.verifiedLine(), QString());

    p.state.selectMerchant("m-bus");
    QVERIFY(!p.state.accountShown());
  }
};

QTEST_MAIN(TestCollectPayment)
#include "tst_collect_payment.moc"
