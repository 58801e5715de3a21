/*
 * Drives the dashboard state against scripted HTTP answers and checks the texts, rows and messages
 * a page would draw from it. A test creates its backend, then a page fixture that installs a
 * default shop and two link requests, and after that replaces the answers it wants different.
 * Opening the page runs the first load, so answers meant for that load have to be set before it;
 * later reloads see whatever is set by then. Waiting goes through the Qt event loop, because
 * requests finish asynchronously. The totals, the request lines and the tiles come from static
 * functions and are tested without a backend.
 */
#include "../opened_page.h"
#include "core/screen/snack_bar_service.h"
#include "fake_clipboard.h"
#include "features/shop/merchant_dashboard_screen_state.h"

#include <QtTest>

// Lets QVariant carry the type, which is how QtTest hands the lists of links from totals_data() to
// totals(). The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MerchantOrgLink)

// The shop dashboard's state against a fake backend: the totals per currency, the link requests
// and their answers, the code box, and the silent reload that never clears a failed load.
namespace {

// Builds a link that has nothing but balances. The amount goes into the last field of
// MerchantBalance and the two numbers before it stay 0, so a total in totals() can come from that
// last field alone.
MerchantOrgLink orgLink(std::initializer_list<std::pair<const char *, double>> balances) {
  MerchantOrgLink l;
  for (const auto &[currency, amount] : balances) l.balances.append(MerchantBalance{QString::fromLatin1(currency), 0, 0, amount});
  return l;
}

// One link with one currency, so the expected total is that single balance, 7250000, shown as "SSP
// 7,250,000". The Pay ID is plain digits here; the grouping in "482 1730" is added by the state.
const Json kDashShop = {
    {"id", "sh-01"},
    {"name", "Konyo Konyo Traders"},
    {"payId", "4821730"},
    {"links", Json::array({{{"organizationId", "org-1"}, {"balances", Json::array({{{"currency", "SSP"}, {"balance", 7250000}}})}}})}};

// The first request has the optional fields, the second has just an id and a name and must still
// give a row. The photo name contains a blank so that the test of its URL can see it encoded.
const Json kDashRequests = Json::array({{{"id", "lr-01"},
                                         {"organization_name", "Sudd Valley Remit"},
                                         {"commission_rate", 2},
                                         {"contact_full_name", "Achol Mayen"},
                                         {"contact_id_photo", "id 1.png"}},
                                        {{"id", "lr-02"}, {"organization_name", "Yei River Remittance"}}});

// The page with working default answers. Setting an answer again for the same method and path
// replaces the earlier one, so a test overrides these after the constructor has run. The tests
// declare the backend before this object, which makes it outlive the page.
struct Dashboard : OpenedPage<MerchantDashboardScreenState> {
  explicit Dashboard(FakeBackend &backend) : OpenedPage(backend, userJson("COMPANY")) {
    backend.onData("GET", "/merchants/me", kDashShop);
    backend.onData("GET", "/merchants/link-requests", kDashRequests);
  }
  // Returns false if the session does not get ready or the load takes more than 5 seconds. A load
  // that fails still counts as opened, since the wait looks at loading() and not at the error. The
  // container must be set before open(), and were loading() still false when open() returns, the
  // wait would end before any data came.
  bool opened() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.open();
    return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
  }
  // The text of the bar at this moment. It does not wait, so a test first waits for the action to
  // finish; an empty string means that no message is showing.
  QString snack() { return session.t.container.read(snackBarProvider).text(); }
};

// Joins currency and amount so that one comparison covers both texts and their order. The amounts
// are already formatted by the state, with their thousands separators.
QStringList lines(const QList<CurrencyAmount> &balanceLines) {
  QStringList out;
  for (const auto &l : balanceLines) out << l.currency + " " + l.amount;
  return out;
}

}  // namespace

class TestMerchantDashboard : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void totals_data() {
    QTest::addColumn<QList<MerchantOrgLink>>("links");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no links") << QList<MerchantOrgLink>{} << QStringList{};
    QTest::newRow("links without balances") << QList<MerchantOrgLink>{orgLink({}), orgLink({})} << QStringList{};
    // The currencies keep the order of their first appearance over all links: SSP comes from the
    // first link, USD from the second, and the later 25.5 is added to the SSP already there, 50 +
    // 25.5 = 75.5, without moving it behind USD.
    QTest::newRow("first seen first") << QList<MerchantOrgLink>{orgLink({{"SSP", 50}}), orgLink({{"USD", 10}, {"SSP", 25.5}})}
                                      << QStringList{"SSP 75.5", "USD 10"};
    // A debt at one agency lowers the total: 100 - 40.25 = 59.75. Skipping negative balances would
    // give 100.
    QTest::newRow("a negative balance counts") << QList<MerchantOrgLink>{orgLink({{"USD", 100}}), orgLink({{"USD", -40.25}})}
                                               << QStringList{"USD 59.75"};
  }
  void totals() {
    QFETCH(QList<MerchantOrgLink>, links);
    QStringList got;
    // QString::number() keeps six significant digits by default, so the amounts in the table are
    // small: 1234567 would come out as 1.23457e+06.
    for (const auto &b : MerchantDashboardScreenState::totalBalances(links)) got << b.currency + " " + QString::number(b.balance);
    QTEST(got, "expected");
  }

  void linkRequestLines() {
    MerchantLinkRequest plain;
    plain.id = "a";
    QCOMPARE(MerchantDashboardScreenState::linkRequestRowOf(plain, {}).subtitle, QStringLiteral("wants to link to your Pay ID"));
    // Starts from a copy, so the request gains one group of fields at a time and each expectation
    // below belongs to the fields set just before it. Without a rate the subtitle has no
    // commission part; with the rate 2 it gets one, written with one decimal as "2.0%".
    MerchantLinkRequest rated = plain;
    rated.commissionRate = 2;
    rated.contactPhone = "+211922340011";
    rated.contactIdPhoto = "x.png";
    const LinkRequestEntry row = MerchantDashboardScreenState::linkRequestRowOf(rated, {});
    QCOMPARE(row.subtitle, QStringLiteral("wants to link to your Pay ID · Commission: 2.0%"));
    // a phone or a photo alone names nobody
    QCOMPARE(row.hasContact, false);
    rated.contactFullName = "Achol Mayen";
    // The ID line needs both halves. With the type alone it stays empty, and once the number is
    // there it reads "National ID: SS-1".
    rated.contactIdType = "National ID";
    QCOMPARE(MerchantDashboardScreenState::linkRequestRowOf(rated, {}).contactIdLine, QString());
    rated.contactIdNumber = "SS-1";
    QCOMPARE(MerchantDashboardScreenState::linkRequestRowOf(rated, {}).contactIdLine, QStringLiteral("National ID: SS-1"));
  }

  // The three tiles with their routes and tints.
  void quickActionTiles() {
    QStringList got;
    // QColor::name() writes the hex digits in lower case, hence toUpper(). Route and tint are
    // joined into one text, so a tile with the wrong colour, or a changed order, fails the same
    // comparison.
    for (const QuickAction &t : MerchantDashboardScreenState::quickActions()) got << t.route + " " + t.colour.name().toUpper();
    QCOMPARE(got, (QStringList{"/buy-airtime #F97316", "/my-agencies #4F46E5", "/withdraw #0D9488"}));
  }

  void loadsTheShopAndItsRequests() {
    FakeBackend backend;
    Dashboard d(backend);
    QVERIFY(d.opened());
    QCOMPARE(d.state.payIdText(), QStringLiteral("482 1730"));
    QCOMPARE(lines(d.state.balanceLines()), QStringList{"SSP 7,250,000"});
    const QList<LinkRequestEntry> rows = d.state.linkRequestRows();
    QCOMPARE(rows.size(), 2);
    // FullyEncoded keeps the blank as %20. The default form of QUrl::toString() would show it
    // decoded, and the comparison could not tell whether it had been encoded.
    QCOMPARE(rows[0].photoUrl.toString(QUrl::FullyEncoded), backend.serverBase() + "/uploads/kyc/id%201.png");
    QCOMPARE(rows[1].hasPhoto, false);

    // A second load with an empty Pay ID and no "links" at all. Where totalBalances() gives an
    // empty list for no links, balanceLines() still shows one line, "SSP 0".
    backend.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo"}, {"payId", ""}});
    d.state.load();
    QTRY_VERIFY(!d.state.loading());
    QCOMPARE(lines(d.state.balanceLines()), QStringList{"SSP 0"});
    QCOMPARE(d.state.payIdText(), QString());
    // Installed before the copy, so that the attempt would be counted. The counter is needed
    // because an empty clipboard text alone cannot tell "nothing copied" from "an empty text
    // copied".
    FakeClipboard &clipboard = FakeClipboard::installIn(d.container());
    d.state.copyPayId();  // nothing to copy, nothing said
    QCOMPARE(d.snack(), QString());
    QCOMPARE(clipboard.copies, 0);
  }

  void copiesThePayIdAsSent() {
    FakeBackend backend;
    Dashboard d(backend);
    QVERIFY(d.opened());
    FakeClipboard &clipboard = FakeClipboard::installIn(d.container());
    d.state.copyPayId();
    QCOMPARE(clipboard.text, QStringLiteral("4821730"));  // not as shown, "482 1730"
    QCOMPARE(d.snack(), QStringLiteral("Copied to clipboard"));
  }

  // An ID-photo name that cannot be a file of the folder gives the grey box, and the page loads.
  void anUnusablePhotoNameLoads_data() {
    QTest::addColumn<QString>("name");
    // Appended to the folder's path, "." would name the folder itself and ".." the one above it,
    // and an empty name would leave the bare folder. None of them is a picture.
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dots") << "..";
  }
  void anUnusablePhotoNameLoads() {
    QFETCH(QString, name);
    FakeBackend backend;
    Dashboard d(backend);
    // The shared constant is copied and just the first request's photo name is changed. The new
    // answer is set after the page's constructor, which installs its own, and before opened(),
    // which reads it.
    Json requests = kDashRequests;
    requests[0]["contact_id_photo"] = name.toStdString();
    backend.onData("GET", "/merchants/link-requests", requests);
    QVERIFY(d.opened());
    QVERIFY(!d.state.hasError());
    const QList<LinkRequestEntry> rows = d.state.linkRequestRows();
    QCOMPARE(rows.size(), 2);
    // The field was sent, so the request counts as having a photo even when the name is empty; the
    // missing address is what turns it into the grey box. A request without the field has hasPhoto
    // false, as loadsTheShopAndItsRequests() checks.
    QVERIFY(rows[0].hasPhoto);
    QVERIFY(rows[0].photoUrl.isEmpty());
  }

  void aFailedLoadStaysThroughTheSilentReloads() {
    FakeBackend backend;
    Dashboard d(backend);
    // Replaces the good answer of the constructor before the first load, so that it is the first
    // load that fails.
    backend.onJson("GET", "/merchants/me", 500, {{"success", false}, {"message", "Shop unavailable"}});
    QVERIFY(d.opened());
    QCOMPARE(d.state.error(), QStringLiteral("Shop unavailable"));
    backend.onData("GET", "/merchants/me", kDashShop);
    // the reloads every 40 ms of the test timing bring the data, not the page back
    QTRY_VERIFY(d.state.hasShop());
    // The wait above ends as soon as the shop is there. A further 100 ms gives time for about two
    // more reloads of 40 ms, which must neither clear the error nor raise loading().
    QTest::qWait(100);
    QCOMPARE(d.state.error(), QStringLiteral("Shop unavailable"));
    QVERIFY(!d.state.loading());
  }

  void answeringALinkRequest() {
    FakeBackend backend;
    Dashboard d(backend);
    QVERIFY(d.opened());
    // The delay of 100 ms keeps the answer on its way long enough to see the id in answeringIds().
    // That check comes right after the call, so the id has to be entered before
    // respondToLinkRequest() returns.
    backend.on("POST", "/merchants/link-requests/lr-01/approve", FakeBackend::json(200, {{"success", true}}, 100));
    backend.onJson("POST", "/merchants/link-requests/lr-02/reject", 400, {{"success", false}, {"message", "Already answered"}});
    d.state.respondToLinkRequest("lr-01", true);
    QCOMPARE(d.state.answeringIds(), QStringList{"lr-01"});
    // The list as the server has it after the approval. It is set while the answer is still on its
    // way, so the reload that follows the approval finds one request left.
    backend.onData("GET", "/merchants/link-requests", Json::array({kDashRequests[1]}));
    QTRY_COMPARE(d.state.answeringIds(), QStringList());
    QCOMPARE(d.snack(), QStringLiteral("Business linked"));
    QCOMPARE(d.state.linkRequestsModel()->count(), 1);

    // A refused answer also frees the card, but the request stays in the list: the count below is
    // still 1.
    d.state.respondToLinkRequest("lr-02", false);
    QTRY_COMPARE(d.state.answeringIds(), QStringList());
    auto &bar = d.session.t.container.read(snackBarProvider);
    // The message of the approval is still showing and the refusal waits behind it. Dismissing the
    // first brings up the second.
    bar.dismiss();
    QCOMPARE(bar.text(), QStringLiteral("Already answered"));
    QCOMPARE(d.state.linkRequestsModel()->count(), 1);
  }

  // Answers to several requests at once: every card whose answer is on its way keeps its spinner
  // and sends nothing more, whichever answer comes back first.
  void severalAnswersAtOnce() {
    FakeBackend backend;
    Dashboard d(backend);
    QVERIFY(d.opened());
    // The delays reverse the order: lr-01 is pressed first and answered after 600 ms, lr-02 is
    // pressed second and answered after 100 ms. That leaves about half a second in which lr-01
    // alone is on its way, and the two extra presses fall into it.
    backend.on("POST", "/merchants/link-requests/lr-01/approve", FakeBackend::json(200, {{"success", true}}, 600));
    backend.on("POST", "/merchants/link-requests/lr-02/reject", FakeBackend::json(200, {{"success", true}}, 100));
    d.state.respondToLinkRequest("lr-01", true);
    d.state.respondToLinkRequest("lr-02", false);
    QCOMPARE(d.state.answeringIds(), (QStringList{"lr-01", "lr-02"}));
    QTRY_COMPARE(d.state.answeringIds(), QStringList{"lr-01"});
    d.state.respondToLinkRequest("lr-01", true);  // its card shows the spinner: a second press sends nothing
    d.state.respondToLinkRequest("lr-01", false);
    QTRY_COMPARE(d.state.answeringIds(), QStringList());
    // Counts the POST requests of the whole test. Four presses after the opening must give two, so
    // a running answer blocks both the same answer and the opposite one.
    int posts = 0;
    for (const auto &r : backend.requests()) posts += r.method == "POST";
    QCOMPARE(posts, 2);
  }

  void theCodeBox() {
    FakeBackend backend;
    Dashboard d(backend);
    backend.onData("GET", "/merchants/verify/MP-48217-0195", {{"valid", true}, {"referenceCode", "MP-48217-0195"}});
    QVERIFY(d.opened());
    // A code of blanks counts as empty: verify() sends nothing, so verifying() is still false
    // right after it.
    d.state.setCode("   ");
    d.state.verify();
    QVERIFY(!d.state.check()->verifying());
    // The blanks are dropped for the request, whose path is asked for without them, while code()
    // returns the text as typed, which the last line checks.
    d.state.setCode("  MP-48217-0195 ");
    d.state.verify();
    QTRY_VERIFY(d.state.check()->hasResult());
    QCOMPARE(backend.last("/merchants/verify/MP-48217-0195").method, std::string("GET"));
    QCOMPARE(d.state.check()->card().title, QStringLiteral("Valid payment"));
    // the result and the code survive a reload
    d.state.load();
    QTRY_VERIFY(!d.state.loading());
    QVERIFY(d.state.check()->hasResult());
    QCOMPARE(d.state.code(), QStringLiteral("  MP-48217-0195 "));
  }

  // A check's answer counts only while the code box still holds the checked code: "Confirm &
  // Mark Used" never marks a code the box no longer shows.
  void theCodeBoxDropsAnAnswerForAnotherCode_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("whileRunning");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");
    QTest::newRow("running, edited away") << false << true << "TK-1" << false;
    QTest::newRow("running refusal, edited away") << true << true << "TK-1" << false;
    QTest::newRow("running, blanks added") << false << true << " TK-29846-0112  " << true;
    // One digit short of the checked code. The start of a code is a different code, so the answer
    // goes, whereas the rows with added blanks keep theirs.
    QTest::newRow("answered, edited away") << false << false << "TK-29846-011" << false;
    QTest::newRow("answered refusal, emptied") << true << false << "" << false;
    QTest::newRow("answered, blanks added") << false << false << "TK-29846-0112 " << true;
  }
  void theCodeBoxDropsAnAnswerForAnotherCode() {
    QFETCH(bool, refused);
    QFETCH(bool, whileRunning);
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    FakeBackend backend;
    Dashboard d(backend);
    const Json ticket = {{"valid", true}, {"referenceCode", "TK-29846-0112"}, {"sellsTickets", true}};
    // on() takes the whole answer, with its "success" and "data", where onData() is given the data
    // alone. The 200 ms give the rows with whileRunning time to change the box before the answer.
    backend.on("GET", "/merchants/verify/TK-29846-0112",
               refused ? FakeBackend::json(403, {{"success", false}, {"message", "Not allowed"}}, 200)
                       : FakeBackend::json(200, {{"success", true}, {"data", ticket}}, 200));
    backend.onData("POST", "/merchants/verify/TK-29846-0112/redeem", ticket);
    QVERIFY(d.opened());
    TicketCheckState *check = d.state.check();
    d.state.setCode("TK-29846-0112");
    d.state.verify();
    // The rows with whileRunning false wait for the answer first and edit the box afterwards. The
    // others edit it while the request is still out.
    if (!whileRunning) QTRY_VERIFY(!check->verifying());
    d.state.setCode(typed);
    QTRY_VERIFY(!check->verifying());
    // 300 ms is longer than the 200 ms of the answer. Without this wait, a late answer that
    // wrongly fills the box again would come after the checks and go unseen.
    QTest::qWait(300);  // the answer has come meanwhile
    QCOMPARE(check->hasResult(), kept && !refused);
    QCOMPARE(check->hasError(), kept && refused);
    // Called in all rows, with or without a result. Where none was kept, the call must send
    // nothing, and the short wait below gives a wrongly sent request the time to show up in the
    // count.
    check->redeem();
    if (kept && !refused)
      QTRY_VERIFY(check->justRedeemed());
    else
      QTest::qWait(50);
    int marks = 0;
    for (const auto &r : backend.requests()) marks += r.path == "/merchants/verify/TK-29846-0112/redeem";
    QCOMPARE(marks, kept && !refused ? 1 : 0);
  }
};

// The test class has Q_OBJECT and lives in a .cpp file, so its moc output is included at the end
// of the same file; without it the program would not link.
QTEST_MAIN(TestMerchantDashboard)
#include "tst_merchant_dashboard.moc"
