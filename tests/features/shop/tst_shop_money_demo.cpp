// The Konyo shop of the demo moves money through the page states: sends to a peer with the PIN,
// pays a bill, buys airtime, requests a withdrawal and cancels it; its balance at the agency
// follows every step.
//! ctest-timeout: 120

#include "demo_session.h"
#include "features/merchants/merchants_repository.h"
#include "features/shop/buy_airtime_screen_state.h"
#include "features/shop/pay_with_zarvo_screen_state.h"
#include "features/shop/send_money_screen_state.h"
#include "features/shop/withdrawal_request_screen_state.h"

#include <QtTest>

// The steps form one long test because they share a running balance. Below the start it goes 1020,
// 6020, 6220 and 16220, then back to 6220 after the cancellation. A step added or changed shifts
// the later figures.
class TestShopMoneyDemo : public QObject {
  Q_OBJECT

  DemoSession shop;

  // The shop's SSP balance at its first agency, as the server has it now.
  double ssp() {
    // Asks the repository anew on each call instead of reading a page, so the figure does not
    // depend on a page having reloaded. The shop must have at least one link, as first() requires
    // a list that is not empty.
    const MyShop mine = run(shop.container().read(merchantsRepositoryProvider).getMyShop());
    for (const auto &b : mine.links.first().balances)
      if (b.currency == QLatin1String("SSP")) return b.balance;
    // No SSP balance gives -1, which fails the check on the starting balance.
    return -1;
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY2(shop.start("u-shop"), qPrintable(shop.error)); }

  void moneyMovesAndTheBalanceFollows() {
    const double start = ssp();
    // The steps take up to 16220 in total, so the shop must start with more than that or a later
    // one would be refused for lack of funds.
    QVERIFY(start > 20000);

    SendMoneyScreenState send;
    send.setContainer(&shop.container());
    send.load();
    send.setPayIdText(QStringLiteral("3159264"));
    send.search();
    QTRY_VERIFY_WITH_TIMEOUT(send.hasRecipient(), 10000);
    QCOMPARE(send.agencyId(), QStringLiteral("org-1"));
    send.setAmountText(QStringLiteral("1000"));
    send.send();
    send.answerConfirm(true);
    // Confirming the summary opens the PIN dialog at once, so no wait is needed.
    QVERIFY(send.pinDialog()->isOpen());
    send.pinDialog()->setPin(QStringLiteral("1234"));
    send.pinDialog()->submit();
    QTRY_VERIFY_WITH_TIMEOUT(send.hasResult(), 10000);
    QCOMPARE(ssp(), start - 1020);  // the 2% fee too

    PayWithZarvoScreenState bill;
    bill.setContainer(&shop.container());
    bill.select(QStringLiteral("bill"));
    QTRY_VERIFY_WITH_TIMEOUT(!bill.loading(), 10000);
    QCOMPARE(bill.error(), QString());
    QCOMPARE(bill.agencyId(), QStringLiteral("org-1"));
    bill.setConnectorKey(QStringLiteral("equator_power"));
    bill.setAccountText(QStringLiteral("04512345678"));
    bill.lookup();
    QTRY_COMPARE_WITH_TIMEOUT(bill.lookedUpName(), QStringLiteral("Deng Garang"), 10000);
    bill.setAmountText(QStringLiteral("5000"));
    // Unlike the send, the bill goes through here with no summary to answer and no PIN.
    bill.pay();
    QTRY_VERIFY_WITH_TIMEOUT(bill.hasResult(), 10000);
    QCOMPARE(bill.receipt().accountLine, QStringLiteral("Meter Number: 04512345678"));
    // 1020 + 5000 = 6020: the bill adds no fee for the shop.
    QCOMPARE(ssp(), start - 6020);

    BuyAirtimeScreenState airtime;
    airtime.setContainer(&shop.container());
    airtime.load();
    QTRY_VERIFY_WITH_TIMEOUT(!airtime.loading(), 10000);
    // localDigits drops the country code and the blanks, leaving 929123456, as the receipt shows
    // below.
    airtime.setPhoneText(BuyAirtimeScreenState::localDigits(QStringLiteral("+211 929 123 456")));
    airtime.setAmountText(QStringLiteral("200"));
    airtime.confirmAndPay();
    airtime.answerConfirm(true);
    QTRY_VERIFY_WITH_TIMEOUT(airtime.hasResult(), 10000);
    QCOMPARE(airtime.payError(), QString());
    QCOMPARE(airtime.receipt().phoneLine, QStringLiteral("Phone: 929123456"));
    // 6020 + 200 = 6220, so airtime costs its face value.
    QCOMPARE(ssp(), start - 6220);

    WithdrawalRequestScreenState withdraw;
    withdraw.setContainer(&shop.container());
    withdraw.load();
    QTRY_VERIFY_WITH_TIMEOUT(!withdraw.loading(), 10000);
    QCOMPARE(withdraw.agencyId(), QStringLiteral("org-1"));
    withdraw.setAmountText(QStringLiteral("10000"));
    withdraw.requestWithdrawal();
    QTRY_VERIFY_WITH_TIMEOUT(withdraw.hasJustMade() && !withdraw.loading(), 10000);
    const QString code = withdraw.codeCard().code;
    QCOMPARE(code.size(), 6);
    QCOMPARE(withdraw.codeCard().hint, QStringLiteral("Give this code to Nile Express Transfers"));
    // The money leaves the balance when the withdrawal is requested, not when it is paid out: 6220
    // + 10000 = 16220.
    QCOMPARE(ssp(), start - 16220);
    QCOMPARE(withdraw.requestsModel()->at(0).value("code").toString(), code);

    withdraw.cancelRequest(code);
    QTRY_VERIFY_WITH_TIMEOUT(withdraw.cancellingCodes().isEmpty() && !withdraw.loading(), 10000);
    // The cancelled request stays in the list with its new status instead of disappearing.
    QCOMPARE(withdraw.requestsModel()->at(0).value("status").toString(), QStringLiteral("CANCELLED"));
    // Cancelling gives back the full 10000, so the balance returns to where it stood after the
    // airtime.
    QCOMPARE(ssp(), start - 6220);
  }
};

QTEST_MAIN(TestShopMoneyDemo)
#include "tst_shop_money_demo.moc"
