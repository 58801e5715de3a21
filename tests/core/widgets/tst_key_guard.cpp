// The one rule of held keys: a press of a key already down is a repeat whatever its flag says,
// and the repeats of Return, Enter and Space (off a text field) reach nothing; and what has just
// appeared takes no confirming key for a moment of the container's clock after the press that
// opened it, or until the person types in it.
#include "core/di/core_providers.h"
#include "core/di/qml_container.h"
#include "core/widgets/input_policy.h"
#include "core/widgets/key_guard.h"
#include "test_container.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// "P" a fresh press, "p" a press marked as a repeat; "R" a release, "r" one marked; "w" waits
// long enough for the key to count as held; "-" waits as long as a quick tap lasts.
void play(QWindow *window, Qt::Key key, const QString &events) {
  const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                       : key == Qt::Key_Space                        ? QStringLiteral(" ")
                                                                     : QString();
  for (const QChar c : events) {
    if (c == QLatin1Char('w')) {
      QTest::qWait(120);
      continue;
    }
    if (c == QLatin1Char('-')) {
      QTest::qWait(40);
      continue;
    }
    const bool press = c.toUpper() == QLatin1Char('P');
    qt_handleKeyEvent(window, press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text, c.isLower());
    QCoreApplication::processEvents();
  }
}

struct Window {
  QQmlEngine engine;
  TestContainer t;
  QQuickWindow window;
  QQuickItem *item = nullptr;

  Window() {
    attachContainer(&engine, &t.container);
    t.container.read(appConfigProvider).timing.keyMoment = std::chrono::milliseconds(500);
    QQmlComponent c(&engine);
    // counts what reaches the focus, marked or not
    c.setData("import QtQuick\nItem { property int presses: 0; property int repeats: 0; focus: true\n"
              "  Keys.onPressed: e => { if (e.isAutoRepeat) repeats++; else presses++; e.accepted = true } }",
              QUrl());
    item = qobject_cast<QQuickItem *>(c.create());
    item->setParentItem(window.contentItem());
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    item->forceActiveFocus();
    InputPolicy::install();
  }
  int presses() const { return item->property("presses").toInt(); }
  int repeats() const { return item->property("repeats").toInt(); }
};

}  // namespace

class TestKeyGuard : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void aHeldKeyPressesOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("reaching");  // presses that reach the focus, marked or not
    QTest::newRow("a tap") << int(Qt::Key_Return) << "P-R" << 1;
    QTest::newRow("two taps") << int(Qt::Key_Return) << "P-R-P-R" << 2;
    QTest::newRow("Windows: repeats marked") << int(Qt::Key_Return) << "PwppppppppppppR" << 1;
    // X11 pairs share a time; Qt marks them only when it sees the press waiting
    QTest::newRow("X11: no pair marked") << int(Qt::Key_Return) << "PwRPRPRPRPRPRPRPRPR" << 1;
    QTest::newRow("X11: some pairs marked") << int(Qt::Key_Return) << "PwRPrpRPrpRPR" << 1;
    // presses with no release between and no mark: the key is still down
    QTest::newRow("presses of a key down, unmarked") << int(Qt::Key_Return) << "PwPPPPR" << 1;
    QTest::newRow("Space held on no text field") << int(Qt::Key_Space) << "PwRPRPrpR" << 1;
    QTest::newRow("Enter held") << int(Qt::Key_Enter) << "PwRPRPR" << 1;
    // a release long after its press, then a quick press again, is two presses
    QTest::newRow("a tap after a long press") << int(Qt::Key_Return) << "PwR-P-R" << 2;
    // other keys go on repeating: an arrow held moves on
    QTest::newRow("an arrow held") << int(Qt::Key_Left) << "PwRPRPrpR" << 4;
  }
  void aHeldKeyPressesOnce() {
    QFETCH(int, key);
    QFETCH(QString, events);
    QFETCH(int, reaching);
    Window w;
    play(&w.window, Qt::Key(key), events);
    QCOMPARE(w.presses() + w.repeats(), reaching);
  }

  // Inside a settling scope a confirming key does nothing until the moment has passed on the
  // container's clock; it is not kept for later, and other keys pass at once.
  void aConfirmingKeyWaitsTheMoment() {
    Window w;
    KeyGuard::instance()->settle(w.item);
    QVERIFY(!KeyGuard::instance()->settled(w.item));
    play(&w.window, Qt::Key_Return, "P-R");
    play(&w.window, Qt::Key_Space, "P-R");
    play(&w.window, Qt::Key_A, "P-R");
    QCOMPARE(w.presses(), 1);  // the letter
    w.t.clock->advance(std::chrono::milliseconds(499));
    play(&w.window, Qt::Key_Return, "P-R");
    QCOMPARE(w.presses(), 1);
    w.t.clock->advance(std::chrono::milliseconds(1));
    QVERIFY(KeyGuard::instance()->settled(w.item));
    QCOMPARE(w.presses(), 1);  // nothing kept
    play(&w.window, Qt::Key_Return, "P-R");
    QCOMPARE(w.presses(), 2);
  }

  // The moment counts from the press that opened the scope, however long the scope took to show,
  // and settling it again for that opening (a dialog's start and the end of its showing) keeps it;
  // the person typing in it ends it.
  void theMomentCountsFromTheOpeningPress_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("from");  // ms after the opening press at which Return first reaches the focus
    QTest::newRow("shown 100 ms after the press") << "press, 100, settle" << 500;
    QTest::newRow("settled again as it finishes showing") << "press, 100, settle, 200, settle" << 500;
    QTest::newRow("shown with no press before it") << "settle, 300, settle" << 500;
    QTest::newRow("a press long before it is no opening") << "press, 600, settle" << 1100;
    QTest::newRow("typed in") << "press, 100, settle, 50, type" << 150;
    QTest::newRow("typed in, then settled again as it finishes showing") << "press, 100, settle, 50, type, 100, settle" << 250;
  }
  void theMomentCountsFromTheOpeningPress() {
    QFETCH(QString, how);
    QFETCH(int, from);
    Window w;
    int at = 0;
    int presses = 0;
    for (const QString &s : how.split(QStringLiteral(", "))) {
      if (s == QLatin1String("press")) {
        play(&w.window, Qt::Key_Return, "P-R");
        presses = w.presses();
      } else if (s == QLatin1String("settle")) {
        KeyGuard::instance()->settle(w.item);
      } else if (s == QLatin1String("type")) {
        qt_handleKeyEvent(&w.window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        qt_handleKeyEvent(&w.window, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::processEvents();
        presses = w.presses();
      } else {
        w.t.clock->advance(std::chrono::milliseconds(s.toInt()));
        at += s.toInt();
      }
    }
    if (from > at) {
      w.t.clock->advance(std::chrono::milliseconds(from - 1 - at));
      play(&w.window, Qt::Key_Return, "P-R");
      QCOMPARE(w.presses(), presses);
      w.t.clock->advance(std::chrono::milliseconds(1));
    }
    play(&w.window, Qt::Key_Return, "P-R");
    QCOMPARE(w.presses(), presses + 1);
  }

  // A button a key has pressed takes no second press of it for the moment (a double tap on a
  // row's action, before the list has changed under it); a tap it dropped does not lengthen it.
  void aButtonAKeyPressedWaitsTheMoment() {
    Window w;
    QQmlComponent c(&w.engine);
    c.setData("import QtQuick.Controls\nButton { property int clicks: 0; onClicked: clicks++ }", QUrl());
    auto *button = qobject_cast<QQuickItem *>(c.create());
    QVERIFY(button);
    button->setParentItem(w.window.contentItem());
    button->forceActiveFocus();
    const auto clicks = [button] { return button->property("clicks").toInt(); };
    play(&w.window, Qt::Key_Space, "P-R");
    QCOMPARE(clicks(), 1);
    w.t.clock->advance(std::chrono::milliseconds(300));
    play(&w.window, Qt::Key_Space, "P-R");
    QCOMPARE(clicks(), 1);
    w.t.clock->advance(std::chrono::milliseconds(200));
    play(&w.window, Qt::Key_Space, "P-R");
    QCOMPARE(clicks(), 2);
    // a click is never held back
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    QCOMPARE(clicks(), 3);
  }
};

QTEST_MAIN(TestKeyGuard)
#include "tst_key_guard.moc"
