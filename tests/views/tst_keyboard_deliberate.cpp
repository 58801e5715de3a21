// Deliberate presses are never lost: a confirming key waits only as long after the press that
// opened a step as tells a second tap of it from a press of its own, and less once the person
// types in the step; and characters typed while the keyboard is on its way to a field reach it.
// The key moment runs on the test clock, which a row moves by hand ("at N": N ms after "mark"),
// so each row's timing is exact however loaded the machine; the window's own transitions run in
// real time, a dialog's opening ending after the clock has been moved past it.
#include "core/di/core_providers.h"
#include "keyboard_steps.h"
#include "test_clock.h"

#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

using namespace keyboard_steps;

namespace {

struct Run {
  PageHost &host;
  TestClock &clock;
  std::chrono::steady_clock::time_point mark{};
};

// A row's steps besides keyboard_steps::step's:
//   mark (the row's zero) · at N (the clock N ms after it) · later (the clock a second on) ·
//   down KEY / up KEY (Return only pressed or released) · has NAME TEXT (the field holds it) ·
//   still NAME (the dialog or sheet holding it is open, not closing)
bool runStep(Run &run, const QString &line, QString &why) {
  const QString verb = line.section(QLatin1Char(' '), 0, 0), arg = line.section(QLatin1Char(' '), 1);
  if (verb == QLatin1String("mark")) {
    run.mark = run.clock.monotonic();
    return true;
  }
  if (verb == QLatin1String("at") || verb == QLatin1String("later")) {
    const auto to = verb == QLatin1String("later") ? run.clock.monotonic() + std::chrono::seconds(1)
                                                   : run.mark + std::chrono::milliseconds(arg.toInt());
    if (to < run.clock.monotonic()) {
      why = QStringLiteral("the clock is past it");
      return false;
    }
    run.clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(to - run.clock.monotonic()));
    return true;
  }
  if (verb == QLatin1String("down") || verb == QLatin1String("up")) {
    qt_handleKeyEvent(run.host.win(), verb == QLatin1String("down") ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                      QStringLiteral("\r"));
    QCoreApplication::processEvents();
    return true;
  }
  if (verb == QLatin1String("has")) {
    const QString name = arg.section(QLatin1Char(' '), 0, 0), text = arg.section(QLatin1Char(' '), 1);
    QString now;
    if (QTest::qWaitFor(
            [&] {
              QQuickItem *field = findUsable(run.host.win()->contentItem(), name);
              now = field ? field->property("text").toString() : QStringLiteral("(no field)");
              return now == text;
            },
            3000))
      return true;
    why = QStringLiteral("it holds \"%1\"").arg(now);
    return false;
  }
  if (verb == QLatin1String("still")) {
    QObject *popup = popupAround(run.host, findUsable(run.host.win()->contentItem(), arg));
    if (popup && popup->property("opened").toBool()) return true;
    why = arg + " is in no open dialog";
    return false;
  }
  return step(run.host, line, why);
}

}  // namespace

class TestKeyboardDeliberate : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void aDeliberatePressActs_data() {
    addColumns();
    // Return on the page's button pressed at 0 and up at 40: what it opens shows at once and has
    // finished opening by 260
    const QStringList opens{"later", "mark", "down Return", "at 40", "up Return", "at 260"};
    const QStringList markSent = QStringList{"focus markSentButton"} + opens + QStringList{"opened pinField"};
    const QStringList airtime =
        QStringList{"wait phoneField", "click phoneField", "type 929123456", "tabTo airtimeAmount.input", "type 50"} + opens +
        QStringList{"opened airtimeConfirmBuy"};
    const QStringList sendMoney =
        QStringList{"click payIdField", "type 3159264", "key Return", "wait sendForm", "tabTo amountField.input", "type 100"} + opens +
        QStringList{"opened confirmSend"};
    QTest::newRow("PIN typed at 60 ms a digit, then Return at once")
        << "u-manager"
        << "TransactionDetailScreen?transactionId=tx-0170"
        << markSent + QStringList{"at 320", "type 1", "at 380",      "type 2",    "at 440",          "type 3",
                                  "at 500", "type 4", "down Return", "up Return", "wait printButton"}
        << "PUT /transactions/tx-0170/status"
        << R"({"status":"SENT"})";
    QTest::newRow("a summary confirmed 350 ms after it showed")
        << "u-shop"
        << "BuyAirtimeScreen" << airtime + QStringList{"at 610", "down Return", "up Return", "wait buyAnotherButton"}
        << "POST /merchants/pay-bill"
        << R"({"amount":50})";
    QTest::newRow("a summary confirmed 450 ms after it showed")
        << "u-shop"
        << "BuyAirtimeScreen" << airtime + QStringList{"at 710", "down Return", "up Return", "wait buyAnotherButton"}
        << "POST /merchants/pay-bill"
        << R"({"amount":50})";
    QTest::newRow("Confirm Transfer 350 ms after it showed, then the PIN")
        << "u-shop"
        << "SendMoneyScreen" << sendMoney + QStringList{"at 610",     "down Return",           "up Return", "focus pinField", "type 1234",
                                                        "key Return", "wait sendAnotherButton"}
        << "POST /merchants/send"
        << R"({"amount":100,"pin":"1234"})";
    // a second tap of the opening press stays one, whatever the step shows by then
    QTest::newRow("a double tap 400 ms apart") << "u-shop"
                                               << "BuyAirtimeScreen"
                                               << airtime + QStringList{"at 400", "down Return", "up Return", "still airtimeConfirmBuy"}
                                               << ""
                                               << "{}";
    QTest::newRow("a double tap on the PIN dialog")
        << "u-manager"
        << "TransactionDetailScreen?transactionId=tx-0170"
        << markSent + QStringList{"at 400", "down Return", "up Return", "still pinField", "has pinField "} << ""
        << "{}";
  }
  void aDeliberatePressActs() { runRow(true); }

  // Characters typed while the keyboard is on its way to a field reach it: pressed before the
  // Return that asked for the next form has come up, or at once after it; typed as a dialog opens.
  void noTypedKeyIsLost_data() {
    addColumns();
    const QStringList sent{"click payIdField",
                           "type 3159264",
                           "key Return",
                           "wait sendForm",
                           "tabTo amountField.input",
                           "type 100",
                           "key Return",
                           "opened confirmSend",
                           "key Return",
                           "focus pinField",
                           "type 1234",
                           "key Return",
                           "focus sendAnotherButton"};
    QTest::newRow("Send Another, the next key down before Return is up")
        << "u-shop"
        << "SendMoneyScreen" << sent + QStringList{"down Return", "type 1", "up Return", "type 50", "has amountField.input 150"}
        << "POST /merchants/send"
        << R"({"amount":100})";
    QTest::newRow("Send Another, the next key at once after Return")
        << "u-shop"
        << "SendMoneyScreen" << sent + QStringList{"down Return", "up Return", "type 150", "has amountField.input 150"}
        << "POST /merchants/send"
        << R"({"amount":100})";
    QTest::newRow("Buy Another") << "u-shop"
                                 << "BuyAirtimeScreen"
                                 << QStringList{"wait phoneField",
                                                "click phoneField",
                                                "type 929123456",
                                                "tabTo airtimeAmount.input",
                                                "type 50",
                                                "key Return",
                                                "opened airtimeConfirmBuy",
                                                "key Return",
                                                "focus buyAnotherButton",
                                                "down Return",
                                                "type 9",
                                                "up Return",
                                                "type 29555111",
                                                "has phoneField.input 929555111"}
                                 << "POST /merchants/pay-bill"
                                 << R"({"amount":50})";
    QTest::newRow("Collect Another Payment") << "u-agent"
                                             << "CollectPaymentScreen"
                                             << QStringList{"wait merchantPicker",
                                                            "click merchantPicker.input",
                                                            "type nile",
                                                            "key Return",
                                                            "tabTo amountField.input",
                                                            "type 150",
                                                            "key Return",
                                                            "focus pinField",
                                                            "type 1234",
                                                            "key Return",
                                                            "focus anotherButton",
                                                            "down Return",
                                                            "type n",
                                                            "up Return",
                                                            "type ile",
                                                            "has merchantPicker.input nile"}
                                             << "POST /merchants/sh-04/payments"
                                             << R"({"amount":150})";
    QTest::newRow("Cancel Transfer, the reason typed as it opens")
        << "u-manager"
        << "TransactionDetailScreen?transactionId=tx-0170" << QStringList{"click cancelButton",
                                                                          "type Sender changed their mind",
                                                                          "opened cancelReasonField",
                                                                          "has cancelReasonField Sender changed their mind",
                                                                          "key Return",
                                                                          "wait processingSection"}
        << "PUT /transactions/tx-0170/status"
        << R"({"status":"CANCELLED","cancelReason":"Sender changed their mind"})";
    QTest::newRow("the PIN typed as its dialog opens")
        << "u-manager"
        << "TransactionDetailScreen?transactionId=tx-0170"
        << QStringList{"focus markSentButton", "key Return", "type 1234",       "opened pinField",
                       "has pinField 1234",    "key Return", "wait printButton"}
        << "PUT /transactions/tx-0170/status"
        << R"({"status":"SENT"})";
  }
  void noTypedKeyIsLost() { runRow(false); }

private:
  // Each row: who signs in, the page, its steps, its one write ("METHOD /path", or empty for
  // none) and the keys the write's body must hold.
  static void addColumns() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("body");
  }
  void runRow(bool moment) {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(QStringList, steps);
    QFETCH(QString, write);
    QFETCH(QString, body);
    RecordedDemo demo;
    QVERIFY2(demo.start(user), qPrintable(demo.session.error));
    // the product's key moment, on the test clock
    if (moment) demo.session.container().read(appConfigProvider).timing.keyMoment = Timing{}.keyMoment;
    PageHost host;
    QVERIFY(openScreen(host, demo.session.container(), screen));
    Run run{host, *demo.session.t->clock};
    for (const QString &s : steps) {
      QString why;
      QVERIFY2(runStep(run, s, why), qPrintable(s + ": " + why));
    }
    if (write.isEmpty()) {
      QTest::qWait(300);  // nothing more happens
      QVERIFY2(demo.writes().empty(), qPrintable(describe(demo.writes())));
      return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!demo.writes().empty(), 10000);
    const QString wrong = oneWriteWrong(demo.writes(), write, body);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }
};

QTEST_MAIN(TestKeyboardDeliberate)
#include "tst_keyboard_deliberate.moc"
