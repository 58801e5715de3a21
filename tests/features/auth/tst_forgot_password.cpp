/*
 * Tests the password reset flow, which moves from the email step through the reset step to done.
 * Each test builds its own AuthScreens fixture, and onResetStep() brings a page to the second step
 * by requesting a code from the fake backend. From there the tests cover resending, local checks,
 * the exact request bodies and the way back to sign-in. The resend cooldown runs on the fixture's
 * clock, which a test moves forward by hand instead of waiting a minute.
 */
#include "auth_screens_fixture.h"
#include "features/auth/forgot_password_screen_state.h"

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {
// Returns a page that has already sent one request, so backend counts start at 1 after this call.
// The blanks around the email are deliberate: callers check that the request carries it trimmed.
std::unique_ptr<ForgotPasswordScreenState> onResetStep(AuthScreens &a, const QString &door) {
  a.backend.onData("POST", "/auth/forgot-password", Json::object());
  auto s = a.make<ForgotPasswordScreenState>();
  s->setDoor(door);
  s->setProperty("email", QStringLiteral(" shop@zarvo.demo "));
  s->requestCode();
  // QTRY_COMPARE contains a plain return, which does not compile in a function that returns a
  // value, so it sits in a lambda. If it fails, the page is still returned and the test runs on.
  [&] { QTRY_COMPARE(s->step(), QStringLiteral("reset")); }();
  return s;
}
}  // namespace

class TestForgotPassword : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void emailIsChecked_data() {
    QTest::addColumn<QString>("email");
    QTest::newRow("no at sign") << "shop.zarvo.demo";
    QTest::newRow("blanks only") << "  ";
  }
  void emailIsChecked() {
    QFETCH(QString, email);
    AuthScreens a;
    auto s = a.make<ForgotPasswordScreenState>();
    s->setProperty("email", email);
    s->requestCode();
    QCOMPARE(s->error(), QStringLiteral("Enter a valid email"));
    // Gives a request sent by mistake 20 ms to reach the backend; without the wait the count could
    // be 0 merely because it was read too early.
    QTest::qWait(20);
    QCOMPARE(a.backend.count(), 0);
  }

  // The first request shows no note and leaves the code; each resend empties it and shows the note.
  void requestAndResend_data() {
    QTest::addColumn<QString>("door");
    QTest::addColumn<QString>("context");
    QTest::newRow("shop") << "shop"
                          << "shop";
    QTest::newRow("business") << "business"
                              << "business";
    // A door other than shop is sent as business, so agency never reaches the server.
    QTest::newRow("any other door") << "agency"
                                    << "business";
  }
  void requestAndResend() {
    QFETCH(QString, door);
    QFETCH(QString, context);
    AuthScreens a;
    auto s = onResetStep(a, door);
    // Compares the whole body as text, so the key order and the trimmed address count as well as
    // the values.
    QCOMPARE(QString::fromStdString(a.backend.last().body), QStringLiteral(R"({"email":"shop@zarvo.demo","context":"%1"})").arg(context));
    QCOMPARE(s->note(), QString());
    QCOMPARE(s->resetIntro(), QStringLiteral("Enter the code sent to shop@zarvo.demo and choose a new password."));
    QCOMPARE(s->cooldown(), 60);
    QVERIFY(!s->resendEnabled());

    s->setProperty("code", QStringLiteral("111111"));
    // The cooldown stands at 60, so moving the clock 60 seconds uses it up exactly and the resend
    // opens.
    a.t->clock->advance(60s);
    QTRY_VERIFY(s->resendEnabled());
    // True marks a resend. That is what empties the code and shows the note once the request
    // succeeds.
    s->requestCode(true);
    QTRY_COMPARE(s->note(), QStringLiteral("A new code was sent — any earlier code (including from a previous email) no longer works."));
    QCOMPARE(s->property("code").toString(), QString());
    QCOMPARE(s->cooldown(), 60);
    // One request from onResetStep() and one resend.
    QCOMPARE(a.backend.count(), 2);

    // a failed resend keeps the code and shows no note
    s->setProperty("code", QStringLiteral("2468"));
    // Replaces the successful answer registered earlier, so the next resend is refused.
    a.backend.on("POST", "/auth/forgot-password", refusal("Too many requests", 429));
    a.t->clock->advance(60s);
    QTRY_VERIFY(s->resendEnabled());
    s->requestCode(true);
    QTRY_COMPARE(s->error(), QStringLiteral("Too many requests"));
    // The note from the previous resend must be gone too, or it would stand beside the error and
    // claim a new code.
    QCOMPARE(s->note(), QString());
    QCOMPARE(s->property("code").toString(), QStringLiteral("2468"));
  }

  void differentEmailEndsTheCooldown() {
    AuthScreens a;
    auto s = onResetStep(a, QStringLiteral("shop"));
    s->setProperty("code", QStringLiteral("246810"));
    s->useDifferentEmail();
    QCOMPARE(s->step(), QStringLiteral("email"));
    // The clock was not moved: leaving the step drops the cooldown itself, so a corrected address
    // can be sent at once.
    QCOMPARE(s->cooldown(), 0);
    QVERIFY(s->resendEnabled());
    // Unlike a successful resend, changing the address leaves the typed code alone.
    QCOMPARE(s->property("code").toString(), QStringLiteral("246810"));
    s->setProperty("email", QStringLiteral("other@zarvo.demo"));
    s->requestCode();
    QTRY_COMPARE(a.backend.count(), 2);
  }

  void resetChecks_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("error");
    QTest::newRow("blank code") << "   "
                                << "New#Pass1"
                                << "New#Pass1"
                                << "Enter the code sent to your email";
    // The two differ only by a trailing blank, which shows that passwords are compared untrimmed.
    QTest::newRow("confirmation differs") << "246810"
                                          << "New#Pass1"
                                          << "New#Pass1 "
                                          << "Passwords do not match";
  }
  void resetChecks() {
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, error);
    AuthScreens a;
    auto s = onResetStep(a, QStringLiteral("shop"));
    s->setProperty("code", code);
    s->setProperty("newPassword", password);
    s->setProperty("confirmPassword", confirmation);
    // Forgets the request made by onResetStep(), so the count below covers submitReset() alone.
    a.backend.clearRequests();
    s->submitReset();
    QCOMPARE(s->error(), error);
    QTest::qWait(20);
    QCOMPARE(a.backend.count(), 0);
  }

  // No client rule here: a weak password and a short code go as typed; the server decides.
  void resetIsSentAsTyped() {
    AuthScreens a;
    auto s = onResetStep(a, QStringLiteral("business"));
    a.backend.on("POST", "/auth/reset-password", refusal("Password must include a special character"));
    s->setProperty("code", QStringLiteral(" 2468 "));
    s->setProperty("newPassword", QStringLiteral(" weak "));
    s->setProperty("confirmPassword", QStringLiteral(" weak "));
    s->submitReset();
    QTRY_COMPARE(s->error(), QStringLiteral("Password must include a special character"));
    // The code loses its blanks, from " 2468 " to 2468, while the password keeps them, since a
    // blank can be part of a password.
    QCOMPARE(a.backend.last().body,
             std::string(R"({"email":"shop@zarvo.demo","code":"2468","newPassword":" weak ","context":"business"})"));
    QCOMPARE(s->step(), QStringLiteral("reset"));

    a.backend.onData("POST", "/auth/reset-password", Json::object());
    // Submits again without retyping: the refusal left the fields as they were, and success clears
    // the old error.
    s->submitReset();
    QTRY_COMPARE(s->step(), QStringLiteral("done"));
    QCOMPARE(s->error(), QString());
  }

  void backToSignInOfTheDoor_data() {
    QTest::addColumn<QString>("door");
    QTest::addColumn<QString>("location");
    QTest::newRow("shop") << "shop"
                          << "/login/shop";
    QTest::newRow("business") << "business"
                              << "/login/business";
  }
  void backToSignInOfTheDoor() {
    QFETCH(QString, door);
    QFETCH(QString, location);
    AuthScreens a;
    // The result is dropped; the router is read here so that it is in use before the test waits
    // for the signed-out state.
    a.router();
    QTRY_VERIFY(a.auth().state().status == AuthStatus::unauthenticated);
    a.router().go(QStringLiteral("/login"));
    // Builds a stack of two, so that the canPop() check below can tell a replaced stack from a
    // simple step back.
    a.router().pushRoute(QStringLiteral("/forgot-password/") + door);
    auto s = a.make<ForgotPasswordScreenState>();
    s->setDoor(door);
    s->backToSignIn();
    QCOMPARE(a.router().location(), location);
    QVERIFY(!a.router().canPop());
  }
};

QTEST_MAIN(TestForgotPassword)
#include "tst_forgot_password.moc"
