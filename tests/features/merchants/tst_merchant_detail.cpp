//! ctest-variant: juba TZ=Africa/Juba
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "features/merchants/merchant_detail_screen_state.h"
#include "signed_in.h"

#include <QtTest>

// One linked shop's page against a fake backend: who gets the payout button and when, the rows
// as the page writes them, and the payout sheet's check, PIN and request.
namespace {

// The gaps are deliberate test data: there is no email, the second payment has no branch, date or
// commission, and the withdrawal has only an id, amount and currency. The row checks below rely on
// them to reach the fallback texts.
const Json kDetailShop = {
    {"id", "m-1"},
    {"name", "Konyo Konyo Traders"},
    {"payId", "4821730"},
    {"commissionRate", 2.5},
    {"contactPhone", "+211 912 000 111"},
    {"balances", Json::array({{{"currency", "SSP"}, {"totalIn", 250000}, {"totalOut", 1500}, {"balance", 248500}},
                              {{"currency", "USD"}, {"totalIn", 0}, {"totalOut", 40}, {"balance", -40}}})},
    {"payments", Json::array({{{"id", "p-1"},
                               {"referenceCode", "PAY-1"},
                               {"payerName", "James Lado"},
                               {"amount", 48000},
                               {"currency", "SSP"},
                               {"commission", 1200},
                               {"branchName", "Juba Main"},
                               {"createdAt", "2026-03-17T08:30:00Z"}},
                              {{"id", "p-2"}, {"referenceCode", "PAY-2"}, {"payerName", "Akol"}, {"amount", 10}, {"currency", "USD"}}})},
    {"withdrawals", Json::array({{{"id", "w-1"}, {"amount", 1500}, {"currency", "SSP"}}})},
};

// The answer to a successful payout. The snack bar line is checked against its amount and
// currency.
const Json kDetailPayout = {{"id", "w-2"}, {"amount", 1500}, {"currency", "SSP"}, {"code", "KX7Q2M"}};

// Registers the shop's answer under the same id that the state is given, so the path requested by
// load() finds it. A test that wants a failure registers another answer for that path before
// loading.
struct DetailPage {
  DetailPage(FakeBackend &backend, const char *role, Json shop = kDetailShop) : session(backend, userJson(role)) {
    backend.onData("GET", "/merchants/m-1", shop);
    state.setMerchantId("m-1");
  }
  // True when loading has ended, whether with a shop or with an error, so callers must check
  // error() or the shop's data themselves.
  bool open() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.load();
    return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
  }
  SignedIn session;
  MerchantDetailScreenState state;
};

// Drives the payout sheet alone, without the shop's page behind it. No answer is registered here,
// so each test that expects a request has to register its own before the sheet sends it.
struct RedeemSheet {
  RedeemSheet(FakeBackend &backend, const char *role) : session(backend, userJson(role)) {}
  bool ready() {
    if (!session.ready()) return false;
    sheet.setContainer(&session.t.container);
    return true;
  }
  // Reads the service from the container the sheet was given, so it is the bar on which the
  // sheet's own messages appear.
  SnackBarService &snacks() { return session.t.container.read(snackBarProvider); }
  SignedIn session;
  RedeemCodeSheetState sheet;
};

QVariantMap detailRow(KeyedListModel *model, int i) { return model->rows().at(i).toMap(); }

}  // namespace

class TestMerchantDetail : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Only branch staff pay out from here, and only once a load has succeeded; a failed reload
  // keeps the button and the shop while the page shows the error.
  void payoutButtonByRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("shown");
    QTest::newRow("manager") << "MANAGER" << true;
    QTest::newRow("agent") << "AGENT" << true;
    QTest::newRow("admin") << "ADMIN" << false;
    QTest::newRow("platform administrator") << "SUPER_ADMIN" << false;
  }
  void payoutButtonByRole() {
    QFETCH(QString, role);
    QFETCH(bool, shown);
    FakeBackend backend;
    // The temporary byte array lives until the end of this statement, so the role pointer is valid
    // only while the constructor runs. DetailPage must not keep it.
    DetailPage p(backend, role.toUtf8().constData());
    // Before a shop is loaded the title is a general word. It is read even before the container is
    // set.
    QCOMPARE(p.state.title(), QStringLiteral("Merchant"));
    QVERIFY(p.session.ready());
    p.state.setContainer(&p.session.t.container);
    // The role is known by now but nothing has loaded, so even a manager has no button yet.
    QVERIFY(!p.state.redeemShown());
    QVERIFY(p.open());
    QCOMPARE(p.state.title(), QStringLiteral("Konyo Konyo Traders"));
    QCOMPARE(p.state.redeemShown(), shown);

    // From here on the same path fails, which turns the next load() into a failed reload of a shop
    // that is already shown.
    backend.onJson("GET", "/merchants/m-1", 500, {{"success", false}, {"message", "Server busy"}});
    p.state.load();
    // Checked without waiting: load() must raise the loading flag before it returns. The button
    // must not flicker while the reload runs.
    QVERIFY(p.state.loading());
    QCOMPARE(p.state.redeemShown(), shown);
    QTRY_VERIFY(!p.state.loading());
    QCOMPARE(p.state.error(), QStringLiteral("Server busy"));
    QCOMPARE(p.state.redeemShown(), shown);
    QVERIFY(p.state.hasDetail());
  }

  void failedFirstLoadShowsNoButton() {
    FakeBackend backend;
    DetailPage p(backend, "AGENT");
    // An agent would get the button after a successful load, so its absence comes from the failure
    // and not from the role. The answer is replaced before open(), so no shop was ever held.
    backend.onJson("GET", "/merchants/m-1", 404, {{"success", false}, {"message", "Merchant not found"}});
    QVERIFY(p.open());
    QCOMPARE(p.state.error(), QStringLiteral("Merchant not found"));
    QVERIFY(!p.state.redeemShown());
  }

  void rowsAsThePageWritesThem() {
    FakeBackend backend;
    DetailPage p(backend, "MANAGER");
    QVERIFY(p.open());
    const auto facts = p.state.facts();
    QCOMPARE(facts.payIdText, QStringLiteral("482 1730"));
    QCOMPARE(facts.commissionLine, QStringLiteral("Commission: 2.5% (added on top of what the customer pays)"));
    QCOMPARE(facts.phoneLine, QStringLiteral("Phone: +211 912 000 111"));
    // A missing contact gives an empty line, not a label with nothing after it.
    QCOMPARE(facts.emailLine, QString());

    QCOMPARE(p.state.balancesModel()->count(), 2);
    const auto ssp = detailRow(p.state.balancesModel(), 0);
    QCOMPARE(ssp.value("label").toString(), QStringLiteral("SSP balance"));
    QCOMPARE(ssp.value("amountText").toString(), QStringLiteral("SSP 248,500"));
    QCOMPARE(ssp.value("flowText").toString(), QStringLiteral("Collected SSP 250,000 · Withdrawn SSP 1,500"));
    QVERIFY(!ssp.value("negative").toBool());
    // The USD row has 0 in and 40 out, a balance of -40.
    QVERIFY(detailRow(p.state.balancesModel(), 1).value("negative").toBool());

    const auto paid = detailRow(p.state.paymentsModel(), 0);
    QCOMPARE(paid.value("title").toString(), QStringLiteral("James Lado"));
    // The expected date is built with formatDateTime instead of being written out, so the check
    // doesn't depend on the time zone the test runs in. What it pins down is the order of the
    // parts and the separators between them.
    QCOMPARE(paid.value("subtitle").toString(), QStringLiteral("PAY-1 · Juba Main · ") +
                                                    formatDateTime(QDateTime::fromString("2026-03-17T08:30:00Z", Qt::ISODate)) +
                                                    QStringLiteral(" · Commission SSP 1,200"));
    QCOMPARE(paid.value("amountText").toString(), QStringLiteral("SSP 48,000"));
    // no branch, no date, no commission
    QCOMPARE(detailRow(p.state.paymentsModel(), 1).value("subtitle").toString(), QStringLiteral("PAY-2 · — · —"));

    const auto out = detailRow(p.state.withdrawalsModel(), 0);
    QCOMPARE(out.value("title").toString(), QStringLiteral("SSP 1,500"));
    // All three parts are fallbacks, as the withdrawal carries none of these values. A missing
    // branch reads "Unknown branch" here, but a dash in a payment's row.
    QCOMPARE(out.value("subtitle").toString(), QStringLiteral("Unknown branch · Settlement · —"));
  }

  void bareShopShowsNoOptionalLines() {
    FakeBackend backend;
    // A commission rate of 0 counts as no commission: the facts must equal a default-built
    // MerchantFacts, so there is no "Commission: 0%" line. The missing lists must give empty
    // models, not an error.
    DetailPage p(backend, "ADMIN", {{"id", "m-1"}, {"name", "Bare"}, {"commissionRate", 0}});
    QVERIFY(p.open());
    QCOMPARE(p.state.facts(), MerchantFacts());
    QCOMPARE(p.state.balancesModel()->count(), 0);
    QCOMPARE(p.state.paymentsModel()->count(), 0);
    QCOMPARE(p.state.withdrawalsModel()->count(), 0);
  }

  void blankCodeIsRefusedUnsent_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
  }
  void blankCodeIsRefusedUnsent() {
    QFETCH(QString, code);
    FakeBackend backend;
    // A manager's save() would normally open the PIN dialog, so this also shows that the blank
    // check comes before it.
    RedeemSheet s(backend, "MANAGER");
    QVERIFY(s.ready());
    s.sheet.setCode(code);
    s.sheet.save();
    QCOMPARE(s.sheet.error(), QStringLiteral("Enter the withdrawal code"));
    QVERIFY(!s.sheet.pinDialog()->isOpen());
    // Lets the event loop run for a moment, so that a request sent by mistake would reach the
    // backend. Without the wait the next check could pass just because nothing had arrived yet.
    QTest::qWait(50);
    QVERIFY(requestsUnder(backend, "/merchants/withdrawal-requests").empty());
  }

  // Managers and tellers confirm with the PIN, which the request carries with the trimmed code
  // as typed; a refusal stays in the dialog; success closes the sheet with the payout's line.
  void staffConfirmWithThePin_data() {
    QTest::addColumn<QString>("role");
    QTest::newRow("manager") << "MANAGER";
    QTest::newRow("agent") << "AGENT";
  }
  void staffConfirmWithThePin() {
    QFETCH(QString, role);
    FakeBackend backend;
    RedeemSheet s(backend, role.toUtf8().constData());
    QVERIFY(s.ready());
    QSignalSpy saved(&s.sheet, &SheetState::saved);
    // The blanks around the code go but its mixed case stays: the dialog's message and the request
    // path both use kx7Q2m.
    s.sheet.setCode("  kx7Q2m ");
    s.sheet.save();
    auto *pin = s.sheet.pinDialog();
    QVERIFY(pin->isOpen());
    QCOMPARE(pin->title(), QStringLiteral("Confirm Withdrawal Payout"));
    QCOMPARE(pin->message(), QStringLiteral("Pay out withdrawal code kx7Q2m?"));
    // save() only opens the dialog for these roles. The request waits until the PIN is submitted.
    QVERIFY(requestsUnder(backend, "/merchants/withdrawal-requests").empty());

    // The path holds the code exactly as trimmed, so a request with changed case or leftover
    // blanks would not get this answer.
    backend.onJson("POST", "/merchants/withdrawal-requests/kx7Q2m/redeem", 400, {{"success", false}, {"message", "Incorrect PIN"}});
    pin->setPin("1111");
    pin->submit();
    QTRY_COMPARE(pin->error(), QStringLiteral("Incorrect PIN"));
    QVERIFY(pin->isOpen());
    // The refusal belongs to the dialog alone. The sheet's own error stays empty and saved is not
    // emitted, so the sheet remains open beneath it.
    QCOMPARE(s.sheet.error(), QString());
    QCOMPARE(saved.count(), 0);

    // The second try goes through the same open dialog, without another save() on the sheet.
    backend.onData("POST", "/merchants/withdrawal-requests/kx7Q2m/redeem", kDetailPayout);
    pin->setPin("1234");
    pin->submit();
    QTRY_VERIFY(!pin->isOpen());
    // Read as soon as the dialog is seen closed, so saved has to be emitted by then, and just once
    // over both tries.
    QCOMPARE(saved.count(), 1);
    // The code travels in the path, so the body holds the PIN and nothing else.
    QCOMPARE(backend.last("/merchants/withdrawal-requests/kx7Q2m/redeem").body, std::string(R"({"pin":"1234"})"));
    QCOMPARE(s.snacks().text(), QStringLiteral("SSP 1,500 withdrawal completed"));
  }

  // Other roles send no PIN: an empty object, and a refusal shows above the field.
  void othersSendNoPin() {
    FakeBackend backend;
    RedeemSheet s(backend, "ADMIN");
    QVERIFY(s.ready());
    QSignalSpy saved(&s.sheet, &SheetState::saved);
    backend.onJson("POST", "/merchants/withdrawal-requests/WD1/redeem", 400,
                   {{"success", false}, {"message", "Withdrawal code not found"}});
    s.sheet.setCode("WD1");
    s.sheet.save();
    QVERIFY(!s.sheet.pinDialog()->isOpen());
    // With no dialog in between, save() starts the request itself and must already report saving
    // when it returns.
    QVERIFY(s.sheet.saving());
    QTRY_VERIFY(!s.sheet.saving());
    QCOMPARE(s.sheet.error(), QStringLiteral("Withdrawal code not found"));
    // The code stays in the field after a refusal, so the second save() below sends it again
    // without retyping.
    QCOMPARE(s.sheet.code(), QStringLiteral("WD1"));
    QCOMPARE(saved.count(), 0);

    backend.onData("POST", "/merchants/withdrawal-requests/WD1/redeem", kDetailPayout);
    s.sheet.save();
    QTRY_COMPARE(saved.count(), 1);
    // The body is still a JSON object, with no pin key at all, not an empty PIN.
    QCOMPARE(backend.last("/merchants/withdrawal-requests/WD1/redeem").body, std::string("{}"));
  }
};

QTEST_MAIN(TestMerchantDetail)
#include "tst_merchant_detail.moc"
