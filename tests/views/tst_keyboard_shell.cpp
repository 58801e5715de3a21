// The application shell from the keyboard, in the client's own window against the demo backend:
// F6 between the side bar, the top bar and the page, the arrow keys in the menu, Ctrl+N for New
// Transfer, shortcuts held back while a dialog is open, and a focus ring that reads in both looks.
#include "core/router/router.h"
#include "demo_session.h"
#include "focus_ring.h"
#include "page_host.h"

#include <QColor>
#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

namespace {

QString focusName(QQuickWindow *w) { return w->activeFocusItem() ? w->activeFocusItem()->objectName() : QString(); }

double luminance(const QColor &c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor &a, const QColor &b) {
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The session signed in, its window open on the dashboard.
struct ShellSession {
  DemoSession demo;
  PageHost host;
  QString error;
  bool open(const QString &user, const QString &theme = QStringLiteral("light")) {
    if (!demo.start(user)) {
      error = demo.error;
      return false;
    }
    demo.t->store->values.insert(QStringLiteral("kelda_theme_mode"), theme);
    if (!host.openApp(demo.container()) || !host.waitFor("sidebarMenu", nullptr, 10000)) {
      error = QStringLiteral("no shell");
      return false;
    }
    // active before the first key: an activation that came later would take the keyboard's ring
    // (a display without a window manager never activates it)
    host.win()->requestActivate();
    (void)QTest::qWaitForWindowActive(host.win(), 3000);
    return true;
  }
  QQuickWindow *win() { return host.win(); }
  Router &router() { return demo.container().read(routerProvider); }
};

// The page's view that scrolls up and down: the widest shown one under `item`, then the tallest.
QQuickItem *pageView(QQuickItem *item) {
  if (!item || !item->isVisible()) return nullptr;
  if (item->inherits("QQuickFlickable") && item->height() > 0 && item->property("contentHeight").toReal() > item->height() + 1) return item;
  QQuickItem *best = nullptr;
  for (QQuickItem *child : item->childItems())
    if (QQuickItem *found = pageView(child);
        found && (!best || found->width() > best->width() || (found->width() == best->width() && found->height() > best->height())))
      best = found;
  return best;
}

}  // namespace

class TestKeyboardShell : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  // F6 reaches the menu at the current page's entry, with a ring that reads on the side bar and
  // on the page in both looks; the arrows walk the menu and Return opens an entry.
  void sideBarAndTopBar_data() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
  }
  void sideBarAndTopBar() {
    QFETCH(QString, theme);
    ShellSession s;
    QVERIFY2(s.open("u-manager", theme), qPrintable(s.error));
    QQuickWindow *w = s.win();
    QTRY_VERIFY_WITH_TIMEOUT(s.host.find("refreshButton"), 10000);

    s.host.press(Qt::Key_F6);
    QTRY_COMPARE(focusName(w), QStringLiteral("menuEntry:/dashboard"));
    auto *ring = w->findChild<QQuickItem *>("focusRing");
    QVERIFY(ring);
    QTRY_VERIFY(ring->isVisible());
    QCOMPARE(ring->parentItem()->parentItem(), w->activeFocusItem());  // round the entry's drawn frame
    const QColor ringColour = ring->property("border").value<QObject *>()->property("color").value<QColor>();
    const QColor sideBar = s.host.waitFor("sidebar")->property("color").value<QColor>();
    const QColor page = w->color();
    QVERIFY2(contrast(ringColour, sideBar) >= 3, qPrintable(ringColour.name() + " on " + sideBar.name()));
    QVERIFY2(contrast(ringColour, page) >= 3, qPrintable(ringColour.name() + " on " + page.name()));
    s.host.shoot("focus-menu-" + theme);

    // Down to "New Transfer" (the fourth entry), Up and Down again, then Return opens it
    for (int i = 0; i < 3; ++i) s.host.press(Qt::Key_Down);
    s.host.press(Qt::Key_Up);
    s.host.press(Qt::Key_Down);
    QTRY_COMPARE(focusName(w), QStringLiteral("menuEntry:/transactions/new"));
    s.host.press(Qt::Key_Return);
    QTRY_COMPARE(s.router().location(), QStringLiteral("/transactions/new"));
    QTRY_VERIFY_WITH_TIMEOUT(s.host.find("destinationPicker"), 10000);

    // the top bar's user block, whose menu opens from the keyboard and gives the focus back
    s.host.press(Qt::Key_F6);
    QTRY_COMPARE(focusName(w), QStringLiteral("userBlock"));
    s.host.press(Qt::Key_Return);
    QTRY_VERIFY(PageHost::popupShown(w));
    QCOMPARE(PageHost::popupShown(w)->objectName(), QStringLiteral("userMenu"));
    s.host.press(Qt::Key_Escape);
    QTRY_COMPARE(focusName(w), QStringLiteral("userBlock"));
    QTRY_VERIFY(!PageHost::popupShown(w));

    // then the page: its first stop, and Tab goes through the form from there
    s.host.press(Qt::Key_F6);
    QTRY_COMPARE(focusName(w), QStringLiteral("backButton"));
    s.host.press(Qt::Key_Tab);
    QTRY_COMPARE(focusName(w), QStringLiteral("destinationPicker.input"));
    for (int i = 0; i < 8; ++i) s.host.press(Qt::Key_Tab);
    QTRY_COMPARE(focusName(w), QStringLiteral("commissionMode"));
    QTest::qWait(300);
    s.host.shoot("focus-switch-" + theme);
    s.host.press(Qt::Key_Tab);
    s.host.press(Qt::Key_Tab);
    QTRY_COMPARE(focusName(w), QStringLiteral("createButton"));
    QTest::qWait(300);
    s.host.shoot("focus-button-" + theme);
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_COMPARE(focusName(w), QStringLiteral("commissionField.input"));
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    s.host.press(Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_COMPARE(focusName(w), QStringLiteral("destinationPicker.input"));
    // Shift+F6 goes back the other way
    s.host.press(Qt::Key_F6, Qt::ShiftModifier);
    QTRY_COMPARE(focusName(w), QStringLiteral("userBlock"));
    s.host.press(Qt::Key_F6, Qt::ShiftModifier);
    QTRY_COMPARE(focusName(w), QStringLiteral("menuEntry:/transactions/new"));
    QVERIFY(s.host.quiet());
  }

  // The menu's Tab stop is the open page's entry: an entry the arrows reached without opening it
  // is not where the keyboard comes back to, nor is the entry of a page left by other means.
  void theMenuStopIsTheOpenPage() {
    ShellSession s;
    QVERIFY2(s.open("u-manager"), qPrintable(s.error));
    QQuickWindow *w = s.win();
    QTRY_VERIFY_WITH_TIMEOUT(s.host.find("refreshButton"), 10000);
    s.host.press(Qt::Key_F6);
    QTRY_COMPARE(focusName(w), QStringLiteral("menuEntry:/dashboard"));
    s.host.press(Qt::Key_Down);
    s.host.press(Qt::Key_Down);
    QTRY_VERIFY(focusName(w).startsWith("menuEntry:") && focusName(w) != QStringLiteral("menuEntry:/dashboard"));
    // out to the top bar and back: the open page's entry, not the one walked to
    s.host.press(Qt::Key_F6);
    QTRY_COMPARE(focusName(w), QStringLiteral("userBlock"));
    s.host.press(Qt::Key_F6, Qt::ShiftModifier);
    QTRY_COMPARE(focusName(w), QStringLiteral("menuEntry:/dashboard"));
    // walked again, then a page opened by its shortcut: back in the menu, that page's entry
    s.host.press(Qt::Key_Down);
    s.host.press(Qt::Key_Down);
    QTRY_VERIFY(focusName(w) != QStringLiteral("menuEntry:/dashboard"));
    s.host.press(Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(focusName(w), QStringLiteral("destinationPicker.input"));
    s.host.press(Qt::Key_F6);
    QTRY_COMPARE(focusName(w), QStringLiteral("menuEntry:/transactions/new"));
    QVERIFY(s.host.quiet());
  }

  // A transfer created from the keyboard opens on its page with the keyboard on its next action,
  // ringed.
  void aNewTransferGoesOnToItsNextAction() {
    ShellSession s;
    QVERIFY2(s.open("u-manager"), qPrintable(s.error));
    QQuickWindow *w = s.win();
    QVERIFY(s.host.loaded());
    s.host.press(Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(focusName(w), QStringLiteral("destinationPicker.input"), 10000);
    for (const QChar c : QStringLiteral("Wau")) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    s.host.press(Qt::Key_Return);
    QVERIFY(s.host.type("senderNameField", "Achol Deng"));
    QVERIFY(s.host.type("recipientNameField", "Bol Garang"));
    QVERIFY(s.host.type("amountField", "1500"));
    s.host.press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(s.router().location().startsWith("/transactions/tx-"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(focusName(w), QStringLiteral("markSentButton"), 10000);
    auto *ring = w->findChild<QQuickItem *>("focusRing");
    QVERIFY(ring);
    QTRY_VERIFY(ring->isVisible() && ring->parentItem() == w->activeFocusItem());

    QVERIFY(s.host.quiet());
  }

  // A transfer opened from the list with the mouse puts the keyboard on its next action too, so a
  // Return is for the transfer, never for the side bar behind it; Ctrl+Shift+P still prints.
  void aTransferOpenedWithTheMouseTakesTheKeyboard() {
    ShellSession s;
    QVERIFY2(s.open("u-manager"), qPrintable(s.error));
    QQuickWindow *w = s.win();
    s.router().go("/transactions/sending");
    QVERIFY(s.host.loaded());
    QVERIFY(s.host.click("transfer-tx-0170"));
    QTRY_COMPARE_WITH_TIMEOUT(s.router().location(), QStringLiteral("/transactions/tx-0170"), 10000);
    QVERIFY(s.host.loaded());
    QTRY_COMPARE_WITH_TIMEOUT(focusName(w), QStringLiteral("markSentButton"), 10000);
    s.host.press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(s.host.find("pinField"), 10000);
    QCOMPARE(s.router().location(), QStringLiteral("/transactions/tx-0170"));
    QVERIFY(s.host.quiet());
  }

  // On the lock screen's brand colour the ring reads too (3:1), on "Unlock" and on "Use password
  // instead", in both looks: the primary colour of the light look is the brand's own.
  void theRingReadsOnTheLockScreen_data() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
  }
  void theRingReadsOnTheLockScreen() {
    QFETCH(QString, theme);
    DemoSession demo;
    QVERIFY2(demo.start("u-manager"), qPrintable(demo.error));
    demo.t->store->values.insert(QStringLiteral("kelda_theme_mode"), theme);
    PageHost host;
    QQuickItem *page = host.open(demo.container(), QStringLiteral("BiometricLockScreen"));
    QVERIFY(page);
    const QColor surface = page->property("color").value<QColor>();
    for (const QString &name : {QStringLiteral("unlockButton"), QStringLiteral("usePasswordButton")}) {
      for (int i = 0; i < 10 && focusName(host.win()) != name; ++i) {
        host.press(Qt::Key_Tab);
        (void)QTest::qWaitFor([&] { return focusName(host.win()) == name; }, 50);
      }
      QCOMPARE(focusName(host.win()), name);
      auto *ring = host.win()->findChild<QQuickItem *>("focusRing");
      QVERIFY(ring);
      QTRY_VERIFY(ring->isVisible() && ring->parentItem() == host.win()->activeFocusItem());
      const QColor colour = ring->property("border").value<QObject *>()->property("color").value<QColor>();
      QVERIFY2(contrast(colour, surface) >= 3, qPrintable(name + ": " + colour.name() + " on " + surface.name()));
    }
    QVERIFY(host.quiet());
  }

  // On the dashboard the page's first stops follow what is drawn: the hero's "New Transfer" first.
  void dashboardOrder() {
    ShellSession s;
    QVERIFY2(s.open("u-manager"), qPrintable(s.error));
    QTRY_VERIFY_WITH_TIMEOUT(s.host.find("refreshButton"), 10000);
    QVERIFY(s.host.loaded());  // every row of the dashboard
    s.host.press(Qt::Key_F6);
    s.host.press(Qt::Key_F6);
    s.host.press(Qt::Key_F6);
    QTRY_COMPARE(focusName(s.win()), QStringLiteral("refreshButton"));
    s.host.press(Qt::Key_Tab);
    s.host.press(Qt::Key_Space);
    QTRY_COMPARE(s.router().location(), QStringLiteral("/transactions/new"));
  }

  // F6 into a page whose list rows carry money buttons ("Reject" a supply, "Cancel" a link
  // request) lands on the page's own first stop, never on a row's button: one Return there would
  // refuse money.
  void f6LandsOnTheFirstNeutralStop_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("rows");   // the list holding the rows
    QTest::addColumn<QString>("first");  // where F6 lands
    QTest::newRow("supply") << "u-manager"
                            << "/supply"
                            << "supplyList"
                            << "newSupply";
    QTest::newRow("my businesses") << "u-manager"
                                   << "/merchants"
                                   << "merchantList"
                                   << "linkBusinessButton";
  }
  void f6LandsOnTheFirstNeutralStop() {
    QFETCH(QString, user);
    QFETCH(QString, path);
    QFETCH(QString, rows);
    QFETCH(QString, first);
    ShellSession s;
    QVERIFY2(s.open(user), qPrintable(s.error));
    s.router().go(path);
    QQuickItem *list = s.host.waitFor(rows, nullptr, 10000);
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > 1, 10000);
    // the rows' buttons are Tab stops before the page's own button
    s.host.press(Qt::Key_F6);
    QTRY_COMPARE(focusName(s.win()), QStringLiteral("menuEntry:") + path);
    s.host.press(Qt::Key_F6);
    s.host.press(Qt::Key_F6);
    QTRY_COMPARE(focusName(s.win()), first);
    QVERIFY(s.host.quiet());
  }

  // Page Up/Down and Home/End scroll a read-only page's view when no control takes them: with the
  // keyboard still on the menu entry that opened the page, and from a search field of the page,
  // which keeps Home and End for its text.
  void pageKeysScrollThePage_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("field");  // a field of the page, or empty
    QTest::newRow("audit log") << "u-super"
                               << "/audit-log"
                               << "auditSearch";
    QTest::newRow("reports") << "u-admin"
                             << "/reports"
                             << "";
    QTest::newRow("expenses") << "u-manager"
                              << "/expenses"
                              << "";
    QTest::newRow("linked companies holdings") << "u-manager"
                                               << "/linked-companies-holdings"
                                               << "holdingsSearch";
    QTest::newRow("a shop's page") << "u-manager"
                                   << "/merchants/sh-04"
                                   << "";
  }
  void pageKeysScrollThePage() {
    QFETCH(QString, user);
    QFETCH(QString, path);
    QFETCH(QString, field);
    ShellSession s;
    QVERIFY2(s.open(user), qPrintable(s.error));
    s.win()->resize(960, 600);  // the smallest window: every page's content overflows it
    s.router().go(path);
    QTRY_COMPARE(s.router().location(), path);
    QVERIFY(s.host.loaded());
    // the page on top, in place (the dashboard fades out below it)
    const auto topPage = [&] { return s.host.find("shellPages")->property("topFrame").value<QQuickItem *>(); };
    QTRY_VERIFY(topPage() && topPage()->property("shown").toReal() == 1);
    QPointer<QQuickItem> view;
    QTRY_VERIFY_WITH_TIMEOUT((view = pageView(topPage())), 5000);
    const auto y = [&] { return view ? view->property("contentY").toReal() : -1e9; };
    const qreal top = y();
    s.host.press(Qt::Key_PageDown);
    QTRY_VERIFY(y() >= top + view->height() / 2 || view->property("atYEnd").toBool());
    s.host.press(Qt::Key_End);
    QTRY_VERIFY(view->property("atYEnd").toBool());
    s.host.press(Qt::Key_PageUp);
    QTRY_VERIFY(!view->property("atYEnd").toBool());
    s.host.press(Qt::Key_Home);
    QTRY_VERIFY(view->property("atYBeginning").toBool());
    if (field.isEmpty()) return;
    QVERIFY(s.host.click(field));
    // the field keeps End for its text: the page scrolls by the Page Down after it, not from its end
    s.host.press(Qt::Key_End);
    s.host.press(Qt::Key_PageDown);
    QTRY_VERIFY(y() > top);
    QVERIFY2(y() <= top + view->height(), qPrintable(QString::number(y())));
    QVERIFY(s.host.quiet());
  }

  // Ctrl+N opens New Transfer for the roles that make transfers, and never behind a dialog.
  void newTransferShortcut_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("opens");
    QTest::newRow("manager") << "u-manager" << true;
    QTest::newRow("agent") << "u-agent" << true;
    QTest::newRow("administrator") << "u-admin" << false;
    QTest::newRow("shop") << "u-shop" << false;
  }
  void newTransferShortcut() {
    QFETCH(QString, user);
    QFETCH(bool, opens);
    ShellSession s;
    QVERIFY2(s.open(user), qPrintable(s.error));
    QVERIFY(s.host.loaded());
    const QString start = s.router().location();
    s.host.press(Qt::Key_N, Qt::ControlModifier);
    if (!opens) {
      QTest::qWait(300);
      QCOMPARE(s.router().location(), start);
      return;
    }
    QTRY_COMPARE(s.router().location(), QStringLiteral("/transactions/new"));
    // the page starts in its first field
    QTRY_COMPARE(focusName(s.win()), QStringLiteral("destinationPicker.input"));
    // once there, again does nothing
    s.host.press(Qt::Key_N, Qt::ControlModifier);
    QTest::qWait(200);
    QCOMPARE(s.router().stack().size(), 2);

    if (user != QLatin1String("u-manager")) return;
    // behind a dialog it waits: the transfer page's reason dialog
    s.router().go("/transactions/tx-0170");
    QVERIFY(s.host.click("cancelButton"));
    QTRY_COMPARE(focusName(s.win()), QStringLiteral("cancelReasonField"));
    s.host.press(Qt::Key_N, Qt::ControlModifier);
    s.host.press(Qt::Key_F6);
    QTest::qWait(300);
    QCOMPARE(s.router().location(), QStringLiteral("/transactions/tx-0170"));
    QCOMPARE(focusName(s.win()), QStringLiteral("cancelReasonField"));
    s.host.press(Qt::Key_Escape);
    QTRY_VERIFY(!PageHost::popupShown(s.win()));
    QVERIFY(s.host.quiet());
  }

  // F6 goes round the side bar, the top bar and the page on every page: a page with no stop of
  // its own is passed over (never a stop without a ring), and the side bar always comes again.
  void f6GoesRoundEveryPage_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("path");
    QTest::newRow("branches, a manager") << "u-manager"
                                         << "/branches";
    QTest::newRow("supply, an administrator") << "u-admin"
                                              << "/supply";
    QTest::newRow("expenses, an administrator") << "u-admin"
                                                << "/expenses";
    QTest::newRow("merchants, an administrator") << "u-admin"
                                                 << "/merchants";
    QTest::newRow("recent payments, the platform") << "u-super"
                                                   << "/recent-payments";
    QTest::newRow("recent payments, a shop") << "u-shop"
                                             << "/recent-payments";
    QTest::newRow("my agencies") << "u-shop"
                                 << "/my-agencies";
    QTest::newRow("organizations, the platform") << "u-super"
                                                 << "/organizations";
  }
  void f6GoesRoundEveryPage() {
    QFETCH(QString, user);
    QFETCH(QString, path);
    ShellSession s;
    QVERIFY2(s.open(user), qPrintable(s.error));
    QQuickWindow *w = s.win();
    s.router().go(path);
    QTRY_COMPARE_WITH_TIMEOUT(s.router().location(), path, 10000);
    QVERIFY(s.host.loaded());
    QStringList seen;
    int sideBars = 0;
    for (int i = 0; i < 6; ++i) {
      const QString before = focusName(w);
      s.host.press(Qt::Key_F6);
      QTRY_VERIFY2(focusName(w) != before, qPrintable(seen.join(" > ") + " > F6 stays on " + before));
      const QString now = focusName(w);
      seen << now;
      if (now.startsWith(QLatin1String("menuEntry:"))) ++sideBars;
      // wherever it lands, its ring shows
      QTRY_VERIFY2(shownFocusRing(w), qPrintable(seen.join(" > ") + ": no ring"));
    }
    QVERIFY2(sideBars >= 2, qPrintable(seen.join(" > ")));
    QVERIFY(s.host.quiet());
  }

  // Alt+Down and F4 open a closed drop-down, as on Windows, and change nothing.
  void aDropDownOpensByAltDownAndF4_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
  }
  void aDropDownOpensByAltDownAndF4() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ShellSession s;
    QVERIFY2(s.open("u-manager"), qPrintable(s.error));
    s.router().go("/transactions/new");
    QQuickItem *box = s.host.waitFor("currencyChoice", nullptr, 10000);
    QVERIFY(box);
    QVERIFY(s.host.loaded());
    box->forceActiveFocus(Qt::TabFocusReason);
    const int chosen = box->property("currentIndex").toInt();
    s.host.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(box->property("popup").value<QObject *>()->property("visible").toBool());
    QCOMPARE(box->property("currentIndex").toInt(), chosen);
    s.host.press(Qt::Key_Escape);
    QTRY_VERIFY(!box->property("popup").value<QObject *>()->property("visible").toBool());
    QCOMPARE(box->property("currentIndex").toInt(), chosen);
  }
};

QTEST_MAIN(TestKeyboardShell)
#include "tst_keyboard_shell.moc"
