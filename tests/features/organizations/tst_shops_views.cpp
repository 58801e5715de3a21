// The shops and two-factor recovery tabs in a window against the demo data: cards, the hold
// sheet, both dialogs and the look-up card draw without a QML warning.
// KELDA_VIEW_SHOTS=DIR also saves each view as DIR/shops-<view>.png (run under xcb to see the
// Material look).
//! ctest-timeout: 120

#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "features/organizations/shops_tab_state.h"
#include "features/organizations/two_factor_recovery_tab_state.h"
#include "page_host.h"
#include "signed_in.h"

#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// A popup made at run time (a sheet) hangs on its QObject parent, not in the item tree.
QObject *findObject(QObject *root, const char *typePrefix) {
  // The QML engine adds a number to a type's class name, as in "HoldFundsSheet_QMLTYPE_12", so
  // only the start of the name can be compared. The first match is returned, or null.
  for (QObject *o : root->findChildren<QObject *>())
    if (QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String(typePrefix))) return o;
  return nullptr;
}

// Finds a dialog by its class name, so no private Qt header is needed. Closed dialogs stay among
// the children, which is why visibility is tested too; null means that none is open.
QObject *openDialog(QObject *tab) {
  for (QObject *o : tab->findChildren<QObject *>())
    if (o->inherits("QQuickDialog") && o->property("visible").toBool()) return o;
  return nullptr;
}

// Searches depth first through the visual children and returns the first combo box, or null. With
// a single shop listed, that is its integration selector.
QQuickItem *comboBoxIn(QQuickItem *root) {
  if (root->inherits("QQuickComboBox")) return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = comboBoxIn(child)) return found;
  return nullptr;
}

// Reads the QML property "state" and casts it; a state of another type gives null, which the
// callers check before using it.
template <class T> T *stateOf(QQuickItem *tab) { return qobject_cast<T *>(QQmlProperty::read(tab, "state").value<QObject *>()); }

}  // namespace

// The first two tests share one page on the demo data and run in order, the second leaving the tab
// that the first opened. The last two each build a fake backend and a window of their own, because
// they need answers they control.
class TestShopsViews : public QObject {
  Q_OBJECT

  DemoSession demo;
  // Declared after the session, so the window is destroyed before the container its page was
  // opened with.
  PageHost host;
  QQuickItem *page = nullptr;

  void shot(const char *view) {
    // Without the variable nothing is saved and the 300 ms wait is skipped, so ordinary runs lose
    // no time.
    if (qEnvironmentVariableIsEmpty("KELDA_VIEW_SHOTS")) return;
    QTest::qWait(300);  // let transitions finish before the picture
    host.shoot(QStringLiteral("shops-") + QLatin1String(view));
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    page = host.open(demo.container(), "OrganizationsScreen");
    QVERIFY(page);
  }

  void shopsTab() {
    QVERIFY(host.click("shopsTab"));
    QQuickItem *tab = nullptr;
    // The assignment sits inside the retried condition, so each try looks again until the tab
    // exists; the extra parentheses mark it as intended.
    QTRY_VERIFY((tab = findByType(page, "ShopsTab_QMLTYPE")));
    auto *shops = stateOf<ShopsTabState>(tab);
    QVERIFY(shops);
    QTRY_VERIFY_WITH_TIMEOUT(!shops->loading(), 10000);
    QCOMPARE(shops->error(), QString());
    QTRY_VERIFY(findByType(page, "ShopCard_QMLTYPE"));
    QVERIFY(shops->searchShown());
    QQuickItem *list = findByType(tab, "RefreshList");
    QVERIFY(list);
    shot("shops");

    QVERIFY(host.click(host.scrollToNamed(list, "holdFunds:sh-03")));
    QObject *sheet = nullptr;
    QTRY_VERIFY((sheet = findObject(tab, "HoldFundsSheet_QMLTYPE")));
    // A popup reports opened only once its enter transition has ended, so the picture and the
    // Escape below meet a settled sheet.
    QTRY_VERIFY(sheet->property("opened").toBool());
    QString held;
    // The name is looked up by id from the tab's own list, so the check does not depend on the
    // wording of the demo data.
    for (const QVariant &shop : shops->shops())
      if (shop.toMap().value("id") == "sh-03") held = shop.toMap().value("name").toString();
    QVERIFY(!held.isEmpty());
    QVERIFY(QQmlProperty::read(sheet, "state.intro").toString().contains(held));  // the sheet of the shop pressed
    shot("hold-sheet");
    host.press(Qt::Key_Escape);
    // The sheet is made for each opening and must be destroyed on closing, not just hidden.
    QTRY_VERIFY(!findObject(tab, "HoldFundsSheet_QMLTYPE"));

    // suspending asks first, naming the shop, and "Cancel" sends nothing
    QVERIFY(host.click(host.scrollToNamed(list, "suspendShop:sh-01")));
    QObject *dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog(tab)));
    QCOMPARE(dialog->objectName(), QStringLiteral("suspendDialog"));
    QCOMPARE(dialog->property("text").toString(), shops->suspendText("Konyo Konyo Traders"));
    shot("suspend-dialog");
    QVERIFY(host.click("suspendDialog.cancel"));
    QTRY_VERIFY(!openDialog(tab));
    // An empty set of marks after "Cancel" shows that no action was started.
    QVERIFY(shops->busy().isEmpty());
    QVERIFY(host.click(host.scrollToNamed(list, "deleteShop:sh-01")));
    QTRY_VERIFY((dialog = openDialog(tab)));
    QCOMPARE(dialog->objectName(), QStringLiteral("deleteDialog"));
    QCOMPARE(dialog->property("text").toString(), shops->deleteText("Konyo Konyo Traders"));
    shot("delete-dialog");
    QVERIFY(host.click("deleteDialog.cancel"));
    QTRY_VERIFY(!openDialog(tab));
    QVERIFY(shops->busy().isEmpty());

    // Typing part of a Pay ID leaves one card, and the presses on sh-03 below work on this
    // filtered list.
    QVERIFY(host.type("shopSearch", "5072"));
    QTRY_COMPARE(shops->shops().size(), 1);
    shot("shops-search");

    // lifting a suspension acts at once; suspending again asks first
    QVERIFY(host.click(host.scrollToNamed(list, "suspendShop:sh-03")));
    QVERIFY(!openDialog(tab));
    // Checked directly after the click: the mark is already set while no dialog is open.
    QVERIFY(shops->isBusy(ShopsTabState::Action::suspending, "sh-03"));
    // The reload must finish too, because the card offers to suspend again only once it has the
    // new data.
    QTRY_VERIFY_WITH_TIMEOUT(shops->busy().isEmpty() && !shops->loading(), 10000);
    QVERIFY(host.click(host.scrollToNamed(list, "suspendShop:sh-03")));
    QTRY_VERIFY((dialog = openDialog(tab)));
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Suspend withdrawals?"));
    QVERIFY(shops->busy().isEmpty());
    // Escape must count as a refusal, just like "Cancel", and leave no action running.
    host.press(Qt::Key_Escape);
    QTRY_VERIFY(!openDialog(tab));
    QVERIFY(shops->busy().isEmpty());
    // Gives late bindings and transitions a moment to raise a warning before the check that there
    // was none.
    QTest::qWait(100);
    QVERIFY(host.quiet());
  }

  void twoFactorTab() {
    QVERIFY(host.click("recoveryTab"));
    QQuickItem *tab = nullptr;
    QTRY_VERIFY((tab = findByType(page, "TwoFactorRecoveryTab_QMLTYPE")));
    auto *recovery = stateOf<TwoFactorRecoveryTabState>(tab);
    QVERIFY(recovery);
    QTRY_VERIFY(!findByType(page, "ShopsTab_QMLTYPE"));  // the tab left goes
    QVERIFY(host.type("recoveryEmail", "shop.totp@zarvo.demo"));
    QVERIFY(host.click("recoverySearch"));
    QTRY_VERIFY_WITH_TIMEOUT(recovery->hasResult(), 10000);
    shot("two-factor");
    // The old address has to be replaced, not added to, or the second search would be for both run
    // together.
    QVERIFY(host.retype("recoveryEmail", "nobody@zarvo.demo"));
    host.press(Qt::Key_Return);  // Enter searches too
    QTRY_VERIFY_WITH_TIMEOUT(recovery->notFound(), 10000);
    shot("two-factor-not-found");
    QTest::qWait(100);
    QVERIFY(host.quiet());
  }

  // A message about a sheet lies above it, never over its "Save": the amount corrected while the
  // message shows, the next press saves (the message had taken the click).
  void aMessageLeavesTheSheetsSaveFree() {
    // A fake backend is used here so that the hold requests can be counted and their body
    // compared.
    FakeBackend fake;
    fake.onData("GET", "/organizations/shops", Json::array({{{"id", "s1"}, {"name", "Bor Agro"}, {"pay_id", "9027581"}}}));
    fake.onData("GET", "/merchants/integrations/available", Json::array());
    fake.onData("PUT", "/organizations/shops/s1/hold", Json::object());
    SignedIn signedIn(fake, userJson("SUPER_ADMIN"));
    QVERIFY(signedIn.ready());
    PageHost local;
    QQuickItem *tab = local.open(signedIn.t.container, "ShopsTab");
    QVERIFY(tab);
    // the root window's snack bar
    QQmlComponent snackBar(local.engine.get());
    snackBar.setData("import Kelda.Core\nSnackBar {}", QUrl());
    // Creation is split in two so that the bar gets its parent in the window before it completes;
    // its layout then starts from the window's real size.
    std::unique_ptr<QObject> bar(snackBar.beginCreate(local.engine->rootContext()));
    QVERIFY2(bar, qPrintable(snackBar.errorString()));
    qobject_cast<QQuickItem *>(bar.get())->setParentItem(local.win()->contentItem());
    snackBar.completeCreate();
    // The component's root is not what the user sees; its "bar" property holds the item whose
    // place is measured below.
    auto *drawn = qobject_cast<QQuickItem *>(bar->property("bar").value<QObject *>());
    QVERIFY(drawn);

    QVERIFY(local.click("holdFunds:s1"));
    // The third character is the letter O, not a zero, so the amount is invalid and the first
    // press brings up the message.
    QVERIFY(local.type("holdAmount", "12O0"));
    QVERIFY(local.click("holdSave"));
    QTRY_COMPARE(signedIn.t.container.read(snackBarProvider).text(), QStringLiteral("Enter a valid hold amount"));
    QQuickItem *save = local.waitFor("holdSave");
    QVERIFY(local.still(drawn));
    // The two items have different parents, so their rectangles are mapped to the scene before
    // they are compared.
    const auto rectOf = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    QVERIFY2(!rectOf(drawn).intersects(rectOf(save)), "the message lies over \"Save\"");
    QVERIFY(local.retype("holdAmount", "1200"));
    QVERIFY(local.click("holdSave"));
    // Exactly one request: the first press sent nothing, and the second got through with the
    // message having been on show.
    QTRY_COMPARE(fake.count("PUT", "/organizations/shops/s1/hold"), 1);
    // The shop has no hold, so the sheet starts from SSP, and the untouched reason is left out of
    // the body.
    QCOMPARE(fake.last("/organizations/shops/s1/hold").body, R"({"currency":"SSP","amount":1200.0})");
    QVERIFY(local.quiet());
  }

  // A refused integration change leaves the selector on the shop's own entry, not on the one picked.
  void refusedIntegrationShowsTheShopsOwn() {
    FakeBackend fake;
    fake.onData("GET", "/organizations/shops", Json::array({{{"id", "s1"}, {"name", "Bor Agro"}, {"pay_id", "9027581"}}}));
    fake.onData("GET", "/merchants/integrations/available", Json::array({{{"key", "nile_water"}, {"label", "Nile Water Bills"}}}));
    fake.onJson("PUT", "/merchants/s1/integration", 400, {{"success", false}, {"message", "Integration unavailable"}});
    SignedIn signedIn(fake, userJson("SUPER_ADMIN"));
    QVERIFY(signedIn.ready());
    PageHost local;
    QQuickItem *tab = local.open(signedIn.t.container, "ShopsTab");
    QVERIFY(tab);
    auto *shops = stateOf<ShopsTabState>(tab);
    QTRY_VERIFY(!shops->loading());
    QQuickItem *combo = nullptr;
    QTRY_VERIFY((combo = comboBoxIn(tab)));
    // The shop has no integration key, so its own entry is 0, the ordinary business.
    QCOMPARE(combo->property("currentIndex").toInt(), 0);
    // the second entry picked from the pop-up with the keyboard
    QVERIFY(local.click(combo));
    // The keys would reach the wrong item before the pop-up has opened, so that is waited for.
    QTRY_VERIFY(QQmlProperty::read(combo, "popup.opened").toBool());
    // Down moves from entry 0 to entry 1 and Return picks it, which sends the change that the
    // backend refuses.
    local.press(Qt::Key_Down);
    local.press(Qt::Key_Return);
    QTRY_COMPARE(signedIn.t.container.read(snackBarProvider).text(), QStringLiteral("Integration unavailable"));
    QTRY_VERIFY(shops->busy().isEmpty());
    // Picking an entry moves the combo box's own index to 1, so the refusal has to set it back to
    // 0. The shown text is compared as well, so that both agree.
    QCOMPARE(combo->property("currentIndex").toInt(), 0);
    QCOMPARE(combo->property("displayText").toString(), QStringLiteral("None — ordinary business"));
    QVERIFY(local.quiet());
  }
};

// These tests open real windows and send clicks and keys, so they need a GUI application, not a
// core one.
QTEST_MAIN(TestShopsViews)
#include "tst_shops_views.moc"
