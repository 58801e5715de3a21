/*
 * Runs the airtime page's state against a fake backend, from loading the shop to the receipt.
 * Opening the page fetches the shop and its agencies; the phone and amount are then set as text,
 * confirmAndPay checks them and asks, and answerConfirm decides whether the payment is sent. The
 * tests follow that order, and change the backend's answers between steps to bring about a
 * refusal, a success and a new balance. A scripted contacts service stands in where a number is
 * picked.
 */
#include "../opened_page.h"
#include "core/platform/contacts_service.h"
#include "features/shop/buy_airtime_screen_state.h"

#include <QtTest>

// Airtime for a +211 number: the number as nine local digits, the checks in order, the
// confirmation, the receipt's test-mode line and the contacts.
namespace {

// Builds a shop linked to 0, 1 or 2 agencies. The first agency lists USD 9000 ahead of its SSP
// balance, so a page that took the first balance, or ignored the currency, would let through
// amounts that must be refused.
Json airtimeShop(int links, double ssp = 500) {
  Json out = Json::array();
  if (links >= 1)
    out.push_back({{"organizationId", "org-1"},
                   {"organizationName", "Nile Express"},
                   {"balances", Json::array({{{"currency", "USD"}, {"balance", 9000}}, {{"currency", "SSP"}, {"balance", ssp}}})}});
  if (links >= 2)
    out.push_back({{"organizationId", "org-2"},
                   {"organizationName", "Juba Link"},
                   {"balances", Json::array({{{"currency", "SSP"}, {"balance", 20}}})}});
  return {{"id", "sh-01"}, {"name", "Konyo"}, {"payId", "4821730"}, {"links", out}};
}

// Null details leave the externalDetails key out altogether. The amount is 50 whatever was paid,
// so the receipt can be seen to use the server's figure.
Json airtimeResult(const Json &details) {
  Json j = {{"id", "bp-9"}, {"amount", 50}, {"currency", "SSP"}, {"externalAccountRef", "929123456"}, {"externalProductRef", "AT-1234"}};
  if (!details.is_null()) j["externalDetails"] = details;
  return j;
}

// Answers the permission and the picker as the test set them.
class ScriptedContacts : public ContactsService {
public:
  // The members are read at the time of each call, so a test can change them between two picks. An
  // empty picked stands for a dismissed picker.
  bool granted = true;
  std::optional<PickedContact> picked;
  QCoro::Task<bool> requestReadPermission() override { co_return granted; }
  QCoro::Task<std::optional<PickedContact>> pickContact() override { co_return picked; }
};

using AirtimePage = OpenedPage<BuyAirtimeScreenState>;

}  // namespace

class TestBuyAirtime : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void localDigits_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("digits");
    // Punctuation goes first, giving 211929123456; these are more than nine digits, so the leading
    // 211 is taken off.
    QTest::newRow("+211 and groups") << "+211 929 123 456"
                                     << "929123456";
    QTest::newRow("trunk zero") << "0929123456"
                                << "929123456";
    QTest::newRow("groups of three") << "929 123 456"
                                     << "929123456";
    // Only one leading zero is dropped, leaving 0211929123456, which no longer starts with 211.
    // The last nine digits then give the number.
    QTest::newRow("00211, one zero dropped, last nine") << "00211929123456"
                                                        << "929123456";
    // A foreign number is cut, not refused: 14155552671 has neither prefix, so its last nine
    // digits remain.
    QTest::newRow("eleven-digit foreign number") << "+1 415 555 2671"
                                                 << "155552671";
    // Ten digits are enough for 211 to count as a prefix, and taking it off leaves seven. The
    // result may thus be shorter than nine; the check before paying catches that.
    QTest::newRow("ten digits starting 211") << "2119291234"
                                             << "9291234";
    // A prefix is removed only from more than nine digits, so a number that is already complete
    // keeps its first digits.
    QTest::newRow("211 of exactly nine stays") << "211929123"
                                               << "211929123";
    QTest::newRow("zero of exactly nine stays") << "092912345"
                                                << "092912345";
    QTest::newRow("short stays") << "92912"
                                 << "92912";
    QTest::newRow("punctuation only") << "(+) -"
                                      << "";
  }
  void localDigits() {
    QFETCH(QString, raw);
    QFETCH(QString, digits);
    QCOMPARE(BuyAirtimeScreenState::localDigits(raw), digits);
  }

  void refusedBeforeAsking_data() {
    QTest::addColumn<int>("links");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    // The phone and the amount are wrong as well, so the message shows that the agency is checked
    // before them.
    QTest::newRow("no agency first") << 0 << "12"
                                     << "abc"
                                     << "Select which agency to pay from";
    QTest::newRow("eight digits") << 1 << "92912345"
                                  << "5"
                                  << "Enter a valid 9-digit phone number";
    // Nine characters long, so it is the letter that is refused and not the length.
    QTest::newRow("not digits") << 1 << "92912345x"
                                << "5"
                                << "Enter a valid 9-digit phone number";
    // The spaces around the number pass the phone check; otherwise the message would be about the
    // phone.
    QTest::newRow("bad amount") << 1 << " 929123456 "
                                << "-5"
                                << "Enter a valid amount";
    // The limit itself is allowed: confirmPayAndBuyAnother pays exactly 500 from the same balance.
    QTest::newRow("a cent over the SSP") << 1 << "929123456"
                                         << "500.01"
                                         << "Insufficient SSP balance — you have SSP 500 available";
  }
  void refusedBeforeAsking() {
    QFETCH(int, links);
    QFETCH(QString, phone);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", airtimeShop(links));
    AirtimePage p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    QCOMPARE(p.state.payEnabled(), links > 0);
    QSignalSpy asked(&p.state, &BuyAirtimeScreenState::summaryToConfirm);
    p.state.setPhoneText(phone);
    p.state.setAmountText(amount);
    // Called even in the row where payEnabled() is false, so the check does not rely on the button
    // being disabled.
    p.state.confirmAndPay();
    QCOMPARE(p.takeSnack(), message);
    QCOMPARE(asked.count(), 0);
  }

  void confirmPayAndBuyAnother() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", airtimeShop(1));
    // The first payment is refused; the success is registered further down, once the error has
    // been checked.
    backend.onJson("POST", "/merchants/pay-bill", 400, {{"success", false}, {"message", "Network busy"}});
    AirtimePage p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    // one link: no choice to make, yet its SSP balance shows
    QVERIFY(p.state.agencyChoices().isEmpty());
    QCOMPARE(p.state.availableLine(), QStringLiteral("SSP 500 available"));
    QSignalSpy asked(&p.state, &BuyAirtimeScreenState::summaryToConfirm);
    p.state.setPhoneText(QStringLiteral("929123456"));
    p.state.setAmountText(QStringLiteral("500"));
    p.state.confirmAndPay();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(p.state.summary().topUpLine, QStringLiteral("Top up +211 929 123 456 with SSP 500?"));
    QCOMPARE(p.state.summary().viaLine, QStringLiteral("Via: Nile Express"));
    // Declining sends nothing. The wait gives a wrongly sent payment time to reach the backend.
    p.state.answerConfirm(false);
    QTest::qWait(50);
    QVERIFY(requestsUnder(backend, "/merchants/pay-bill").empty());

    p.state.answerConfirm(true);
    QTRY_VERIFY(!p.state.paying());
    QCOMPARE(p.state.payError(), QStringLiteral("Network busy"));
    // The form keeps its text after a refusal, so the user can try again without typing.
    QCOMPARE(p.state.phoneText(), QStringLiteral("929123456"));
    // Compared as text, so the order of the keys and the form 500.0 count too.
    QCOMPARE(backend.last("/merchants/pay-bill").body,
             std::string(
                 R"({"organizationId":"org-1","connectorKey":"airtime_topup","accountRef":"929123456","amount":500.0,"currency":"SSP"})"));

    backend.onData("POST", "/merchants/pay-bill", airtimeResult({{"testMode", true}}));
    p.state.confirmAndPay();
    p.state.answerConfirm(true);
    QTRY_VERIFY(p.state.hasResult());
    // The "Network busy" of the first attempt must be gone after a success.
    QCOMPARE(p.state.payError(), QString());
    const AirtimeReceipt receipt = p.state.receipt();
    QCOMPARE(receipt.phoneLine, QStringLiteral("Phone: 929123456"));
    QCOMPARE(receipt.confirmationLine, QStringLiteral("Confirmation: AT-1234"));
    // Comes from the answer's 50, not from the 500 that was typed.
    QCOMPARE(receipt.amountText, QStringLiteral("SSP 50"));

    // Registered before buyAnother, which loads the shop again. The new balance of 0 shows that
    // the old figure of 500 was not kept.
    backend.onData("GET", "/merchants/me", airtimeShop(2, 0));
    p.state.buyAnother();
    QVERIFY(p.state.loading());
    QTRY_VERIFY(!p.state.loading());
    QVERIFY(!p.state.hasResult());
    QCOMPARE(p.state.phoneText(), QString());
    // A second agency is now on offer, yet the one that was just paid from stays selected.
    QCOMPARE(p.state.agencyId(), QStringLiteral("org-1"));
    QCOMPARE(p.state.agencyChoices().size(), 2);
    QCOMPARE(p.state.availableLine(), QStringLiteral("SSP 0 available"));
  }

  void testModeOnlyForJsonTrue_data() {
    QTest::addColumn<QString>("details");
    QTest::addColumn<bool>("shown");
    QTest::newRow("true") << R"({"network":"Savanna","testMode":true})" << true;
    QTest::newRow("text true") << R"({"testMode":"true"})" << false;
    QTest::newRow("one") << R"({"testMode":1})" << false;
    QTest::newRow("false") << R"({"testMode":false})" << false;
    // This parses to a JSON null, for which airtimeResult sends no details at all.
    QTest::newRow("no details") << "null" << false;
  }
  void testModeOnlyForJsonTrue() {
    QFETCH(QString, details);
    QFETCH(bool, shown);
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", airtimeShop(1));
    backend.onData("POST", "/merchants/pay-bill", airtimeResult(Json::parse(details.toStdString())));
    AirtimePage p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    p.state.setPhoneText(QStringLiteral("929123456"));
    p.state.setAmountText(QStringLiteral("50"));
    p.state.confirmAndPay();
    p.state.answerConfirm(true);
    QTRY_VERIFY(p.state.hasResult());
    QCOMPARE(p.state.receipt().testMode, shown);
  }

  void pickingAContact() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", airtimeShop(1));
    AirtimePage p(backend, userJson("COMPANY"));
    QVERIFY(p.session.ready());
    auto scripted = std::make_unique<ScriptedContacts>();
    // The container takes ownership of the service, so a plain pointer is kept for changing its
    // answers. It must not be used after the container is gone.
    ScriptedContacts *contacts = scripted.get();
    // Replaced before the page is opened, so the page finds the scripted service when it asks for
    // contacts.
    p.container().override(contactsServiceProvider, std::unique_ptr<ContactsService>(std::move(scripted)));
    QVERIFY(p.open());
    QSignalSpy sheet(&p.state, &BuyAirtimeScreenState::askNumber);

    contacts->granted = false;
    p.state.pickContact();
    QCOMPARE(p.takeSnack(), QStringLiteral("Contacts permission is needed to pick a number"));

    contacts->granted = true;
    // Ends without a message of its own; the next one read is about the contact without a number.
    p.state.pickContact();  // cancelled
    contacts->picked = PickedContact{QStringLiteral("Ayen"), {}};
    p.state.pickContact();
    QCOMPARE(p.takeSnack(), QStringLiteral("Ayen has no phone number saved"));

    // A single number is filled in directly, shortened to its nine local digits, and the sheet
    // stays closed.
    contacts->picked = PickedContact{QStringLiteral("Ayen"), {{QStringLiteral("+211 929 123 456"), QStringLiteral("mobile")}}};
    p.state.pickContact();
    QTRY_COMPARE(p.state.phoneText(), QStringLiteral("929123456"));
    QCOMPARE(sheet.count(), 0);

    contacts->picked = PickedContact{QStringLiteral("Ayen"),
                                     {{QStringLiteral("0912 000 111"), QStringLiteral("work")}, {QStringLiteral("0955123123"), QString()}}};
    p.state.pickContact();
    QTRY_COMPARE(sheet.count(), 1);
    QCOMPARE(p.state.numberTitle(), QStringLiteral("Choose a number for Ayen"));
    QCOMPARE(p.state.numberChoices().size(), 2);
    QCOMPARE(p.state.numberChoices().at(0).label, QStringLiteral("work"));
    // The chosen number goes through the same shortening: 0955123123 has ten digits, so its
    // leading zero is dropped.
    p.state.pickNumber(p.state.numberChoices().at(1).number);
    QCOMPARE(p.state.phoneText(), QStringLiteral("955123123"));
  }

  // Nothing replaces the contacts service here, so this covers the one the desktop uses: it
  // refuses the permission, and the user gets the usual message.
  void theDesktopHasNoContacts() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", airtimeShop(1));
    AirtimePage p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    p.state.pickContact();
    QCOMPARE(p.takeSnack(), QStringLiteral("Contacts permission is needed to pick a number"));
  }

  void failedLoadOffersNoForm() {
    FakeBackend backend;
    backend.onJson("GET", "/merchants/me", 500, {{"success", false}, {"message", "Try later"}});
    AirtimePage p(backend, userJson("COMPANY"));
    // open() succeeds although the load failed, so the failure has to be read from the state.
    QVERIFY(p.open());
    QCOMPARE(p.state.error(), QStringLiteral("Try later"));
    // With no shop loaded there is no agency to pay from, so the page counts as not linked and
    // paying stays off.
    QVERIFY(p.state.notLinked());
    QVERIFY(!p.state.payEnabled());
  }
};

QTEST_MAIN(TestBuyAirtime)
#include "tst_buy_airtime.moc"
