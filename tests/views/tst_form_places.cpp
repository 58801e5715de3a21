// A form opened again after its result starts at its top, as the reader expects it: the first
// field's label shows whole in the client's window at 900 × 600.
#include "core/router/router.h"
#include "demo_session.h"
#include "page_host.h"

#include <QQmlProperty>
#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

namespace {

QRectF sceneRect(QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

}  // namespace

class TestFormPlaces : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  // "Collect Another Payment" in the client's window at 900 × 600, where a ticket's result is
  // taller than the page, opens the form at its top: the first field's label shows whole,
  // whether the button was clicked or reached by keys.
  void anotherPaymentOpensTheFormAtItsTop_data() {
    QTest::addColumn<QString>("merchant");
    QTest::addColumn<QString>("account");  // for a shop that takes one
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("ticket, clicked") << "nile"
                                     << "" << false;
    QTest::newRow("ticket, by keys") << "nile"
                                     << "" << true;
    QTest::newRow("meter, clicked") << "equator"
                                    << "04512345678" << false;
    QTest::newRow("meter, by keys") << "equator"
                                    << "04512345678" << true;
  }
  void anotherPaymentOpensTheFormAtItsTop() {
    QFETCH(QString, merchant);
    QFETCH(QString, account);
    QFETCH(bool, byKeys);
    DemoSession demo;
    QVERIFY2(demo.start(QStringLiteral("u-agent")), qPrintable(demo.error));
    PageHost host;
    QQuickWindow *w = host.openApp(demo.container());
    QVERIFY(w);
    w->resize(900, 600);
    QVERIFY(host.waitFor(QStringLiteral("sidebarMenu"), nullptr, 10000));
    demo.container().read(routerProvider).go(QStringLiteral("/collect-payment"));
    QVERIFY(host.waitFor("merchantPicker"));
    QVERIFY(host.loaded());
    QVERIFY(host.type("merchantPicker", merchant));
    QTest::keyClick(w, Qt::Key_Return);
    if (!account.isEmpty()) QVERIFY(host.type("accountField", account));
    QVERIFY(host.type("amountField", "150"));
    QVERIFY(host.click("collectButton"));
    QTRY_VERIFY(QQmlProperty::read(host.find("pinField"), "activeFocus").toBool());
    for (const QChar c : QStringLiteral("1234")) QTest::keyClick(w, c.toLatin1());
    QTest::keyClick(w, Qt::Key_Return);
    QQuickItem *another = host.waitFor("anotherButton", nullptr, 10000);
    QVERIFY(another);
    QTRY_VERIFY(!PageHost::popupShown(w));
    QQuickItem *scroll = host.find("collectScroll");
    QVERIFY(scroll);
    if (byKeys) {
      for (int i = 0; i < 5 && w->activeFocusItem() != another; ++i) {
        QTRY_VERIFY(w->activeFocusItem());
        if (w->activeFocusItem() != another) QTest::keyClick(w, Qt::Key_Tab);
      }
      QTRY_COMPARE(w->activeFocusItem(), another);
    } else {
      PageHost::scrollTo(another);
    }
    QVERIFY(host.calm());
    // the page stands scrolled to the button
    QVERIFY(scroll->property("contentY").toReal() > 0);
    if (byKeys)
      QTest::keyClick(w, Qt::Key_Return);
    else
      QVERIFY(host.click(another));
    QTRY_VERIFY(findUsable(w->contentItem(), "collectButton"));
    QTRY_VERIFY(QQmlProperty::read(host.find("merchantPicker.input"), "activeFocus").toBool());
    QVERIFY(host.calm());
    QQuickItem *picker = host.find("merchantPicker");
    QVERIFY(picker);
    QVERIFY2(sceneRect(picker).top() >= sceneRect(scroll).top(),
             qPrintable(
                 QStringLiteral("the first field's top %1 above the view's %2").arg(sceneRect(picker).top()).arg(sceneRect(scroll).top())));
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestFormPlaces)
#include "tst_form_places.moc"
