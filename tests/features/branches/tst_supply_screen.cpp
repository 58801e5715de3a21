/*
 * Checks how supplies between branches are sorted into sections for each kind of viewer, how the
 * page loads and decides on them, and what the request sheet sends. Static functions get lists
 * built by hand; the other tests run the state objects against a FakeBackend and compare its
 * recorded requests. Replies are registered first, and a state gets its container before it is
 * opened or saved. Where a test has several steps, clearing the recorded requests between them
 * lets each count stand for one step.
 */
#include "core/screen/snack_bar_service.h"
#include "features/branches/supply_request_sheet_state.h"
#include "features/branches/supply_screen_state.h"
#include "signed_in.h"

#include <QtTest>

namespace {

// Sets only what the sorting into sections looks at: the two ends and the status, which is pending
// unless given.
BranchSupply supply(const char *id, const char *from, const char *to, const char *status = "PENDING") {
  BranchSupply s;
  s.id = QString::fromLatin1(id);
  s.fromBranchId = QString::fromLatin1(from);
  s.toBranchId = QString::fromLatin1(to);
  s.status = QString::fromLatin1(status);
  return s;
}

// "Title: id id | Title: ..."
QString describe(const QList<std::pair<SupplyScreenState::Section, QList<BranchSupply>>> &sections) {
  // A section without supplies still appears, as its title and a colon. The expected texts
  // therefore also show which sections are left out altogether.
  QStringList parts;
  for (const auto &[section, list] : sections) {
    QStringList ids;
    for (const auto &s : list) ids << s.id;
    parts << SupplyScreenState::titleOf(section) + QStringLiteral(":") + (ids.isEmpty() ? QString() : QStringLiteral(" ") + ids.join(' '));
  }
  return parts.join(QStringLiteral(" | "));
}

// Seen from b1, s1 is incoming and s2 outgoing, so its manager gets one card in each of the two
// pending sections.
const Json suppliesReply = Json::array({
    {{"id", "s1"}, {"fromBranchId", "b2"}, {"toBranchId", "b1"}, {"status", "PENDING"}, {"amount", 900000}},
    {{"id", "s2"}, {"fromBranchId", "b1"}, {"toBranchId", "b3"}, {"status", "PENDING"}, {"amount", 50}, {"currency", "USD"}},
});
const Json supplyBranchesReply =
    Json::array({{{"id", "b1"}, {"name", "Juba"}}, {{"id", "b2"}, {"name", "Wau"}, {"isActive", false}}, {{"id", "b3"}, {"name", "Bor"}}});

}  // namespace

class TestSupplyScreen : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void sectionsByViewer_data() {
    QTest::addColumn<bool>("manager");
    QTest::addColumn<QString>("branch");  // empty: none
    QTest::addColumn<QString>("sections");
    QTest::newRow("administrator") << false << ""
                                   << "Pending: s1 s2 s4 s5 | History: s3 s6";
    // s5 goes from b1 to b1 and so appears in both pending sections. History is not narrowed to
    // the manager's branch: even b9 sees s3 and s6.
    QTest::newRow("manager of b1") << true << "b1"
                                   << "Awaiting Your Confirmation: s1 s5 | Sent, Awaiting Their Confirmation: s2 s5 | History: s3 s6";
    // Nothing pending was sent from b3, so that section is missing, not shown empty.
    QTest::newRow("manager of b3") << true << "b3"
                                   << "Awaiting Your Confirmation: s2 | History: s3 s6";
    QTest::newRow("manager of b9, nothing pending") << true << "b9"
                                                    << "History: s3 s6";
    // The unknown ends of s4 must not match the missing branch of this manager, or s4 would show
    // up as theirs.
    QTest::newRow("manager without a branch") << true << ""
                                              << "History: s3 s6";
  }
  void sectionsByViewer() {
    QFETCH(bool, manager);
    QFETCH(QString, branch);
    QFETCH(QString, sections);
    // s6 has a status that is neither pending nor one of the usual outcomes; whatever is not
    // pending belongs to history.
    const QList<BranchSupply> supplies{supply("s1", "b2", "b1"), supply("s2", "b1", "b3"),           supply("s3", "b1", "b2", "CONFIRMED"),
                                       supply("s4", "", ""),  // ends unknown: no manager's
                                       supply("s5", "b1", "b1"), supply("s6", "b2", "b1", "ON_HOLD")};
    // Having no branch is a state of its own here: an empty id could be taken as equal to the
    // empty ends of s4.
    SupplyScreenState::Viewer viewer{manager, branch.isEmpty() ? std::nullopt : std::optional(branch)};
    QCOMPARE(describe(SupplyScreenState::sectionsFor(supplies, viewer)), sections);
  }

  void historyStatusColours() {
    QCOMPARE(SupplyScreenState::statusColor("PENDING"), QColor("#F59E0B"));
    QCOMPARE(SupplyScreenState::statusColor("CONFIRMED"), QColor("#22C55E"));
    QCOMPARE(SupplyScreenState::statusColor("REJECTED"), QColor("#EF4444"));
    QCOMPARE(SupplyScreenState::statusColor("CANCELLED"), QColor("#9E9E9E"));
    // A status the page does not know gets the same grey as a cancelled supply.
    QCOMPARE(SupplyScreenState::statusColor("ON_HOLD"), QColor("#9E9E9E"));
  }

  void emptyHistoryAndCards() {
    FakeBackend backend;
    backend.onData("GET", "/branches/supplies", suppliesReply);
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    SupplyScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY(!state.loading());
    QCOMPARE(int(branchRequests(backend).size()), 1);  // no branch list for an administrator
    const auto sections = state.sections();
    QCOMPARE(sections.size(), 2);
    QCOMPARE(sections[1].toMap().value("emptyText").toString(), QStringLiteral("No supply history yet."));
    // The second pending card is s2. An administrator's load fetches no branch names and this
    // reply holds none, so both ends of the route show a dash even though their ids are known.
    const auto card = sections[0].toMap().value("cards").toList().value(1).value<SupplyEntry>();
    QCOMPARE(card.route, QStringLiteral("— → —"));
    QCOMPARE(card.amountText, QStringLiteral("USD 50"));
    QCOMPARE(card.byline, QStringLiteral("—"));
    QVERIFY(card.buttons.isEmpty());
  }

  // While one decision runs, no other starts; a failure shows in the snack bar and nothing reloads.
  void oneDecisionAtATime() {
    FakeBackend backend;
    backend.onData("GET", "/branches/supplies", suppliesReply);
    backend.onData("GET", "/branches", supplyBranchesReply);
    // The 300 ms delay keeps this decision in flight long enough for the test to try a second one
    // meanwhile.
    backend.on("PUT", "/branches/supplies/s1/confirm",
               FakeBackend::json(400, {{"success", false}, {"message", "This supply is no longer pending"}}, 300));
    backend.onData("PUT", "/branches/supplies/s2/cancel", nullptr);
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    SupplyScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY(!state.loading());
    QCOMPARE(int(branchRequests(backend).size()), 2);
    const auto first = state.sections()[0].toMap().value("cards").toList()[0].value<SupplyEntry>();
    QCOMPARE(first.buttons.size(), 2);
    backend.clearRequests();

    state.act("s1", "confirm");
    // Checked without waiting: the flag must be up before act() returns, otherwise a quick second
    // click could start another decision.
    QVERIFY(state.deciding());
    // Reads the sections anew on each call, since a card taken earlier is a copy that would not
    // show a later change. Section 0 starts with s1, section 1 with s2.
    const auto busyOf = [&](int section) { return state.sections()[section].toMap().value("cards").toList()[0].value<SupplyEntry>().busy; };
    QVERIFY(busyOf(0));
    QVERIFY(!busyOf(1));
    state.act("s2", "cancel");  // refused while s1 is in flight
    QTRY_VERIFY(!state.deciding());
    QCOMPARE(s.t.container.read(snackBarProvider).text(), QStringLiteral("This supply is no longer pending"));
    QTest::qWait(50);
    // Only the confirm was sent. The count rules out both the cancel tried in between and a reload
    // after the failure, and the pause before it lets late requests arrive.
    QCOMPARE(int(branchRequests(backend).size()), 1);
    QCOMPARE(branchRequests(backend)[0].body, std::string());

    backend.clearRequests();
    state.act("s2", "cancel");
    // The accepted cancel is followed by the supplies and the branch list, the same two requests
    // as the first load.
    QTRY_COMPARE(int(branchRequests(backend).size()), 3);  // the decision, then the full load
    QCOMPARE(branchRequests(backend)[0].path, std::string("/branches/supplies/s2/cancel"));
    QTRY_VERIFY(!state.loading());
  }

  void managerLoadFailsOnEitherRequest() {
    FakeBackend backend;
    // The supplies reply is good but takes 150 ms, so the failure of the branch list comes while
    // it is still on its way.
    backend.on("GET", "/branches/supplies", FakeBackend::json(200, {{"success", true}, {"data", suppliesReply}}, 150));
    backend.onJson("GET", "/branches", 503, {{"success", false}, {"message", "Branches are unavailable"}});
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    SupplyScreenState state;
    state.setContainer(&s.t.container);
    state.open();
    QTRY_VERIFY(!state.loading());
    QCOMPARE(state.error(), QStringLiteral("Branches are unavailable"));
    // The one section is the history, which is there even without data. The supplies must not be
    // shown when the other request failed.
    QCOMPARE(state.sections().size(), 1);  // nothing stored: an empty history
  }

  void destinationsLeaveOutTheViewersBranch() {
    const QList<Branch> branches{Branch::fromJson({{"id", "b1"}, {"name", "Juba"}}), Branch::fromJson({{"id", "b2"}, {"name", "Wau"}})};
    QCOMPARE(SupplyScreenState::destinationsFor(branches, {true, QStringLiteral("b1")}).size(), 1);
    // Without a branch there is nothing to leave out, so both remain as destinations.
    QCOMPARE(SupplyScreenState::destinationsFor(branches, {true, std::nullopt}).size(), 2);
  }

  void requestChecks_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("result");  // the error, or the body sent
    // Destination and amount are both wrong here, and only the message about the destination is
    // expected, which fixes the order of the checks.
    QTest::newRow("no destination comes first") << ""
                                                << "1,000"
                                                << "Select a destination branch";
    QTest::newRow("zero") << "b2"
                          << "0"
                          << "A valid amount greater than 0 is required";
    QTest::newRow("negative") << "b2"
                              << "-5"
                              << "A valid amount greater than 0 is required";
    QTest::newRow("thousands separator") << "b2"
                                         << "1,000"
                                         << "A valid amount greater than 0 is required";
    // Spaces around the amount are dropped and it is sent as a number, 1000.0. Notes of only
    // spaces are left out of the body.
    QTest::newRow("sent") << "b2"
                          << " 1000 "
                          << R"({"toBranchId":"b2","amount":1000.0,"currency":"USD"})";
  }
  void requestChecks() {
    QFETCH(QString, destination);
    QFETCH(QString, amount);
    QFETCH(QString, result);
    FakeBackend backend;
    backend.onData("POST", "/branches/supplies", nullptr);
    // No one is signed in: unlike the expense form, this sheet takes the branch from its own field
    // and needs no user.
    TestContainer t(backend.serverBase());
    SupplyRequestSheetState sheet;
    sheet.setContainer(&t.container);
    sheet.setDestinationId(destination.isEmpty() ? QVariant() : QVariant(destination));
    sheet.setCurrency("USD");
    sheet.setProperty("amountText", amount);
    sheet.setProperty("notesText", "   ");
    // Attached before save(), so that the signal cannot be missed.
    QSignalSpy saved(&sheet, &SheetState::saved);
    sheet.save();
    // A result starting with a brace is a body to be sent; anything else is an error message, in
    // which case no request may reach the backend.
    if (!result.startsWith('{')) {
      QCOMPARE(sheet.error(), result);
      QCOMPARE(backend.count(), 0);
      return;
    }
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(QString::fromStdString(backend.last().body), result);
  }
};

// Only state objects are tested, with no window, so an application without GUI is enough.
QTEST_GUILESS_MAIN(TestSupplyScreen)
#include "tst_supply_screen.moc"
