// A message in the snack bar never lies over the field being typed in, nor over the buttons of an
// open sheet or dialog: at 900 × 600 the shop dashboard's payment-code field sits where the bar
// stands, and a dialog reaches down to it.
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "keyboard_steps.h"
#include "page_host.h"

#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

using namespace keyboard_steps;

namespace {

QRectF sceneRectOf(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

QQuickItem *snackBarOf(QQuickWindow *win) {
  for (QObject *o : win->findChildren<QObject *>())
    if (QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String("SnackBar_QMLTYPE")))
      return o->property("bar").value<QQuickItem *>();
  return nullptr;
}

// The popup item (a sheet's or a dialog's) around `item`, or null.
QQuickItem *popupItemAround(QQuickItem *item) {
  for (QQuickItem *p = item; p; p = p->parentItem())
    if (p->inherits("QQuickPopupItem")) return p;
  return nullptr;
}

void buttonsIn(QQuickItem *item, QList<QQuickItem *> &out) {
  if (!item->isVisible()) return;
  if (item->inherits("QQuickAbstractButton")) out << item;
  for (QQuickItem *c : item->childItems()) buttonsIn(c, out);
}

}  // namespace

class TestSnackBarClear : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  // The steps bring the keyboard to a field (in a sheet or a dialog, for some); a message then
  // shows, off the field and off every button of the sheet or dialog around it.
  void theFieldAndThePopupsButtonsStayClear_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("field");
    const QStringList code{"wait codeField", "click codeField", "type TK-1"};
    QTest::newRow("payment code, 1280x800") << "u-shop"
                                            << "" << QSize(1280, 800) << code << "codeField";
    QTest::newRow("payment code, 900x600") << "u-shop"
                                           << "" << QSize(900, 600) << code << "codeField";
    QTest::newRow("expense sheet, 900x600") << "u-manager"
                                            << "/expenses" << QSize(900, 600)
                                            << QStringList{"wait recordExpense", "click recordExpense", "opened expenseSave",
                                                           "click expenseAmount.input", "type 40"}
                                            << "expenseAmount.input";
    QTest::newRow("PIN dialog, 900x600") << "u-agent"
                                         << "/collect-payment" << QSize(900, 600)
                                         << QStringList{"wait merchantPicker",
                                                        "click merchantPicker.input",
                                                        "type nile",
                                                        "key Return",
                                                        "click amountField.input",
                                                        "type 150",
                                                        "click collectButton",
                                                        "opened pinField",
                                                        "type 12"}
                                         << "pinField";
    // a dialog that reaches down to where the bar stands, with no field
    QTest::newRow("date picker, 900x600") << "u-manager"
                                          << "/transactions" << QSize(900, 600)
                                          << QStringList{"wait fromDate", "click fromDate", "opened fromDate.picker.ok"} << "";
  }
  void theFieldAndThePopupsButtonsStayClear() {
    QFETCH(QString, user);
    QFETCH(QString, route);
    QFETCH(QSize, size);
    QFETCH(QStringList, steps);
    QFETCH(QString, field);
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    PageHost host;
    QQuickWindow *win = host.openApp(demo.container());
    QVERIFY(win);
    win->resize(size);
    QVERIFY(host.waitFor(QStringLiteral("sidebarMenu"), nullptr, 10000));
    if (!route.isEmpty()) demo.container().read(routerProvider).go(route);
    QVERIFY(host.loaded());
    for (const QString &s : steps) {
      QString why;
      QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
    }
    QQuickItem *typed = field.isEmpty() ? nullptr : host.find(field);
    QVERIFY(field.isEmpty() || typed);
    if (typed) QTRY_VERIFY(win->activeFocusItem() == typed || typed->isAncestorOf(win->activeFocusItem()));
    // the field scrolled into view, the sheet or dialog come in
    QVERIFY(host.calm());
    demo.container().read(snackBarProvider).show(QStringLiteral("Copied to clipboard"));
    QQuickItem *bar = snackBarOf(win);
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible() && bar->opacity() == 1.0);
    QVERIFY(host.calm());
    const QRectF at = sceneRectOf(bar);
    if (typed)
      QVERIFY2(!at.intersects(sceneRectOf(typed)),
               qPrintable(QStringLiteral("the bar at %1 over the field at %2").arg(at.y()).arg(sceneRectOf(typed).y())));
    QList<QQuickItem *> buttons;
    if (QObject *popup = PageHost::popupOpen(win))
      if (QQuickItem *item = popupItemAround(popup->property("contentItem").value<QQuickItem *>())) buttonsIn(item, buttons);
    QVERIFY(field == QLatin1String("codeField") || !buttons.isEmpty());
    for (QQuickItem *b : buttons)
      QVERIFY2(!at.intersects(sceneRectOf(b)),
               qPrintable(QStringLiteral("the bar at %1 over %2 at %3")
                              .arg(at.y())
                              .arg(b->objectName().isEmpty() ? b->property("text").toString() : b->objectName())
                              .arg(sceneRectOf(b).y())));
    QVERIFY(at.top() >= 0 && at.bottom() <= size.height());
  }
};

QTEST_MAIN(TestSnackBarClear)
#include "tst_snack_bar_clear.moc"
