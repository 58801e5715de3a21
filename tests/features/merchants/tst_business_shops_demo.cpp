// A branch manager of the demo links a shop (which confirms it), edits its commission, pays out a
// withdrawal code from a shop's page with the PIN and reads the holdings; the paid shop then reads
// its agencies; through the page states against the demo backend that `scripts/run --demo` starts.
//! ctest-timeout: 120

#include "core/platform/image_picker.h"
#include "demo_session.h"
#include "fake_image_picker.h"
#include "features/merchants/holdings_screen_state.h"
#include "features/merchants/merchant_detail_screen_state.h"
#include "features/merchants/merchant_sheets_state.h"
#include "features/merchants/merchants_screen_state.h"
#include "features/shop/merchant_dashboard_screen_state.h"
#include "features/shop/my_agencies_screen_state.h"
#include "gadget_fields.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The card of the named shop or agency among a page's cards; an empty card (no id) when none.
template <class Card> Card cardNamed(const QList<Card> &cards, const QString &name) {
  for (const auto &c : cards)
    if (c.name == name) return c;
  return {};
}

// Presence is judged by the id alone: cardNamed returns a default card when no name matches, and
// its empty id makes this false.
template <class Card> bool listed(const QList<Card> &cards, const QString &name) { return !cardNamed(cards, name).id.isEmpty(); }

// The card's balances as shown texts, such as "USD 1,800", so a test can look for one without
// knowing its row.
template <class Card> QStringList balanceTexts(const Card &card) { return fieldOf(card.balances, &MerchantBalanceRow::text); }

}  // namespace

// The slots run in the order they are declared and share one manager session, so each leaves data
// for the next. Linking must come first, because the commission edit looks for the linked shop;
// the payout brings a balance from USD 2,100 down to 1,800, which the last two tests read.
class TestBusinessShopsDemo : public QObject {
  Q_OBJECT

  DemoSession manager;
  // Holds the ID photo. QTemporaryDir deletes its folder when destroyed, so it is a member and the
  // file lasts through every slot.
  QTemporaryDir dir;

  // Loads the list afresh and waits up to ten seconds; false means a timeout or an error on the
  // page. The tests call it again after each change before they look at the cards.
  bool loaded(MerchantsScreenState &list) {
    list.load();
    return QTest::qWaitFor([&] { return !list.loading(); }, 10000) && list.error().isEmpty();
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY2(manager.start("u-manager"), qPrintable(manager.error));
    auto picker = std::make_unique<FakeImagePicker>();
    picker->next = dir.filePath("id.png");
    QFile photo(*picker->next);
    QVERIFY(photo.open(QIODevice::WriteOnly));
    // the smallest file the demo takes for a PNG: its signature
    photo.write("\x89PNG\r\n\x1a\n-id-card");
    photo.close();
    // The container takes ownership here and the local pointer becomes null, so the path and the
    // file have to be ready before this line.
    manager.container().override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(picker)));
  }

  void managerLinksAShopThatConfirms() {
    // the request already waiting on the shop is cancelled to free its Pay ID
    MerchantsScreenState list;
    list.setContainer(&manager.container());
    QVERIFY(loaded(list));
    const QString waiting = cardNamed(list.requests(), "Yei Coffee House").id;
    QVERIFY(!waiting.isEmpty());
    list.cancelRequest(waiting);
    // The cancelled request must be gone before the link sheet is used, as the same shop is asked
    // again below.
    QTRY_VERIFY_WITH_TIMEOUT(!listed(list.requests(), "Yei Coffee House"), 10000);

    LinkBusinessSheetState link;
    link.setContainer(&manager.container());
    QSignalSpy linked(&link, &SheetState::saved);
    // The blanks around the Pay ID must not stop the save from succeeding.
    link.setProperty("payId", " 1748263 ");
    link.setProperty("commission", "2");
    link.setProperty("fullName", "Poni Kenyi");
    link.setProperty("phone", "+211920000012");
    link.setProperty("idNumber", "SS-7781");
    link.pickIdPhoto();
    // The photo arrives after the call returns; saving earlier could find the sheet without one.
    QTRY_VERIFY(link.hasPhoto());
    link.save();
    // Waiting for the save to end, and only then comparing the error, makes a refusal show its
    // message instead of a bare timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!link.saving(), 10000);
    QCOMPARE(link.error(), QString());
    QCOMPARE(linked.count(), 1);

    QVERIFY(loaded(list));
    // Until the shop confirms, it stands among the requests and not among the linked cards.
    QVERIFY(listed(list.requests(), "Yei Coffee House"));
    QVERIFY(!listed(list.cards(), "Yei Coffee House"));

    DemoSession shop;
    // The shop's session joins the manager's, since it has to see the request the manager has just
    // sent.
    QVERIFY2(shop.join(manager, "u-shop-totp"), qPrintable(shop.error));
    MerchantDashboardScreenState dashboard;
    dashboard.setContainer(&shop.container());
    dashboard.load();
    QTRY_VERIFY_WITH_TIMEOUT(!dashboard.loading(), 10000);
    QCOMPARE(dashboard.linkRequestsModel()->count(), 1);
    dashboard.respondToLinkRequest(dashboard.linkRequestsModel()->at(0).value("id").toString(), true);
    // Both conditions are needed: the request gone from the model, and no load still running when
    // the manager's list is read next.
    QTRY_VERIFY_WITH_TIMEOUT(dashboard.linkRequestsModel()->count() == 0 && !dashboard.loading(), 10000);

    QVERIFY(loaded(list));
    QVERIFY(!listed(list.requests(), "Yei Coffee House"));
    const ShopEntry yei = cardNamed(list.cards(), "Yei Coffee House");
    // The "2" typed into the sheet is shown with one decimal, while the 4.25 of the next test
    // keeps both of its own.
    QCOMPARE(yei.commissionText, QStringLiteral("Commission: 2.0%"));
    QVERIFY(yei.editable);
  }

  void managerEditsTheCommission() {
    MerchantsScreenState list;
    list.setContainer(&manager.container());
    QVERIFY(loaded(list));
    // The id is looked up by name in the freshly loaded list; the test relies on the link made by
    // the slot before.
    const QString id = cardNamed(list.cards(), "Yei Coffee House").id;
    EditMerchantSheetState edit;
    edit.setContainer(&manager.container());
    QVERIFY(list.prepareEdit(&edit, id));
    QSignalSpy saved(&edit, &SheetState::saved);
    edit.setCommission("4.25");
    edit.save();
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
    QVERIFY(loaded(list));
    QCOMPARE(cardNamed(list.cards(), "Yei Coffee House").commissionText, QStringLiteral("Commission: 4.25%"));
  }

  void managerPaysOutFromTheShopsPageWithThePin() {
    MerchantDetailScreenState page;
    page.setContainer(&manager.container());
    page.setMerchantId("sh-01");
    page.load();
    QTRY_VERIFY_WITH_TIMEOUT(!page.loading(), 10000);
    QCOMPARE(page.error(), QString());
    QVERIFY(page.redeemShown());
    // The count before the payout is kept, so the test asks for one more row and not for a fixed
    // number.
    const int withdrawals = page.withdrawalsModel()->count();
    QCOMPARE(page.balancesModel()->at(1).value("amountText").toString(), QStringLiteral("USD 2,100"));

    RedeemCodeSheetState sheet;
    sheet.setContainer(&manager.container());
    QSignalSpy saved(&sheet, &SheetState::saved);
    // Lower case and blanks around the code must be accepted as typed.
    sheet.setCode(" p4ht9w ");
    // Saving only opens the PIN dialog; the saved signal comes after the right PIN.
    sheet.save();
    PinConfirmDialogState *pin = sheet.pinDialog();
    QVERIFY(pin->isOpen());
    // A wrong PIN first: the dialog stays usable with its error, and the second submit goes
    // through the same dialog without another save of the sheet.
    pin->setPin("1111");
    pin->submit();
    QTRY_VERIFY_WITH_TIMEOUT(!pin->busy(), 10000);
    QCOMPARE(pin->error(), QStringLiteral("Incorrect PIN. 4 attempts left."));
    pin->setPin("1234");
    pin->submit();
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
    QVERIFY(!pin->isOpen());

    page.load();
    QTRY_VERIFY_WITH_TIMEOUT(!page.loading(), 10000);
    QCOMPARE(page.withdrawalsModel()->count(), withdrawals + 1);
    // 2,100 less the 300 paid out leaves 1,800.
    QCOMPARE(page.balancesModel()->at(1).value("amountText").toString(), QStringLiteral("USD 1,800"));
    QStringList titles;
    for (const auto &w : page.withdrawalsModel()->rows()) titles << w.toMap().value("title").toString();
    QVERIFY2(titles.contains("USD 300"), qPrintable(titles.join(", ")));
  }

  void managerReadsTheHoldings() {
    HoldingsScreenState holdings;
    holdings.setContainer(&manager.container());
    holdings.load();
    QTRY_VERIFY_WITH_TIMEOUT(!holdings.loading(), 10000);
    QCOMPARE(holdings.error(), QString());
    QVERIFY(listed(holdings.cards(), "Yei Coffee House"));
    // This balance is the one left by the payout slot, so the test does not hold when run alone.
    QVERIFY(balanceTexts(cardNamed(holdings.cards(), "Konyo Konyo Traders")).contains("USD 1,800"));
  }

  void thePaidShopReadsItsAgencies() {
    DemoSession shop;
    QVERIFY2(shop.join(manager, "u-shop"), qPrintable(shop.error));
    MyAgenciesScreenState agencies;
    agencies.setContainer(&shop.container());
    agencies.load();
    QTRY_VERIFY_WITH_TIMEOUT(!agencies.loading(), 10000);
    QCOMPARE(agencies.error(), QString());
    const QList<ShopEntry> cards = agencies.cards();
    QCOMPARE(cards.size(), 2);
    const ShopEntry nile = cardNamed(cards, "Nile Express Transfers");
    // The same 1,800 the manager's holdings show, now read from the shop's side.
    QVERIFY(balanceTexts(nile).contains("USD 1,800"));
    QVERIFY(nile.facts.contains("Commission: 2.5%"));
    QVERIFY(listed(cards, "Equatoria Money Link"));
  }
};

QTEST_MAIN(TestBusinessShopsDemo)
#include "tst_business_shops_demo.moc"
