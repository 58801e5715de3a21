/*
 * Checks which HTTP requests the agents repository sends and how it treats the replies, against a
 * fake backend. The first test is driven by a table: a row holds a call as a function object with
 * the method, target and body it should produce, and the test runs that call on a fresh backend
 * and compares the single request recorded. The second test registers replies, good and malformed,
 * and looks at the parsed agents or at the exception. A reply has to be registered before the call
 * that needs it, since run() takes the coroutine through to its result.
 */
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/agents/agents_repository.h"
#include "test_container.h"

#include <QtTest>

#include <functional>

namespace {
using Call = std::function<QCoro::Task<>(AgentsRepository &)>;
using Changes = AgentsRepository::Changes;

// Call wants a task without a result, while list() yields agents, so this coroutine awaits the
// list and drops it. It keeps only a reference to the repository, which must therefore outlive the
// task.
QCoro::Task<> listAndDrop(AgentsRepository &r) { co_await r.list(); }
}  // namespace

// QTest::addColumn and QFETCH need the type known to Qt's meta-type system. The macro must stand
// outside any namespace, so it follows the closing brace above.
Q_DECLARE_METATYPE(Call)

class TestAgentsRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // What goes on the wire for every operation; "-" stands for no body at all.
  void requests_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("body");
    QTest::newRow("list") << Call(listAndDrop) << "GET"
                          << "/api/agents"
                          << "-";
    QTest::newRow("create, all keys")
        << Call([](AgentsRepository &r) { return r.create("Mary", "+211921100201", "Secret#12", "MANAGER", QString("b1")); }) << "POST"
        << "/api/agents"
        << R"({"name":"Mary","phone":"+211921100201","password":"Secret#12","role":"MANAGER","branchId":"b1"})";
    // An empty phone and a missing branch leave their keys out, but eight blanks as a password go
    // out unchanged.
    QTest::newRow("create without phone and branch")
        << Call([](AgentsRepository &r) { return r.create("Mary", "", "        ", "AGENT", std::nullopt); }) << "POST"
        << "/api/agents"
        << R"({"name":"Mary","password":"        ","role":"AGENT"})";
    // Unlike create, an update sends an empty phone when it is given: the key is dropped only for
    // a field that was not set, so a phone can be cleared.
    QTest::newRow("update, given empty phone") << Call([](AgentsRepository &r) {
      return r.update("a1", Changes{.name = QString("Mary"), .phone = QString("")});
    }) << "PUT"
                                               << "/api/agents/a1"
                                               << R"({"name":"Mary","phone":""})";
    // Filled by position, so this row depends on the order of the members in Changes: name, phone,
    // role, branch, active flag.
    QTest::newRow("update, every key") << Call([](AgentsRepository &r) {
      return r.update("a1", Changes{QString("Mary"), QString("+2119"), QString("AGENT"), QString("b2"), false});
    }) << "PUT"
                                       << "/api/agents/a1"
                                       << R"({"name":"Mary","phone":"+2119","role":"AGENT","branchId":"b2","isActive":false})";
    QTest::newRow("update, active flag only") << Call([](AgentsRepository &r) { return r.update("a1", Changes{.isActive = true}); })
                                              << "PUT"
                                              << "/api/agents/a1"
                                              << R"({"isActive":true})";
    // With no field set the body is still an empty JSON object, which differs from the "-" rows.
    QTest::newRow("update, nothing") << Call([](AgentsRepository &r) { return r.update("a1", {}); }) << "PUT"
                                     << "/api/agents/a1"
                                     << "{}";
    QTest::newRow("reset password") << Call([](AgentsRepository &r) { return r.resetPassword("a1", " New pass 1 "); }) << "PUT"
                                    << "/api/agents/a1/reset-password"
                                    << R"({"newPassword":" New pass 1 "})";
    QTest::newRow("reset PIN") << Call([](AgentsRepository &r) { return r.resetPin("a1"); }) << "PUT"
                               << "/api/agents/a1/reset-pin"
                               << "-";
    QTest::newRow("unlock") << Call([](AgentsRepository &r) { return r.unlock("a1"); }) << "PUT"
                            << "/api/agents/a1/unlock"
                            << "-";
    QTest::newRow("id with a slash stays one segment") << Call([](AgentsRepository &r) { return r.unlock("a/../b"); }) << "PUT"
                                                       << "/api/agents/a%2F..%2Fb/unlock"
                                                       << "-";
  }
  void requests() {
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, body);
    FakeBackend backend;
    // One handler serves all routes: list() needs an array to parse, the other calls get a JSON
    // null as data.
    const FakeBackend::Handler answer = [](const FakeBackend::Request &req) {
      return FakeBackend::data(req.method == "GET" ? Json::array() : Json(nullptr));
    };
    // Each method is registered on each path, so a call with the wrong verb on a known path still
    // gets a reply and fails in the comparisons below. The last path is the decoded form of
    // a%2F..%2Fb.
    for (const char *m : {"GET", "POST", "PUT"})
      for (const char *p :
           {"/agents", "/agents/a1", "/agents/a1/reset-password", "/agents/a1/reset-pin", "/agents/a1/unlock", "/agents/a/../b/unlock"})
        backend.on(m, p, answer);
    TestContainer t(backend.serverBase());
    AgentsRepository repo(t.api());
    run(call(repo));
    // last() alone would hide an extra request, so the count is checked first.
    QCOMPARE(backend.count(), 1);
    const auto req = backend.last();
    QCOMPARE(QString::fromStdString(req.method), method);
    QCOMPARE(QString::fromStdString(req.target), target);
    if (body == "-")
      QCOMPARE(req.body, std::string());
    else
      QCOMPARE(QString::fromStdString(req.body), body);
  }

  void listReadsAgentsAndRefusesMalformedReplies() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    AgentsRepository repo(t.api());
    backend.onData("GET", "/agents", Json::array({{{"id", "a1"}, {"name", "Mary"}, {"role", "MANAGER"}, {"pinFailedAttempts", 5}}}));
    const auto list = run(repo.list());
    QCOMPARE(list.size(), 1);
    QVERIFY(list[0].isPinLocked());
    // Registers a new reply for the same route. An object in place of the array must raise
    // DataError, not pass as an empty list.
    backend.onData("GET", "/agents", Json::object({{"id", "a1"}}));
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.list()));
    // The HTTP status is 200, yet success is false, so the repository must throw, with the
    // server's message in the exception.
    backend.onJson("PUT", "/agents/a1/unlock", 200, {{"success", false}, {"message", "Account is not locked"}});
    try {
      run(repo.unlock("a1"));
      QFAIL("no failure");
    } catch (const ApiException &e) {
      QCOMPARE(e.message, QStringLiteral("Account is not locked"));
    }
  }
};

QTEST_GUILESS_MAIN(TestAgentsRepository)
#include "tst_agents_repository.moc"
