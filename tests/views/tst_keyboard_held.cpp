//! ctest-variant: windows KELDA_KEY_WAYS=windows
//! ctest-variant: x11 KELDA_KEY_WAYS=x11
//! ctest-variant: taps_quick KELDA_KEY_WAYS=taps80;taps150
//! ctest-variant: taps_slow KELDA_KEY_WAYS=taps250;taps400
//! ctest-timeout: 600
// Every money form's Return, held or tapped twice as people do, sent in real time as the window
// systems send them: Windows marks a held key's presses as repeats from its delay on; X11 sends a
// release and a press sharing one time for each repeat, which Qt marks only when it sees both at
// once (on a busy machine, often not). Whichever way, the form writes once, each question is
// answered only by a press made once it shows, and the result stays on screen.
#include "core/widgets/key_guard.h"
#include "keyboard_steps.h"

#include <QElapsedTimer>
#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

using namespace keyboard_steps;

namespace {

enum class Way { windows, x11, taps };

struct KeyWay {
  QString name;
  Way way;
  int apart = 0;  // taps: from press to press, ms
};

const QList<KeyWay> &allWays() {
  static const QList<KeyWay> ways = {{"windows", Way::windows},   {"x11", Way::x11},           {"taps80", Way::taps, 80},
                                     {"taps150", Way::taps, 150}, {"taps250", Way::taps, 250}, {"taps400", Way::taps, 400}};
  return ways;
}

void sendReturn(QWindow *window, QEvent::Type type, bool marked) {
  qt_handleKeyEvent(window, type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), marked);
}

// Lets the event loop run until `ms` after `start`.
void until(const QElapsedTimer &start, qint64 ms) {
  const qint64 left = ms - start.elapsed();
  if (left > 0)
    QTest::qWait(int(left));
  else
    QCoreApplication::processEvents();
}

// Return as the row's way presses it: held 1.5 s, or tapped twice.
void pressReturn(QWindow *window, const KeyWay &how) {
  // a finger lifted from the last press comes down again no sooner
  QTest::qWait(200);
  QElapsedTimer start;
  start.start();
  sendReturn(window, QEvent::KeyPress, false);
  switch (how.way) {
  case Way::windows:
    for (int at = 500; at < 1500; at += 33) {
      until(start, at);
      sendReturn(window, QEvent::KeyPress, true);
    }
    break;
  case Way::x11:
    for (int at = 660, i = 0; at < 1500; at += 40, ++i) {
      until(start, at);
      // a busy machine marks few pairs
      const bool marked = i % 4 == 3;
      sendReturn(window, QEvent::KeyRelease, marked);
      sendReturn(window, QEvent::KeyPress, marked);
    }
    break;
  case Way::taps:
    until(start, 40);
    sendReturn(window, QEvent::KeyRelease, false);
    until(start, how.apart);
    sendReturn(window, QEvent::KeyPress, false);
    until(start, how.apart + 40);
    break;
  }
  if (how.way != Way::taps) until(start, 1500);
  sendReturn(window, QEvent::KeyRelease, false);
  QCoreApplication::processEvents();
}

bool anyPopup(PageHost &host) { return PageHost::popupShown(host.page.get()) || PageHost::popupShown(host.win()); }

}  // namespace

class TestKeyboardHeld : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  // Each form's presses of Return ("PRESS") go as the row's way; a person presses again only once
  // what the last press opened has shown ("settled"), and the form writes once.
  void aHeldOrTappedReturnWritesOnce_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("write");  // "METHOD /path" of the one write
    QTest::addColumn<QString>("body");   // keys it must hold
    QTest::addColumn<int>("way");
    struct Form {
      const char *name, *user, *screen;
      QStringList steps;
      const char *write, *body;
    };
    const QStringList pin{"opened pinField", "type 1234", "settled", "PRESS"};
    const QList<Form> forms = {
        {"new transfer", "u-manager", "CreateTransactionScreen",
         QStringList{"wait destinationPicker", "click destinationPicker.input", "type Wau", "key Return", "key Tab", "type Achol Deng",
                     "key Tab", "key Tab", "type Bol Garang", "tabTo amountField.input", "type 1500", "PRESS", "wait backButton"},
         "POST /transactions", R"({"amount":1500,"destinationBranchId":"br-wau"})"},
        {"mark as sent", "u-manager", "TransactionDetailScreen?transactionId=tx-0170",
         QStringList{"wait markSentButton", "tabTo markSentButton", "settled", "PRESS"} + pin +
             QStringList{"wait printButton", "stays transferStatus"},
         "PUT /transactions/tx-0170/status", R"({"status":"SENT"})"},
        {"verify and release", "u-agent", "TransactionDetailScreen?transactionId=tx-0015",
         QStringList{"wait verifyButton", "tabTo verifyButton", "settled", "PRESS"} + pin + QStringList{"stays transferStatus"},
         "POST /transactions/tx-0015/verify", "{}"},
        {"cancel transfer", "u-manager", "TransactionDetailScreen?transactionId=tx-0170",
         QStringList{"wait cancelButton", "tabTo cancelButton", "PRESS", "opened cancelReasonField", "type Sender changed their mind",
                     "settled", "PRESS", "wait processingSection", "stays processingSection"},
         "PUT /transactions/tx-0170/status", R"({"status":"CANCELLED","cancelReason":"Sender changed their mind"})"},
        {"collect payment", "u-agent", "CollectPaymentScreen",
         QStringList{"wait merchantPicker", "click merchantPicker.input", "type nile", "key Return", "tabTo amountField.input", "type 150",
                     "PRESS"} +
             pin + QStringList{"wait anotherButton", "stays anotherButton"},
         "POST /merchants/sh-04/payments", R"({"amount":150,"pin":"1234"})"},
        {"code payout", "u-agent", "RedeemWithdrawalScreen",
         QStringList{"wait businessSearch", "click businessSearch", "type 482 1730", "wait match_sh-01", "click match_sh-01",
                     "tabTo codeField.input", "type KX7Q2M", "PRESS"} +
             pin + QStringList{"wait redeemAnotherButton", "stays redeemAnotherButton"},
         "POST /merchants/withdrawal-requests/KX7Q2M/redeem", R"({"pin":"1234"})"},
        {"payout sheet", "u-manager", "MerchantDetailScreen?merchantId=sh-01",
         QStringList{"wait redeemCodeButton", "tabTo redeemCodeButton", "PRESS", "opened redeemSheetSave", "type P4HT9W", "settled",
                     "PRESS"} +
             pin + QStringList{"gone redeemSheetSave"},
         "POST /merchants/withdrawal-requests/P4HT9W/redeem", R"({"pin":"1234"})"},
        {"supply request", "u-manager", "SupplyScreen",
         QStringList{"wait newSupply", "tabTo newSupply", "PRESS", "opened supplySave", "click supplyDestination.input", "type Wau",
                     "settled", "key Return", "tabTo supplyAmount.input", "type 120", "PRESS", "gone supplySave"},
         "POST /branches/supplies", R"({"amount":120,"toBranchId":"br-wau"})"},
        {"supply confirmed", "u-manager", "SupplyScreen",
         QStringList{"wait supply-confirm:sp-0001", "tabTo supply-confirm:sp-0001", "PRESS", "stays newSupply"},
         "PUT /branches/supplies/sp-0001/confirm", "{}"},
        {"supply rejected", "u-manager", "SupplyScreen",
         QStringList{"wait supply-reject:sp-0001", "tabTo supply-reject:sp-0001", "PRESS", "stays newSupply"},
         "PUT /branches/supplies/sp-0001/reject", "{}"},
        {"expense", "u-manager", "ExpensesScreen",
         QStringList{"wait recordExpense", "tabTo recordExpense", "PRESS", "opened expenseSave", "click expenseAmount.input", "type 40",
                     "settled", "PRESS", "gone expenseSave"},
         "POST /branches/br-juba/expenses", R"({"amount":40})"},
        {"send money", "u-shop", "SendMoneyScreen",
         QStringList{"click payIdField", "type 3159264", "key Return", "wait sendForm", "tabTo amountField.input", "type 100", "PRESS",
                     "opened confirmSend", "settled", "PRESS"} +
             pin + QStringList{"wait sendAnotherButton", "stays sendAnotherButton"},
         "POST /merchants/send", R"({"amount":100,"pin":"1234"})"},
        {"airtime", "u-shop", "BuyAirtimeScreen",
         QStringList{"wait phoneField", "click phoneField", "type 929123456", "tabTo airtimeAmount.input", "type 50", "PRESS",
                     "opened airtimeConfirmBuy", "settled", "PRESS", "wait buyAnotherButton", "stays buyAnotherButton"},
         "POST /merchants/pay-bill", R"({"amount":50})"},
        {"bill", "u-shop", "PayWithZarvoScreen",
         QStringList{"click option_bill", "wait billAvailable", "click accountField", "type 04512345678", "key Tab", "key Return",
                     "wait lookedUpName", "tabTo billAmount.input", "type 500", "PRESS", "wait payAnotherButton", "stays payAnotherButton"},
         "POST /merchants/pay-bill", R"({"amount":500})"},
        {"request withdrawal", "u-shop", "WithdrawalRequestScreen",
         QStringList{"wait withdrawAmount", "click withdrawAmount", "type 100", "PRESS", "wait withdrawCode", "stays requestAnotherButton"},
         "POST /merchants/withdrawal-requests", R"({"amount":100})"},
        {"hold funds", "u-super", "OrganizationsScreen",
         QStringList{"click shopsTab", "wait holdFunds:sh-01", "click holdFunds:sh-01", "opened holdSave", "click holdAmount.input",
                     "type 100", "settled", "PRESS", "gone holdSave"},
         "", R"({"amount":100})"},
    };
    const QStringList asked = qEnvironmentVariable("KELDA_KEY_WAYS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int w = 0; w < allWays().size(); ++w) {
      if (!asked.isEmpty() && !asked.contains(allWays()[w].name)) continue;
      for (const Form &form : forms)
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(form.name), allWays()[w].name)))
            << form.user << form.screen << form.steps << form.write << form.body << w;
    }
  }
  void aHeldOrTappedReturnWritesOnce() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(QStringList, steps);
    QFETCH(QString, write);
    QFETCH(QString, body);
    QFETCH(int, way);
    RecordedDemo demo;
    demo.session.realKeys = true;
    QVERIFY2(demo.start(user), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(openScreen(host, demo.session.container(), screen));
    for (const QString &s : steps) {
      QString why;
      if (s == QLatin1String("PRESS")) {
        pressReturn(host.win(), allWays()[way]);
        continue;
      }
      if (s == QLatin1String("settled")) {
        // a person presses again once what they answer has shown
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                       QQuickItem *f = host.win()->activeFocusItem();
                       return f && KeyGuard::instance()->settled(f);
                     },
                     5000),
                 "the focus never settled");
        continue;
      }
      const QString verb = s.section(QLatin1Char(' '), 0, 0), name = s.section(QLatin1Char(' '), 1);
      if (verb == QLatin1String("stays") || verb == QLatin1String("gone")) {
        const bool stays = verb == QLatin1String("stays");
        // a loaded machine may take a while to answer the one write; what is checked is that nothing comes after it
        if (!stays) (void)QTest::qWaitFor([&] { return !anyPopup(host) && !findUsable(host.win()->contentItem(), name); }, 15000);
        QTest::qWait(700);  // nothing more happens
        QVERIFY2(!anyPopup(host), qPrintable("a dialog or sheet shows over " + name));
        QVERIFY2(bool(findUsable(host.win()->contentItem(), name)) == stays, qPrintable(name + (stays ? " is gone" : " shows again")));
        continue;
      }
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!demo.writes().empty(), 10000);
    const QString wrong = oneWriteWrong(demo.writes(), write, body);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }
};

QTEST_MAIN(TestKeyboardHeld)
#include "tst_keyboard_held.moc"
