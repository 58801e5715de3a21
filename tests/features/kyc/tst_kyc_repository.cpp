/*
 * Drives KycRepository against a fake server and checks both directions of the traffic: the
 * method, target and body it sends, and how it turns a reply into links or an exception. Each test
 * scripts the backend's replies first, then builds a container on the backend's address and a
 * repository on the container's api. The repository methods are coroutines, so run() has to finish
 * the task before anything is compared. The first two tests are table-driven: a row holds either
 * the call to make or the reply to read.
 */
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/kyc/kyc_repository.h"
#include "test_container.h"

#include <QtTest>

#include <functional>

namespace {
using Call = std::function<QCoro::Task<>(KycRepository &)>;

// Turns list() into a task without a result, so it fits the same column as revoke() and
// reactivate(). The text is a capture and lives in the closure, not in the coroutine frame, so the
// Call must outlive the task it returns.
Call listing(QString search) {
  return [search](KycRepository &r) -> QCoro::Task<> { co_await r.list(search); };
}

const Json oneLink = Json::array({{{"id", "k1"}, {"merchant_name", "Kator Guest House"}}});
}  // namespace

// Lets a data column hold a Call. The macro specialises a Qt template and so has to stand outside
// the anonymous namespace.
Q_DECLARE_METATYPE(Call)

class TestKycRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // What goes on the wire; "-" stands for no body at all.
  void requests_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("body");
    QTest::newRow("list, no search") << listing("") << "GET"
                                     << "/api/kyc/links?page=1&limit=50"
                                     << "-";
    // Text that trims to nothing drops the search parameter altogether instead of sending it
    // empty.
    QTest::newRow("list, blanks only") << listing(" \t  ") << "GET"
                                       << "/api/kyc/links?page=1&limit=50"
                                       << "-";
    QTest::newRow("list, a word") << listing("Juba") << "GET"
                                  << "/api/kyc/links?page=1&limit=50&search=Juba"
                                  << "-";
    QTest::newRow("list, blanks around") << listing("  Nimule ") << "GET"
                                         << "/api/kyc/links?page=1&limit=50&search=Nimule"
                                         << "-";
    // A bare "+" in a query is often read back as a blank, so it must go out as %2B, and a blank
    // as %20.
    QTest::newRow("list, signs and blanks encoded") << listing("a+b & c/d") << "GET"
                                                    << "/api/kyc/links?page=1&limit=50&search=a%2Bb%20%26%20c%2Fd"
                                                    << "-";
    QTest::newRow("revoke") << Call([](KycRepository &r) { return r.revoke("k1"); }) << "PUT"
                            << "/api/kyc/links/k1/revoke"
                            << "-";
    QTest::newRow("reactivate") << Call([](KycRepository &r) { return r.reactivate("k1"); }) << "PUT"
                                << "/api/kyc/links/k1/reactivate"
                                << "-";
    QTest::newRow("id with slashes stays one segment") << Call([](KycRepository &r) { return r.revoke("../k1/x"); }) << "PUT"
                                                       << "/api/kyc/links/..%2Fk1%2Fx/revoke"
                                                       << "-";
  }
  void requests() {
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, body);
    FakeBackend backend;
    // An empty list will do, but `links` must be there: without it list() throws and the target is
    // never compared.
    backend.onData("GET", "/kyc/links", {{"links", Json::array()}, {"total", 0}, {"page", 1}, {"pages", 1}});
    for (const char *p : {"/kyc/links/k1/revoke", "/kyc/links/k1/reactivate", "/kyc/links/../k1/x/revoke"})
      backend.onData("PUT", p, nullptr);
    TestContainer t(backend.serverBase());
    KycRepository repo(t.api());
    run(call(repo));
    // Exactly one request, so a retry or an extra fetch fails the row too.
    QCOMPARE(backend.count(), 1);
    const auto req = backend.last();
    QCOMPARE(QString::fromStdString(req.method), method);
    QCOMPARE(QString::fromStdString(req.target), target);
    if (body == "-")
      QCOMPARE(req.body, std::string());
    else
      QCOMPARE(QString::fromStdString(req.body), body);
  }

  // The list part must carry `links`; paging figures, when given, must be numbers.
  void listReply_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("links");  // -1: the reply is malformed
    QTest::newRow("links with figures") << R"({"links":LINK,"total":120,"page":1,"pages":3})" << 1;
    QTest::newRow("links alone") << R"({"links":LINK})" << 1;
    QTest::newRow("null figures") << R"({"links":LINK,"total":null,"pages":null})" << 1;
    QTest::newRow("no links") << R"({"total":0,"page":1,"pages":1})" << -1;
    QTest::newRow("links null") << R"({"links":null})" << -1;
    QTest::newRow("links an object") << R"({"links":{"id":"k1"}})" << -1;
    QTest::newRow("pages as text") << R"({"links":LINK,"pages":"3"})" << -1;
    QTest::newRow("total as text") << R"({"links":LINK,"total":"120"})" << -1;
    QTest::newRow("a link without id") << R"({"links":[{"merchant_name":"X"}]})" << -1;
    QTest::newRow("a list for the whole part") << R"([{"id":"k1"}])" << -1;
  }
  void listReply() {
    QFETCH(QString, data);
    QFETCH(int, links);
    FakeBackend backend;
    // Must come before the parse, as a bare LINK is not JSON. The match is case-sensitive, so the
    // key "links" stays as it is.
    data.replace("LINK", QString::fromStdString(oneLink.dump()));
    backend.onData("GET", "/kyc/links", Json::parse(data.toStdString()));
    TestContainer t(backend.serverBase());
    KycRepository repo(t.api());
    if (links < 0) {
      QVERIFY_THROWS_EXCEPTION(DataError, run(repo.list("")));
      return;
    }
    const auto result = run(repo.list(""));
    QCOMPARE(result.links.size(), links);
    QCOMPARE(result.links[0].merchantName, QStringLiteral("Kator Guest House"));
  }

  void refusalsCarryTheServersMessage() {
    FakeBackend backend;
    // Two forms of refusal: an error status, and a 200 whose body says success is false. Both must
    // surface as an ApiException with the server's text.
    backend.onJson("GET", "/kyc/links", 403, {{"success", false}, {"message", "Only the platform administrator"}});
    backend.onJson("PUT", "/kyc/links/k1/reactivate", 200, {{"success", false}, {"message", "This link is already active"}});
    TestContainer t(backend.serverBase());
    KycRepository repo(t.api());
    // A task that succeeds gives "no failure", which then shows up as the actual value in the
    // failed comparison.
    const auto messageOf = [](QCoro::Task<> task) {
      try {
        run(std::move(task));
      } catch (const ApiException &e) {
        return e.message;
      }
      return QStringLiteral("no failure");
    };
    QCOMPARE(messageOf([&repo]() -> QCoro::Task<> { co_await repo.list(""); }()), QStringLiteral("Only the platform administrator"));
    QCOMPARE(messageOf(repo.reactivate("k1")), QStringLiteral("This link is already active"));
  }
};

QTEST_GUILESS_MAIN(TestKycRepository)
#include "tst_kyc_repository.moc"
