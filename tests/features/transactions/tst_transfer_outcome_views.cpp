#include "../branches/branches_test_support.h"
#include "log_capture.h"
#include "page_host.h"
#include "snack_bar_service.h"
#include "transaction_detail_screen_state.h"

#include <QQmlProperty>
#include <QtTest>

#include <atomic>

#include "qml_module.h"

// A transfer's page after a change whose outcome is unknown, pressed through real input: the page
// keeps the transfer and the warning whatever its reload meets, and only the action that was tried
// is asked about again.
namespace {

const QString kUnknownChange =
    QStringLiteral("We could not confirm whether this change went through. Check the transfer's status below before trying again.");

Json outcomeViewTransfer(const char *status) {
  return {
      {"id", "t1"}, {"txId", "TX-1"},    {"senderName", "Achol Deng"}, {"recipientName", "Bol Garang"}, {"amount", 1000},
      {"fee", 50},  {"currency", "SSP"}, {"status", status},           {"branchId", "b-origin"},        {"destinationBranchId", "b-dest"}};
}

QString shownText(QQuickItem *item) { return item ? QQmlProperty::read(item, "text").toString() : QStringLiteral("<none>"); }

bool settledState(QQuickItem *page) {
  auto *state = page ? page->findChild<TransactionDetailScreenState *>() : nullptr;
  return state && QTest::qWaitFor([state] { return !state->loading() && state->showBody(); }, 10000);
}

}  // namespace

class TestTransferOutcomeViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void theTransferAndTheWarningStay_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Mark as Sent") << "markSentButton";
    QTest::newRow("Verify & Release") << "verifyButton";
    QTest::newRow("Cancel Transfer") << "cancelButton";
  }
  void theTransferAndTheWarningStay() {
    QFETCH(QString, action);
    const bool verify = action == "verifyButton";
    FakeBackend backend;
    backend.onData("GET", "/transactions/t1", outcomeViewTransfer(verify ? "SENT" : "PENDING"));
    // the connection breaks once the change is out
    backend.on("PUT", "/transactions/t1/status", FakeBackend::dropped());
    backend.on("POST", "/transactions/t1/verify", FakeBackend::dropped());
    SignedIn session(backend, userJson("AGENT", verify ? "b-dest" : "b-origin"));
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "TransactionDetailScreen", {{"transactionId", "t1"}});
    QVERIFY(settledState(page));
    // from now on the transfer's answer cannot be read
    LogCapture log;
    backend.onData("GET", "/transactions/t1", "not a transfer");
    QVERIFY(host.click(action));
    if (action == "cancelButton") {
      QVERIFY(host.type("cancelReasonField", "Wrong amount"));
      QVERIFY(host.click("cancelReasonConfirm"));
    } else {
      QVERIFY(host.type("pinField", "1234"));
      host.press(Qt::Key_Return);
    }
    // the reload's answer is in once the unreadable answer is logged
    QTRY_VERIFY_WITH_TIMEOUT(log.countStartingWith("Uncaught async error") > 0, 10000);
    QTest::qWait(50);
    QCOMPARE(backend.count("GET", "/transactions/t1"), 2);
    QCOMPARE(shownText(host.waitFor("moneyWarning")), kUnknownChange);
    QVERIFY(host.waitFor(action));
    QVERIFY(host.quiet());
  }

  // After an unknown "Mark as Sent" a cancel goes without a question about a send never tried;
  // "Mark as Sent" itself is asked about again.
  void onlyTheActionTriedIsAskedAgain() {
    FakeBackend backend;
    backend.onData("GET", "/transactions/t1", outcomeViewTransfer("PENDING"));
    std::atomic<int> changes{0};
    backend.on("PUT", "/transactions/t1/status", FakeBackend::Handler([&changes](const FakeBackend::Request &) {
                 // the send breaks off; the cancel is refused, so the transfer stays pending
                 if (changes++ == 0) return FakeBackend::dropped();
                 return FakeBackend::json(400, {{"success", false}, {"message", "Not allowed today"}});
               }));
    SignedIn session(backend, userJson("AGENT", "b-origin"));
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "TransactionDetailScreen", {{"transactionId", "t1"}});
    QVERIFY(settledState(page));
    QVERIFY(host.click("markSentButton"));
    QVERIFY(host.type("pinField", "1234"));
    host.press(Qt::Key_Return);
    QTRY_COMPARE(shownText(host.find("moneyWarning")), kUnknownChange);
    QTRY_VERIFY(host.find("cancelButton") && !PageHost::popupShown(page));

    QVERIFY(host.click("cancelButton"));
    QVERIFY(host.type("cancelReasonField", "Wrong amount"));
    QVERIFY(host.click("cancelReasonConfirm"));
    QTRY_COMPARE(session.t.container.read(snackBarProvider).text(), QStringLiteral("Not allowed today"));
    QCOMPARE(changes.load(), 2);
    QVERIFY(!findUsable(host.win()->contentItem(), "moneyRetry.action"));

    QTRY_VERIFY(host.find("markSentButton") && !PageHost::popupShown(page));
    QVERIFY(host.click("markSentButton"));
    QVERIFY(host.waitFor("moneyRetry.action"));
    QVERIFY(!findUsable(host.win()->contentItem(), "pinField"));
    QCOMPARE(changes.load(), 2);
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestTransferOutcomeViews)
#include "tst_transfer_outcome_views.moc"
