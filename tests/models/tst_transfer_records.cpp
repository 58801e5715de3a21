/*
 * Checks how transfers, customers and customer details are read from JSON, and that a Transaction
 * built directly in code has the same currency and status defaults as one that was parsed. Field
 * rows compare one member with its expected text; failure rows give the type, the JSON and the
 * name expected in the error. The amount rows set a limit between figures that are kept, text that
 * reads as 0, and figures that must be refused. CustomerDetail rows follow the reading down into
 * the nested customer, transfers and payments.
 */
#include "models/customer.h"
#include "models/transaction.h"
#include "record_check.h"

// The readers table turns the type name in a failure row into the reader to run. Its keys and the
// first value of those rows have to stay the same text.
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
    // The comma before %1 is already in the template, so the argument must be at least one member.
    // Rows that need nothing extra pass "x":1 as a filler, since an empty argument would leave a
    // trailing comma and invalid JSON.
    const QString tx = R"({"id":"t1","txId":"TX-1",%1})";
    const auto row = fieldRow;
    row("txId from tx_id", field<Transaction>(R"({"id":"t1","tx_id":"TX-9"})", [](auto &r) { return r.txId; }), "TX-9");
    row("txId: camelCase wins", field<Transaction>(R"({"id":"t1","txId":"A","tx_id":"B"})", [](auto &r) { return r.txId; }), "A");
    // A null txId counts as missing, so tx_id is used. When both have values, as in the row
    // before, camelCase wins.
    row("txId: null falls through", field<Transaction>(R"({"id":"t1","txId":null,"tx_id":"B"})", [](auto &r) { return r.txId; }), "B");
    row("numeric id as text", field<Transaction>(R"({"id":42,"txId":"A"})", [](auto &r) { return r.id; }), "42");
    row("amount as text", field<Transaction>(tx.arg(R"("amount":"1500.75")"), [](auto &r) { return r.amount; }), "1500.75");
    // The largest size of amount that must still work, and it has to come back with its cents. A
    // double can hold this value exactly, so any change in the digits comes from the reading or
    // the printing.
    row("amount just under ten trillion", field<Transaction>(tx.arg(R"("amount":9999999999999.75)"), [](auto &r) { return r.amount; }),
        "9999999999999.75");
    // Ordinary text that is no number reads as 0. This differs from "Infinity" and "nan", which
    // the failure rows expect to be refused.
    row("amount not a number", field<Transaction>(tx.arg(R"("amount":"lots")"), [](auto &r) { return r.amount; }), "0");
    row("fee absent", field<Transaction>(tx.arg(R"("x":1)"), [](auto &r) { return r.fee; }), "0");
    row("currency default", field<Transaction>(tx.arg(R"("x":1)"), [](auto &r) { return r.currency; }), "SSP");
    row("status default", field<Transaction>(tx.arg(R"("status":null)"), [](auto &r) { return r.status; }), "PENDING");
    row("status kept", field<Transaction>(tx.arg(R"("status":"SENT")"), [](auto &r) { return r.status; }), "SENT");
    row("sender name empty", field<Transaction>(tx.arg(R"("x":1)"), [](auto &r) { return r.senderName; }), "");
    row("sender phone absent", field<Transaction>(tx.arg(R"("x":1)"), [](auto &r) { return r.senderPhone; }), kAbsent);
    row("sender phone snake", field<Transaction>(tx.arg(R"("sender_phone":"0912")"), [](auto &r) { return r.senderPhone; }), "0912");
    // The two cities are separate members, not two spellings of one. Each must keep its own value
    // when both are sent: Juba for the branch city, Wau for the destination.
    row("both cities kept",
        field<Transaction>(tx.arg(R"("destination_branch_city":"Juba","destinationCity":"Wau")"),
                           [](auto &r) { return r.destinationBranchCity; }),
        "Juba");
    row("destination city",
        field<Transaction>(tx.arg(R"("destination_branch_city":"Juba","destinationCity":"Wau")"),
                           [](auto &r) { return r.destinationCity; }),
        "Wau");
    row("created at, no zone is UTC",
        field<Transaction>(tx.arg(R"("created_at":"2024-05-01 10:30:00")"), [](auto &r) { return r.createdAt; }),
        "2024-05-01T10:30:00.000Z");
    // The time is converted to UTC: 10:30 at +03:00 becomes 07:30Z.
    row("sent at with offset", field<Transaction>(tx.arg(R"("sentAt":"2024-05-01T10:30:00+03:00")"), [](auto &r) { return r.sentAt; }),
        "2024-05-01T07:30:00.000Z");
    // An unreadable date ends the search. The valid verified_at is not tried, because only a
    // missing or null first key leads on to the second.
    row("bad date absent",
        field<Transaction>(tx.arg(R"("verifiedAt":"yesterday","verified_at":"2024-05-01")"), [](auto &r) { return r.verifiedAt; }),
        kAbsent);
    row("notes absent", field<Transaction>(tx.arg(R"("notes":null)"), [](auto &r) { return r.notes; }), kAbsent);
    // An object where text is expected is kept as its compact JSON text and is neither refused nor
    // dropped.
    row("object under a text key", field<Transaction>(tx.arg(R"("notes":{"a":1})"), [](auto &r) { return r.notes; }), R"({"a":1})");

    row("customer: snake_case id type", field<Customer>(R"({"id":"c","id_type":"PASSPORT"})", [](auto &r) { return r.idType; }),
        "PASSPORT");
    // Customer reads id_type but not idType, unlike Transaction, which takes both spellings for
    // txId.
    row("customer: camelCase is not read", field<Customer>(R"({"id":"c","idType":"PASSPORT"})", [](auto &r) { return r.idType; }), kAbsent);
    row("customer: camelCase photo not read", field<Customer>(R"({"id":"c","idPhoto":"p.jpg"})", [](auto &r) { return r.idPhoto; }),
        kAbsent);
    row("customer: name empty", field<Customer>(R"({"id":"c"})", [](auto &r) { return r.name; }), "");
    row("customer: number as text", field<Customer>(R"({"id":"c","id_number":12345})", [](auto &r) { return r.idNumber; }), "12345");

    // The %1 follows the customer object directly, so an extra list brings its own leading comma
    // and an empty argument is valid too.
    const QString detail = R"({"customer":{"id":"c1","name":"Akol"}%1})";
    row("detail: no lists", field<CustomerDetail>(detail.arg(""), [](auto &r) { return r.transactions.size(); }), "0");
    row("detail: no payments", field<CustomerDetail>(detail.arg(""), [](auto &r) { return r.payments.size(); }), "0");
    // A null list is read as an empty one, the same as a missing list. A value of another kind is
    // an error, as the failure rows show.
    row("detail: null list", field<CustomerDetail>(detail.arg(R"(,"payments":null)"), [](auto &r) { return r.payments.size(); }), "0");
    row("detail: customer read", field<CustomerDetail>(detail.arg(""), [](auto &r) { return r.customer.name; }), "Akol");
    row("detail: transfers in order",
        field<CustomerDetail>(detail.arg(R"(,"transactions":[{"id":"a","txId":"T1"},{"id":"b","txId":"T2"}])"),
                              [](auto &r) { return r.transactions.at(1).txId; }),
        "T2");
    // Payments inside a detail get their computed total as well: 9 + 1, with no platform
    // commission, is 10.
    row("detail: payment total",
        field<CustomerDetail>(detail.arg(R"(,"payments":[{"id":"p","amount":9,"commission":1}])"),
                              [](auto &r) { return r.payments.at(0).totalCollected; }),
        "10");
  }
  void fields() { checkField(); }

  void failures_data() {
    failureColumns();
    QTest::newRow("no id") << "Transaction"
                           << R"({"txId":"A"})"
                           << "Transaction.id";
    QTest::newRow("no txId") << "Transaction"
                             << R"({"id":"t"})"
                             << "Transaction.txId";
    // Both spellings are tried before the reader gives up, and the error then uses the camelCase
    // name.
    QTest::newRow("null txId and tx_id") << "Transaction"
                                         << R"({"id":"t","txId":null,"tx_id":null})"
                                         << "Transaction.txId";
    QTest::newRow("not an object") << "Transaction"
                                   << R"(["t"])"
                                   << "Transaction";
    // an amount the client cannot show as sent is no amount: never "SSP 0" or another figure
    const QString tx = R"({"id":"t1","txId":"TX-1",%1})";
    // The amount errors are expected to name the member alone, without the "Transaction." prefix
    // that the missing-member errors carry.
    QTest::newRow("amount Infinity") << "Transaction" << tx.arg(R"("amount":"Infinity")") << "amount";
    QTest::newRow("amount NaN") << "Transaction" << tx.arg(R"("amount":" nan ")") << "amount";
    // The text is a well-formed number, but its size is beyond what a double can hold, so it must
    // not slip through as infinity or as 0.
    QTest::newRow("amount past a double as text") << "Transaction" << tx.arg(R"("amount":"-1e400")") << "amount";
    // This one fits in a double, so a test for infinity alone would let it through. It is the size
    // limit that refuses it.
    QTest::newRow("amount 1e308") << "Transaction" << tx.arg(R"("amount":1e308)") << "amount";
    QTest::newRow("amount of 23 digits") << "Transaction" << tx.arg(R"("amount":12345678901234567890123)") << "amount";
    // A double holds whole numbers exactly only up to about 9 quadrillion, which is 16 digits.
    // These 18 digits could come back as a different figure.
    QTest::newRow("amount of 18 digits as text") << "Transaction" << tx.arg(R"("amount":"123456789012345678")") << "amount";
    // The limit is on the size without the sign, applies to the fee too, and ten trillion itself
    // is already outside it. The field row just below ten trillion is the other side of this edge.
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
    // A customer that is present but no object is reported like a missing one, under the detail's
    // own member name.
    QTest::newRow("detail with text customer") << "CustomerDetail"
                                               << R"({"customer":"c1"})"
                                               << "CustomerDetail.customer";
    // Once the customer is an object, its own reader takes over and the error names Customer.
    QTest::newRow("customer without id inside") << "CustomerDetail"
                                                << R"({"customer":{"name":"x"}})"
                                                << "Customer.id";
    QTest::newRow("transfers as an object") << "CustomerDetail"
                                            << R"({"customer":{"id":"c"},"transactions":{"id":"a","txId":"T"}})"
                                            << "CustomerDetail.transactions";
    // An element of the wrong kind is reported by its position in the list, while the next row's
    // object with a missing member is reported under Transaction.
    QTest::newRow("transfer element not an object") << "CustomerDetail"
                                                    << R"({"customer":{"id":"c"},"transactions":["T1"]})"
                                                    << "CustomerDetail.transactions[0]";
    QTest::newRow("bad transfer inside") << "CustomerDetail"
                                         << R"({"customer":{"id":"c"},"transactions":[{"id":"a"}]})"
                                         << "Transaction.txId";
  }
  void failures() { checkFailure(readers); }

  void plainConstructor() {
    // Naming the members this way needs Transaction to stay an aggregate, so giving it a
    // constructor would stop this from compiling. Members left out take the defaults from the
    // struct itself, with no JSON reader involved.
    const Transaction t{.id = "1", .txId = "TX", .amount = 5};
    QCOMPARE(t.currency, QStringLiteral("SSP"));
    QCOMPARE(t.status, QStringLiteral("PENDING"));
    // A time that was not set must be absent and not some default date.
    QVERIFY(!t.sentAt.has_value());
  }
};

// Starts the tests without a GUI application. The moc include stays last, after the class that its
// generated code completes.
QTEST_GUILESS_MAIN(TestTransferRecords)
#include "tst_transfer_records.moc"
