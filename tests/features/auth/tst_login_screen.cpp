/*
 * Tests the sign-in state object without QML, from typed fields to the request bodies, the code
 * steps and the final route. Submitting credentials either signs in or moves the page to a device
 * or two-factor step, depending on the fake server's reply, and the code is then sent to that
 * step's own endpoint. Page, auth state, storage and router share one container, so a success in
 * the page shows up in the others. init() leaves the app signed out with a known device id, and
 * the fake's request list shows what was sent and how often.
 */
#include "core/auth/auth_notifier.h"
#include "core/router/router.h"
#include "fake_backend.h"
#include "features/auth/login_screen_state.h"
#include "log_capture.h"
#include "test_container.h"

#include <QSignalSpy>
#include <QtTest>

using OJson = nlohmann::ordered_json;

namespace {
const OJson user = {{"id", "u1"}, {"name", "Ann"}, {"email", "ann@x.com"}, {"role", "AGENT"}};
// The full reply that completes a sign-in. Both parts are needed: otherFailures() leaves out first
// the token and then the user, and both replies fail.
OJson signedIn() { return {{"token", "tok-1"}, {"user", user}}; }
}  // namespace

class TestLoginScreen : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeBackend> fb;
  std::unique_ptr<TestContainer> tc;
  // Read from storage in init() to compare with the id in the request bodies.
  QString deviceId;

  AuthNotifier &auth() { return tc->container.read(authProvider); }

  std::unique_ptr<LoginScreenState> page(const QString &door = QStringLiteral("business")) {
    auto s = std::make_unique<LoginScreenState>();
    s->setContainer(&tc->container);
    s->setDoor(door);
    return s;
  }
  // Counts by path alone, whatever the method, over the requests since the backend was made in
  // init().
  int sent(const std::string &path) const {
    int n = 0;
    for (const auto &r : fb->requests())
      if (r.path == path) ++n;
    return n;
  }
  // Runs through to the end of the list, so the latest match wins. Without a match it returns an
  // empty request, whose body then fails the comparison.
  FakeBackend::Request lastTo(const std::string &path) const {
    FakeBackend::Request found;
    for (const auto &r : fb->requests())
      if (r.path == path) found = r;
    return found;
  }
  // Signs in as far as the step the server asks for.
  void toStep(LoginScreenState &s, const char *flag, const char *email) {
    // The flag becomes a key of the reply, such as requiresTotp, and decides which step the page
    // goes to.
    fb->onData("POST", "/auth/login", {{flag, true}, {"email", email}});
    // A phone number on purpose: the server's reply gives an email, so tests can tell which of the
    // two the page uses later.
    s.setIdentifier("+211920000004");
    s.setPassword("pw");
    s.submit();
    // Loading ends when the reply has been handled, so the step and the error are settled once
    // this returns.
    QTRY_VERIFY(!s.loading());
  }

private Q_SLOTS:
  void init() {
    fb = std::make_unique<FakeBackend>();
    Timing t;
    t.splashDelay = std::chrono::milliseconds(1);
    t.arrivalPoll = std::chrono::hours(1);
    tc = std::make_unique<TestContainer>(fb->serverBase(), t);
    fb->onData("GET", "/transactions", OJson{{"transactions", OJson::array()}, {"pages", 1}});
    // Creates the id now if storage has none, so the page later finds this same id and the
    // expected bodies can name it.
    deviceId = run(tc->storage().readOrCreateDeviceId());
    // Start-up must be over before a test submits, or its own change to the auth state could mix
    // with the one from the sign-in.
    QTRY_COMPARE(auth().state().status, AuthStatus::unauthenticated);
  }
  void cleanup() {
    // The container goes first because it holds the address of the backend and may still have
    // requests under way.
    tc.reset();
    fb.reset();
  }

  void doorDecidesTexts_data() {
    QTest::addColumn<QString>("door");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("forgot");
    QTest::newRow("shop") << "shop"
                          << "Personal / Business Sign In"
                          << "storefront"
                          << "#26ac41"
                          << "/forgot-password/shop";
    QTest::newRow("business") << "business"
                              << "Money Transfer Agency Sign In"
                              << "apartment"
                              << "#0058d0"
                              << "/forgot-password/business";
    // Only the exact word shop selects the shop texts. Shop with a capital falls back to business
    // in every column, as it does in the door colours.
    QTest::newRow("anything else") << "Shop"
                                   << "Money Transfer Agency Sign In"
                                   << "apartment"
                                   << "#0058d0"
                                   << "/forgot-password/business";
  }
  void doorDecidesTexts() {
    QFETCH(QString, door);
    auto s = page(door);
    QTEST(s->heading(), "heading");
    QTEST(s->doorIcon(), "icon");
    QTEST(s->doorColor().name(), "color");
    QTEST(s->forgotPasswordRoute(), "forgot");
    QCOMPARE(s->subheading(),
             door == "shop" ? QStringLiteral("Sign in to your Pay ID account.") : QStringLiteral("Admin, Manager or Agent login."));
  }

  void emptyInputsSendNothing_data() {
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    const QString both = "Enter your email and password — if you see this after autofill, tap the fields and type them in manually.";
    QTest::newRow("both empty") << ""
                                << "" << both;
    // An identifier of blanks and tabs counts as empty, so with no password this gives the message
    // for both fields.
    QTest::newRow("blank identifier, no password") << "  \t"
                                                   << "" << both;
    QTest::newRow("no password") << "ann@x.com"
                                 << ""
                                 << "Enter your password.";
    QTest::newRow("no identifier") << ""
                                   << "pw"
                                   << "Enter your email or phone number.";
    QTest::newRow("blank identifier") << "   "
                                      << "pw"
                                      << "Enter your email or phone number.";
  }
  void emptyInputsSendNothing() {
    QFETCH(QString, identifier);
    QFETCH(QString, password);
    auto s = page();
    s->setIdentifier(identifier);
    s->setPassword(password);
    s->submit();
    QTEST(s->error(), "message");
    QVERIFY(!s->loading());
    // The check runs before the request, so the error is there right after submit() and the page
    // never enters loading.
    QCOMPARE(s->step(), QStringLiteral("credentials"));
    QCOMPARE(sent("/auth/login"), 0);
  }

  void sendsTheExactBody_data() {
    QTest::addColumn<QString>("door");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("email");
    // The identifier is trimmed, but the password keeps its blanks at both ends and in the middle.
    QTest::newRow("business, blanks around both") << "business"
                                                  << "  ann@x.com \t"
                                                  << " p w "
                                                  << "ann@x.com";
    QTest::newRow("shop, phone") << "shop"
                                 << " +211920000005"
                                 << "Demo@1234"
                                 << "+211920000005";
    // A password of three blanks is not empty: unlike the identifier, it is not trimmed before the
    // check.
    QTest::newRow("blank-only password is sent") << "business"
                                                 << "ann@x.com"
                                                 << "   "
                                                 << "ann@x.com";
  }
  void sendsTheExactBody() {
    QFETCH(QString, door);
    QFETCH(QString, identifier);
    QFETCH(QString, password);
    QFETCH(QString, email);
    fb->onData("POST", "/auth/login", signedIn());
    auto s = page(door);
    s->setIdentifier(identifier);
    s->setPassword(password);
    s->submit();
    // Loading is set within submit() itself, before the reply, which is what holds off a second
    // submit.
    QVERIFY(s->loading());
    QTRY_COMPARE(auth().state().status, AuthStatus::authenticated);
    QTRY_VERIFY(!s->loading());
    // An ordered JSON object keeps the keys as listed, and the bodies are compared as text. Moving
    // a key here or in the request code breaks the test.
    const OJson expected = {{"email", email.toStdString()},
                            {"password", password.toStdString()},
                            {"context", door.toStdString()},
                            {"deviceId", deviceId.toStdString()}};
    QCOMPARE(QString::fromStdString(lastTo("/auth/login").body), QString::fromStdString(expected.dump()));
    QCOMPARE(s->error(), QString());
    // Success does not move the page to another step; leaving it is the router's work.
    QCOMPARE(s->step(), QStringLiteral("credentials"));
  }

  void codeSteps_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sentCode");
    QTest::addColumn<QString>("emptyMessage");
    // The device code is cut to its six characters: 1234567 is sent as 123456.
    QTest::newRow("device") << "requiresDeviceVerification"
                            << "device"
                            << "/auth/login/verify-device"
                            << "1234567"
                            << "123456"
                            << "Enter the verification code sent to your email";
    // A backup code is longer than six and must arrive whole, with only the blanks around it
    // removed.
    QTest::newRow("two-factor, backup code") << "requiresTotp"
                                             << "totp"
                                             << "/auth/login/verify-totp"
                                             << " 7KQ2-M9XD-LONGER "
                                             << "7KQ2-M9XD-LONGER"
                                             << "Enter the code from your authenticator app";
  }
  void codeSteps() {
    QFETCH(QString, flag);
    QFETCH(QString, endpoint);
    QFETCH(QString, typed);
    QFETCH(QString, sentCode);
    auto s = page();
    toStep(*s, flag.toUtf8().constData(), "ann@x.com");
    QTEST(s->step(), "step");
    // The password alone is not enough when a step follows: no session is opened and no token is
    // stored until the code is accepted.
    QCOMPARE(auth().state().status, AuthStatus::unauthenticated);
    QVERIFY(!tc->store->values.contains("kelda_token"));
    if (s->step() == "device") {
      // names the address the server gave, not the phone number typed
      QCOMPARE(s->deviceNote(), QStringLiteral("This device isn't recognized. We sent a code to ann@x.com."));
      QCOMPARE(s->codeMaxLength(), 6);
    }

    // Blanks count as no code, so the page answers with its own message and the endpoint is not
    // called.
    s->setCode("   ");
    s->submitCode();
    QTEST(s->error(), "emptyMessage");
    QCOMPARE(sent(endpoint.toStdString()), 0);

    fb->onData("POST", endpoint.toStdString(), signedIn());
    s->setCode(typed);
    s->submitCode();
    QVERIFY(s->loading());
    // Submitting a real code clears the message left by the empty one at once, without waiting for
    // the reply.
    QCOMPARE(s->error(), QString());
    QTRY_COMPARE(auth().state().status, AuthStatus::authenticated);
    QTRY_VERIFY(!s->loading());
    // The email is the one from the server's reply, not the phone number typed in toStep(), and
    // the body carries no password.
    const OJson expected = {{"email", "ann@x.com"}, {"code", sentCode.toStdString()}, {"deviceId", deviceId.toStdString()}};
    QCOMPARE(QString::fromStdString(lastTo(endpoint.toStdString()).body), QString::fromStdString(expected.dump()));
    QCOMPARE(tc->store->values.value("kelda_token"), QStringLiteral("tok-1"));
  }

  void twoFactorWinsOverDevice() {
    // With both flags set the page must take the two-factor step, so that flag has to be tested
    // first.
    fb->onData("POST", "/auth/login", {{"requiresTotp", true}, {"requiresDeviceVerification", true}, {"email", "a@x"}});
    auto s = page();
    s->setIdentifier("a@x");
    s->setPassword("pw");
    s->submit();
    QTRY_VERIFY(!s->loading());
    QCOMPARE(s->step(), QStringLiteral("totp"));
    // The device limit must not apply here, or a backup code would be cut to six characters.
    QCOMPARE(s->codeMaxLength(), LoginScreenState::unlimitedLength);
  }

  void refusalsStayInThePage() {
    fb->onJson("POST", "/auth/login", 401, {{"success", false}, {"message", "Invalid email or password"}});
    auto s = page();
    s->setIdentifier(" ann@x.com ");
    s->setPassword("wrong");
    s->submit();
    QTRY_VERIFY(!s->loading());
    QCOMPARE(s->error(), QStringLiteral("Invalid email or password"));
    // Even the blanks stay: trimming is done for the request, not in the field.
    QCOMPARE(s->identifier(), QStringLiteral(" ann@x.com "));
    QCOMPARE(s->password(), QStringLiteral("wrong"));
    QCOMPARE(auth().state().status, AuthStatus::unauthenticated);

    // a refused code keeps its step and the code as typed
    toStep(*s, "requiresDeviceVerification", "ann@x.com");
    // The new submit cleared the refusal shown before it, so the device step opens without an old
    // error.
    QCOMPARE(s->error(), QString());
    fb->onJson("POST", "/auth/login/verify-device", 400, {{"success", false}, {"message", "Invalid or expired code"}});
    s->setCode("111111");
    s->submitCode();
    QTRY_VERIFY(!s->loading());
    QCOMPARE(s->error(), QStringLiteral("Invalid or expired code"));
    QCOMPARE(s->step(), QStringLiteral("device"));
    // Keeping the code lets the user correct one character instead of typing it all again.
    QCOMPARE(s->code(), QStringLiteral("111111"));
  }

  void otherFailures() {
    // a sign-in reply without its token is no refusal: the page words it itself
    fb->onData("POST", "/auth/login", {{"user", user}});
    auto s = page();
    s->setIdentifier("ann@x.com");
    s->setPassword("pw");
    s->submit();
    QTRY_VERIFY(!s->loading());
    QCOMPARE(s->error(), QStringLiteral("Login failed. Please try again."));

    // in a code step the same kind of failure goes to the log and the step stays
    toStep(*s, "requiresTotp", "ann@x.com");
    // Here the token is present and the user is missing, so the reply can't be read as a session.
    fb->onData("POST", "/auth/login/verify-totp", {{"token", "t"}});
    // Has to exist before submitCode(), as the message is logged while the reply is handled.
    LogCapture log;
    s->setCode("123456");
    s->submitCode();
    QTRY_VERIFY(!s->loading());
    QTRY_COMPARE(log.countStartingWith("Uncaught async error: "), 1);
    // Unlike the credentials step, the code step shows nothing for this kind of failure; loading
    // ends and the user can submit again.
    QCOMPARE(s->error(), QString());
    QCOMPARE(s->step(), QStringLiteral("totp"));
    QCOMPARE(s->code(), QStringLiteral("123456"));
    QCOMPARE(auth().state().status, AuthStatus::unauthenticated);
  }

  void backToSignInClearsTheStep() {
    auto s = page();
    toStep(*s, "requiresDeviceVerification", "ann@x.com");
    s->setCode("12");
    s->submitCode();  // refused by the fake: no route
    QTRY_VERIFY(!s->loading());
    QVERIFY(!s->error().isEmpty());
    // Set up after the device step was reached, so it counts only the change made by
    // backToSignIn().
    QSignalSpy steps(s.get(), &LoginScreenState::stepChanged);
    s->backToSignIn();
    QCOMPARE(steps.count(), 1);
    QCOMPARE(s->step(), QStringLiteral("credentials"));
    QCOMPARE(s->code(), QString());
    QCOMPARE(s->error(), QString());
    // The address belongs to the step that was left. If it stayed, a later step could name the
    // wrong one.
    QVERIFY(!s->deviceEmail());
    // The credentials survive the way back, so signing in again needs no retyping.
    QCOMPARE(s->identifier(), QStringLiteral("+211920000004"));
    QCOMPARE(s->password(), QStringLiteral("pw"));

    // the next sign-in asks for two-factor verification: a clean two-factor step
    toStep(*s, "requiresTotp", "ann@x.com");
    QCOMPARE(s->step(), QStringLiteral("totp"));
    // The 12 typed in the device step must not reappear in the two-factor step, which shares the
    // same code property.
    QCOMPARE(s->code(), QString());
    QCOMPARE(s->error(), QString());
    s->backToSignIn();
    QCOMPARE(s->step(), QStringLiteral("credentials"));
  }

  void nothingStartsWhileBusy() {
    fb->on("POST", "/auth/login", FakeBackend::json(200, {{"success", true}, {"data", {{"requiresTotp", true}, {"email", "a@x"}}}}, 300));
    auto s = page();
    s->setIdentifier("a@x");
    s->setPassword("pw");
    s->submit();
    QVERIFY(s->loading());
    s->submit();  // Enter again in the password field
    QTRY_VERIFY(!s->loading());
    // The second submit() came while loading was true and was dropped, so the server saw one
    // request.
    QCOMPARE(sent("/auth/login"), 1);

    fb->on("POST", "/auth/login/verify-totp", FakeBackend::json(200, {{"success", true}, {"data", signedIn()}}, 300));
    s->setCode("123456");
    s->submitCode();
    s->submitCode();
    // Calls the two-factor submit directly, past submitCode(), to show that it is held off while
    // busy as well. Of the three calls, one request goes out.
    s->submitTotpCode();
    QTRY_COMPARE(auth().state().status, AuthStatus::authenticated);
    QTRY_VERIFY(!s->loading());
    QCOMPARE(sent("/auth/login/verify-totp"), 1);
  }

  void routerTakesTheSignedInUserToTheDashboard() {
    Router &router = tc->container.read(routerProvider);
    // Lays /login beneath /login/shop, the stack a user has after choosing a door.
    router.go("/login");
    router.pushRoute("/login/shop");
    QCOMPARE(router.location(), QStringLiteral("/login/shop"));
    fb->onData("POST", "/auth/login", signedIn());
    auto s = page("shop");
    s->openForgotPassword();
    QCOMPARE(router.location(), QStringLiteral("/forgot-password/shop"));
    // Both links stack their page on the sign-in page, so a single pop returns to it each time.
    router.pop();
    s->openSignUp();
    QCOMPARE(router.location(), QStringLiteral("/signup"));
    router.pop();
    QCOMPARE(router.location(), QStringLiteral("/login/shop"));
    s->setIdentifier("ann@x.com");
    s->setPassword("pw");
    s->submit();
    // The test does no navigation here: the router follows the auth state and moves on once the
    // user is signed in.
    QTRY_COMPARE(router.location(), QStringLiteral("/dashboard"));
  }
};

QTEST_GUILESS_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
