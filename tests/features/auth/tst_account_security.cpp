/*
 * Drives the states behind the password and PIN forms without any QML. Table tests feed the
 * setters and compare the message from check(). The other tests submit against the fake backend
 * and look at the body sent, the state's flags and the router's location. Where a user is held on
 * a page, the reply to "/auth/me" decides it: the change alters what that reply says, the user is
 * reloaded, and the router then lets go.
 */
#include "auth_screens_fixture.h"
#include "features/auth/change_password_screen_state.h"
#include "features/auth/set_pin_screen_state.h"
#include "stored_session.h"

#include <atomic>

using Json = nlohmann::ordered_json;

class TestAccountSecurity : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The change's checks in their order: the first failure wins and nothing is sent.
  void passwordChecks_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("error");
    const QString classes = QStringLiteral("Must include uppercase, lowercase, a number, and a special character");
    // All three fields are wrong here: no current password, a new one of three characters and a
    // different confirmation. Only the first failure is reported.
    QTest::newRow("current first") << ""
                                   << "abc"
                                   << "x"
                                   << "Current password is required";
    // The current password is tested for being empty and is not trimmed, so three blanks count as
    // a password.
    QTest::newRow("blank current passes") << "   "
                                          << "New#Pass1"
                                          << "New#Pass1"
                                          << "";
    // "aA1!" has all four kinds of character, which leaves the length as the only thing to refuse.
    QTest::newRow("four characters") << "Old#Pass1"
                                     << "aA1!"
                                     << "aA1!"
                                     << "Must be at least 8 characters";
    // "NewPass1" is exactly eight characters, so it passes the length check and fails for the
    // missing special character.
    QTest::newRow("no special") << "Old#Pass1"
                                << "NewPass1"
                                << "NewPass1" << classes;
    // Ten characters with upper case, lower case and a digit: neither the apostrophe nor the blank
    // counts as special.
    QTest::newRow("apostrophe and blank only") << "Old#Pass1"
                                               << "New' Pass1"
                                               << "New' Pass1" << classes;
    // The password meets the length and character rules, so only the comparison with the current
    // one can refuse it.
    QTest::newRow("same as current") << "Old#Pass1"
                                     << "Old#Pass1"
                                     << "Old#Pass1"
                                     << "New password must differ from current";
    // The same letters with their case swapped are a different password, so the comparison has to
    // be exact.
    QTest::newRow("case counts as different") << "old#pass1A"
                                              << "OLD#PASS1a"
                                              << "OLD#PASS1a"
                                              << "";
    QTest::newRow("confirmation differs") << "Old#Pass1"
                                          << "New#Pass1"
                                          << "New#Pass2"
                                          << "Passwords do not match";
  }
  void passwordChecks() {
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, confirm);
    QFETCH(QString, error);
    AuthScreens a;
    auto s = a.make<ChangePasswordScreenState>();
    s->setCurrentPassword(current);
    s->setNewPassword(next);
    s->setConfirmPassword(confirm);
    // check() returns an empty optional when the form is fine; value_or turns that into the empty
    // string the rows use for "no error".
    QCOMPARE(s->check().value_or(QString()), error);
    // An accepted form is not submitted here, since this test scripts no reply for the change.
    if (error.isEmpty()) return;
    s->submit();
    QCOMPARE(s->error(), error);
    // A request would leave asynchronously, so the count is taken only after the event loop has
    // run for a while. Nobody is signed in, so the expected count is zero.
    QTest::qWait(20);
    QCOMPARE(a.backend.count(), 0);
  }

  // The PIN checks per mode, in their order.
  void pinChecks_data() {
    QTest::addColumn<bool>("changeMode");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("error");
    // The new PIN is too short and unconfirmed as well, yet the current PIN is reported because it
    // is checked first.
    QTest::newRow("empty current before the new") << true << ""
                                                  << "12"
                                                  << ""
                                                  << "Enter your current 4-digit PIN";
    QTest::newRow("three-digit current") << true << "123"
                                         << "5678"
                                         << "5678"
                                         << "Enter your current 4-digit PIN";
    // Current PIN and confirmation are fine, so the message can only come from the length of the
    // new one.
    QTest::newRow("three-digit new") << true << "1234"
                                     << "567"
                                     << "567"
                                     << "PIN must be exactly 4 digits";
    QTest::newRow("new PINs differ") << true << "1234"
                                     << "5678"
                                     << "5679"
                                     << "New PINs do not match";
    QTest::newRow("change accepted") << true << "1234"
                                     << "5678"
                                     << "5678"
                                     << "";
    // With changeMode false the empty current PIN and the empty confirmation are both passed over;
    // only the new PIN is checked.
    QTest::newRow("first time: no current, no confirmation") << false << ""
                                                             << "5678"
                                                             << ""
                                                             << "";
    QTest::newRow("first time: three digits") << false << ""
                                              << "567"
                                              << ""
                                              << "PIN must be exactly 4 digits";
  }
  void pinChecks() {
    QFETCH(bool, changeMode);
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, confirm);
    QFETCH(QString, error);
    // check() takes the mode as an argument, so these rows need no container and no signed-in
    // user.
    SetPinScreenState s;
    s.setCurrentPin(current);
    s.setNewPin(next);
    s.setConfirmPin(confirm);
    QCOMPARE(s.check(changeMode).value_or(QString()), error);
  }

  void pinFieldsAdmitFourDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a fifth digit") << "12345"
                                   << "1234";
    // Anything but a digit is dropped and the rest closes up: "1a2b" leaves "12".
    QTest::newRow("letters") << "1a2b"
                             << "12";
    // The blanks must go before the cut to four. Cutting " 9 8 7 6 " first would leave " 9 8" and
    // so only "98".
    QTest::newRow("pasted with blanks") << " 9 8 7 6 "
                                        << "9876";
    // These are decimal digits to Unicode, and QChar::isDigit() accepts them, so the filter has to
    // test for '0' to '9' itself.
    QTest::newRow("other digits than ASCII") << QString::fromUtf8("١٢٣٤") << "";
  }
  void pinFieldsAdmitFourDigits() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    SetPinScreenState s;
    s.setNewPin(typed);
    QCOMPARE(s.newPin(), kept);
  }

  // What goes to the server: the new PIN as its own confirmation, the current one only in change mode.
  void pinBodies_data() {
    QTest::addColumn<bool>("mustSetPin");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    // "1234" is typed as the current PIN in this row too, but must not appear in the body.
    QTest::newRow("first time") << true << "Set Your Transaction PIN"
                                << R"({"pin":"5678","confirmPin":"5678"})";
    QTest::newRow("change") << false << "Change Transaction PIN"
                            << R"({"pin":"5678","confirmPin":"5678","currentPin":"1234"})";
  }
  void pinBodies() {
    QFETCH(bool, mustSetPin);
    QFETCH(QString, title);
    QFETCH(QString, body);
    AuthScreens a;
    a.signIn(testUser("AGENT", false, mustSetPin));
    a.backend.onData("PUT", "/auth/set-pin", Json::object());
    auto s = a.make<SetPinScreenState>();
    // The mode comes from the signed-in user, so this has to follow signIn.
    s->refreshMode();
    QCOMPARE(s->changeMode(), !mustSetPin);
    QCOMPARE(s->title(), title);
    s->setCurrentPin(QStringLiteral("1234"));
    s->setNewPin(QStringLiteral("5678"));
    s->setConfirmPin(QStringLiteral("9999"));  // never sent; only checked in change mode
    // Change mode compares the two fields, and "9999" would stop the submit with "New PINs do not
    // match". In first-time mode it stays, and the body shows that confirmPin is filled from the
    // new PIN.
    if (!mustSetPin) s->setConfirmPin(QStringLiteral("5678"));
    s->submit();
    QTRY_VERIFY(s->done());
    // Compares the raw text, so the order of the keys counts as well as their values.
    QCOMPARE(QString::fromStdString(a.requestsTo("/auth/set-pin").at(0).body), body);
  }

  void refusalsKeepTheForm() {
    AuthScreens a;
    a.signIn(testUser("ADMIN"));
    a.backend.on("PUT", "/auth/change-password", refusal("Current password is incorrect"));
    auto s = a.make<ChangePasswordScreenState>();
    // The blanks around the password must reach the server and stay in the field: a password is
    // never trimmed on the way.
    s->setCurrentPassword(QStringLiteral(" wrong "));
    s->setNewPassword(QStringLiteral("New#Pass1"));
    s->setConfirmPassword(QStringLiteral("New#Pass1"));
    s->submit();
    // Checked before the event loop runs again, so submit() itself must have set busy.
    QVERIFY(s->busy());
    QTRY_COMPARE(s->error(), QStringLiteral("Current password is incorrect"));
    QVERIFY(!s->busy());
    QVERIFY(!s->done());
    QCOMPARE(a.requestsTo("/auth/change-password").at(0).body, std::string(R"({"currentPassword":" wrong ","newPassword":"New#Pass1"})"));
    QCOMPARE(s->currentPassword(), QStringLiteral(" wrong "));
    // The one request is the restore made by signIn.
    QVERIFY(a.requestsTo("/auth/me").size() == 1);  // no reload after a refusal
  }

  // A user held for both: the change releases "/change-password" and lands on "/set-pin"; setting
  // the PIN then releases that hold too.
  void holdsAreLifted() {
    AuthScreens a;
    struct Flags {
      std::atomic<bool> first{true}, second{true};
    };
    // The handlers share ownership of the flags. The fixture is declared first and destroyed last,
    // so its backend still holds the handlers after this local pointer has gone.
    auto flags = std::make_shared<Flags>();
    // Builds the user anew for each request, so a reload after a change sees the flag that the
    // change has just cleared.
    a.backend.on("GET", "/auth/me",
                 [flags](const FakeBackend::Request &) { return FakeBackend::data(testUser("COMPANY", flags->first, flags->second)); });
    a.backend.on("PUT", "/auth/change-password", [flags](const FakeBackend::Request &) {
      flags->first = false;
      return FakeBackend::data(Json::object());
    });
    a.backend.on("PUT", "/auth/set-pin", [flags](const FakeBackend::Request &) {
      flags->second = false;
      return FakeBackend::data(Json::object());
    });
    storeSession(*a.t, "tok");
    // The user is held for both reasons, and the password page comes first, whatever page was
    // asked for.
    a.router().go(QStringLiteral("/settings"));
    QTRY_COMPARE(a.router().location(), QStringLiteral("/change-password"));

    auto change = a.make<ChangePasswordScreenState>();
    change->setCurrentPassword(QStringLiteral("Demo@1234"));
    change->setNewPassword(QStringLiteral("Fresh#2026"));
    change->setConfirmPassword(QStringLiteral("Fresh#2026"));
    change->submit();
    // The test does not navigate here: the reloaded user is still held for the PIN, and that alone
    // moves the router.
    QTRY_COMPARE(a.router().location(), QStringLiteral("/set-pin"));
    QTRY_VERIFY(change->done());

    auto pin = a.make<SetPinScreenState>();
    pin->refreshMode();
    QVERIFY(!pin->changeMode());
    pin->back();  // the first-time form has no way back
    QCOMPARE(a.router().location(), QStringLiteral("/set-pin"));
    // The first-time form needs neither the current PIN nor a confirmation, so one field is enough
    // to submit.
    pin->setNewPin(QStringLiteral("2580"));
    pin->submit();
    QTRY_VERIFY(pin->done());
    // The hold is gone, but the page stays open to show that it is done.
    QCOMPARE(a.router().location(), QStringLiteral("/set-pin"));
    QVERIFY(pin->changeMode());  // the reloaded user has a PIN now
    QCOMPARE(pin->title(), QStringLiteral("Change Transaction PIN"));
    // While the hold lasted, this would have ended on "/set-pin" again.
    a.router().go(QStringLiteral("/dashboard"));
    QCOMPARE(a.router().location(), QStringLiteral("/dashboard"));

    // "Change Again" shows the three-field form, empty and without a message
    pin->reset();
    QVERIFY(!pin->done());
    QVERIFY(pin->changeMode());
    QCOMPARE(pin->newPin(), QString());
    QCOMPARE(pin->error(), QString());
  }

  // The server took the change, but the page closed before the answer: the hold still lifts.
  void aChangeAcceptedAfterThePageClosedLiftsTheHold() {
    AuthScreens a;
    auto held = std::make_shared<std::atomic<bool>>(true);
    a.backend.on("GET", "/auth/me", [held](const FakeBackend::Request &) { return FakeBackend::data(testUser("ADMIN", *held)); });
    // The flag falls when the request is handled, not when the answer arrives, so the server's
    // side of the change is complete although the page never hears of it.
    a.backend.on("PUT", "/auth/change-password", [held](const FakeBackend::Request &) {
      *held = false;
      return FakeBackend::json(200, {{"success", true}, {"data", nullptr}}, 100);
    });
    storeSession(*a.t, "tok");
    a.router().go(QStringLiteral("/dashboard"));
    QTRY_COMPARE(a.router().location(), QStringLiteral("/change-password"));
    auto s = a.make<ChangePasswordScreenState>();
    s->setCurrentPassword(QStringLiteral("Demo@1234"));
    s->setNewPassword(QStringLiteral("Fresh#2026"));
    s->setConfirmPassword(QStringLiteral("Fresh#2026"));
    s->submit();
    // The state may go only once the backend has the request; destroyed earlier, it might never
    // have sent the change.
    QTRY_COMPARE(int(a.requestsTo("/auth/change-password").size()), 1);
    s.reset();
    // Nothing in the test reloads the user. With the screen state gone, the reload has to be
    // carried on by something that outlives it.
    QTRY_VERIFY(!a.auth().state().user->mustChangePassword);
    a.router().go(QStringLiteral("/dashboard"));
    QCOMPARE(a.router().location(), QStringLiteral("/dashboard"));
  }

  void changeAgainEmptiesTheForm() {
    AuthScreens a;
    a.signIn(testUser("ADMIN"));
    a.backend.onData("PUT", "/auth/change-password", Json::object());
    auto s = a.make<ChangePasswordScreenState>();
    // Shows the new password before the change, so that the last check can tell whether reset()
    // touches the setting.
    s->setProperty("newHidden", false);
    s->setCurrentPassword(QStringLiteral("Old#Pass1"));
    s->setNewPassword(QStringLiteral("New#Pass1"));
    s->setConfirmPassword(QStringLiteral("New#Pass1"));
    s->submit();
    QTRY_VERIFY(s->done());
    s->reset();
    QVERIFY(!s->done());
    // The joined text is empty only if all three fields and the message are.
    QCOMPARE(s->currentPassword() + s->newPassword() + s->confirmPassword() + s->error(), QString());
    // reset() empties the fields but leaves the choice to show the password as it was.
    QCOMPARE(s->property("newHidden").toBool(), false);
  }

  void backReturnsToThePageBeneath() {
    AuthScreens a;
    a.signIn(testUser("ADMIN"));
    a.router().go(QStringLiteral("/settings"));
    // Pushed on top of "/settings", which therefore stays beneath for back() to return to.
    a.router().pushRoute(QStringLiteral("/change-password"));
    QCOMPARE(a.router().location(), QStringLiteral("/change-password"));
    auto s = a.make<ChangePasswordScreenState>();
    s->back();
    QCOMPARE(a.router().location(), QStringLiteral("/settings"));
  }
};

QTEST_MAIN(TestAccountSecurity)
#include "tst_account_security.moc"
