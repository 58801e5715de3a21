#include "customer.h"
#include "record_check.h"
#include "transaction.h"

class TestTransferRecords : public QObject {
  Q_OBJECT
  QHash<QString, RecordReader> readers{
      {"Transaction", readerOf<Transaction>()},
      {"Customer", readerOf<Customer>()},
      {"CustomerDetail", readerOf<CustomerDetail>()},
  };

private Q_SLOTS:
  void fields_data() {
    fieldColumns();
    const QString tx = R"({"id":"t1","txId":"TX-1",%1})";
    const auto row = fieldRow;
    row("txId from tx_id", "Transaction", R"({"id":"t1","tx_id":"TX-9"})", "txId", "TX-9");
    row("txId: camelCase wins", "Transaction", R"({"id":"t1","txId":"A","tx_id":"B"})", "txId", "A");
    row("txId: null falls through", "Transaction", R"({"id":"t1","txId":null,"tx_id":"B"})", "txId", "B");
    row("numeric id as text", "Transaction", R"({"id":42,"txId":"A"})", "id", "42");
    row("amount as text", "Transaction", tx.arg(R"("amount":"1500.75")"), "amount", "1500.75");
    row("amount just under ten trillion", "Transaction", tx.arg(R"("amount":9999999999999.75)"), "amount", "9999999999999.75");
    row("amount not a number", "Transaction", tx.arg(R"("amount":"lots")"), "amount", "0");
    row("fee absent", "Transaction", tx.arg(R"("x":1)"), "fee", "0");
    row("currency default", "Transaction", tx.arg(R"("x":1)"), "currency", "SSP");
    row("status default", "Transaction", tx.arg(R"("status":null)"), "status", "PENDING");
    row("status kept", "Transaction", tx.arg(R"("status":"SENT")"), "status", "SENT");
    row("sender name empty", "Transaction", tx.arg(R"("x":1)"), "senderName", "");
    row("sender phone absent", "Transaction", tx.arg(R"("x":1)"), "senderPhone", kAbsent);
    row("sender phone snake", "Transaction", tx.arg(R"("sender_phone":"0912")"), "senderPhone", "0912");
    row("both cities kept", "Transaction", tx.arg(R"("destination_branch_city":"Juba","destinationCity":"Wau")"), "destinationBranchCity",
        "Juba");
    row("destination city", "Transaction", tx.arg(R"("destination_branch_city":"Juba","destinationCity":"Wau")"), "destinationCity", "Wau");
    row("created at, no zone is UTC", "Transaction", tx.arg(R"("created_at":"2024-05-01 10:30:00")"), "createdAt",
        "2024-05-01T10:30:00.000Z");
    row("sent at with offset", "Transaction", tx.arg(R"("sentAt":"2024-05-01T10:30:00+03:00")"), "sentAt", "2024-05-01T07:30:00.000Z");
    row("bad date absent", "Transaction", tx.arg(R"("verifiedAt":"yesterday","verified_at":"2024-05-01")"), "verifiedAt", kAbsent);
    row("notes absent", "Transaction", tx.arg(R"("notes":null)"), "notes", kAbsent);
    row("object under a text key", "Transaction", tx.arg(R"("notes":{"a":1})"), "notes", R"({"a":1})");

    row("customer: snake_case id type", "Customer", R"({"id":"c","id_type":"PASSPORT"})", "idType", "PASSPORT");
    row("customer: camelCase is not read", "Customer", R"({"id":"c","idType":"PASSPORT"})", "idType", kAbsent);
    row("customer: camelCase photo not read", "Customer", R"({"id":"c","idPhoto":"p.jpg"})", "idPhoto", kAbsent);
    row("customer: name empty", "Customer", R"({"id":"c"})", "name", "");
    row("customer: number as text", "Customer", R"({"id":"c","id_number":12345})", "idNumber", "12345");

    const QString detail = R"({"customer":{"id":"c1","name":"Akol"}%1})";
    row("detail: no lists", "CustomerDetail", detail.arg(""), "transactions.#", "0");
    row("detail: no payments", "CustomerDetail", detail.arg(""), "payments.#", "0");
    row("detail: null list", "CustomerDetail", detail.arg(R"(,"payments":null)"), "payments.#", "0");
    row("detail: customer read", "CustomerDetail", detail.arg(""), "customer.name", "Akol");
    row("detail: transfers in order", "CustomerDetail", detail.arg(R"(,"transactions":[{"id":"a","txId":"T1"},{"id":"b","txId":"T2"}])"),
        "transactions.1.txId", "T2");
    row("detail: payment total", "CustomerDetail", detail.arg(R"(,"payments":[{"id":"p","amount":9,"commission":1}])"),
        "payments.0.totalCollected", "10");
  }
  void fields() { checkField(readers); }

  void failures_data() {
    failureColumns();
    QTest::newRow("no id") << "Transaction"
                           << R"({"txId":"A"})"
                           << "Transaction.id";
    QTest::newRow("no txId") << "Transaction"
                             << R"({"id":"t"})"
                             << "Transaction.txId";
    QTest::newRow("null txId and tx_id") << "Transaction"
                                         << R"({"id":"t","txId":null,"tx_id":null})"
                                         << "Transaction.txId";
    QTest::newRow("not an object") << "Transaction"
                                   << R"(["t"])"
                                   << "Transaction";
    // an amount the client cannot show as sent is no amount: never "SSP 0" or another figure
    const QString tx = R"({"id":"t1","txId":"TX-1",%1})";
    QTest::newRow("amount Infinity") << "Transaction" << tx.arg(R"("amount":"Infinity")") << "amount";
    QTest::newRow("amount NaN") << "Transaction" << tx.arg(R"("amount":" nan ")") << "amount";
    QTest::newRow("amount past a double as text") << "Transaction" << tx.arg(R"("amount":"-1e400")") << "amount";
    QTest::newRow("amount 1e308") << "Transaction" << tx.arg(R"("amount":1e308)") << "amount";
    QTest::newRow("amount of 23 digits") << "Transaction" << tx.arg(R"("amount":12345678901234567890123)") << "amount";
    QTest::newRow("amount of 18 digits as text") << "Transaction" << tx.arg(R"("amount":"123456789012345678")") << "amount";
    QTest::newRow("fee of ten trillion") << "Transaction" << tx.arg(R"("fee":-10000000000000)") << "fee";
    QTest::newRow("customer without id") << "Customer"
                                         << R"({"name":"x"})"
                                         << "Customer.id";
    QTest::newRow("detail without customer") << "CustomerDetail"
                                             << R"({"transactions":[]})"
                                             << "CustomerDetail.customer";
    QTest::newRow("detail with null customer") << "CustomerDetail"
                                               << R"({"customer":null})"
                                               << "CustomerDetail.customer";
    QTest::newRow("detail with text customer") << "CustomerDetail"
                                               << R"({"customer":"c1"})"
                                               << "CustomerDetail.customer";
    QTest::newRow("customer without id inside") << "CustomerDetail"
                                                << R"({"customer":{"name":"x"}})"
                                                << "Customer.id";
    QTest::newRow("transfers as an object") << "CustomerDetail"
                                            << R"({"customer":{"id":"c"},"transactions":{"id":"a","txId":"T"}})"
                                            << "CustomerDetail.transactions";
    QTest::newRow("transfer element not an object") << "CustomerDetail"
                                                    << R"({"customer":{"id":"c"},"transactions":["T1"]})"
                                                    << "CustomerDetail.transactions[0]";
    QTest::newRow("bad transfer inside") << "CustomerDetail"
                                         << R"({"customer":{"id":"c"},"transactions":[{"id":"a"}]})"
                                         << "Transaction.txId";
  }
  void failures() { checkFailure(readers); }

  void plainConstructor() {
    const Transaction t{.id = "1", .txId = "TX", .amount = 5};
    QCOMPARE(t.currency, QStringLiteral("SSP"));
    QCOMPARE(t.status, QStringLiteral("PENDING"));
    QVERIFY(!t.toVariantMap().contains("sentAt"));
  }
};

QTEST_GUILESS_MAIN(TestTransferRecords)
#include "tst_transfer_records.moc"
