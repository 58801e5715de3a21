/*
 * Drives AuthRepository against a fake server and checks both directions: the method, path and
 * exact body each call sends, and what it makes of the replies. Table rows hold a call as a
 * function, which one shared test runs on a fresh backend, container and repository. The static
 * readers for login and two-factor status are fed JSON directly, with no server, and malformed
 * data must raise DataError. The sign-up test covers multipart forms and the values used when a
 * reply leaves fields out.
 */
#include "core/api/data_error.h"
#include "core/auth/auth_repository.h"
#include "fake_backend.h"
#include "test_container.h"

#include <QtTest>

#include <functional>

using Call = std::function<QCoro::Task<>(AuthRepository &)>;
// Lets a Call be stored in a test data column and fetched back; the macro has to stand at global
// scope, before the first use of the type as a column.
Q_DECLARE_METATYPE(Call)

namespace {
// Awaits a task and drops its result, so that calls with different result types fit the one Call
// signature. The task is taken by value, which keeps it alive in this coroutine's frame until it
// ends; an exception from it passes on to the caller.
template <class T> QCoro::Task<> discard(QCoro::Task<T> task) { co_await task; }
inline QCoro::Task<> discard(QCoro::Task<> task) { co_await task; }

// Shared by the reply in bodies() and the login rows; its id is the "u1" that those rows expect at
// the end of "success t1 u1".
const Json user = {{"id", "u1"}, {"name", "Ann"}, {"email", "ann@x"}, {"role", "ADMIN"}};

// Flattens an outcome to one line, so a table can compare the kind and its main fields together: a
// token "t1" for user "u1" gives "success t1 u1". The last line takes whatever is left as
// two-factor, and std::get throws if that does not hold.
QString kindOf(const LoginOutcome &o) {
  if (const auto *s = std::get_if<LoginSuccess>(&o)) return "success " + s->token + " " + s->user.id;
  if (const auto *d = std::get_if<LoginNeedsDeviceVerification>(&o)) return "device " + d->email;
  return "totp " + std::get<LoginNeedsTotp>(o).email;
}
}  // namespace

class TestAuthRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Bodies are compared as text, so the order of the keys in each row is part of what is checked.
  // An empty body column means that the request carries none.
  void bodies_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::newRow("login") << Call([](AuthRepository &r) { return discard(r.login("a@x", "pw", "shop", "dev")); }) << "POST"
                           << "/auth/login"
                           << R"({"email":"a@x","password":"pw","context":"shop","deviceId":"dev"})";
    QTest::newRow("verify device") << Call([](AuthRepository &r) { return discard(r.verifyDeviceLogin("a@x", "123456", "dev")); }) << "POST"
                                   << "/auth/login/verify-device"
                                   << R"({"email":"a@x","code":"123456","deviceId":"dev"})";
    QTest::newRow("verify totp") << Call([](AuthRepository &r) { return discard(r.verifyTotpLogin("a@x", "654321", "dev")); }) << "POST"
                                 << "/auth/login/verify-totp"
                                 << R"({"email":"a@x","code":"654321","deviceId":"dev"})";
    QTest::newRow("me") << Call([](AuthRepository &r) { return discard(r.me()); }) << "GET"
                        << "/auth/me"
                        << "";
    // Without a current PIN the key is left out altogether, not sent as null.
    QTest::newRow("set pin without current") << Call([](AuthRepository &r) { return r.setPin("1234", "1234", std::nullopt); }) << "PUT"
                                             << "/auth/set-pin"
                                             << R"({"pin":"1234","confirmPin":"1234"})";
    QTest::newRow("set pin with current") << Call([](AuthRepository &r) { return r.setPin("1234", "1234", QStringLiteral("0000")); })
                                          << "PUT"
                                          << "/auth/set-pin"
                                          << R"({"pin":"1234","confirmPin":"1234","currentPin":"0000"})";
    QTest::newRow("change password") << Call([](AuthRepository &r) { return r.changePassword("old", "new"); }) << "PUT"
                                     << "/auth/change-password"
                                     << R"({"currentPassword":"old","newPassword":"new"})";
    QTest::newRow("forgot") << Call([](AuthRepository &r) { return r.requestPasswordReset("a@x", "business"); }) << "POST"
                            << "/auth/forgot-password"
                            << R"({"email":"a@x","context":"business"})";
    QTest::newRow("reset") << Call([](AuthRepository &r) { return r.resetPassword("a@x", "1", "n", "shop"); }) << "POST"
                           << "/auth/reset-password"
                           << R"({"email":"a@x","code":"1","newPassword":"n","context":"shop"})";
    QTest::newRow("signup otp") << Call([](AuthRepository &r) { return r.requestSignupOtp("a@x"); }) << "POST"
                                << "/auth/signup/request-otp"
                                << R"({"email":"a@x"})";
    QTest::newRow("check otp") << Call([](AuthRepository &r) { return r.checkSignupOtp("a@x", "9"); }) << "POST"
                               << "/auth/signup/check-otp"
                               << R"({"email":"a@x","code":"9"})";
    // The body is the two characters {}, unlike the GET rows, where nothing is sent.
    QTest::newRow("2fa setup is an empty object") << Call([](AuthRepository &r) { return discard(r.setupTotp()); }) << "POST"
                                                  << "/auth/2fa/setup"
                                                  << "{}";
    QTest::newRow("2fa enable") << Call([](AuthRepository &r) { return discard(r.enableTotp("111")); }) << "POST"
                                << "/auth/2fa/enable"
                                << R"({"code":"111"})";
    QTest::newRow("2fa status") << Call([](AuthRepository &r) { return discard(r.totpStatus()); }) << "GET"
                                << "/auth/2fa/status"
                                << "";
    // The call takes the code first, but the body must start with the password.
    QTest::newRow("2fa disable: password first") << Call([](AuthRepository &r) { return r.disableTotp("222", "pw"); }) << "POST"
                                                 << "/auth/2fa/disable"
                                                 << R"({"password":"pw","code":"222"})";
  }
  void bodies() {
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    FakeBackend backend;
    // one reply that every reader accepts
    backend.on(method.toStdString(), path.toStdString(),
               FakeBackend::data({{"token", "t"},
                                  {"user", user},
                                  {"id", "u1"},
                                  {"name", "Ann"},
                                  {"email", "ann@x"},
                                  {"secret", "S"},
                                  {"otpauthUrl", "otpauth://x"},
                                  {"backupCodes", Json::array()}}));
    TestContainer t(backend.serverBase());
    AuthRepository repo(t.api());
    run(call(repo));
    // Exactly one request, so last() below can only be the one this row's call made.
    QCOMPARE(backend.count(), 1);
    QCOMPARE(QString::fromStdString(backend.last().method), method);
    QCOMPARE(QString::fromStdString(backend.last().path), path);
    QCOMPARE(QString::fromStdString(backend.last().body), body);
  }

  // A reply with HTTP status 200 still counts as refused when success is false, and the server's
  // own message must reach the exception. If nothing is thrown, message stays empty and the
  // comparison fails.
  void refusalsRaise() {
    FakeBackend backend;
    backend.onJson("PUT", "/auth/change-password", 200, {{"success", false}, {"message", "Current password is wrong"}});
    TestContainer t(backend.serverBase());
    AuthRepository repo(t.api());
    QString message;
    try {
      run(repo.changePassword("a", "b"));
    } catch (const ApiException &e) {
      message = e.message;
    }
    QCOMPARE(message, QStringLiteral("Current password is wrong"));
  }

  void loginReading_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("outcome");  // "" = a DataError
    const std::string u = user.dump();
    QTest::newRow("success") << QString::fromStdString(R"({"token":"t1","user":)" + u + "}") << "success t1 u1";
    QTest::newRow("both flags: two-factor wins") << R"({"requiresTotp":true,"requiresDeviceVerification":true,"email":"a@x"})"
                                                 << "totp a@x";
    QTest::newRow("device") << R"({"requiresDeviceVerification":true,"email":"a@x"})"
                            << "device a@x";
    // Only the JSON value true sets the flag, so the text "true" is passed over and the token and
    // user are read as a plain login.
    QTest::newRow("flag as text does not count")
        << QString::fromStdString(R"({"requiresTotp":"true","email":"a@x","token":"t2","user":)" + u + "}") << "success t2 u1";
    QTest::newRow("totp without an e-mail text") << R"({"requiresTotp":true,"email":5})"
                                                 << "";
    QTest::newRow("no token") << QString::fromStdString(R"({"user":)" + u + "}") << "";
    QTest::newRow("token not a text") << QString::fromStdString(R"({"token":12,"user":)" + u + "}") << "";
    QTest::newRow("user not an object") << R"({"token":"t","user":"u1"})"
                                        << "";
    QTest::newRow("user without id") << R"({"token":"t","user":{"name":"A","email":"a@x"}})"
                                     << "";
  }
  void loginReading() {
    QFETCH(QString, data);
    QFETCH(QString, outcome);
    const Json d = Json::parse(data.toStdString());
    // These rows have no outcome to compare, so the test ends once the error is seen.
    if (outcome.isEmpty()) {
      QVERIFY_THROWS_EXCEPTION(DataError, AuthRepository::readLogin(d));
      return;
    }
    QCOMPARE(kindOf(AuthRepository::readLogin(d)), outcome);
  }

  void totpStatusReading_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("left");  // -1 = a DataError
    QTest::newRow("decimal count") << R"({"enabled":true,"backupCodesRemaining":7.0})" << true << 7;
    // The fraction is dropped, not rounded: 3.9 gives 3, where rounding would give 4.
    QTest::newRow("cut to whole") << R"({"enabled":true,"backupCodesRemaining":3.9})" << true << 3;
    QTest::newRow("absent") << R"({"enabled":true})" << true << 0;
    QTest::newRow("null") << R"({"enabled":false,"backupCodesRemaining":null})" << false << 0;
    QTest::newRow("enabled as text is off") << R"({"enabled":"true","backupCodesRemaining":2})" << false << 2;
    // An absent or null count reads as 0, but a count of the wrong type is an error, even if its
    // text is a number.
    QTest::newRow("count as text") << R"({"enabled":true,"backupCodesRemaining":"7"})" << true << -1;
  }
  void totpStatusReading() {
    QFETCH(QString, data);
    QFETCH(bool, enabled);
    QFETCH(int, left);
    const Json d = Json::parse(data.toStdString());
    if (left < 0) {
      QVERIFY_THROWS_EXCEPTION(DataError, AuthRepository::readTotpStatus(d));
      return;
    }
    const TotpStatus s = AuthRepository::readTotpStatus(d);
    QCOMPARE(s.enabled, enabled);
    QCOMPARE(s.backupCodesRemaining, left);
  }

  void backupCodesAndSetup() {
    FakeBackend backend;
    // Codes may arrive as numbers: 22 must come back as the text "22".
    backend.onData("POST", "/auth/2fa/enable", {{"backupCodes", {"a1", 22}}});
    // There is a secret but no otpauthUrl, which setupTotp must refuse.
    backend.onData("POST", "/auth/2fa/setup", {{"secret", "S"}});
    TestContainer t(backend.serverBase());
    AuthRepository repo(t.api());
    QCOMPARE(run(repo.enableTotp("1")), QStringList({"a1", "22"}));
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.setupTotp()));
    // The same route is registered again, so the next enableTotp reads codes that are a bare text
    // instead of a list.
    backend.onData("POST", "/auth/2fa/enable", {{"backupCodes", "a1"}});
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.enableTotp("1")));
  }

  void signups() {
    FakeBackend backend;
    // The reply is empty, so the organisation name and e-mail checked below can only come from the
    // arguments of the call.
    backend.onData("POST", "/auth/signup/verify", Json::object());
    // Has no payId, which must read as an empty text. Its e-mail differs from the one submitted,
    // to show that the reply's k@x wins over s@x.
    backend.onData("POST", "/auth/signup/shop/verify", {{"shopName", "Konyo"}, {"email", "k@x"}});
    TestContainer t(backend.serverBase());
    AuthRepository repo(t.api());

    // The final std::nullopt must add no part at all, which leaves the five names listed below.
    const SignupResult org = run(repo.verifySignup("a@x", "1", "Nile", "Ann", "pw", std::nullopt));
    QCOMPARE(org.organizationName, QStringLiteral("Nile"));
    QCOMPARE(org.email, QStringLiteral("a@x"));
    FakeBackend::Request r = backend.last();
    QVERIFY(QString::fromStdString(r.header("Content-Type")).startsWith("multipart/form-data"));
    QStringList names;
    for (const auto &[k, part] : r.parts) {
      names << QString::fromStdString(k);
      // A part with a filename would be a file upload; these are plain form fields.
      QVERIFY(part.filename.empty());
    }
    // Sorted so that the check does not depend on the order of the parts.
    names.sort();
    QCOMPARE(names, QStringList({"businessName", "code", "email", "ownerName", "password"}));

    QTemporaryDir dir;
    // The space in the name must survive the multipart header. The directory is deleted when dir
    // goes out of scope, so dir has to outlive the upload.
    const QString logo = dir.filePath("my logo.png");
    QFile f(logo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("PNG");
    // Writes the buffered bytes to disk; before this, the upload could find the file still empty.
    f.close();
    const ShopSignupResult shop = run(repo.verifyShopSignup("s@x", "2", "Shop", "Kuol", "+211", "pw", logo));
    QCOMPARE(shop.shopName, QStringLiteral("Konyo"));
    QCOMPARE(shop.payId, QString());
    QCOMPARE(shop.email, QStringLiteral("k@x"));
    r = backend.last();
    QCOMPARE(r.parts.count("phone"), size_t(1));
    QCOMPARE(r.parts.find("logo")->second.filename, std::string("my logo.png"));
    QCOMPARE(r.parts.find("logo")->second.content, std::string("PNG"));
  }
};

QTEST_GUILESS_MAIN(TestAuthRepository)
#include "tst_auth_repository.moc"
