// Every text of the pages where colour meets colour reads in both looks, measured against what is
// really painted under its letters (the hero cards' gradients, tinted boxes, filled toggles) and
// counting the fields' placeholder hints: 4.5:1, large text 3:1.
#include "contrast.h"
#include "core/theme/theme_mode_notifier.h"
#include "demo_session.h"
#include "page_host.h"

#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

// Opens one page per row in one look and one window size, and fails with the list of texts that
// read too poorly. A row's user, screen, look, size and props come from the data function. The
// test starts a demo session for that user, sets the look, opens the page and sizes it, waits for
// it to load, saves a picture and then measures. Session and host are local to the test, so no row
// inherits a look or a page from the one before.
class TestPageContrast : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void everyTextReads_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVariantMap>("props");
    // Only the rows about the shop's own forms pass this; "business sign-in" opens the same
    // LoginScreen without it.
    const QVariantMap shop{{QStringLiteral("door"), QStringLiteral("shop")}};
    const struct {
      const char *tag, *user, *screen;
      QVariantMap props;
    } pages[] = {
        {"shop dashboard", "u-shop", "DashboardScreen"},
        {"platform dashboard", "u-super", "DashboardScreen"},
        {"role dashboard", "u-manager", "DashboardScreen"},
        {"organizations", "u-super", "OrganizationsScreen"},
        {"commission earned", "u-admin", "FeesEarnedScreen"},
        {"getting started", "u-admin", "GettingStartedScreen"},
        {"branches", "u-admin", "BranchesScreen"},
        {"holdings", "u-admin", "LinkedCompaniesHoldingsScreen"},
        {"staff", "u-manager", "AgentsScreen"},
        {"collect payment", "u-agent", "CollectPaymentScreen"},
        {"send money", "u-shop", "SendMoneyScreen"},
        // white on the doors' colours and the lock screen's brand blue
        {"sign-in choice", "u-shop", "LoginChoiceScreen"},
        {"business sign-in", "u-shop", "LoginScreen"},
        {"shop sign-in", "u-shop", "LoginScreen", shop},
        {"sign-up choice", "u-shop", "SignUpChoiceScreen"},
        {"shop sign-up", "u-shop", "SignUpScreen", shop},
        {"shop password reset", "u-shop", "ForgotPasswordScreen", shop},
        {"lock screen", "u-shop", "BiometricLockScreen"},
        {"splash", "u-shop", "SplashScreen"},
    };
    // Each page runs in both looks and both sizes, so 19 pages give 76 rows, with tags such as
    // "shop sign-in, dark, 900x600".
    for (const auto &p : pages)
      for (const bool dark : {false, true})
        for (const QSize size : {QSize(1280, 800), QSize(900, 600)})
          QTest::addRow("%s, %s, %dx%d", p.tag, dark ? "dark" : "light", size.width(), size.height())
              << p.user << p.screen << dark << size << p.props;
  }
  void everyTextReads() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(QVariantMap, props);
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    // The look is chosen before the page opens, so the page is built in it.
    run(demo.container().read(themeModeProvider).setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), screen, props, true);
    QVERIFY(page);
    host.win()->resize(size);
    page->setSize(size);
    QVERIFY(host.loaded());
    // The comma pairs go first, while their spaces are still there: "shop sign-in, dark, 900x600"
    // becomes "shop_sign-in-dark-900x600". Taken before the check, so a failing row has its
    // picture too.
    host.shoot(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1String(", "), QLatin1String("-")).replace(' ', '_'));
    const QStringList poor = contrast::poorReadings(host.win()->contentItem());
    QVERIFY2(poor.isEmpty(), qPrintable(poor.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(TestPageContrast)
#include "tst_page_contrast.moc"
