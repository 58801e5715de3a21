/*
 * Drives the send page's state object against a fake backend with canned answers, with no view
 * involved. The usual path is open, type a Pay ID, search, wait for the recipient, set an amount,
 * send, answer the summary, then give the PIN; a step taken early finds no recipient or dialog to
 * work on. Signal spies stand in for the view and count what it would have been told. Answers
 * arrive through the event loop, so their effects are polled for, while the effects of a setter or
 * of send() are checked at once. Fee and recent-list arithmetic is tested directly, without a
 * page.
 */
#include "../opened_page.h"
#include "features/shop/send_money_screen_state.h"
#include "log_capture.h"

#include <QtTest>

// Sending money to another shop: the fee, the checks before the dialogs, the recent recipients.
namespace {

// The shop a successful lookup brings. The order of the agencies matters, because the tests expect
// the first, org-1, to be preselected and pick org-2 to prove that a choice was honoured. It goes
// to onData as it is, and is put by hand under success and data where a test needs its own status
// and delay.
const Json kSendPeer = {
    {"id", "sh-02"},
    {"name", "Munuki Pharmacy"},
    {"payId", "3159264"},
    {"verified", true},
    {"sharedAgencies", Json::array({{{"id", "org-1"}, {"name", "Nile Express"}}, {{"id", "org-2"}, {"name", "Juba Link"}}})}};

using Recipients = QList<SecureStorageService::Recipient>;
// Uses the Pay ID as the name too, matching the recentList calls that pass the same text for both.
// The keys must equal those that remembered() writes, since whole entries are compared.
SecureStorageService::Recipient sendEntry(const QString &payId) {
  return {{QStringLiteral("payId"), payId}, {QStringLiteral("name"), payId}};
}

}  // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot named before that ending. The tests that need a page build their own backend and page, so
// nothing carries over from one to the next.
class TestSendMoney : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The fee is 2 percent rounded to cents: 12.34 gives 0.2468, so 0.25, and 333.33 gives 6.6666,
  // so 6.67. The rows 0.25 and 0.24 sit on either side of the smallest fee: 0.005 rounds up to
  // 0.01 and 0.0048 down to nothing.
  void fee_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("fee");
    QTest::newRow("1000") << 1000.0 << 20.0;
    QTest::newRow("12.34") << 12.34 << 0.25;
    QTest::newRow("0.25") << 0.25 << 0.01;
    QTest::newRow("0.24") << 0.24 << 0.0;
    QTest::newRow("333.33") << 333.33 << 6.67;
    // On paper 2 percent is 0.145, a half cent that would round up to 0.15, but the row fixes
    // 0.14. The order of the arithmetic therefore matters: doubling 7.25 first gives exactly 14.5
    // cents, which rounds to 15 and fails here.
    QTest::newRow("7.25") << 7.25 << 0.14;
  }
  void fee() {
    QFETCH(double, amount);
    QFETCH(double, fee);
    // QCOMPARE on doubles allows a tiny relative difference, but that allowance shrinks to nothing
    // at zero, so the 0.24 row needs a fee of exactly 0.
    QCOMPARE(SendMoneyScreenState::feeOf(amount), fee);
  }

  // The list holds eight entries, newest first. Adding 9 to 1..8 gives 9, 1, 2 up to 7, so the
  // oldest, 8, falls off the end. Adding 5, which is already there, moves it to the front instead:
  // 5, 1, 2, 3, 4, 6, 7, 8, with nothing lost and no duplicate.
  void recentList() {
    Recipients eight;
    for (int i = 1; i <= 8; ++i) eight.append(sendEntry(QString::number(i)));
    const Recipients ninth = SendMoneyScreenState::remembered(eight, QStringLiteral("9"), QStringLiteral("9"));
    QCOMPARE(ninth.size(), 8);
    QCOMPARE(ninth.first(), sendEntry(QStringLiteral("9")));
    QCOMPARE(ninth.last(), sendEntry(QStringLiteral("7")));
    const Recipients again = SendMoneyScreenState::remembered(eight, QStringLiteral("5"), QStringLiteral("5"));
    QCOMPARE(again.size(), 8);
    QCOMPARE(again.first(), sendEntry(QStringLiteral("5")));
    QCOMPARE(again.count(sendEntry(QStringLiteral("5"))), 1);
  }

  void badAmountsOpenNoDialog_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("error");
    // The text typed doubles as the row's name. Empty, zero, negative and non-numeric input share
    // one message, while a number that is merely too long has its own in the row below.
    for (const char *t : {"", "0", "-5", "abc", "NaN", "Infinity"}) QTest::newRow(t) << QString::fromLatin1(t) << "Enter a valid amount";
    // more digits than the client holds as written
    QTest::newRow("12345678901234567890") << "12345678901234567890"
                                          << "The amount is too large";
  }
  void badAmountsOpenNoDialog() {
    QFETCH(QString, amount);
    QFETCH(QString, error);
    // The backend is declared before the page made from it, so it is destroyed after the page.
    // Keep this order in new tests.
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo"}, {"links", Json::array()}});
    backend.onData("GET", "/merchants/lookup-peer/3159264", kSendPeer);
    OpenedPage<SendMoneyScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    QSignalSpy asked(&p.state, &SendMoneyScreenState::summaryToConfirm);
    // The blanks around the Pay ID are deliberate: the backend knows only the path with the bare
    // number, so the search succeeds only if the text is trimmed first.
    p.state.setPayIdText(QStringLiteral(" 3159264 "));
    p.state.search();
    QTRY_VERIFY(p.state.hasRecipient());
    // A recipient and an agency are in place before the amount is tried, so the refusal below can
    // come only from the amount.
    QCOMPARE(p.state.agencyId(), QStringLiteral("org-1"));
    p.state.setAmountText(amount);
    p.state.send();
    // No waiting is needed, as send() sets its error before it returns. The spy confirms that the
    // summary was not asked for either.
    QCOMPARE(p.state.sendError(), error);
    QCOMPARE(asked.count(), 0);
  }

  // The agency drop-down's choices go to the view when a search brings or clears them, never with
  // each key typed.
  void agencyChoicesNotifiedOnlyWhenTheyChange() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo"}, {"links", Json::array()}});
    backend.onData("GET", "/merchants/lookup-peer/3159264", kSendPeer);
    OpenedPage<SendMoneyScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    // The spy is made after open(), so the counts below start with the search and leave out
    // whatever opening the page announced.
    QSignalSpy choices(&p.state, &SendMoneyScreenState::choicesChanged);
    p.state.setPayIdText(QStringLiteral("3159264"));
    p.state.search();
    QTRY_VERIFY(p.state.hasRecipient());
    // One signal, for the two agencies arriving. The first search also starts by clearing the
    // card, but there were no choices to clear, so that step announces nothing.
    QCOMPARE(choices.count(), 1);
    QCOMPARE(p.state.agencyChoices().size(), 2);
    p.state.setAmountText(QStringLiteral("25"));
    p.state.setAgencyId(QStringLiteral("org-2"));
    QCOMPARE(choices.count(), 1);
    p.state.search();  // a new search clears the card first
    // The clearing is announced before search() returns, hence a plain compare. The third signal
    // comes with the answer and has to be polled for.
    QCOMPARE(choices.count(), 2);
    QTRY_COMPARE(choices.count(), 3);
  }

  // Two searches in a row, the first answering last: the card, the agency and the error are the
  // second one's, whatever the first brought.
  void slowEarlierSearchIsDropped_data() {
    QTest::addColumn<bool>("firstRefused");
    QTest::newRow("first finds a shop") << false;
    QTest::newRow("first is refused") << true;
  }
  void slowEarlierSearchIsDropped() {
    QFETCH(bool, firstRefused);
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo"}, {"links", Json::array()}});
    Json other = {{"id", "sh-03"},
                  {"name", "Gudele Hardware"},
                  {"payId", "7001234"},
                  {"sharedAgencies", Json::array({{{"id", "org-3"}, {"name", "Wau Cash"}}})}};
    // The first lookup is answered after 600 ms and the second without a set delay, which makes
    // the answers arrive in the reverse order of the searches.
    backend.on("GET", "/merchants/lookup-peer/7001234",
               firstRefused ? FakeBackend::json(404, {{"success", false}, {"message", "No shop with that Pay ID"}}, 600)
                            : FakeBackend::json(200, {{"success", true}, {"data", other}}, 600));
    backend.onData("GET", "/merchants/lookup-peer/3159264", kSendPeer);
    OpenedPage<SendMoneyScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    p.state.setPayIdText(QStringLiteral("7001234"));
    p.state.search();
    p.state.setPayIdText(QStringLiteral("3159264"));
    p.state.search();
    QTRY_VERIFY(p.state.hasRecipient());
    // Twice the first answer's delay. Without this wait the checks below would run before the late
    // answer had a chance to overwrite anything, and would prove nothing.
    QTest::qWait(1200);  // the first answer has come meanwhile
    // The late answer must not leave the page searching, nor put its own shop, agency or refusal
    // in place of the second search's.
    QVERIFY(!p.state.searching());
    QCOMPARE(p.state.recipient().name, QStringLiteral("Munuki Pharmacy"));
    QCOMPARE(p.state.agencyId(), QStringLiteral("org-1"));
    QCOMPARE(p.state.searchError(), QString());
  }

  // A lookup's answer counts only while the trimmed field still holds the Pay ID looked up.
  void anAnswerForAnEditedPayIdIsDropped_data() {
    // The kept column says whether the answer still applies to the field. Where it does, a found
    // shop shows its card and a refusal its message; where it does not, neither appears.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("typedMeanwhile");
    QTest::addColumn<bool>("kept");
    QTest::newRow("found, edited away") << false << "1111111" << false;
    QTest::newRow("refused, edited away") << true << "1111111" << false;
    QTest::newRow("found, emptied") << false << "" << false;
    QTest::newRow("found, blanks added") << false << " 3159264 " << true;
    QTest::newRow("refused, blanks added") << true << "3159264  " << true;
  }
  void anAnswerForAnEditedPayIdIsDropped() {
    QFETCH(bool, refused);
    QFETCH(QString, typedMeanwhile);
    QFETCH(bool, kept);
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo"}, {"links", Json::array()}});
    // The 300 ms delay leaves time to edit the field while the lookup is still under way.
    backend.on("GET", "/merchants/lookup-peer/3159264",
               refused ? FakeBackend::json(404, {{"success", false}, {"message", "No shop with that Pay ID"}}, 300)
                       : FakeBackend::json(200, {{"success", true}, {"data", kSendPeer}}, 300));
    OpenedPage<SendMoneyScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    p.state.setPayIdText(QStringLiteral("3159264"));
    p.state.search();
    QVERIFY(p.state.searching());
    p.state.setPayIdText(typedMeanwhile);
    QTRY_VERIFY(!p.state.searching());
    QCOMPARE(p.state.hasRecipient(), kept && !refused);
    // No amount has been typed here, yet Send is enabled in the row that keeps a found shop. The
    // button depends on the recipient, and the amount is judged only once send() is called.
    QCOMPARE(p.state.sendEnabled(), kept && !refused);
    QCOMPARE(p.state.searchError(), kept && refused ? QStringLiteral("No shop with that Pay ID") : QString());
  }

  // Editing the field away from the found shop's Pay ID takes the card and Send away until the
  // next search, even when the field is put back.
  void editingAwayFromTheFoundShopDropsIt() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo"}, {"links", Json::array()}});
    backend.onData("GET", "/merchants/lookup-peer/3159264", kSendPeer);
    OpenedPage<SendMoneyScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    p.state.setPayIdText(QStringLiteral("3159264"));
    p.state.search();
    QTRY_VERIFY(p.state.hasRecipient());
    p.state.setAmountText(QStringLiteral("25"));
    // A trailing blank leaves the trimmed Pay ID unchanged, so the card must survive this edit.
    p.state.setPayIdText(QStringLiteral("3159264 "));  // the same Pay ID
    QVERIFY(p.state.sendEnabled());
    QSignalSpy choices(&p.state, &SendMoneyScreenState::choicesChanged);
    p.state.setPayIdText(QStringLiteral("1111111"));
    QVERIFY(!p.state.hasRecipient());
    QVERIFY(!p.state.sendEnabled());
    QCOMPARE(p.state.agencyChoices(), QVariantList());
    // The spy was made while two agencies were on offer, so the single signal is the one for their
    // removal.
    QCOMPARE(choices.count(), 1);
    QSignalSpy asked(&p.state, &SendMoneyScreenState::summaryToConfirm);
    // Calling send() directly passes by the disabled button, to show that the state itself asks
    // for no confirmation without a recipient.
    p.state.send();
    QCOMPARE(asked.count(), 0);
    p.state.setPayIdText(QStringLiteral("3159264"));
    // Putting the same number back does not revive the dropped card; only the search below brings
    // it again.
    QVERIFY(!p.state.hasRecipient());
    p.state.search();
    QTRY_VERIFY(p.state.hasRecipient());
    QVERIFY(p.state.sendEnabled());
  }

  // A store that cannot be read gives no recent recipients and nothing in the debug log, which
  // gets uncaught failures only.
  void unreadableRecentsAreSilent() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo"}, {"links", Json::array()}});
    OpenedPage<SendMoneyScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.session.ready());
    // The store starts failing only once the session is ready, so signing in is not disturbed and
    // the failure meets the page's own read.
    p.session.t.store->failing = true;
    LogCapture log;
    QVERIFY(p.open());
    // The list is empty both before and after the failed read, so there is no change to poll for;
    // a short fixed wait lets the read finish.
    QTest::qWait(50);
    QCOMPARE(p.state.recentsModel()->count(), 0);
    for (const QString &m : log.messages()) QVERIFY2(!m.contains("recent"), qPrintable(m));
  }

  // Takes one send through a refused PIN, a retry in the same dialog, the result card, the stored
  // recents and the reset for another send. The shop has no agency links and so no known balance,
  // and the summary must still appear.
  void sendThroughThePin() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo"}, {"links", Json::array()}});
    backend.onData("GET", "/merchants/lookup-peer/3159264", kSendPeer);
    backend.onJson("POST", "/merchants/send", 400, {{"success", false}, {"message", "Incorrect PIN"}});
    OpenedPage<SendMoneyScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    p.state.setPayIdText(QStringLiteral("3159264"));
    p.state.search();
    QTRY_VERIFY(p.state.hasRecipient());
    p.state.setAgencyId(QStringLiteral("org-2"));
    p.state.setCurrency(QStringLiteral("USD"));
    p.state.setAmountText(QStringLiteral("12.34"));
    p.state.send();
    // The total includes the fee: 12.34 + 0.25 = 12.59. The agency line names the second agency,
    // so the choice made above has replaced the preselected one.
    QCOMPARE(p.state.summary().totalLine, QStringLiteral("Total Amount: USD 12.59"));
    QCOMPARE(p.state.summary().viaLine, QStringLiteral("Via: Juba Link"));
    p.state.answerConfirm(true);
    PinConfirmDialogState *pin = p.state.pinDialog();
    QVERIFY(pin->isOpen());
    pin->setPin(QStringLiteral("1111"));
    pin->submit();
    QTRY_COMPARE(pin->error(), QStringLiteral("Incorrect PIN"));
    // A wrong PIN leaves the dialog open with the server's message, so the user can try again
    // without going back through the summary.
    QVERIFY(pin->isOpen());
    QVERIFY(!p.state.hasResult());

    // Registering the same route again replaces the refusal, so the second submit succeeds.
    backend.onData("POST", "/merchants/send",
                   {{"referenceCode", "ST-000101"},
                    {"amount", 12.34},
                    {"fee", 0.25},
                    {"currency", "USD"},
                    {"recipientName", "Munuki Pharmacy"},
                    {"organizationName", "Juba Link"}});
    pin->setPin(QStringLiteral("1234"));
    pin->submit();
    QTRY_VERIFY(!pin->isOpen());
    QVERIFY(p.state.hasResult());
    QCOMPARE(p.state.result().feeLine, QStringLiteral("Fee: USD 0.25 · Via: Juba Link"));
    QCOMPARE(p.state.recentsModel()->count(), 1);
    // Recent recipients are stored per user, so the id of the signed-in user is needed to read
    // back what the page wrote.
    const QString uid = p.container().read(authProvider).state().user->id;
    const Recipients stored = run(p.container().read(secureStorageProvider).readRecentSendRecipients(uid));
    QCOMPARE(stored, Recipients{SendMoneyScreenState::remembered({}, QStringLiteral("3159264"), QStringLiteral("Munuki Pharmacy"))});
    // no PIN is kept on the machine
    QVERIFY(!run(p.container().read(secureStorageProvider).readTransactionPin(uid)));

    // Sending another clears the result and the amount but keeps the agency and the currency.
    p.state.sendAnother();
    QVERIFY(!p.state.hasResult());
    QCOMPARE(p.state.amountText(), QString());
    QCOMPARE(p.state.agencyId(), QStringLiteral("org-2"));
    QCOMPARE(p.state.currency(), QStringLiteral("USD"));
  }

  // The send carries what the summary showed, the currency too, whatever the fields hold by the
  // PIN; afterwards the balance box shows the agencies' balances as the server now has them.
  void sendsWhatTheSummaryShowedAndReloadsTheBalance() {
    FakeBackend backend;
    // Builds the shop with one USD balance at org-1, so the same answer can be served with a
    // different figure before and after the send.
    const auto shop = [](double usd) {
      return Json{{"id", "sh-01"},
                  {"name", "Konyo"},
                  {"links", Json::array({{{"organizationId", "org-1"},
                                          {"organizationName", "Nile Express"},
                                          {"balances", Json::array({{{"currency", "USD"}, {"balance", usd}}})}}})}};
    };
    backend.onData("GET", "/merchants/me", shop(100));
    backend.onData("GET", "/merchants/lookup-peer/3159264", kSendPeer);
    backend.onData("POST", "/merchants/send", {{"referenceCode", "ST-000102"}, {"amount", 40}, {"currency", "USD"}});
    OpenedPage<SendMoneyScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    p.state.setPayIdText(QStringLiteral("3159264"));
    p.state.search();
    QTRY_VERIFY(p.state.hasRecipient());
    QTRY_COMPARE(p.state.balanceLine(), QStringLiteral("Available balance: USD 100"));
    p.state.setCurrency(QStringLiteral("USD"));
    p.state.setAmountText(QStringLiteral("40"));
    p.state.send();
    // Both fields are changed after the summary was made and before it is confirmed. If the
    // request were built from the fields at PIN time, it would carry SSP 900 instead of USD 40.
    p.state.setCurrency(QStringLiteral("SSP"));
    p.state.setAmountText(QStringLiteral("900"));
    p.state.answerConfirm(true);
    // Replaced before the PIN goes in, so a reload after the send meets the new figure. Taking 40
    // and its 0.80 fee from 100 locally would give 59.2, so showing 60 proves that the balance was
    // fetched again.
    backend.onData("GET", "/merchants/me", shop(60));
    p.state.pinDialog()->setPin(QStringLiteral("1234"));
    p.state.pinDialog()->submit();
    QTRY_VERIFY(p.state.hasResult());
    const auto sent = backend.last("/merchants/send").json();
    // The defaults given to value() differ from the expected values, so a missing key fails the
    // compare.
    QCOMPARE(sent.value("currency", std::string()), std::string("USD"));
    QCOMPARE(sent.value("amount", 0.0), 40.0);
    QTRY_COMPARE(p.state.balanceLine(), QStringLiteral("Available balance: USD 60"));
  }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp; without it
// the class's meta-object code would not be linked in.
QTEST_MAIN(TestSendMoney)
#include "tst_send_money.moc"
