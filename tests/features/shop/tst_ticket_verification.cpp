//! ctest-variant: juba TZ=Africa/Juba
#include "core/platform/image_picker.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "core/widgets/qr_code_view.h"
#include "fake_image_picker.h"
#include "features/shop/scan_ticket_screen_state.h"
#include "features/shop/ticket_check_state.h"
#include "signed_in.h"

#include <QTemporaryDir>
#include <QtTest>

// The test table stores its cells by metatype; the macro has to stand outside any namespace and
// before the type is first used as a column.
Q_DECLARE_METATYPE(MerchantVerifyResult)

// The result card of a code check as a table, and the scan page's state: one check per code
// from the camera or a picked image, the marking, "Scan Another".
namespace {

// These two are the same moments as createdAt and redeemedAt in ticketJson().
const QDateTime kPaidAt(QDate(2026, 3, 18), QTime(7, 5), Qt::UTC);
const QDateTime kUsedAt(QDate(2026, 3, 19), QTime(16, 40), Qt::UTC);

// An unused ticket with each value the card shows; rows of the table change copies of it.
MerchantVerifyResult ticketResult() {
  MerchantVerifyResult r;
  r.valid = true;
  r.referenceCode = QStringLiteral("TK-29846-0112");
  r.payerName = QStringLiteral("Nyandeng Akol");
  r.amount = 30000;
  r.currency = QStringLiteral("SSP");
  r.branchName = QStringLiteral("Wau Market");
  r.createdAt = kPaidAt;
  r.sellsTickets = true;
  return r;
}

Json ticketJson(bool used) {
  Json j = {{"valid", true},     {"referenceCode", "TK-29846-0112"},    {"payerName", "Nyandeng Akol"}, {"amount", 30000},
            {"currency", "SSP"}, {"createdAt", "2026-03-18T07:05:00Z"}, {"sellsTickets", true}};
  if (used) j["redeemedAt"] = "2026-03-19T16:40:00Z";
  return j;
}

// The scan page's state with a signed-in session and a picker the tests steer. state is declared
// after session, so it is destroyed first, while the container it was given still exists. picker
// points to the fake that the container owns.
struct ScanPage {
  explicit ScanPage(FakeBackend &backend) : session(backend, userJson("COMPANY")) {
    auto fake = std::make_unique<FakeImagePicker>();
    picker = fake.get();
    session.t.container.override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(fake)));
  }
  // Has to come before state is used: only here does it get the container, once the sign-in went
  // through.
  bool ready() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    return true;
  }
  // Waits up to 5 seconds until neither a check nor a marking runs. With nothing started it
  // returns true at once, so call it after the step that sets one of the flags.
  bool settled() {
    return QTest::qWaitFor([this] { return !state.check()->verifying() && !state.check()->redeeming(); }, 5000);
  }
  QString snack() { return session.t.container.read(snackBarProvider).text(); }

  SignedIn session;
  FakeImagePicker *picker = nullptr;
  ScanTicketScreenState state;
};

}  // namespace

class TestTicketVerification : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // An invalid result outweighs the rest; a payment that sells no tickets stays valid even with
  // redeemedAt; a ticket with redeemedAt is "valid" if it was just marked here and "used"
  // otherwise. canMarkUsed is true in one row alone, the valid ticket without redeemedAt.
  void resultCard_data() {
    QTest::addColumn<MerchantVerifyResult>("result");
    QTest::addColumn<bool>("justRedeemed");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("usedLine");
    QTest::addColumn<bool>("canMarkUsed");

    const QString paid = QStringLiteral("Date: ") + formatDateTime(kPaidAt);
    const QStringList full{"Paid by: Nyandeng Akol", "Amount: SSP 30,000", "Branch: Wau Market", paid};

    // The payer is set, yet no lines are expected: an invalid result shows none of its details.
    MerchantVerifyResult invalid;
    invalid.payerName = QStringLiteral("Someone");
    QTest::newRow("not valid") << invalid << false << "invalid"
                               << "Not a valid code for your account." << QStringList() << "" << false;

    MerchantVerifyResult payment = ticketResult();
    payment.sellsTickets = false;
    payment.redeemedAt = kUsedAt;
    QTest::newRow("payment, never used up") << payment << false << "valid"
                                            << "Valid payment" << full << "" << false;

    QTest::newRow("ticket") << ticketResult() << false << "valid"
                            << "Valid ticket" << full << "" << true;

    MerchantVerifyResult marked = ticketResult();
    marked.redeemedAt = kUsedAt;
    marked.redeemedByName = QStringLiteral("Wani Lokuji");
    QTest::newRow("ticket just marked") << marked << true << "valid"
                                        << "Your ticket has been redeemed" << full << "" << false;
    QTest::newRow("ticket used before") << marked << false << "used"
                                        << "Ticket already used" << full
                                        << QStringLiteral("Used on ") + formatDateTime(kUsedAt) + " by Wani Lokuji" << false;
    // With the name reset, the line ends after the date, without the " by".
    MerchantVerifyResult usedNoName = marked;
    usedNoName.redeemedByName.reset();
    QTest::newRow("used, nobody named") << usedNoName << false << "used"
                                        << "Ticket already used" << full << QStringLiteral("Used on ") + formatDateTime(kUsedAt) << false;

    // A missing payer gives "-", a missing date "—", a missing branch no line at all, and the
    // amount falls back to "SSP 0".
    MerchantVerifyResult bare;
    bare.valid = true;
    QTest::newRow("values missing") << bare << false << "valid"
                                    << "Valid payment" << QStringList{"Paid by: -", "Amount: SSP 0", "Date: —"} << "" << false;
    // A payer that is set but empty counts as a missing one. 12.5 keeps its single decimal, with
    // no zero added.
    MerchantVerifyResult emptyPayer = bare;
    emptyPayer.payerName = QString();
    emptyPayer.amount = 12.5;
    emptyPayer.currency = QStringLiteral("USD");
    QTest::newRow("empty payer") << emptyPayer << false << "valid"
                                 << "Valid payment" << QStringList{"Paid by: -", "Amount: USD 12.5", "Date: —"} << "" << false;
  }

  void resultCard() {
    QFETCH(MerchantVerifyResult, result);
    QFETCH(bool, justRedeemed);
    // The card is worked out from the result and the flag alone, so no page or backend is needed
    // here.
    const TicketCheckCard card = TicketCheckCard::of(result, justRedeemed);
    QTEST(card.tone, "tone");
    QTEST(card.title, "title");
    QTEST(card.lines, "lines");
    QTEST(card.usedLine, "usedLine");
    QTEST(card.canMarkUsed, "canMarkUsed");
  }

  void cameraCodesStartOneCheck() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/verify/TK-29846-0112", ticketJson(false));
    ScanPage p(backend);
    QVERIFY(p.ready());
    // the first code counts: an empty one starts nothing, whatever follows it
    p.state.onDetect({"", "TK-29846-0112"});
    p.state.onDetect({});
    QVERIFY(!p.state.showingResult());
    // Two codes in one report: the first is checked, the second dropped.
    p.state.onDetect({"TK-29846-0112", "OTHER"});
    QVERIFY(p.state.showingResult());
    QVERIFY(p.state.check()->verifying());
    // the camera goes on reporting the same code
    p.state.onDetect({"TK-29846-0112"});
    QVERIFY(p.settled());
    // Four reports went in and one request came out: two had no usable first code, and the last
    // one found a check under way.
    QCOMPARE(requestsUnder(backend, "/merchants/verify").size(), size_t(1));
    QCOMPARE(p.state.check()->card().title, QStringLiteral("Valid ticket"));

    p.state.scanAnother();
    QVERIFY(!p.state.showingResult());
    // handled() has to be false again, or the next code would be ignored.
    QVERIFY(!p.state.handled());
  }

  void markingAndItsRefusal() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/verify/TK-29846-0112", ticketJson(false));
    int marks = 0;
    // marks counts the requests that reach the backend, so it also shows whether the second press
    // below sent one.
    backend.on("POST", "/merchants/verify/TK-29846-0112/redeem", [&marks](const FakeBackend::Request &) {
      // the first marking is refused, the second goes through
      return ++marks == 1 ? FakeBackend::json(409, {{"success", false}, {"message", "This ticket has already been used"}}, 100)
                          : FakeBackend::data(ticketJson(true));
    });
    ScanPage p(backend);
    QVERIFY(p.ready());
    p.state.onDetect({"TK-29846-0112"});
    QVERIFY(p.settled());

    TicketCheckState *check = p.state.check();
    check->redeem();
    QVERIFY(check->redeeming());
    check->redeem();  // a second press while marking does nothing
    QVERIFY(p.settled());
    QCOMPARE(marks, 1);
    QCOMPARE(check->error(), QStringLiteral("This ticket has already been used"));
    // the old result stays under the error
    QCOMPARE(check->card().title, QStringLiteral("Valid ticket"));

    // A refusal doesn't end it: the same ticket can be marked again, and success clears the old
    // error.
    check->redeem();
    QVERIFY(p.settled());
    QVERIFY(!check->hasError());
    QVERIFY(check->justRedeemed());
    QCOMPARE(check->card().title, QStringLiteral("Your ticket has been redeemed"));
    QCOMPARE(check->card().canMarkUsed, false);
  }

  void aRefusedCheckShowsItsMessageAlone() {
    FakeBackend backend;
    backend.onJson("GET", "/merchants/verify/XX", 403, {{"success", false}, {"message", "Not allowed"}});
    ScanPage p(backend);
    QVERIFY(p.ready());
    p.state.onDetect({"XX"});
    QVERIFY(p.settled());
    QCOMPARE(p.state.check()->error(), QStringLiteral("Not allowed"));
    // No result stands beside the error, unlike after a refused marking, where the earlier result
    // remains.
    QVERIFY(!p.state.check()->hasResult());
    p.state.scanAnother();
    QVERIFY(!p.state.check()->hasError());
    QVERIFY(!p.state.showingResult());
  }

  void pickedImages() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/verify/TK-29846-0112", ticketJson(false));
    ScanPage p(backend);
    QVERIFY(p.ready());
    QTemporaryDir dir;
    const QString blank = dir.filePath("blank.png"), coded = dir.filePath("ticket.png");
    QImage white(300, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(white.save(blank));
    QVERIFY(QrCodeView::render("TK-29846-0112", 300, 4).save(coded));

    // dismissed: nothing happens; no code: the bar says so and the camera stays
    p.state.pickFromGallery();
    // With next unset the pick counts as dismissed. The picker's own counter is the trace it
    // leaves, so the test waits for that.
    QTRY_COMPARE(p.picker->picks, 1);
    p.picker->next = blank;
    p.state.pickFromGallery();
    QTRY_COMPARE(p.snack(), QStringLiteral("No QR code found in that image"));
    QVERIFY(!p.state.showingResult());
    // A path with no file behind it has to leave the camera in place too.
    p.picker->next = dir.filePath("missing.png");
    p.state.pickFromGallery();
    QTRY_COMPARE(p.picker->picks, 3);
    QVERIFY(!p.state.showingResult());

    p.picker->next = coded;
    p.state.pickFromGallery();
    QTRY_VERIFY(p.state.check()->hasResult());
    QCOMPARE(backend.last("/merchants/verify/TK-29846-0112").method, std::string("GET"));

    // while a code is handled, a picked image starts nothing
    p.state.pickFromGallery();
    // The fifth pick, after the dismissed, blank, missing and coded ones: the picker still opens,
    // but the page drops the image, so the request count below stays at one.
    QTRY_COMPARE(p.picker->picks, 5);
    QCOMPARE(requestsUnder(backend, "/merchants/verify").size(), size_t(1));
  }
};

QTEST_MAIN(TestTicketVerification)
#include "tst_ticket_verification.moc"
