//! ctest-variant: juba TZ=Africa/Juba
#include "core/screen/snack_bar_service.h"
#include "features/agents/agent_form_sheet_state.h"
#include "features/agents/agent_oversight_screen_state.h"
#include "features/agents/agents_screen_state.h"
#include "signed_in.h"

#include <QtTest>

namespace {

// Narrows the record to the agents endpoints, so branch requests made by the same load do not
// disturb the counts and texts compared below.
std::vector<FakeBackend::Request> agentRequests(const FakeBackend &backend) { return requestsUnder(backend, "/agents"); }

QString describe(const std::vector<FakeBackend::Request> &requests) { return describeRequests(requests); }

Agent agentOf(const Json &j) { return Agent::fromJson(j); }

// The two Zeta agents are kept apart on purpose of the grouping test, and the last record has no
// branch at all.
const Json staffReply = Json::array({
    {{"id", "a1"}, {"name", "Zed"}, {"role", "AGENT"}, {"branchName", "Zeta"}},
    {{"id", "a2"}, {"name", "Ana"}, {"role", "MANAGER"}, {"branchName", "alpha"}},
    {{"id", "a3"}, {"name", "Nobody"}, {"role", "AGENT"}, {"branchId", "b9"}},  // an id but no name
    {{"id", "a4"}, {"name", "Zoe"}, {"role", "AGENT"}, {"branchName", "Zeta"}},
    {{"id", "u1"}, {"name", "Deng Majok"}, {"role", "ADMIN"}},
});

}  // namespace

class TestAgentsScreen : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Badges and actions of one card, by record and viewer.
  void cardRules_data() {
    QTest::addColumn<QString>("record");  // the record's JSON beside id and name
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("badges");
    QTest::addColumn<QString>("actions");  // of unlock, pin, edit, toggle
    // An administrator gets the PIN reset and the edit button; the next row shows a manager left
    // with the toggle alone for the same record.
    QTest::newRow("admin, plain agent") << R"({"role":"AGENT"})" << true << ""
                                        << "pin edit toggle";
    QTest::newRow("manager, plain agent") << R"({"role":"AGENT"})" << false << ""
                                          << "toggle";
    // Five failures are the limit for the unlock button, and it is offered to a manager too. The
    // row after it has four and gets no button.
    QTest::newRow("5 failed sign-ins") << R"({"failedLoginAttempts":5})" << false << ""
                                       << "unlock toggle";
    QTest::newRow("4 failed sign-ins") << R"({"failedLoginAttempts":4})" << true << ""
                                       << "pin edit toggle";
    // A locked PIN adds a badge but no unlock button, because that button follows the failed
    // sign-ins only.
    QTest::newRow("PIN locked manager") << R"({"role":"MANAGER","pinFailedAttempts":5})" << true << "PIN Locked"
                                        << "pin edit toggle";
    // When both conditions hold, the locked badge wins and the other one is not shown. The PIN
    // reset is still withheld, since there is no PIN to reset.
    QTest::newRow("PIN locked and not set") << R"({"pinFailedAttempts":7,"pinNotSet":true})" << true << "PIN Locked"
                                            << "edit toggle";
    QTest::newRow("no PIN") << R"({"pinNotSet":true})" << true << "No PIN Set"
                            << "edit toggle";
    // PIN badges and the PIN reset are for agents and managers, so five PIN failures change
    // nothing on a card with another role.
    QTest::newRow("other role, 5 PIN failures") << R"({"role":"SUPERVISOR","pinFailedAttempts":5})" << true << ""
                                                << "edit toggle";
    // The id equals the viewer's own, so the toggle is gone: nobody can deactivate their own
    // account from the card.
    QTest::newRow("own card") << R"({"id":"u1"})" << true << ""
                              << "pin edit";
  }
  void cardRules() {
    QFETCH(QString, record);
    QFETCH(bool, admin);
    QFETCH(QString, badges);
    QFETCH(QString, actions);
    Json j = {{"id", "a1"}, {"name", "Mary Kiden"}};
    // update() overwrites keys that exist already, which is how the "own card" row replaces the
    // default id a1 with u1.
    j.update(Json::parse(record.toStdString()));
    const auto card = AgentsScreenState::cardOf(agentOf(j), {admin, QStringLiteral("u1")});
    QStringList shownBadges;
    for (const auto &b : card.badges) shownBadges << b.text;
    QCOMPARE(shownBadges.join(' '), badges);
    QStringList shown;
    // Pairs each flag of the card with its word, so one loop reads all four. Words come out in
    // this order and the table must use the same one: with only canResetPin and canEdit set, the
    // result is "pin edit".
    for (const auto &[allowed, word] : {std::pair{&AgentEntry::canUnlock, "unlock"},
                                        {&AgentEntry::canResetPin, "pin"},
                                        {&AgentEntry::canEdit, "edit"},
                                        {&AgentEntry::canToggle, "toggle"}})
      if (card.*allowed) shown << word;
    QCOMPARE(shown.join(' '), actions);
  }

  void cardTexts() {
    // The record has a branch id but no branch name, so the subtitle says "No branch" and does not
    // show the id.
    auto card =
        AgentsScreenState::cardOf(agentOf({{"id", "a1"}, {"name", "Mary"}, {"role", "AGENT"}, {"branchId", "b1"}, {"txCount", 12}}), {});
    QCOMPARE(card.subtitle, QStringLiteral("AGENT · No branch"));
    QCOMPARE(card.txText, QStringLiteral("12 transactions"));
    QCOMPARE(card.lastLogin, QStringLiteral("Last login: Never"));
    QCOMPARE(card.toggleText, QStringLiteral("Deactivate"));
    // The time in the reply is UTC and the text is Juba time, two hours ahead: 13:07 becomes 3:07
    // PM.
    card = AgentsScreenState::cardOf(
        agentOf(
            {{"id", "a1"}, {"role", "MANAGER"}, {"branchName", "Juba Main"}, {"isActive", false}, {"lastLogin", "2026-03-02T13:07:00Z"}}),
        {});
    QCOMPARE(card.subtitle, QStringLiteral("MANAGER · Juba Main"));
    QCOMPARE(card.lastLogin, QStringLiteral("Last login: Mar 2, 2026 • 3:07 PM"));
    QCOMPARE(card.toggleText, QStringLiteral("Activate"));
    QVERIFY(card.managerTile);
  }

  // The administrator's groups go by branch name, by character codes, "No Branch" last.
  void administratorGroupsByBranch() {
    FakeBackend backend;
    backend.onData("GET", "/agents", staffReply);
    // No agent belongs to this branch, and no header for it is expected below: groups come from
    // the staff records, not from the branch list.
    backend.onData("GET", "/branches", Json::array({{{"id", "b1"}, {"name", "Juba"}}}));
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    AgentsScreenState state;
    // The state gets the container before open(), because the load takes its services and the
    // signed-in user from there.
    state.setContainer(&s.t.container);
    state.open();
    // The replies arrive through the event loop, which QTRY_VERIFY keeps running while it waits. A
    // plain check here would look too early.
    QTRY_VERIFY(!state.loading());
    QStringList drawn;
    // Headers and cards share one list and are told apart by "kind". Each row is reduced to its
    // header text or its agent id, so one string shows both grouping and order.
    for (const auto &r : state.rows()) {
      const auto m = r.toMap();
      drawn << (m.value("kind") == "header" ? m.value("text").toString() : m.value("card").value<AgentEntry>().id);
    }
    // Names are compared before they are put in capitals: "Z" has code 90 and "a" has 97, so Zeta
    // comes before alpha. Agents keep the order of the reply within a group, a1 before a4. a3 has
    // a branch id without a name, so it joins u1 in the last group.
    QCOMPARE(drawn.join(' '), QStringLiteral("ZETA a1 a4 ALPHA a2 NO BRANCH a3 u1"));
  }

  void eitherFailingRequestFailsTheLoad_data() {
    QTest::addColumn<bool>("agentsFail");
    QTest::newRow("staff list") << true;
    QTest::newRow("branch list") << false;
  }
  void eitherFailingRequestFailsTheLoad() {
    QFETCH(bool, agentsFail);
    FakeBackend backend;
    const Json refusal = {{"success", false}, {"message", "Not now"}};
    // Exactly one of the two endpoints refuses in each row, so the error can come only from that
    // one.
    if (agentsFail)
      backend.onJson("GET", "/agents", 503, refusal);
    else
      backend.onData("GET", "/agents", staffReply);
    if (agentsFail)
      backend.onData("GET", "/branches", Json::array());
    else
      backend.onJson("GET", "/branches", 503, refusal);
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    AgentsScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY(!state.loading());
    QCOMPARE(state.error(), QStringLiteral("Not now"));
    // A count of one also shows that a refused request is not sent again.
    QCOMPARE(int(agentRequests(backend).size()), 1);
    QCOMPARE(int(branchRequests(backend).size()), 1);  // both asked, also for a manager
  }

  // A second tap while the first request runs sends nothing; success tells and reloads.
  void cardActionsRunOnceAtATime() {
    FakeBackend backend;
    backend.onData("GET", "/agents", Json::array({{{"id", "a1"}, {"name", "Mary Kiden"}, {"failedLoginAttempts", 5}}}));
    backend.onData("GET", "/branches", Json::array());
    backend.on("PUT", "/agents/a1/unlock", FakeBackend::json(200, {{"success", true}}, 100));
    backend.onJson("PUT", "/agents/a1/reset-pin", 403, {{"success", false}, {"message", "Only administrators reset PINs"}});
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    AgentsScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY(!state.loading());
    // Forgets the requests of the opening load, so the log compared below holds only what the taps
    // caused.
    backend.clearRequests();
    // Both calls come before the event loop gets a turn, so the first request is still running at
    // the second call and the log must show a single PUT.
    state.unlock("a1");
    state.unlock("a1");
    auto &snacks = s.t.container.read(snackBarProvider);
    QTRY_COMPARE(snacks.text(), QStringLiteral("Mary Kiden unlocked"));
    // The message can appear before the reload is over, so the log is read only once loading has
    // ended.
    QTRY_VERIFY(!state.loading());
    QCOMPARE(describe(agentRequests(backend)), QStringLiteral("PUT /agents/a1/unlock\nGET /agents"));

    backend.clearRequests();
    QCOMPARE(state.resetPinText("Mary Kiden"),
             QStringLiteral("Reset Mary Kiden's transaction PIN? They'll be asked to set a new one next time they confirm a transaction."));
    // Removes the unlock message, so the next text can only come from the PIN reset.
    snacks.dismiss();
    state.resetPin("a1");
    QTRY_COMPARE(snacks.text(), QStringLiteral("Only administrators reset PINs"));
    QCOMPARE(describe(agentRequests(backend)), QStringLiteral("PUT /agents/a1/reset-pin"));  // no reload after a failure
  }

  void formChecksAndRequests_data() {
    QTest::addColumn<QString>("role");     // of the signed-in user
    QTest::addColumn<QString>("account");  // JSON of the edited account, empty when adding
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("choice");  // the role and branch picked: "ROLE branch" ("-" for none)
    QTest::addColumn<QString>("result");  // the field errors, or the requests sent
    const QString mary = R"({"id":"a1","name":"Mary","phone":"+2119","role":"AGENT","branchId":"b1"})";
    // The picked role and branch are ignored for a manager: the request says AGENT and has no
    // branchId. The blanks around the name are trimmed.
    QTest::newRow("manager adds: always a teller without a branch")
        << "MANAGER"
        << ""
        << " Ayen "
        << "Secret12"
        << "MANAGER b2"
        << R"(POST /agents {"name":"Ayen","phone":"+211 955","password":"Secret12","role":"AGENT"})";
    // An administrator's role choice is sent as picked, and without a branch the key is left out.
    QTest::newRow("admin adds without a branch")
        << "ADMIN"
        << ""
        << "Ayen"
        << "Secret12"
        << "MANAGER -"
        << R"(POST /agents {"name":"Ayen","phone":"+211 955","password":"Secret12","role":"MANAGER"})";
    QTest::newRow("admin adds with a branch")
        << "ADMIN"
        << ""
        << "Ayen"
        << "Secret12"
        << "AGENT b2"
        << R"(POST /agents {"name":"Ayen","phone":"+211 955","password":"Secret12","role":"AGENT","branchId":"b2"})";
    // A name of blanks counts as empty and "Short12" has seven characters. Both errors must show
    // after one save, not one at a time.
    QTest::newRow("blank name and short password") << "ADMIN"
                                                   << ""
                                                   << "   "
                                                   << "Short12"
                                                   << "AGENT -"
                                                   << "Name is required|Password must be at least 8 characters";
    // The password is neither trimmed for the length check nor in the request, unlike the name and
    // the phone.
    QTest::newRow("eight blanks pass untrimmed")
        << "MANAGER"
        << ""
        << "Ayen"
        << "        "
        << "AGENT -"
        << R"(POST /agents {"name":"Ayen","phone":"+211 955","password":"        ","role":"AGENT"})";
    // An empty password is no error when editing: the second request is simply not sent.
    QTest::newRow("edit without a password keeps it; no branch keeps the branch")
        << "ADMIN" << mary << "Mary K"
        << ""
        << "MANAGER -"
        << R"(PUT /agents/a1 {"name":"Mary K","phone":"+211 955","role":"MANAGER"})";
    // Nothing stands before the bar because the name is fine. The short password stops the whole
    // save, so the valid changes are not sent either.
    QTest::newRow("edit with a short password") << "ADMIN" << mary << "Mary"
                                                << "1234567"
                                                << "AGENT b1"
                                                << "|Password must be at least 8 characters";
    // Two requests in a fixed order: first the changes, without the password, then the password
    // through its own endpoint.
    QTest::newRow("edit with a new password")
        << "ADMIN" << mary << "Mary"
        << "NewSecret1"
        << "AGENT b2"
        << "PUT /agents/a1 {\"name\":\"Mary\",\"phone\":\"+211 955\",\"role\":\"AGENT\",\"branchId\":\"b2\"}\n"
           "PUT /agents/a1/reset-password {\"newPassword\":\"NewSecret1\"}";
  }
  void formChecksAndRequests() {
    QFETCH(QString, role);
    QFETCH(QString, account);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, choice);
    QFETCH(QString, result);
    FakeBackend backend;
    backend.onData("POST", "/agents", nullptr);
    backend.onData("PUT", "/agents/a1", nullptr);
    backend.onData("PUT", "/agents/a1/reset-password", nullptr);
    // The Latin-1 copy is a temporary that lives until the end of this statement, so the pointer
    // is valid for userJson but must not be kept.
    SignedIn s(backend, userJson(role.toLatin1().constData(), "b1"));
    QVERIFY(s.ready());
    AgentFormSheetState sheet;
    sheet.setContainer(&s.t.container);
    // No account means the sheet adds a new one; a value means it edits that account.
    const std::optional<Agent> edited = account.isEmpty() ? std::nullopt : std::optional(agentOf(Json::parse(account.toStdString())));
    // Loads the account's values into the sheet, so whatever the user types has to be set after
    // it.
    sheet.setUpFor(edited, {}, role == "ADMIN");
    sheet.setName(name);
    // Typed in every row, with blanks around it, which is why the expected requests all carry the
    // trimmed "+211 955" and not the phone of the edited account.
    sheet.setProperty("phone", " +211 955 ");
    sheet.setPassword(password);
    const QStringList picked = choice.split(' ');
    sheet.setProperty("role", picked[0]);
    // An invalid QVariant stands for "no branch", which is not the same as a branch with the id
    // "-".
    sheet.setBranchId(picked[1] == "-" ? QVariant() : QVariant(picked[1]));
    // The spy is connected before save(), so a signal sent early is counted as well.
    QSignalSpy saved(&sheet, &SheetState::saved);
    sheet.save();
    // A slash occurs only in the expected requests, never in the error texts, so it tells the two
    // kinds of row apart. Errors are compared as name error, bar, password error.
    if (!result.contains('/')) {
      QCOMPARE(sheet.nameError() + '|' + sheet.passwordError(), result.contains('|') ? result : result + '|');
      // Checked straight after save() without waiting: the field checks run before any request
      // starts.
      QVERIFY(!sheet.saving());
      QVERIFY(agentRequests(backend).empty());
      sheet.setName("Fixed");  // typing clears that field's error
      QCOMPARE(sheet.nameError(), QString());
      return;
    }
    // The signal comes once, also when two requests were needed, so the log is complete when it is
    // compared.
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(describe(agentRequests(backend)), result);
  }

  // The changes are saved, the password is refused: the sheet stays open with the message.
  void partialSaveShowsTheRefusal() {
    FakeBackend backend;
    backend.onData("PUT", "/agents/a1", nullptr);
    backend.onJson("PUT", "/agents/a1/reset-password", 400, {{"success", false}, {"message", "Password too common"}});
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    AgentFormSheetState sheet;
    sheet.setContainer(&s.t.container);
    sheet.setUpFor(agentOf({{"id", "a1"}, {"name", "Mary"}, {"branchId", "b7"}}), {}, true);
    QCOMPARE(sheet.title(), QStringLiteral("Edit Agent"));
    QCOMPARE(sheet.branchId().toString(), QStringLiteral("b7"));  // an unlisted branch is kept
    sheet.setPassword("Password1");
    QSignalSpy saved(&sheet, &SheetState::saved);
    sheet.save();
    QTRY_VERIFY(!sheet.saving());
    QCOMPARE(sheet.error(), QStringLiteral("Password too common"));
    // Without the saved signal the sheet stays open, and the typed password is still there to be
    // corrected.
    QCOMPARE(saved.count(), 0);
    QCOMPARE(sheet.password(), QStringLiteral("Password1"));
    QVERIFY(sheet.changedOnServer());  // the page reloads when the sheet closes
    // The accepted changes and the refused password, each sent once.
    QCOMPARE(int(agentRequests(backend).size()), 2);
    // The record had no role and no phone: the role falls back to AGENT and the phone is sent as
    // an empty string. The branch goes out although it is not in the list of branches.
    QCOMPARE(agentRequests(backend)[0].body, std::string(R"({"name":"Mary","phone":"","role":"AGENT","branchId":"b7"})"));
  }

  void managerFormShowsNoChoices() {
    AgentFormSheetState sheet;
    // The last argument says whether the user is an administrator. Here it is false for an
    // existing account, so neither the fields nor the password can be changed.
    sheet.setUpFor(agentOf({{"id", "a1"}, {"name", "Mary"}}), {}, false);
    QVERIFY(!sheet.fieldsEditable());
    QVERIFY(!sheet.showPassword());
    QVERIFY(!sheet.isAdmin());
    // The same sheet is set up again, now for adding, so nothing of the earlier account or viewer
    // may remain.
    sheet.setUpFor(std::nullopt, {Branch::fromJson({{"id", "b1"}, {"name", "Juba"}})}, true);
    QCOMPARE(sheet.title(), QStringLiteral("Add Agent"));
    QVERIFY(sheet.fieldsEditable());
    QCOMPARE(sheet.passwordLabel(), QStringLiteral("Password * (min 8 chars)"));
    // One given branch plus the "No Branch" entry, which comes first.
    QCOMPARE(sheet.branchOptions().size(), 2);
    QCOMPARE(sheet.branchOptions()[0].toMap().value("label").toString(), QStringLiteral("— No Branch —"));
  }

  // The expected ids are in the order of the input list, since filtering must not reorder it.
  void oversightFilter_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("ids");
    QTest::newRow("everything") << ""
                                << ""
                                << "m1 a1 a2 x1";
    QTest::newRow("blanks match all") << "   "
                                      << ""
                                      << "m1 a1 a2 x1";
    QTest::newRow("organization, any case") << "sun"
                                            << ""
                                            << "m1 a1";
    // The search text is trimmed and matched without regard to case, so " GUDELE " finds Gudele.
    QTest::newRow("branch") << " GUDELE "
                            << ""
                            << "a2";
    QTest::newRow("name") << "ayen"
                          << ""
                          << "a1";
    // These are the last digits of Ayen's phone, so a search that included phones would return a1.
    QTest::newRow("phone is not searched") << "0201"
                                           << ""
                                           << "";
    QTest::newRow("role text is not searched") << "manager"
                                               << ""
                                               << "";
    QTest::newRow("managers") << ""
                              << "MANAGER"
                              << "m1";
    // Both conditions must hold: "sun" alone finds m1 and a1, and the role then leaves a1.
    QTest::newRow("agents, with a search") << "sun"
                                           << "AGENT"
                                           << "a1";
    // x1 has the role AUDITOR, so it is missing here and appears only when the role is empty.
    QTest::newRow("unknown role only under all") << ""
                                                 << "AGENT"
                                                 << "a1 a2";
  }
  void oversightFilter() {
    QFETCH(QString, search);
    QFETCH(QString, role);
    QFETCH(QString, ids);
    const QList<Agent> agents{
        agentOf({{"id", "m1"}, {"name", "Deng"}, {"role", "MANAGER"}, {"organizationName", "Sunrise Agency"}}),
        agentOf({{"id", "a1"}, {"name", "Ayen"}, {"role", "AGENT"}, {"organizationName", "Sunrise Agency"}, {"phone", "+211921100201"}}),
        agentOf({{"id", "a2"}, {"name", "Bol"}, {"role", "AGENT"}, {"branchName", "Gudele"}}),
        agentOf({{"id", "x1"}, {"name", "Kuol"}, {"role", "AUDITOR"}}),
    };
    // An empty list joins to an empty string, which is what the rows without a match expect.
    QStringList found;
    for (const auto &a : AgentOversightScreenState::filtered(agents, search, role)) found << a.id;
    QCOMPARE(found.join(' '), ids);
  }

  void oversightTiles() {
    // Only a name and a count are given, so this covers the fallbacks: role AGENT, "Unknown
    // agency" and a last login of "Never".
    auto tile = AgentOversightScreenState::tileOf(agentOf({{"id", "a1"}, {"name", "Ayen"}, {"txCount", 4}}));
    QCOMPARE(tile.value("subtitle").toString(), QStringLiteral("AGENT · Unknown agency"));
    QCOMPARE(tile.value("stats").toString(), QStringLiteral("4 transactions · Last login: Never"));
    // A missing branch gives an empty string here, not a "No branch" text as on the staff card.
    QCOMPARE(tile.value("branchName").toString(), QString());
    QCOMPARE(tile.value("agentId").toString(), QStringLiteral("a1"));
    tile = AgentOversightScreenState::tileOf(agentOf({{"id", "a2"}, {"name", "Bol"}, {"branchName", "Gudele"}}));
    QCOMPARE(tile.value("branchName").toString(), QStringLiteral("Gudele"));
  }
};

// The state objects are tested without any window, so the main function needs no GUI application.
QTEST_GUILESS_MAIN(TestAgentsScreen)
#include "tst_agents_screen.moc"
