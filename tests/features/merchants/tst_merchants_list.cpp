//! ctest-variant: juba TZ=Africa/Juba
#include "core/platform/image_picker.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "fake_image_picker.h"
#include "features/merchants/merchant_sheets_state.h"
#include "features/merchants/merchants_screen_state.h"
#include "signed_in.h"

#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

// The merchants list against a fake backend: what each role sees and fetches, the pending link
// requests and their cancelling, the silent reload; the edit and link sheets' checks and requests.
namespace {

// The two merchants are opposites. The first carries a Pay ID, a rate and two balances; the second
// is the inactive platform merchant and has none of these, so the cards must cope with missing
// keys. The first record also serves alone as the reloaded list and as the reply to an edit.
const Json kListMerchants = Json::array({
    {{"id", "m-1"},
     {"name", "Konyo"},
     {"payId", "4821730"},
     {"commissionRate", 3},
     {"sellsTickets", true},
     {"balances", Json::array({{{"currency", "SSP"}, {"balance", 0}}, {{"currency", "USD"}, {"balance", -20.5}}})}},
    {{"id", "m-zarvo"}, {"name", "Zarvo"}, {"isPlatform", true}, {"isActive", false}},
});

// The records spell their keys differently, snake case in the first and camel case in the second.
// The second also lacks a Pay ID and a date, which cardsAndRequestLines expects as blanks in its
// line.
const Json kSent = Json::array({
    {{"id", "lr-1"},
     {"merchant_id", "m-9"},
     {"merchant_name", "Munuki Pharmacy"},
     {"pay_id", "3159264"},
     {"created_at", "2026-03-17T08:30:00Z"}},
    {{"id", "lr-2"}, {"merchantId", "m-8"}, {"merchantName", "Bor Agro"}},
});

// Fails its first pick (a dialog that could not open), then answers with a file.
struct BrokenOncePicker : ImagePicker {
  // Lets a test tell a second tap that reached the picker from one that was swallowed.
  int picks = 0;
  QCoro::Task<std::optional<QString>> pickImage(QObject *) override {
    // The co_return below makes this a coroutine, so the exception is kept in the task and comes
    // out where the caller awaits it, not at the call itself.
    if (++picks == 1) throw std::runtime_error("no file dialog");
    // No such file is created. The test with this picker stops at hasPhoto() and never sends the
    // form.
    co_return QStringLiteral("/tmp/id.png");
  }
};

// A signed-in user with one role, plus the list page's state. Both good replies are registered on
// construction, so a test that wants another answer registers it afterwards and before open(), as
// the silent reload test does with its 500.
struct ListPageFixture {
  ListPageFixture(FakeBackend &backend, const char *role) : session(backend, userJson(role)) {
    backend.onData("GET", "/merchants", kListMerchants);
    backend.onData("GET", "/merchants/link-requests/sent", kSent);
  }
  // `poll`: as the page opens, with the silent reload (40 ms here); else one load alone
  bool open(bool poll = false) {
    // False here makes the caller's QVERIFY(p.open()) stop the test before anything is loaded
    // without a session.
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    if (poll)
      state.open();
    else
      state.load();
    // True means that loading has ended, not that it went well: a load answered with 500 also gets
    // here, and the test then reads state.error().
    return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
  }
  SnackBarService &snacks() { return session.t.container.read(snackBarProvider); }
  // Declared before `state` so that it is destroyed after it; the state holds a pointer to this
  // session's container.
  SignedIn session;
  MerchantsScreenState state;
};

}  // namespace

// Each test builds its own backend and session, so none depends on the order they run in. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestMerchantsList : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void whatEachRoleSees_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("title");
    // `staff` and `requestsFetched` are separate columns because they do not follow each other:
    // ADMIN is not staff yet fetches the sent requests, while SUPER_ADMIN is neither staff nor
    // fetches them.
    QTest::addColumn<bool>("staff");
    QTest::addColumn<bool>("requestsFetched");
    QTest::newRow("admin") << "ADMIN"
                           << "Merchants" << false << true;
    QTest::newRow("manager") << "MANAGER"
                             << "My Businesses" << true << true;
    QTest::newRow("merchant role reads as manager") << "MERCHANT"
                                                    << "My Businesses" << true << true;
    QTest::newRow("agent") << "AGENT"
                           << "My Businesses" << true << true;
    QTest::newRow("platform administrator") << "SUPER_ADMIN"
                                            << "Merchants" << false << false;
  }
  void whatEachRoleSees() {
    QFETCH(QString, role);
    QFETCH(QString, title);
    QFETCH(bool, staff);
    QFETCH(bool, requestsFetched);
    FakeBackend backend;
    // The temporary byte array lives to the end of this declaration, which is long enough because
    // the constructor turns the role into user JSON at once.
    ListPageFixture p(backend, role.toUtf8().constData());
    QVERIFY(p.open());
    QCOMPARE(p.state.title(), title);
    QCOMPARE(p.state.staff(), staff);
    QCOMPARE(requestsUnder(backend, "/merchants/link-requests").size(), size_t(requestsFetched ? 1 : 0));
    QCOMPARE(p.state.hasRequests(), requestsFetched);
    const auto cards = p.state.cards();
    // Two cards for every role: the inactive platform merchant is listed too, not filtered out.
    QCOMPARE(cards.size(), 2);
    // the platform merchant is never edited
    QCOMPARE(cards[0].editable, staff);
    QVERIFY(!cards[1].editable);
    // Read while two cards are loaded, so the text follows the role and does not need an empty
    // list.
    QCOMPARE(p.state.emptyText(), staff ? QStringLiteral("No businesses linked yet — tap + and enter their Pay ID.")
                                        : QStringLiteral("No businesses registered yet."));
  }

  void cardsAndRequestLines() {
    FakeBackend backend;
    ListPageFixture p(backend, "MANAGER");
    QVERIFY(p.open());
    const auto konyo = p.state.cards().at(0);
    // Seven digits are grouped as three and four: 4821730 becomes 482 1730.
    QCOMPARE(konyo.payIdText, QStringLiteral("482 1730"));
    QCOMPARE(konyo.commissionText, QStringLiteral("Commission: 3.0%"));
    QCOMPARE(konyo.balances.size(), 2);
    // A balance of zero does not count as negative, and a whole amount is shown without decimals.
    // Only the sign is checked for the -20.5 in the next row.
    QCOMPARE(konyo.balances[0], (MerchantBalanceRow{.text = QStringLiteral("SSP 0"), .negative = false}));
    QVERIFY(konyo.balances[1].negative);
    const auto zarvo = p.state.cards().at(1);
    // A merchant without a rate gets no commission line at all, rather than one that says 0.0%.
    QCOMPARE(zarvo.commissionText, QString());
    QCOMPARE(zarvo.payIdText, QString());
    QCOMPARE(zarvo.activeText, QStringLiteral("Inactive"));
    const auto requests = p.state.requests();
    // The expected date goes through the same formatter as the page, so the check holds in
    // whatever time zone the test runs.
    QCOMPARE(requests[0].subtitle,
             QStringLiteral("315 9264 · sent ") + formatDateTime(QDateTime::fromString("2026-03-17T08:30:00Z", Qt::ISODate)));
    // With neither Pay ID nor date the fixed middle part remains, blanks included.
    QCOMPARE(requests[1].subtitle, QStringLiteral(" · sent "));
  }

  void cancellingMarksOneRequestAndRemovesItOnSuccess() {
    FakeBackend backend;
    ListPageFixture p(backend, "ADMIN");
    backend.on("DELETE", "/merchants/link-requests/lr-1", FakeBackend::Reply{200, R"({"success":true})", "application/json", 200});
    backend.onJson("DELETE", "/merchants/link-requests/lr-2", 400, {{"success", false}, {"message", "Already answered"}});
    QVERIFY(p.open());
    p.state.cancelRequest("lr-1");
    // No event loop has run since cancelRequest(), so the mark must be set inside that call,
    // before any reply. It belongs to one request: lr-2 stays unmarked.
    QVERIFY(p.state.requests().at(0).cancelling);
    QVERIFY(!p.state.requests().at(1).cancelling);
    QVERIFY(QTest::qWaitFor([&] { return p.state.requests().size() == 1; }, 5000));
    QCOMPARE(p.snacks().text(), QStringLiteral("Link request cancelled — you can now retry linking"));
    // Once lr-1 is gone, lr-2 moves to index 0, which is the row the rest of the test reads.
    QCOMPARE(p.state.requests().at(0).id, QStringLiteral("lr-2"));
    QVERIFY(!p.state.requests().at(0).cancelling);
    // no reload after a cancellation
    QCOMPARE(requestsUnder(backend, "/merchants/link-requests/sent").size(), size_t(1));

    // Clears the success message, so that the text awaited below can only come from the second
    // cancellation.
    p.snacks().dismiss();
    p.state.cancelRequest("lr-2");
    // A refusal takes the mark off but keeps the row, so the user can try again. The message is
    // awaited separately, as it need not appear in the same turn of the event loop.
    QVERIFY(QTest::qWaitFor([&] { return !p.state.requests().at(0).cancelling; }, 5000));
    QCOMPARE(p.state.requests().size(), 1);
    QVERIFY(QTest::qWaitFor([&] { return p.snacks().text() == QStringLiteral("Already answered"); }, 5000));
  }

  void theSilentReloadReplacesTheListAndKeepsAFailedLoadsMessage() {
    FakeBackend backend;
    ListPageFixture p(backend, "AGENT");
    // Replaces the fixture's good reply before the page opens, so the first load fails and leaves
    // its message.
    backend.onJson("GET", "/merchants", 500, {{"success", false}, {"message", "Down for a moment"}});
    QVERIFY(p.open(true));
    QCOMPARE(p.state.error(), QStringLiteral("Down for a moment"));
    backend.onData("GET", "/merchants", Json::array({kListMerchants[0]}));
    // Nothing is called between the new reply and this wait, so only the page's own timer can
    // bring the card.
    QVERIFY(QTest::qWaitFor([&] { return p.state.cards().size() == 1; }, 5000));
    // The reload does not show as loading, and it leaves the first load's message in place even
    // though the list is now filled.
    QVERIFY(!p.state.loading());
    QCOMPARE(p.state.error(), QStringLiteral("Down for a moment"));
  }

  void editSheetRateChecks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");  // the body, or empty when refused
    // Blanks alone count as an empty field and save a rate of zero.
    QTest::newRow("empty saves 0") << "  "
                                   << R"({"isActive":false,"commissionRate":0.0,"sellsTickets":true})";
    // The upper limit itself is allowed; 100.5 below is the nearest case beyond it.
    QTest::newRow("100 accepted") << "100"
                                  << R"({"isActive":false,"commissionRate":100.0,"sellsTickets":true})";
    QTest::newRow("decimal") << " 2.5 "
                             << R"({"isActive":false,"commissionRate":2.5,"sellsTickets":true})";
    QTest::newRow("over 100") << "100.5"
                              << "";
    QTest::newRow("negative") << "-1"
                              << "";
    QTest::newRow("a word") << "abc"
                            << "";
    // NaN compares false with both limits, so a check for "below 0 or above 100" alone would let
    // it through.
    QTest::newRow("not a number") << "nan"
                                  << "";
  }
  void editSheetRateChecks() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    FakeBackend backend;
    ListPageFixture p(backend, "MANAGER");
    backend.onData("PUT", "/merchants/m-1", kListMerchants[0]);
    QVERIFY(p.open());
    EditMerchantSheetState sheet;
    sheet.setContainer(&p.session.t.container);
    // Fills the sheet from the loaded list by id, so the page must have been opened first. The
    // rate 3 becomes the text 3.0.
    QVERIFY(p.state.prepareEdit(&sheet, "m-1"));
    QCOMPARE(sheet.title(), QStringLiteral("Edit Konyo's Registration"));
    QCOMPARE(sheet.commission(), QStringLiteral("3.0"));
    // Konyo's record has no isActive key, and a missing key reads as active. Switching it off
    // below therefore shows up in the body.
    QVERIFY(sheet.isActive());
    QSignalSpy saved(&sheet, &SheetState::saved);
    sheet.setActive(false);
    sheet.setCommission(typed);
    sheet.save();
    // save() sets the error before it returns, so it is read at once. The short wait then gives a
    // request sent by mistake time to reach the backend before the check that none did.
    if (sent.isEmpty()) {
      QCOMPARE(sheet.error(), QStringLiteral("Commission rate must be between 0 and 100"));
      QTest::qWait(50);
      QVERIFY(requestsUnder(backend, "/merchants/m-1").empty());
      return;
    }
    QVERIFY(saved.wait(5000));
    const auto puts = requestsUnder(backend, "/merchants/m-1");
    QCOMPARE(puts.size(), size_t(1));
    // Compared as text, so key order and the decimal form count too. sellsTickets is never touched
    // here: its true comes from the merchant's record.
    QCOMPARE(QString::fromStdString(puts[0].body), sent);
  }

  void editSheetShowsARefusalAndStaysOpen() {
    FakeBackend backend;
    ListPageFixture p(backend, "MANAGER");
    backend.onJson("PUT", "/merchants/m-1", 403, {{"success", false}, {"message", "Not your branch"}});
    QVERIFY(p.open());
    EditMerchantSheetState sheet;
    sheet.setContainer(&p.session.t.container);
    QVERIFY(p.state.prepareEdit(&sheet, "m-1"));
    // An unknown id gives false and leaves the sheet as it was: the save below still goes to m-1
    // and the rate still reads 3.0.
    QVERIFY(!p.state.prepareEdit(&sheet, "gone"));
    QSignalSpy saved(&sheet, &SheetState::saved);
    sheet.save();
    // Waits for the end of saving, since the saved signal must not come after a refusal.
    QVERIFY(QTest::qWaitFor([&] { return !sheet.saving(); }, 5000));
    QCOMPARE(sheet.error(), QStringLiteral("Not your branch"));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(sheet.commission(), QStringLiteral("3.0"));
  }

  void linkSheetChecksInOrderThenSendsTheForm() {
    FakeBackend backend;
    SignedIn session(backend, userJson("AGENT"));
    auto picker = std::make_unique<FakeImagePicker>();
    // Ownership moves to the container on the next line; this plain pointer lets the test change
    // the picker's answer later.
    FakeImagePicker *pick = picker.get();
    session.t.container.override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(picker)));
    backend.on("POST", "/merchants/link", FakeBackend::Reply{200, R"({"success":true,"data":null})", "application/json", 0});
    QVERIFY(session.ready());
    QTemporaryDir dir;
    const QString photo = dir.filePath("id card.png");
    {
      QFile f(photo);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // A byte outside ASCII shows that the photo is sent as raw bytes, not as converted text. The
      // escape ends before P, which is no hex digit.
      f.write("\x89PNG-bytes");
    }
    LinkBusinessSheetState sheet;
    sheet.setContainer(&session.t.container);
    QSignalSpy saved(&sheet, &SheetState::saved);
    // Presses save and compares the single error shown. Each step below fills just the field last
    // asked for, so the sequence of errors proves the order of the checks.
    auto check = [&](const char *expected) {
      sheet.save();
      return sheet.error() == QString::fromUtf8(expected);
    };
    QVERIFY(check("Pay ID is required"));
    sheet.setProperty("payId", " 1234 567 ");
    QVERIFY(check("The linked person's full name is required"));
    sheet.setProperty("fullName", " Achol Mayen ");
    QVERIFY(check("The linked person's phone number is required"));
    sheet.setProperty("phone", "+211922340011");
    QVERIFY(check("ID number is required"));
    sheet.setProperty("idNumber", " SS-0045 ");
    // Set wrong this early on purpose: the next error must still be the one about the photo.
    sheet.setProperty("commission", "ten");
    // the photo is asked for before the rate
    QVERIFY(check("A photo of the ID document is required"));
    // The user closes the picker without choosing; that leaves the sheet without a photo.
    pick->next = std::nullopt;
    sheet.pickIdPhoto();
    QTest::qWait(20);
    QVERIFY(!sheet.hasPhoto());
    pick->next = photo;
    sheet.pickIdPhoto();
    QVERIFY(QTest::qWaitFor([&] { return sheet.hasPhoto(); }, 2000));
    for (const char *bad : {"ten", "101", "-5"}) {
      sheet.setProperty("commission", bad);
      QVERIFY2(check("Commission rate must be between 0 and 100"), bad);
    }
    // None of the refused saves above may have sent anything.
    QVERIFY(requestsUnder(backend, "/merchants/link").empty());
    // An empty type does not stick: the sheet then reads National ID.
    sheet.setIdType("");
    QCOMPARE(sheet.idType(), QStringLiteral("National ID"));
    sheet.setIdType("Passport");
    sheet.setProperty("commission", "");
    sheet.save();
    // Set before save() returns, while the request is still on its way.
    QVERIFY(sheet.saving());
    QVERIFY(saved.wait(5000));
    QCOMPARE(session.t.container.read(snackBarProvider).text(), QStringLiteral("Link request sent."));
    const auto posts = requestsUnder(backend, "/merchants/link");
    QCOMPARE(posts.size(), size_t(1));
    const auto &parts = posts[0].parts;
    // A missing part gives a visible mark, so the comparison fails with a readable value instead
    // of reading past the end of the map.
    auto field = [&](const char *k) {
      return parts.count(k) ? QString::fromStdString(parts.find(k)->second.content) : QStringLiteral("<none>");
    };
    // trimmed, inner blanks kept; the empty rate goes as 0.0
    QCOMPARE(field("payId"), QStringLiteral("1234 567"));
    QCOMPARE(field("commissionRate"), QStringLiteral("0.0"));
    QCOMPARE(field("contactFullName"), QStringLiteral("Achol Mayen"));
    QCOMPARE(field("contactIdType"), QStringLiteral("Passport"));
    QCOMPARE(field("contactIdNumber"), QStringLiteral("SS-0045"));
    QCOMPARE(QString::fromStdString(parts.find("idPhoto")->second.filename), QStringLiteral("id card.png"));
    QCOMPARE(parts.find("idPhoto")->second.content, std::string("\x89PNG-bytes"));
  }

  // A picker that fails leaves the source choice usable: the next tap opens it again.
  void failedPickAllowsAnother() {
    FakeBackend backend;
    SignedIn session(backend, userJson("AGENT"));
    auto picker = std::make_unique<BrokenOncePicker>();
    BrokenOncePicker *pick = picker.get();
    session.t.container.override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(picker)));
    QVERIFY(session.ready());
    LinkBusinessSheetState sheet;
    sheet.setContainer(&session.t.container);
    sheet.pickIdPhoto();
    QTRY_COMPARE(pick->picks, 1);
    sheet.pickIdPhoto();
    QTRY_VERIFY(sheet.hasPhoto());
    // Exactly two picks: one for each tap, with no retry by the sheet itself.
    QCOMPARE(pick->picks, 2);
  }

  void linkSheetKeepsEverythingOnARefusal() {
    FakeBackend backend;
    SignedIn session(backend, userJson("MANAGER"));
    QTemporaryDir dir;
    QFile f(dir.filePath("id.png"));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("png") == 3);
    // Written bytes may still sit in the buffer, so the file is closed before the sheet reads it.
    f.close();
    auto picker = std::make_unique<FakeImagePicker>();
    // The answer stays the same throughout, so it is set before the picker is handed over and no
    // pointer to it is kept.
    picker->next = f.fileName();
    session.t.container.override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(picker)));
    backend.onJson("POST", "/merchants/link", 404, {{"success", false}, {"message", "No business found with Pay ID 999"}});
    QVERIFY(session.ready());
    LinkBusinessSheetState sheet;
    sheet.setContainer(&session.t.container);
    // One value does for all four, as the sheet sends it on without judging its form. The rate is
    // left as the sheet starts with it, and save() accepts that.
    for (const char *k : {"payId", "fullName", "phone", "idNumber"}) sheet.setProperty(k, "999");
    sheet.pickIdPhoto();
    QVERIFY(QTest::qWaitFor([&] { return sheet.hasPhoto(); }, 2000));
    sheet.save();
    QVERIFY(QTest::qWaitFor([&] { return !sheet.saving(); }, 5000));
    QCOMPARE(sheet.error(), QStringLiteral("No business found with Pay ID 999"));
    // After a refusal the photo and the typed fields remain, so the user can correct the Pay ID
    // and save again.
    QVERIFY(sheet.hasPhoto());
    QCOMPARE(sheet.property("payId").toString(), QStringLiteral("999"));
  }
};

// Creates the application object whose event loop the waits above depend on.
QTEST_MAIN(TestMerchantsList)
#include "tst_merchants_list.moc"
