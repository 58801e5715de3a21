/*
 * Draws the real settings page in a test window and works it with mouse clicks, so the path from a
 * control to the state behind it is covered. Items are found by walking the page's item tree, by
 * button text or by object name, and are clicked at their centre. The effects are read from the
 * theme notifier, the store and the fake picker, and each test ends by checking that the host
 * stayed quiet.
 */
#include "../auth/auth_screens_fixture.h"
#include "core/theme/theme_mode_notifier.h"
#include "page_host.h"

#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QTemporaryDir>

#include <functional>

#include "app/qml_module.h"

using Json = nlohmann::ordered_json;

namespace {

// Lists the root and everything below it, a parent before its children. It follows childItems(),
// the visual tree, so items that are drawn inside a parent without being its QObject children are
// found too. The walk is a std::function because the lambda calls itself.
QList<QQuickItem *> itemsBelow(QQuickItem *root) {
  QList<QQuickItem *> out;
  std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
    out << i;
    for (QQuickItem *c : i->childItems()) walk(c);
  };
  walk(root);
  return out;
}

// The visible button whose text is the given one.
QQuickItem *buttonWithText(QQuickItem *root, const QString &text) {
  for (QQuickItem *i : itemsBelow(root))
    if (i->isVisible() && i->inherits("QQuickAbstractButton") && i->property("text").toString() == text) return i;
  return nullptr;
}

// Gives the first match in tree order, or null. Unlike buttonWithText it does not ask whether the
// item is visible.
QQuickItem *named(QQuickItem *root, const QString &name) {
  for (QQuickItem *i : itemsBelow(root))
    if (i->objectName() == name) return i;
  return nullptr;
}

void clickOn(QQuickItem *item) {
  (void)waitStill(item);
  // The centre is worked out in the item's own coordinates and mapped to the scene, which is what
  // mouseClick expects for a window. An unscaled item of 80 by 20 at (100, 40) is clicked at (140,
  // 50).
  const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(item->window(), Qt::LeftButton, {}, at.toPoint());
}

}  // namespace

// The settings page as drawn: clicks reach its state.
class TestSettingsViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Quick Controls takes its style when the controls are first loaded, so this must run before
  // a page is opened.
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  // A click on "Dark" turns the application dark and leaves that choice marked; "Light" back.
  void themeChoiceClicks() {
    AuthScreens a;
    a.signIn(testUser("AGENT"));
    PageHost host;
    QQuickItem *page = host.open(a.container(), "SettingsScreen");
    QVERIFY(page);
    ThemeModeNotifier &theme = a.container().read(themeModeProvider);
    QQuickItem *dark = buttonWithText(page, "Dark");
    QQuickItem *light = buttonWithText(page, "Light");
    QVERIFY(dark && light);
    clickOn(dark);
    QTRY_VERIFY(theme.dark());
    QVERIFY(dark->property("checked").toBool());
    // Both buttons are checked after each click, since the choice must move and not merely be
    // added.
    QVERIFY(!light->property("checked").toBool());
    clickOn(light);
    QTRY_COMPARE(theme.mode(), ThemeMode::light);
    QVERIFY(light->property("checked").toBool());
    QVERIFY(!dark->property("checked").toBool());
    QTRY_COMPARE(a.t->store->values.value("kelda_theme_mode"), QStringLiteral("light"));
    QVERIFY(host.quiet());
  }

  // Every role prints (a shop its Pay ID slip), so every role can change the printer it picked.
  void receiptPrinterEntryForEveryRole_data() {
    QTest::addColumn<QString>("role");
    for (const char *role : {"SUPER_ADMIN", "ADMIN", "MANAGER", "AGENT", "COMPANY"}) QTest::newRow(role) << role;
  }
  void receiptPrinterEntryForEveryRole() {
    QFETCH(QString, role);
    AuthScreens a;
    a.signIn(testUser(role.toLatin1().constData()));
    PageHost host;
    QQuickItem *page = host.open(a.container(), "SettingsScreen");
    QVERIFY(page);
    // Waited for by name, as the entry need not be there the moment the page opens.
    QQuickItem *entry = host.waitFor("receiptPrinterEntry");
    QVERIFY(entry);
    QCOMPARE(entry->property("title").toString(), QStringLiteral("Receipt printer"));
    QVERIFY(host.quiet());
  }

  // The avatar opens the picker only where the logo can be changed.
  void avatarTap_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("picks");
    QTest::newRow("admin") << "ADMIN" << 1;
    QTest::newRow("company") << "COMPANY" << 1;
    QTest::newRow("manager") << "MANAGER" << 0;
    QTest::newRow("platform administrator") << "SUPER_ADMIN" << 0;
  }
  void avatarTap() {
    QFETCH(QString, role);
    QFETCH(int, picks);
    AuthScreens a;
    a.signIn(testUser(role.toLatin1().constData()));
    PageHost host;
    QQuickItem *page = host.open(a.container(), "SettingsScreen");
    QVERIFY(page);
    QQuickItem *avatar = named(page, "profileAvatar");
    QVERIFY(avatar);
    clickOn(avatar);
    // Gives a picker that should stay shut time to open, so the rows with 0 can fail.
    QTest::qWait(50);
    QCOMPARE(a.picker->picks, picks);  // dismissed: nothing else happens
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestSettingsViews)
#include "tst_settings_views.moc"
