/*
 * Checks how ThemeModeNotifier settles on light or dark from the stored choice, a choice made
 * while running and the application's palette. Each test reads the notifier from its own
 * TestContainer, whose store holds the saved value. That value is applied some time after
 * creation, so the tests wait for it with the QTRY macros.
 */
#include "core/theme/theme_mode_notifier.h"
#include "log_capture.h"
#include "test_container.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QtTest>

class TestThemeMode : public QObject {
  Q_OBJECT

  static QPalette paletteWithWindow(const QColor &c) {
    QPalette p = QGuiApplication::palette();
    p.setColor(QPalette::Window, c);
    return p;
  }

private Q_SLOTS:
  // Qt Test calls this after each test and each data row. The palette belongs to the whole
  // process, so the black one left by systemFollowsThePaletteLive would otherwise carry over.
  void cleanup() { QGuiApplication::setPalette(paletteWithWindow(Qt::white)); }

  void storedModeIsRestoredAtCreation_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("mode");
    QTest::newRow("nothing stored") << QVariant() << "system";
    QTest::newRow("light") << QVariant("light") << "light";
    QTest::newRow("dark") << QVariant("dark") << "dark";
    QTest::newRow("system") << QVariant("system") << "system";
    QTest::newRow("other case") << QVariant("DARK") << "system";
    QTest::newRow("empty") << QVariant("") << "system";
    QTest::newRow("junk") << QVariant("midnight") << "system";
  }
  void storedModeIsRestoredAtCreation() {
    QFETCH(QVariant, stored);
    QFETCH(QString, mode);
    TestContainer tc;
    // An invalid QVariant leaves the key out altogether, which is a different case from the stored
    // empty text.
    if (stored.isValid()) tc.store->values.insert("kelda_theme_mode", stored.toString());
    ThemeModeNotifier &n = tc.container.read(themeModeProvider);
    QTRY_COMPARE(themeModeText(n.mode()), mode);
    QCOMPARE(n.dark(), mode == "dark");
    // Rows that end in "system" would pass even if storage were never asked, so the read itself is
    // checked.
    QVERIFY(tc.store->log.contains("read kelda_theme_mode"));
  }

  void setStoresTheChoice() {
    TestContainer tc;
    ThemeModeNotifier &n = tc.container.read(themeModeProvider);
    QSignalSpy dark(&n, &ThemeModeNotifier::darkChanged);
    run(n.setThemeMode(ThemeMode::dark));
    QCOMPARE(n.mode(), ThemeMode::dark);
    QVERIFY(n.dark());
    QCOMPARE(dark.count(), 1);
    QCOMPARE(tc.store->values.value("kelda_theme_mode"), QStringLiteral("dark"));
    run(n.setThemeMode(ThemeMode::system));
    QCOMPARE(tc.store->values.value("kelda_theme_mode"), QStringLiteral("system"));
    QVERIFY(!n.dark());
    // With a light palette, going from dark to system turns dark off, which is the second change.
    QCOMPARE(dark.count(), 2);

    // the next run starts dark once the stored value is read
    TestContainer again;
    again.store->values = tc.store->values;
    run(again.container.read(themeModeProvider).setThemeMode(ThemeMode::dark));
    TestContainer restart;
    restart.store->values = again.store->values;
    QTRY_VERIFY(restart.container.read(themeModeProvider).dark());
  }

  void systemFollowsThePaletteLive() {
    TestContainer tc;
    ThemeModeNotifier &n = tc.container.read(themeModeProvider);
    QSignalSpy dark(&n, &ThemeModeNotifier::darkChanged);
    QVERIFY(!n.dark());
    QGuiApplication::setPalette(paletteWithWindow(QColor("#1E1E1E")));
    QTRY_VERIFY(n.dark());
    QCOMPARE(dark.count(), 1);

    // a fixed mode ignores the desktop
    run(n.setThemeMode(ThemeMode::light));
    QVERIFY(!n.dark());
    const int before = dark.count();
    QGuiApplication::setPalette(paletteWithWindow(Qt::white));
    // Ending on black matters: the return to system below must find the dark palette without a new
    // change.
    QGuiApplication::setPalette(paletteWithWindow(Qt::black));
    QCOMPARE(dark.count(), before);
    QVERIFY(!n.dark());

    // back to system: dark at once, as the desktop is
    run(n.setThemeMode(ThemeMode::system));
    QVERIFY(n.dark());
  }

  void failingStorageKeepsSystem() {
    // Declared before the container, so it is destroyed after it and is in place when the read
    // fails.
    LogCapture log;
    TestContainer tc;
    tc.store->failing = true;
    ThemeModeNotifier &n = tc.container.read(themeModeProvider);
    // Waiting for the report first makes sure the read has failed by the time the mode is checked.
    QTRY_COMPARE(log.countStartingWith("Uncaught async error: "), 1);
    QCOMPARE(n.mode(), ThemeMode::system);
  }
};

QTEST_MAIN(TestThemeMode)
#include "tst_theme_mode.moc"
