/*
 * Runs each repository operation against a fake HTTP server and compares what the server recorded,
 * or what the reply was turned into, with the expected values. One data table covers the wire
 * format of the operations, and separate cases cover the decoded email query, the multipart logo
 * upload, and well-formed and malformed replies. Each test builds its own backend first, then a
 * container on the backend's base address, then the repository on the container's API client.
 * run() takes the returned coroutine and hands back its result or its exception, so the checks
 * read as plain sequential code.
 */
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/organizations/organizations_repository.h"
#include "test_container.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Call = std::function<QCoro::Task<>(OrganizationsRepository &)>;
using Repo = OrganizationsRepository;

// Gives operations that return a value the same Task<> type as those that return none, so that
// both fit into Call. Only the value is dropped: an exception from the inner task still passes
// through co_await and fails the row.
template <class T> QCoro::Task<> awaitAndDrop(QCoro::Task<T> task) { co_await task; }

}  // namespace

// Needed for Call to be a QTest column type. It has to stand outside the anonymous namespace,
// because the macro specializes a Qt template.
Q_DECLARE_METATYPE(Call)

class TestOrganizationsRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // What goes on the wire for every operation; "-" stands for no body at all.
  void requests_data() {
    // Rows stream their values in exactly this column order and must match these types. QFETCH
    // then finds them by the names given here.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("body");

    QTest::newRow("list") << Call([](Repo &r) { return awaitAndDrop(r.list()); }) << "GET"
                          << "/api/organizations"
                          << "-";
    QTest::newRow("delete") << Call([](Repo &r) { return r.remove("o1"); }) << "DELETE"
                            << "/api/organizations/o1"
                            << "-";
    QTest::newRow("toggle active") << Call([](Repo &r) { return r.toggleActive("o1"); }) << "PUT"
                                   << "/api/organizations/o1/toggle-active"
                                   << "-";
    QTest::newRow("toggle verified") << Call([](Repo &r) { return r.toggleVerified("o1"); }) << "PUT"
                                     << "/api/organizations/o1/verify"
                                     << "-";
    // Without a reason the key is left out of the body altogether; it is not sent as null.
    QTest::newRow("approve") << Call([](Repo &r) { return r.decide("o1", "APPROVE"); }) << "PUT"
                             << "/api/organizations/o1/decide"
                             << R"({"decision":"APPROVE"})";
    QTest::newRow("reject with reason") << Call([](Repo &r) { return r.decide("o1", "REJECT", QString("No licence")); }) << "PUT"
                                        << "/api/organizations/o1/decide"
                                        << R"({"decision":"REJECT","reason":"No licence"})";
    QTest::newRow("shops") << Call([](Repo &r) { return awaitAndDrop(r.listShops()); }) << "GET"
                           << "/api/organizations/shops"
                           << "-";
    QTest::newRow("delete shop") << Call([](Repo &r) { return r.deleteShop("s1"); }) << "DELETE"
                                 << "/api/organizations/shops/s1"
                                 << "-";
    QTest::newRow("toggle shop active") << Call([](Repo &r) { return r.toggleShopActive("s1"); }) << "PUT"
                                        << "/api/organizations/shops/s1/toggle-active"
                                        << "-";
    QTest::newRow("toggle shop verified") << Call([](Repo &r) { return r.toggleShopVerified("s1"); }) << "PUT"
                                          << "/api/organizations/shops/s1/verify"
                                          << "-";
    QTest::newRow("toggle withdrawals") << Call([](Repo &r) { return r.toggleShopWithdrawalsSuspended("s1"); }) << "PUT"
                                        << "/api/organizations/shops/s1/suspend-withdrawals"
                                        << "-";
    // The body is compared as text, so key order and number format count. The integer 1501 has to
    // go out as 1501.0, and the reason comes last in the body although the call takes it before
    // the amount.
    QTest::newRow("hold with reason") << Call([](Repo &r) { return r.setShopWithdrawalHold("s1", "USD", QString("Dispute"), 1501); })
                                      << "PUT"
                                      << "/api/organizations/shops/s1/hold"
                                      << R"({"currency":"USD","amount":1501.0,"reason":"Dispute"})";
    // An amount of zero is a value of its own and is still sent, as 0.0; only the absent reason
    // loses its key.
    QTest::newRow("hold of zero, no reason") << Call([](Repo &r) { return r.setShopWithdrawalHold("s1", "SSP", std::nullopt, 0); }) << "PUT"
                                             << "/api/organizations/shops/s1/hold"
                                             << R"({"currency":"SSP","amount":0.0})";
    QTest::newRow("integrations") << Call([](Repo &r) { return awaitAndDrop(r.listIntegrations()); }) << "GET"
                                  << "/api/merchants/integrations/available"
                                  << "-";
    QTest::newRow("integration chosen") << Call([](Repo &r) { return r.setShopIntegration("s1", QString("nile_water")); }) << "PUT"
                                        << "/api/merchants/s1/integration"
                                        << R"({"integrationKey":"nile_water"})";
    // Here an absent value is sent as an explicit null, unlike the reason of a hold or a decision,
    // whose key disappears.
    QTest::newRow("ordinary business") << Call([](Repo &r) { return r.setShopIntegration("s1", std::nullopt); }) << "PUT"
                                       << "/api/merchants/s1/integration"
                                       << R"({"integrationKey":null})";
    // A bare plus in a query is commonly read as a space, so it has to travel as %2B; the at sign
    // becomes %40.
    QTest::newRow("lookup, plus sign kept") << Call([](Repo &r) { return awaitAndDrop(r.lookupUserByEmail("a+b@x.com")); }) << "GET"
                                            << "/api/organizations/users/lookup?email=a%2Bb%40x.com"
                                            << "-";
    QTest::newRow("disable two-factor") << Call([](Repo &r) { return r.disableUserTotp("u1"); }) << "PUT"
                                        << "/api/organizations/users/u1/disable-2fa"
                                        << "-";
    // Unescaped, the slashes would split the id and the dot segments could resolve to /shops/b,
    // another shop. With %2F the dots are harmless and may stay as they are.
    QTest::newRow("id with a slash stays one segment") << Call([](Repo &r) { return r.deleteShop("a/../b"); }) << "DELETE"
                                                       << "/api/organizations/shops/a%2F..%2Fb"
                                                       << "-";
  }
  void requests() {
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, body);
    FakeBackend backend;
    // One handler serves all rows with the least that each kind of call can read: an object with
    // an id for the lookup, an empty list for the other GETs, null data for PUT and DELETE. Paths
    // here lack the /api prefix that the compared targets have.
    const FakeBackend::Handler answer = [](const FakeBackend::Request &req) {
      if (req.path == "/organizations/users/lookup") return FakeBackend::data({{"id", "u1"}});
      return FakeBackend::data(req.method == "GET" ? Json::array() : Json(nullptr));
    };
    // Registers all 48 pairs of 3 methods and 16 paths, so a call with the wrong method still gets
    // an answer and shows up as a clear mismatch in the comparisons below. A new row with a new
    // path needs that path added here, in its decoded form, like "a/../b".
    for (const char *m : {"GET", "PUT", "DELETE"})
      for (const char *p :
           {"/organizations", "/organizations/o1", "/organizations/o1/toggle-active", "/organizations/o1/verify",
            "/organizations/o1/decide", "/organizations/shops", "/organizations/shops/s1", "/organizations/shops/s1/toggle-active",
            "/organizations/shops/s1/verify", "/organizations/shops/s1/suspend-withdrawals", "/organizations/shops/s1/hold",
            "/merchants/integrations/available", "/merchants/s1/integration", "/organizations/users/lookup",
            "/organizations/users/u1/disable-2fa", "/organizations/shops/a/../b"})
        backend.on(m, p, answer);
    TestContainer t(backend.serverBase());
    Repo repo(t.api());
    run(call(repo));
    // Rules out repeated or extra calls, and makes sure that last() is the request meant.
    QCOMPARE(backend.count(), 1);
    const auto req = backend.last();
    QCOMPARE(QString::fromStdString(req.method), method);
    QCOMPARE(QString::fromStdString(req.target), target);
    if (body == "-") {
      QCOMPARE(req.body, std::string());
      // header() gives an empty string when the header is absent, which is mapped to "0" here, so
      // both a missing length and an explicit zero count as no body.
      QCOMPARE(req.header("Content-Length").empty() ? std::string("0") : req.header("Content-Length"), std::string("0"));
    } else {
      QCOMPARE(QString::fromStdString(req.body), body);
    }
  }

  void lookupSendsTheAddressIntact() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    Repo repo(t.api());
    backend.onData("GET", "/organizations/users/lookup",
                   {{"id", "u7"}, {"name", "Ayen"}, {"email", "a+b@x.com"}, {"totpEnabled", true}, {"backupCodesRemaining", 3}});
    const auto found = run(repo.lookupUserByEmail("a+b@x.com"));
    // The counterpart of the encoded target in the table above: once the server has decoded the
    // query, the address must be back to exactly what was passed in, with its plus sign.
    QCOMPARE(backend.last().query.find("email")->second, std::string("a+b@x.com"));
    QCOMPARE(found.id, QStringLiteral("u7"));
    QVERIFY(found.totpEnabled);
    QCOMPARE(found.backupCodesRemaining, 3);
  }

  void logoGoesAsTheFilePartAndItsAddressComesBack() {
    QTemporaryDir dir;
    const QString file = dir.filePath("shop front.png");
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // The hex escape ends at P, which is no hex digit, so the first byte is 0x89. That byte
      // cannot start valid UTF-8, so content treated as text on the way would not compare equal
      // below.
      f.write("\x89PNG-bytes");
    }
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    Repo repo(t.api());
    backend.onData("PUT", "/organizations/o1/logo", {{"logoUrl", "/uploads/logos/o1.png"}});
    QCOMPARE(run(repo.uploadLogo("o1", file)), QStringLiteral("/uploads/logos/o1.png"));
    const auto req = backend.last();
    QCOMPARE(req.method, std::string("PUT"));
    QCOMPARE(req.parts.size(), size_t(1));
    const auto &part = req.parts.find("logo")->second;
    QCOMPARE(part.filename, std::string("shop front.png"));
    QCOMPARE(part.content, std::string("\x89PNG-bytes"));

    // The same route is answered anew: first with a number for logoUrl, then with no logoUrl at
    // all. Both must end in DataError instead of an empty or converted address.
    backend.onData("PUT", "/organizations/o1/logo", {{"logoUrl", 12}});
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.uploadLogo("o1", file)));
    backend.onData("PUT", "/organizations/o1/logo", Json::object());
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.uploadLogo("o1", file)));
  }

  void readsListsAndRefusesMalformedReplies() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    Repo repo(t.api());
    // The ids are deliberately out of order, o2 before o1, to show that the repository keeps the
    // server's order. The second record has nothing but an id, so its status below is the default,
    // APPROVED.
    backend.onData("GET", "/organizations", Json::array({{{"id", "o2"}, {"name", "Wau Remit"}}, {{"id", "o1"}}}));
    const auto orgs = run(repo.list());
    QCOMPARE(orgs.size(), 2);
    QCOMPARE(orgs[0].id, QStringLiteral("o2"));
    QCOMPARE(orgs[1].verificationStatus, QStringLiteral("APPROVED"));

    // The holds arrive under a key with an underscore, unlike the other fields, and have to end up
    // in withdrawalHolds.
    backend.onData("GET", "/organizations/shops",
                   Json::array({{{"id", "s1"}, {"withdrawal_holds", Json::array({{{"currency", "USD"}, {"amount", 15}}})}}}));
    const auto shops = run(repo.listShops());
    QCOMPARE(shops.size(), 1);
    QCOMPARE(shops[0].withdrawalHolds.size(), 1);

    backend.onData("GET", "/merchants/integrations/available", Json::array({{{"key", "nile_water"}, {"label", "Nile Water"}}}));
    QCOMPARE(run(repo.listIntegrations())[0].key, QStringLiteral("nile_water"));

    // Three shapes that must be refused whole: an object where a list belongs, a list entry that
    // is a string, and an integration without its key.
    backend.onData("GET", "/organizations", Json::object({{"id", "o1"}}));
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.list()));
    backend.onData("GET", "/organizations/shops", Json::array({"s1"}));
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.listShops()));
    backend.onData("GET", "/merchants/integrations/available", Json::array({{{"label", "no key"}}}));
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.listIntegrations()));

    // HTTP 200 alone is not success: a false success flag in the body must raise ApiException with
    // the server's message. The try block is used because the message itself is checked, and QFAIL
    // catches the case where nothing is thrown.
    backend.onJson("PUT", "/organizations/o1/toggle-active", 200, {{"success", false}, {"message", "Not allowed"}});
    try {
      run(repo.toggleActive("o1"));
      QFAIL("no failure");
    } catch (const ApiException &e) {
      QCOMPARE(e.message, QStringLiteral("Not allowed"));
    }
  }
};

QTEST_GUILESS_MAIN(TestOrganizationsRepository)
#include "tst_organizations_repository.moc"
