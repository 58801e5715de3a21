//! ctest-variant: juba TZ=Africa/Juba
#include "core/screen/snack_bar_service.h"
#include "features/branches/branch_form_sheet_state.h"
#include "features/branches/branches_screen_state.h"
#include "features/branches/opening_balance_sheet_state.h"
#include "signed_in.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Leaving notes out gives an unset optional, which is not the same as an empty string: the card
// uses the difference to tell whether an opening balance of 0 was entered.
BranchCurrencyBalance balance(const char *currency, double opening = 0, std::optional<QString> notes = {}) {
  BranchCurrencyBalance b;
  b.currency = QString::fromLatin1(currency);
  b.openingBalance = opening;
  b.openingBalanceNotes = std::move(notes);
  return b;
}

// The id and name are fixed; the paths scripted for the sheets and the names expected in the edit
// form rely on them.
Branch branchWith(QList<BranchCurrencyBalance> balances) {
  Branch b;
  b.id = QStringLiteral("b1");
  b.name = QStringLiteral("Juba Main");
  b.balances = std::move(balances);
  return b;
}

// One active branch that holds only SSP and one inactive branch without balances. The toggle test
// relies on b2 being inactive, and the manager test on b1 coming first.
const Json branchesReply =
    Json::array({{{"id", "b1"},
                  {"name", "Juba Main"},
                  {"isActive", true},
                  {"balances", Json::array({{{"currency", "SSP"}, {"openingBalance", 2500}, {"closingBalance", 100}}})}},
                 {{"id", "b2"}, {"name", "Wau"}, {"isActive", false}}});

}  // namespace

// The tests go from the inside out: first the card data built by a static function without a
// backend, then the two sheets, then the whole screen signed in as an admin or a manager.
class TestBranchesScreen : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The offer is SSP first, then USD when SSP is the one currency held, and nothing once two are
  // held. Only an admin gets an offer; an empty string means none.
  void addCurrencyTarget_data() {
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("offered");
    QTest::newRow("none") << QStringList{} << true << "SSP";
    QTest::newRow("SSP only") << QStringList{"SSP"} << true << "USD";
    QTest::newRow("USD only") << QStringList{"USD"} << true << "SSP";
    QTest::newRow("another currency") << QStringList{"KES"} << true << "SSP";
    QTest::newRow("two") << QStringList{"SSP", "USD"} << true << "";
    // The limit counts currencies, whichever they are: KES and EUR leave no room for SSP.
    QTest::newRow("two others") << QStringList{"KES", "EUR"} << true << "";
    QTest::newRow("manager") << QStringList{} << false << "";
  }
  void addCurrencyTarget() {
    QFETCH(QStringList, held);
    QFETCH(bool, admin);
    QFETCH(QString, offered);
    QList<BranchCurrencyBalance> balances;
    // The temporary Latin-1 bytes live until the end of this statement, which is enough because
    // balance() copies them into a QString.
    for (const auto &c : held) balances.append(balance(c.toLatin1().constData()));
    QCOMPARE(BranchesScreenState::cardOf(branchWith(balances), admin).value("addCurrency").toString(), offered);
  }

  void currencyBlocks_data() {
    QTest::addColumn<double>("opening");
    QTest::addColumn<QVariant>("notes");  // null: none
    QTest::addColumn<double>("closing");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("openingText");
    QTest::addColumn<bool>("negative");
    // An opening balance of 0 is ambiguous, and the notes settle it: absent notes mean it was
    // never entered, while notes that are present, even if empty, mean that 0 was saved.
    QTest::newRow("0 without notes") << 0.0 << QVariant() << 0.0 << false << "SSP opening balance: Not set yet" << false;
    QTest::newRow("0 with empty notes") << 0.0 << QVariant(QString("")) << 0.0 << true << "SSP opening balance: SSP 0" << false;
    QTest::newRow("set") << 2500.5 << QVariant() << -1.0 << true << "SSP opening balance: SSP 2,500.5" << true;
    // The sign is judged after rounding: -0.001 shows as 0 and must not be marked negative, while
    // -1 in the row above is.
    QTest::newRow("closing rounds to 0") << 2500.5 << QVariant() << -0.001 << true << "SSP opening balance: SSP 2,500.5" << false;
  }
  void currencyBlocks() {
    QFETCH(double, opening);
    QFETCH(QVariant, notes);
    QFETCH(double, closing);
    QFETCH(bool, set);
    QFETCH(QString, openingText);
    QFETCH(bool, negative);
    // An invalid variant stands for absent notes and becomes nullopt; a valid one, even if it
    // holds an empty string, becomes a set optional.
    auto b = balance("SSP", opening, notes.isValid() ? std::optional(notes.toString()) : std::nullopt);
    b.closingBalance = closing;
    // The movements are the same in each row; only the opening and closing amounts vary.
    b.supplyIn = 5000;
    b.supplyOut = 1200;
    b.expensesTotal = 300;
    const auto blocks = BranchesScreenState::cardOf(branchWith({b}), false).value("balances").value<QList<BranchBalanceBlock>>();
    QCOMPARE(blocks.size(), 1);
    const BranchBalanceBlock &block = blocks[0];
    QCOMPARE(block.currency, QStringLiteral("SSP"));
    QCOMPARE(block.openingSet, set);
    QCOMPARE(block.openingText, openingText);
    QCOMPARE(block.closingLabel, QStringLiteral("SSP closing balance"));
    QCOMPARE(block.closingNegative, negative);
    // The minus sign in this text is the typographic one, not the ASCII hyphen, so a hyphen typed
    // here would not match.
    QCOMPARE(block.movements, QStringLiteral("Supply +SSP 5,000 / −SSP 1,200 · Expenses −SSP 300"));
    // The card was built with admin false, so its amounts cannot be edited.
    QCOMPARE(block.editable, false);
  }

  void cardTexts() {
    Branch b = branchWith({});
    b.agentCount = 3;
    b.txCount = 41;
    // 21:30 UTC is 23:30 in Juba, at UTC+2. One hour further east it would already be Mar 3, so
    // the date depends on the zone used.
    b.createdAt = QDateTime(QDate(2026, 3, 2), QTime(21, 30), Qt::UTC);  // already Mar 2 in Juba
    auto card = BranchesScreenState::cardOf(b, true);
    QCOMPARE(card.value("footer").toString(), QStringLiteral("3 agents · 41 transactions · Created Mar 2, 2026"));
    QCOMPARE(card.value("statusText").toString(), QStringLiteral("Active"));
    QCOMPARE(card.value("toggleText").toString(), QStringLiteral("Deactivate"));
    QCOMPARE(card.value("phone").toString(), QString());
    QCOMPARE(card.value("branchId").toString(), QStringLiteral("b1"));
    b.isActive = false;
    // With no creation date the footer keeps its place and shows a dash.
    b.createdAt.reset();
    b.phone = QStringLiteral("+211912300100");
    card = BranchesScreenState::cardOf(b, true);
    QCOMPARE(card.value("footer").toString(), QStringLiteral("3 agents · 41 transactions · Created —"));
    QCOMPARE(card.value("statusText").toString(), QStringLiteral("Inactive"));
    QCOMPARE(card.value("toggleText").toString(), QStringLiteral("Activate"));
    QCOMPARE(card.value("phone").toString(), QStringLiteral("+211912300100"));
  }

  void openingSheetFillsFromTheCurrencyEntry() {
    TestContainer t;
    // 23:30 UTC on February 28 is 01:30 on March 1 in Juba. The title must say March, so the month
    // has to come from the local date; the UTC date would give February.
    t.clock->set(QDateTime(QDate(2026, 2, 28), QTime(23, 30), Qt::UTC));  // March 1 in Juba
    OpeningBalanceSheetState sheet;
    sheet.setContainer(&t.container);
    // The sheet fills from the entry of the currency asked for. The amount is written as a double,
    // so 2500 appears as 2500.0.
    sheet.setUpFor(branchWith({balance("USD", 2500, QStringLiteral("Safe count")), balance("SSP", 1500)}), "USD");
    QCOMPARE(sheet.title(), QStringLiteral("Opening Balance — March 2026"));
    QCOMPARE(sheet.amountText(), QStringLiteral("2500.0"));
    QCOMPARE(sheet.notesText(), QStringLiteral("Safe count"));
    QCOMPARE(sheet.amountLabel(), QStringLiteral("Amount (USD) *"));
    // Something typed but not saved does not survive a change of currency: the 9 gives way to the
    // 1500.0 of the SSP entry, and the USD notes go as well.
    sheet.setAmountText("9");
    sheet.changeCurrency("");  // no choice counts as SSP
    QCOMPARE(sheet.currency(), QStringLiteral("SSP"));
    QCOMPARE(sheet.amountText(), QStringLiteral("1500.0"));
    QCOMPARE(sheet.notesText(), QString());
    // The same sheet is set up again for a branch without USD. The amount must end up blank, not
    // left from before and not taken from the SSP entry.
    sheet.setUpFor(branchWith({balance("SSP", 0.25)}), "USD");
    QCOMPARE(sheet.amountText(), QString());
    sheet.changeCurrency("SSP");
    QCOMPARE(sheet.amountText(), QStringLiteral("0.25"));
  }

  void openingAmountChecks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");  // empty: refused
    // Refused as a whole; the comma is neither skipped to give 1000 nor taken as a decimal sign to
    // give 1.
    QTest::newRow("thousands separator") << "1,000"
                                         << "";
    QTest::newRow("negative") << "-5"
                              << "";
    QTest::newRow("empty") << "  "
                           << "";
    // QString's number parsing accepts "nan" as a double, and comparing NaN with 0 is false in
    // both directions, so a check for negative amounts alone would let it through.
    QTest::newRow("not a number") << "nan"
                                  << "";
    QTest::newRow("zero") << "0"
                          << R"({"amount":0.0,"currency":"SSP","notes":"n"})";
    // Minus zero is not less than 0 and so passes the check, but it must go out as 0.0 and not as
    // -0.0.
    QTest::newRow("minus zero") << "-0"
                                << R"({"amount":0.0,"currency":"SSP","notes":"n"})";
    QTest::newRow("trimmed decimal") << " 1500.75 "
                                     << R"({"amount":1500.75,"currency":"SSP","notes":"n"})";
  }
  void openingAmountChecks() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    FakeBackend backend;
    // The reply carries null as its data, so saving must not depend on getting an object back.
    backend.onData("POST", "/branches/b1/opening-balance", nullptr);
    TestContainer t(backend.serverBase());
    OpeningBalanceSheetState sheet;
    sheet.setContainer(&t.container);
    // Has to come before anything is typed, because it fills the fields from the branch.
    sheet.setUpFor(branchWith({}), "SSP");
    sheet.setAmountText(typed);
    sheet.setNotesText(" n ");
    QSignalSpy saved(&sheet, &SheetState::saved);
    sheet.save();
    // A refused amount never leaves the sheet: the error is there as soon as save() returns. The
    // short wait gives a request sent by mistake time to be counted.
    if (sent.isEmpty()) {
      QCOMPARE(sheet.error(), QStringLiteral("A valid amount (0 or more) is required"));
      QVERIFY(!sheet.saving());
      QTest::qWait(20);
      QCOMPARE(backend.count(), 0);
      return;
    }
    // saving() turns true inside save(), before the reply, and drops again by the time saved is
    // emitted.
    QVERIFY(sheet.saving());
    QTRY_COMPARE(saved.count(), 1);
    QVERIFY(!sheet.saving());
    QCOMPARE(QString::fromStdString(backend.last().body), sent);
  }

  void branchFormSavesOrExplains() {
    FakeBackend backend;
    backend.onData("PUT", "/branches/b1", {{"id", "b1"}, {"name", "Juba"}});
    backend.onJson("POST", "/branches", 409, {{"success", false}, {"message", "A branch named Juba already exists"}});
    TestContainer t(backend.serverBase());
    BranchFormSheetState sheet;
    sheet.setContainer(&t.container);
    // Without a branch the sheet adds one and posts; with a branch, as in the second half, it
    // edits that one and puts to its path.
    sheet.setUpFor(std::nullopt);
    QCOMPARE(sheet.title(), QStringLiteral("Add Branch"));
    // Spaces alone count as no name and are refused in the sheet, with no request.
    sheet.setName("   ");
    sheet.save();
    QCOMPARE(sheet.error(), QStringLiteral("Branch name is required"));
    // The name is sent trimmed, but the field keeps its spaces after the server refuses it.
    sheet.setName(" Juba ");
    sheet.save();
    QTRY_VERIFY(!sheet.saving());
    QCOMPARE(sheet.error(), QStringLiteral("A branch named Juba already exists"));
    QCOMPARE(sheet.name(), QStringLiteral(" Juba "));  // input kept
    QCOMPARE(backend.last().body, std::string(R"({"name":"Juba"})"));

    BranchFormSheetState edit;
    edit.setContainer(&t.container);
    edit.setUpFor(branchWith({}));
    QCOMPARE(edit.title(), QStringLiteral("Edit Branch"));
    QCOMPARE(edit.name(), QStringLiteral("Juba Main"));
    QSignalSpy saved(&edit, &SheetState::saved);
    edit.setName("Juba");
    edit.save();
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(backend.last().method, std::string("PUT"));
    QCOMPARE(backend.last().body, std::string(R"({"name":"Juba"})"));
  }

  // The silent reload replaces the list but never clears an error nor shows the spinner.
  void silentReloadKeepsTheError() {
    FakeBackend backend;
    // The handler holds its own share of the counter, so the counter lives as long as the handler
    // does. The first request fails and later ones succeed, which separates the opening load from
    // the silent reload.
    auto calls = std::make_shared<std::atomic<int>>(0);
    backend.on("GET", "/branches", [calls](const FakeBackend::Request &) {
      return ++*calls == 1 ? FakeBackend::json(500, {{"success", false}, {"message", "Database unavailable"}})
                           : FakeBackend::data(branchesReply);
    });
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    // Held by pointer so that the page can be closed in the middle of the test.
    auto state = std::make_unique<BranchesScreenState>();
    state->setContainer(&s.t.container);
    QVERIFY(state->loading());
    state->open();
    QTRY_VERIFY(!state->loading());
    QCOMPARE(state->error(), QStringLiteral("Database unavailable"));
    // Created only after the opening load has ended, so it counts changes made by the silent
    // reload alone.
    QSignalSpy loading(state.get(), &ScreenState::loadingChanged);
    // Nothing in the test asks for this load; the two branches can come only from the screen
    // reloading by itself.
    QTRY_COMPARE(state->branches().size(), 2);
    QCOMPARE(state->error(), QStringLiteral("Database unavailable"));
    QCOMPARE(loading.count(), 0);
    QVERIFY(state->isAdmin());

    state->load();  // a full load clears it
    QTRY_VERIFY(!state->loading());
    QCOMPARE(state->error(), QString());

    state.reset();  // leaving the page stops the requests
    // one already on its way may still land: take the count once none has come for a while
    int before = int(branchRequests(backend).size());
    // Two equal counts 300 ms apart end the loop; 30 rounds, about 9 seconds, are the limit. The
    // wait after it then shows that no further reload comes from the closed page.
    for (int i = 0; i < 30; ++i) {
      QTest::qWait(300);
      const int now = int(branchRequests(backend).size());
      if (now == before) break;
      before = now;
    }
    QTest::qWait(200);
    QCOMPARE(int(branchRequests(backend).size()), before);
  }

  void toggleAndDelete() {
    FakeBackend backend;
    backend.onData("GET", "/branches", branchesReply);
    backend.onData("PUT", "/branches/b2", {{"id", "b2"}});
    backend.onJson("DELETE", "/branches/b1", 400, {{"success", false}, {"message", "Branch has history"}});
    Timing timing = SignedIn::shortTiming();
    // The requests are counted exactly below, so the silent reload is moved far beyond the end of
    // the test; one more GET would spoil the counts.
    timing.silentReload = std::chrono::hours(1);
    SignedIn s(backend, userJson("ADMIN"), timing);
    QVERIFY(s.ready());
    BranchesScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY(!state.loading());
    // Drops the opening load from the record, so that index 0 below is the PUT.
    backend.clearRequests();

    // The second argument is the state the branch has now, and the opposite is sent: false gives
    // "isActive":true.
    state.toggleActive("b2", false);
    QTRY_COMPARE(int(branchRequests(backend).size()), 2);
    QCOMPARE(branchRequests(backend)[0].body, std::string(R"({"isActive":true})"));
    QCOMPARE(branchRequests(backend)[1].method, std::string("GET"));  // then the full load
    QTRY_VERIFY(!state.loading());

    backend.clearRequests();
    QCOMPARE(state.deleteTitle("Juba Main"), QStringLiteral("Delete \"Juba Main\"?"));
    state.remove("b1");
    auto &snacks = s.t.container.read(snackBarProvider);
    QTRY_COMPARE(snacks.text(), QStringLiteral("Branch has history"));
    // Leaves time for a reload that should not come; the DELETE must remain the only request.
    QTest::qWait(50);
    QCOMPARE(int(branchRequests(backend).size()), 1);  // no reload after a failure
  }

  void managerReadsOnly() {
    FakeBackend backend;
    backend.onData("GET", "/branches", branchesReply);
    // The manager belongs to b1, which holds only SSP. An admin would be offered USD there, so the
    // empty offer below comes from the role and not from the balances.
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    BranchesScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY(!state.loading());
    QVERIFY(!state.isAdmin());
    const auto card = state.branches().value(0).toMap();
    QCOMPARE(card.value("addCurrency").toString(), QString());
    QCOMPARE(card.value("balances").value<QList<BranchBalanceBlock>>().value(0).editable, false);
  }
};

// The states and sheets run without any window; timers, signals and replies need only the event
// loop of a core application.
QTEST_GUILESS_MAIN(TestBranchesScreen)
#include "tst_branches_screen.moc"
