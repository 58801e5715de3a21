// The business side's shop pages in a window against the demo data, pressed through real input:
// the holdings with their totals and search draw and filter without a QML warning.
// KELDA_VIEW_SHOTS=DIR also saves each view as DIR/bizshops-<view>.png.
//! ctest-timeout: 120

#include "demo_session.h"
#include "page_host.h"

#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QtTest>

#include "qml_module.h"

namespace {

// How many visible items below `root` are of the QML type beginning with `typePrefix`.
int countOfType(QQuickItem *root, const char *typePrefix) {
  int n = root->isVisible() && QString::fromLatin1(root->metaObject()->className()).startsWith(QLatin1String(typePrefix)) ? 1 : 0;
  for (QQuickItem *child : root->childItems()) n += countOfType(child, typePrefix);
  return n;
}

}  // namespace

class TestBusinessShopsViews : public QObject {
  Q_OBJECT

  DemoSession demo;
  PageHost host;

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
    QTRY_VERIFY(!host.waitFor("editSave", nullptr, 200));
    QVERIFY(host.click("linkBusinessButton"));
    QTest::qWait(500);  // the sheet slides in
    QVERIFY(host.type("linkPayId", "1234567"));
    QVERIFY(host.click("linkSubmit"));
    QQuickItem *error = nullptr;
    QTRY_VERIFY((error = findByType(page->window()->contentItem(), "SheetError_QMLTYPE")) && error->isVisible());
    QCOMPARE(QQmlProperty::read(error, "text").toString(), QStringLiteral("The linked person's full name is required"));
    shot("link-sheet");
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestBusinessShopsViews)
#include "tst_business_shops_views.moc"
