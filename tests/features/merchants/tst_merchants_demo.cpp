// A teller of the demo collects a payment and a ticket for shops and prints both receipts, and
// pays out a shop's withdrawal code with the PIN and prints its receipt, through the page states,
// against the demo backend that `scripts/run --demo` starts.
//! ctest-timeout: 120

#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "escpos_decoder.h"
#include "fake_receipt_printer.h"
#include "features/merchants/collect_payment_screen_state.h"
#include "features/merchants/redeem_withdrawal_screen_state.h"

#include <QtTest>

#include <memory>

namespace {

// Decodes the latest receipt only, so at least one must have been printed. Lines are joined with
// line breaks, which means a contains() check fails on text that the receipt wraps over two lines.
QString paperText(const FakeReceiptPrinter &printer) {
  return decodeEscPos(printer.transport->written.last().second).textLines().join('\n');
}

}  // namespace

// The tests share one demo session and one printer and run in the order they are declared. Printed
// receipts, snack bar messages and spent codes therefore carry over from one test to the next, and
// moving a test can break the counts in another.
class TestMerchantsDemo : public QObject {
  Q_OBJECT

  DemoSession demo;
  // Held by pointer because it needs demo.t, which is used only after demo.start() has succeeded.
  // Declared after the session, it is destroyed before it.
  std::unique_ptr<FakeReceiptPrinter> printer;

  // Waits for the dialog, submits the PIN, then waits until the dialog has closed or is no longer
  // busy. True therefore covers an accepted and a refused PIN alike, and callers must look at
  // isOpen(), error() or the page's result to tell them apart. It counts on submit() marking the
  // dialog busy at once, as otherwise the last wait would end too early.
  bool confirmPin(PinConfirmDialogState *pin, const char *digits) {
    if (!QTest::qWaitFor([&] { return pin->isOpen(); }, 2000)) return false;
    pin->setPin(digits);
    pin->submit();
    return QTest::qWaitFor([&] { return !pin->isOpen() || !pin->busy(); }, 10000);
  }

private Q_SLOTS:
  void initTestCase() {
    // If the demo backend doesn't start, this failure makes Qt Test skip the other tests, which
    // would have no session to work with.
    QVERIFY2(demo.start("u-agent"), qPrintable(demo.error));
    printer = std::make_unique<FakeReceiptPrinter>(*demo.t);
  }

  void tellerCollectsATicketAndAPaymentAndPrintsBoth() {
    CollectPaymentScreenState page;
    page.setContainer(&demo.container());
    page.load();
    QTRY_VERIFY_WITH_TIMEOUT(!page.loading(), 10000);
    QCOMPARE(page.error(), QString());
    // the inactive fish market is not offered
    QVERIFY(page.merchantEntries("fish").isEmpty());
    // Unlike the holdings search, this one finds a shop by its Pay ID in the grouped form.
    const auto bus = page.merchantEntries("298 4637");
    QCOMPARE(bus.size(), 1);
    QCOMPARE(bus[0].toMap().value("label").toString(), QStringLiteral("Nile Star Bus Company — 298 4637"));

    page.selectMerchant(bus[0].toMap().value("value").toString());
    page.setAmount("2500");
    // 3% of 2500 is 75. The preview is there before anything is sent.
    QCOMPARE(page.previewCommission(), QStringLiteral("Commission (3.0%): SSP 75"));
    page.setNotes("Bus ticket Juba-Wau");
    page.collect();
    // A wrong PIN still makes confirmPin() return true, because the dialog stops being busy. It
    // stays open with the error, so the right PIN goes in without calling collect() again.
    QVERIFY(confirmPin(page.pinDialog(), "1111"));
    QVERIFY(page.pinDialog()->isOpen());
    QVERIFY(page.pinDialog()->error().startsWith("Incorrect PIN."));
    QVERIFY(confirmPin(page.pinDialog(), "1234"));
    // Waited for separately, since confirmPin() only tells that the dialog is done, not that the
    // page already has its result.
    QTRY_VERIFY_WITH_TIMEOUT(page.hasResult(), 10000);
    auto result = page.result();
    QCOMPARE(result.forLine, QStringLiteral("for Nile Star Bus Company"));
    QVERIFY(result.code.startsWith("TK-29846-"));
    QVERIFY(result.showQr);
    QCOMPARE(result.amountLine, QStringLiteral("SSP 2500"));
    QVERIFY(result.showBreakdown);

    page.printReceipt(&page);
    QTRY_VERIFY_WITH_TIMEOUT(!page.printing(), 10000);
    QCOMPARE(printer->printed(), 1);
    // A ticket prints once: after that the button is disabled and its text says why. The plain
    // payment further down gets its usual button text back after every print.
    QCOMPARE(page.printText(), QStringLiteral("Already Printed"));
    QVERIFY(!page.printEnabled());
    const QString ticket = paperText(*printer);
    QVERIFY2(ticket.contains("Nile Star Bus Company") && ticket.contains("Scan to redeem this ticket"), qPrintable(ticket));

    // the next payment keeps the merchant list, and a plain shop prints as often as asked
    page.startAnother();
    const auto konyo = page.merchantEntries("konyo");
    QCOMPARE(konyo.size(), 1);
    page.selectMerchant(konyo[0].toMap().value("value").toString());
    page.setPayerName("James Lado");
    page.setAmount("48000");
    page.setCurrency("SSP");
    page.collect();
    QVERIFY(confirmPin(page.pinDialog(), "1234"));
    QTRY_VERIFY_WITH_TIMEOUT(page.hasResult(), 10000);
    QCOMPARE(page.result().payerLine, QStringLiteral("Payer: James Lado"));
    for (int i = 0; i < 2; ++i) {
      page.printReceipt(&page);
      QTRY_VERIFY_WITH_TIMEOUT(!page.printing(), 10000);
    }
    // One ticket and two copies of the payment receipt. The exact number holds because no earlier
    // test prints.
    QCOMPARE(printer->printed(), 3);
    QCOMPARE(page.printText(), QStringLiteral("Print Receipt"));
    QVERIFY(paperText(*printer).contains("James Lado"));
  }

  void tellerLooksUpAMeterAndBuysAToken() {
    CollectPaymentScreenState page;
    page.setContainer(&demo.container());
    page.load();
    QTRY_VERIFY_WITH_TIMEOUT(!page.loading(), 10000);
    const auto power = page.merchantEntries("equator");
    QCOMPARE(power.size(), 1);
    page.selectMerchant(power[0].toMap().value("value").toString());
    QCOMPARE(page.accountLabel(), QStringLiteral("Meter Number *"));
    // The bar lives in the shared container, so a message left by an earlier page could still be
    // the one text() returns when the lookup's message is checked.
    auto &bar = demo.container().read(snackBarProvider);
    while (bar.showing()) bar.dismiss();  // the earlier pages' messages
    // An unknown number only brings up a message. The page stays usable, and the second lookup
    // runs on it with the shop still selected.
    page.setAccountRef("99999");
    page.lookupAccount();
    QTRY_VERIFY_WITH_TIMEOUT(!page.lookupRunning(), 10000);
    QCOMPARE(bar.text(), QStringLiteral("No account found for that Meter Number"));
    page.setAccountRef("04512345678");
    page.lookupAccount();
    QTRY_VERIFY_WITH_TIMEOUT(!page.lookupRunning(), 10000);
    QCOMPARE(page.verifiedLine(), QStringLiteral("✓ Deng Garang"));
    page.setAmount("15000");
    page.collect();
    QVERIFY(confirmPin(page.pinDialog(), "1234"));
    QTRY_VERIFY_WITH_TIMEOUT(page.hasResult(), 10000);
    const auto result = page.result();
    // The sale is marked as an integration, and its line names the shop together with the account
    // label and the number that was looked up.
    QVERIFY(result.integration);
    QCOMPARE(result.integrationLine, QStringLiteral("Equator Power Prepaid — Meter Number: 04512345678"));
    QCOMPARE(result.hint, QStringLiteral("Give this code to the customer"));
    QVERIFY(!result.details.isEmpty());
  }

  void tellerPaysOutAWithdrawalCodeWithThePin() {
    RedeemWithdrawalScreenState page;
    page.setContainer(&demo.container());
    page.load();
    // Typed without waiting for load() to finish. The wait on matches() covers both the load and
    // the search.
    page.setSearch("482 1730");
    QTRY_VERIFY_WITH_TIMEOUT(!page.matches().isEmpty(), 10000);
    // Kept so that the same shop can be selected again at the end, to see what the payout did to
    // its pending list.
    const QString id = page.matches().first().toMap().value("merchantId").toString();
    page.selectMerchant(id);
    QTRY_VERIFY_WITH_TIMEOUT(!page.loadingRequests(), 10000);
    QStringList pending;
    for (const auto &r : page.pendingRows()) pending << r.toMap().value("amountText").toString();
    QCOMPARE(pending, QStringList({"SSP 250,000", "USD 300"}));

    // another organization's code is refused inside the dialog
    page.setCode("QM2L8E");
    page.redeem();
    QVERIFY(confirmPin(page.pinDialog(), "1234"));
    QCOMPARE(page.pinDialog()->error(), QStringLiteral("Withdrawal code not found"));
    // The refused dialog stays open, so it has to be closed before redeem() can ask about another
    // code.
    page.pinDialog()->cancel();

    page.setCode("  kx7q2m ");
    page.redeem();
    // The dialog repeats the code as typed, only trimmed, while the result and the receipt below
    // show it in capitals. The message is read straight after redeem(), so the dialog must be
    // filled in by then.
    QCOMPARE(page.pinDialog()->message(), QStringLiteral("Pay out withdrawal code kx7q2m?"));
    QVERIFY(confirmPin(page.pinDialog(), "1234"));
    QTRY_VERIFY_WITH_TIMEOUT(page.hasResult(), 10000);
    const auto result = page.result();
    QCOMPARE(result.toLine, QStringLiteral("to Konyo Konyo Traders"));
    QCOMPARE(result.amountText, QStringLiteral("SSP 250,000"));
    QStringList rows;
    for (const auto &r : result.rows) rows << r.label + "=" + r.value;
    // Only the first three rows are compared; what follows them is left open.
    QCOMPARE(rows.mid(0, 3), QStringList({"Code=KX7Q2M", "Paid from=Wau Market", "Handled by=Achol Mabior"}));
    QCOMPARE(result.invoiceLine, QStringLiteral("Invoice emailed to shop@zarvo.demo."));

    // Earlier tests have printed on the same printer, so the check is on the increase and not on a
    // fixed number.
    const int before = printer->printed();
    page.printReceipt(&page);
    QTRY_VERIFY_WITH_TIMEOUT(!page.printing(), 10000);
    QCOMPARE(printer->printed(), before + 1);
    const QString paper = paperText(*printer);
    QVERIFY2(paper.contains("Withdrawal Receipt") && paper.contains("KX7Q2M") && paper.contains("Konyo Konyo Traders"), qPrintable(paper));

    // the code is spent: the shop's pending list no longer holds it
    page.redeemAnother();
    page.setSearch("konyo");
    page.selectMerchant(id);
    QTRY_VERIFY_WITH_TIMEOUT(!page.loadingRequests(), 10000);
    // Two requests were pending and the one for SSP 250,000 has been paid, which leaves one. The
    // list is loaded again by selecting the shop anew.
    QCOMPARE(page.pendingRows().size(), 1);
  }
};

QTEST_MAIN(TestMerchantsDemo)
#include "tst_merchants_demo.moc"
