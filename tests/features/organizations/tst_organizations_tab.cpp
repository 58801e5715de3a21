//! ctest-variant: juba TZ=Africa/Juba
#include "core/screen/snack_bar_service.h"
#include "features/organizations/organizations_tab_state.h"
#include "signed_in.h"

#include <QtTest>

#include <memory>

namespace {

// Without a status the key is left out of the record, which is not the same as an empty status:
// the model then falls back to its default.
Json org(const char *id, const char *name, const char *status = nullptr) {
  Json o = {{"id", id}, {"name", name}};
  if (status) o["verificationStatus"] = status;
  return o;
}

// Ids run from o1 to o<n> and names from "Org o1" on. Every record has the same owner name and
// email, both containing "nile", so a search that looked at the owner would match all of them.
Json orgs(int n) {
  Json out = Json::array();
  for (int i = 1; i <= n; ++i) {
    const std::string id = "o" + std::to_string(i);
    out.push_back({{"id", id}, {"name", "Org " + id}, {"ownerName", "Nile Owner"}, {"ownerEmail", "nile@example.com"}});
  }
  return out;
}

// Keeps to the organization paths, so requests for anything else, such as the sign-in, cannot
// disturb the exact comparisons below.
std::vector<FakeBackend::Request> orgRequests(const FakeBackend &backend) { return requestsUnder(backend, "/organizations"); }

// The expected texts rely on this form: one request per line as method, path and body, with the
// body left out when there is none, and an empty string for no requests.
QString describe(const std::vector<FakeBackend::Request> &requests) { return describeRequests(requests); }

// Joins the ids in display order, so a single comparison checks both which cards are shown and how
// they are sorted.
QString idsOf(const QVariantList &cards) {
  QStringList ids;
  for (const auto &c : cards) ids << c.toMap().value("id").toString();
  return ids.join(' ');
}

// A signed-in platform administrator with the tab open on the given list.
struct Tab {
  // Only registers the answer; nothing is loaded before open(). A test can therefore add or
  // replace answers in between, as the failed load does.
  explicit Tab(FakeBackend &backend, const Json &list) : s(backend, userJson("SUPER_ADMIN")) {
    backend.onData("GET", "/organizations", list);
  }
  // Signs in, hands over the container and then loads, in that order. False means that the sign-in
  // failed or loading took over five seconds. A load that ended in an error still gives true, so
  // tests that care have to look at error().
  bool open() {
    if (!s.ready()) return false;
    state = std::make_unique<OrganizationsTabState>();
    state->setContainer(&s.t.container);
    state->load();
    return QTest::qWaitFor([&] { return !state->loading(); }, 5000);
  }
  // Read from the same container that the state was given, so the tests see the messages the state
  // shows.
  SnackBarService &snacks() { return s.t.container.read(snackBarProvider); }
  // Declared before state on purpose: members are destroyed in reverse order, so the state goes
  // while the container it points to still exists.
  SignedIn s;
  std::unique_ptr<OrganizationsTabState> state;
};

using Action = std::function<void(OrganizationsTabState &)>;

}  // namespace

Q_DECLARE_METATYPE(Action)

class TestOrganizationsTab : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void pendingFirstInServerOrder_data() {
    QTest::addColumn<QStringList>("statuses");  // of o1, o2, ... in the server's order; "-" for none
    QTest::addColumn<QString>("shown");
    // The pending o2 and o4 move to the front, and o1, o3 and o5 follow; within both groups the
    // server's order stays. A missing status counts as not pending.
    QTest::newRow("mixed") << QStringList{"APPROVED", "PENDING", "REJECTED", "PENDING", "-"} << "o2 o4 o1 o3 o5";
    QTest::newRow("pending last") << QStringList{"REJECTED", "APPROVED", "PENDING"} << "o3 o1 o2";
    // The status is compared exactly, so o1 with "pending" stays behind o2 with "PENDING".
    QTest::newRow("lower case is not pending") << QStringList{"pending", "PENDING"} << "o2 o1";
    QTest::newRow("none pending") << QStringList{"APPROVED", "REJECTED", "ODD"} << "o1 o2 o3";
  }
  void pendingFirstInServerOrder() {
    QFETCH(QStringList, statuses);
    QFETCH(QString, shown);
    Json list = Json::array();
    for (int i = 0; i < statuses.size(); ++i) {
      const std::string id = "o" + std::to_string(i + 1);
      // The temporary byte array lives until the end of this full expression, so the pointer into
      // it is valid for the whole call of org(). Stored in a variable first, the pointer would
      // dangle.
      list.push_back(org(id.c_str(), "Org", statuses[i] == "-" ? nullptr : statuses[i].toUtf8().constData()));
    }
    FakeBackend backend;
    Tab tab(backend, list);
    QVERIFY(tab.open());
    QCOMPARE(idsOf(tab.state->cards()), shown);
  }

  // What one card shows and offers, by record.
  void card_data() {
    QTest::addColumn<QString>("record");    // JSON beside id and name
    QTest::addColumn<QString>("chip");      // "text/tone", or "-"
    QTest::addColumn<QString>("actions");   // approve, reject
    QTest::addColumn<QString>("subtitle");  // or "-"
    QTest::addColumn<QString>("reason");    // or "-"
    QTest::newRow("no status reads as approved") << "{}"
                                                 << "-"
                                                 << ""
                                                 << "-"
                                                 << "-";
    QTest::newRow("pending") << R"({"verificationStatus":"PENDING"})"
                             << "Pending Review/amber"
                             << "approve reject"
                             << "-"
                             << "-";
    QTest::newRow("rejected with note") << R"({"verificationStatus":"REJECTED","verificationNote":"No licence"})"
                                        << "Registration Rejected/red"
                                        << "approve"
                                        << "-"
                                        << "Reason: No licence";
    // Any status other than the known ones is shown as rejected and can be approved, but the note
    // is held back: it appears only for REJECTED itself.
    QTest::newRow("unknown status, note not shown") << R"({"verificationStatus":"ON_HOLD","verificationNote":"x"})"
                                                    << "Registration Rejected/red"
                                                    << "approve"
                                                    << "-"
                                                    << "-";
    // With an owner but no date, the dash fills the place of the date instead of the separator
    // being dropped.
    QTest::newRow("owner without date") << R"({"ownerName":"Akech Bol"})"
                                        << "-"
                                        << ""
                                        << "Akech Bol · —"
                                        << "-";
    // 08:00 UTC is 10:00 in Juba, so the day is March 2 with and without the time zone variant of
    // this test.
    QTest::newRow("owner and date") << R"({"ownerName":"Akech","createdAt":"2026-03-02T08:00:00Z"})"
                                    << "-"
                                    << ""
                                    << "Akech · Mar 2, 2026"
                                    << "-";
    // The subtitle hangs on the owner: without one the date is not shown either.
    QTest::newRow("date without owner") << R"({"createdAt":"2026-03-02T08:00:00Z"})"
                                        << "-"
                                        << ""
                                        << "-"
                                        << "-";
  }
  void card() {
    QFETCH(QString, record);
    QFETCH(QString, chip);
    QFETCH(QString, actions);
    QFETCH(QString, subtitle);
    QFETCH(QString, reason);
    Json j = org("o1", "Nile");
    // Lays the row's fields over id and name. The record then goes through fromJson, so the
    // defaults for missing fields are part of what is tested.
    j.update(Json::parse(record.toStdString()));
    const auto c = OrganizationsTabState::cardOf(Organization::fromJson(j));
    // every card has every key its delegate takes, "" for a text that does not apply
    const auto text = [&](const char *key) {
      const QString t = c.value(key).toString();
      return c.contains(key) && t.isEmpty() ? QStringLiteral("-") : t;
    };
    QCOMPARE(text("chipText") == "-" ? QString("-") : text("chipText") + "/" + text("chipTone"), chip);
    // The line above ignores the tone when there is no chip text, so this one makes sure that text
    // and tone are either both set or both empty.
    QCOMPARE(text("chipTone") == "-", chip == "-");
    QStringList offered;
    if (c.value("canApprove").toBool()) offered << "approve";
    if (c.value("canReject").toBool()) offered << "reject";
    QCOMPARE(offered.join(' '), actions);
    QCOMPARE(text("subtitle"), subtitle);
    QCOMPARE(text("reason"), reason);
  }

  void cardFiguresAndSwitches() {
    auto c = OrganizationsTabState::cardOf(Organization::fromJson({{"id", "o1"},
                                                                   {"name", "Nile"},
                                                                   {"branchCount", 3},
                                                                   {"userCount", 12},
                                                                   {"txCount", 5210},
                                                                   {"verified", true},
                                                                   {"isActive", false}}));
    // The figures are shown as plain digits: 5210 has no thousands separator.
    QCOMPARE(QStringList({c.value("branchCount").toString(), c.value("userCount").toString(), c.value("txCount").toString()}),
             QStringList({"3", "12", "5210"}));
    // The verify and toggle texts name what a press would do, while activeText tells the present
    // state. An inactive organization therefore reads "Activate" beside "Inactive".
    QCOMPARE(c.value("verifyText").toString(), QStringLiteral("Un-verify"));
    QCOMPARE(c.value("toggleText").toString(), QStringLiteral("Activate"));
    QCOMPARE(c.value("activeText").toString(), QStringLiteral("Inactive"));
    // With nothing but an id, the record counts as active and not verified.
    c = OrganizationsTabState::cardOf(Organization::fromJson({{"id", "o1"}}));
    QCOMPARE(c.value("verifyText").toString(), QStringLiteral("Verify"));
    QCOMPARE(c.value("toggleText").toString(), QStringLiteral("Deactivate"));
    QCOMPARE(c.value("activeText").toString(), QStringLiteral("Active"));
    QCOMPARE(c.value("orgId").toString(), QStringLiteral("o1"));
    // value() also gives an empty string for a missing key, so the presence of the key has to be
    // checked on its own.
    QVERIFY(c.contains("ownerEmail"));
    QCOMPARE(c.value("ownerEmail").toString(), QString());
  }

  void searchBoxAndFilter_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("cards");
    QTest::addColumn<QString>("note");
    // The box appears from six organizations on. With five it is hidden, and a search text that is
    // set anyway must not filter: "o2" still leaves all five cards.
    QTest::newRow("five: no box") << 5 << "o2" << false << "o1 o2 o3 o4 o5"
                                  << "";
    // The text is trimmed and compared without regard to case, so "  ORG O2 " finds the name "Org
    // o2" and no other.
    QTest::newRow("six: capitals and blanks") << 6 << "  ORG O2 " << true << "o2"
                                              << "";
    // Every owner here is "Nile Owner", yet nothing is found. The note then speaks of the search,
    // unlike the note for an empty list in the next row.
    QTest::newRow("owner name is not searched") << 6 << "nile" << true << ""
                                                << "No organizations match your search.";
    QTest::newRow("none registered") << 0 << "" << false << ""
                                     << "No organizations registered yet.";
  }
  void searchBoxAndFilter() {
    QFETCH(int, count);
    QFETCH(QString, typed);
    QFETCH(bool, shown);
    QFETCH(QString, cards);
    QFETCH(QString, note);
    FakeBackend backend;
    Tab tab(backend, orgs(count));
    QVERIFY(tab.open());
    tab.state->setSearch(typed);
    QCOMPARE(tab.state->searchShown(), shown);
    QCOMPARE(idsOf(tab.state->cards()), cards);
    QCOMPARE(tab.state->note(), note);
  }

  // A deletion that leaves five hides the box and drops its text: every organization shows.
  void hiddenBoxLeavesNoFilter() {
    FakeBackend backend;
    Tab tab(backend, orgs(6));
    backend.onData("DELETE", "/organizations/o6", nullptr);
    QVERIFY(tab.open());
    tab.state->setSearch("o1");
    QCOMPARE(idsOf(tab.state->cards()), QStringLiteral("o1"));
    // Replaced before the deletion starts, because the reload that follows the deletion must
    // already get the five that are left.
    backend.onData("GET", "/organizations", orgs(5));
    tab.state->remove("o6");
    QTRY_VERIFY(tab.state->busyIds().isEmpty());
    QVERIFY(!tab.state->searchShown());
    // The text itself has to be gone, not just ignored; otherwise the old filter would come back
    // as soon as a sixth organization brought the box back.
    QCOMPARE(tab.state->search(), QString());
    QCOMPARE(idsOf(tab.state->cards()), QStringLiteral("o1 o2 o3 o4 o5"));
  }

  // Each action sends its request, reloads, and then tells its success (when it has a text).
  void actions_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("message");
    // The action gets only the id, so the name in the message has to come from the loaded list.
    QTest::newRow("approve") << Action([](auto &s) { s.approve("o1"); }) << R"(PUT /organizations/o1/decide {"decision":"APPROVE"})"
                             << "Nile Express approved — they can now log in";
    // QVERIFY inside the lambda returns only from the lambda. A failure is still recorded for the
    // row, but the test function goes on.
    QTest::newRow("reject, trimmed") << Action([](auto &s) { QVERIFY(s.reject("o1", "  No licence\n")); })
                                     << R"(PUT /organizations/o1/decide {"decision":"REJECT","reason":"No licence"})"
                                     << "Nile Express's registration was rejected";
    QTest::newRow("verify") << Action([](auto &s) { s.toggleVerified("o1"); }) << "PUT /organizations/o1/verify"
                            << "";
    QTest::newRow("activate") << Action([](auto &s) { s.toggleActive("o1"); }) << "PUT /organizations/o1/toggle-active"
                              << "";
    QTest::newRow("delete") << Action([](auto &s) { s.remove("o1"); }) << "DELETE /organizations/o1"
                            << "";
  }
  void actions() {
    QFETCH(Action, action);
    QFETCH(QString, request);
    QFETCH(QString, message);
    FakeBackend backend;
    Tab tab(backend, Json::array({org("o1", "Nile Express", "PENDING")}));
    // Both methods are answered on all four paths, so a wrong method shows up in the comparison of
    // requests and not as a server error.
    for (const char *m : {"PUT", "DELETE"})
      for (const char *p : {"/organizations/o1/decide", "/organizations/o1/verify", "/organizations/o1/toggle-active", "/organizations/o1"})
        backend.onData(m, p, nullptr);
    QVERIFY(tab.open());
    // Drops the GET of the first load, so the counts below start at the action.
    backend.clearRequests();
    // the message must not show before the list has come back
    QStringList seen;
    // Notes, at the moment a message shows, how many requests have gone out and whether the list
    // is still loading. "2 loaded" means the action and the reload were both sent and the reload
    // was finished; a message shown too early would give "1 loaded" or "2 loading".
    connect(&tab.snacks(), &SnackBarService::changed, this, [&] {
      if (tab.snacks().showing()) seen << QString::number(orgRequests(backend).size()) + (tab.state->loading() ? " loading" : " loaded");
    });
    action(*tab.state);
    // Checked before the event loop runs again: the mark must be set within the call itself, or a
    // quick second press would get through.
    QVERIFY(tab.state->busyIds().contains("o1"));
    QTRY_VERIFY(tab.state->busyIds().isEmpty());
    QCOMPARE(describe(orgRequests(backend)), request + "\nGET /organizations");
    QCOMPARE(tab.snacks().text(), message);
    QCOMPARE(seen, message.isEmpty() ? QStringList() : QStringList{"2 loaded"});
  }

  void blankReasonSendsNothing_data() {
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks and line breaks") << "  \n\t ";
  }
  void blankReasonSendsNothing() {
    QFETCH(QString, reason);
    FakeBackend backend;
    Tab tab(backend, Json::array({org("o1", "Nile", "PENDING")}));
    QVERIFY(tab.open());
    backend.clearRequests();
    // False tells the dialog that the reason was not taken, so that it can stay open.
    QVERIFY(!tab.state->reject("o1", reason));
    QVERIFY(tab.state->busyIds().isEmpty());
    // Gives a request sent by mistake time to reach the backend; without the wait the comparison
    // could pass too early.
    QTest::qWait(50);
    QCOMPARE(describe(orgRequests(backend)), QString());
  }

  // One request per organization at a time; another organization's action runs beside it.
  void busyMarkPerOrganization() {
    FakeBackend backend;
    Tab tab(backend, Json::array({org("o1", "Nile", "PENDING"), org("o2", "Wau")}));
    // The 150 ms delay keeps o1 busy while the calls below are made; with an instant answer they
    // could miss the overlap that is tested.
    backend.on("PUT", "/organizations/o1/decide", FakeBackend::json(200, {{"success", true}}, 150));
    backend.onData("PUT", "/organizations/o2/verify", nullptr);
    QVERIFY(tab.open());
    backend.clearRequests();
    QSignalSpy busy(tab.state.get(), &OrganizationsTabState::busyChanged);
    tab.state->approve("o1");
    tab.state->approve("o1");
    // The reason is checked whether or not the card is busy: a blank one gives false, a proper one
    // gives true even though the busy card sends nothing.
    QVERIFY(!tab.state->reject("o1", " "));
    QVERIFY(tab.state->reject("o1", "Late"));  // accepted by the dialog, but the card is busy
    tab.state->toggleVerified("o2");
    // Kept in a variable so that begin() and end() belong to the same list. It is compared as a
    // set because the order of the marks does not matter.
    const QStringList running = tab.state->busyIds();
    QCOMPARE(QSet<QString>(running.begin(), running.end()), QSet<QString>({"o1", "o2"}));
    QTRY_VERIFY(tab.state->busyIds().isEmpty());
    QStringList actions;
    // The reloads are left out, as this test is only about which actions were sent. The second
    // approve and the reject of o1 must be missing here.
    for (const auto &r : orgRequests(backend))
      if (r.method != "GET") actions << QString::fromStdString(r.method + " " + r.path);
    actions.sort();  // the two run side by side
    QCOMPARE(actions, QStringList({"PUT /organizations/o1/decide", "PUT /organizations/o2/verify"}));
    // One signal for each mark set and one for each cleared, for two organizations. The calls
    // dropped on the busy o1 must not signal at all.
    QCOMPARE(busy.count(), 4);
  }

  // A refused action tells why and reloads nothing; the card is offered again.
  void refusedActionKeepsTheList() {
    FakeBackend backend;
    Tab tab(backend, Json::array({org("o1", "Nile", "PENDING")}));
    backend.onJson("PUT", "/organizations/o1/toggle-active", 409, {{"success", false}, {"message", "Organization has open transfers"}});
    QVERIFY(tab.open());
    backend.clearRequests();
    tab.state->toggleActive("o1");
    QTRY_COMPARE(tab.snacks().text(), QStringLiteral("Organization has open transfers"));
    QTRY_VERIFY(tab.state->busyIds().isEmpty());
    // Only the PUT: a refused action changed nothing on the server, so no GET follows.
    QCOMPARE(describe(orgRequests(backend)), QStringLiteral("PUT /organizations/o1/toggle-active"));
    QCOMPARE(idsOf(tab.state->cards()), QStringLiteral("o1"));
  }

  // A failed list shows its message (the page draws nothing else).
  void failedLoadShowsItsMessage() {
    FakeBackend backend;
    Tab tab(backend, Json::array());
    backend.onJson("GET", "/organizations", 500, {{"success", false}, {"message", "Database unavailable"}});
    // True although the load fails, since open() only waits for loading to end.
    QVERIFY(tab.open());
    QCOMPARE(tab.state->error(), QStringLiteral("Database unavailable"));
    QCOMPARE(tab.state->note(), QStringLiteral("No organizations registered yet."));
  }

  // A tab left while its action runs takes no answer and shows nothing.
  void leftTabTakesNoAnswer() {
    FakeBackend backend;
    Tab tab(backend, Json::array({org("o1", "Nile", "PENDING")}));
    backend.on("PUT", "/organizations/o1/decide", FakeBackend::json(200, {{"success", true}}, 100));
    QVERIFY(tab.open());
    backend.clearRequests();
    tab.state->approve("o1");
    // Destroys the state while the answer is still 100 ms away. The 250 ms wait then covers its
    // arrival, so a continuation touching the dead state, a reload or a message would come to
    // light.
    tab.state.reset();
    QTest::qWait(250);
    QCOMPARE(describe(orgRequests(backend)), QStringLiteral(R"(PUT /organizations/o1/decide {"decision":"APPROVE"})"));
    // The snack bar belongs to the container and outlives the tab, so it can still be asked.
    QVERIFY(!tab.snacks().showing());
  }

  void dialogTexts() {
    // No container is set: these texts depend on the name alone.
    OrganizationsTabState s;
    QCOMPARE(s.rejectText("Nile Express"), QStringLiteral("Nile Express will be emailed this reason and won't be able to log in."));
    QCOMPARE(s.deleteText("Nile Express"),
             QStringLiteral("This will permanently delete \"Nile Express\" and all its branches, agents, transactions, and audit logs. "
                            "This cannot be undone."));
  }
};

QTEST_MAIN(TestOrganizationsTab)
#include "tst_organizations_tab.moc"
