// A screen reader names every field of the money forms, the dashboard hero's buttons, the Pay ID
// search button and every side-bar entry: each reads the label it shows, or its tooltip. So do the
// door cards, the sign-in page's link and password, the PIN field, the commission switch (each
// segment saying whether it is the one chosen), the account menu and the icon buttons of staff
// cards and link requests, also when the reader comes after the page was built.
#include "core/router/router.h"
#include "core/widgets/pin_confirm_dialog_state.h"
#include "demo_session.h"
#include "page_host.h"
#include "test_container.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

namespace {

QString accessibleName(QQuickItem *item) {
  QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
  return iface ? iface->text(QAccessible::Name) : QString();
}

bool isField(const QQuickItem *item) {
  return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit") || item->inherits("QQuickComboBox");
}

// The visible items under `root` that `pick` takes; a combo box's own editor is the box's.
void collect(QQuickItem *root, const std::function<bool(const QQuickItem *)> &pick, QList<QQuickItem *> &out) {
  if (!root->isVisible()) return;
  if (pick(root)) {
    out << root;
    if (root->inherits("QQuickComboBox")) return;
  }
  for (QQuickItem *c : root->childItems()) collect(c, pick, out);
}

QAccessible::State accessibleState(QQuickItem *item) {
  QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
  return iface ? iface->state() : QAccessible::State();
}

// What a reader hears of a field: its name, or where Qt withholds a hidden password's name, the
// name of the group the field is in, as a reader says it on coming into the group.
QString heard(QQuickItem *item) {
  QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
  if (!iface) return {};
  const QString name = iface->text(QAccessible::Name);
  if (!name.isEmpty() || !iface->state().passwordEdit) return name;
  QAccessibleInterface *group = iface->parent();
  return group && group->role() == QAccessible::Grouping ? group->text(QAccessible::Name) : QString();
}

// A screen reader that starts after the window was built, as one that attaches to the running
// client does: Qt then tells every control at once.
void readerArrives() {
  QAccessible::setActive(false);
  QAccessible::setActive(true);
}

QString toolTipOf(QQuickItem *item) {
  for (QObject *o : item->children())
    if (QString::fromLatin1(o->metaObject()->className()).contains(QLatin1String("ToolTipAttached"))) return o->property("text").toString();
  return {};
}

QString describe(QQuickItem *item) {
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(item->metaObject()->className()), item->objectName());
}

}  // namespace

class TestAccessibleNames : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QAccessible::setActive(true);
  }

  void everyFieldIsNamed_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("fields");
    QTest::newRow("new transfer") << "u-agent"
                                  << "CreateTransactionScreen" << 7;
    QTest::newRow("collect payment") << "u-agent"
                                     << "CollectPaymentScreen" << 5;
    QTest::newRow("send money") << "u-shop"
                                << "SendMoneyScreen" << 1;
  }
  void everyFieldIsNamed() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(int, fields);
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), screen);
    QVERIFY(page);
    QVERIFY(host.loaded());
    QList<QQuickItem *> found;
    collect(page, isField, found);
    QStringList unnamed;
    for (QQuickItem *f : found)
      if (accessibleName(f).trimmed().isEmpty()) unnamed << describe(f);
    QVERIFY2(found.size() >= fields, qPrintable(QString::number(found.size())));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    if (screen == QLatin1String("SendMoneyScreen")) QCOMPARE(accessibleName(host.waitFor("searchButton")), QStringLiteral("Search"));
  }

  // The hero's buttons read their labels; each side-bar entry its page's.
  void heroButtonsAndSideBarEntriesAreNamed() {
    DemoSession demo;
    QVERIFY2(demo.start(QStringLiteral("u-agent")), qPrintable(demo.error));
    PageHost host;
    QQuickWindow *win = host.openApp(demo.container());
    QVERIFY(win);
    win->resize(1280, 800);
    QQuickItem *entry = host.waitFor(QStringLiteral("menuEntry:/dashboard"), nullptr, 10000);
    QVERIFY(entry);
    QVERIFY(host.loaded());
    QList<QQuickItem *> entries, heroButtons;
    collect(
        win->contentItem(), [](const QQuickItem *i) { return i->objectName().startsWith(QLatin1String("menuEntry:")); }, entries);
    QVERIFY(entries.size() > 3);
    QStringList unnamed;
    for (QQuickItem *e : entries) {
      QList<QQuickItem *> texts;
      collect(
          e,
          [](const QQuickItem *i) {
            return i->inherits("QQuickText") && !i->property("text").toString().isEmpty() &&
                   !QString::fromLatin1(i->metaObject()->className()).startsWith(QLatin1String("Icon_QMLTYPE"));
          },
          texts);
      const QString shown = texts.isEmpty() ? QString() : texts.first()->property("text").toString();
      if (accessibleName(e).isEmpty() || accessibleName(e) != shown) unnamed << describe(e) + QStringLiteral(" reads ") + accessibleName(e);
    }
    QQuickItem *hero = findByType(win->contentItem(), "HeroBalanceCard_QMLTYPE");
    QVERIFY(hero);
    collect(
        hero, [](const QQuickItem *i) { return i->inherits("QQuickAbstractButton") && i->height() == 64; }, heroButtons);
    QCOMPARE(heroButtons.size(), 2);
    QStringList names;
    for (QQuickItem *b : heroButtons) names << accessibleName(b);
    QCOMPARE(names, QStringList({"New Transfer", "Collect Payment"}));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
  }

  // The controls a reader could not name, each reading its label, also after a reader arrives
  // once the page is built.
  void signedOutControlsReadTheirLabels_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("props");
    QTest::newRow("sign-in doors") << "LoginChoiceScreen" << QVariantMap();
    QTest::newRow("sign-up doors") << "SignUpChoiceScreen" << QVariantMap();
    QTest::newRow("business sign-in") << "LoginScreen" << QVariantMap{{"door", "business"}};
    QTest::newRow("shop sign-in") << "LoginScreen" << QVariantMap{{"door", "shop"}};
  }
  void signedOutControlsReadTheirLabels() {
    QFETCH(QString, screen);
    QFETCH(QVariantMap, props);
    TestContainer t;
    PageHost host;
    QQuickItem *page = host.open(t.container, screen, props);
    QVERIFY(page);
    QVERIFY(host.calm());
    for (const bool late : {false, true}) {
      if (late) readerArrives();
      QList<QQuickItem *> cards, links;
      collect(
          page, [](const QQuickItem *i) { return QString::fromLatin1(i->metaObject()->className()).startsWith("DoorChoiceCard"); }, cards);
      collect(
          page, [](const QQuickItem *i) { return QString::fromLatin1(i->metaObject()->className()).startsWith("TwoPartLink"); }, links);
      for (QQuickItem *card : cards) QCOMPARE(accessibleName(card), card->property("title").toString());
      for (QQuickItem *link : links) QCOMPARE(accessibleName(link), link->property("actionText").toString());
      if (screen == QLatin1String("LoginScreen")) {
        QCOMPARE(links.size(), 1);
        QCOMPARE(accessibleName(links.first()), QStringLiteral("Register here"));
        QQuickItem *password = host.waitFor("passwordField");
        QVERIFY(password);
        QCOMPARE(heard(password), QStringLiteral("Password"));
        QCOMPARE(accessibleName(host.waitFor("signInButton")), QStringLiteral("Sign In"));
      } else {
        QCOMPARE(cards.size(), 2);
        QVERIFY(!accessibleName(cards.first()).isEmpty());
      }
    }
    QVERIFY(host.quiet());
  }

  void pinFieldReadsItsLabel() {
    TestContainer t;
    PageHost host;
    QVERIFY(host.open(t.container, "LoginChoiceScreen"));
    PinConfirmDialogState pin;
    QQmlComponent c(host.engine.get());
    c.setData("import Kelda.Core\nPinConfirmDialog {}", QUrl());
    std::unique_ptr<QObject> dialog(c.createWithInitialProperties(
        {{"pinState", QVariant::fromValue(&pin)}, {"parent", QVariant::fromValue(host.win()->contentItem())}}));
    QVERIFY2(dialog, qPrintable(c.errorString()));
    pin.open(QStringLiteral("Confirm"), QStringLiteral("Enter your PIN to confirm."), [](QString) -> QCoro::Task<> { co_return; });
    QQuickItem *field = host.waitFor("pinField");
    QVERIFY(field);
    QCOMPARE(heard(field), QStringLiteral("Enter your 4-digit PIN"));
    readerArrives();
    QCOMPARE(heard(field), QStringLiteral("Enter your 4-digit PIN"));
    QVERIFY(accessibleState(field).passwordEdit);
    pin.cancel();
  }

  // The commission switch: each segment its label and whether it is the one chosen; the switch,
  // a Tab stop of its own, reads the choice it holds.
  void commissionSwitchSaysItsState() {
    DemoSession demo;
    QVERIFY2(demo.start(QStringLiteral("u-agent")), qPrintable(demo.error));
    PageHost host;
    QVERIFY(host.open(demo.container(), "CreateTransactionScreen"));
    QVERIFY(host.loaded());
    readerArrives();
    QQuickItem *control = host.waitFor("commissionMode");
    QQuickItem *onTop = host.waitFor("commissionMode.0");
    QQuickItem *included = host.waitFor("commissionMode.1");
    QVERIFY(control && onTop && included);
    QCOMPARE(accessibleName(onTop), QStringLiteral("Commission on top"));
    QCOMPARE(accessibleName(included), QStringLiteral("Commission included"));
    QVERIFY(accessibleState(onTop).checkable && accessibleState(included).checkable);
    QVERIFY(accessibleState(onTop).checked);
    QVERIFY(!accessibleState(included).checked);
    QCOMPARE(accessibleName(control), QStringLiteral("Commission on top"));
    QVERIFY(host.click(included));
    QTRY_VERIFY(accessibleState(included).checked);
    QVERIFY(!accessibleState(onTop).checked);
    QCOMPARE(accessibleName(control), QStringLiteral("Commission included"));
  }

  // Icon buttons read what their icon means, which their tooltip says too; the account menu reads
  // the user it shows and is known as a menu button.
  void iconButtonsAndAccountMenu_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("prefixes");
    QTest::newRow("staff cards") << "u-manager"
                                 << "/agents" << QStringList{"activityReport:", "resetPin:", "editAgent:", "toggleAgent:"};
    QTest::newRow("link requests") << "u-shop"
                                   << "/dashboard" << QStringList{"reject_", "approve_"};
  }
  void iconButtonsAndAccountMenu() {
    QFETCH(QString, user);
    QFETCH(QString, route);
    QFETCH(QStringList, prefixes);
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    PageHost host;
    QQuickWindow *win = host.openApp(demo.container());
    QVERIFY(win);
    win->resize(1280, 800);
    QQuickItem *account = host.waitFor(QStringLiteral("userBlock"), nullptr, 10000);
    QVERIFY(account);
    demo.container().read(routerProvider).go(route);
    QVERIFY(host.loaded());
    readerArrives();
    QVERIFY(!accessibleName(account).isEmpty());
    QCOMPARE(accessibleName(account), demo.container().read(authProvider).state().user->name);
    QList<QQuickItem *> buttons;
    collect(
        win->contentItem(),
        [&](const QQuickItem *i) {
          return std::any_of(prefixes.begin(), prefixes.end(), [i](const QString &p) { return i->objectName().startsWith(p); });
        },
        buttons);
    QVERIFY(buttons.size() >= prefixes.size());
    QStringList wrong;
    for (QQuickItem *b : buttons)
      if (accessibleName(b).isEmpty() || accessibleName(b) != toolTipOf(b))
        wrong << describe(b) + " reads " + accessibleName(b) + ", tip " + toolTipOf(b);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
  }

  // The shared widgets' own buttons: the dashboard's tiles, the hero's eye, the pager's arrows and
  // the settings entries each read what they show or what their icon means.
  void sharedWidgetButtonsAreNamed_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("route");
    QTest::newRow("shop dashboard") << "u-shop"
                                    << "/dashboard";
    QTest::newRow("transfers") << "u-manager"
                               << "/transactions";
    QTest::newRow("settings") << "u-admin"
                              << "/settings";
  }
  void sharedWidgetButtonsAreNamed() {
    QFETCH(QString, user);
    QFETCH(QString, route);
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    PageHost host;
    QQuickWindow *win = host.openApp(demo.container());
    QVERIFY(win);
    win->resize(1280, 800);
    QVERIFY(host.waitFor(QStringLiteral("userBlock"), nullptr, 10000));
    demo.container().read(routerProvider).go(route);
    QVERIFY(host.loaded());
    readerArrives();
    QList<QQuickItem *> buttons;
    collect(
        win->contentItem(),
        [](const QQuickItem *i) {
          const QString type = QString::fromLatin1(i->metaObject()->className());
          const QString name = i->objectName();
          return type.startsWith("QuickActionTile") || type.startsWith("SettingsEntry") || name == "heroEye" ||
                 (i->inherits("QQuickAbstractButton") && (name.endsWith(".previous") || name.endsWith(".next")));
        },
        buttons);
    QVERIFY(!buttons.isEmpty());
    QStringList unnamed;
    for (QQuickItem *b : buttons)
      if (accessibleName(b).trimmed().isEmpty()) unnamed << describe(b);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    if (route == QLatin1String("/dashboard")) {
      QQuickItem *eye = host.waitFor("heroEye");
      QVERIFY(eye);
      const QString before = accessibleName(eye);
      QVERIFY(before == "Show balance" || before == "Hide balance");
      QVERIFY(host.click(eye));
      QTRY_COMPARE(accessibleName(eye), before == "Show balance" ? QStringLiteral("Hide balance") : QStringLiteral("Show balance"));
    }
  }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
