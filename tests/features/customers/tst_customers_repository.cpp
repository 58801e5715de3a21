/*
 * Checks the customers repository against a fake HTTP server, both in the requests it sends and in
 * how it reads the answers. A test registers its replies on a FakeBackend, builds a TestContainer
 * on that server's address, makes the repository from the container's API client and blocks on the
 * returned coroutine with run(). Request rows carry a Call, a stored function that starts its
 * coroutine once the test has a repository to give it. Reply rows carry JSON text in which "@C"
 * stands for the shared sample customer, with -1 as the expected count where reading must throw.
 */
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/customers/customers_repository.h"
#include "models/transaction.h"
#include "test_container.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {
using Call = std::function<QCoro::Task<>(CustomersRepository &)>;

// The lambda is itself a coroutine, and its captures live in the closure, not in the coroutine
// frame. The Call must therefore outlive the task it returns; a temporary one lasts until the end
// of the full expression, long enough for run() inside it.
Call listing(QString search) {
  return [search](CustomersRepository &r) -> QCoro::Task<> { co_await r.list(search); };
}
// The returned detail is dropped, since rows built from this look only at the request.
Call getting(QString id) {
  return [id](CustomersRepository &r) -> QCoro::Task<> { co_await r.get(id); };
}
Call updating(QString id, CustomerProfile p) {
  return [id, p](CustomersRepository &r) -> QCoro::Task<> { co_await r.update(id, p); };
}

// A record as the server stores it, with snake_case keys. Updates go out with camelCase ones, such
// as idType for id_type.
const Json customer = {{"id", "cu-1"},          {"name", "Nyakim Chuol"},   {"phone", "+211925118842"},
                       {"id_type", "Passport"}, {"id_number", "R04418210"}, {"id_photo", "cust-id-1.png"}};

// Only ApiException is caught, so another kind of exception escapes and fails the test. A call
// that succeeds gives "no failure", which then shows up in the comparison as the actual text.
QString messageOf(QCoro::Task<> task) {
  try {
    run(std::move(task));
  } catch (const ApiException &e) {
    return e.message;
  }
  return QStringLiteral("no failure");
}
}  // namespace

// Lets a Call travel through a QtTest data column. The macro has to stand at global scope, after
// the alias.
Q_DECLARE_METATYPE(Call)

class TestCustomersRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // What goes on the wire; "-" stands for no body at all.
  void requests_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("body");
    QTest::newRow("list, no search") << listing("") << "GET"
                                     << "/api/customers?page=1&limit=50"
                                     << "-";
    QTest::newRow("list, a name") << listing("Nyakim") << "GET"
                                  << "/api/customers?page=1&limit=50&search=Nyakim"
                                  << "-";
    // Left bare, "&" would start a new parameter and "+" could be read as a space. So "+211
    // 92/5&x" goes out as %2B211, %20, 92, %2F, 5, %26x.
    QTest::newRow("list, a phone and signs encoded") << listing("+211 92/5&x") << "GET"
                                                     << "/api/customers?page=1&limit=50&search=%2B211%2092%2F5%26x"
                                                     << "-";
    QTest::newRow("detail") << getting("cu-1") << "GET"
                            << "/api/customers/cu-1"
                            << "-";
    // With its slashes and question mark encoded, the id can neither climb to another path nor
    // start a query. The dots stay as they are.
    QTest::newRow("detail, id one segment") << getting("../cu-1/x?y") << "GET"
                                            << "/api/customers/..%2Fcu-1%2Fx%3Fy"
                                            << "-";
    QTest::newRow("update, all four in order")
        << updating("cu-1", {"Nyakim Chuol", "Passport", "R04418210", "Prefers USD"}) << "PUT"
        << "/api/customers/cu-1"
        << R"({"name":"Nyakim Chuol","idType":"Passport","idNumber":"R04418210","notes":"Prefers USD"})";
    // The empty braces give four empty strings, and all four keys are still sent rather than left
    // out.
    QTest::newRow("update, every field empty") << updating("cu-1", {}) << "PUT"
                                               << "/api/customers/cu-1"
                                               << R"({"name":"","idType":"","idNumber":"","notes":""})";
    QTest::newRow("update, id one segment") << updating("a/b", {"N", "", "", ""}) << "PUT"
                                            << "/api/customers/a%2Fb"
                                            << R"({"name":"N","idType":"","idNumber":"","notes":""})";
  }
  void requests() {
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, body);
    FakeBackend backend;
    backend.onData("GET", "/customers", {{"customers", Json::array()}, {"total", 0}, {"page", 1}, {"pages", 1}});
    // Routes are registered in decoded form: "/customers/a/b" answers the target
    // "/api/customers/a%2Fb". A GET wraps the record in "customer", while a PUT answers with the
    // record itself.
    for (const char *p : {"/customers/cu-1", "/customers/../cu-1/x?y", "/customers/a/b"}) {
      backend.onData("GET", p, {{"customer", customer}});
      backend.onData("PUT", p, customer);
    }
    TestContainer t(backend.serverBase());
    CustomersRepository repo(t.api());
    run(call(repo));
    // One call makes one request, so last() below is the request under test.
    QCOMPARE(backend.count(), 1);
    const auto req = backend.last();
    QCOMPARE(QString::fromStdString(req.method), method);
    // The target is compared still encoded, which is what tells an encoded slash from a real one.
    QCOMPARE(QString::fromStdString(req.target), target);
    if (body == "-")
      QCOMPARE(req.body, std::string());
    else
      QCOMPARE(QString::fromStdString(req.body), body);
  }

  // The photo goes out as the one part "idPhoto", under the picked file's own name and without a
  // content type, and the stored record comes back.
  void uploadSendsThePickedFile() {
    FakeBackend backend;
    // A copy with another photo name, so the check on the result proves that it was read from the
    // reply.
    Json stored = customer;
    stored["id_photo"] = "cust-id-77.png";
    backend.onData("PUT", "/customers/cu-1/id-photo", stored);
    QTemporaryDir dir;
    const QString file = dir.filePath("passport front (1).png");
    {
      // The enclosing block closes the file before the upload, so the bytes are on disk when the
      // repository reads it.
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("\x89PNG-bytes");
    }
    TestContainer t(backend.serverBase());
    CustomersRepository repo(t.api());
    const Customer back = run(repo.uploadIdPhoto("cu-1", file));
    QCOMPARE(back.idPhoto.value_or(""), QStringLiteral("cust-id-77.png"));
    const auto req = backend.last();
    QCOMPARE(QString::fromStdString(req.method + " " + req.target), QStringLiteral("PUT /api/customers/cu-1/id-photo"));
    QCOMPARE(int(req.parts.size()), 1);
    // This also makes the find() calls below sure to hit an element.
    QCOMPARE(req.parts.count("idPhoto"), size_t(1));
    QCOMPARE(req.parts.find("idPhoto")->second.filename, std::string("passport front (1).png"));
    QCOMPARE(req.parts.find("idPhoto")->second.content, std::string("\x89PNG-bytes"));
    QCOMPARE(req.parts.find("idPhoto")->second.contentType, std::string());  // the client names none
  }

  // The detail's lists may be absent or null; the customer is required.
  void detailReply_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("transactions");  // -1: the reply is malformed
    QTest::addColumn<int>("payments");
    QTest::newRow("customer alone") << R"({"customer":@C})" << 0 << 0;
    QTest::newRow("null lists") << R"({"customer":@C,"transactions":null,"payments":null})" << 0 << 0;
    QTest::newRow("both lists")
        << R"({"customer":@C,"transactions":[{"id":"t1","txId":"TX1"}],"payments":[{"id":"mp-1","referenceCode":"MP-1"},{"id":"mp-2"}]})"
        << 1 << 2;
    // In rows with -1 the payments figure is a filler that the test never reads.
    QTest::newRow("no customer") << R"({"transactions":[]})" << -1 << 0;
    QTest::newRow("customer without id") << R"({"customer":{"name":"X"}})" << -1 << 0;
    // An absent or null list reads as empty, but a value of another type is an error.
    QTest::newRow("transactions an object") << R"({"customer":@C,"transactions":{"id":"t1"}})" << -1 << 0;
  }
  void detailReply() {
    QFETCH(QString, data);
    QFETCH(int, transactions);
    QFETCH(int, payments);
    FakeBackend backend;
    // The placeholder is not valid JSON, so it must be replaced before parsing.
    data.replace("@C", QString::fromStdString(customer.dump()));
    backend.onData("GET", "/customers/cu-1", Json::parse(data.toStdString()));
    TestContainer t(backend.serverBase());
    CustomersRepository repo(t.api());
    if (transactions < 0) {
      QVERIFY_THROWS_EXCEPTION(DataError, run(repo.get("cu-1")));
      return;
    }
    const CustomerDetail d = run(repo.get("cu-1"));
    QCOMPARE(d.customer.id, QStringLiteral("cu-1"));
    QCOMPARE(d.customer.idNumber.value_or(""), QStringLiteral("R04418210"));
    QCOMPARE(d.transactions.size(), transactions);
    QCOMPARE(d.payments.size(), payments);
  }

  // The list part must carry `customers`; paging figures, when given, must be numbers.
  void listReply_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("customers");  // -1: the reply is malformed
    // The total of 61 differs from the two records sent, so the check counts the list and not the
    // figure.
    QTest::newRow("with figures") << R"({"customers":[@C,{"id":"cu-2"}],"total":61,"page":1,"pages":2})" << 2;
    QTest::newRow("null figures") << R"({"customers":[@C],"total":null,"page":null,"pages":null})" << 1;
    QTest::newRow("no customers") << R"({"total":0})" << -1;
    // Null passes as not given, but a number written as text is refused and not converted.
    QTest::newRow("pages as text") << R"({"customers":[@C],"pages":"2"})" << -1;
    QTest::newRow("a customer without id") << R"({"customers":[{"name":"X"}]})" << -1;
  }
  void listReply() {
    QFETCH(QString, data);
    QFETCH(int, customers);
    FakeBackend backend;
    data.replace("@C", QString::fromStdString(customer.dump()));
    backend.onData("GET", "/customers", Json::parse(data.toStdString()));
    TestContainer t(backend.serverBase());
    CustomersRepository repo(t.api());
    if (customers < 0) {
      QVERIFY_THROWS_EXCEPTION(DataError, run(repo.list("")));
      return;
    }
    const auto result = run(repo.list(""));
    QCOMPARE(result.customers.size(), customers);
    // Indexing is sound here because the rows that get this far hold at least one customer, the
    // sample first.
    QCOMPARE(result.customers[0].name, QStringLiteral("Nyakim Chuol"));
  }

  // Two kinds of refusal are covered: an HTTP 403, and a 200 whose body says success is false.
  // Both must surface as an ApiException with the server's own text.
  void refusalsCarryTheServersMessage() {
    FakeBackend backend;
    backend.onJson("GET", "/customers", 403, {{"success", false}, {"message", "Only the platform administrator"}});
    backend.onJson("PUT", "/customers/cu-1", 200, {{"success", false}, {"message", "Customer name is required"}});
    TestContainer t(backend.serverBase());
    CustomersRepository repo(t.api());
    QCOMPARE(messageOf(listing("")(repo)), QStringLiteral("Only the platform administrator"));
    QCOMPARE(messageOf(updating("cu-1", {})(repo)), QStringLiteral("Customer name is required"));
  }
};

// Runs the tests under a QCoreApplication, enough for the event loop the requests need, with no
// GUI.
QTEST_GUILESS_MAIN(TestCustomersRepository)
#include "tst_customers_repository.moc"
