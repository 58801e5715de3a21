//! ctest-timeout: 600
// The forms a till uses all day, typed from the keyboard alone in a window against the demo
// backend: Tab goes field to field, Return submits through the form's own checks and the PIN
// dialog, and keys typed while the focus is on a switch, a drop-down or a button change nothing.
// Every request the client makes passes through a recording proxy, so a row sees exactly which
// writes its keys caused.
#include "core/router/router.h"
#include "core/utils/formatters.h"
#include "focus_ring.h"
#include "keyboard_steps.h"

#include <QQmlProperty>
#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

using namespace keyboard_steps;

namespace {

// Whether `item` shows whole in the scrolling view `flick`.
bool wholeIn(QQuickItem *flick, QQuickItem *item) {
  const QPointF top = item->mapToItem(flick, QPointF(0, 0));
  return top.y() >= 0 && top.y() + item->height() <= flick->height();
}

// A manager's transfer list with the "From" date picker opened from the keyboard.
bool openFromPickerByKeys(RecordedDemo &demo, PageHost &host, QString &why) {
  if (!demo.start(QStringLiteral("u-manager"))) {
    why = demo.session.error;
    return false;
  }
  if (!host.open(demo.session.container(), QStringLiteral("TransactionListScreen"))) {
    why = QStringLiteral("the transfer list did not open");
    return false;
  }
  for (const QString &s : QStringList{"wait fromDate", "tabTo fromDate", "key Return", "opened fromDate.picker.ok"})
    if (!step(host, s, why)) {
      why = s + ": " + why;
      return false;
    }
  return true;
}

}  // namespace

class TestKeyboardForms : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  // Each row types its form from its first field on; the row's single write must carry the
  // typed values (the body's keys given), and nothing else may have been written.
  void aFormTypedWithTabAndReturn_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("write");  // "METHOD /path", or empty: nothing is written
    QTest::addColumn<QString>("body");   // the keys the body must hold, as JSON

    QTest::newRow("new transfer") << "u-manager"
                                  << "CreateTransactionScreen"
                                  << QStringList{"wait destinationPicker", "click destinationPicker.input", "type Wau", "key Return",
                                                 // the picker's clear button is no Tab stop: the blank goes to the name
                                                 "key Tab", "focus senderNameField.input", "type  Achol Deng", "key Tab",
                                                 "focus senderPhoneField.input", "type 0912000111", "key Tab", "type Bol Garang", "key Tab",
                                                 "type 0912000222", "key Tab", "focus currencyChoice",
                                                 // letters and blanks on the drop-down choose nothing
                                                 "type us ", "key Escape", "key Tab", "focus amountField.input", "type 1500.5", "key Tab",
                                                 "focus commissionField.input", "key Tab", "focus commissionMode",
                                                 // the switch is one stop, and blanks and letters leave it
                                                 "type  ok ", "key Tab", "focus notesField.input", "type Rent", "key Tab",
                                                 "focus createButton", "key Return", "wait backButton"}
                                  << "POST /transactions"
                                  << R"({"senderName":"Achol Deng","senderPhone":"0912000111","recipientName":"Bol Garang",
                                         "recipientPhone":"0912000222","amount":1500.5,"fee":75.025,"currency":"SSP",
                                         "destinationBranchId":"br-wau","notes":"Rent"})";
    QTest::newRow("collect payment") << "u-agent"
                                     << "CollectPaymentScreen"
                                     << QStringList{"wait merchantPicker", "click merchantPicker.input", "type nile", "key Return",
                                                    "key Tab", "focus payerNameField.input", "type Ayen Malual", "key Tab",
                                                    "type 0912333444", "key Tab", "focus currencyChoice", "type u", "key Tab",
                                                    "focus amountField.input", "type 150", "key Tab", "focus notesField.input",
                                                    "type Bus ticket", "key Tab", "focus collectButton", "key Return", "focus pinField",
                                                    "type 1234", "key Return", "wait anotherButton",
                                                    // the keyboard goes on to "Collect Another Payment" (no printer to
                                                    // print the receipt on), and from there to the first field
                                                    "focus anotherButton", "key Return", "focus merchantPicker.input"}
                                     << "POST /merchants/sh-04/payments"
                                     << R"({"payerName":"Ayen Malual","payerPhone":"0912333444","amount":150,"currency":"SSP",
                                            "notes":"Bus ticket","pin":"1234"})";
    QTest::newRow("code payout") << "u-agent"
                                 << "RedeemWithdrawalScreen"
                                 << QStringList{"wait businessSearch", "click businessSearch", "type 482 1730",
                                                "wait match_sh-01",    "click match_sh-01",    "tabTo codeField.input",
                                                "type KX7Q2M",         "key Return",           "focus pinField",
                                                "type 1234",           "key Return",           "wait redeemAnotherButton"}
                                 << "POST /merchants/withdrawal-requests/KX7Q2M/redeem"
                                 << R"({"pin":"1234"})";
    // the business is picked from the keyboard, and the keyboard goes on to its code
    QTest::newRow("code payout, the business from the keyboard") << "u-agent"
                                                                 << "RedeemWithdrawalScreen" << QStringList{"wait businessSearch",
                                                                                                            "click businessSearch",
                                                                                                            "type 482 1730",
                                                                                                            "wait match_sh-01",
                                                                                                            "key Tab",
                                                                                                            "focus match_sh-01",
                                                                                                            "key Return",
                                                                                                            "focus codeField.input",
                                                                                                            "type KX7Q2M",
                                                                                                            "key Return",
                                                                                                            "focus pinField",
                                                                                                            "type 1234",
                                                                                                            "key Return",
                                                                                                            "wait redeemAnotherButton",
                                                                                                            "focus printButton",
                                                                                                            "key Backtab",
                                                                                                            "key Return",
                                                                                                            "focus businessSearch.input"}
                                                                 << "POST /merchants/withdrawal-requests/KX7Q2M/redeem"
                                                                 << R"({"pin":"1234"})";
    QTest::newRow("send money") << "u-shop"
                                << "SendMoneyScreen"
                                << QStringList{"click payIdField", "type 3159264", "key Return", "wait sendForm", "tabTo amountField.input",
                                               "type 100", "key Return",
                                               // the summary: Return sends, once it shows
                                               "opened confirmSend", "key Return", "focus pinField", "type 1234", "key Return",
                                               // the recipient kept, the amount is typed next
                                               "wait sendAnotherButton", "focus sendAnotherButton", "key Return", "focus amountField.input"}
                                << "POST /merchants/send"
                                << R"({"amount":100,"currency":"SSP","pin":"1234"})";
    QTest::newRow("airtime") << "u-shop"
                             << "BuyAirtimeScreen" << QStringList{"wait phoneField",           "click phoneField", "type 929123456",
                                                                  "tabTo airtimeAmount.input", "type 50",          "key Return",
                                                                  "opened airtimeConfirmBuy",  "key Return",       "wait buyAnotherButton",
                                                                  "focus buyAnotherButton",    "key Return",       "focus phoneField.input"}
                             << "POST /merchants/pay-bill"
                             << R"({"amount":50})";
    // the look-up button is a Tab stop of its own: Return on it looks the account up
    QTest::newRow("bills") << "u-shop"
                           << "PayWithZarvoScreen"
                           << QStringList{"click option_bill", "wait billAvailable", "click accountField", "type 04512345678", "key Tab",
                                          "focus lookupButton", "key Return", "wait lookedUpName",
                                          // busy for the look-up, the button keeps the keyboard and its ring
                                          "ringed lookupButton", "tabTo billCurrency", "type u", "key Tab", "focus billAmount.input",
                                          "type 500", "key Return", "wait payAnotherButton"}
                           << "POST /merchants/pay-bill"
                           << R"({"amount":500,"currency":"SSP"})";
    // the choice of a bill is a Tab stop too: no click on the way
    QTest::newRow("bills from the first key") << "u-shop"
                                              << "PayWithZarvoScreen"
                                              << QStringList{"tabTo option_bill",
                                                             "key Return",
                                                             "wait billAvailable",
                                                             "tabTo accountField.input",
                                                             "type 04512345678",
                                                             "key Tab",
                                                             "focus lookupButton",
                                                             "key Return",
                                                             "wait lookedUpName",
                                                             "tabTo billAmount.input",
                                                             "type 500",
                                                             "key Return",
                                                             "wait payAnotherButton",
                                                             "focus payAnotherButton",
                                                             "key Return",
                                                             "focus accountField.input"}
                                              << "POST /merchants/pay-bill"
                                              << R"({"amount":500,"currency":"SSP"})";
    QTest::newRow("cancel reason") << "u-manager"
                                   << "TransactionDetailScreen?transactionId=tx-0170"
                                   << QStringList{"click cancelButton", "focus cancelReasonField", "type Sender changed their mind",
                                                  "key Return", "wait processingSection"}
                                   << "PUT /transactions/tx-0170/status"
                                   << R"({"status":"CANCELLED","cancelReason":"Sender changed their mind"})";
    // Escape leaves the PIN dialog as its "Cancel" does, and the keyboard with the form's button
    QTest::newRow("PIN dialog escaped") << "u-agent"
                                        << "CollectPaymentScreen"
                                        << QStringList{"wait merchantPicker", "click merchantPicker.input", "type nile", "key Return",
                                                       "tabTo amountField.input", "type 150", "key Return", "focus pinField", "type 12",
                                                       "key Escape", "focus amountField.input",
                                                       // Escape on the page and Space on its button are no money keys
                                                       "key Escape", "key Tab", "key Tab", "focus collectButton", "key Space",
                                                       "focus pinField", "key Escape"}
                                        << ""
                                        << "{}";
    // on the summary, Return presses the button the keyboard is on: "Cancel" sends nothing
    QTest::newRow("summary cancelled") << "u-shop"
                                       << "SendMoneyScreen" << QStringList{"click payIdField",
                                                                           "type 3159264",
                                                                           "key Return",
                                                                           "wait sendForm",
                                                                           "tabTo amountField.input",
                                                                           "type 100",
                                                                           "key Return",
                                                                           "wait confirmSend",
                                                                           "key Tab",
                                                                           "focus confirmCancel",
                                                                           "key Return",
                                                                           "focus amountField.input"}
                                       << ""
                                       << "{}";
    // Return in the account field looks it up, as Send Money's Pay ID does; the amount typed first
    QTest::newRow("bills, Return in the account looks it up")
        << "u-shop"
        << "PayWithZarvoScreen"
        << QStringList{"click option_bill", "wait billAvailable", "click billAmount.input", "type 500", "click accountField",
                       "type 04512345678",  "key Return",         "wait lookedUpName"}
        << ""
        << "{}";
    // the sheet's PIN confirmed, a second quick Return finds no button to open it again with
    QTest::newRow("payout sheet, a second Return as it closes") << "u-manager"
                                                                << "MerchantDetailScreen?merchantId=sh-01"
                                                                << QStringList{"wait redeemCodeButton",
                                                                               "tabTo redeemCodeButton",
                                                                               "key Return",
                                                                               "opened redeemSheetSave",
                                                                               "type P4HT9W",
                                                                               "key Return",
                                                                               "focus pinField",
                                                                               "type 1234",
                                                                               "key Return",
                                                                               "closing redeemSheetSave",
                                                                               "again Return",
                                                                               "absent redeemSheetSave"}
                                                                << "POST /merchants/withdrawal-requests/P4HT9W/redeem"
                                                                << R"({"pin":"1234"})";
    // Return in a field submits these forms too, as their button does
    QTest::newRow("change PIN") << "u-manager"
                                << "SetPinScreen" << QStringList{"focus currentPinField.input",
                                                                 "type 1234",
                                                                 "key Tab",
                                                                 "type 4321",
                                                                 "key Tab",
                                                                 "type 4321",
                                                                 "key Return",
                                                                 "wait doneButton"}
                                << "PUT /auth/set-pin"
                                << R"({"pin":"4321","confirmPin":"4321"})";
    QTest::newRow("request withdrawal") << "u-shop"
                                        << "WithdrawalRequestScreen"
                                        << QStringList{"wait withdrawAmount", "click withdrawAmount",      "type 100",
                                                       "key Return",          "wait withdrawCode",         "focus requestAnotherButton",
                                                       "key Return",          "focus withdrawAmount.input"}
                                        << "POST /merchants/withdrawal-requests"
                                        << R"({"amount":100})";
    QTest::newRow("branch name sheet") << "u-admin"
                                       << "BranchesScreen"
                                       << QStringList{"click addBranch", "focus branchNameField.input", "type Yei Road", "key Return"}
                                       << "POST /branches"
                                       << R"({"name":"Yei Road"})";
    // refused, the sheet stays with the keyboard on "Save", ringed as before
    QTest::newRow("branch name sheet, a name taken")
        << "u-admin"
        << "BranchesScreen"
        << QStringList{"click addBranch", "focus branchNameField.input", "type Wau Market",        "key Tab", "focus branchSaveButton",
                       "key Return",      "wait branchSheetError",       "ringed branchSaveButton"}
        << "POST /branches"
        << R"({"name":"Wau Market"})";
  }
  void aFormTypedWithTabAndReturn() { typeTheForm(); }

  // A held Return (the repeats a window system sends past its delay) or a doubled one sends no
  // more than one deliberate press does, and never past a summary not yet seen. Each form's steps
  // are written once: its presses of Return, "PRESS", are held or doubled as the row says (the
  // row's last way for the presses after).
  void aHeldOrDoubledReturnSendsOnce_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("body");
    struct Form {
      const char *name, *user, *screen;
      QStringList steps;
      const char *write, *body;
    };
    const QStringList airtime{"wait phoneField", "click phoneField", "type 929123456", "tabTo airtimeAmount.input", "type 50", "PRESS"};
    const QStringList sendMoney{"click payIdField",        "type 3159264", "key Return", "wait sendForm",
                                "tabTo amountField.input", "type 100",     "PRESS"};
    const QList<Form> forms = {
        {"airtime, on the amount", "u-shop", "BuyAirtimeScreen", airtime + QStringList{"wait airtimeConfirmBuy"}, "", "{}"},
        {"airtime, the summary", "u-shop", "BuyAirtimeScreen",
         airtime + QStringList{"opened airtimeConfirmBuy", "PRESS", "wait buyAnotherButton"}, "POST /merchants/pay-bill",
         R"({"amount":50})"},
        {"send money, on the amount", "u-shop", "SendMoneyScreen", sendMoney + QStringList{"wait confirmSend"}, "", "{}"},
        {"send money, every Return", "u-shop", "SendMoneyScreen",
         sendMoney + QStringList{"opened confirmSend", "PRESS", "focus pinField", "type 1234", "PRESS", "wait sendAnotherButton"},
         "POST /merchants/send", R"({"amount":100,"pin":"1234"})"},
        {"new transfer, in a field", "u-manager", "CreateTransactionScreen",
         QStringList{"wait destinationPicker", "click destinationPicker.input", "type Wau", "key Return", "key Tab", "type Achol Deng",
                     "key Tab", "key Tab", "type Bol Garang", "tabTo amountField.input", "type 1500", "PRESS", "wait backButton"},
         "POST /transactions", R"({"senderName":"Achol Deng","recipientName":"Bol Garang","amount":1500,"destinationBranchId":"br-wau"})"},
        {"collect payment", "u-agent", "CollectPaymentScreen",
         QStringList{"wait merchantPicker", "click merchantPicker.input", "type nile", "key Return", "tabTo amountField.input", "type 150",
                     "PRESS", "focus pinField", "type 1234", "PRESS", "wait anotherButton"},
         "POST /merchants/sh-04/payments", R"({"amount":150,"pin":"1234"})"},
        {"code payout", "u-agent", "RedeemWithdrawalScreen",
         QStringList{"wait businessSearch", "click businessSearch", "type 482 1730", "wait match_sh-01", "click match_sh-01",
                     "tabTo codeField.input", "type KX7Q2M", "PRESS", "focus pinField", "type 1234", "PRESS", "wait redeemAnotherButton"},
         "POST /merchants/withdrawal-requests/KX7Q2M/redeem", R"({"pin":"1234"})"},
        {"bills, on the amount", "u-shop", "PayWithZarvoScreen",
         QStringList{"click option_bill", "wait billAvailable", "click accountField", "type 04512345678", "key Tab", "key Return",
                     "wait lookedUpName", "tabTo billAmount.input", "type 500", "PRESS", "wait payAnotherButton"},
         "POST /merchants/pay-bill", R"({"amount":500})"},
    };
    const QList<QStringList> ways = {{"hold"}, {"double"}, {"hold", "double"}};
    for (const Form &form : forms) {
      for (const QStringList &way : ways) {
        QStringList steps;
        qsizetype pressed = 0;
        for (const QString &s : form.steps)
          steps << (s == QLatin1String("PRESS") ? way.at(std::min(pressed++, way.size() - 1)) + " Return" : s);
        // a row of two ways only where the form has a second press
        if (way.size() > pressed) continue;
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(form.name), way.join(" then "))))
            << form.user << form.screen << steps << form.write << form.body;
      }
    }
  }
  void aHeldOrDoubledReturnSendsOnce() { typeTheForm(); }

private:
  // Types the row's steps; its single write must carry the body's keys, and nothing else may
  // have been written.
  void typeTheForm() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(QStringList, steps);
    QFETCH(QString, write);
    QFETCH(QString, body);
    RecordedDemo demo;
    QVERIFY2(demo.start(user), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(openScreen(host, demo.session.container(), screen));
    for (const QString &s : steps) {
      QString why;
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    }
    if (write.isEmpty()) {
      QTest::qWait(500);
      QVERIFY2(demo.writes().empty(), qPrintable(describe(demo.writes())));
      QVERIFY(host.quiet());
      return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!demo.writes().empty(), 10000);
    QTest::qWait(300);  // a second request would be on its way by now
    const QString wrong = oneWriteWrong(demo.writes(), write, body);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(host.quiet());
  }

private Q_SLOTS:
  // Tab into a picker, Down opens its list on the first entry, Return takes that one: the
  // keyboard reaches every entry from the top, the first included.
  void theFirstDownShowsTheFirstEntry() {
    RecordedDemo demo;
    QVERIFY2(demo.start(QStringLiteral("u-manager")), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(host.open(demo.session.container(), QStringLiteral("CreateTransactionScreen")));
    QString why;
    QVERIFY2(step(host, "wait destinationPicker", why), qPrintable(why));
    QQuickItem *picker = host.waitFor(QStringLiteral("destinationPicker"));
    QTRY_VERIFY(picker->property("shownEntries").toList().size() > 1);
    const QVariantMap first = picker->property("shownEntries").toList().first().toMap();
    QVERIFY2(step(host, "tabTo destinationPicker.input", why), qPrintable(why));
    host.press(Qt::Key_Down);
    host.press(Qt::Key_Return);
    QTRY_COMPARE(picker->property("value").toString(), first.value(QStringLiteral("value")).toString());
    QVERIFY(demo.writes().empty());
    QVERIFY(host.quiet());
  }

  // Typing shows the matches with the first highlighted: Return takes it, and so does Down then
  // Return (the first Down enters the list there, as address bars teach); a second Down moves on.
  void aTypedSearchTakesTheFirstMatch_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("match");
    QTest::newRow("Return") << QStringList{"key Return"} << 0;
    QTest::newRow("Down, Return") << QStringList{"key Down", "key Return"} << 0;
    QTest::newRow("Down, Down, Return") << QStringList{"key Down", "key Down", "key Return"} << 1;
    QTest::newRow("Down, Down, Up, Return") << QStringList{"key Down", "key Down", "key Up", "key Return"} << 0;
  }
  void aTypedSearchTakesTheFirstMatch() {
    QFETCH(QStringList, keys);
    QFETCH(int, match);
    RecordedDemo demo;
    QVERIFY2(demo.start(QStringLiteral("u-manager")), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(host.open(demo.session.container(), QStringLiteral("CreateTransactionScreen")));
    QString why;
    for (const QString &s : QStringList{"wait destinationPicker", "click destinationPicker.input", "type a"})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QQuickItem *picker = host.waitFor(QStringLiteral("destinationPicker"));
    const QVariantList matches = picker->property("shownEntries").toList();
    QVERIFY2(matches.size() > match, qPrintable(QString::number(matches.size())));
    for (const QString &s : keys) QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QTRY_COMPARE(picker->property("value").toString(), matches.at(match).toMap().value(QStringLiteral("value")).toString());
    QVERIFY(demo.writes().empty());
    QVERIFY(host.quiet());
  }

  // A letter typed into a picker that holds a choice starts a new search with that letter.
  void aKeyTypedOverAChoiceStays() {
    RecordedDemo demo;
    QVERIFY2(demo.start(QStringLiteral("u-manager")), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(host.open(demo.session.container(), QStringLiteral("CreateTransactionScreen")));
    QString why;
    for (const QString &s : QStringList{"wait destinationPicker", "click destinationPicker.input", "type Wau", "key Return"})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QQuickItem *picker = host.waitFor(QStringLiteral("destinationPicker"));
    QTRY_VERIFY(picker->property("chosen").toBool());
    QVERIFY2(step(host, "type J", why), qPrintable(why));
    QTRY_VERIFY(!picker->property("chosen").toBool());
    QCOMPARE(picker->property("searchText").toString(), QStringLiteral("J"));
    QVERIFY(host.quiet());
  }

  // The date picker by keys: the opening day has the keyboard, the arrows move it by a day or a
  // week (held, a day a repeat; into earlier months; never past the last day offered), Return or
  // Space picks it, and "OK" reports it.
  void aDayIsPickedByKeys_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("days");  // the day picked, counted from the opening day
    QTest::newRow("Return on the opening day") << QStringList{"key Return"} << 0;
    QTest::newRow("Left, Return") << QStringList{"key Left", "key Return"} << -1;
    QTest::newRow("Up, Space") << QStringList{"key Up", "key Space"} << -7;
    QTest::newRow("Left held") << QStringList{"hold Left", "key Return"} << -5;
    QTest::newRow("weeks back into earlier months")
        << QStringList{"key Up", "key Up", "key Up", "key Up", "key Up", "key Up", "key Down", "key Return"} << -35;
    QTest::newRow("no day past the last") << QStringList{"key Right", "key Down", "key Return"} << 0;
  }
  void aDayIsPickedByKeys() {
    QFETCH(QStringList, keys);
    QFETCH(int, days);
    RecordedDemo demo;
    PageHost host;
    QString why;
    QVERIFY2(openFromPickerByKeys(demo, host, why), qPrintable(why));
    QObject *picker = host.page->findChild<QObject *>(QStringLiteral("fromDate.picker"));
    QVERIFY(picker);
    const QDate opening = picker->property("initialDate").toDateTime().date();
    QCOMPARE(opening, picker->property("lastDate").toDateTime().date());  // nothing chosen: today, the last day offered
    QVERIFY2(step(host, "focus fromDate.picker.day." + QString::number(opening.day()), why), qPrintable(why));
    QVERIFY(host.win()->activeFocusItem()->property("visualFocus").toBool());  // opened by keys: its ring shows
    for (const QString &s : keys) QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    const QDate expected = opening.addDays(days);
    QTRY_COMPARE(picker->property("chosen").toDateTime().date(), expected);
    QVERIFY2(step(host, "focus fromDate.picker.day." + QString::number(expected.day()), why), qPrintable(why));
    // the month is one stop: Tab leaves it for the buttons in the order they stand (the system
    // puts "OK" or "Cancel" first), and Shift+Tab comes back to the day
    const auto left = [&](const char *name) { return host.find(QStringLiteral("fromDate.picker.") + name)->mapToScene({0, 0}).x(); };
    const bool okFirst = left("ok") < left("cancel");
    const QString first = okFirst ? "focus fromDate.picker.ok" : "focus fromDate.picker.cancel";
    const QString second = okFirst ? "focus fromDate.picker.cancel" : "focus fromDate.picker.ok";
    for (const QString &s : QStringList{"key Tab", first, "key Tab", second, "key Backtab", "key Backtab",
                                        "focus fromDate.picker.day." + QString::number(expected.day())})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    for (const QString &s : QStringList{"tabTo fromDate.picker.ok", "key Return", "absent fromDate.picker.ok"})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QTRY_COMPARE(host.find(QStringLiteral("fromDate"))->property("text").toString(), formatDate(QDateTime(expected, QTime(0, 0))));
    QVERIFY(demo.writes().empty());
    QVERIFY(host.quiet());
  }

  // The picker's buttons take Tab in the order they stand, whichever the system puts first.
  void theDayButtonsTabAsTheyStand_data() {
    QTest::addColumn<int>("layout");  // as the system lays the buttons out
    QTest::addColumn<QString>("first");
    QTest::newRow("Windows: OK first") << 0 << "ok";
    QTest::newRow("GNOME: Cancel first") << 3 << "cancel";
  }
  void theDayButtonsTabAsTheyStand() {
    QFETCH(int, layout);
    QFETCH(QString, first);
    RecordedDemo demo;
    PageHost host;
    QString why;
    QVERIFY2(openFromPickerByKeys(demo, host, why), qPrintable(why));
    QObject *buttons = host.page->findChild<QObject *>(QStringLiteral("fromDate.picker.buttons"));
    QVERIFY(buttons);
    buttons->setProperty("buttonLayout", layout);
    const auto left = [&](const QString &name) { return host.find("fromDate.picker." + name)->mapToScene({0, 0}).x(); };
    const QString second = first == QLatin1String("ok") ? "cancel" : "ok";
    QTRY_VERIFY(left(first) < left(second));
    for (const QString &s : QStringList{"key Tab", "focus fromDate.picker." + first, "key Tab", "focus fromDate.picker." + second,
                                        "key Backtab", "focus fromDate.picker." + first, "key Escape", "absent fromDate.picker.ok"})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QVERIFY(demo.writes().empty());
    QVERIFY(host.quiet());
  }

  // A search field's own arrow button is no Tab stop (Return in the field searches already): Tab
  // goes on to the page's next control.
  void aSearchArrowIsNoStop_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("arrow");
    QTest::newRow("transfers") << "u-manager"
                               << "TransactionListScreen"
                               << "transferSearch"
                               << "transferSearchSubmit";
    QTest::newRow("audit log") << "u-super"
                               << "AuditLogScreen"
                               << "auditSearch"
                               << "auditSearchSubmit";
  }
  void aSearchArrowIsNoStop() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(QString, field);
    QFETCH(QString, arrow);
    RecordedDemo demo;
    QVERIFY2(demo.start(user), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(openScreen(host, demo.session.container(), screen));
    QVERIFY(host.loaded());  // the rows and the pager after the field are there to Tab to
    QString why;
    for (const QString &s : QStringList{"wait " + field, "click " + field, "focus " + field, "key Tab"})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QTRY_VERIFY(focusName(host) != field);
    QVERIFY2(focusName(host) != arrow, qPrintable(focusName(host)));
    QVERIFY(host.quiet());
  }

  // The ring round a control in a view that clips (a row of filters, a short list) shows whole.
  void theRingShowsWhole_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("transfer filters") << "u-manager"
                                      << "TransactionListScreen"
                                      << QStringList{"wait statusFilter", "tabTo statusFilter", "ringed statusFilter", "tabTo fromDate",
                                                     "ringed fromDate"};
    QTest::newRow("redeem withdrawal matches")
        << "u-agent"
        << "RedeemWithdrawalScreen"
        << QStringList{"wait businessSearch", "click businessSearch", "type 482 1730", "wait match_sh-01", "key Tab", "ringed match_sh-01"};
  }
  void theRingShowsWhole() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(QStringList, steps);
    RecordedDemo demo;
    QVERIFY2(demo.start(user), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(openScreen(host, demo.session.container(), screen));
    QString why;
    for (const QString &s : steps) QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QVERIFY(host.quiet());
  }

  // Tab through a list under a page's floating button: every row's button the keyboard reaches
  // shows above the button, none hidden under it.
  void noStopHidesUnderTheFloatingButton() {
    RecordedDemo demo;
    QVERIFY2(demo.start(QStringLiteral("u-manager")), qPrintable(demo.session.error));
    PageHost host;
    QQuickItem *page = host.open(demo.session.container(), QStringLiteral("SupplyScreen"));
    QVERIFY(page);
    page->setHeight(520);  // a low window: the rows pass under the button
    QQuickItem *list = host.waitFor(QStringLiteral("supplyList"), nullptr, 10000);
    QVERIFY(list);
    QVERIFY(host.loaded());
    QQuickItem *floating = host.waitFor(QStringLiteral("newSupply"));
    QVERIFY(floating);
    const auto sceneRect = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    int rowStops = 0;
    QSet<QQuickItem *> seen;
    for (int i = 0; i < 40; ++i) {
      host.press(Qt::Key_Tab);
      QQuickItem *f = host.win()->activeFocusItem();
      if (!f || seen.contains(f)) break;  // round the page once
      seen.insert(f);
      if (!list->isAncestorOf(f)) continue;
      ++rowStops;
      QVERIFY(listSettled(list));
      QVERIFY2(!sceneRect(f).intersects(sceneRect(floating)),
               qPrintable(f->objectName() + " \"" + f->property("text").toString() + "\" lies under the floating button"));
    }
    QVERIFY2(rowStops > 2, qPrintable(QString::number(rowStops)));
    QVERIFY(demo.writes().empty());
    QVERIFY(host.quiet());
  }

  // Shift+Tab from the floating button comes back to a row the list shows (at its top and further
  // down), never to one it has made out of sight ("Cancel" of a sent supply); Tab from it, coming
  // round to the rows, lands on a row shown too. After a row has moved, the list's own order of
  // its rows is behind what the screen shows.
  void aTabIntoAListLandsOnTheRowsItShows() {
    RecordedDemo demo;
    QVERIFY2(demo.start(QStringLiteral("u-manager")), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(host.open(demo.session.container(), QStringLiteral("SupplyScreen")));
    QQuickItem *list = host.waitFor(QStringLiteral("supplyList"), nullptr, 10000);
    QVERIFY(list);
    QVERIFY(host.loaded());
    QQuickItem *floating = host.waitFor(QStringLiteral("newSupply"));
    QVERIFY(floating);
    auto *content = list->property("contentItem").value<QQuickItem *>();
    const auto rowOf = [&](QQuickItem *item) {
      for (QQuickItem *p = item; p; p = p->parentItem())
        if (p->parentItem() == content) return p;
      return static_cast<QQuickItem *>(nullptr);
    };
    const auto shown = [&] {
      QSet<QQuickItem *> rows;
      for (QQuickItem *r : content->childItems())
        if (r->isVisible() &&
            QRectF(0, 0, list->width(), list->height()).intersects(r->mapRectToItem(list, QRectF(0, 0, r->width(), r->height()))))
          rows.insert(r);
      return rows;
    };
    // a supply confirmed: its row moves down to the confirmed ones, made where it stood
    QVERIFY(host.click(QStringLiteral("supply-confirm:sp-0001")));
    QTRY_VERIFY_WITH_TIMEOUT(!demo.writes().empty(), 10000);
    QVERIFY(host.loaded());
    const qreal top = list->property("originY").toReal() - list->property("topMargin").toReal();
    const qreal extent = list->property("contentHeight").toReal() - list->height();
    QVERIFY2(extent > 200, "the rows fit the window");
    for (const qreal at : {0.0, 0.4, 0.6}) {
      list->setProperty("contentY", top + extent * at);
      QVERIFY(listSettled(list));
      const QString where = QStringLiteral("scrolled %1: ").arg(at);
      floating->forceActiveFocus(Qt::TabFocusReason);
      QSet<QQuickItem *> rows = shown();
      host.press(Qt::Key_Tab, Qt::ShiftModifier);
      QQuickItem *f = host.win()->activeFocusItem();
      // where no row shown has a stop, past the list (here: nothing else, it stays)
      QVERIFY2(f && (rows.contains(rowOf(f)) || !list->isAncestorOf(f)),
               qPrintable(where + (f ? f->objectName() : QStringLiteral("nothing")) + " is on no row shown"));
      QVERIFY(listSettled(list));
      list->setProperty("contentY", top + extent * at);
      QVERIFY(listSettled(list));
      rows = shown();
      // the page has no stop but its rows and the button: Tab from it comes round to the rows
      floating->forceActiveFocus(Qt::TabFocusReason);
      host.press(Qt::Key_Tab);
      f = host.win()->activeFocusItem();
      QVERIFY2(f && (rows.contains(rowOf(f)) || !list->isAncestorOf(f)),
               qPrintable(where + "Tab: " + (f ? f->objectName() : QStringLiteral("nothing")) + " is on no row shown"));
    }
    QCOMPARE(demo.writes().size(), size_t(1));
    QVERIFY(host.quiet());
  }

  // Tab goes down a list's rows as they stand, a row that came in at the top (the request just
  // made) first.
  void theRowsTabAsTheyStand() {
    RecordedDemo demo;
    QVERIFY2(demo.start(QStringLiteral("u-shop")), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(host.open(demo.session.container(), QStringLiteral("WithdrawalRequestScreen")));
    QQuickItem *list = host.waitFor(QStringLiteral("withdrawList"), nullptr, 10000);
    QVERIFY(list);
    QVERIFY(host.loaded());
    const int before = list->property("count").toInt();
    QString why;
    for (const QString &s : QStringList{"wait withdrawAmount", "click withdrawAmount", "type 100", "key Return", "wait withdrawCode"})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > before, 10000);
    QVERIFY(host.loaded());
    QStringList order;
    qreal last = -1e9;
    QSet<QQuickItem *> seen;
    for (int i = 0; i < 40; ++i) {
      host.press(Qt::Key_Tab);
      QQuickItem *f = host.win()->activeFocusItem();
      if (!f || seen.contains(f)) break;
      seen.insert(f);
      if (!f->objectName().startsWith(QLatin1String("cancel_"))) continue;
      QVERIFY(listSettled(list));
      const qreal y = f->mapToItem(list->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
      order << f->objectName();
      QVERIFY2(y > last, qPrintable(order.join(", ") + " goes up the list"));
      last = y;
    }
    QVERIFY2(order.size() > 1, qPrintable(order.join(", ")));
  }

  // A list's rows open from the keyboard: Tab reaches the first row (after the page's filters),
  // Return opens it as a click does.
  void aRowOpensFromTheKeyboard_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("rowPrefix");  // the rows' names begin so
    QTest::addColumn<QString>("opened");     // where Return on the row leads
    QTest::addColumn<QString>("list");
    QTest::newRow("receiving transfers") << "u-agent"
                                         << "TransactionListScreen?view=receiving"
                                         << "transfer-"
                                         << "/transactions/"
                                         << "transferRows";
    QTest::newRow("chat contacts") << "u-shop"
                                   << "ChatListScreen"
                                   << "contact-"
                                   << "/chat/"
                                   << "chatContacts";
    // cards that open their record
    QTest::newRow("shop cards") << "u-manager"
                                << "MerchantsScreen"
                                << "merchant-"
                                << "/merchants/"
                                << "merchantList";
    QTest::newRow("customer cards") << "u-super"
                                    << "CustomersScreen"
                                    << "customer-"
                                    << "/customers/"
                                    << "customerList";
    // an entry of a card: the card itself shows it
    QTest::newRow("settings entries") << "u-shop"
                                      << "SettingsScreen"
                                      << "changePasswordEntry"
                                      << "/change-password"
                                      << "changePasswordEntry";
  }
  void aRowOpensFromTheKeyboard() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(QString, rowPrefix);
    QFETCH(QString, opened);
    QFETCH(QString, list);
    RecordedDemo demo;
    QVERIFY2(demo.start(user), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(openScreen(host, demo.session.container(), screen));
    QQuickItem *rows = host.waitFor(list, nullptr, 10000);
    QVERIFY(rows);
    if (rows->property("count").isValid()) QTRY_VERIFY_WITH_TIMEOUT(rows->property("count").toInt() > 0, 10000);
    Router &router = demo.session.container().read(routerProvider);
    const QString start = router.location();
    bool reached = false;
    for (int i = 0; i < 30 && !reached; ++i) {
      host.press(Qt::Key_Tab);
      reached = QTest::qWaitFor([&] { return focusName(host).startsWith(rowPrefix); }, 50);
    }
    QVERIFY2(reached, qPrintable("the focus stops on \"" + focusName(host) + "\", never on a row"));
    const QString row = focusName(host).mid(rowPrefix.size());
    host.press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(router.location() != start, 5000);
    QVERIFY2(router.location().startsWith(opened) && router.location().contains(row), qPrintable(router.location() + " for " + row));
    QVERIFY(demo.writes().empty());
  }

  // A check that stops a form while the teller is at its button, far below the error, in a low
  // window: the error comes into view and the keyboard goes to the field at fault.
  void theStopIsSeenWhereTheTellerIs_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("field");
    QTest::newRow("new transfer") << "u-manager"
                                  << "CreateTransactionScreen"
                                  << QStringList{"wait destinationPicker",
                                                 "click destinationPicker.input",
                                                 "type Wau",
                                                 "key Return",
                                                 "key Tab",
                                                 "type Achol Deng",
                                                 "key Tab",
                                                 "key Tab",
                                                 "type Bol Garang",
                                                 "tabTo createButton"}
                                  << "Enter a valid amount"
                                  << "amountField.input";
    QTest::newRow("collect payment") << "u-agent"
                                     << "CollectPaymentScreen"
                                     << QStringList{"wait merchantPicker", "click merchantPicker.input", "type nile", "key Return",
                                                    "tabTo collectButton"}
                                     << "A valid amount greater than 0 is required"
                                     << "amountField.input";
  }
  void theStopIsSeenWhereTheTellerIs() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(QStringList, steps);
    QFETCH(QString, error);
    QFETCH(QString, field);
    RecordedDemo demo;
    QVERIFY2(demo.start(user), qPrintable(demo.session.error));
    PageHost host;
    QQuickItem *page = host.open(demo.session.container(), screen);
    QVERIFY(page);
    page->setHeight(420);  // a low window: the form scrolls
    QString why;
    for (const QString &s : steps) QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QVERIFY(!findUsable(host.win()->contentItem(), "formError"));
    host.press(Qt::Key_Return);
    QQuickItem *shownError = host.waitFor("formError");
    QVERIFY(shownError);
    QCOMPARE(shownError->property("text").toString(), error);
    QVERIFY2(step(host, "focus " + field, why), qPrintable(why));
    QQuickItem *flick = PageHost::flickableAround(shownError);
    QVERIFY(flick);
    QTRY_VERIFY(wholeIn(flick, shownError));
    QVERIFY(demo.writes().empty());
    QVERIFY(host.quiet());
  }

  // A payment on its way moves nothing: the teller stays at the button behind the PIN dialog
  // until an answer says something.
  void aSendInFlightKeepsThePlace() {
    RecordedDemo demo;
    FakeBackend::Reply slow{504, "<html>Gateway Time-out</html>", "text/html"};
    slow.delayMs = 3000;
    demo.proxy.on("POST", "/merchants/sh-04/payments", slow);
    QVERIFY2(demo.start(QStringLiteral("u-agent")), qPrintable(demo.session.error));
    PageHost host;
    QQuickItem *page = host.open(demo.session.container(), QStringLiteral("CollectPaymentScreen"));
    QVERIFY(page);
    page->setHeight(420);
    QString why;
    for (const QString &s : QStringList{"wait merchantPicker", "click merchantPicker.input", "type nile", "key Return",
                                        "tabTo amountField.input", "type 150", "tabTo collectButton"})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QQuickItem *flick = PageHost::flickableAround(host.waitFor("collectButton"));
    QVERIFY(flick);
    QTRY_VERIFY(flick->property("contentY").toReal() > 0);
    const qreal place = flick->property("contentY").toReal();
    for (const QString &s : QStringList{"key Return", "focus pinField", "type 1234", "key Return"})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QTRY_VERIFY_WITH_TIMEOUT(!demo.writes().empty(), 2500);
    QTest::qWait(300);  // the answer is seconds away still
    QCOMPARE(flick->property("contentY").toReal(), place);
  }

  // The same for the warning of an unknown outcome (a gateway's 504 on the create): the teller
  // at the button sees it, not only a form that seems to have done nothing.
  void theUnknownOutcomeIsSeenWhereTheTellerIs() {
    RecordedDemo demo;
    demo.proxy.on("POST", "/transactions", FakeBackend::Reply{504, "<html>Gateway Time-out</html>", "text/html"});
    QVERIFY2(demo.start(QStringLiteral("u-manager")), qPrintable(demo.session.error));
    PageHost host;
    QQuickItem *page = host.open(demo.session.container(), QStringLiteral("CreateTransactionScreen"));
    QVERIFY(page);
    page->setHeight(420);
    QString why;
    for (const QString &s :
         QStringList{"wait destinationPicker", "click destinationPicker.input", "type Wau", "key Return", "key Tab", "type Achol Deng",
                     "key Tab", "key Tab", "type Bol Garang", "tabTo amountField.input", "type 1500", "tabTo createButton", "key Return"})
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    QTRY_VERIFY_WITH_TIMEOUT(!demo.writes().empty(), 10000);
    QQuickItem *shownWarning = host.waitFor("createWarning", nullptr, 10000);
    QVERIFY(shownWarning);
    QTRY_VERIFY(shownWarning->property("text").toString().startsWith(QStringLiteral("We could not confirm")));
    QQuickItem *flick = PageHost::flickableAround(shownWarning);
    QVERIFY(flick);
    QTRY_VERIFY(wholeIn(flick, shownWarning));
    QCOMPARE(demo.writes().size(), size_t(1));
  }
};

QTEST_MAIN(TestKeyboardForms)
#include "tst_keyboard_forms.moc"
