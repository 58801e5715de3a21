//! ctest-timeout: 300
// A double click with the pointer still, in the whole window against the demo backend: its second
// click never presses what the first brought under the pointer (a result scrolled into view, a
// list reopened over the field, a dialog, the page a row opens, a tile that slides up), and the
// presses a person makes on purpose (after moving the pointer, after their own scrolling) act.
#include "core/router/router.h"
#include "core/widgets/pointer_guard.h"
#include "keyboard_steps.h"

#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

using namespace keyboard_steps;

namespace {

QPointF centreOf(const QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }
QRectF sceneRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

void press(QQuickWindow *w, const QPointF &at) {
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at.toPoint());
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

// Two clicks at `at`, the pointer still: the second 150 ms after the first, or, should the page be
// slower, as soon as something else lies under the pointer.
void doubleClick(QQuickWindow *w, const QPointF &at) {
  QQuickItem *first = PointerGuard::pressedAt(w, at);
  QElapsedTimer since;
  since.start();
  press(w, at);
  (void)QTest::qWaitFor([&] { return since.elapsed() >= 150 && PointerGuard::pressedAt(w, at) != first; }, 3000);
  press(w, at);
}

// The control that shows `text` (a drop-down's entry).
QQuickItem *controlWithText(QQuickItem *root, const QString &text) {
  QQuickItem *label = findWithText(root, text);
  for (QQuickItem *p = label; p; p = p->parentItem())
    if (p->inherits("QQuickAbstractButton")) return p;
  return nullptr;
}

void collectNamed(QQuickItem *root, const QString &name, bool prefix, QList<QQuickItem *> &out) {
  if (!root->isVisible()) return;
  if (prefix ? root->objectName().startsWith(name) : root->objectName() == name) out << root;
  for (QQuickItem *child : root->childItems()) collectNamed(child, name, prefix, out);
}

QString shownText(QQuickItem *item) {
  if (!item) return {};
  const QVariant display = item->property("displayText");
  return display.isValid() ? display.toString() : item->property("text").toString();
}

}  // namespace

class TestDoubleClicks : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  // Steps beyond the keyboard's (keyboard_steps::step):
  //   double NAME · doubleText TEXT (the control showing it) · doubleOver A B (where B comes to lie
  //   over A once A is pressed: learnt by a first click, taken back, then a double click there; a
  //   third name ending in "*" doubles on whichever item so named B lies over) ·
  //   aim NAME (the pointer moves onto it and clicks) · wheel NAME KIND (over it, down until
  //   another item named KIND… lies there) ·
  //   clickStill (a click where the pointer rests, 300 ms on) · keep NAME / kept NAME (its text
  //   stays) · at PATH (the page shown) · left PATH (another page shows) · absent NAME (no dialog shows, nor it) · quiet (nothing
  //   more happens)
  void secondClicksPressNothingNew_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("write");  // "METHOD /path" of the one write, or "" for none

    QTest::newRow("a ticket's check scrolls its result in")
        << "u-bus"
        << "/dashboard"
        << QStringList{"wait codeField", "click codeField", "type TK-29846-0107", "double checkButton", "wait markUsedButton", "quiet"}
        << "";
    QTest::newRow("the ticket marked used on purpose") << "u-bus"
                                                       << "/dashboard" << QStringList{"wait codeField",
                                                                                      "click codeField",
                                                                                      "type TK-29846-0107",
                                                                                      "double checkButton",
                                                                                      "wait markUsedButton",
                                                                                      "aim markUsedButton",
                                                                                      "quiet"}
                                                       << "POST /merchants/verify/TK-29846-0107/redeem";
    QTest::newRow("a branch's suggestion") << "u-manager"
                                           << "/transactions/new"
                                           << QStringList{"wait destinationPicker",
                                                          "click destinationPicker.input",
                                                          "type Wau",
                                                          "doubleText Wau Market — Wau",
                                                          "quiet",
                                                          "value destinationPicker.input Wau Market — Wau"}
                                           << "";
    QTest::newRow("a shop's suggestion") << "u-agent"
                                         << "/collect-payment"
                                         << QStringList{"wait merchantPicker",
                                                        "click merchantPicker.input",
                                                        "type Wau Grand",
                                                        "doubleText Wau Grand Hotel",
                                                        "quiet",
                                                        "value merchantPicker.input Wau Grand Hotel"}
                                         << "";
    QTest::newRow("a closed box: Pay From") << "u-shop"
                                            << "/pay-with-zarvo" << QStringList{"click option_bill",
                                                                                "wait payFromChoice",
                                                                                "tabTo payFromChoice",
                                                                                "key Down",
                                                                                "keep payFromChoice",
                                                                                "double payFromChoice",
                                                                                "quiet",
                                                                                "kept payFromChoice"}
                                            << "";
    QTest::newRow("a closed box: the currency")
        << "u-agent"
        << "/collect-payment"
        << QStringList{"wait currencyChoice", "tabTo currencyChoice", "key Down", "keep currencyChoice", "double currencyChoice", "quiet",
                       "kept currencyChoice"}
        << "";
    QTest::newRow("Buy Airtime's summary") << "u-shop"
                                           << "/buy-airtime"
                                           << QStringList{"wait phoneField",
                                                          "click phoneField",
                                                          "type 929123456",
                                                          "tabTo airtimeAmount.input",
                                                          "type 50",
                                                          "doubleOver buyAirtimeButton airtimeConfirmBuy",
                                                          "opened airtimeConfirmBuy",
                                                          "quiet"}
                                           << "";
    QTest::newRow("a received transfer's row") << "u-agent"
                                               << "/transactions/receiving"
                                               << QStringList{"doubleOver transfer-tx-0175 verifyButton", "at /transactions/tx-0175",
                                                              "quiet", "absent pinField"}
                                               << "";
    QTest::newRow("a link request's tick") << "u-shop"
                                           << "/dashboard"
                                           << QStringList{"wait approve_lr-01", "double approve_lr-01", "quiet", "at /dashboard"}
                                           << "POST /merchants/link-requests/lr-01/approve";
    QTest::newRow("a click after the person's own wheel")
        << "u-manager"
        << "/transactions/sending" << QStringList{"wheel transfer-tx-0170 transfer-", "clickStill", "left /transactions/sending"} << "";
  }
  void secondClicksPressNothingNew() {
    QFETCH(QString, user);
    QFETCH(QString, path);
    QFETCH(QStringList, steps);
    QFETCH(QString, write);
    RecordedDemo demo;
    demo.session.realKeys = true;
    QVERIFY2(demo.start(user), qPrintable(demo.session.error));
    PageHost host;
    QVERIFY(host.openApp(demo.session.container()));
    Router &router = demo.session.container().read(routerProvider);
    router.go(path);
    QTRY_COMPARE_WITH_TIMEOUT(router.location(), path, 10000);
    QVERIFY(host.loaded());
    QHash<QString, QString> kept;
    QPointF pointer;
    for (const QString &s : steps) {
      const QString verb = s.section(QLatin1Char(' '), 0, 0), arg = s.section(QLatin1Char(' '), 1);
      QQuickWindow *w = host.win();
      if (verb == QLatin1String("double")) {
        QQuickItem *item = host.waitFor(arg, nullptr, 10000);
        QVERIFY2(item && host.still(item), qPrintable(arg));
        pointer = centreOf(item);
        doubleClick(w, pointer);
      } else if (verb == QLatin1String("doubleText")) {
        QQuickItem *item = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((item = controlWithText(w->contentItem(), arg)), 10000);
        QVERIFY(host.still(item));
        pointer = centreOf(item);
        doubleClick(w, pointer);
      } else if (verb == QLatin1String("doubleOver")) {
        // A may end in "*": the first item so named is pressed to learn, then the one B lies over
        const QString a = arg.section(QLatin1Char(' '), 0, 0), b = arg.section(QLatin1Char(' '), 1, 1);
        const QString then = arg.section(QLatin1Char(' '), 2).isEmpty() ? a : arg.section(QLatin1Char(' '), 2);
        const QStringList bs = b.split(QLatin1Char('|'));
        const auto named = [&](const QRectF &over) -> QQuickItem * {
          const QString n = over.isNull() ? a : then;
          const bool any = n.endsWith(QLatin1Char('*'));
          QList<QQuickItem *> items;
          collectNamed(w->contentItem(), any ? n.chopped(1) : n, any, items);
          for (QQuickItem *i : items)
            if (over.isNull() || sceneRect(i).intersects(over)) return i;
          return nullptr;
        };
        QQuickItem *first = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((first = named({})), 10000);
        QVERIFY(host.still(first));
        // where the second control comes: pressed once, then taken back
        const QString back = router.location();
        QVERIFY(host.click(first));
        // B may name several: the first to show
        QQuickItem *second = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(bs.begin(), bs.end(), [&](const QString &n) { return (second = host.find(n)); }), 10000);
        QVERIFY2(host.still(second), qPrintable(b));
        const QRectF target = sceneRect(second);
        if (PageHost::popupShown(w) || (host.page && PageHost::popupShown(host.page.get()))) host.press(Qt::Key_Escape);
        if (router.location() != back) router.go(back);
        QTRY_VERIFY_WITH_TIMEOUT(!PageHost::popupShown(w) && router.location() == back, 10000);
        QVERIFY(host.loaded());
        first = named(target);
        if (!first && then == a) {
          // the list scrolled (before the pointer comes) so that the row lies where B will come
          first = named({});
          QQuickItem *list = first ? PageHost::flickableAround(first) : nullptr;
          QVERIFY(list);
          list->setProperty("contentY", list->property("contentY").toReal() + centreOf(first).y() - target.center().y());
          QVERIFY(listSettled(list));
          QVERIFY(host.calm());
          first = named(target);
        }
        QVERIFY2(first, qPrintable(b + " never lies over " + a));
        const QRectF over = sceneRect(first).intersected(target);
        // the pointer comes from elsewhere
        QTest::mouseMove(w, (over.center() + QPointF(0, 40)).toPoint());
        pointer = over.center();
        doubleClick(w, pointer);
      } else if (verb == QLatin1String("aim")) {
        QQuickItem *item = host.waitFor(arg, nullptr, 10000);
        QVERIFY2(item && host.still(item), qPrintable(arg));
        QTest::mouseMove(w, (centreOf(item) + QPointF(0, 20)).toPoint());
        pointer = centreOf(item);
        QTest::mouseMove(w, pointer.toPoint());
        press(w, pointer);
      } else if (verb == QLatin1String("wheel")) {
        const QString name = arg.section(QLatin1Char(' '), 0, 0), kind = arg.section(QLatin1Char(' '), 1);
        QQuickItem *item = host.waitFor(name, nullptr, 10000);
        QVERIFY2(item && host.still(item), qPrintable(name));
        pointer = centreOf(item);
        QTest::mouseMove(w, pointer.toPoint());
        // a step at a time, until another of its kind (another row's) lies under the pointer
        const auto another = [&] {
          QQuickItem *under = PointerGuard::pressedAt(w, pointer);
          return under && under != item && under->objectName().startsWith(kind);
        };
        QElapsedTimer wheeling;
        wheeling.start();
        for (int i = 0; i < 40 && !another(); ++i) {
          QWheelEvent wheel(pointer, w->mapToGlobal(pointer), QPoint(), QPoint(0, -30), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                            false);
          // a list times the wheel's steps
          wheel.setTimestamp(ulong(1000000 + wheeling.elapsed()));
          QCoreApplication::sendEvent(w, &wheel);
          QVERIFY(host.calm());
        }
        QVERIFY2(another(), qPrintable("no other " + kind + " came under the pointer"));
      } else if (verb == QLatin1String("clickStill")) {
        QTest::qWait(300);  // the person's own pause
        press(w, pointer);
      } else if (verb == QLatin1String("keep") || verb == QLatin1String("kept")) {
        QQuickItem *item = host.waitFor(arg, nullptr, 10000);
        QVERIFY2(item, qPrintable(arg));
        if (verb == QLatin1String("keep"))
          kept.insert(arg, shownText(item));
        else
          QCOMPARE(shownText(item), kept.value(arg));
      } else if (verb == QLatin1String("value")) {
        const QString name = arg.section(QLatin1Char(' '), 0, 0), text = arg.section(QLatin1Char(' '), 1);
        QQuickItem *item = host.waitFor(name, nullptr, 10000);
        QVERIFY2(item, qPrintable(name));
        QCOMPARE(shownText(item), text);
      } else if (verb == QLatin1String("absent")) {
        // nothing it opens shows: no dialog over the window, nor the control
        QVERIFY2(!PageHost::popupShown(w) && !host.find(arg), qPrintable(arg + " shows"));
      } else if (verb == QLatin1String("left")) {
        QTRY_VERIFY_WITH_TIMEOUT(router.location() != arg, 10000);
      } else if (verb == QLatin1String("at")) {
        QTRY_COMPARE_WITH_TIMEOUT(router.location(), arg, 10000);
      } else if (verb == QLatin1String("quiet")) {
        QTest::qWait(700);  // nothing more happens
      } else {
        QString why;
        QVERIFY2(step(host, s, why), qPrintable(s + ": " + why));
      }
    }
    const auto writes = demo.writes();
    if (write.isEmpty()) {
      QVERIFY2(writes.empty(), qPrintable(describe(writes)));
    } else {
      QVERIFY2(writes.size() == 1, qPrintable(describe(writes)));
      QCOMPARE(QString::fromStdString(writes[0].method + " " + writes[0].path), write);
    }
  }
};

QTEST_MAIN(TestDoubleClicks)
#include "tst_double_clicks.moc"
