#include "capture_printer.h"
#include "core/printing/receipt_printer_service.h"
#include "core/printing/system_printer_transport.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "escpos_decoder.h"
#include "fake_printer_transport.h"
#include "features/transactions/create_transaction_screen_state.h"
#include "features/transactions/transaction_detail_screen_state.h"
#include "features/transactions/transaction_list_screen_state.h"
#include "models/transaction.h"

#include <QtTest>

//! ctest-timeout: 180

// A transfer's whole life against the demo backend: the Juba Main manager records it and marks
// it sent with the PIN; the Wau Market manager verifies and releases it and prints its receipt,
// once to the byte decoder and once to a real spooler queue.
namespace {

// The detail page's state of one transfer, loaded.
std::unique_ptr<TransactionDetailScreenState> detailOf(DemoSession &s, const QString &id) {
  auto state = std::make_unique<TransactionDetailScreenState>();
  state->setContainer(&s.container());
  state->setTransactionId(id);
  state->load();
  (void)QTest::qWaitFor([&] { return !state->loading(); }, 10000);
  return state;
}

bool confirmWithPin(TransactionDetailScreenState &state, const QString &pin) {
  PinConfirmDialogState *dialog = state.pinDialog();
  if (!dialog->isOpen()) return false;
  dialog->setPin(pin);
  dialog->submit();
  (void)QTest::qWaitFor([&] { return !dialog->isOpen() || !dialog->error().isEmpty(); }, 10000);
  return !dialog->isOpen();
}

// The printer service of a session over the given transport; no printer sheet ever answers.
void usePrinter(DemoSession &s, std::unique_ptr<PrinterTransport> transport) {
  TestContainer &t = *s.t;
  t.store->values.insert(QString::fromLatin1(SecureStorageService::savedPrinterKey),
                         QStringLiteral(R"({"name":"Receipt80","type":"usb"})"));
  t.container.override(
      receiptPrinterServiceProvider,
      std::make_unique<ReceiptPrinterService>(
          t.storage(), t.container.read(plainHttpClientProvider), t.container.read(appConfigProvider), t.container.read(clockProvider),
          std::move(transport),
          [](QObject *, PrinterTransport &, QString) -> QCoro::Task<std::optional<ReceiptPrinter>> { co_return std::nullopt; }));
}

}  // namespace

class TestTransfersDemo : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void wholeLife() {
    DemoSession origin;
    QVERIFY2(origin.start("u-manager"), qPrintable(origin.error));

    // the new-transfer form offers the organization's other active branches
    CreateTransactionScreenState form;
    form.setContainer(&origin.container());
    form.open();
    QTRY_VERIFY_WITH_TIMEOUT(!form.branchesLoading(), 10000);
    QStringList offered;
    for (const auto &e : form.destinations()) offered << e.toMap().value("value").toString();
    QVERIFY(offered.contains("br-wau"));
    QVERIFY(!offered.contains("br-juba"));    // the manager's own
    QVERIFY(!offered.contains("br-rumbek"));  // inactive
    form.setProperty("senderName", "Achol Deng");
    form.setProperty("senderPhone", "+211912000111");
    form.setProperty("recipientName", "Bol Garang");
    form.setDestinationId("br-wau");
    form.editAmount("250000", 6);
    QCOMPARE(form.amountText(), QStringLiteral("250,000"));
    form.submit();
    QTRY_VERIFY_WITH_TIMEOUT(!form.submitting(), 10000);
    QCOMPARE(form.error(), QString());
    const QString location = origin.container().read(routerProvider).location();
    QVERIFY2(location.startsWith("/transactions/tx"), qPrintable(location));
    const QString id = location.mid(QStringLiteral("/transactions/").size());

    // the origin marks it sent with the PIN
    auto sending = detailOf(origin, id);
    QCOMPARE(sending->error(), QString());
    QCOMPARE(sending->transfer()->status, QStringLiteral("PENDING"));
    QCOMPARE(sending->transfer()->amount, 250000.0);
    QCOMPARE(sending->transfer()->fee, 12500.0);
    QVERIFY(sending->canSend() && sending->canCancel() && !sending->canVerify() && !sending->canPrint());
    sending->markSent();
    QVERIFY(confirmWithPin(*sending, "1234"));
    QTRY_VERIFY(!sending->busy());
    QCOMPARE(sending->transfer()->status, QStringLiteral("SENT"));
    QVERIFY(sending->canPrint() && !sending->canSend());

    // the destination's manager verifies it with the PIN; a wrong PIN first stays in the dialog
    DemoSession destination;
    QVERIFY2(destination.join(origin, "st-06"), qPrintable(destination.error));
    auto fake = std::make_unique<FakePrinterTransport>();
    FakePrinterTransport *decoder = fake.get();
    decoder->reachable.insert("Receipt80");
    usePrinter(destination, std::move(fake));
    auto receiving = detailOf(destination, id);
    QVERIFY(receiving->canVerify() && receiving->canCancel() && !receiving->canPrint());
    receiving->verify();
    QVERIFY(!confirmWithPin(*receiving, "0000"));
    QVERIFY(receiving->pinDialog()->error().startsWith("Incorrect PIN"));
    QVERIFY(confirmWithPin(*receiving, "1234"));
    QTRY_VERIFY(!receiving->busy());
    QCOMPARE(receiving->transfer()->status, QStringLiteral("RECEIVED"));
    QCOMPARE(receiving->transfer()->verifiedByName.value_or(QString()), QStringLiteral("Bol Akot Ring"));
    QVERIFY(receiving->canPrint() && !receiving->canCancel());

    // its receipt, read back from the bytes
    receiving->printReceipt(receiving.get());
    QTRY_VERIFY_WITH_TIMEOUT(!receiving->printing(), 10000);
    QVERIFY2(!destination.container().read(snackBarProvider).showing(), qPrintable(destination.container().read(snackBarProvider).text()));
    QCOMPARE(decoder->written.size(), 1);
    const QByteArray bytes = decoder->written[0].second;
    const DecodedReceipt receipt = decodeEscPos(bytes);
    QVERIFY2(receipt.problems.isEmpty(), qPrintable(receipt.problems.join('\n')));
    const QString paper = receipt.textLines().join('\n');
    QVERIFY2(paper.contains("Nile Express Transfers"), qPrintable(paper));
    QVERIFY2(paper.contains(receiving->transfer()->txId), qPrintable(paper));
    QVERIFY2(paper.contains("Bol Garang"), qPrintable(paper));
    QVERIFY(receipt.endsWithCut());

    // the same receipt through the system's spooler to a real queue
    CapturePrinter queue(QStringLiteral("Receipt80"));
    if (!queue.unavailable().isEmpty()) QSKIP(qPrintable(queue.unavailable()));
    QVERIFY2(queue.start(), qPrintable(queue.error()));
    DemoSession counter;
    QVERIFY2(counter.join(origin, "st-06"), qPrintable(counter.error));
    usePrinter(counter, std::make_unique<SystemPrinterTransport>(std::chrono::milliseconds(5000)));
    auto reprint = detailOf(counter, id);
    reprint->printReceipt(reprint.get());
    QTRY_VERIFY_WITH_TIMEOUT(!reprint->printing(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(queue.captured().size(), bytes.size(), 20000);
    QCOMPARE(queue.captured(), bytes);
  }

  // The other roles on the same road: a Wau Market teller records a transfer to Juba Main and
  // marks it sent with the PIN; Juba Main finds it among its pending arrivals and releases it;
  // the administrator may print it but, without a branch, never verifies.
  void tellerAndAdministrator() {
    DemoSession teller;
    QVERIFY2(teller.start("u-agent"), qPrintable(teller.error));
    CreateTransactionScreenState form;
    form.setContainer(&teller.container());
    form.open();
    QTRY_VERIFY_WITH_TIMEOUT(!form.branchesLoading(), 10000);
    form.setProperty("senderName", "Ayen Wani");
    form.setProperty("recipientName", "Kuol Lual");
    form.setDestinationId("br-juba");
    form.editAmount("1000", 4);
    form.setCommissionIncluded(true);
    form.submit();
    QTRY_VERIFY_WITH_TIMEOUT(!form.submitting(), 10000);
    QCOMPARE(form.error(), QString());
    const QString id = teller.container().read(routerProvider).location().mid(QStringLiteral("/transactions/").size());
    auto sending = detailOf(teller, id);
    QCOMPARE(sending->transfer()->amount, 950.0);
    sending->markSent();
    QVERIFY(confirmWithPin(*sending, "1234"));
    QTRY_VERIFY(!sending->busy());
    QCOMPARE(sending->transfer()->status, QStringLiteral("SENT"));

    DemoSession juba;
    QVERIFY2(juba.join(teller, "u-manager"), qPrintable(juba.error));
    TransactionListScreenState list;
    list.setContainer(&juba.container());
    list.setInitialView(TransactionListScreenState::receiving());
    list.open();
    QTRY_VERIFY_WITH_TIMEOUT(!list.loading(), 10000);
    list.setSearch(sending->transfer()->txId);
    list.submitSearch();
    QTRY_VERIFY_WITH_TIMEOUT(!list.loading(), 10000);
    list.chooseStatus(1);  // "PENDING" holds the sent ones too
    QTRY_VERIFY_WITH_TIMEOUT(!list.loading(), 10000);
    QCOMPARE(list.transfersModel()->count(), 1);
    QCOMPARE(list.transfersModel()->at(0).value("id").toString(), id);

    DemoSession admin;
    QVERIFY2(admin.join(teller, "u-admin"), qPrintable(admin.error));
    auto overseeing = detailOf(admin, id);
    QVERIFY(overseeing->canPrint() && overseeing->canCancel() && !overseeing->canVerify() && !overseeing->canSend());

    auto receiving = detailOf(juba, id);
    receiving->verify();
    QVERIFY(confirmWithPin(*receiving, "1234"));
    QTRY_VERIFY(!receiving->busy());
    QCOMPARE(receiving->transfer()->status, QStringLiteral("RECEIVED"));
    overseeing->load();
    QTRY_VERIFY_WITH_TIMEOUT(!overseeing->loading(), 10000);
    QVERIFY(overseeing->canPrint() && !overseeing->canCancel());
  }
};

QTEST_MAIN(TestTransfersDemo)
#include "tst_transfers_demo.moc"
