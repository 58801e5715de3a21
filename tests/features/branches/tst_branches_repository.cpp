/*
 * Checks the branches repository at the wire: what each operation sends, and how replies come back
 * as models or exceptions. The request table holds callables; each is run against a fresh fake
 * backend, and the one recorded request is compared with the expected method, target and body. The
 * other tests script bare lists, enveloped data, refusals and malformed data, then look at the
 * result or at the type of exception. A refusal surfaces as ApiException with a message, a reply
 * of the wrong shape as DataError.
 */
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/branches/branches_repository.h"
#include "test_container.h"

#include <QtTest>

#include <functional>

namespace {

using Call = std::function<QCoro::Task<>(BranchesRepository &)>;

// Call fixes the return type to a task without a value, so operations that return something are
// wrapped in this. The result is dropped, but an exception still passes through co_await to the
// caller. Taking the task by value keeps it alive in the coroutine frame while it is awaited.
template <class T> QCoro::Task<> awaitAndDrop(QCoro::Task<T> task) { co_await task; }

// The answer to every request in the table that is not a GET; create and update get a branch
// object to read from it.
const Json branchJson = {{"id", "b1"}, {"name", "Juba Main"}};

}  // namespace

// Lets a std::function travel through a test data column, which stores its values by meta type.
// The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class TestBranchesRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // What goes on the wire for every operation; "-" stands for no body at all.
  void requests_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("body");

    QTest::newRow("list") << Call([](BranchesRepository &r) { return awaitAndDrop(r.list()); }) << "GET"
                          << "/api/branches"
                          << "-";
    QTest::newRow("create") << Call([](BranchesRepository &r) { return awaitAndDrop(r.create("Wau")); }) << "POST"
                            << "/api/branches"
                            << R"({"name":"Wau"})";
    // Both fields of update() are optional, and an unset one leaves its key out of the body
    // instead of sending null.
    QTest::newRow("update name") << Call([](BranchesRepository &r) { return awaitAndDrop(r.update("b1", QString("Wau"), {})); }) << "PUT"
                                 << "/api/branches/b1"
                                 << R"({"name":"Wau"})";
    // A set false is not the same as an unset value: it has to be sent.
    QTest::newRow("update active") << Call([](BranchesRepository &r) { return awaitAndDrop(r.update("b1", {}, false)); }) << "PUT"
                                   << "/api/branches/b1"
                                   << R"({"isActive":false})";
    QTest::newRow("update both") << Call([](BranchesRepository &r) { return awaitAndDrop(r.update("b1", QString("Wau"), true)); }) << "PUT"
                                 << "/api/branches/b1"
                                 << R"({"name":"Wau","isActive":true})";
    // With nothing to change the request still goes out, with an empty object as its body.
    QTest::newRow("update neither") << Call([](BranchesRepository &r) { return awaitAndDrop(r.update("b1", {}, {})); }) << "PUT"
                                    << "/api/branches/b1"
                                    << "{}";
    QTest::newRow("delete") << Call([](BranchesRepository &r) { return r.remove("b1"); }) << "DELETE"
                            << "/api/branches/b1"
                            << "-";
    // Amounts are doubles, so the whole number 1500 is written as 1500.0.
    QTest::newRow("opening balance") << Call([](BranchesRepository &r) { return r.setOpeningBalance("b1", 1500, "USD", "March float"); })
                                     << "POST"
                                     << "/api/branches/b1/opening-balance"
                                     << R"({"amount":1500.0,"currency":"USD","notes":"March float"})";
    // Empty notes are sent as "" here, while recordExpense() and requestSupply() leave an empty
    // text out. The opening balance screen tells absent notes from empty ones: 0 with empty notes
    // counts as set, 0 without notes does not.
    QTest::newRow("opening balance, empty notes")
        << Call([](BranchesRepository &r) { return r.setOpeningBalance("b1", 0, "SSP", ""); }) << "POST"
        << "/api/branches/b1/opening-balance"
        << R"({"amount":0.0,"currency":"SSP","notes":""})";
    QTest::newRow("expenses") << Call([](BranchesRepository &r) { return awaitAndDrop(r.listExpenses("b1")); }) << "GET"
                              << "/api/branches/b1/expenses"
                              << "-";
    QTest::newRow("record expense") << Call([](BranchesRepository &r) { return r.recordExpense("b1", 350.5, "SSP", "Fuel"); }) << "POST"
                                    << "/api/branches/b1/expenses"
                                    << R"({"amount":350.5,"currency":"SSP","description":"Fuel"})";
    // An empty description drops the key altogether.
    QTest::newRow("record expense, no description")
        << Call([](BranchesRepository &r) { return r.recordExpense("b1", 40, "USD", ""); }) << "POST"
        << "/api/branches/b1/expenses"
        << R"({"amount":40.0,"currency":"USD"})";
    QTest::newRow("supplies") << Call([](BranchesRepository &r) { return awaitAndDrop(r.listSupplies()); }) << "GET"
                              << "/api/branches/supplies"
                              << "-";
    QTest::newRow("request supply") << Call([](BranchesRepository &r) { return r.requestSupply("b2", 5000, "SSP", "Weekend float"); })
                                    << "POST"
                                    << "/api/branches/supplies"
                                    << R"({"toBranchId":"b2","amount":5000.0,"currency":"SSP","notes":"Weekend float"})";
    QTest::newRow("request supply, no notes") << Call([](BranchesRepository &r) { return r.requestSupply("b2", 1e3, "USD", ""); }) << "POST"
                                              << "/api/branches/supplies"
                                              << R"({"toBranchId":"b2","amount":1000.0,"currency":"USD"})";
    // Confirm, reject and cancel carry everything in the path, so these PUTs have no body.
    QTest::newRow("confirm") << Call([](BranchesRepository &r) { return r.confirmSupply("s1"); }) << "PUT"
                             << "/api/branches/supplies/s1/confirm"
                             << "-";
    QTest::newRow("reject") << Call([](BranchesRepository &r) { return r.rejectSupply("s1"); }) << "PUT"
                            << "/api/branches/supplies/s1/reject"
                            << "-";
    QTest::newRow("cancel") << Call([](BranchesRepository &r) { return r.cancelSupply("s1"); }) << "PUT"
                            << "/api/branches/supplies/s1/cancel"
                            << "-";
    // The id is escaped before it is joined to the path: "a/b c" becomes a%2Fb%20c. Unescaped, the
    // slash would make two segments and address another resource.
    QTest::newRow("id with a slash stays one segment") << Call([](BranchesRepository &r) { return r.confirmSupply("a/b c"); }) << "PUT"
                                                       << "/api/branches/supplies/a%2Fb%20c/confirm"
                                                       << "-";
    // An unescaped "?" would end the path and turn the rest of the id and "/expenses" into a
    // query.
    QTest::newRow("id with a query stays in the path")
        << Call([](BranchesRepository &r) { return awaitAndDrop(r.listExpenses("x?y=1")); }) << "GET"
        << "/api/branches/x%3Fy%3D1/expenses"
        << "-";
  }
  void requests() {
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, body);
    FakeBackend backend;
    // A GET in the table is a list call and needs an array to read; the other methods are content
    // with a single object.
    const FakeBackend::Handler answer = [](const FakeBackend::Request &req) {
      const bool isList = req.method == "GET";
      return FakeBackend::data(isList ? Json::array() : branchJson);
    };
    // Each method is answered on each path, so a call that mixes them up still gets a reply and
    // fails at the clearer comparisons below. The paths here are unescaped and lack the /api
    // prefix, while the recorded target has both the prefix and the escapes.
    for (const char *m : {"GET", "POST", "PUT", "DELETE"})
      for (const char *p : {"/branches", "/branches/b1", "/branches/b1/opening-balance", "/branches/b1/expenses", "/branches/supplies",
                            "/branches/supplies/s1/confirm", "/branches/supplies/s1/reject", "/branches/supplies/s1/cancel",
                            "/branches/supplies/a/b c/confirm", "/branches/x?y=1/expenses"})
        backend.on(m, p, answer);
    TestContainer t(backend.serverBase());
    BranchesRepository repo(t.api());
    run(call(repo));
    // One operation makes exactly one request, with no retry and no extra load.
    QCOMPARE(backend.count(), 1);
    const auto req = backend.last();
    QCOMPARE(QString::fromStdString(req.method), method);
    QCOMPARE(QString::fromStdString(req.target), target);
    if (body == "-") {
      QCOMPARE(req.body, std::string());
      // For a request without a body the header may be missing or "0"; both are accepted.
      QCOMPARE(req.header("Content-Length").empty() ? std::string("0") : req.header("Content-Length"), std::string("0"));
    } else {
      // Compared as text, so the order of the keys and the form of the numbers matter too.
      QCOMPARE(QString::fromStdString(req.body), body);
    }
  }

  // Dots are not changed by percent-encoding, and URL handling resolves dot segments:
  // "/branches/.." would lead out of the collection. An empty id would leave "/branches/", the
  // collection itself instead of one branch.
  void dotIdsAreRefusedBeforeAnythingIsSent_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("dot dot") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("empty") << "";
  }
  void dotIdsAreRefusedBeforeAnythingIsSent() {
    QFETCH(QString, id);
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    BranchesRepository repo(t.api());
    QVERIFY_THROWS_EXCEPTION(ApiException, run(repo.remove(id)));
    QVERIFY_THROWS_EXCEPTION(ApiException, run(repo.cancelSupply(id)));
    // An exception alone could also come from a request the backend has no answer for; the count
    // of 0 proves that nothing was sent.
    QCOMPARE(backend.count(), 0);
  }

  void readsRepliesWithAndWithoutEnvelope() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    BranchesRepository repo(t.api());
    // The list has b2 before b1, so the checks below also show that the order of the reply is
    // kept. The second branch has no balances and the only balance has just a currency, yet both
    // are read.
    const Json branches = Json::array(
        {{{"id", "b2"}, {"name", "Wau"}, {"balances", Json::array({{{"currency", "USD"}}})}}, {{"id", "b1"}, {"name", "Juba"}}});
    backend.onJson("GET", "/branches", 200, branches);  // a bare list
    const auto list = run(repo.list());
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].id, QStringLiteral("b2"));
    QCOMPARE(list[0].balances.size(), 1);
    QCOMPARE(list[1].name, QStringLiteral("Juba"));

    backend.onData("GET", "/branches/supplies", Json::array({{{"id", "s1"}}}));
    const auto supplies = run(repo.listSupplies());
    QCOMPARE(supplies.size(), 1);
    // The reply has no status; a supply without one counts as PENDING.
    QCOMPARE(supplies[0].status, QStringLiteral("PENDING"));

    backend.onData("POST", "/branches", {{"id", "b9"}, {"name", "Torit"}});
    QCOMPARE(run(repo.create("Torit")).id, QStringLiteral("b9"));
  }

  void failures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");  // empty: a malformed reply
    // A refusal may come with HTTP 200, so the success flag decides and not the status code alone.
    QTest::newRow("refused") << 200 << R"({"success":false,"message":"Branch has agents"})"
                             << "Branch has agents";
    // Without a message from the server a general text takes its place.
    QTest::newRow("refused, no message") << 200 << R"({"success":false})"
                                         << "Something went wrong";
    QTest::newRow("error status") << 403 << R"({"success":false,"message":"Not allowed"})"
                                  << "Not allowed";
    // The last three rows are successful envelopes whose data is wrong at a deeper level each
    // time: not a list, a list of strings, an object without its id.
    QTest::newRow("not a list") << 200 << R"({"success":true,"data":{"id":"b1"}})"
                                << "";
    QTest::newRow("element not an object") << 200 << R"({"success":true,"data":["b1"]})"
                                           << "";
    QTest::newRow("element without id") << 200 << R"({"success":true,"data":[{"name":"Juba"}]})"
                                        << "";
  }
  // Two operations get the same reply: listExpenses() reads the data part, remove() only the
  // envelope. A refusal must fail both with the same message, while malformed data may fail only
  // the first.
  void failures() {
    QFETCH(int, status);
    QFETCH(QString, reply);
    QFETCH(QString, message);
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    BranchesRepository repo(t.api());
    backend.on("GET", "/branches/b1/expenses", FakeBackend::Reply{status, reply.toStdString()});
    backend.on("DELETE", "/branches/b1", FakeBackend::Reply{status, reply.toStdString()});
    if (message.isEmpty()) {
      QVERIFY_THROWS_EXCEPTION(DataError, run(repo.listExpenses("b1")));
      run(repo.remove("b1"));  // an envelope-only reply does not read the part
      return;
    }
    for (int i = 0; i < 2; ++i) {
      try {
        if (i == 0)
          run(repo.listExpenses("b1"));
        else
          run(repo.remove("b1"));
        // Reached only when nothing was thrown. QFAIL records the failure and returns from the
        // test; an exception of another type than ApiException is not caught here and also fails
        // it.
        QFAIL("no failure");
      } catch (const ApiException &e) {
        QCOMPARE(e.message, message);
      }
    }
  }
};

// Network replies need an event loop but no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestBranchesRepository)
#include "tst_branches_repository.moc"
