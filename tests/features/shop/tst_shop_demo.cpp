// The bus company of the demo answers its link request, checks a ticket a branch sold, marks it
// used and finds it used on the next check; the Konyo shop lists its payments; the platform
// administrator's commission page has figures; through the page states against the demo backend.
//! ctest-timeout: 120

#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "features/shop/merchant_dashboard_screen_state.h"
#include "features/shop/recent_payments_screen_state.h"

#include <QtTest>

// One demo session is started for the whole class, and the later tests join it as other users
// instead of starting their own. What a test changes stays changed: the link request can be
// answered and the ticket redeemed only once per run.
class TestShopDemo : public QObject {
  Q_OBJECT

  DemoSession bus;

private Q_SLOTS:
  // If this fails, QtTest runs none of the tests, so they can rely on the session being started.
  void initTestCase() { QVERIFY2(bus.start("u-bus"), qPrintable(bus.error)); }

  void theBusCompanyLinksAndRedeemsATicket() {
    MerchantDashboardScreenState page;
    page.setContainer(&bus.container());
    page.open();
    QTRY_VERIFY_WITH_TIMEOUT(!page.loading(), 10000);
    QCOMPARE(page.error(), QString());
    QCOMPARE(page.payIdText(), QStringLiteral("298 4637"));
    QCOMPARE(page.linkRequestsModel()->count(), 1);
    // A copy, because the row leaves the list once the request is answered while its id is still
    // needed.
    const LinkRequestEntry request = page.linkRequestRows().at(0);
    QCOMPARE(request.organizationName, QStringLiteral("Sudd Valley Remit"));

    page.respondToLinkRequest(request.id, true);
    // Waits for the reload as well as for the row to go, since the shop's links are counted right
    // after.
    QTRY_VERIFY_WITH_TIMEOUT(page.linkRequestsModel()->count() == 0 && !page.loading(), 10000);
    QCOMPARE(page.shop()->links.size(), 3);

    page.setCode("tk-29846-0112");
    page.verify();
    TicketCheckState *check = page.check();
    QTRY_VERIFY_WITH_TIMEOUT(check->hasResult(), 10000);
    QCOMPARE(check->card().title, QStringLiteral("Valid ticket"));
    check->redeem();
    QTRY_VERIFY_WITH_TIMEOUT(check->justRedeemed(), 10000);
    QCOMPARE(check->card().title, QStringLiteral("Your ticket has been redeemed"));

    // The same code again, now redeemed. The earlier result must be gone by the time verify()
    // returns, or the wait would end at once on the old card and the title below would not match.
    page.verify();
    QTRY_VERIFY_WITH_TIMEOUT(check->hasResult(), 10000);
    QCOMPARE(check->card().title, QStringLiteral("Ticket already used"));
    QVERIFY(check->card().usedLine.endsWith(" by Wani Lokuji"));

    // another shop's code is not this shop's
    page.setCode("MP-48217-0195");
    // This code does exist in the demo: it heads the Konyo shop's payments in the next test. It is
    // refused here because it belongs to another shop.
    page.verify();
    QTRY_VERIFY_WITH_TIMEOUT(check->hasResult(), 10000);
    QCOMPARE(check->card().tone, QStringLiteral("invalid"));
  }

  void theShopListsItsPayments() {
    DemoSession shop;
    // The session is declared before the page that uses its container, so the page is destroyed
    // first.
    QVERIFY2(shop.join(bus, "u-shop"), qPrintable(shop.error));
    RecentPaymentsScreenState page;
    page.setContainer(&shop.container());
    page.load();
    QTRY_VERIFY_WITH_TIMEOUT(!page.loading(), 10000);
    // A lower bound, so further payments in the demo data do not break the test; the newest one is
    // checked exactly.
    QVERIFY(page.paymentsModel()->count() >= 4);
    // newest first
    QVERIFY(page.paymentsModel()->at(0).value("metaLine").toString().startsWith("MP-48217-0195 · Nile Express Transfers · "));
    QCOMPARE(page.paymentsModel()->at(0).value("amountText").toString(), QStringLiteral("USD 120"));
  }

  // The administrator uses the same page state as a shop does, but with the platform's name, at
  // least one balance line and no link requests.
  void thePlatformCommissionPage() {
    DemoSession super;
    QVERIFY2(super.join(bus, "u-super"), qPrintable(super.error));
    MerchantDashboardScreenState page;
    page.setContainer(&super.container());
    page.open();
    QTRY_VERIFY_WITH_TIMEOUT(!page.loading(), 10000);
    QCOMPARE(page.error(), QString());
    QCOMPARE(page.shopName(), QStringLiteral("Zarvo Platform"));
    QVERIFY(page.balanceLines().size() >= 1);
    QCOMPARE(page.linkRequestsModel()->count(), 0);
  }
};

QTEST_MAIN(TestShopDemo)
#include "tst_shop_demo.moc"
