#include "record_check.h"
#include "transaction.h"

class TestTransferRecords : public QObject {
  Q_OBJECT
  QHash<QString, RecordReader> readers{
      {"Transaction", readerOf<Transaction>()},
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
    row("amount not a number", "Transaction", tx.arg(R"("amount":"lots")"), "amount", "0");
    row("fee absent", "Transaction", tx.arg(R"("x":1)"), "fee", "0");
    row("currency default", "Transaction", tx.arg(R"("x":1)"), "currency", "SSP");
    row("status default", "Transaction", tx.arg(R"("status":null)"), "status", "PENDING");
    row("status kept", "Transaction", tx.arg(R"("status":"SENT")"), "status", "SENT");
    row("sender name empty", "Transaction", tx.arg(R"("x":1)"), "senderName", "");
    row("sender phone absent", "Transaction", tx.arg(R"("x":1)"), "senderPhone", kAbsent);
    row("sender phone snake", "Transaction", tx.arg(R"("sender_phone":"0912")"), "senderPhone", "0912");
    row("both cities kept", "Transaction",
        tx.arg(R"("destination_branch_city":"Juba","destinationCity":"Wau")"), "destinationBranchCity", "Juba");
    row("destination city", "Transaction",
        tx.arg(R"("destination_branch_city":"Juba","destinationCity":"Wau")"), "destinationCity", "Wau");
    row("created at, no zone is UTC", "Transaction", tx.arg(R"("created_at":"2024-05-01 10:30:00")"), "createdAt",
        "2024-05-01T10:30:00.000Z");
    row("sent at with offset", "Transaction", tx.arg(R"("sentAt":"2024-05-01T10:30:00+03:00")"), "sentAt",
        "2024-05-01T07:30:00.000Z");
    row("bad date absent", "Transaction", tx.arg(R"("verifiedAt":"yesterday","verified_at":"2024-05-01")"),
        "verifiedAt", kAbsent);
    row("notes absent", "Transaction", tx.arg(R"("notes":null)"), "notes", kAbsent);
    row("object under a text key", "Transaction", tx.arg(R"("notes":{"a":1})"), "notes", R"({"a":1})");
  }
  void fields() { checkField(readers); }

  void failures_data() {
    failureColumns();
    QTest::newRow("no id") << "Transaction" << R"({"txId":"A"})" << "Transaction.id";
    QTest::newRow("no txId") << "Transaction" << R"({"id":"t"})" << "Transaction.txId";
    QTest::newRow("null txId and tx_id") << "Transaction" << R"({"id":"t","txId":null,"tx_id":null})"
                                         << "Transaction.txId";
    QTest::newRow("not an object") << "Transaction" << R"(["t"])" << "Transaction";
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
