// The business side's shop pages in a window against the demo data, pressed through real input:
// the holdings with their totals and search draw and filter without a QML warning; a shop's page
// pays out a withdrawal code through its sheet and the PIN dialog; the shop's agencies filter as
// the owner types, the search box keeping the keyboard throughout.
// KELDA_VIEW_SHOTS=DIR also saves each view as DIR/bizshops-<view>.png.
//! ctest-timeout: 120

#include "demo_session.h"
#include "page_host.h"
#include "signed_in.h"

#include <QFont>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// How many visible items below `root` are of the QML type beginning with `typePrefix`.
int countOfType(QQuickItem *root, const char *typePrefix) {
  int n = root->isVisible() && QString::fromLatin1(root->metaObject()->className()).startsWith(QLatin1String(typePrefix)) ? 1 : 0;
  for (QQuickItem *child : root->childItems()) n += countOfType(child, typePrefix);
  return n;
}
// Those items themselves.
void itemsOfType(QQuickItem *root, const char *typePrefix, QList<QQuickItem *> &out) {
  if (root->isVisible() && QString::fromLatin1(root->metaObject()->className()).startsWith(QLatin1String(typePrefix))) out << root;
  for (QQuickItem *child : root->childItems()) itemsOfType(child, typePrefix, out);
}

// Six agencies of a shop, so the search box shows.
Json sixAgencyShop() {
  Json links = Json::array();
  for (const char *n : {"Nile Money Transfer", "Juba Express", "Dahabshil", "Amal", "Kaah", "Tawakal"})
    links.push_back({{"organizationId", n}, {"organizationName", n}});
  return {{"id", "sh-1"}, {"name", "Konyo"}, {"payId", "4821730"}, {"links", links}};
}

// More linked shops than the window holds, those before the last one taller (balances in many
// currencies, wrapping over lines), so the list's guess at its length from the first cards falls short.
Json manyMerchants(int n) {
  Json out = Json::array();
  for (int i = 1; i <= n; ++i) {
    Json balances = Json::array({{{"currency", "SSP"}, {"balance", 100 * i}}});
    for (int c = 0; i > n - 8 && i < n && c < 40; ++c) balances.push_back({{"currency", "C" + std::to_string(c)}, {"balance", 1000 + c}});
    out.push_back({{"id", "m-" + std::to_string(i)},
                   {"name", "Shop " + std::to_string(i)},
                   {"payId", std::to_string(4821700 + i)},
                   {"commissionRate", 2},
                   {"balances", balances}});
  }
  return out;
}

QRectF sceneRect(QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

}  // namespace

class TestBusinessShopsViews : public QObject {
  Q_OBJECT

  DemoSession demo;
  PageHost host;

  // A page opened on a test's own container reads it: the page goes before the container does.
  auto closingFirst() {
    return qScopeGuard([this] {
      host.page.reset();
      host.window.reset();
      host.engine.reset();
    });
  }

  void shot(const char *view) {
    if (qEnvironmentVariableIsEmpty("KELDA_VIEW_SHOTS")) return;
    QTest::qWait(300);
    host.shoot(QStringLiteral("bizshops-") + QLatin1String(view));
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY2(demo.start("u-manager"), qPrintable(demo.error)); }

  void holdingsTotalsAndSearch() {
    QQuickItem *page = host.open(demo.container(), "LinkedCompaniesHoldingsScreen");
    QVERIFY(page);
    QVERIFY(host.waitFor("holdingsSearch", nullptr, 10000));
    QTRY_COMPARE(countOfType(page, "HoldingsTotalCard_QMLTYPE"), 2);
    QTRY_VERIFY(countOfType(page, "HoldingCard_QMLTYPE") > 1);
    shot("holdings");
    // the total cards line up: the currency and caption right after the icon, the amount at the end
    QList<QQuickItem *> cards;
    itemsOfType(page, "HoldingsTotalCard_QMLTYPE", cards);
    QCOMPARE(cards.size(), 2);
    for (const char *name : {"totalCurrency", "totalCaption", "totalAmount"}) {
      QList<qreal> edges;  // from the card's start, the amount's from its end
      for (QQuickItem *card : cards) {
        QQuickItem *label = host.waitFor(name, card);
        QVERIFY(label);
        const QPointF start = label->mapToItem(card, QPointF()), end = label->mapToItem(card, QPointF(label->width(), 0));
        edges << (qstrcmp(name, "totalAmount") == 0 ? card->width() - end.x() : start.x());
      }
      QCOMPARE(edges[0], edges[1]);
      QVERIFY2(edges[0] <= 16 + 26 + 14 + 0.5, qPrintable(QStringLiteral("%1 at %2").arg(name).arg(edges[0])));
    }

    QVERIFY(host.type("holdingsSearch", "9027"));
    QTRY_COMPARE(countOfType(page, "HoldingCard_QMLTYPE"), 1);
    QCOMPARE(countOfType(page, "HoldingsTotalCard_QMLTYPE"), 2);
    QVERIFY(host.type("holdingsSearch", "x"));
    QQuickItem *note = host.waitFor("holdingsNote");
    QVERIFY(note);
    QCOMPARE(QQmlProperty::read(note, "text").toString(), QStringLiteral("No businesses match \"9027x\"."));
    QTRY_COMPARE(countOfType(page, "HoldingCard_QMLTYPE"), 0);
    shot("holdings-no-match");
    QVERIFY(host.quiet());
  }

  void merchantsListOpensTheEditAndLinkSheets() {
    QQuickItem *page = host.open(demo.container(), "MerchantsScreen");
    QVERIFY(page);
    QVERIFY(host.click("editMerchant-sh-01", nullptr));
    QVERIFY(host.waitFor("editSave"));
    shot("edit-sheet");
    host.press(Qt::Key_Escape);
    QTRY_VERIFY(!host.find("editSave"));
    QVERIFY(host.click("linkBusinessButton"));
    QTest::qWait(500);  // the sheet slides in
    QVERIFY(host.type("linkPayId", "1234567"));
    // the Pay ID in a monospace face, its digits in even columns
    QCOMPARE(QQmlProperty::read(host.waitFor("linkPayId.input"), "font").value<QFont>().family(), QStringLiteral("monospace"));
    QVERIFY(host.click("linkSubmit"));
    QQuickItem *error = nullptr;
    QTRY_VERIFY((error = findByType(page->window()->contentItem(), "SheetError_QMLTYPE")) && error->isVisible());
    QCOMPARE(QQmlProperty::read(error, "text").toString(), QStringLiteral("The linked person's full name is required"));
    shot("link-sheet");
    QVERIFY(host.quiet());
  }

  // Scrolled to its end, the list lifts its last card clear of the floating link button, whose
  // corner otherwise covers that card's pencil.
  void theLastCardScrollsClearOfTheLinkButton() {
    FakeBackend backend;
    backend.onData("GET", "/merchants", manyMerchants(24));
    backend.onData("GET", "/merchants/link-requests/sent",
                   Json::array({{{"id", "lr-1"}, {"merchantId", "m-91"}, {"merchantName", "Yei Coffee House"}, {"payId", "1748263"}},
                                {{"id", "lr-2"}, {"merchantId", "m-92"}, {"merchantName", "Torit Tailoring"}, {"payId", "6402915"}}}));
    SignedIn staff(backend, userJson("MANAGER"));
    const auto release = closingFirst();
    QVERIFY(staff.ready());
    QVERIFY(host.open(staff.t.container, "MerchantsScreen"));
    QQuickItem *button = host.waitFor("linkBusinessButton");
    QQuickItem *list = host.waitFor("merchantList");
    QVERIFY(button && list);
    QTRY_VERIFY(list->property("count").toInt() == 24);
    // the scroll bar's handle dragged to the bottom, as a reader with a mouse does
    QQuickItem *bar = nullptr;
    for (QQuickItem *c : list->childItems())
      if (c->inherits("QQuickScrollBar")) bar = c;
    QVERIFY(bar);
    QTRY_VERIFY(bar->property("size").toReal() < 0.5);
    const auto handleAt = [bar] {
      const qreal middle = bar->property("position").toReal() + bar->property("size").toReal() / 2;
      return bar->mapToScene(QPointF(bar->width() / 2, bar->height() * middle)).toPoint();
    };
    const QPoint from = handleAt();
    QTest::mousePress(host.win(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(host.win(), from + QPoint(0, step * 80));
    QTest::mouseRelease(host.win(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 800));
    QTRY_VERIFY(findUsable(list, "editMerchant-m-24"));
    QTRY_VERIFY(!list->property("moving").toBool());
    QQuickItem *edit = findUsable(list, "editMerchant-m-24");
    QVERIFY(edit);
    shot("merchants-end");
    QVERIFY2(!sceneRect(edit).intersects(sceneRect(button)),
             qPrintable(QStringLiteral("pencil at %1, button from %2").arg(sceneRect(edit).bottom()).arg(sceneRect(button).top())));
    QVERIFY(host.click(edit));
    QVERIFY(host.waitFor("editSave"));
    QVERIFY(host.quiet());
  }

  // A pending link request's "Cancel" carries its close icon, before the text.
  void aPendingRequestsCancelShowsItsIcon() {
    FakeBackend backend;
    backend.onData("GET", "/merchants", manyMerchants(1));
    backend.onData("GET", "/merchants/link-requests/sent",
                   Json::array({{{"id", "lr-1"}, {"merchantId", "m-91"}, {"merchantName", "Yei Coffee House"}, {"payId", "1748263"}}}));
    SignedIn staff(backend, userJson("MANAGER"));
    const auto release = closingFirst();
    QVERIFY(staff.ready());
    QVERIFY(host.open(staff.t.container, "MerchantsScreen"));
    QQuickItem *cancel = host.waitFor("cancelRequest-lr-1", nullptr, 10000);
    QVERIFY(cancel);
    QVERIFY(host.still(cancel));
    QQuickItem *icon = findUsable(cancel, "buttonIcon");
    QVERIFY(icon);
    QCOMPARE(QQmlProperty::read(icon, "text").toString(), QStringLiteral("close"));
    QQuickItem *label = nullptr;
    for (QQuickItem *c : icon->parentItem()->childItems())
      if (c != icon && c->inherits("QQuickText")) label = c;
    QVERIFY(label);
    QCOMPARE(QQmlProperty::read(label, "text").toString(), QStringLiteral("Cancel"));
    // the whole text beside the icon, both inside the button
    QVERIFY(sceneRect(icon).right() <= sceneRect(label).left());
    QVERIFY(!QQmlProperty::read(label, "truncated").toBool());
    QVERIFY(sceneRect(cancel).contains(sceneRect(icon)) && sceneRect(cancel).contains(sceneRect(label)));
    QVERIFY(host.quiet());
  }

  void merchantPagePaysOutACodeWithThePin() {
    QQuickItem *page = host.open(demo.container(), "MerchantDetailScreen", {{"merchantId", "sh-01"}});
    QVERIFY(page);
    QTRY_COMPARE_WITH_TIMEOUT(QQmlProperty::read(page, "pageTitle").toString(), QStringLiteral("Konyo Konyo Traders"), 10000);
    const int before = countOfType(page, "DetailRowCard_QMLTYPE");
    shot("merchant-detail");
    QVERIFY(host.click("redeemCodeButton"));
    QTest::qWait(500);  // the sheet slides in
    QVERIFY(host.click("redeemSheetSave"));
    QQuickItem *error = host.waitFor("redeemSheetError");
    QVERIFY(error);
    QCOMPARE(QQmlProperty::read(error, "text").toString(), QStringLiteral("Enter the withdrawal code"));
    QCOMPARE(QQmlProperty::read(host.waitFor("payingFrom"), "text").toString(), QStringLiteral("Juba Main"));
    QVERIFY(host.type("redeemSheetCode", " P4HT9W"));
    QVERIFY(host.click("redeemSheetSave"));
    QVERIFY(host.type("pinField", "1234"));
    shot("merchant-redeem-pin");
    host.press(Qt::Key_Return);
    // the sheet closes and the page reloads with the payout among the withdrawals
    QTRY_VERIFY_WITH_TIMEOUT(!host.find("redeemSheetSave"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(countOfType(page, "DetailRowCard_QMLTYPE"), before + 1, 10000);
    QVERIFY(host.quiet());
  }

  void agenciesFilterAsTheOwnerTypes() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", sixAgencyShop());
    SignedIn shop(backend, userJson("COMPANY"));
    const auto release = closingFirst();
    QVERIFY(shop.ready());
    QQuickItem *page = host.open(shop.t.container, "MyAgenciesScreen");
    QVERIFY(page);
    QVERIFY(host.waitFor("agenciesSearch"));
    QTRY_COMPARE(countOfType(page, "HoldingCard_QMLTYPE"), 6);
    // every key lands in the box although each one changes the list under it
    QVERIFY(host.type("agenciesSearch", "jubax"));
    QCOMPARE(QQmlProperty::read(host.waitFor("agenciesSearch"), "text").toString(), QStringLiteral("jubax"));
    QQuickItem *note = host.waitFor("agenciesNote");
    QVERIFY(note);
    QCOMPARE(QQmlProperty::read(note, "text").toString(), QStringLiteral("No agencies match \"jubax\"."));
    QTRY_COMPARE(countOfType(page, "HoldingCard_QMLTYPE"), 0);
    host.press(Qt::Key_Backspace);
    QTRY_COMPARE(countOfType(page, "HoldingCard_QMLTYPE"), 1);
    QVERIFY(!note->isVisible());
    for (int i = 0; i < 4; ++i) host.press(Qt::Key_Backspace);
    QTRY_COMPARE(countOfType(page, "HoldingCard_QMLTYPE"), 6);
    shot("agencies");
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestBusinessShopsViews)
#include "tst_business_shops_views.moc"
