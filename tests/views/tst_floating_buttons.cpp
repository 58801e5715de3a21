// Every list page with a floating button, against the demo: scrolled to its end, the last row
// lies clear of the button, in a roomy window and in a small one; so does a list under a button
// of another height, the room following the button.
#include "demo_session.h"
#include "page_host.h"
#include "test_container.h"

#include <QQmlComponent>

#include <QQmlProperty>
#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// The lowest bottom edge, in the window, of what `list` shows.
qreal lowestRow(QQuickItem *list) {
  auto *content = list->property("contentItem").value<QQuickItem *>();
  // Stays 0 when no child is visible with a height; otherwise the greatest bottom edge wins, in
  // whatever order the children come.
  qreal lowest = 0;
  for (QQuickItem *row : content->childItems())
    if (row->isVisible() && row->height() > 0) lowest = std::max(lowest, row->mapToScene(QPointF(0, row->height())).y());
  return lowest;
}

}  // namespace

// Both tests scroll a list to its end and compare two heights in scene coordinates: the bottom of
// the lowest row and the top of the button. The first does so on the demo's pages, the second on a
// small page built from inline QML, where the button's height can be chosen.
class TestFloatingButtons : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, so it is
  // set ahead of all rows.
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void lastRowClearOfTheButton_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("props");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QSize>("size");
    const struct {
      const char *tag, *user, *screen, *button;
      QVariantMap props;
    } pages[] = {
        {"transfers", "u-manager", "TransactionListScreen", "newTransferButton", {{"view", "sending"}}},
        {"agents", "u-manager", "AgentsScreen", "addAgent", {}},
        {"supply", "u-manager", "SupplyScreen", "newSupply", {}},
        {"branches", "u-admin", "BranchesScreen", "addBranch", {}},
        {"expenses", "u-manager", "ExpensesScreen", "recordExpense", {}},
        {"merchants", "u-manager", "MerchantsScreen", "linkBusinessButton", {}},
        {"merchant", "u-manager", "MerchantDetailScreen", "redeemCodeButton", {{"merchantId", "sh-01"}}},
    };
    // Seven pages at two sizes give 14 rows, tagged like "transfers 1100x800"; the tag, its space
    // made "_", also names the row's screenshot.
    for (const auto &p : pages)
      for (const QSize size : {QSize(1100, 800), QSize(900, 600)})
        QTest::addRow("%s %dx%d", p.tag, size.width(), size.height()) << p.user << p.screen << p.props << p.button << size;
  }
  void lastRowClearOfTheButton() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, props);
    QFETCH(QString, button);
    QFETCH(QSize, size);
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), screen, props);
    QVERIFY(page);
    host.win()->resize(size);
    page->setSize(size);
    // Rows that arrived after the scroll would move the list's end. A page with no "loading"
    // property reads as false and passes at once.
    QTRY_VERIFY_WITH_TIMEOUT(!QQmlProperty::read(page, "loading").toBool(), 10000);
    QQuickItem *fab = host.waitFor(button);
    QVERIFY(fab);
    QQuickItem *list = findByType(page, "RefreshList");
    if (!list) list = host.waitFor("merchantDetail");
    QVERIFY(list);
    scrollToEnd(list);  // a list shorter than the page stays where it is
    QTest::qWait(200);
    const qreal top = fab->mapToScene(QPointF(0, 0)).y();
    host.shoot(QString::fromLatin1(QTest::currentDataTag()).replace(" ", "_"));
    QVERIFY2(lowestRow(list) <= top, qPrintable(QStringLiteral("%1 > %2").arg(lowestRow(list)).arg(top)));
    QVERIFY(host.quiet());
  }

  // Room fixed for the 56 high button would fall 64 short under the 120 high one, so the second
  // row passes only if the room grows.
  void theRoomFollowsTheButton_data() {
    QTest::addColumn<int>("buttonHeight");
    QTest::newRow("a round button") << 56;
    QTest::newRow("a taller one") << 120;
  }
  void theRoomFollowsTheButton() {
    QFETCH(int, buttonHeight);
    TestContainer t;
    PageHost host;
    // Opened for the window and the QML engine, both used below; the page itself is dropped before
    // the fixture takes its place.
    QVERIFY(host.open(t.container, "LoginChoiceScreen"));
    host.page.reset();
    host.win()->resize(900, 600);
    QQmlComponent c(host.engine.get());
    c.setData("import QtQuick\nimport Kelda.Core\nListPage { property int buttonHeight: 56\n"
              "action: FloatingButton { objectName: 'fixtureAction'; height: buttonHeight; label: 'Add' }\n"
              "RefreshList { model: 40; delegate: Rectangle { width: 300; height: 40; color: 'grey' } } }",
              QUrl());
    // The host's page pointer owns the fixture. If the QML fails to compile this is null, and the
    // check below prints the component's errors.
    host.page.reset(c.createWithInitialProperties({{"buttonHeight", buttonHeight}}));
    auto *page = qobject_cast<QQuickItem *>(host.page.get());
    QVERIFY2(page, qPrintable(c.errorString()));
    // An item made from a component has no visual parent, and without one it would not be in the
    // window's scene. Ownership stays with the host.
    page->setParentItem(host.win()->contentItem());
    page->setSize({900, 600});
    QQuickItem *fab = host.waitFor("fixtureAction");
    QQuickItem *list = findByType(page, "RefreshList");
    QVERIFY(fab && list);
    // Forty rows of 40 come to at least 1600, far over the 600 high page, so here the scroll has
    // to succeed.
    QVERIFY(scrollToEnd(list));
    QVERIFY(host.calm());
    const qreal top = fab->mapToScene(QPointF(0, 0)).y();
    QVERIFY2(lowestRow(list) <= top, qPrintable(QStringLiteral("%1 > %2").arg(lowestRow(list)).arg(top)));
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestFloatingButtons)
#include "tst_floating_buttons.moc"
