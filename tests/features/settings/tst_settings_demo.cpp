// The logo upload of the settings page against the demo backend: the new logo reaches the
// session, the shell shows its name, and the server hands the very bytes back.
//! ctest-timeout: 120

#include "core/auth/auth_notifier.h"
#include "core/screen/snack_bar_service.h"
#include "demo_backend_process.h"
#include "fake_image_picker.h"
#include "features/settings/settings_screen_state.h"
#include "shell/shell_state.h"
#include "stored_session.h"
#include "test_container.h"

#include <QTemporaryDir>
#include <QtTest>

// Both rows talk to the one backend started in initTestCase, while each row makes its own
// container, stored session and logo file.
class TestSettingsDemo : public QObject {
  Q_OBJECT

  DemoBackendProcess backend;
  QString serverBase;

private Q_SLOTS:
  void initTestCase() {
    const int port = backend.start();
    // Qt Test skips the test functions when this check fails, so no row runs with an empty
    // serverBase.
    QVERIFY2(port > 0, qPrintable(backend.error()));
    serverBase = QStringLiteral("http://127.0.0.1:%1").arg(port);
  }

  void uploadedLogoShowsInTheShell_data() {
    QTest::addColumn<QString>("userId");
    QTest::newRow("administrator") << "u-admin";
    QTest::newRow("shop") << "u-shop";
  }
  void uploadedLogoShowsInTheShell() {
    QFETCH(QString, userId);
    QTemporaryDir dir;
    const QString file = dir.filePath("logo.png");
    // The user id at the end makes the bytes differ by row: "u-admin" gives 8 + 7 = 15 bytes. The
    // comparison at the end thus cannot pass on the logo the other row uploaded.
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + userId.toLatin1();
    {
      // The block ends the life of the QFile, which flushes and closes it, so the upload reads the
      // whole file.
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    Timing timing;
    timing.splashDelay = std::chrono::milliseconds(0);
    TestContainer t(serverBase, timing);
    auto picker = std::make_unique<FakeImagePicker>();
    picker->next = file;
    t.container.override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(picker)));
    storeSession(t, "demo-token-" + userId);
    AuthNotifier &auth = t.container.read(authProvider);
    QTRY_VERIFY_WITH_TIMEOUT(auth.state().signedIn(), 10000);

    ShellState shell;
    shell.setContainer(&t.container);
    shell.attach();
    // Kept from before the upload, because the user may already have a logo and a non-empty name
    // alone would prove nothing.
    const QString before = shell.logo();

    SettingsScreenState settings;
    settings.setContainer(&t.container);
    settings.attach();
    settings.pickAndUpload();
    // The message marks the end of the upload, so the flag and the logos below are read without
    // further waiting.
    QTRY_COMPARE_WITH_TIMEOUT(t.container.read(snackBarProvider).text(), QStringLiteral("Logo updated"), 10000);
    QVERIFY(!settings.uploading());
    const QString after = shell.logo();
    QVERIFY(!after.isEmpty());
    QVERIFY(after != before);
    QCOMPARE(settings.logo(), after);

    const QUrl address = t.container.read(appConfigProvider).logoUrl(after);
    const QByteArray served = run(t.container.read(plainHttpClientProvider).fetchBytes(address, std::chrono::seconds(10)));
    QCOMPARE(served, bytes);
  }
};

QTEST_MAIN(TestSettingsDemo)
#include "tst_settings_demo.moc"
