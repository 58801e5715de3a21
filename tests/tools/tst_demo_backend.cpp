// The demo backend that `scripts/run --demo` starts: every role signs in, every feature's list
// answers in the envelope the client reads, sessions and roles are checked, and bad input is refused
// without bringing the server down.
//! ctest-timeout: 120

#include "demo_backend_process.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QtTest>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// One HTTP answer. Status 0 with a null body means that no response came, so a comparison with a
// real code fails.
struct Reply {
  int status = 0;
  Json body;
};

}  // namespace

// All tests talk to one server process, started once, so what a test changes there stays for the
// tests after it.
class TestDemoBackend : public QObject {
  Q_OBJECT

  DemoBackendProcess backend;
  // Null until initTestCase(), because the port is known only once the backend has started.
  std::unique_ptr<httplib::Client> http;

  // Sends one request under /api, so callers leave that prefix out. Any method other than GET or
  // PUT goes out as a POST, and a GET drops the body. An empty token leaves out the Authorization
  // header, which makes the call anonymous.
  Reply send(const std::string &method, const std::string &path, const std::string &token = {}, const std::string &body = {}) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result r = method == "GET"   ? http->Get(("/api" + path).c_str(), headers)
                        : method == "PUT" ? http->Put(("/api" + path).c_str(), headers, body, "application/json")
                                          : http->Post(("/api" + path).c_str(), headers, body, "application/json");
    // The result must be tested before it is dereferenced: it holds no response after a failed
    // connection or a time-out.
    if (!r) return {};
    // With exceptions turned off, a body that is not JSON becomes a discarded value instead of
    // throwing out of the test.
    return {r->status, Json::parse(r->body, nullptr, false)};
  }

  // Signs in with the password the demo accounts share and returns the session token. A refusal,
  // or a 200 whose data holds no token, gives an empty string, so callers can test for that alone.
  std::string signIn(const std::string &email, const std::string &context) {
    const Json b = {{"email", email}, {"password", "Demo@1234"}, {"context", context}, {"deviceId", "test-device"}};
    const Reply r = send("POST", "/auth/login", {}, b.dump());
    if (r.status != 200 || !r.body.is_object() || !r.body["data"].contains("token")) return {};
    return r.body["data"]["token"].get<std::string>();
  }

private Q_SLOTS:
  void initTestCase() {
    const int port = backend.start();
    QVERIFY2(port > 0, qPrintable(backend.error()));
    http = std::make_unique<httplib::Client>("127.0.0.1", port);
    // A reply may take ten seconds; after that send() reports status 0.
    http->set_read_timeout(10, 0);
  }

  // Each row pairs an account with the door it belongs to and the role the server must report for
  // it.
  void eachRoleSignsInThroughItsDoor_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("role");
    QTest::newRow("platform") << "super@zarvo.demo"
                              << "business"
                              << "SUPER_ADMIN";
    QTest::newRow("administrator") << "admin@zarvo.demo"
                                   << "business"
                                   << "ADMIN";
    QTest::newRow("manager") << "manager@zarvo.demo"
                             << "business"
                             << "MANAGER";
    // The email column holds a phone number here, and signIn() sends it unchanged in the "email"
    // field.
    QTest::newRow("teller by phone") << "+211921100201"
                                     << "business"
                                     << "AGENT";
    QTest::newRow("shop") << "shop@zarvo.demo"
                          << "shop"
                          << "COMPANY";
  }
  // Signs in, asks the server who the token belongs to, then tries the same credentials at the
  // opposite door.
  void eachRoleSignsInThroughItsDoor() {
    QFETCH(QString, email);
    QFETCH(QString, context);
    QFETCH(QString, role);
    const std::string token = signIn(email.toStdString(), context.toStdString());
    QVERIFY(!token.empty());
    const Reply me = send("GET", "/auth/me", token);
    QCOMPARE(me.status, 200);
    // The empty default turns a missing role into a plain mismatch.
    QCOMPARE(QString::fromStdString(me.body["data"].value("role", "")), role);
    QVERIFY(me.body["data"].contains("email"));  // the client's user record requires it
    QVERIFY(!me.body["data"].contains("password") && !me.body["data"].contains("pin"));
    // The other door refuses the account.
    const Json wrong = {{"email", email.toStdString()},
                        {"password", "Demo@1234"},
                        {"context", context == "shop" ? "business" : "shop"},
                        {"deviceId", "test-device"}};
    // The password is right and only the context is wrong, hence 403 and not 401.
    QCOMPARE(send("POST", "/auth/login", {}, wrong.dump()).status, 403);
  }

  // For the paged rows atLeast equals the limit in the path, so the first page must be full:
  // transfers ask for limit=20 and expect 20 items. For the others it is a lower bound on the
  // whole list.
  void everyFeatureListsInTheEnvelope_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("listKey");  // empty: the data part is the list itself
    QTest::addColumn<int>("atLeast");
    QTest::newRow("branches") << "/branches"
                              << "admin@zarvo.demo"
                              << "" << 8;
    QTest::newRow("supplies") << "/branches/supplies"
                              << "manager@zarvo.demo"
                              << "" << 5;
    QTest::newRow("expenses") << "/branches/br-juba/expenses"
                              << "manager@zarvo.demo"
                              << "" << 5;
    QTest::newRow("transfers") << "/transactions?page=1&limit=20&view=sending"
                               << "admin@zarvo.demo"
                               << "transactions" << 20;
    QTest::newRow("staff") << "/agents"
                           << "admin@zarvo.demo"
                           << "" << 15;
    QTest::newRow("kyc links") << "/kyc/links?page=1&limit=50"
                               << "super@zarvo.demo"
                               << "links" << 50;
    QTest::newRow("customers") << "/customers?page=1&limit=50"
                               << "super@zarvo.demo"
                               << "customers" << 50;
    QTest::newRow("fraud alerts") << "/fraud-alerts?page=1&limit=50"
                                  << "admin@zarvo.demo"
                                  << "alerts" << 50;
    QTest::newRow("audit log") << "/audit-logs?page=1&limit=50"
                               << "manager@zarvo.demo"
                               << "logs" << 50;
    QTest::newRow("organizations") << "/organizations"
                                   << "super@zarvo.demo"
                                   << "" << 6;
    QTest::newRow("shops") << "/organizations/shops"
                           << "super@zarvo.demo"
                           << "" << 6;
    QTest::newRow("integrations") << "/merchants/integrations/available"
                                  << "super@zarvo.demo"
                                  << "" << 2;
    QTest::newRow("merchants") << "/merchants"
                               << "admin@zarvo.demo"
                               << "" << 5;
  }
  // Requests each path twice, with a session and without one, and checks the envelope both times.
  void everyFeatureListsInTheEnvelope() {
    QFETCH(QString, path);
    QFETCH(QString, email);
    QFETCH(QString, listKey);
    QFETCH(int, atLeast);
    const std::string token = signIn(email.toStdString(), "business");
    QVERIFY(!token.empty());
    const Reply r = send("GET", path.toStdString(), token);
    QCOMPARE(r.status, 200);
    // The default is the opposite of what is expected, so a reply without the flag fails; the
    // anonymous check below does the same with true.
    QCOMPARE(r.body.value("success", false), true);
    const Json &data = r.body["data"];
    // Both branches are const references into r.body, so nothing is copied and the lookup cannot
    // insert a missing key.
    const Json &items = listKey.isEmpty() ? data : data[listKey.toStdString()];
    QVERIFY(items.is_array());
    QVERIFY2(static_cast<int>(items.size()) >= atLeast, qPrintable(QString::number(items.size())));
    for (const auto &item : items) QVERIFY(item.contains("id") || item.contains("key"));
    // A paged list must also report its page count. At least 2 pages shows that the limit really
    // cut the list.
    if (!listKey.isEmpty()) QVERIFY(data["pages"].is_number_integer() && data["pages"].get<int>() >= 2);

    // Without a token the same path must answer 401, still in the envelope and with a message to
    // show.
    const Reply anonymous = send("GET", path.toStdString());
    QCOMPARE(anonymous.status, 401);
    QCOMPARE(anonymous.body.value("success", true), false);
    QVERIFY(anonymous.body["message"].is_string());
  }

  // Both sessions are valid, so the refusals must be 403. If a sign-in had failed, its empty token
  // would send no header and bring 401 instead.
  void rolesOutsideAFeatureAreRefused() {
    const std::string shop = signIn("shop@zarvo.demo", "shop"), agent = signIn("agent@zarvo.demo", "business");
    for (const char *path : {"/branches", "/transactions?page=1&limit=20&view=sending", "/agents", "/audit-logs", "/merchants",
                             "/merchants/sh-01/withdrawal-requests"})
      QCOMPARE(send("GET", path, shop).status, 403);
    for (const char *path : {"/organizations", "/kyc/links", "/customers", "/fraud-alerts", "/agents"})
      QCOMPARE(send("GET", path, agent).status, 403);
    // The shop's token still works on a path open to it, so the refusals above come from the role
    // and not from a dead session.
    QCOMPARE(send("GET", "/messages/unread-count", shop).body["data"]["count"].is_number_integer(), true);
  }

  void theDocumentedCodesCompleteTheSignInSteps() {
    // The same login body is sent again after the code step, so that only the server's memory of
    // the device can change the answer.
    const Json device = {{"email", "device@zarvo.demo"}, {"password", "Demo@1234"}, {"context", "business"}, {"deviceId", "new-pc"}};
    Reply r = send("POST", "/auth/login", {}, device.dump());
    QCOMPARE(r.body["data"].value("requiresDeviceVerification", false), true);
    // A wrong code is tried first. It must not use up the pending step, because the right code
    // follows without a new login.
    QCOMPARE(send("POST", "/auth/login/verify-device", {},
                  Json{{"email", "device@zarvo.demo"}, {"code", "000000"}, {"deviceId", "new-pc"}}.dump())
                 .status,
             400);
    r = send("POST", "/auth/login/verify-device", {},
             Json{{"email", "device@zarvo.demo"}, {"code", "246810"}, {"deviceId", "new-pc"}}.dump());
    QVERIFY(r.body["data"]["token"].is_string());
    QVERIFY(r.body["data"]["user"].is_object());
    // The device is known from now on.
    QVERIFY(send("POST", "/auth/login", {}, device.dump()).body["data"].contains("token"));

    // This account is asked for an authenticator code instead of a device code, and its token
    // likewise comes only from the second call.
    const Json totp = {{"email", "shop.totp@zarvo.demo"}, {"password", "Demo@1234"}, {"context", "shop"}, {"deviceId", "new-pc"}};
    QCOMPARE(send("POST", "/auth/login", {}, totp.dump()).body["data"].value("requiresTotp", false), true);
    r = send("POST", "/auth/login/verify-totp", {},
             Json{{"email", "shop.totp@zarvo.demo"}, {"code", "135790"}, {"deviceId", "new-pc"}}.dump());
    QVERIFY(r.body["data"]["token"].is_string());
    // A code step without its password step is refused.
    QCOMPARE(send("POST", "/auth/login/verify-totp", {}, Json{{"email", "totp@zarvo.demo"}, {"code", "135790"}}.dump()).status, 400);
  }

  // The shop held for both steps: the password change lifts the first hold, the first PIN the second.
  void theHeldShopIsReleasedStepByStep() {
    // This one token serves the whole test, so the session has to survive the password change.
    const std::string token = signIn("held@zarvo.demo", "shop");
    QVERIFY(!token.empty());
    // Asks the server anew on each call. A missing flag reads as false, so the first comparison
    // with two trues also proves that both fields are sent.
    auto flags = [&] {
      const Json me = send("GET", "/auth/me", token).body["data"];
      return std::make_pair(me.value("mustChangePassword", false), me.value("mustSetPin", false));
    };
    QCOMPARE(flags(), std::make_pair(true, true));
    // The new password stays on the shared server while signIn() keeps sending the old one, so
    // another test should not rely on this account.
    const Json change = {{"currentPassword", "Demo@1234"}, {"newPassword", "Tailor#2026"}};
    QCOMPARE(send("PUT", "/auth/change-password", token, change.dump()).status, 200);
    QCOMPARE(flags(), std::make_pair(false, true));
    QCOMPARE(send("PUT", "/auth/set-pin", token, Json{{"pin", "2580"}, {"confirmPin", "2580"}}.dump()).status, 200);
    QCOMPARE(flags(), std::make_pair(false, false));
  }

  void actionsChangeTheData() {
    const std::string manager = signIn("manager@zarvo.demo", "business");
    // The request names only the receiving branch. The sender, checked below as Juba Main, is
    // filled in by the server.
    const Json request = {{"toBranchId", "br-bor"}, {"amount", 123456.0}, {"currency", "SSP"}, {"notes", "test float"}};
    QCOMPARE(send("POST", "/branches/supplies", manager, request.dump()).status, 200);
    const Reply list = send("GET", "/branches/supplies", manager);
    // The new supply is expected at the head of the list, and its note tells it from those already
    // there.
    const Json &first = list.body["data"][0];
    QCOMPARE(first.value("notes", ""), std::string("test float"));
    QCOMPARE(first.value("status", ""), std::string("PENDING"));
    QCOMPARE(first.value("fromBranchName", ""), std::string("Juba Main"));
    // Only the receiving branch decides; the sender may cancel.
    const std::string id = first["id"].get<std::string>();
    // Confirming is tried while the supply is still pending, so the 403 is about who asks and not
    // about its state.
    QCOMPARE(send("PUT", "/branches/supplies/" + id + "/confirm", manager).status, 403);
    QCOMPARE(send("PUT", "/branches/supplies/" + id + "/cancel", manager).status, 200);
    // The first cancel settled the supply, so repeating it is a bad request.
    QCOMPARE(send("PUT", "/branches/supplies/" + id + "/cancel", manager).status, 400);
  }

  // Posts 4 bodies to 11 targets, 44 requests in all, plus two PUTs for each body, then checks
  // that the server still answers.
  void badInputIsRefusedAndTheServerStaysUp() {
    const std::string admin = signIn("admin@zarvo.demo", "business"), manager = signIn("manager@zarvo.demo", "business");
    // In order: broken JSON, an array and a null where an object belongs, and an object whose
    // fields have the wrong types.
    const std::string bodies[] = {"[1,2", "[]", "null", R"({"amount":"lots","name":5,"currency":7,"isActive":"yes","pin":1234})"};
    // Each target that needs a session is paired with a signed-in role, so the body is what gets
    // refused; the /auth paths are called without a token.
    const std::pair<const char *, std::string> targets[] = {{"/branches", admin},
                                                            {"/branches/br-juba/opening-balance", admin},
                                                            {"/agents", admin},
                                                            {"/transactions", manager},
                                                            {"/branches/supplies", manager},
                                                            {"/branches/br-juba/expenses", manager},
                                                            {"/auth/login", {}},
                                                            {"/auth/signup/request-otp", {}},
                                                            {"/auth/login/verify-totp", {}},
                                                            {"/merchants/sh-01/payments", manager},
                                                            {"/merchants/withdrawal-requests/KX7Q2M/redeem", manager}};
    for (const auto &b : bodies) {
      for (const auto &[path, token] : targets) {
        const Reply r = send("POST", path, token, b);
        // A 403, 404 or 500 fails here, as does status 0 from a lost connection. The message gives
        // path, body and code, since one check covers every pair.
        QVERIFY2(r.status == 400 || r.status == 401, qPrintable(QString("%1 %2 -> %3").arg(path, b.c_str()).arg(r.status)));
        QCOMPARE(r.body.value("success", true), false);
        QVERIFY(r.body["message"].is_string());
      }
      // This update may be accepted or refused; a code of 500 or above fails it.
      QCOMPARE(send("PUT", "/branches/br-juba", admin, b).status < 500, true);
      QCOMPARE(send("PUT", "/auth/set-pin", manager, b).status, 400);
    }
    // An unknown view and a date written day first are refused, while unusable paging numbers are
    // tolerated and still answer 200.
    QCOMPARE(send("GET", "/transactions?view=sideways", admin).status, 400);
    QCOMPARE(send("GET", "/transactions?view=sending&startDate=15/12/2026", admin).status, 400);
    QCOMPARE(send("GET", "/transactions?view=sending&page=-4&limit=zillion", admin).status, 200);
    // A running process could still be stuck, so a normal request follows as well.
    QVERIFY(backend.running());
    QCOMPARE(send("GET", "/branches", admin).status, 200);
  }
};

// Needs no GUI application, as the test only drives a process and HTTP calls.
QTEST_GUILESS_MAIN(TestDemoBackend)
#include "tst_demo_backend.moc"
