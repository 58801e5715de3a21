/*
 * Drives the sign-up page's state through its steps, from e-mail to code to details to done,
 * against a scripted backend, and checks what is sent and what the page would show. Helpers walk a
 * fresh state to the code or details step, so a test can start there. Replies have to be scripted
 * before the call that needs them, and the recorded requests are cleared where a test counts its
 * own. Time comes from a test clock that the cooldown test moves by hand.
 */
#include "auth_screens_fixture.h"
#include "features/auth/sign_up_screen_state.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {
// A sign-up state on the code step for the given e-mail.
std::unique_ptr<SignUpScreenState> onCodeStep(AuthScreens &a, const QString &door = QStringLiteral("shop")) {
  // The reply must be in place before requestOtp() sends its request.
  a.backend.onData("POST", "/auth/signup/request-otp", Json::object());
  auto s = a.make<SignUpScreenState>();
  s->setDoor(door);
  s->setProperty("email", QStringLiteral("  new@shop.test "));
  s->requestOtp();
  // QTRY_COMPARE leaves its function with a plain return when it fails, which wouldn't compile in
  // a function that returns a pointer. Inside the lambda it ends just the lambda, so the failure
  // is recorded and the helper still returns the state.
  [&] { QTRY_COMPARE(s->step(), QStringLiteral("code")); }();
  return s;
}

// The code is accepted by an empty reply, and 246810 stays in the state to be sent again with the
// registration.
std::unique_ptr<SignUpScreenState> onDetailsStep(AuthScreens &a, const QString &door) {
  auto s = onCodeStep(a, door);
  a.backend.onData("POST", "/auth/signup/check-otp", Json::object());
  // Six digits put into the first box fill the row and start the check by themselves, so
  // verifyCode() isn't called.
  s->codeEdited(0, QStringLiteral("246810"));
  [&] { QTRY_COMPARE(s->step(), QStringLiteral("details")); }();
  return s;
}

// Every value has a blank on both sides, which lets the tests tell trimmed fields from those sent
// as typed. The names and the phone are trimmed on sending, the password is not.
void fillDetails(SignUpScreenState &s) {
  s.setProperty("name", QStringLiteral(" Yei Coffee "));
  s.setProperty("fullName", QStringLiteral(" Grace Ayen "));
  s.setProperty("phone", QStringLiteral(" +211920000123 "));
  s.setProperty("password", QStringLiteral(" Coffee#2026 "));
  s.setProperty("confirmation", QStringLiteral(" Coffee#2026 "));
}
}  // namespace

class TestSignUp : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // An empty error marks an address that is accepted and sent.
  void emailIsCheckedThenSent_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("error");
    QTest::newRow("no at sign") << "new.shop.test"
                                << "Enter a valid email";
    QTest::newRow("blanks only") << "   "
                                 << "Enter a valid email";
    QTest::newRow("an at sign is enough") << " x@y "
                                          << "";
  }
  void emailIsCheckedThenSent() {
    QFETCH(QString, email);
    QFETCH(QString, error);
    AuthScreens a;
    a.backend.onData("POST", "/auth/signup/request-otp", Json::object());
    auto s = a.make<SignUpScreenState>();
    s->setProperty("email", email);
    s->requestOtp();
    if (!error.isEmpty()) {
      // The error is set within the call, so it is compared without waiting.
      QCOMPARE(s->error(), error);
      // A request sent by mistake would arrive a little later, so the event loop gets some time
      // before the count is trusted to be zero.
      QTest::qWait(20);
      QCOMPARE(a.backend.count(), 0);
      return;
    }
    QTRY_COMPARE(s->step(), QStringLiteral("code"));
    QCOMPARE(a.backend.last().body, std::string(R"({"email":"x@y"})"));
    // The full 60 can be expected exactly because the test clock hasn't been advanced.
    QCOMPARE(s->cooldown(), 60);
    QCOMPARE(s->resendLabel(), QStringLiteral("Resend code in 60s"));
    QVERIFY(!s->busy());
  }

  // The code boxes as the user edits them: each row starts from `before`, edits one box and
  // expects the boxes, the focus and whether the code was checked on its own.
  void codeBoxes_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    // The focus column holds the box named by the last focusBox signal, or -1 when the edit sends
    // none.
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("checked");
    const QStringList empty(6, QString());
    // A single digit moves the focus to the next box, here from 0 to 1.
    QTest::newRow("typing a digit moves on") << empty << 0 << "4" << QStringList{"4", "", "", "", "", ""} << 1 << false;
    QTest::newRow("paste in box 0 fills all and checks")
        << empty << 0 << "246810" << QStringList{"2", "4", "6", "8", "1", "0"} << 5 << true;
    // Four boxes remain from box 2 on, so 2, 4, 6 and 8 are taken and the final 1 and 0 are
    // dropped. Box 1 is still empty, so nothing is checked.
    QTest::newRow("paste in box 2 keeps the first two")
        << QStringList{"9", "", "", "", "", ""} << 2 << "246810" << QStringList{"9", "", "2", "4", "6", "8"} << 5 << false;
    QTest::newRow("paste in box 2 completing the code checks")
        << QStringList{"9", "7", "", "", "", ""} << 2 << "2468" << QStringList{"9", "7", "2", "4", "6", "8"} << 5 << true;
    // Cutting to six characters first would leave "24-68 " and just four digits, so the stripping
    // has to come before the limit.
    QTest::newRow("non-digits stripped before the limit")
        << empty << 0 << "24-68 10" << QStringList{"2", "4", "6", "8", "1", "0"} << 5 << true;
    // The box already holds 5 and its text becomes "53", so the digits are spread from box 1 on: 5
    // stays and 3 goes to box 2. With several digits the focus goes to the last box written, 1 + 2
    // - 1 = 2.
    QTest::newRow("digit typed after a filled box's digit")
        << QStringList{"1", "5", "", "", "", ""} << 1 << "53" << QStringList{"1", "5", "3", "", "", ""} << 2 << false;
    QTest::newRow("digit typed before a filled box's digit")
        << QStringList{"1", "5", "", "", "", ""} << 1 << "35" << QStringList{"1", "3", "5", "", "", ""} << 2 << false;
    // The 7 stays and the 8 has no box to go to. Box 4 is empty, so the row isn't complete and
    // isn't checked.
    QTest::newRow("last box drops the second digit")
        << QStringList{"1", "2", "3", "4", "", "7"} << 5 << "78" << QStringList{"1", "2", "3", "4", "", "7"} << 5 << false;
    QTest::newRow("deleting moves back, the digit there stays")
        << QStringList{"1", "2", "3", "4", "", ""} << 3 << "" << QStringList{"1", "2", "3", "", "", ""} << 2 << false;
    // There is no box before the first, so no focus signal is expected.
    QTest::newRow("deleting in box 0 keeps the focus") << QStringList{"1", "", "", "", "", ""} << 0 << "" << empty << -1 << false;
    QTest::newRow("a letter is dropped") << QStringList{"1", "", "", "", "", ""} << 1 << "a" << QStringList{"1", "", "", "", "", ""} << -1
                                         << false;
    QTest::newRow("a letter after a digit is dropped")
        << QStringList{"1", "", "", "", "", ""} << 0 << "1x" << QStringList{"1", "", "", "", "", ""} << -1 << false;
    // A single digit in the last box has no next box, hence -1, but it completes the row and
    // starts the check.
    QTest::newRow("the sixth digit checks") << QStringList{"2", "4", "6", "8", "1", ""} << 5 << "0"
                                            << QStringList{"2", "4", "6", "8", "1", "0"} << -1 << true;
    // a full row whose code the server has had: only a real change checks again
    const QStringList full{"2", "4", "6", "8", "1", "0"};
    QTest::newRow("a letter in a full row sends nothing") << full << 5 << "0a" << full << -1 << false;
    QTest::newRow("a blank in a full row sends nothing") << full << 2 << " 6" << full << -1 << false;
    // The 0 is kept and the 7 falls off the end. The focus signal is still sent, as for other
    // entries of several digits, but the code is unchanged and isn't sent again.
    QTest::newRow("a second digit in the last box sends nothing") << full << 5 << "07" << full << 5 << false;
    QTest::newRow("a new digit in a full row checks") << full << 5 << "9" << QStringList{"2", "4", "6", "8", "1", "9"} << -1 << true;
  }
  void codeBoxes() {
    QFETCH(QStringList, before);
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    QFETCH(int, focus);
    QFETCH(bool, checked);
    AuthScreens a;
    auto s = onCodeStep(a);
    // The refusal keeps the state on the code step, so the boxes can still be read after a check.
    a.backend.on("POST", "/auth/signup/check-otp", refusal("Invalid or expired code"));
    // fill the boxes one by one as typed
    for (int i = 0; i < 6; ++i)
      if (!before[i].isEmpty()) s->codeEdited(i, before[i]);
    // A row that is full beforehand starts its own check while being filled; this gives it time to
    // run before busy is looked at.
    QTest::qWait(20);
    QTRY_VERIFY(!s->busy());  // a full row has been checked once already
    // From here on the count covers the tested edit alone. The spy is created after the filling
    // for the same reason, as typing the starting digits moves the focus too.
    a.backend.clearRequests();
    QSignalSpy focused(s.get(), &SignUpScreenState::focusBox);
    s->codeEdited(box, text);
    QCOMPARE(s->codeDigits(), after);
    QCOMPARE(focused.isEmpty() ? -1 : focused.last().at(0).toInt(), focus);
    if (checked) {
      QTRY_COMPARE(a.backend.count(), 1);
      QTRY_COMPARE(s->error(), QStringLiteral("Invalid or expired code"));
      // The whole body is compared as text, so the order of its keys counts as well as the trimmed
      // address and the joined digits.
      QCOMPARE(a.backend.last().body, std::string(R"({"email":"new@shop.test","code":")") + after.join("").toStdString() + "\"}");
      // a refused code stays in the boxes
      QCOMPARE(s->codeDigits(), after);
      QCOMPARE(s->step(), QStringLiteral("code"));
    } else {
      QTest::qWait(20);
      QCOMPARE(a.backend.count(), 0);
    }
  }

  void verifyNeedsSixDigits() {
    AuthScreens a;
    auto s = onCodeStep(a);
    // Five digits leave the last box empty, so no check starts by itself and verifyCode() meets an
    // incomplete row.
    s->codeEdited(0, QStringLiteral("24681"));
    // Removes the code request made by the helper, which would otherwise be counted below.
    a.backend.clearRequests();
    s->verifyCode();
    QCOMPARE(s->error(), QStringLiteral("Enter the 6-digit code"));
    QTest::qWait(20);
    QCOMPARE(a.backend.count(), 0);
  }

  // The resend waits out the cooldown of the test clock, keeps the digits and starts it again.
  void resendCooldown() {
    AuthScreens a;
    auto s = onCodeStep(a);
    s->codeEdited(0, QStringLiteral("123"));
    QVERIFY(!s->resendEnabled());
    // One second off the 60 gives the 59 in the label; the next 59 bring the total to 60 and
    // release the button.
    a.t->clock->advance(1s);
    QTRY_COMPARE(s->resendLabel(), QStringLiteral("Resend code in 59s"));
    a.t->clock->advance(59s);
    QTRY_COMPARE(s->resendLabel(), QStringLiteral("Resend code"));
    QVERIFY(s->resendEnabled());
    a.backend.clearRequests();
    // Resending uses the same call as the first request, so it must start the cooldown again
    // without clearing the three digits typed.
    s->requestOtp();
    QTRY_COMPARE(a.backend.count(), 1);
    QTRY_COMPARE(s->cooldown(), 60);
    QCOMPARE(s->codeDigits(), (QStringList{"1", "2", "3", "", "", ""}));
    QCOMPARE(s->step(), QStringLiteral("code"));
    // back to the e-mail step: the count goes on, "Send Code" is not held back
    s->back();
    QCOMPARE(s->step(), QStringLiteral("email"));
    QCOMPARE(s->cooldown(), 60);
  }

  void requestRefusalKeepsInput() {
    AuthScreens a;
    // The refusal's message is expected on the page word for word, with the step and the typed
    // address unchanged.
    a.backend.on("POST", "/auth/signup/request-otp", refusal("Email already registered", 409));
    auto s = a.make<SignUpScreenState>();
    s->setProperty("email", QStringLiteral("shop@zarvo.demo"));
    s->requestOtp();
    QTRY_COMPARE(s->error(), QStringLiteral("Email already registered"));
    QCOMPARE(s->step(), QStringLiteral("email"));
    QCOMPARE(s->property("email").toString(), QStringLiteral("shop@zarvo.demo"));
    QVERIFY(!s->busy());
  }

  // The details step's checks in their order, per door.
  void detailsChecks_data() {
    // Each row spoils one field of otherwise valid details, so the error seen belongs to that
    // field. An empty error means the details pass.
    QTest::addColumn<QString>("door");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::newRow("shop name") << "shop"
                               << "name"
                               << "  "
                               << "Personal/Business name is required";
    QTest::newRow("agency name") << "business"
                                 << "name"
                                 << ""
                                 << "Agency name is required";
    QTest::newRow("owner") << "shop"
                           << "fullName"
                           << " "
                           << "Your name is required";
    QTest::newRow("shop phone") << "shop"
                                << "phone"
                                << "  "
                                << "Phone number is required";
    // The empty phone is accepted for an agency, while the shop row above is refused for a blank
    // one.
    QTest::newRow("agency has no phone") << "business"
                                         << "phone"
                                         << ""
                                         << "";
    QTest::newRow("password rule") << "shop"
                                   << "password"
                                   << "Coffee2026"
                                   << "Password must include a special character";
    QTest::newRow("seven characters") << "business"
                                      << "password"
                                      << "C#1"
                                      << "Password must be at least 8 characters";
    // The password has a blank at each end and is compared as typed: 13 characters against the 11
    // given here.
    QTest::newRow("confirmation repeats the blanks") << "shop"
                                                     << "confirmation"
                                                     << "Coffee#2026"
                                                     << "Passwords do not match";
  }
  void detailsChecks() {
    QFETCH(QString, door);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, error);
    // No container is set, so these checks must work from the door and the fields alone.
    SignUpScreenState s;
    s.setDoor(door);
    fillDetails(s);
    // The column must name a declared property: for an unknown name Qt would add a dynamic one,
    // and the valid details would stay as they were.
    s.setProperty(field.toLatin1(), value);
    QCOMPARE(s.checkDetails().value_or(QString()), error);
  }

  // Both doors' registrations as sent, with the picked logo sent as it is.
  void shopRegistration() {
    AuthScreens a;
    auto s = onDetailsStep(a, QStringLiteral("shop"));
    QTemporaryDir dir;
    // The blank in the file name is checked again in the upload, where the name must arrive
    // unchanged and without its folder.
    const QString logo = dir.filePath(QStringLiteral("yei logo.png"));
    {
      // The inner block closes the file, so its bytes are written out before the state can read
      // it.
      QFile f(logo);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // These bytes aren't a real image, so finding them unchanged in the request shows that the
      // logo isn't decoded and encoded again.
      f.write("\x89PNG not re-encoded");
    }
    a.picker->next = logo;
    s->pickLogo();
    QTRY_COMPARE(s->logoUrl(), QUrl::fromLocalFile(logo));
    a.picker->next.reset();  // dismissed: the earlier choice stays
    s->pickLogo();
    // Both picks are counted, so the kept logo comes from a dismissed picker and not from a second
    // pick that didn't happen.
    QCOMPARE(a.picker->picks, 2);
    QCOMPARE(s->logoUrl(), QUrl::fromLocalFile(logo));

    a.backend.onData("POST", "/auth/signup/shop/verify",
                     Json{{"shopName", "Yei Coffee"}, {"payId", "5930174"}, {"email", "new@shop.test"}});
    fillDetails(*s);
    s->submitDetails();
    QTRY_COMPARE(s->step(), QStringLiteral("done"));
    const auto r = a.backend.last();
    QCOMPARE(r.path, std::string("/auth/signup/shop/verify"));
    // A missing part gives "<absent>", so a failed comparison names the problem and the end
    // iterator isn't read.
    auto field = [&](const char *k) { return r.parts.count(k) ? r.parts.find(k)->second.content : std::string("<absent>"); };
    QCOMPARE(field("email"), std::string("new@shop.test"));
    // The code typed on the earlier step goes along with the registration, although it has been
    // checked once.
    QCOMPARE(field("code"), std::string("246810"));
    QCOMPARE(field("shopName"), std::string("Yei Coffee"));
    QCOMPARE(field("ownerName"), std::string("Grace Ayen"));
    QCOMPARE(field("phone"), std::string("+211920000123"));
    QCOMPARE(field("password"), std::string(" Coffee#2026 "));
    QCOMPARE(r.parts.find("logo")->second.filename, std::string("yei logo.png"));
    QCOMPARE(field("logo"), std::string("\x89PNG not re-encoded"));

    QVERIFY(s->showPayId());
    // The number is grouped for reading, 5930174 as 593 and 0174, while the clipboard below must
    // get it without the blank.
    QCOMPARE(s->payIdText(), QStringLiteral("593 0174"));
    QCOMPARE(s->registeredName(), QStringLiteral("Yei Coffee"));
    QCOMPARE(s->registeredEmail(), QStringLiteral("new@shop.test"));
    s->copyPayId();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5930174"));
    QCOMPARE(a.snacks().text(), QStringLiteral("Copied to clipboard"));
  }

  void agencyRegistration() {
    AuthScreens a;
    auto s = onDetailsStep(a, QStringLiteral("business"));
    a.backend.onData("POST", "/auth/signup/verify", Json::object());  // no names back: the sent ones stay
    fillDetails(*s);
    s->submitDetails();
    QTRY_COMPARE(s->step(), QStringLiteral("done"));
    const auto r = a.backend.last();
    QCOMPARE(r.path, std::string("/auth/signup/verify"));
    // The phone was filled in by fillDetails(), so its absence shows that the business door leaves
    // it out even when it has a value.
    QVERIFY(!r.parts.count("phone"));
    QVERIFY(!r.parts.count("logo"));
    QCOMPARE(r.parts.find("businessName")->second.content, std::string("Yei Coffee"));
    QVERIFY(!s->showPayId());
    // With nothing in the reply, the name comes from what was sent, which is the trimmed one.
    QCOMPARE(s->registeredName(), QStringLiteral("Yei Coffee"));
    QCOMPARE(s->doneTitle(), QStringLiteral("Registration submitted"));
  }

  // The shop door decides that the number is shown, not the reply: with no payId in it the
  // registration still ends on the done step, with an empty text.
  void shopReplyWithoutPayIdShowsAnEmptyOne() {
    AuthScreens a;
    auto s = onDetailsStep(a, QStringLiteral("shop"));
    a.backend.onData("POST", "/auth/signup/shop/verify", Json{{"shopName", "Yei Coffee"}});
    fillDetails(*s);
    s->submitDetails();
    QTRY_COMPARE(s->step(), QStringLiteral("done"));
    QVERIFY(s->showPayId());
    QCOMPARE(s->payIdText(), QString());
  }

  void registrationRefusalShowsBelowTheFields() {
    AuthScreens a;
    auto s = onDetailsStep(a, QStringLiteral("shop"));
    a.backend.on("POST", "/auth/signup/shop/verify", refusal("Phone number already in use", 409));
    fillDetails(*s);
    s->submitDetails();
    QTRY_COMPARE(s->error(), QStringLiteral("Phone number already in use"));
    QCOMPARE(s->step(), QStringLiteral("details"));
    // The blanks are still there, so trimming is applied to what is sent and the user's own input
    // is left as typed.
    QCOMPARE(s->property("name").toString(), QStringLiteral(" Yei Coffee "));
    QVERIFY(!s->busy());
    // the back arrow clears the error and returns to the code
    s->back();
    QCOMPARE(s->step(), QStringLiteral("code"));
    QCOMPARE(s->error(), QString());
  }

  void doneLeadsToTheDoorChoice() {
    AuthScreens a;
    // A refused session lookup lets the start-up settle as signed out, which the test waits for
    // before it leaves the page.
    a.backend.on("GET", "/auth/me", refusal("no session", 401));
    auto s = a.make<SignUpScreenState>();
    a.router().go(QStringLiteral("/signup/shop"));
    QTRY_VERIFY(a.auth().state().status == AuthStatus::unauthenticated);
    s->goToLogin();
    QCOMPARE(a.router().location(), QStringLiteral("/login"));
    // The door choice must replace the sign-up page, so that going back doesn't return to a
    // finished registration.
    QVERIFY(!a.router().canPop());
  }
};

// The clipboard used in the shop test needs a GUI application, so the guiless main wouldn't do
// here.
QTEST_MAIN(TestSignUp)
#include "tst_sign_up.moc"
