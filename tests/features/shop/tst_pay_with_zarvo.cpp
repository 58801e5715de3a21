/*
 * Takes the bill page through its phases against a scripted backend: choosing the option, loading,
 * form, look-up, payment, receipt and the next bill. The form needs two answers, the shop with its
 * links and the list of bills, and each test sets them before it chooses the bill option, which
 * starts the load. Look-up and payment then work on the fields set in the form. Answers can be
 * replaced between two calls, which is how one test goes from a refusal to a success. Where
 * nothing must be sent, the tests check the requests the backend recorded and not just the
 * message.
 */
#include "../opened_page.h"
#include "features/shop/pay_with_zarvo_screen_state.h"

#include <QtTest>

// Paying a bill from the shop's balance: nothing loads before "Pay a Bill", the checks in their
// order, the look-up, the receipt and "Pay Another Bill" with fresh balances.
namespace {

// The balance is in SSP alone, so the shop has no USD entry at all. With linked false the list of
// links is empty, but the shop itself still loads.
Json billShop(bool linked, double ssp = 500) {
  Json links = Json::array();
  if (linked)
    links.push_back({{"organizationId", "org-1"},
                     {"organizationName", "Nile Express"},
                     {"balances", Json::array({{{"currency", "SSP"}, {"balance", ssp}}})}});
  return {{"id", "sh-01"}, {"name", "Konyo"}, {"payId", "4821730"}, {"links", links}};
}

// The second bill has no label for its account field, so it can do without one. The first supplies
// the "Meter Number" that the messages and the receipt use.
const Json kConnectors = Json::array({{{"key", "equator_power"}, {"label", "Equator Power"}, {"accountFieldLabel", "Meter Number"}},
                                      {{"key", "nile_water"}, {"label", "Nile Water"}}});

struct BillPage : OpenedPage<PayWithZarvoScreenState> {
  using OpenedPage::OpenedPage;
  // Chooses "Pay a Bill" and waits for its data.
  bool openBill() {
    // True also after a failed load, as it waits just for loading() to fall. The container has to
    // be set before select(), which starts the requests.
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.select(QStringLiteral("bill"));
    return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
  }
};

}  // namespace

class TestPayWithZarvo : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void loadsOnlyForTheBillOption() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", billShop(true));
    backend.onData("GET", "/merchants/bill-connectors", kConnectors);
    BillPage p(backend, userJson("COMPANY"));
    QVERIFY(p.session.ready());
    p.state.setContainer(&p.container());
    p.state.select(QStringLiteral("goods"));
    QCOMPARE(p.state.option(), QStringLiteral("goods"));
    // Checked right after the choice of "goods" and before "bill" is chosen, because the bill
    // option does send requests under this path.
    QVERIFY(requestsUnder(backend, "/merchants").empty());
    p.state.select(QStringLiteral("bill"));
    QTRY_VERIFY(!p.state.loading());
    QCOMPARE(p.state.billPhase(), QStringLiteral("form"));
    // The first agency and the first bill are chosen by the load itself; the test has not set
    // either.
    QCOMPARE(p.state.agencyId(), QStringLiteral("org-1"));
    QCOMPARE(p.state.connectorKey(), QStringLiteral("equator_power"));
    QCOMPARE(p.state.accountLabel(), QStringLiteral("Meter Number"));
    QCOMPARE(p.state.availableLine(), QStringLiteral("SSP 500 available"));
    // back and forth keeps the form and loads nothing more
    p.state.setAccountText(QStringLiteral("0451"));
    p.state.select(QStringLiteral("goods"));
    p.state.select(QStringLiteral("bill"));
    QCOMPARE(requestsUnder(backend, "/merchants/me").size(), size_t(1));
    QCOMPARE(p.state.accountText(), QStringLiteral("0451"));
  }

  void failedLoadRetriesOnTheNextChoice() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", billShop(true));
    // The shop loads but the list of bills does not. One failed half makes the whole load fail,
    // and the shop that did arrive is not kept: hasShop() stays false.
    backend.onJson("GET", "/merchants/bill-connectors", 503, {{"success", false}, {"message", "Bills are down"}});
    BillPage p(backend, userJson("COMPANY"));
    QVERIFY(p.openBill());
    QCOMPARE(p.state.billPhase(), QStringLiteral("error"));
    QCOMPARE(p.state.error(), QStringLiteral("Bills are down"));
    QVERIFY(!p.state.hasShop());
    backend.onData("GET", "/merchants/bill-connectors", Json::array());
    // Choosing the same option again starts a new load after a failure. Once the form is loaded it
    // does not, as the test above checks. An empty list of bills then gives the phase "empty",
    // which is not an error.
    p.state.select(QStringLiteral("bill"));
    QTRY_VERIFY(!p.state.loading());
    QCOMPARE(p.state.billPhase(), QStringLiteral("empty"));
  }

  void refusedBeforeSending_data() {
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("connector");  // empty: the first one stays chosen
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    // Three things are wrong at once: no agency, a blank account and an amount that is no number.
    // The message is about the agency, which shows that it is checked first.
    QTest::newRow("no agency first") << false << ""
                                     << ""
                                     << "SSP"
                                     << "abc"
                                     << "Select which business to pay from";
    QTest::newRow("blank account") << true << ""
                                   << "  "
                                   << "SSP"
                                   << "5"
                                   << "Enter the Meter Number";
    // The key "gone" is not among the loaded bills, so there is no field label to name and the
    // general wording is used.
    QTest::newRow("blank account, unknown bill") << true << "gone"
                                                 << ""
                                                 << "SSP"
                                                 << "5"
                                                 << "Enter the account reference";
    // Some number parsers accept this word as a value. It must be refused as an amount before it
    // reaches the comparison with the balance.
    QTest::newRow("bad amount") << true << ""
                                << "0451"
                                << "SSP"
                                << "Infinity"
                                << "Enter a valid amount";
    QTest::newRow("zero") << true << ""
                          << "0451"
                          << "SSP"
                          << "0"
                          << "Enter a valid amount";
    // One hundredth above the balance of 500 is refused. Exactly 500 is allowed, as
    // lookUpThenPayAndPayAnother() pays.
    QTest::newRow("a cent over") << true << ""
                                 << "0451"
                                 << "SSP"
                                 << "500.01"
                                 << "Insufficient SSP balance — you have SSP 500 available";
    // A currency without an entry in the agency's balances counts as 0, so even 1 is too much.
    QTest::newRow("no USD balance") << true << ""
                                    << "0451"
                                    << "USD"
                                    << "1"
                                    << "Insufficient USD balance — you have USD 0 available";
  }
  void refusedBeforeSending() {
    QFETCH(bool, linked);
    QFETCH(QString, connector);
    QFETCH(QString, account);
    QFETCH(QString, currency);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", billShop(linked));
    backend.onData("GET", "/merchants/bill-connectors", kConnectors);
    BillPage p(backend, userJson("COMPANY"));
    QVERIFY(p.openBill());
    // Without a linked agency the button is off, yet the test calls pay() directly: the method
    // makes its own checks and does not depend on the button.
    QCOMPARE(p.state.payEnabled(), linked);
    QCOMPARE(p.state.notLinked(), !linked);
    // Left alone when the column is empty, so the bill chosen by the load stays.
    if (!connector.isEmpty()) p.state.setConnectorKey(connector);
    p.state.setAccountText(account);
    p.state.setCurrency(currency);
    p.state.setAmountText(amount);
    p.state.pay();
    QCOMPARE(p.takeSnack(), message);
    QVERIFY(requestsUnder(backend, "/merchants/pay-bill").empty());
  }

  void lookUpThenPayAndPayAnother() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", billShop(true));
    backend.onData("GET", "/merchants/bill-connectors", kConnectors);
    backend.onData("GET", "/merchants/bill-lookup/equator_power/04512345678", {{"name", "Deng Garang"}});
    BillPage p(backend, userJson("COMPANY"));
    QVERIFY(p.openBill());
    // The blanks around the number are dropped for the request: the answer is registered under the
    // path without them.
    p.state.setAccountText(QStringLiteral(" 04512345678 "));
    p.state.lookup();
    QTRY_COMPARE(p.state.lookedUpName(), QStringLiteral("Deng Garang"));
    // The same number without its blanks is still a change of the text, and that is enough to drop
    // the name.
    p.state.setAccountText(QStringLiteral("04512345678"));
    QCOMPARE(p.state.lookedUpName(), QString());  // an edit drops the name

    backend.onJson("GET", "/merchants/bill-lookup/equator_power/04512345678", 404, {{"success", false}, {"message", "No account found"}});
    p.state.lookup();
    QTRY_VERIFY(!p.state.lookingUp());
    QCOMPARE(p.takeSnack(), QStringLiteral("No account found"));

    backend.onJson("POST", "/merchants/pay-bill", 400, {{"success", false}, {"message", "Biller offline"}});
    // The whole balance. A refused payment leaves the amount in the form, so pay() can be called
    // again below without filling anything in.
    p.state.setAmountText(QStringLiteral("500"));
    p.state.pay();
    QTRY_VERIFY(!p.state.paying());
    QCOMPARE(p.takeSnack(), QStringLiteral("Biller offline"));
    QCOMPARE(p.state.amountText(), QStringLiteral("500"));

    backend.onData("POST", "/merchants/pay-bill",
                   {{"id", "bp-1"},
                    {"amount", 500},
                    {"currency", "SSP"},
                    {"integrationLabel", "Equator Power"},
                    {"accountFieldLabel", "Meter Number"},
                    {"externalAccountRef", "04512345678"},
                    {"externalProductRef", "4512 0931"}});
    p.state.pay();
    QTRY_VERIFY(p.state.hasResult());
    // Two payments went to this path and last() gives the later one. The body is compared as text,
    // so the order of the fields counts too, and the amount is sent as a number, 500.0, not as a
    // string.
    QCOMPARE(
        backend.last("/merchants/pay-bill").body,
        std::string(
            R"({"organizationId":"org-1","connectorKey":"equator_power","accountRef":"04512345678","amount":500.0,"currency":"SSP"})"));
    const BillReceipt receipt = p.state.receipt();
    QCOMPARE(receipt.accountLine, QStringLiteral("Meter Number: 04512345678"));
    QCOMPARE(receipt.tokenLine, QStringLiteral("Token: 4512 0931"));
    QCOMPARE(receipt.amountText, QStringLiteral("SSP 500"));
    // The payment has changed the balance, so the loaded shop is dropped with it. The next bill
    // has to load it again.
    QVERIFY(!p.state.hasShop());

    // Set before payAnother(), which starts the load at once: loading() is already true on return.
    // The new balance of 0 differs from the old 500, so the last line can tell fresh data from
    // kept data.
    backend.onData("GET", "/merchants/me", billShop(true, 0));
    p.state.payAnother();
    QVERIFY(p.state.loading());
    QTRY_VERIFY(!p.state.loading());
    QVERIFY(!p.state.hasResult());
    QCOMPARE(p.state.accountText(), QString());
    QCOMPARE(p.state.availableLine(), QStringLiteral("SSP 0 available"));
  }

  // A look-up overtaken by an edit of the account or the bill: its late answer, name or refusal,
  // reaches nothing, and the look-up started after the edit keeps its spinner.
  void editedDuringLookUp_data() {
    // The two rows cover both kinds of edit and both kinds of late answer: a name that must not
    // appear in the form and a refusal that must not appear as a message.
    QTest::addColumn<bool>("changeBill");  // or the account
    QTest::addColumn<bool>("oldRefused");
    QTest::newRow("account edited, old name") << false << false;
    QTest::newRow("bill changed, old refusal") << true << true;
  }
  void editedDuringLookUp() {
    QFETCH(bool, changeBill);
    QFETCH(bool, oldRefused);
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", billShop(true));
    backend.onData("GET", "/merchants/bill-connectors", kConnectors);
    // The times set the order: the old answer takes 100 ms and the new one 2000 ms. The checks
    // after the wait of 1000 ms therefore fall between them, with the old answer in and the new
    // one still out.
    backend.on("GET", "/merchants/bill-lookup/equator_power/1234",
               oldRefused ? FakeBackend::json(404, {{"success", false}, {"message", "No account found"}}, 100)
                          : FakeBackend::json(200, {{"success", true}, {"data", {{"name", "Old Holder"}}}}, 100));
    // The second look-up has its own path in both rows, another bill or a longer account number,
    // so its requests can be counted apart from the first.
    const std::string next = changeBill ? "/merchants/bill-lookup/nile_water/1234" : "/merchants/bill-lookup/equator_power/12345";
    backend.on("GET", next, FakeBackend::json(200, {{"success", true}, {"data", {{"name", "New Holder"}}}}, 2000));
    BillPage p(backend, userJson("COMPANY"));
    QVERIFY(p.openBill());
    p.state.setAccountText(QStringLiteral("1234"));
    p.state.lookup();
    QVERIFY(p.state.lookingUp());
    if (changeBill)
      p.state.setConnectorKey(QStringLiteral("nile_water"));
    else
      p.state.setAccountText(QStringLiteral("12345"));
    // Starts while the first request is still out. The edit has released that look-up, otherwise
    // this call would be ignored as a second press and the count of requests below would be 0.
    p.state.lookup();
    // the old answer comes meanwhile
    QCOMPARE(p.takeSnack(1000), QString());
    QCOMPARE(p.state.lookedUpName(), QString());
    QVERIFY(p.state.lookingUp());
    QCOMPARE(requestsUnder(backend, next).size(), size_t(1));
    // The answer takes 2 seconds, so the wait is given 5. The spinner has to fall together with
    // the arrival of the name, as it is checked right after without waiting.
    QTRY_COMPARE_WITH_TIMEOUT(p.state.lookedUpName(), QStringLiteral("New Holder"), 5000);
    QVERIFY(!p.state.lookingUp());
  }

  void receiptWithoutReferences() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", billShop(true));
    backend.onData("GET", "/merchants/bill-connectors", kConnectors);
    // The answer names the field "Customer Number" while the chosen bill says "Meter Number", so
    // the receipt takes the label from the payment. A missing account leaves the label with
    // nothing behind it, whereas a missing token leaves out the whole line.
    backend.onData("POST", "/merchants/pay-bill", {{"id", "bp-2"}, {"amount", 5}, {"accountFieldLabel", "Customer Number"}});
    BillPage p(backend, userJson("COMPANY"));
    QVERIFY(p.openBill());
    p.state.setAccountText(QStringLiteral("NW-1"));
    p.state.setAmountText(QStringLiteral("5"));
    p.state.pay();
    QTRY_VERIFY(p.state.hasResult());
    QCOMPARE(p.state.receipt().accountLine, QStringLiteral("Customer Number: "));
    QCOMPARE(p.state.receipt().tokenLine, QString());
  }
};

QTEST_MAIN(TestPayWithZarvo)
#include "tst_pay_with_zarvo.moc"
