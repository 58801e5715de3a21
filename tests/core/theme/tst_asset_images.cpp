/*
 * Compares the logo that AssetImageProvider delivers with the same picture read from its resource
 * file, by pixels, by item sizes and by window grabs. show() builds a window from QML text and
 * returns it with its engine; imageIn() then finds the item named "image" and waits until it has
 * stopped loading. The plugin test looks at what the whole process has mapped, so it must stay the
 * first slot: Qt Test runs slots in the order they are declared.
 */
#include "core/theme/asset_images.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

#include "app/qml_module.h"

// The program's own pictures come through the asset provider: drawn as Qt draws their files, and
// read without loading Qt's image-format plugins.
class TestAssetImages : public QObject {
  Q_OBJECT

  struct Shown {
    // Declared before root because members are destroyed in reverse order: the window must go
    // before the engine its bindings run in.
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> root;
    // Null when creation failed or root was dropped, since qobject_cast accepts null; callers use
    // this as the test for success.
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(root.get()); }
  };

  // A window of `size` holding `item` (QML text, objectName "image"), once its image has loaded.
  static Shown show(const QByteArray &item, QSize size) {
    Shown s;
    s.engine = std::make_unique<QQmlEngine>();
    s.engine->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent c(s.engine.get());
    c.setData("import QtQuick\nimport Kelda.Core\nimport Kelda.Auth\nWindow { color: \"white\"; visible: true; width: " +
                  QByteArray::number(size.width()) + "; height: " + QByteArray::number(size.height()) + "\n" + item + "\n}",
              QUrl());
    s.root.reset(c.create());
    if (!s.window()) {
      qWarning().noquote() << c.errorString();
      return s;
    }
    // A window that is not exposed in time is dropped, so the caller fails on a null window and
    // doesn't go on to grab it.
    if (!QTest::qWaitForWindowExposed(s.window())) s.root.reset();
    return s;
  }
  static QQuickItem *imageIn(const Shown &s) {
    if (!s.window()) return nullptr;
    auto *image = s.root->findChild<QQuickItem *>(QStringLiteral("image"));
    // Every status but Loading ends the wait, so an image that failed to load is returned as well;
    // unknownPictureIsAnErrorNotABlank relies on that.
    if (image && QTest::qWaitFor([image] { return image->property("status").toInt() != 2; }, 5000)) return image;  // 2: Loading
    return nullptr;
  }

private Q_SLOTS:
  // first: any image read before it in this process may have loaded the plugins
  void logoTileLoadsNoImagePlugin() {
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
    // Without installed plugins none could be loaded, and the test would pass without proving
    // anything.
    if (plugins.entryList(QDir::Files).isEmpty()) QSKIP("no image-format plugins installed");
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Opened here just to learn whether it can be read. The contents are taken after the logo has
    // loaded, as they list the libraries mapped at the time of reading.
    if (!maps.open(QIODevice::ReadOnly)) QSKIP("no /proc/self/maps on this system");
    maps.close();

    const Shown s = show("AuthLogoTile { anchors.centerIn: parent }", {200, 200});
    QVERIFY(s.window());
    QQuickItem *image = nullptr;
    // QQuickImage is a private Qt class, so the tile's image is found by class name; if there were
    // several, the last would be kept.
    for (QQuickItem *i : s.root->findChildren<QQuickItem *>())
      if (i->inherits("QQuickImage")) image = i;
    QVERIFY(image);
    QTRY_COMPARE(image->property("status").toInt(), 1);  // Ready
    QVERIFY(image->property("sourceSize").toSize().width() > 0);

    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY2(!mapped.contains("/imageformats/"), "the logo loaded Qt's image-format plugins");
  }

  // the pixels the build decoded, used as they are, and those of Qt's own (scaled) read
  void buildsPixelsAreTheReadersOwn_data() {
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");
    // QSize() is invalid, which stands for no requested size and gives the full 512 by 512.
    QTest::newRow("full size") << QSize() << QSize(512, 512);
    QTest::newRow("the splash's sourceSize") << QSize(256, 256) << QSize(256, 256);
  }
  void buildsPixelsAreTheReadersOwn() {
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    AssetImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(QStringLiteral("logo.png"), &size, requested);
    QCOMPARE(size, expected);
    const QImage built = AssetImageProvider::decodedAtBuild(QStringLiteral("logo.png"), requested.isValid() ? expected : QSize());
    QVERIFY(!built.isNull());
    // This compares addresses, not pixels: both images must share one buffer, so a copy would
    // fail. constBits() is needed because bits() could detach and make that copy itself.
    QCOMPARE(image.constBits(), built.constBits());
    QImageReader reader(QStringLiteral(":/Kelda/assets/images/logo.png"));
    if (requested.isValid()) reader.setScaledSize(expected);
    // QImage's == also needs equal formats, so the fresh read is converted to the premultiplied
    // one.
    QCOMPARE(image, reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }

  // the same picture, size and pixels as the file's own address gives, for each way it is shown
  void drawnAsTheFile_data() {
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QByteArray>("options");
    QTest::newRow("sign-in tile: no sourceSize, mipmapped")
        << QSize(65, 65) << QByteArray("fillMode: Image.PreserveAspectFit; mipmap: true");
    QTest::newRow("splash: sourceSize half the file")
        << QSize(128, 128) << QByteArray("fillMode: Image.PreserveAspectFit; sourceSize: Qt.size(256, 256)");
    // With one side given, Qt derives the other from the picture's proportions: the square logo is
    // read at 64 by 64, then stretched to the 100 by 60 box.
    QTest::newRow("width only, stretched") << QSize(100, 60) << QByteArray("sourceSize.width: 64");
    QTest::newRow("height only, stretched") << QSize(60, 100) << QByteArray("sourceSize.height: 50");
    QTest::newRow("sourceSize above the file, stretched") << QSize(90, 90) << QByteArray("sourceSize: Qt.size(1024, 700)");
  }
  void drawnAsTheFile() {
    QFETCH(QSize, box);
    QFETCH(QByteArray, options);
    // The two windows differ in their source alone, so a difference in the result comes from how
    // the picture was delivered.
    auto shown = [&](const QByteArray &source) {
      return show("Image { objectName: \"image\"; anchors.fill: parent; smooth: true; source: " + source + "; " + options + " }", box);
    };
    const Shown asset = shown("Assets.logo");
    const Shown file = shown("\"qrc:/Kelda/assets/images/logo.png\"");
    QQuickItem *a = imageIn(asset);
    QQuickItem *f = imageIn(file);
    QVERIFY(a && f);
    QCOMPARE(a->property("status").toInt(), 1);
    QCOMPARE(f->property("status").toInt(), 1);
    QCOMPARE(a->property("sourceSize").toSize(), f->property("sourceSize").toSize());
    QCOMPARE(a->property("paintedWidth").toReal(), f->property("paintedWidth").toReal());
    QCOMPARE(a->property("paintedHeight").toReal(), f->property("paintedHeight").toReal());
    const QImage drawnAsset = asset.window()->grabWindow();
    const QImage drawnFile = file.window()->grabWindow();
    // Two null images compare equal, so a failed grab has to be ruled out before the comparison.
    QVERIFY(!drawnFile.isNull());
    QCOMPARE(drawnAsset.convertToFormat(QImage::Format_ARGB32), drawnFile.convertToFormat(QImage::Format_ARGB32));
  }

  void unknownPictureIsAnErrorNotABlank() {
    // Swapping the name inside the real address keeps the rest of it, so the request still takes
    // the logo's route and fails on the name. If nothing were replaced, the logo would load and
    // the status would be Ready.
    const Shown s =
        show("Image { objectName: \"image\"; anchors.fill: parent; source: String(Assets.logo).replace(\"logo.png\", \"no-such.png\") }",
             {50, 50});
    QQuickItem *image = imageIn(s);
    QVERIFY(image);
    QCOMPARE(image->property("status").toInt(), 3);  // Error
  }
};

QTEST_MAIN(TestAssetImages)
#include "tst_asset_images.moc"
