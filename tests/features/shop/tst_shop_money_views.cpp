// The shop's money pages in a window, pressed through real mouse and key events: sending money,
// requesting and cancelling a withdrawal, paying a bill, buying airtime.
#include "core/screen/snack_bar_service.h"
#include "core/widgets/pin_confirm_dialog_state.h"
#include "features/shop/send_money_screen_state.h"
#include "features/shop/withdrawal_request_screen_state.h"
#include "hostile_names.h"
#include "log_capture.h"
#include "page_host.h"
#include "signed_in.h"

#include <QQmlProperty>
#include <QtTest>
#include <atomic>

#include "app/qml_module.h"

namespace {

// The tests lean on this order: the first agency and its first currency are what a page starts
// from, so SSP 500 at "Nile Express" is the opening figure, USD 40 is one step down in currency
// and SSP 90 at "Juba Link" one step down in agency. Reordering the entries breaks those
// expectations.
const Json kMoneyShop = {
    {"id", "sh-01"},
    {"name", "Konyo Konyo Traders"},
    {"payId", "4821730"},
    {"links", Json::array({{{"organizationId", "org-1"},
                            {"organizationName", "Nile Express"},
                            {"balances", Json::array({{{"currency", "SSP"}, {"balance", 500}}, {{"currency", "USD"}, {"balance", 40}}})}},
                           {{"organizationId", "org-2"},
                            {"organizationName", "Juba Link"},
                            {"balances", Json::array({{{"currency", "SSP"}, {"balance", 90}}})}}})}};

// The shop found for Pay ID 3159264, which shares one agency with kMoneyShop.
const Json kPeer = {{"id", "sh-02"},
                    {"name", "Munuki Pharmacy"},
                    {"payId", "3159264"},
                    {"verified", true},
                    {"sharedAgencies", Json::array({{{"id", "org-1"}, {"name", "Nile Express"}}})}};

// The shop's own record, and the shop that Pay ID 3159264 finds.
void serveShopAndPeer(FakeBackend &backend, const Json &peer = kPeer) {
  // Routes are set per backend, so a test may replace one of them later, as the reload tests do
  // with the shop's record. The lookup path carries the Pay ID without blanks: a search that sent
  // it any other way would not land on this route.
  backend.onData("GET", "/merchants/me", kMoneyShop);
  backend.onData("GET", "/merchants/lookup-peer/3159264", peer);
}

// Pay ID 3159264 typed into Send Money's field and searched by Return there.
bool searchPeer(PageHost &host) {
  // True says that the typing worked, not that a shop was found. The answer comes later, so
  // callers wait for "peerName" themselves.
  if (!host.type("payIdField", "3159264")) return false;
  host.press(Qt::Key_Return);
  return true;
}

// Send Money opened, Pay ID 3159264 searched by Return in its field, and the shop found shown.
bool openWithPeer(PageHost &host, SignedIn &session) {
  // The screen has to be open before its field can be typed in, which the short circuit keeps: a
  // failed open returns at once instead of spending time on a search.
  if (!host.open(session.t.container, "SendMoneyScreen") || !searchPeer(host)) return false;
  // Waits up to five seconds for the name item to exist, not for its text to be right, so the
  // tests still compare the text afterwards.
  return QTest::qWaitFor([&] { return host.find("peerName") != nullptr; }, 5000);
}

QString textIn(QQuickItem *item) { return item ? QQmlProperty::read(item, "text").toString() : QStringLiteral("<none>"); }

// Reads the message from the provider in the session's own container, so a test can check the bar
// without looking for an item in the window.
QString barText(SignedIn &session) { return session.t.container.read(snackBarProvider).text(); }

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data fills the table
// of rows for the slot of the same name. Every test builds its own backend, then a session on it,
// then a window, so no routes or request counts carry over. Leaving the slot destroys them in
// reverse: the window goes before the session it shows, and the session before the backend it
// talks to.
class TestShopMoneyViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Follows one transfer through all its stages: search, amount, summary, PIN, receipt, then back
  // to an empty form. The stages depend on each other, so a failure early on ends the slot there.
  void sendMoney() {
    FakeBackend backend;
    serveShopAndPeer(backend);
    // The total is compared on the summary before anything is posted, so it does not come from
    // this reply. The 2 on 100 here and the 100 on 5,000 in the hostile names test are both two
    // percent of the amount.
    backend.onData("POST", "/merchants/send",
                   {{"referenceCode", "ST-000101"},
                    {"amount", 100},
                    {"fee", 2},
                    {"currency", "SSP"},
                    {"recipientName", "Munuki Pharmacy"},
                    {"organizationName", "Nile Express"}});
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    // Return in the Pay ID field searches
    QVERIFY(openWithPeer(host, session));
    QTRY_COMPARE(textIn(host.find("peerName")), QStringLiteral("Munuki Pharmacy"));
    // Just the balances at the agency both shops share are offered. The SSP 90 held at "Juba Link"
    // is left out, since the shop found has no link there.
    QCOMPARE(textIn(host.waitFor("balanceLine")), QStringLiteral("Available balance: SSP 500 · USD 40"));
    // the found card's check sits at its end, the confirm badge right after the line's text
    QQuickItem *card = host.waitFor("peerCard");
    QQuickItem *check = host.waitFor("peerCheck");
    QVERIFY(card && check);
    // The check's right edge is put into the card's coordinates and taken from the card's width,
    // which leaves the space at the end. In a card 400 wide, a check ending at 388 leaves 12 and
    // passes, while one ending at 380 leaves 20 and fails. The retry gives the layout time to
    // settle.
    QTRY_VERIFY(card->width() - check->mapToItem(card, QPointF(check->width(), 0)).x() <= 13);
    QVERIFY(host.type("amountField", "100"));
    QVERIFY(host.click("sendButton"));
    QTRY_COMPARE(textIn(host.find("confirmTotalLine")), QStringLiteral("Total Amount: SSP 102"));
    QQuickItem *line = host.waitFor("confirmSendLine");
    QQuickItem *badge = host.waitFor("confirmBadge");
    QVERIFY(line && badge);
    // Measures from the end of the painted text, not of the item, which may be wider than its
    // text. With text 210 wide and the badge at 214 the gap is 4. Being a lambda, it reads both
    // values afresh on every retry.
    const auto gap = [&] { return badge->mapToItem(line, QPointF(0, 0)).x() - line->property("contentWidth").toReal(); };
    // Below zero the badge would cover the end of the text; above 8 it would look detached from
    // the line it belongs to.
    QTRY_VERIFY(gap() >= 0 && gap() <= 8);
    host.shoot("send-confirm");
    QVERIFY(host.click("confirmSend"));
    QVERIFY(host.type("pinField", "1234"));
    host.press(Qt::Key_Return);
    QTRY_COMPARE(textIn(host.find("sentLine")), QStringLiteral("Sent SSP 100 to Munuki Pharmacy"));
    // Looks into the body that was sent, so the PIN is shown to have travelled from the field to
    // the request. The empty default makes a body without a PIN fail as a plain mismatch.
    QCOMPARE(backend.last("/merchants/send").json().value("pin", std::string()), std::string("1234"));
    QVERIFY(host.click("sendAnotherButton"));
    QTRY_VERIFY(host.find("sendButton"));
    QCOMPARE(textIn(host.waitFor("amountField.input")), QString());
    // the shop just paid leads the recent ones, by name, and a press looks it up again by its Pay ID
    QQuickItem *recent = host.waitFor("recent_0");
    QVERIFY(recent);
    QTRY_VERIFY(findWithText(recent, QStringLiteral("Munuki Pharmacy")));
    QVERIFY(host.click("recent_0"));
    // One lookup came from the search at the start and the second from this press, so a recent
    // entry is fetched again and not shown from what was remembered.
    QTRY_COMPARE(backend.count("GET", "/merchants/lookup-peer/3159264"), 2);
    QVERIFY(host.quiet());
  }

  // A recipient's name, whatever it holds, shows on one line of its own in "Confirm Transfer": the
  // real fee and total stay in their own places inside the dialog, below it, in the order given.
  void aNameCannotPoseInTheSummary_data() { addHostileNames(); }
  void aNameCannotPoseInTheSummary() {
    QFETCH(QString, name);
    // The shared record is const and used by other tests, so the row's name goes into a copy,
    // which then replaces the usual answer to the lookup.
    Json peer = kPeer;
    peer["name"] = name.toStdString();
    FakeBackend backend;
    serveShopAndPeer(backend, peer);
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(openWithPeer(host, session));
    // The name is checked twice, on the card here and inside the summary's sentence further down,
    // as the two are separate texts and either could break onto a second line.
    QVERIFY(oneCleanLine(textIn(host.find("peerName"))));
    QVERIFY(host.type("amountField", "5000"));
    QVERIFY(host.click("sendButton"));
    // An amount of 5,000 with a fee of 100 gives 5,100, large enough to show the thousands
    // separator too. A name holding figures of its own must not change this line.
    QTRY_COMPARE(textIn(host.find("confirmTotalLine")), QStringLiteral("Total Amount: SSP 5,100"));
    QQuickItem *send = host.waitFor("confirmSendLine");
    QQuickItem *fee = host.waitFor("confirmFeeLine");
    QQuickItem *total = host.waitFor("confirmTotalLine");
    QCOMPARE(textIn(fee), QStringLiteral("Fee: SSP 100"));
    QVERIFY(textIn(send).startsWith(QStringLiteral("Send SSP 5,000 to ")));
    QVERIFY(oneCleanLine(textIn(send)));
    // The rectangles below are read once each, with no retry, so the dialog has to have come to
    // rest. Read while it still moved, they could belong to different moments.
    QVERIFY(host.still(total));
    // Scene coordinates make the three lines comparable even if they have different parents inside
    // the dialog.
    const auto rect = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    // Touching edges are allowed but overlap is not. A name that spilled out of its line would
    // push the line's bottom past the top of the fee.
    QVERIFY(rect(send).bottom() <= rect(fee).top());
    QVERIFY(rect(fee).bottom() <= rect(total).top());
    // Order alone is not enough: a very tall first line would keep the order and still push the
    // total out of sight, so the total must lie wholly inside the window.
    QVERIFY(QRectF(0, 0, host.win()->width(), host.win()->height()).contains(rect(total)));
    QVERIFY(host.click("confirmCancel"));
  }

  // The server says the send succeeded but gives no reference: the money went, the receipt shows.
  void aSendWithoutAReferenceIsSent() {
    FakeBackend backend;
    serveShopAndPeer(backend);
    // Differs from the full reply in sendMoney by lacking "referenceCode" and "organizationName".
    // The page must take the absent fields as blanks and not as a reply it cannot read, which
    // would lead to the unknown outcome warning instead.
    backend.onData("POST", "/merchants/send", {{"amount", 100}, {"fee", 2}, {"currency", "SSP"}, {"recipientName", "Munuki Pharmacy"}});
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(openWithPeer(host, session));
    QTRY_COMPARE(textIn(host.find("peerName")), QStringLiteral("Munuki Pharmacy"));
    QVERIFY(host.type("amountField", "100"));
    QVERIFY(host.click("sendButton"));
    QVERIFY(host.click("confirmSend"));
    QVERIFY(host.type("pinField", "1234"));
    host.press(Qt::Key_Return);
    QTRY_COMPARE(textIn(host.find("sentLine")), QStringLiteral("Sent SSP 100 to Munuki Pharmacy"));
    // The label stays with nothing after it, and the trailing blank is part of the expected text.
    QCOMPARE(textIn(host.waitFor("sentRef")), QStringLiteral("Ref: "));
    QVERIFY(!findUsable(host.win()->contentItem(), "sendError"));
    QVERIFY(host.quiet());
  }

  // The Pay ID as the client shows it, blanks and all, finds the shop; the card stays while the
  // field names that shop.
  void aPayIdAsShownFindsTheShop_data() {
    // Each row places the blanks differently, inside the number, around it, or scattered, but all
    // three hold the same seven digits and so must end in the same lookup.
    QTest::addColumn<QString>("typed");
    QTest::newRow("as shown") << "315 9264";
    QTest::newRow("blanks around") << "  3159264 ";
    QTest::newRow("blanks anywhere") << "31 59 264";
  }
  void aPayIdAsShownFindsTheShop() {
    QFETCH(QString, typed);
    FakeBackend backend;
    serveShopAndPeer(backend);
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "SendMoneyScreen"));
    QVERIFY(host.type("payIdField", typed));
    QVERIFY(host.click("searchButton"));
    // the search has its answer: a shop's card or a message
    QQuickItem *page = host.win()->contentItem();
    // Waiting for either outcome means that a refused Pay ID ends the wait at once. The compare
    // that follows then prints the message shown, which says more than a timeout would.
    QTRY_VERIFY(findUsable(page, "peerName") || findUsable(page, "searchError"));
    QCOMPARE(textIn(findUsable(page, "searchError")), QStringLiteral("<none>"));
    QCOMPARE(textIn(findUsable(page, "peerName")), QStringLiteral("Munuki Pharmacy"));
    // One request on the path without blanks shows two things: the blanks were dropped before the
    // path was built, and a single press made a single search.
    QCOMPARE(backend.count("GET", "/merchants/lookup-peer/3159264"), 1);
    QVERIFY(host.waitFor("sendForm"));
    QVERIFY(host.quiet());
  }

  // A send whose answer cannot be read: the PIN dialog goes, the page says where to look, and the
  // next "Send" asks first; "Cancel" there sends nothing.
  void anUnknownSendIsAskedAgainBeforeItGoes() {
    FakeBackend backend;
    serveShopAndPeer(backend);
    // The status says success but the body is a page of HTML, so the client can tell neither that
    // the money went nor that it did not. That is the unknown outcome this test is about, as
    // distinct from a plain refusal.
    backend.on("POST", "/merchants/send", FakeBackend::Reply{200, "<html>proxy</html>", "text/html"});
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(openWithPeer(host, session));
    QTRY_COMPARE(textIn(host.find("peerName")), QStringLiteral("Munuki Pharmacy"));
    QVERIFY(host.type("amountField", "100"));
    QVERIFY(host.click("sendButton"));
    QVERIFY(host.click("confirmSend"));
    QVERIFY(host.type("pinField", "1234"));
    host.press(Qt::Key_Return);
    const QString warning =
        QStringLiteral("We could not confirm whether this transfer was sent. Check the available balance before sending again.");
    QTRY_COMPARE(textIn(host.find("sendFormWarning")), warning);
    QTRY_VERIFY(!host.find("pinField"));
    // The amount stays in the form, so someone who finds that the money did not go can send again
    // without typing it anew.
    QCOMPARE(textIn(host.waitFor("amountField.input")), QStringLiteral("100"));

    QVERIFY(host.click("sendButton"));
    QVERIFY(host.click("moneyRetry.cancel"));
    QTRY_VERIFY(!host.find("moneyRetry.cancel"));
    // An absence needs some time to prove itself: the 50 milliseconds give a summary that was
    // wrongly on its way the chance to appear before the count is taken.
    QVERIFY(!host.waitFor("confirmSend", nullptr, 50));
    QCOMPARE(backend.count("POST", "/merchants/send"), 1);
    // the page still says where to look
    QTRY_COMPARE(textIn(host.find("sendFormWarning")), warning);
    // yes leads on to the summary and the PIN, as the first time
    QVERIFY(host.click("sendButton"));
    QVERIFY(host.click("moneyRetry.action"));
    QVERIFY(host.click("confirmSend"));
    QVERIFY(host.waitFor("pinField"));
    // Still the one request from the first attempt: agreeing to the question and to the summary
    // sends nothing until a PIN is entered.
    QCOMPARE(backend.count("POST", "/merchants/send"), 1);
    QVERIFY(host.quiet());
  }

  // Enter on the summary presses its action button, once, as a click would: Send's PIN dialog
  // follows and takes the next Enter itself; after an unknown outcome the question still comes
  // before the summary, and Enter does not answer it.
  void enterOnTheSummaryPressesItsAction_data() {
    QTest::addColumn<bool>("send");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Two screens by two keys gives four rows. The keypad's Enter is a different key code from
    // Return and carries its own modifier, so a handler that knows just one of them fails half the
    // rows.
    for (const bool send : {true, false}) {
      const char *screen = send ? "send" : "airtime";
      QTest::addRow("%s, Return", screen) << send << int(Qt::Key_Return) << int(Qt::NoModifier);
      QTest::addRow("%s, keypad Enter", screen) << send << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
  }
  void enterOnTheSummaryPressesItsAction() {
    QFETCH(bool, send);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Both screens run through the same steps, so whatever differs is picked here: the path, the
    // form's button, the summary's button and the warning. Airtime is bought through the bill
    // payment path.
    const char *path = send ? "/merchants/send" : "/merchants/pay-bill";
    const QString formButton = send ? QStringLiteral("sendButton") : QStringLiteral("buyAirtimeButton");
    const QString action = send ? QStringLiteral("confirmSend") : QStringLiteral("airtimeConfirmBuy");
    const QString shownWarning = send ? QStringLiteral("sendFormWarning") : QStringLiteral("airtimeWarning");
    const QString warning =
        send ? QStringLiteral("We could not confirm whether this transfer was sent. Check the available balance before sending again.")
             : QStringLiteral("We could not confirm whether this top-up went through. Check the available balance before buying again.");
    FakeBackend backend;
    serveShopAndPeer(backend);
    backend.on("POST", path, FakeBackend::Reply{200, "<html>proxy</html>", "text/html"});
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, send ? "SendMoneyScreen" : "BuyAirtimeScreen");
    QVERIFY(page);
    // The dialog's state is read directly, since its error and its PIN are what show who took a
    // key press. Buying airtime has no PIN step here, so the pointer is null there and must be
    // used in the send branches alone.
    PinConfirmDialogState *pin = send ? page->findChild<SendMoneyScreenState *>()->pinDialog() : nullptr;
    const auto enter = [&] { host.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
    if (send) {
      QVERIFY(searchPeer(host));
      QTRY_COMPARE(textIn(host.find("peerName")), QStringLiteral("Munuki Pharmacy"));
      QVERIFY(host.type("amountField", "100"));
    } else {
      QTRY_COMPARE(textIn(host.find("airtimeAvailable")), QStringLiteral("SSP 500 available"));
      QVERIFY(host.type("phoneField", "929123456"));
      QVERIFY(host.type("airtimeAmount", "50"));
    }
    QVERIFY(host.click(formButton));
    QVERIFY(host.waitFor(action));

    enter();
    if (send) {
      // The summary must be gone before the next Enter. Otherwise that key could reach the summary
      // again, and the test would not show that the PIN dialog takes it.
      QTRY_VERIFY(host.find("pinField"));
      QTRY_VERIFY(!host.find(action));
      // the next Enter is the PIN dialog's, with no PIN typed
      enter();
      QTRY_COMPARE(pin->error(), QStringLiteral("Enter your 4-digit PIN"));
      // The Enter that opened the PIN dialog must not also count as submitting it: with no PIN
      // typed there is an error and no request.
      QCOMPARE(backend.count("POST", path), 0);
      QVERIFY(host.type("pinField", "1234"));
      enter();
      QTRY_VERIFY(!host.find("pinField"));
    } else {
      // a second Enter buys nothing more
      enter();
    }
    QTRY_COMPARE(textIn(host.find(shownWarning)), warning);
    QTRY_VERIFY(!host.find(action));
    // The key was pressed several times, yet one request went out. For airtime this is where the
    // second Enter shows that it bought nothing.
    QCOMPARE(backend.count("POST", path), 1);

    // the question first; Enter does not answer it
    QVERIFY(host.click(formButton));
    QVERIFY(host.waitFor("moneyRetry.action"));
    enter();
    // Nothing should happen, so there is no event to wait for. The pause lets a wrongly accepted
    // Enter take effect before the checks that the question still stands and no summary has come.
    QTest::qWait(100);
    QVERIFY(host.waitFor("moneyRetry.action", nullptr, 50));
    QVERIFY(!host.waitFor(action, nullptr, 50));
    QVERIFY(host.click("moneyRetry.action"));
    QVERIFY(host.waitFor(action));
    enter();
    if (send) {
      QTRY_VERIFY(host.find("pinField"));
      // The PIN from the first attempt is not kept: the dialog opens blank, so a repeat of the
      // transfer needs it typed again.
      QCOMPARE(pin->pin(), QString());
      QCOMPARE(backend.count("POST", path), 1);
    } else {
      // With no PIN step between, Enter on the airtime summary is the purchase itself, so the
      // second request goes out here, after the question was answered by a click.
      QTRY_COMPARE(backend.count("POST", path), 2);
    }
    QTRY_VERIFY(!host.find(action));
    QVERIFY(host.quiet());
  }

  void requestAndCancelAWithdrawal() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kMoneyShop);
    // The list and the new request share one path and differ by method alone. The list holds an
    // older request, whose cancelling later in the test must work beside the one just made.
    backend.onData("GET", "/merchants/withdrawal-requests",
                   Json::array({{{"id", "wr-3"}, {"code", "KX7Q2M"}, {"amount", 250}, {"currency", "SSP"}, {"status", "PENDING"}}}));
    backend.onData("POST", "/merchants/withdrawal-requests",
                   {{"id", "wr-9"}, {"code", "QM2L8E"}, {"amount", 500}, {"currency", "SSP"}, {"organizationName", "Nile Express"}});
    backend.onData("POST", "/merchants/withdrawal-requests/KX7Q2M/cancel", nullptr);
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "WithdrawalRequestScreen"));
    QTRY_COMPARE(textIn(host.find("availableLine")), QStringLiteral("SSP 500 available"));
    QVERIFY(host.waitFor("chip_KX7Q2M"));
    host.shoot("withdraw-form");

    // One hundredth over the SSP 500 available, the smallest step that must be refused. The same
    // form then accepts exactly 500, so the limit itself is allowed.
    QVERIFY(host.type("withdrawAmount", "500.01"));
    QVERIFY(host.click("requestButton"));
    QTRY_COMPARE(barText(session), QStringLiteral("Insufficient SSP balance — you have SSP 500 available"));
    // Clears the bar, so that the next message read from it is one raised by a later step and not
    // this one left standing.
    session.t.container.read(snackBarProvider).dismiss();
    QVERIFY(host.retype("withdrawAmount", "500"));
    QVERIFY(host.click("requestButton"));
    QTRY_COMPARE(textIn(host.find("withdrawCode")), QStringLiteral("QM2L8E"));
    // The latest request on this path, whatever its method, is a GET. The list was therefore read
    // again after the POST that made the request, and Recent Requests can show it.
    QCOMPARE(backend.last("/merchants/withdrawal-requests").method, std::string("GET"));
    QCOMPARE(textIn(host.waitFor("codeHint")), QStringLiteral("Give this code to Nile Express"));
    host.shoot("withdraw-code");
    QVERIFY(host.click("copyCodeButton"));
    QTRY_COMPARE(barText(session), QStringLiteral("Copied to clipboard"));
    session.t.container.read(snackBarProvider).dismiss();

    QVERIFY(host.click("cancel_KX7Q2M"));
    QTRY_COMPARE(barText(session), QStringLiteral("Withdrawal request cancelled"));
    QVERIFY(!requestsUnder(backend, "/merchants/withdrawal-requests/KX7Q2M/cancel").empty());

    QVERIFY(host.click("requestAnotherButton"));
    QTRY_VERIFY(host.find("requestButton"));
    QCOMPARE(textIn(host.waitFor("withdrawAmount.input")), QString());
    QVERIFY(host.quiet());
  }

  // A cancel whose outcome is unknown puts its warning above Recent Requests, and takes it off
  // once the list shows the request cancelled: on no frame meanwhile does the row pressed move, so
  // the pointer stays on its "Cancel" and never lands on another row's.
  void aCancelsWarningMovesNoRowUnderThePointer() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kMoneyShop);
    // Builds ten pending requests with codes KX7Q2A to KX7Q2J and amounts 100 to 109. Index 2,
    // code KX7Q2C, is the one cancelled and the one whose status the caller chooses. It has rows
    // both above and below it, so a shift would put another row's "Cancel" under the pointer.
    const auto requests = [](const char *thirdStatus) {
      Json out = Json::array();
      for (int i = 0; i < 10; ++i)
        out.push_back({{"id", "wr-" + std::to_string(i)},
                       {"code", "KX7Q2" + std::string(1, char('A' + i))},
                       {"amount", 100 + i},
                       {"currency", "SSP"},
                       {"status", i == 2 ? thirdStatus : "PENDING"}});
      return out;
    };
    backend.onData("GET", "/merchants/withdrawal-requests", requests("PENDING"));
    // the connection breaks once the cancel is out
    backend.on("POST", "/merchants/withdrawal-requests/KX7Q2C/cancel", FakeBackend::dropped());
    Timing timing = SignedIn::shortTiming();
    // An hour is far longer than the test, so no silent reload comes in by itself. The list
    // changes after the cancel and when the test asks for it below.
    timing.silentReload = std::chrono::hours(1);
    SignedIn session(backend, userJson("COMPANY"), timing);
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "WithdrawalRequestScreen");
    QVERIFY(page);
    QVERIFY(host.waitFor("cancel_KX7Q2C"));
    // The row's place is the baseline for the whole test, so it is taken once the page has
    // finished loading. Content arriving later would move the row for reasons unrelated to the
    // warning.
    QVERIFY(host.loaded());
    QQuickItem *row = host.find("request_KX7Q2C");
    QQuickItem *cancel = host.find("cancel_KX7Q2C");
    QVERIFY(row && cancel);
    // Taken before the click, because the button gives way to a spinner while the cancel runs and
    // could not be measured then.
    const QPointF pointer = cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2));
    const qreal rowAt = row->mapToScene(QPointF(0, 0)).y();
    // the row's place on every frame from the press on
    qreal lowest = rowAt, highest = rowAt;
    bool warned = false;
    // A row that jumps and returns within a few frames would be missed by checking at the end, so
    // the extremes are gathered as the frames are shown. With the row as context, the lambda runs
    // in the row's thread even when the signal comes from the render thread, and the connection
    // ends if the row is destroyed.
    QObject::connect(host.win(), &QQuickWindow::frameSwapped, row, [&] {
      const qreal y = row->mapToScene(QPointF(0, 0)).y();
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
      warned = warned || findUsable(host.win()->contentItem(), "moneyWarning");
    });
    QVERIFY(host.click(cancel));
    QTRY_VERIFY(findUsable(host.win()->contentItem(), "moneyWarning"));
    // the row's spinner goes once the reload that follows has come in
    QTRY_VERIFY_WITH_TIMEOUT(findUsable(host.win()->contentItem(), "cancel_KX7Q2C"), 10000);
    QVERIFY(host.calm());
    // Shows that frames with the warning on screen were among those measured. Without this the
    // unchanged extremes could simply mean that nothing was sampled while it stood there.
    QVERIFY(warned);
    // y grows downwards, so "lowest" is the topmost place the row had and "highest" the
    // bottommost. Both equal to the start means it moved neither way.
    QCOMPARE(lowest, rowAt);
    QCOMPARE(highest, rowAt);
    // the pointer is on the same row's "Cancel", come back once the outcome is known
    QQuickItem *again = findUsable(host.win()->contentItem(), "cancel_KX7Q2C");
    // The button is looked up anew, as the one clicked may have been replaced by the spinner. Its
    // rectangle must hold the very point that was pressed.
    QVERIFY(again->mapRectToScene(QRectF(0, 0, again->width(), again->height())).contains(pointer));

    // the list shows the request cancelled: the warning goes, and still nothing moves
    backend.onData("GET", "/merchants/withdrawal-requests", requests("CANCELLED"));
    auto *state = page->findChild<WithdrawalRequestScreenState *>();
    QVERIFY(state);
    // With the silent reload an hour away, the reload is asked for through the page's state. No
    // pointer or key is used, so the pointer's place remains that of the cancel.
    state->refresh()->retry();
    QTRY_COMPARE(textIn(host.find("chip_KX7Q2C")), QStringLiteral("CANCELLED"));
    QTRY_VERIFY(!findUsable(host.win()->contentItem(), "moneyWarning"));
    QVERIFY(host.calm());
    // The extremes kept gathering since the first press, so this covers the warning's going as
    // well as its coming.
    QCOMPARE(lowest, rowAt);
    QCOMPARE(highest, rowAt);
    QVERIFY(host.quiet());
  }

  // After an unknown outcome the page reloads in the background: when that reload fails too, the
  // form (or list) and the warning stay as they were, and the figure says it could not be
  // refreshed until Retry brings it in.
  void anUnknownOutcomeKeepsTheFormWhateverTheReloadMeets_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("buying airtime") << "airtime";
    QTest::newRow("requesting a withdrawal") << "withdraw";
    QTest::newRow("cancelling a withdrawal") << "cancel";
  }
  void anUnknownOutcomeKeepsTheFormWhateverTheReloadMeets() {
    QFETCH(QString, action);
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kMoneyShop);
    backend.onData("GET", "/merchants/withdrawal-requests",
                   Json::array({{{"id", "wr-3"}, {"code", "KX7Q2M"}, {"amount", 250}, {"currency", "SSP"}, {"status", "PENDING"}}}));
    // the connection breaks once the request is out
    backend.on("POST", "/merchants/pay-bill", FakeBackend::dropped());
    backend.on("POST", "/merchants/withdrawal-requests", FakeBackend::dropped());
    backend.on("POST", "/merchants/withdrawal-requests/KX7Q2M/cancel", FakeBackend::dropped());
    // tried again on Retry only
    Timing timing = SignedIn::shortTiming();
    timing.silentReload = std::chrono::hours(1);
    SignedIn session(backend, userJson("COMPANY"), timing);
    QVERIFY(session.ready());
    PageHost host;
    const bool airtime = action == "airtime";
    QVERIFY(host.open(session.t.container, airtime ? "BuyAirtimeScreen" : "WithdrawalRequestScreen"));
    QTRY_VERIFY(host.find(airtime ? "airtimeAvailable" : "availableLine"));
    QVERIFY(airtime || host.waitFor("chip_KX7Q2M"));
    // from now on the shop's answer cannot be read
    LogCapture log;
    // The first load succeeded, so the page has a figure and a form to keep. From here the record
    // is a bare string where an object is expected, which makes the background reload fail on
    // reading and not on the connection.
    backend.onData("GET", "/merchants/me", "not a shop");
    QString warning;
    if (airtime) {
      QVERIFY(host.type("phoneField", "929123456"));
      QVERIFY(host.type("airtimeAmount", "50"));
      QVERIFY(host.click("buyAirtimeButton"));
      QVERIFY(host.click("airtimeConfirmBuy"));
      warning = QStringLiteral("We could not confirm whether this top-up went through. Check the available balance before buying again.");
    } else if (action == "withdraw") {
      QVERIFY(host.type("withdrawAmount", "100"));
      QVERIFY(host.click("requestButton"));
      warning =
          QStringLiteral("We could not confirm whether this withdrawal request was made. Check Recent Requests before requesting again.");
    } else {
      QVERIFY(host.click("cancel_KX7Q2M"));
      warning = QStringLiteral("We could not confirm whether this request was cancelled. Check its status in Recent Requests before "
                               "cancelling again.");
    }
    // the reload's answer is in once the unreadable answer is logged
    QTRY_VERIFY_WITH_TIMEOUT(log.countStartingWith("Uncaught async error") > 0, 10000);
    QTest::qWait(50);
    // One request from opening the page and one from the reload after the unknown outcome. A third
    // would mean that the page keeps trying by itself.
    QCOMPARE(backend.count("GET", "/merchants/me"), 2);
    QCOMPARE(textIn(host.waitFor(airtime ? "airtimeWarning" : "moneyWarning")), warning);
    QVERIFY(host.waitFor(airtime ? "buyAirtimeButton" : "requestButton"));
    // What was typed must survive the failed reload: 50 for airtime and 100 for a withdrawal.
    // Cancelling types nothing, so its amount field is still blank.
    QCOMPARE(textIn(host.waitFor(airtime ? "airtimeAmount.input" : "withdrawAmount.input")), action == "cancel" ? QString()
                                                                                             : airtime          ? "50"
                                                                                                                : "100");
    QVERIFY(airtime || host.waitFor("chip_KX7Q2M"));
    // The note stands beside what could not be refreshed: the balance for airtime and for a
    // withdrawal, the list for a cancel. Its text and its Retry button are found by adding a
    // suffix to this name.
    const QString note = airtime ? "airtimeRefresh" : action == "withdraw" ? "balanceRefresh" : "requestsRefresh";
    QCOMPARE(textIn(host.waitFor(note + ".text")), QStringLiteral("Could not be refreshed"));

    // the server answers again: Retry shows the balance and the requests as they now are
    Json now = kMoneyShop;
    // This is the SSP balance at the first agency. Moving it from 500 to 450 tells a figure newly
    // fetched from the old one merely left in place.
    now["links"][0]["balances"][0]["balance"] = 450;
    backend.onData("GET", "/merchants/me", now);
    backend.onData("GET", "/merchants/withdrawal-requests",
                   Json::array({{{"id", "wr-3"},
                                 {"code", "KX7Q2M"},
                                 {"amount", 250},
                                 {"currency", "SSP"},
                                 {"status", action == "cancel" ? "CANCELLED" : "PENDING"}}}));
    QVERIFY(host.click(note + ".retry"));
    QTRY_VERIFY(!findUsable(host.win()->contentItem(), note + ".text"));
    if (action == "cancel") {
      QTRY_COMPARE(textIn(host.find("chip_KX7Q2M")), QStringLiteral("CANCELLED"));
      // the list shows what the cancel came to: no warning is left to heed
      QVERIFY(!findUsable(host.win()->contentItem(), "moneyWarning"));
    } else {
      // A new balance does not settle what became of the top-up or the withdrawal, so the warning
      // outlasts the refresh. It goes in the cancel case because there the list itself gives the
      // answer.
      QCOMPARE(textIn(host.waitFor(airtime ? "airtimeAvailable" : "availableLine")), QStringLiteral("SSP 450 available"));
      QCOMPARE(textIn(host.waitFor(airtime ? "airtimeWarning" : "moneyWarning")), warning);
    }
    QVERIFY(host.quiet());
  }

  // The currency drop-down beside an amount offers SSP then USD, and a choice moves the page to
  // that currency's balance.
  void theCurrencyChoiceMovesTheBalance_data() {
    // The rows hold names of items, so one body serves both pages: the page to open, the drop-down
    // to use and the line that shows the balance.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("available");
    QTest::newRow("withdrawal") << "WithdrawalRequestScreen"
                                << "withdrawCurrency"
                                << "availableLine";
    QTest::newRow("bill") << "PayWithZarvoScreen"
                          << "billCurrency"
                          << "billAvailable";
  }
  void theCurrencyChoiceMovesTheBalance() {
    QFETCH(QString, page);
    QFETCH(QString, choice);
    QFETCH(QString, available);
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kMoneyShop);
    backend.onData("GET", "/merchants/withdrawal-requests", Json::array());
    backend.onData("GET", "/merchants/bill-connectors",
                   Json::array({{{"key", "equator_power"}, {"label", "Equator Power"}, {"accountFieldLabel", "Meter Number"}}}));
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, page));
    // The bill form sits behind a choice of what to pay, so it has to be picked before there is a
    // balance line to wait for.
    if (page == "PayWithZarvoScreen") QVERIFY(host.click("option_bill"));
    QTRY_COMPARE(textIn(host.find(available)), QStringLiteral("SSP 500 available"));
    QQuickItem *box = host.waitFor(choice);
    QVERIFY(box);
    // Two entries although the shop's record holds three balances: SSP is held at both agencies
    // but appears once in the drop-down.
    QCOMPARE(box->property("count").toInt(), 2);
    QVERIFY(host.click(choice));
    // Real keys in the open list: Down moves from SSP to USD and Return takes it. This works
    // because SSP is the entry selected at the start.
    host.press(Qt::Key_Down);
    host.press(Qt::Key_Return);
    QTRY_COMPARE(textIn(host.find(available)), QStringLiteral("USD 40 available"));
    QCOMPARE(box->property("displayText").toString(), QStringLiteral("USD"));
    QVERIFY(host.quiet());
  }

  // "Buy Another" starts afresh from the first agency, with its balance loaded anew.
  void buyAnotherStartsFromTheFirstAgency() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kMoneyShop);
    backend.onData("POST", "/merchants/pay-bill",
                   {{"id", "bp-3"}, {"amount", 20}, {"currency", "SSP"}, {"externalAccountRef", "929123456"}});
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "BuyAirtimeScreen"));
    QTRY_COMPARE(textIn(host.find("airtimeAvailable")), QStringLiteral("SSP 500 available"));
    QVERIFY(host.click("airtimePayFrom"));
    host.press(Qt::Key_Down);
    host.press(Qt::Key_Return);
    // The balance follows the agency: SSP 90 belongs to the second one. The 20 bought below fits
    // within it.
    QTRY_COMPARE(textIn(host.find("airtimeAvailable")), QStringLiteral("SSP 90 available"));
    QVERIFY(host.type("phoneField", "929123456"));
    QVERIFY(host.type("airtimeAmount", "20"));
    QVERIFY(host.click("buyAirtimeButton"));
    QTRY_COMPARE(textIn(host.find("confirmViaLine")), QStringLiteral("Via: Juba Link"));
    QVERIFY(host.click("airtimeConfirmBuy"));
    QVERIFY(host.click("buyAnotherButton"));
    QTRY_VERIFY(host.find("buyAirtimeButton"));
    // One load on opening the page and one for starting over. The purchase and its receipt added
    // none by the time the form is back.
    QCOMPARE(backend.count("GET", "/merchants/me"), 2);
    // The record served has not changed, so 500 can come only from going back to the first agency.
    // Had the choice of "Juba Link" been kept, this would read SSP 90.
    QTRY_COMPARE(textIn(host.find("airtimeAvailable")), QStringLiteral("SSP 500 available"));
    QVERIFY(host.quiet());
  }

  // Cancelling the request just made takes its code card away: the form is back.
  void cancellingTheRequestJustMadeTakesItsCard() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kMoneyShop);
    // Ties the three routes below together, so the list follows what was posted, as on a real
    // server: empty at 0, the request PENDING at 1, the same request CANCELLED at 2. A fixed list
    // could not show the row changing after the cancel.
    std::atomic<int> stage{0};  // 0: none made, 1: made, 2: cancelled
    backend.on("GET", "/merchants/withdrawal-requests", FakeBackend::Handler([&stage](const FakeBackend::Request &) {
                 Json list = Json::array();
                 if (stage > 0)
                   list.push_back({{"id", "wr-9"},
                                   {"code", "QM2L8E"},
                                   {"amount", 100},
                                   {"currency", "SSP"},
                                   {"status", stage == 1 ? "PENDING" : "CANCELLED"}});
                 return FakeBackend::data(list);
               }));
    backend.on("POST", "/merchants/withdrawal-requests", FakeBackend::Handler([&stage](const FakeBackend::Request &) {
                 stage = 1;
                 return FakeBackend::data(
                     {{"id", "wr-9"}, {"code", "QM2L8E"}, {"amount", 100}, {"currency", "SSP"}, {"organizationName", "Nile Express"}});
               }));
    backend.on("POST", "/merchants/withdrawal-requests/QM2L8E/cancel", FakeBackend::Handler([&stage](const FakeBackend::Request &) {
                 stage = 2;
                 return FakeBackend::data(nullptr);
               }));
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "WithdrawalRequestScreen"));
    QTRY_COMPARE(textIn(host.find("availableLine")), QStringLiteral("SSP 500 available"));
    QVERIFY(host.type("withdrawAmount", "100"));
    QVERIFY(host.click("requestButton"));
    QTRY_COMPARE(textIn(host.find("codeHint")), QStringLiteral("Give this code to Nile Express"));
    QVERIFY(host.waitFor("chip_QM2L8E"));
    QVERIFY(host.click("cancel_QM2L8E"));
    QTRY_COMPARE(barText(session), QStringLiteral("Withdrawal request cancelled"));
    QTRY_COMPARE(textIn(host.find("chip_QM2L8E")), QStringLiteral("CANCELLED"));
    // The form is back without "Request Another" being pressed. A code that was cancelled is of no
    // use to hand over, so both the card and its copy button must be gone.
    QVERIFY(host.waitFor("requestButton"));
    QVERIFY(!findUsable(host.win()->contentItem(), "codeCard"));
    QVERIFY(!findUsable(host.win()->contentItem(), "copyCodeButton"));
    QVERIFY(host.quiet());
  }

  // Goes from the choice of what to pay through to a receipt and back to the form. Unlike sending
  // money or buying airtime, the pay button here leads straight to the receipt, with no summary or
  // PIN between.
  void payABill() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kMoneyShop);
    backend.onData("GET", "/merchants/bill-connectors",
                   Json::array({{{"key", "equator_power"}, {"label", "Equator Power"}, {"accountFieldLabel", "Meter Number"}}}));
    backend.onData("GET", "/merchants/bill-lookup/equator_power/04512345678", {{"name", "Deng Garang"}});
    backend.onData("POST", "/merchants/pay-bill",
                   {{"id", "bp-1"},
                    {"amount", 500},
                    {"currency", "SSP"},
                    {"integrationLabel", "Equator Power"},
                    {"accountFieldLabel", "Meter Number"},
                    {"externalAccountRef", "04512345678"},
                    {"externalProductRef", "4512 0931"}});
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "PayWithZarvoScreen"));
    QVERIFY(host.click("option_goods"));
    QVERIFY(host.waitFor("goodsNotice"));
    // Choosing goods shows a notice and asks the server for nothing. Opening the page asked for
    // nothing either, so the loads counted at the end begin with the bill form.
    QVERIFY(requestsUnder(backend, "/merchants").empty());
    QVERIFY(host.click("option_bill"));
    QTRY_COMPARE(textIn(host.find("billAvailable")), QStringLiteral("SSP 500 available"));
    QVERIFY(!host.waitFor("goodsNotice", nullptr, 50));

    QVERIFY(host.type("accountField", "04512345678"));
    QVERIFY(host.click("lookupButton"));
    // The name comes from a lookup with the connector's key and the account number in its path, so
    // a digit lost in the field would miss the route and leave no name.
    QTRY_COMPARE(textIn(host.find("lookedUpName")), QStringLiteral("Deng Garang"));
    QVERIFY(host.type("billAmount", "500"));
    host.shoot("bill-form");
    QVERIFY(host.click("payBillButton"));
    // The token appears nowhere but in the payment's reply, as "externalProductRef", so seeing it
    // proves that the receipt was filled from that reply.
    QTRY_COMPARE(textIn(host.find("receiptToken")), QStringLiteral("Token: 4512 0931"));
    QCOMPARE(textIn(host.waitFor("receiptAccount")), QStringLiteral("Meter Number: 04512345678"));
    host.shoot("bill-receipt");
    QVERIFY(host.click("payAnotherButton"));
    QTRY_VERIFY(host.find("payBillButton"));
    // The shop's record was read once for the bill form and once more for "Pay Another", which
    // brings in the balance as it stands after the payment.
    QCOMPARE(requestsUnder(backend, "/merchants/me").size(), size_t(2));
    QVERIFY(host.quiet());
  }

  void buyAirtime() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kMoneyShop);
    // The "testMode" flag among the details is what the receipt's test line is checked against
    // further down.
    backend.onData("POST", "/merchants/pay-bill",
                   {{"id", "bp-2"},
                    {"amount", 50},
                    {"currency", "SSP"},
                    {"externalAccountRef", "929123456"},
                    {"externalProductRef", "AT-1234"},
                    {"externalDetails", {{"testMode", true}}}});
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "BuyAirtimeScreen"));
    QTRY_COMPARE(textIn(host.find("airtimeAvailable")), QStringLiteral("SSP 500 available"));
    QVERIFY(host.waitFor("airtimePayFrom"));  // two links: a choice

    // the field takes digits only, at most nine
    QVERIFY(host.type("phoneField", "+92x9 123 4567"));
    QCOMPARE(textIn(host.waitFor("phoneField.input")), QStringLiteral("929123456"));
    QVERIFY(host.click("contactsButton"));
    // The test has no contacts to offer, so the button must answer with this message and leave the
    // number typed above as it is.
    QTRY_COMPARE(barText(session), QStringLiteral("Contacts permission is needed to pick a number"));
    QVERIFY(host.type("airtimeAmount", "50"));
    host.shoot("airtime-form");
    QVERIFY(host.click("buyAirtimeButton"));
    // The summary writes the number in full, with the country code and in groups of three, while
    // the receipt below shows the nine digits as they were typed.
    QTRY_COMPARE(textIn(host.find("confirmTopUpLine")), QStringLiteral("Top up +211 929 123 456 with SSP 50?"));
    QCOMPARE(textIn(host.waitFor("confirmViaLine")), QStringLiteral("Via: Nile Express"));
    QVERIFY(host.click("airtimeConfirmBuy"));
    QTRY_VERIFY(host.find("testModeLine"));
    QCOMPARE(textIn(host.waitFor("airtimeReceiptPhone")), QStringLiteral("Phone: 929123456"));
    host.shoot("airtime-receipt");
    QVERIFY(host.click("buyAnotherButton"));
    QTRY_VERIFY(host.find("buyAirtimeButton"));
    // "Buy Another" blanks the phone number as well, so the next top-up cannot go to the last
    // number by oversight.
    QCOMPARE(textIn(host.waitFor("phoneField.input")), QString());
    QVERIFY(host.quiet());
  }
};

// Supplies main(), which creates the application object and runs the slots. The generated file
// included after it is needed because a class with Q_OBJECT is defined here in a source file and
// not in a header.
QTEST_MAIN(TestShopMoneyViews)
#include "tst_shop_money_views.moc"
