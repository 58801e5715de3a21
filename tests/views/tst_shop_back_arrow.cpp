// The shop's pages pushed from its dashboard carry the back arrow, and it takes the shop back;
// opened from the menu they carry none.
#include "core/di/qml_container.h"
#include "core/router/router.h"
#include "demo_session.h"
#include "page_stack.h"
#include "still.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "app/qml_module.h"

namespace {
// Depth first from the item itself, stopping at the first match; null when nothing below has the
// name.
QQuickItem *namedIn(QQuickItem *item, const QString &name) {
  if (item->objectName() == name) return item;
  for (QQuickItem *c : item->childItems())
    if (QQuickItem *found = namedIn(c, name)) return found;
  return nullptr;
}
// Null when the frame has no page item or the page has no such button. A hidden button is still
// returned, so callers check visibility themselves.
QQuickItem *backArrowOf(QQuickItem *frame) {
  auto *page = frame->property("page").value<QQuickItem *>();
  return page ? namedIn(page, QStringLiteral("backButton")) : nullptr;
}
}  // namespace

// One shop session and one window serve every row. Each row begins with a go to the dashboard, so
// it does not matter where the row before ended.
class TestShopBackArrow : public QObject {
  Q_OBJECT

  DemoSession demo;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;

private Q_SLOTS:
  void initTestCase() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QVERIFY2(demo.start("u-shop"), qPrintable(demo.error));
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(engine.get(), &demo.container());
    QQmlComponent c(engine.get(), QUrl(QStringLiteral("qrc:/Kelda/App/KeldaApp.qml")));
    window.reset(qobject_cast<QQuickWindow *>(c.create()));
    QVERIFY2(window, qPrintable(c.errorString()));
    // The test clicks with real mouse events at a place in the window, so the window has to be up
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  void cleanupTestCase() {
    window.reset();
    engine.reset();
  }

  void pushedPagesGoBack_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("send money") << "/send-money";
    QTest::newRow("bills") << "/pay-with-zarvo";
    QTest::newRow("airtime") << "/buy-airtime";
    QTest::newRow("withdrawal requests") << "/withdraw";
    QTest::newRow("my agencies") << "/my-agencies";
  }
  void pushedPagesGoBack() {
    QFETCH(QString, route);
    Router &router = demo.container().read(routerProvider);
    router.go(QStringLiteral("/dashboard"));
    QQuickItem *stack = nullptr;
    // Looked up again on each try, because the shell appears only after the session is restored.
    QTRY_VERIFY((stack = namedIn(window->contentItem(), QStringLiteral("shellPages"))));
    QTRY_COMPARE(stackFrames(stack).size(), 1);

    router.pushRoute(route);
    QTRY_COMPARE(stackFrames(stack).size(), 2);
    QQuickItem *top = stackFrames(stack).at(1);
    QTRY_COMPARE(top->property("shown").toReal(), 1.0);
    QQuickItem *back = backArrowOf(top);
    QVERIFY(back);
    QVERIFY(back->isVisible());
    // The click point is worked out once, so a button still sliding would have left it by the time
    // the click lands.
    QVERIFY(waitStill(back));
    // Scene coordinates are the window's own, which is what mouseClick takes.
    const QPointF centre = back->mapToScene(QPointF(back->width() / 2, back->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    // The arrow has to pop the pushed page: two frames become one, with the dashboard's location
    // back.
    QTRY_COMPARE(stackFrames(stack).size(), 1);
    QCOMPARE(router.location(), QStringLiteral("/dashboard"));

    // opened from the menu: nothing to go back to
    router.go(route);
    QTRY_COMPARE(stackFrames(stack).size(), 1);
    QQuickItem *alone = stackFrames(stack).at(0);
    QTRY_COMPARE(alone->property("shown").toReal(), 1.0);
    // Two checks, so that a page without the button is not mistaken for one that hides it.
    QVERIFY(backArrowOf(alone));
    QVERIFY(!backArrowOf(alone)->isVisible());
  }
};

QTEST_MAIN(TestShopBackArrow)
#include "tst_shop_back_arrow.moc"
