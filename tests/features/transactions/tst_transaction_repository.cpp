/*
 * Checks what the transaction repository sends to the backend and how it reads the replies. Each
 * test starts its own FakeBackend, registers a canned reply, points a TestContainer at that server
 * and runs a repository call from transactionRepositoryProvider to its end. The reply has to be
 * registered before the call, and the recorded request can only be read after it. Requests are
 * compared as literal text, so key order, escaping and number format all count. Failures are told
 * apart by type: ApiException carries the server's message, DataError means the reply had the
 * wrong shape.
 */
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/transactions/transaction_repository.h"
#include "test_container.h"

#include <QtTest>

#include <functional>

namespace {
using Call = std::function<QCoro::Task<Json>(TransactionRepository &)>;

// Used for two replies in singleTransferReplies: right for a read by id, but one level too shallow
// for a create.
const Json kTransfer = {{"id", "t1"}, {"txId", "TX-1"}, {"status", "SENT"}};

// Drops the Transaction so that every operation fits the one Call type and can sit in a single
// test column. An exception from the awaited task still passes through to the caller.
QCoro::Task<Json> discard(QCoro::Task<Transaction> t) {
  co_await t;
  co_return Json();
}

struct QueryCase {
  const char *name;
  // No value and an empty text are separate inputs, yet both must leave status out of the query.
  std::optional<QString> status;
  QString view;
  TransactionListOptions options;
  const char *target;
};

// Parameters must come in exactly this order. An empty date differs from an unset one: the unset
// date is missing from the target, the empty one is sent as "startDate=". In the full row "a+b c"
// becomes a%2Bb%20c, because a bare plus in a query may be read as a blank.
const QueryCase kQueries[] = {
    {"no filters", std::nullopt, "sending", {}, "/api/transactions?page=1&limit=20&view=sending"},
    {"empty texts left out, empty dates sent",
     QString(),
     "receiving",
     {.search = QString(), .startDate = QString(), .endDate = QString(), .branchId = QString(), .originBranchId = QString()},
     "/api/transactions?page=1&limit=20&view=receiving&startDate=&endDate="},
    {"every filter, in order",
     QStringLiteral("PENDING,SENT"),
     "receiving",
     {.page = 3,
      .limit = 20,
      .search = QStringLiteral("a+b c"),
      .startDate = QStringLiteral("2026-03-01"),
      .endDate = QStringLiteral("2026-03-18"),
      .branchId = QStringLiteral("b1"),
      .originBranchId = QStringLiteral("b/2")},
     "/api/transactions?page=3&limit=20&view=receiving&search=a%2Bb%20c&status=PENDING%2CSENT"
     "&startDate=2026-03-01&endDate=2026-03-18&branchId=b1&originBranchId=b%2F2"},
    {"the arrival poll",
     QStringLiteral("SENT"),
     "receiving",
     {.limit = 50},
     "/api/transactions?page=1&limit=50&view=receiving&status=SENT"},
};
}  // namespace

// Needed for Call to be a test column and to be fetched again; the macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class TestTransactionRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void listQuery_data() {
    QTest::addColumn<int>("row");
    // The column holds only the index into kQueries, so QueryCase itself needs no metatype.
    for (int i = 0; i < int(std::size(kQueries)); ++i) QTest::newRow(kQueries[i].name) << i;
  }
  void listQuery() {
    QFETCH(int, row);
    const QueryCase &c = kQueries[row];
    FakeBackend backend;
    // An empty list is enough for the reply to be accepted; this test looks at the request alone.
    backend.onData("GET", "/transactions", {{"transactions", Json::array()}});
    TestContainer t(backend.serverBase());
    run(t.container.read(transactionRepositoryProvider).list(c.status, c.view, c.options));
    QCOMPARE(backend.count(), 1);
    QCOMPARE(QString::fromStdString(backend.last().target), QString::fromLatin1(c.target));
  }

  // What the list reply gives, or the failure it raises.
  void listReply_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("failure");
    // The second element spells its key tx_id; both spellings must fill txId.
    const QByteArray two = R"([{"id":"a","txId":"A"},{"id":"b","tx_id":"B"}])";
    // Without a page count the result says 1, and null in the next row counts as missing too.
    QTest::newRow("no pages") << R"({"success":true,"data":{"transactions":)" + two + "}}" << 1 << 2 << "";
    QTest::newRow("pages null") << QByteArray(R"({"data":{"transactions":[],"pages":null}})") << 1 << 0 << "";
    // An explicit 0 is kept and not replaced by the default of 1.
    QTest::newRow("pages 0") << QByteArray(R"({"data":{"transactions":[],"pages":0,"total":0,"page":1}})") << 0 << 0 << "";
    // The fraction is cut off, not rounded: 3.7 gives 3.
    QTest::newRow("pages decimal") << QByteArray(R"({"data":{"transactions":[],"pages":3.7}})") << 3 << 0 << "";
    QTest::newRow("pages as text") << QByteArray(R"({"data":{"transactions":[],"pages":"4"}})") << 4 << 0 << "";
    // With no "data" key the body itself is read as the data.
    QTest::newRow("no data key") << R"({"transactions":)" + two + R"(,"pages":2})" << 2 << 2 << "";
    // The HTTP status is 200 here, so "success": false alone must raise the failure. In failure
    // rows the page and element counts are never compared.
    QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Not allowed"})") << 0 << 0 << "api:Not allowed";
    QTest::newRow("no list") << QByteArray(R"({"data":{"pages":1}})") << 0 << 0 << "data";
    QTest::newRow("list null") << QByteArray(R"({"data":{"transactions":null}})") << 0 << 0 << "data";
    QTest::newRow("list not an array") << QByteArray(R"({"data":{"transactions":{"id":"a"}}})") << 0 << 0 << "data";
    QTest::newRow("element not an object") << QByteArray(R"({"data":{"transactions":["a"]}})") << 0 << 0 << "data";
    QTest::newRow("transfer without txId") << QByteArray(R"({"data":{"transactions":[{"id":"a"}]}})") << 0 << 0 << "data";
    QTest::newRow("data not an object") << QByteArray(R"({"data":[]})") << 0 << 0 << "data";
  }
  void listReply() {
    QFETCH(QByteArray, body);
    QFETCH(int, pages);
    QFETCH(int, count);
    QFETCH(QString, failure);
    FakeBackend backend;
    backend.on("GET", "/transactions", FakeBackend::Reply{200, body.toStdString()});
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(transactionRepositoryProvider);
    QString got;
    try {
      const TransactionListResult r = run(repo.list(QStringLiteral("SENT"), QStringLiteral("receiving")));
      QCOMPARE(r.pages, pages);
      QCOMPARE(r.transactions.size(), count);
      // Only the rows built from the two-element list get here; "B" in the second one shows that
      // tx_id was read.
      if (count == 2) {
        QCOMPARE(r.transactions[0].id, QStringLiteral("a"));
        QCOMPARE(r.transactions[1].txId, QStringLiteral("B"));
      }
    } catch (const ApiException &e) {
      got = QStringLiteral("api:") + e.message;
    } catch (const DataError &) {
      got = QStringLiteral("data");
    }
    // On success got is still empty, which matches the empty failure column.
    QCOMPARE(got, failure);
  }

  // Method, path and exact body bytes of the single-transfer operations.
  void writes_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("reply");
    // Read, status change and verify replies hold the transfer directly under "data"; create holds
    // it one level deeper, under "transaction".
    const QByteArray one = R"({"success":true,"data":{"id":"t1","txId":"TX-1","status":"SENT"}})";
    const QByteArray created = R"({"success":true,"data":{"transaction":{"id":"t1","txId":"TX-1","status":"SENT"}}})";
    // The slash in the id must be escaped as %2F, or it would split the id into two path segments.
    QTest::newRow("getById") << Call([](TransactionRepository &r) { return discard(r.getById("t/1")); }) << "GET"
                             << "/api/transactions/t%2F1" << QByteArray() << one;
    QTest::newRow("create, every key") << Call([](TransactionRepository &r) {
      return discard(r.create({.senderName = "Ana",
                               .senderPhone = "+211 9",
                               .recipientName = "Bol",
                               .recipientPhone = "0912",
                               .amount = 500.0,
                               .fee = 12.5,
                               .currency = "USD",
                               .destinationBranchId = QString("b2"),
                               .notes = "rent"}));
    }) << "POST"
                                       << "/api/transactions"
                                       << QByteArray(
                                              R"({"senderName":"Ana","senderPhone":"+211 9","recipientName":"Bol","recipientPhone":"0912",)"
                                              R"("amount":500.0,"fee":12.5,"currency":"USD","destinationBranchId":"b2","notes":"rent"})")
                                       << created;
    // A fee of 0 is still sent, as 0.0, since only the phones, destination and notes are optional.
    // The whole number 100 goes out as 100.0.
    QTest::newRow("create, optional keys left out")
        << Call([](TransactionRepository &r) {
             return discard(r.create({.senderName = "Ana", .recipientName = "Bol", .amount = 100, .fee = 0, .currency = "SSP"}));
           })
        << "POST"
        << "/api/transactions" << QByteArray(R"({"senderName":"Ana","recipientName":"Bol","amount":100.0,"fee":0.0,"currency":"SSP"})")
        << created;
    QTest::newRow("mark sent with a PIN") << Call([](TransactionRepository &r) {
      return discard(r.updateStatus("t1", "SENT", std::nullopt, QString("1234")));
    }) << "PUT"
                                          << "/api/transactions/t1/status" << QByteArray(R"({"status":"SENT","pin":"1234"})") << one;
    QTest::newRow("cancel with a reason") << Call([](TransactionRepository &r) {
      return discard(r.updateStatus("t1", "CANCELLED", QString("typo")));
    }) << "PUT"
                                          << "/api/transactions/t1/status" << QByteArray(R"({"status":"CANCELLED","cancelReason":"typo"})")
                                          << one;
    // An empty reason is treated like none: the key is left out, not sent as an empty text.
    QTest::newRow("cancel with an empty reason")
        << Call([](TransactionRepository &r) { return discard(r.updateStatus("t1", "CANCELLED", QString())); }) << "PUT"
        << "/api/transactions/t1/status" << QByteArray(R"({"status":"CANCELLED"})") << one;
    // The PIN travels as text; as a number 0007 would lose its zeros.
    QTest::newRow("verify with a PIN") << Call([](TransactionRepository &r) { return discard(r.verify("t1", QString("0007"))); }) << "POST"
                                       << "/api/transactions/t1/verify" << QByteArray(R"({"pin":"0007"})") << one;
    // Without a PIN the body is an empty JSON object, not zero bytes.
    QTest::newRow("verify without a PIN") << Call([](TransactionRepository &r) { return discard(r.verify("t1")); }) << "POST"
                                          << "/api/transactions/t1/verify" << QByteArray("{}") << one;
  }
  void writes() {
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, reply);
    FakeBackend backend;
    // The backend is given paths without "/api" and unescaped, so "/api/transactions/t%2F1" is
    // registered as "/transactions/t/1".
    const std::string p = QUrl::fromPercentEncoding(target.mid(4).toLatin1()).toStdString();
    backend.on(method.toStdString(), p, FakeBackend::Reply{200, reply.toStdString()});
    TestContainer t(backend.serverBase());
    run(call(t.container.read(transactionRepositoryProvider)));
    QCOMPARE(QString::fromStdString(backend.last().method), method);
    // Compares the raw target, still escaped, which the decoded path above could not prove.
    QCOMPARE(QString::fromStdString(backend.last().target), target);
    QCOMPARE(QByteArray::fromStdString(backend.last().body), body);
  }

  void singleTransferReplies() {
    FakeBackend backend;
    backend.onData("GET", "/transactions/t1", kTransfer);
    backend.onData("POST", "/transactions", kTransfer);  // the transfer not under "transaction"
    // Even with status 500 the message in the JSON body must reach the exception.
    backend.onJson("PUT", "/transactions/t1/status", 500, {{"success", false}, {"message", "PIN is wrong"}});
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(transactionRepositoryProvider);
    const Transaction got = run(repo.getById("t1"));
    QCOMPARE(got.txId, QStringLiteral("TX-1"));
    QCOMPARE(got.status, QStringLiteral("SENT"));
    // A create reply without "transaction" has to fail rather than yield a blank transfer.
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.create({.senderName = "A", .recipientName = "B", .currency = "SSP"})));
    try {
      run(repo.updateStatus("t1", "SENT", std::nullopt, QString("1")));
      // Reached only if the call did not throw; without it a missing exception would pass
      // unnoticed.
      QFAIL("no failure");
    } catch (const ApiException &e) {
      QCOMPARE(e.message, QStringLiteral("PIN is wrong"));
    }
  }
};

QTEST_GUILESS_MAIN(TestTransactionRepository)
#include "tst_transaction_repository.moc"
