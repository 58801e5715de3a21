//! ctest-variant: small KELDA_TEST_SCREEN=900x600
//! ctest-variant: laptop KELDA_TEST_SCREEN=1366x728
//! ctest-variant: roomy KELDA_TEST_SCREEN=1920x1040
// The client's window on a screen of the size KELDA_TEST_SCREEN names (the offscreen platform's
// one screen, all of it free): the whole window, frame included, lies on the screen, as the
// account menu does when it opens; where the screen has room, the window opens at 1280 by 800.
#include "demo_session.h"
#include "page_host.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QScreen>
#include <QtTest>

#include "app/qml_module.h"

namespace {
QSize testScreen() {
  const QStringList wh = qEnvironmentVariable("KELDA_TEST_SCREEN", QStringLiteral("1366x728")).split(QLatin1Char('x'));
  return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize(1366, 728);
}

QRect globalRect(QQuickItem *item) {
  const QPointF at = item->mapToGlobal(QPointF(0, 0));
  return QRect(at.toPoint(), QSize(int(item->width()), int(item->height())));
}
}  // namespace

class TestWindowFit : public QObject {
  Q_OBJECT
public:
  // The screen is the platform's, so it is chosen before the application starts.
  static void initMain() {
    static const QString config = QDir::temp().filePath(QStringLiteral("kelda-screen-%1.json").arg(QCoreApplication::applicationPid()));
    const QSize s = testScreen();
    QFile f(config);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                  .arg(s.width())
                  .arg(s.height())
                  .toUtf8());
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
  }

private Q_SLOTS:
  void initTestCase() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), testScreen());
  }

  void windowAndMenuOnTheScreen() {
    DemoSession demo;
    QVERIFY2(demo.start(QStringLiteral("u-admin")), qPrintable(demo.error));
    PageHost host;
    QQuickWindow *win = host.openApp(demo.container());
    QVERIFY(win);
    const QRect screen = win->screen()->availableGeometry();
    QVERIFY(host.waitFor(QStringLiteral("userBlock"), nullptr, 10000));
    QVERIFY(host.loaded());
    const QString at = QStringLiteral("window %1,%2 %3x%4 (frame %5,%6 %7x%8) on %9x%10")
                           .arg(win->x())
                           .arg(win->y())
                           .arg(win->width())
                           .arg(win->height())
                           .arg(win->frameGeometry().x())
                           .arg(win->frameGeometry().y())
                           .arg(win->frameGeometry().width())
                           .arg(win->frameGeometry().height())
                           .arg(screen.width())
                           .arg(screen.height());
    QVERIFY2(screen.contains(win->frameGeometry()), qPrintable(at));
    QVERIFY2(win->minimumWidth() <= win->width() && win->minimumHeight() <= win->height(), qPrintable(at));
    const QMargins frame = win->frameMargins();
    const QSize room = screen.marginsRemoved(frame).size();
    // as large as it may be, up to 1280 by 800
    QCOMPARE(win->size(), QSize(1280, 800).boundedTo(room));
    QVERIFY(win->minimumWidth() <= room.width() && win->minimumHeight() <= room.height());

    QVERIFY(host.click(QStringLiteral("userBlock")));
    QObject *menu = nullptr;
    QTRY_VERIFY((menu = PageHost::popupOpen(win)));
    QVERIFY(host.calm());
    auto *menuItem = menu->property("contentItem").value<QQuickItem *>()->parentItem();
    QVERIFY2(
        QRect(QPoint(0, 0), win->size()).contains(menuItem->mapRectToScene(QRectF(0, 0, menuItem->width(), menuItem->height())).toRect()),
        "the account menu leaves the window");
    QVERIFY2(screen.contains(globalRect(menuItem)), "the account menu leaves the screen");
    QQuickItem *signOut = findWithText(menuItem, QStringLiteral("Sign Out"), "QQuickLabel");
    QVERIFY(signOut);
    QVERIFY(screen.contains(globalRect(signOut)));
    host.shoot(QStringLiteral("window-%1x%2").arg(screen.width()).arg(screen.height()));
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestWindowFit)
#include "tst_window_fit.moc"
