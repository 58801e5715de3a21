/*
 * Tests TwoFactorRecoveryTabState, first its two static text builders and then the whole flow
 * against a FakeBackend. The flow runs from setEmail() through search() to a result card, and from
 * disable() to a changed card and a snack bar message. The state works asynchronously, so the
 * tests read its flags right after a call and then wait for them to change. Delayed replies force
 * calls to overlap, and the recorded requests show what was really sent.
 */
#include "core/screen/snack_bar_service.h"
#include "features/organizations/two_factor_recovery_tab_state.h"
#include "signed_in.h"

#include <QtTest>

namespace {

// Every account made here has two-factor authentication on, so a card showing it off can only come
// from a turn-off.
Json account(const char *id, const char *name, const char *email, int codes) {
  return {{"id", id},
          {"name", name},
          {"email", email},
          {"role", "ADMIN"},
          {"organizationName", "Nile Express"},
          {"totpEnabled", true},
          {"backupCodesRemaining", codes}};
}

// Keeps the requests under the users path, so those made by signing in do not disturb the counts.
// The filter looks at the path, which has no "/api", while the text returned uses the target,
// which has it along with the query.
QStringList twoFactorRequests(const FakeBackend &backend) {
  QStringList out;
  // rfind() with position 0 matches only at the start, which makes it a prefix test.
  for (const auto &r : backend.requests())
    if (r.path.rfind("/organizations/users", 0) == 0) out << QString::fromStdString(r.method + " " + r.target);
  return out;
}

// Member order matters: the state holds a pointer to the container inside the session, so the
// session is declared first, built first and destroyed last.
struct RecoveryTab {
  explicit RecoveryTab(FakeBackend &backend) : s(backend, userJson("SUPER_ADMIN")) { state.setContainer(&s.t.container); }
  SnackBarService &snacks() { return s.t.container.read(snackBarProvider); }
  SignedIn s;
  TwoFactorRecoveryTabState state;
};

}  // namespace

// The slots ending in _data supply rows to the slot of the same name. The slots that need a
// backend each build their own, so no request or card passes from one to another.
class TestTwoFactorRecovery : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Only a count of exactly 1 takes the singular; 0 and 11 take the plural, so a rule looking at
  // the last digit would fail.
  void statusText_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("codes");
    QTest::addColumn<QString>("text");
    QTest::newRow("one code") << true << 1 << "Two-factor authentication is enabled — 1 backup code remaining.";
    QTest::newRow("no codes") << true << 0 << "Two-factor authentication is enabled — 0 backup codes remaining.";
    QTest::newRow("two codes") << true << 2 << "Two-factor authentication is enabled — 2 backup codes remaining.";
    QTest::newRow("eleven codes") << true << 11 << "Two-factor authentication is enabled — 11 backup codes remaining.";
    // The row has one code left, yet the text names no count: the disabled state decides before
    // the codes are looked at.
    QTest::newRow("off") << false << 1 << "Two-factor authentication is not enabled for this account — nothing to recover.";
  }
  void statusText() {
    QFETCH(bool, enabled);
    QFETCH(int, codes);
    QFETCH(QString, text);
    UserLookupResult u;
    u.totpEnabled = enabled;
    u.backupCodesRemaining = codes;
    QCOMPARE(TwoFactorRecoveryTabState::statusTextOf(u), text);
  }

  // Role, organization and merchant are joined by " · " in that order, and a name missing from the
  // record leaves no separator behind.
  void details_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("details");
    QTest::newRow("role alone") << R"({"role":"ADMIN"})"
                                << "ADMIN";
    QTest::newRow("organization") << R"({"role":"AGENT","organizationName":"Nile Express"})"
                                  << "AGENT · Nile Express";
    QTest::newRow("both names") << R"({"role":"COMPANY","organizationName":"A","merchantName":"B"})"
                                << "COMPANY · A · B";
    // The role is kept even when empty, so the text starts with the separator instead of with the
    // merchant.
    QTest::newRow("empty role still first") << R"({"role":"","merchantName":"Yei Coffee"})"
                                            << " · Yei Coffee";
  }
  void details() {
    QFETCH(QString, record);
    QFETCH(QString, details);
    Json j = Json::parse(record.toStdString());
    // The id is the same for all rows and does not show in the text, so it is added here.
    j["id"] = "u1";
    QCOMPARE(TwoFactorRecoveryTabState::detailsOf(UserLookupResult::fromJson(j)), details);
  }

  // Blank addresses send nothing; others go trimmed, case and "+" intact; any failure reads as not found.
  void lookup() {
    FakeBackend backend;
    backend.on("GET", "/organizations/users/lookup", [](const FakeBackend::Request &r) {
      const auto email = r.query.find("email")->second;
      // The comparison is exact: an address sent in lower case or untrimmed would get the 404
      // below.
      if (email == "A+b@X.com") return FakeBackend::data(account("u7", "Ayen", "A+b@X.com", 3));
      return FakeBackend::json(404, {{"success", false}, {"message", "No account found with that email"}});
    });
    RecoveryTab tab(backend);
    QVERIFY(tab.s.ready());
    tab.state.setEmail("   ");
    tab.state.search();
    // Needs no wait: a blank address must leave the state idle by the time search() returns.
    QVERIFY(!tab.state.searching());
    QCOMPARE(twoFactorRequests(backend), QStringList());

    tab.state.setEmail("  A+b@X.com ");
    tab.state.search();
    // The flag is up before search() returns. Without that the wait below could pass at once,
    // before any reply.
    QVERIFY(tab.state.searching());
    QTRY_VERIFY(!tab.state.searching());
    // The "+" must travel as %2B, since a bare "+" in a query is commonly read as a space.
    QCOMPARE(twoFactorRequests(backend), QStringList{"GET /api/organizations/users/lookup?email=A%2Bb%40X.com"});
    QVERIFY(tab.state.hasResult());
    QCOMPARE(tab.state.result().name, QStringLiteral("Ayen"));
    QCOMPARE(tab.state.result().details, QStringLiteral("ADMIN · Nile Express"));

    tab.state.setEmail("nobody@x.com");
    tab.state.search();
    QVERIFY(!tab.state.hasResult());  // dropped as the look-up starts
    QTRY_VERIFY(!tab.state.searching());
    QVERIFY(tab.state.notFound());
    QVERIFY(!tab.state.hasResult());
    QCOMPARE(tab.snacks().text(), QString());  // the server's own message is not shown
  }

  // An older look-up answering after a newer one is dropped; turning off acts on the newer account.
  void newestLookupWins() {
    FakeBackend backend;
    // The old address is answered after 300 ms and the new one at once, so the replies arrive in
    // the reverse order of the searches.
    backend.on("GET", "/organizations/users/lookup", [](const FakeBackend::Request &r) {
      if (r.query.find("email")->second == "old@x.com")
        return FakeBackend::json(200, {{"success", true}, {"data", account("u-old", "Old", "old@x.com", 4)}}, 300);
      return FakeBackend::data(account("u-new", "New", "new@x.com", 1));
    });
    backend.onData("PUT", "/organizations/users/u-new/disable-2fa", nullptr);
    RecoveryTab tab(backend);
    QVERIFY(tab.s.ready());
    tab.state.setEmail("old@x.com");
    tab.state.search();
    tab.state.setEmail("new@x.com");
    tab.state.search();  // Enter pressed while the first runs
    QTRY_VERIFY(tab.state.hasResult());
    QCOMPARE(tab.state.result().name, QStringLiteral("New"));
    // Both look-ups must have reached the backend, or waiting for the late answer would prove
    // nothing.
    QTRY_COMPARE(twoFactorRequests(backend).size(), 2);
    // the old answer comes 300 ms late; give it time to (wrongly) take the card
    (void)QTest::qWaitFor([&] { return tab.state.result().name == "Old"; }, 1000);
    // The wait above is expected to run out, so its result is discarded and this check decides.
    // Its 1000 ms leave ample room for the 300 ms delay.
    QCOMPARE(tab.state.result().name, QStringLiteral("New"));
    QVERIFY(!tab.state.searching());

    tab.state.disable();
    tab.state.disable();  // a second tap while it runs
    QTRY_VERIFY(!tab.state.disabling());
    // mid(2) skips the two look-ups. What remains is a single PUT for two calls of disable(), sent
    // to the id of the card shown.
    QCOMPARE(twoFactorRequests(backend).mid(2), QStringList{"PUT /api/organizations/users/u-new/disable-2fa"});
    QCOMPARE(tab.snacks().text(), QStringLiteral("2FA disabled for New"));
    // The card changes in place after the PUT, its flag and its status text together.
    QVERIFY(!tab.state.result().totpEnabled);
    QCOMPARE(tab.state.result().statusText,
             QStringLiteral("Two-factor authentication is not enabled for this account — nothing to recover."));
    QCOMPARE(twoFactorRequests(backend).size(), 3);  // no new look-up
  }

  // A refused turn-off keeps the card; a turn-off that ends after a new look-up leaves the new card alone.
  void disableOutcomes() {
    FakeBackend backend;
    backend.on("GET", "/organizations/users/lookup", [](const FakeBackend::Request &r) {
      const auto email = r.query.find("email")->second;
      return FakeBackend::data(account(email == "b@x.com" ? "u-b" : "u-a", email.substr(0, 1).c_str(), email.c_str(), 2));
    });
    backend.onJson("PUT", "/organizations/users/u-a/disable-2fa", 403, {{"success", false}, {"message", "Not allowed"}});
    // The 300 ms delay leaves time to look up another account while this turn-off is still
    // running.
    backend.on("PUT", "/organizations/users/u-b/disable-2fa", FakeBackend::json(200, {{"success", true}}, 300));
    RecoveryTab tab(backend);
    QVERIFY(tab.s.ready());
    tab.state.setEmail("a@x.com");
    tab.state.search();
    QTRY_VERIFY(tab.state.hasResult());
    tab.state.disable();
    QTRY_VERIFY(!tab.state.disabling());
    QCOMPARE(tab.snacks().text(), QStringLiteral("Not allowed"));
    QVERIFY(tab.state.result().totpEnabled);

    // Clears the refusal, so the text checked at the end belongs to the second turn-off.
    tab.snacks().dismiss();
    tab.state.setEmail("b@x.com");
    tab.state.search();
    // search() drops the former card at once, so this waits for b's card and cannot pass on a's.
    QTRY_VERIFY(tab.state.hasResult());
    tab.state.disable();
    tab.state.setEmail("a@x.com");
    tab.state.search();
    QTRY_VERIFY(!tab.state.disabling());
    QTRY_VERIFY(tab.state.hasResult());
    // The message names the account the turn-off was sent for, although the card already shows
    // another.
    QCOMPARE(tab.snacks().text(), QStringLiteral("2FA disabled for b"));
    QCOMPARE(tab.state.result().name, QStringLiteral("a"));
    // A turn-off that wrote to whatever card is showing would clear this flag on the wrong
    // account.
    QVERIFY(tab.state.result().totpEnabled);
  }
};

// The class is declared in a .cpp file, so the moc output has to be included below, after the
// class.
QTEST_MAIN(TestTwoFactorRecovery)
#include "tst_two_factor_recovery.moc"
