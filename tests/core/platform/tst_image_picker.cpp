/*
 * Drives the file dialog image picker against a real QML window. Each test starts a pick through a
 * small coroutine, finds the dialog among the requester's children, answers it, then waits for the
 * coroutine to finish and the dialog to disappear. The window and requester are made once and
 * shared, so a dialog left behind by one test would be found by the next.
 */
#include "core/platform/file_dialog_image_picker.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {
// A QCoro task starts running at the call, so the dialog can be looked up as soon as this returns.
// The picker, out and done are held by reference and must outlive the pick.
QCoro::Task<> pickInto(ImagePicker &picker, QObject *requester, std::optional<QString> &out, bool &done) {
  out = co_await picker.pickImage(requester);
  done = true;
}
}  // namespace

// The desktop picker answers with the chosen file's path, or nothing when dismissed.
class TestImagePicker : public QObject {
  Q_OBJECT

  QQmlEngine engine;
  // Declared after the engine, so it is destroyed first; objects made by an engine must not
  // outlive it.
  std::unique_ptr<QObject> window;
  QObject *requester = nullptr;

  // Recognises the dialog by its selectedFile property and looks at direct children only. Null
  // also serves as the sign that it has gone.
  QObject *openDialog() {
    for (QObject *c : requester->children())
      if (c->metaObject()->indexOfProperty("selectedFile") >= 0) return c;
    return nullptr;
  }

private Q_SLOTS:
  void initTestCase() {
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nWindow { visible: true; width: 400; height: 300; property QtObject requester: QtObject {} }", QUrl());
    window.reset(c.create());
    QVERIFY2(window, qPrintable(c.errorString()));
    requester = window->property("requester").value<QObject *>();
    QVERIFY(requester);
  }

  void answers_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("file");
    QTest::newRow("chosen") << true << QStringLiteral("shop logo.png");
    QTest::newRow("dismissed") << false << QString();
  }
  void answers() {
    QFETCH(bool, accept);
    QFETCH(QString, file);
    QTemporaryDir dir;
    if (!file.isEmpty()) {
      file = dir.filePath(file);
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    FileDialogImagePicker picker;
    std::optional<QString> out;
    bool done = false;
    auto task = pickInto(picker, requester, out, done);
    QObject *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(!done);
    if (accept) {
      // the user's choice, made in the dialog the toolkit shows
      QObject *shown = nullptr;
      // The dialog under the requester is the QML one; what it draws is a separate object,
      // searched for in the whole window.
      for (QObject *o : window->findChildren<QObject *>())
        if (o->inherits("QQuickFileDialogImpl")) shown = o;
      QVERIFY(shown);
      dialog->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
      shown->setProperty("selectedFile", QUrl::fromLocalFile(file));
      QMetaObject::invokeMethod(shown, "accept");
    } else {
      QMetaObject::invokeMethod(dialog, "reject");
    }
    QTRY_VERIFY(done);
    QCOMPARE(out.has_value(), accept);
    // The space in "shop logo.png" must come back as a space, not as %20 from the URL.
    if (accept) QCOMPARE(*out, file);
    QTRY_VERIFY(!openDialog());
  }

  // The dialog opens in the user's Pictures, or at home where there is none; never in the
  // program's working folder.
  void opensAmongThePictures_data() {
    QTest::addColumn<bool>("pictures");
    QTest::newRow("with a Pictures folder") << true;
    QTest::newRow("without one") << false;
  }
  void opensAmongThePictures() {
    QFETCH(bool, pictures);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", oldHome);
      // qgetenv gives a null array for an unset variable, so it is unset again rather than left
      // set but empty.
      oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    if (pictures) QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    FileDialogImagePicker picker;
    std::optional<QString> out;
    bool done = false;
    auto task = pickInto(picker, requester, out, done);
    QObject *dialog = openDialog();
    QVERIFY(dialog);
    const QString expected = pictures ? home.filePath(QStringLiteral("Pictures")) : home.path();
    // Canonical paths resolve symbolic links, so a temporary folder reached through one still
    // compares equal.
    QCOMPARE(QFileInfo(dialog->property("currentFolder").toUrl().toLocalFile()).canonicalFilePath(),
             QFileInfo(expected).canonicalFilePath());
    QMetaObject::invokeMethod(dialog, "reject");
    QTRY_VERIFY(done);
    QTRY_VERIFY(!openDialog());
  }

  void withoutAnEngineNothingOpens() {
    FileDialogImagePicker picker;
    QObject plain;
    // Starts with a value, so the empty result below can only come from the picker's answer.
    std::optional<QString> out = QStringLiteral("x");
    bool done = false;
    auto task = pickInto(picker, &plain, out, done);
    // Checked without waiting: with no engine behind the requester, the pick must finish within
    // the call itself.
    QVERIFY(done);
    QVERIFY(!out);
  }
};

QTEST_MAIN(TestImagePicker)
#include "tst_image_picker.moc"
