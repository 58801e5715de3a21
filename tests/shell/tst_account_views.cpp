// The account page in a window: its title bar is drawn as every other page's, and the Chat row's
// unread count reads, in both looks.
#include "contrast.h"
#include "core/theme/theme_mode_notifier.h"
#include "page_host.h"
#include "signed_in.h"

#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// The colour of the title bar near its right end, where no text or button stands.
QColor titleBarColour(PageHost &host) {
  if (!host.calm()) return {};  // the colours' change of look has run its course
  const QImage shot = host.win()->grabWindow();
  return shot.pixelColor(shot.width() - 8, 28);
}

}  // namespace

class TestAccountViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void titleBarAsOnEveryPage_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void titleBarAsOnEveryPage() {
    QFETCH(bool, dark);
    FakeBackend backend;
    backend.onData("GET", "/messages/contacts", Json::array());
    SignedIn session(backend, userJson("MANAGER"));
    QVERIFY(session.ready());
    run(session.t.container.read(themeModeProvider).setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
    PageHost host;
    QVERIFY(host.open(session.t.container, "ChatListScreen"));
    const QColor elsewhere = titleBarColour(host);
    QVERIFY(host.open(session.t.container, "AccountScreen"));
    QCOMPARE(titleBarColour(host).name(), elsewhere.name());
    QVERIFY(host.quiet());
  }

  void unreadCountReads_data() { titleBarAsOnEveryPage_data(); }
  void unreadCountReads() {
    QFETCH(bool, dark);
    FakeBackend backend;
    backend.onData("GET", "/messages/contacts", Json::array());
    backend.onData("GET", "/messages/unread-count", {{"count", 3}});
    SignedIn session(backend, userJson("MANAGER"));
    QVERIFY(session.ready());
    run(session.t.container.read(themeModeProvider).setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
    PageHost host;
    QVERIFY(host.open(session.t.container, "AccountScreen"));
    QQuickItem *badge = host.waitFor("unreadBadge");
    QVERIFY(badge);
    QTRY_VERIFY(badge->isVisible());
    QQuickItem *count = host.waitFor("unreadBadgeCount", badge);
    QVERIFY(host.calm());  // the colours' change of look has run its course
    const double r = contrast::ratio(count->property("color").value<QColor>(), badge->property("color").value<QColor>());
    QVERIFY2(r >= 4.5, qPrintable(QString::number(r)));
  }
};

QTEST_MAIN(TestAccountViews)
#include "tst_account_views.moc"
