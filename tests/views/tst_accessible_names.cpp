// A screen reader names every field of the money forms, the dashboard hero's buttons, the Pay ID
// search button and every side-bar entry: each reads the label it shows, or its tooltip.
#include "demo_session.h"
#include "page_host.h"

#include <QAccessible>
#include <QQmlProperty>
#include <QQuickStyle>
#include <QtTest>

#include "qml_module.h"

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
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
