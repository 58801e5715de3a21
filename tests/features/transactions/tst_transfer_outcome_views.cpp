#include "core/screen/snack_bar_service.h"
#include "features/transactions/transaction_detail_screen_state.h"
#include "log_capture.h"
#include "page_host.h"
#include "signed_in.h"

#include <QQmlProperty>
#include <QtTest>

#include <atomic>

#include "app/qml_module.h"

// A transfer's page after a change whose outcome is unknown, pressed through real input: the page
// keeps the transfer and the warning whatever its reload meets, says when the transfer could not be
// refreshed, drops the warning once the transfer shows what came of the change, and only the
// action that was tried is asked about again.
namespace {

const QString kUnknownChange =
    QStringLiteral("We could not confirm whether this change went through. Check the transfer's status below before trying again.");

Json outcomeViewTransfer(const char *status) {
  return {
      {"id", "t1"}, {"txId", "TX-1"},    {"senderName", "Achol Deng"}, {"recipientName", "Bol Garang"}, {"amount", 1000},
      {"fee", 50},  {"currency", "SSP"}, {"status", status},           {"branchId", "b-origin"},        {"destinationBranchId", "b-dest"}};
}

QString shownStatus(PageHost &host) {
  QQuickItem *chip = host.find("transferStatus");
  return chip ? chip->property("status").toString() : QStringLiteral("<none>");
}

QString shownText(QQuickItem *item) { return item ? QQmlProperty::read(item, "text").toString() : QStringLiteral("<none>"); }

bool settledState(QQuickItem *page) {
  auto *state = page ? page->findChild<TransactionDetailScreenState *>() : nullptr;
  return state && QTest::qWaitFor([state] { return !state->loading() && state->showBody(); }, 10000);
}

// On the open page, "Mark as Sent" with the PIN, whose outcome the backend leaves
// unknown; true once the warning shows.
bool markedSentUnknown(PageHost &host, QQuickItem *page) {
  if (!settledState(page) || !host.click("markSentButton") || !host.type("pinField", "1234")) return false;
  host.press(Qt::Key_Return);
  return QTest::qWaitFor([&host] { return shownText(findUsable(host.win()->contentItem(), "moneyWarning")) == kUnknownChange; }, 5000);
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
    // tried again on Retry only
    Timing timing = SignedIn::shortTiming();
    timing.silentReload = std::chrono::hours(1);
    SignedIn session(backend, userJson("AGENT", verify ? "b-dest" : "b-origin"), timing);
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
    QCOMPARE(shownText(host.waitFor("transferRefresh.text")), QStringLiteral("Could not be refreshed"));

    // the change went through: Retry shows it, and the warning goes with the old status
    const char *now = action == "markSentButton" ? "SENT" : verify ? "RECEIVED" : "CANCELLED";
    backend.onData("GET", "/transactions/t1", outcomeViewTransfer(now));
    QVERIFY(host.click("transferRefresh.retry"));
    QTRY_COMPARE(shownStatus(host), QString::fromLatin1(now));
    QVERIFY(!findUsable(host.win()->contentItem(), "transferRefresh.text"));
    QVERIFY(!findUsable(host.win()->contentItem(), "moneyWarning"));
    QVERIFY(host.quiet());
  }

  // After an unknown "Mark as Sent", a cancel that goes through takes the warning with it; the
  // retry question of a cancel offers "Not Now", which cannot be read as cancelling the transfer.
  void aChangeThatGoesThroughTakesTheWarning() {
    FakeBackend backend;
    std::atomic<int> changes{0};
    backend.on("GET", "/transactions/t1", FakeBackend::Handler([&changes](const FakeBackend::Request &) {
                 return FakeBackend::data(outcomeViewTransfer(changes < 3 ? "PENDING" : "CANCELLED"));
               }));
    backend.on("PUT", "/transactions/t1/status", FakeBackend::Handler([&changes](const FakeBackend::Request &) {
                 // the send and the first cancel break off, the transfer still pending; the next cancel goes through
                 if (++changes < 3) return FakeBackend::dropped();
                 return FakeBackend::data(outcomeViewTransfer("CANCELLED"));
               }));
    SignedIn session(backend, userJson("AGENT", "b-origin"));
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "TransactionDetailScreen", {{"transactionId", "t1"}});
    QVERIFY(markedSentUnknown(host, page));

    for (int attempt = 0; attempt < 2; ++attempt) {
      QTRY_VERIFY(host.find("cancelButton") && !PageHost::popupShown(page));
      QVERIFY(host.click("cancelButton"));
      QVERIFY(host.type("cancelReasonField", "Wrong amount"));
      QVERIFY(host.click("cancelReasonConfirm"));
    }
    // the second cancel is asked about first
    QCOMPARE(shownText(host.waitFor("moneyRetry.cancel")), QStringLiteral("Not Now"));
    QCOMPARE(changes.load(), 2);
    QVERIFY(host.click("moneyRetry.action"));
    QTRY_COMPARE(shownStatus(host), QStringLiteral("CANCELLED"));
    QCOMPARE(changes.load(), 3);
    QVERIFY(!findUsable(host.win()->contentItem(), "moneyWarning"));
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
    QVERIFY(markedSentUnknown(host, page));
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
