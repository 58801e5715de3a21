/*
 * Drives the two-factor screen state against a fake HTTP backend and checks both what it shows and
 * what it sends. Apart from the plain text check of the count line, a test scripts replies by
 * method and path, makes the state, triggers an action and waits with the QTRY macros, because
 * answers arrive through the event loop. Replies are scripted again between actions, so one state
 * can go through a refusal and then a success. The step moves from "status" to "enableScan" and
 * "enableBackupCodes", or to "disable", and ends at "status" again.
 */
#include "auth_screens_fixture.h"
#include "features/auth/two_factor_screen_state.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using Json = nlohmann::ordered_json;

namespace {
// Serves both as the set-up reply and as the expected value, so the state must hand it on
// unchanged, with %40 still escaped.
const char *const otpauth = "otpauth://totp/Zarvo:ann%40x.test?secret=JBFHX9CSUMMI2IFV&issuer=Zarvo";

// Gives a state whose first status load has ended, so a test starts from a known status. The reply
// is scripted before load() because the request goes out from there.
std::unique_ptr<TwoFactorScreenState> loaded(AuthScreens &a, const Json &status) {
  a.backend.onData("GET", "/auth/2fa/status", status);
  auto s = a.make<TwoFactorScreenState>();
  s->load();
  // On failure QTRY_VERIFY leaves its function with a bare return, which does not compile in a
  // function that returns a pointer. The lambda gives it a void function to leave; after a timeout
  // the failure is recorded and s is still returned.
  [&] { QTRY_VERIFY(!s->loading()); }();
  return s;
}
}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestTwoFactor : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The rows sit on both sides of two edges: only 1 takes the singular, and the advice to
  // re-enable disappears from 2 to 3.
  void countLine_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("line");
    QTest::newRow("0") << 0 << "0 backup codes remaining. Consider re-enabling to generate a fresh set.";
    QTest::newRow("1") << 1 << "1 backup code remaining. Consider re-enabling to generate a fresh set.";
    QTest::newRow("2") << 2 << "2 backup codes remaining. Consider re-enabling to generate a fresh set.";
    QTest::newRow("3") << 3 << "3 backup codes remaining.";
  }
  void countLine() {
    QFETCH(int, n);
    QFETCH(QString, line);
    QCOMPARE(TwoFactorScreenState::remainingLine(n), line);
  }

  // A status that fails to load is never shown as "Not enabled": the error stands in place of
  // the status card, with "Retry".
  void status_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");  // empty: no status shown
    QTest::addColumn<int>("remaining");
    QTest::addColumn<QString>("statusError");
    // The count arrives as 7.0, a JSON number with a fraction part, and must still be read as the
    // integer 7.
    QTest::newRow("on") << QByteArray(R"({"success":true,"data":{"enabled":true,"backupCodesRemaining":7.0}})") << "Enabled" << 7 << "";
    QTest::newRow("on, count absent") << QByteArray(R"({"success":true,"data":{"enabled":true}})") << "Enabled" << 0 << "";
    QTest::newRow("off") << QByteArray(R"({"success":true,"data":{"enabled":false}})") << "Not enabled" << 0 << "";
    // The refusal comes with HTTP 200, so it can be told only from "success":false in the body.
    QTest::newRow("refused: the error, no status") << QByteArray(R"({"success":false,"message":"nope"})") << "" << 0 << "nope";
  }
  void status() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    QFETCH(int, remaining);
    QFETCH(QString, statusError);
    AuthScreens a;
    a.backend.on("GET", "/auth/2fa/status", FakeBackend::Reply{200, reply.toStdString()});
    auto s = a.make<TwoFactorScreenState>();
    // A fresh state counts as loading even before load() is called, so the wait below cannot
    // mistake "not started" for "finished".
    QVERIFY(s->loading());
    QVERIFY(!s->statusKnown());
    s->load();
    QTRY_VERIFY(!s->loading());
    QCOMPARE(s->statusKnown(), text.length() > 0);
    if (s->statusKnown()) QCOMPARE(s->statusText(), text);
    QCOMPARE(s->remaining(), remaining);
    QCOMPARE(s->statusError(), statusError);
    // A failed load is reported through statusError() alone; error() belongs to the set-up and
    // disable actions.
    QCOMPARE(s->error(), QString());
  }

  // "Retry" loads again; a reload that fails after a known status drops the status too.
  void retryAfterAFailedLoad() {
    AuthScreens a;
    a.backend.on("GET", "/auth/2fa/status", FakeBackend::json(503, {{"message", "Maintenance"}}));
    auto s = a.make<TwoFactorScreenState>();
    s->load();
    QTRY_COMPARE(s->statusError(), QStringLiteral("Maintenance"));
    a.backend.onData("GET", "/auth/2fa/status", Json{{"enabled", true}, {"backupCodesRemaining", 4}});
    s->load();
    QTRY_VERIFY(s->statusKnown());
    QCOMPARE(s->statusText(), QStringLiteral("Enabled"));
    QCOMPARE(s->statusError(), QString());
    a.backend.on("GET", "/auth/2fa/status", FakeBackend::json(503, {{"message", "Maintenance"}}));
    s->load();
    QTRY_VERIFY(!s->statusKnown());
    // Compared without waiting, so the error must already be set at the moment the status is
    // dropped.
    QCOMPARE(s->statusError(), QStringLiteral("Maintenance"));
  }

  // Set-up keeps the secret and the provisioning address; enabling gives the codes, "Copy all"
  // puts them on the clipboard one a line; saving them reloads the status.
  void enable() {
    AuthScreens a;
    auto s = loaded(a, {{"enabled", false}});
    a.backend.onData("POST", "/auth/2fa/setup", Json{{"secret", "JBFHX9CSUMMI2IFV"}, {"otpauthUrl", otpauth}});
    s->startEnable();
    QTRY_COMPARE(s->step(), QStringLiteral("enableScan"));
    // Set-up posts an empty object, not an empty body.
    QCOMPARE(a.backend.last().body, std::string("{}"));
    QCOMPARE(s->secret(), QStringLiteral("JBFHX9CSUMMI2IFV"));
    QCOMPARE(s->provisioningUrl(), QString::fromLatin1(otpauth));

    // a wrong code: the server's message on the scan card, the step stays
    a.backend.on("POST", "/auth/2fa/enable", refusal("Invalid code"));
    // No code has been typed yet. The empty code is still sent, and the refusal comes from the
    // server.
    s->confirmEnable();
    QTRY_COMPARE(s->error(), QStringLiteral("Invalid code"));
    QCOMPARE(a.backend.last().body, std::string(R"({"code":""})"));
    QCOMPARE(s->step(), QStringLiteral("enableScan"));
    s->cancel();
    QCOMPARE(s->error(), QStringLiteral("Invalid code"));  // Cancel keeps it
    s->startEnable();
    QTRY_COMPARE(s->error(), QString());

    a.backend.onData("POST", "/auth/2fa/enable", Json{{"backupCodes", {"A", "B", "C"}}});
    // The code is trimmed before it is sent: " 135790 " goes out as "135790".
    s->setProperty("enableCode", QStringLiteral(" 135790 "));
    s->confirmEnable();
    QTRY_COMPARE(s->step(), QStringLiteral("enableBackupCodes"));
    QCOMPARE(a.backend.last().body, std::string(R"({"code":"135790"})"));
    QCOMPARE(s->secret() + s->provisioningUrl(), QString());  // not kept once the app holds it
    // on from now, with three fresh codes; no button on the status card may replace the codes
    QCOMPARE(s->statusText(), QStringLiteral("Enabled"));
    // The scripted status reply still says enabled is false, so this count comes from the enable
    // reply: three codes give 3.
    QCOMPARE(s->remaining(), 3);
    QVERIFY(!s->showStatusAction());
    s->copyBackupCodes();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A\nB\nC"));
    // Clipboard managers that honour this hint, such as Klipper, keep the codes out of their
    // history.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    QCOMPARE(a.snacks().text(), QStringLiteral("Backup codes copied to clipboard"));

    // Scripted before finishEnable() because that call reloads the status; the older reply would
    // bring back "Not enabled".
    a.backend.onData("GET", "/auth/2fa/status", Json{{"enabled", true}, {"backupCodesRemaining", 3}});
    s->finishEnable();
    // The step and the codes change inside finishEnable() itself, before the reload is answered,
    // hence no wait here.
    QCOMPARE(s->step(), QStringLiteral("status"));
    QVERIFY(s->backupCodes().isEmpty());
    QVERIFY(s->showStatusAction());
    QTRY_VERIFY(!s->loading());
    QCOMPARE(s->statusText(), QStringLiteral("Enabled"));
    QCOMPARE(s->remainingText(), QStringLiteral("3 backup codes remaining."));
  }

  // The step stays at "status", where no scan card can carry the message, so it appears in the
  // snack bar.
  void setupRefusalGoesToTheBar() {
    AuthScreens a;
    auto s = loaded(a, {{"enabled", false}});
    a.backend.on("POST", "/auth/2fa/setup", refusal("Two-factor is already on"));
    s->startEnable();
    QTRY_COMPARE(a.snacks().text(), QStringLiteral("Two-factor is already on"));
    QCOMPARE(s->step(), QStringLiteral("status"));
  }

  // Taps in a row: only the newest set-up's address is kept.
  void newestSetupWins() {
    AuthScreens a;
    auto s = loaded(a, {{"enabled", false}});
    std::atomic<int> n{0};
    a.backend.on("POST", "/auth/2fa/setup", [&n](const FakeBackend::Request &) {
      const int i = ++n;
      // the first answer comes last
      return FakeBackend::json(
          200,
          {{"success", true},
           {"data", {{"secret", "S" + std::to_string(i)}, {"otpauthUrl", "otpauth://totp/x?secret=S" + std::to_string(i)}}}},
          i == 1 ? 150 : 0);
    });
    s->startEnable();
    // The first request must have reached the handler before the second starts, or the numbers 1
    // and 2 could go to the wrong calls.
    QTRY_COMPARE(n.load(), 1);
    s->startEnable();
    QTRY_COMPARE(s->secret(), QStringLiteral("S2"));
    // Outlasts the 150 ms delay of the first answer, so S1 has had its chance to overwrite S2.
    QTest::qWait(250);
    QCOMPARE(s->secret(), QStringLiteral("S2"));
  }

  void disable() {
    AuthScreens a;
    auto s = loaded(a, {{"enabled", true}, {"backupCodesRemaining", 5}});
    s->openDisable();
    QCOMPARE(s->step(), QStringLiteral("disable"));
    // The two inputs are treated differently: the password is sent with its spaces, since they may
    // belong to it, while the code is trimmed.
    s->setProperty("password", QStringLiteral(" Demo@1234 "));
    s->setProperty("disableCode", QStringLiteral(" 135790 "));
    a.backend.on("POST", "/auth/2fa/disable", refusal("Incorrect password"));
    s->submitDisable();
    QTRY_COMPARE(s->error(), QStringLiteral("Incorrect password"));
    QCOMPARE(a.backend.last().body, std::string(R"({"password":" Demo@1234 ","code":"135790"})"));
    // A refusal keeps what was typed and ends disabling(), so the form can be submitted again.
    QCOMPARE(s->property("password").toString(), QStringLiteral(" Demo@1234 "));
    QVERIFY(!s->disabling());

    a.backend.onData("POST", "/auth/2fa/disable", Json::object());
    // A load after the disabling would otherwise still answer enabled with 5 codes.
    a.backend.onData("GET", "/auth/2fa/status", Json{{"enabled", false}});
    s->submitDisable();
    QTRY_COMPARE(s->statusText(), QStringLiteral("Not enabled"));
    QCOMPARE(s->step(), QStringLiteral("status"));
    QCOMPARE(a.snacks().text(), QStringLiteral("Two-factor authentication disabled"));
    // Joining the two strings checks at once that both inputs were cleared.
    QCOMPARE(s->property("password").toString() + s->property("disableCode").toString(), QString());
  }

  // The state is destroyed while its request is under way. The reply is held back 100 ms and the
  // wait is 200 ms, so the reply falls due after the state is gone and must not touch it.
  void aClosedPageTakesNoAnswer() {
    AuthScreens a;
    a.backend.on("GET", "/auth/2fa/status", FakeBackend::json(200, {{"success", true}, {"data", {{"enabled", true}}}}, 100));
    auto s = a.make<TwoFactorScreenState>();
    s->load();
    s.reset();
    QTest::qWait(200);  // the answer arrives for no page
    QCOMPARE(a.backend.count(), 1);
  }
};

// The clipboard needs a GUI application, which this macro creates. The .moc include is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestTwoFactor)
#include "tst_two_factor.moc"
