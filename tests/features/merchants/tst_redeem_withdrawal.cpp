//! ctest-variant: juba TZ=Africa/Juba
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "fake_receipt_printer.h"
#include "features/merchants/redeem_withdrawal_screen_state.h"
#include "signed_in.h"

#include <QtTest>

// The payout page's state against a fake backend: finding the business, its pending codes (only
// the chosen business's answer counts), the code as typed, the PIN for staff, the result view.
namespace {

// Exercises the payout state directly, with no QML page. RedeemPage bundles a signed-in session, a
// fake printer and the state; a test may add replies, then calls open(), searches, chooses a
// business, sets a code and calls redeem(). For an agent the request waits for the PIN dialog,
// while for an admin it goes out at once. A successful reply becomes the result view, whose texts
// are also checked separately through resultOf(), which needs no backend.
const Json kRedeemMerchants = Json::array({
    {{"id", "m-konyo"}, {"name", "Konyo Konyo Traders"}, {"payId", "4821730"}},
    {{"id", "m-fish"}, {"name", "Malakal Fresh Fish Market"}, {"payId", "7310496"}, {"isActive", false}},
    {{"id", "m-nopay"}, {"name", "Konyo Annex"}},
});

// Used both as the reply to a redeem request and as direct input to resultOf(), so changing it
// affects both tests.
const Json kPayout = {{"id", "wd-1"},
                      {"amount", 1200000},
                      {"currency", "SSP"},
                      {"code", "WD7K2Q"},
                      {"merchantName", "Konyo Konyo Traders"},
                      {"branchName", "Juba Main"},
                      {"redeemedByName", "Deng Majok"},
                      {"completedAt", "2026-03-18T07:05:00Z"},
                      {"invoiceEmail", "shop@zarvo.demo"},
                      {"invoiceEmailSent", true}};

struct RedeemPage {
  // Registers the replies most tests share. A test may register the same path again afterwards,
  // and the later reply is the one it then relies on. The second pending row has no createdAt, to
  // exercise the missing date.
  RedeemPage(FakeBackend &backend, const char *role) : session(backend, userJson(role)), printer(session.t) {
    backend.onData("GET", "/merchants", kRedeemMerchants);
    backend.onData(
        "GET", "/merchants/m-konyo/withdrawal-requests",
        Json::array({{{"id", "w1"}, {"code", "WD7K2Q"}, {"amount", 250000}, {"currency", "SSP"}, {"createdAt", "2026-03-17T08:30:00Z"}},
                     {{"id", "w2"}, {"amount", 40.5}, {"currency", "USD"}}}));
  }
  // Returns false when the sign-in fails or no match turns up within five seconds. It needs a
  // merchant whose name contains "Konyo" in the list, and it empties the search again so that
  // tests start from a blank box.
  bool open() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.load();
    // the list has come once a search finds someone
    state.setSearch("Konyo");
    const bool loaded = QTest::qWaitFor([this] { return !state.matches().isEmpty(); }, 5000);
    state.setSearch("");
    return loaded;
  }
  // Joins name and Pay ID text with a bar; a merchant without a Pay ID leaves nothing after it, as
  // in "Konyo Annex|".
  QStringList names() {
    QStringList out;
    for (const auto &m : state.matches()) out << m.toMap().value("name").toString() + "|" + m.toMap().value("payIdText").toString();
    return out;
  }
  // The wait works because loadingRequests() is already true when selectMerchant() returns. A
  // timeout is not reported here; it shows in the caller's own checks.
  void choose(const QString &id) {
    state.selectMerchant(id);
    (void)QTest::qWaitFor([this] { return !state.loadingRequests(); }, 5000);
  }

  // The order matters: the printer is built from session.t, and the state, declared last, is
  // destroyed before the container it points to.
  SignedIn session;
  FakeReceiptPrinter printer;
  RedeemWithdrawalScreenState state;
};

}  // namespace

class TestRedeemWithdrawal : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void searchFindsByNameOrPayIdInactiveIncluded_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("noMatch");
    // Blanks count as no search at all, so there is neither a list nor a "no match" line.
    QTest::newRow("blanks only: no list") << "   " << QStringList() << "";
    QTest::newRow("name, any case") << " konyo " << QStringList({"Konyo Konyo Traders|482 1730", "Konyo Annex|"}) << "";
    // The space is ignored, so 731 0496 finds 7310496, and the merchant is listed although its
    // isActive is false.
    QTest::newRow("Pay ID as shown") << "731 0496" << QStringList({"Malakal Fresh Fish Market|731 0496"}) << "";
    // The message quotes the text trimmed: " Bor  " becomes "Bor".
    QTest::newRow("nobody") << " Bor  " << QStringList() << "No businesses match \"Bor\"";
  }
  void searchFindsByNameOrPayIdInactiveIncluded() {
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QFETCH(QString, noMatch);
    FakeBackend backend;
    RedeemPage p(backend, "MANAGER");
    QVERIFY(p.open());
    p.state.setSearch(typed);
    QCOMPARE(p.names(), found);
    QCOMPARE(p.state.noMatchLine(), noMatch);
  }

  void choosingShowsPendingCodesAndEditingDropsTheChoice() {
    FakeBackend backend;
    RedeemPage p(backend, "MANAGER");
    QVERIFY(p.open());
    p.state.setSearch("konyo");
    QCOMPARE(p.state.codeHint(), QStringLiteral("Select a business above first"));
    QVERIFY(!p.state.redeemEnabled());
    p.choose("m-konyo");
    // Choosing writes the full name into the search box, which is why editing that text later can
    // undo the choice.
    QCOMPARE(p.state.search(), QStringLiteral("Konyo Konyo Traders"));
    QVERIFY(p.state.merchantSelected());
    QVERIFY(!p.state.matchesShown());
    QCOMPARE(p.state.codeHint(), QStringLiteral("XXXXXX"));
    // Enabled with no code entered yet: a blank code is refused by redeem() itself, not by the
    // button.
    QVERIFY(p.state.redeemEnabled());
    const auto rows = p.state.pendingRows();
    QCOMPARE(rows.size(), 2);
    // The expected text comes from the same formatter, so the check holds in whatever time zone
    // the test runs.
    QCOMPARE(rows[0].toMap().value("dateText").toString(), formatDateTime(QDateTime::fromString("2026-03-17T08:30:00Z", Qt::ISODate)));
    QCOMPARE(rows[0].toMap().value("amountText").toString(), QStringLiteral("SSP 250,000"));
    QCOMPARE(rows[1].toMap().value("dateText").toString(), QStringLiteral("—"));
    QCOMPARE(rows[1].toMap().value("amountText").toString(), QStringLiteral("USD 40.5"));

    // With a code already set, the refusal below can only be about the business.
    p.state.setCode("abc");
    // One letter short of the chosen name is enough to drop the choice, its pending rows and the
    // enabled button.
    p.state.setSearch("Konyo Konyo Trader");
    QVERIFY(!p.state.merchantSelected());
    QVERIFY(p.state.pendingRows().isEmpty());
    QVERIFY(!p.state.redeemEnabled());
    // Called although redeemEnabled() is false: redeem() makes its own check and does not rely on
    // the button being disabled.
    p.state.redeem();
    QCOMPARE(p.state.error(), QStringLiteral("Search for and select the business first"));
  }

  void anAnswerForABusinessNoLongerChosenIsDropped() {
    FakeBackend backend;
    RedeemPage p(backend, "MANAGER");
    // This reply is held back so that the second business is chosen while the first one's request
    // is still running.
    backend.on("GET", "/merchants/m-nopay/withdrawal-requests",
               FakeBackend::Reply{200, R"({"success":true,"data":[{"id":"x","amount":9}]})", "application/json", 300});
    backend.onData("GET", "/merchants/m-fish/withdrawal-requests", Json::array());
    QVERIFY(p.open());
    p.state.setSearch("konyo");
    p.state.selectMerchant("m-nopay");
    // Proves the first request is still under way; had it finished, the test would say nothing
    // about late answers.
    QVERIFY(p.state.loadingRequests());
    p.state.setSearch("fish");
    p.choose("m-fish");
    // Waits beyond the slow reply's 300, so its row with amount 9 has had time to arrive and be
    // ignored.
    QTest::qWait(450);
    QCOMPARE(p.state.selectedMerchantId(), QStringLiteral("m-fish"));
    QVERIFY(p.state.pendingRows().isEmpty());
    QVERIFY(!p.state.loadingRequests());
  }

  void pendingListFailingReadsAsNothingPending() {
    FakeBackend backend;
    RedeemPage p(backend, "MANAGER");
    backend.onJson("GET", "/merchants/m-konyo/withdrawal-requests", 500, {{"success", false}, {"message", "down"}});
    QVERIFY(p.open());
    p.state.setSearch("konyo");
    p.choose("m-konyo");
    QVERIFY(p.state.pendingRows().isEmpty());
    // The failure is silent: the 500 reply's "down" does not reach error().
    QCOMPARE(p.state.error(), QString());
  }

  // The code goes trimmed, its case kept; staff confirm with the PIN; a refusal shows in the dialog.
  void staffPayOutWithThePin() {
    FakeBackend backend;
    RedeemPage p(backend, "AGENT");
    QVERIFY(p.open());
    p.state.setSearch("konyo");
    p.choose("m-konyo");
    // Blanks alone count as no code, so redeem() stops with an error before the PIN dialog opens.
    p.state.setCode("   ");
    p.state.redeem();
    QCOMPARE(p.state.error(), QStringLiteral("Enter the withdrawal code"));
    p.state.setCode("  wd7K2q ");
    p.state.redeem();
    QCOMPARE(p.state.error(), QString());
    auto *pin = p.state.pinDialog();
    QVERIFY(pin->isOpen());
    QCOMPARE(pin->title(), QStringLiteral("Confirm Withdrawal Payout"));
    QCOMPARE(pin->message(), QStringLiteral("Pay out withdrawal code wd7K2q?"));
    pin->cancel();
    // Gives a request sent by mistake time to reach the backend before the check that there is
    // none.
    QTest::qWait(20);
    // The pending list requested earlier lives under /merchants/m-konyo/, so it does not count
    // under this path.
    QVERIFY(requestsUnder(backend, "/merchants/withdrawal-requests").empty());

    backend.onJson("POST", "/merchants/withdrawal-requests/wd7K2q/redeem", 400, {{"success", false}, {"message", "Incorrect PIN"}});
    p.state.redeem();
    pin->setPin("1111");
    pin->submit();
    QTRY_COMPARE(pin->error(), QStringLiteral("Incorrect PIN"));
    // After a refusal the dialog stays open and the state is no longer busy, so another PIN can be
    // submitted without calling redeem() again.
    QVERIFY(pin->isOpen() && !p.state.redeeming());

    // Takes the place of the 400 registered above for the same path, so the second PIN succeeds.
    backend.onData("POST", "/merchants/withdrawal-requests/wd7K2q/redeem", kPayout);
    pin->setPin("1234");
    pin->submit();
    QTRY_VERIFY(p.state.hasResult());
    QTRY_VERIFY(!pin->isOpen());
    // The body carries the PIN alone; the code travels in the path.
    QCOMPARE(QString::fromStdString(backend.last("/merchants/withdrawal-requests/wd7K2q/redeem").body),
             QStringLiteral(R"({"pin":"1234"})"));
    QCOMPARE(p.state.code(), QString());
    QCOMPARE(p.session.t.container.read(snackBarProvider).text(), QStringLiteral("SSP 1,200,000 withdrawal completed"));

    p.state.printReceipt(&p.state);
    QTRY_VERIFY(!p.state.printing());
    QCOMPARE(p.printer.printed(), 1);
    // A payout receipt may be printed again: the second call raises the count to 2.
    p.state.printReceipt(&p.state);
    QTRY_VERIFY(!p.state.printing());
    QCOMPARE(p.printer.printed(), 2);

    p.state.redeemAnother();
    QVERIFY(!p.state.hasResult() && !p.state.merchantSelected());
    QCOMPARE(p.state.search(), QString());
    QVERIFY(p.state.pendingRows().isEmpty());
  }

  // An admin's payout skips the dialog, so the body is an empty object and a refusal lands in the
  // page's own error().
  void otherRolesPayOutWithoutPin() {
    FakeBackend backend;
    RedeemPage p(backend, "ADMIN");
    backend.onJson("POST", "/merchants/withdrawal-requests/WX/redeem", 404, {{"success", false}, {"message", "Code not found"}});
    QVERIFY(p.open());
    p.state.setSearch("konyo");
    p.choose("m-konyo");
    p.state.setCode("WX");
    p.state.redeem();
    QVERIFY(!p.state.pinDialog()->isOpen());
    QTRY_COMPARE(p.state.error(), QStringLiteral("Code not found"));
    QCOMPARE(QString::fromStdString(backend.last("/merchants/withdrawal-requests/WX/redeem").body), QStringLiteral("{}"));
  }

  // The three rows, the date's fallbacks and the three invoice lines.
  void resultView_data() {
    QTest::addColumn<QByteArray>("payout");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<bool>("warning");
    const QDateTime now = QDateTime::fromString("2026-03-19T10:00:00Z", Qt::ISODate);
    const QDateTime created = QDateTime::fromString("2026-03-18T06:00:00Z", Qt::ISODate);
    const QDateTime completed = QDateTime::fromString("2026-03-18T07:05:00Z", Qt::ISODate);
    // Both dates are present and completedAt wins; the next rows fall back to createdAt and then
    // to the time passed in.
    QTest::newRow("emailed, completed date")
        << QByteArray(
               R"({"id":"w","merchantName":"Konyo","createdAt":"2026-03-18T06:00:00Z","completedAt":"2026-03-18T07:05:00Z","invoiceEmail":"a@b.c","invoiceEmailSent":true})")
        << formatDateTime(completed) << "Invoice emailed to a@b.c." << false;
    QTest::newRow("no email, created date") << QByteArray(R"({"id":"w","merchantName":"Konyo","createdAt":"2026-03-18T06:00:00Z"})")
                                            << formatDateTime(created) << "No email on file for Konyo — invoice not sent." << true;
    QTest::newRow("no email, no name, no date")
        << QByteArray(R"({"id":"w"})") << formatDateTime(now) << "No email on file for this business — invoice not sent." << true;
    // invoiceEmailSent is absent here and counts as not sent, just like the explicit false in the
    // next row.
    QTest::newRow("email failed") << QByteArray(R"({"id":"w","merchantName":"Konyo","invoiceEmail":"a@b.c"})") << formatDateTime(now)
                                  << "Could not email the invoice to a@b.c — tell Konyo directly." << true;
    QTest::newRow("email failed, no name") << QByteArray(R"({"id":"w","invoiceEmail":"a@b.c","invoiceEmailSent":false})")
                                           << formatDateTime(now) << "Could not email the invoice to a@b.c — tell the business directly."
                                           << true;
  }
  void resultView() {
    QFETCH(QByteArray, payout);
    QFETCH(QString, date);
    QFETCH(QString, invoice);
    QFETCH(bool, warning);
    const auto w = MerchantWithdrawal::fromJson(Json::parse(payout.toStdString()));
    const auto view = RedeemWithdrawalScreenState::resultOf(w, QDateTime::fromString("2026-03-19T10:00:00Z", Qt::ISODate));
    QCOMPARE(view.rows.size(), 4);
    QCOMPARE(view.rows[3].label, QStringLiteral("Date"));
    // The date is the fourth row; resultRows() covers the first three.
    QCOMPARE(view.rows[3].value, date);
    QCOMPARE(view.invoiceLine, invoice);
    QCOMPARE(view.invoiceWarning, warning);
  }

  void resultRows() {
    // An invalid time will do as the fallback, because kPayout has a completedAt.
    const auto view = RedeemWithdrawalScreenState::resultOf(MerchantWithdrawal::fromJson(kPayout), QDateTime());
    QCOMPARE(view.toLine, QStringLiteral("to Konyo Konyo Traders"));
    QCOMPARE(view.amountText, QStringLiteral("SSP 1,200,000"));
    QStringList rows;
    for (const auto &r : view.rows) rows << r.label + "=" + r.value;
    QCOMPARE(rows.mid(0, 3), QStringList({"Code=WD7K2Q", "Paid from=Juba Main", "Handled by=Deng Majok"}));
  }
};

QTEST_MAIN(TestRedeemWithdrawal)
#include "tst_redeem_withdrawal.moc"
