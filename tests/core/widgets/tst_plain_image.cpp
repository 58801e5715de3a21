#include "core/widgets/plain_image.h"
#include "fake_backend.h"
#include "page_host.h"
#include "test_container.h"

#include <QBuffer>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// A grey picture of `size` in `format`, small on the wire however large its pixels.
QByteArray grey(QSize size, const char *format) {
  QImage image(size, QImage::Format_Grayscale8);
  image.fill(128);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

std::string png(QColor colour, QSize size = {4, 2}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace

class TestPlainImage : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The photo goes out without the session token, also while one is stored.
  void fetchesWithoutTheToken() {
    FakeBackend backend;
    backend.on("GET", "/uploads/kyc/id 1.png", FakeBackend::Reply{200, png(Qt::red), "image/png"});
    TestContainer t(backend.serverBase());
    run(t.storage().writeToken("secret-session"));
    PlainImage image;
    image.setContainer(&t.container);
    image.setSource(t.container.read(appConfigProvider).kycPhotoUrl("id 1.png"));
    QCOMPARE(image.status(), PlainImage::Loading);
    QTRY_COMPARE(image.status(), PlainImage::Ready);
    QCOMPARE(image.image().size(), QSize(4, 2));
    const auto req = backend.last();
    QCOMPARE(req.target, std::string("/uploads/kyc/id%201.png"));
    QVERIFY(!req.hasHeader("Authorization"));
    QVERIFY(!req.hasHeader("Cookie"));
  }

  void failuresShowAsFailed_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::newRow("not found") << 404 << "<html>not found</html>";
    QTest::newRow("server error") << 500 << "";
    QTest::newRow("not an image") << 200 << "GIF89a but not really";
    QTest::newRow("empty") << 200 << "";
  }
  void failuresShowAsFailed() {
    QFETCH(int, status);
    QFETCH(QString, body);
    FakeBackend backend;
    backend.on("GET", "/uploads/kyc/x.png", FakeBackend::Reply{status, body.toStdString(), "image/png"});
    TestContainer t(backend.serverBase());
    PlainImage image;
    image.setContainer(&t.container);
    image.setSource(QUrl(backend.serverBase() + "/uploads/kyc/x.png"));
    QTRY_COMPARE(image.status(), PlainImage::Error);
    QVERIFY(image.image().isNull());
  }

  void noServerAndNoSource() {
    TestContainer t(closedPortBase());
    PlainImage image;
    image.setContainer(&t.container);
    image.setSource(QUrl(closedPortBase() + "/uploads/kyc/x.png"));
    QTRY_COMPARE(image.status(), PlainImage::Error);
    image.setSource(QUrl());
    QCOMPARE(image.status(), PlainImage::Null);
  }

  // A source given while an older one still loads wins, even when the older answers later.
  void theNewestSourceWins() {
    FakeBackend backend;
    backend.on("GET", "/uploads/kyc/old.png", FakeBackend::Reply{200, png(Qt::red), "image/png", 300});
    backend.on("GET", "/uploads/kyc/new.png", FakeBackend::Reply{200, png(Qt::blue), "image/png"});
    TestContainer t(backend.serverBase());
    PlainImage image;
    image.setContainer(&t.container);
    image.setSource(QUrl(backend.serverBase() + "/uploads/kyc/old.png"));
    QTRY_COMPARE(backend.count(), 1);
    image.setSource(QUrl(backend.serverBase() + "/uploads/kyc/new.png"));
    QTRY_COMPARE(image.status(), PlainImage::Ready);
    QTest::qWait(500);  // the older answer has come and gone
    QCOMPARE(image.status(), PlainImage::Ready);
    QCOMPARE(image.image().pixelColor(0, 0), QColor(Qt::blue));
  }

  // Cropped to fill: the centre part of the image with the target's proportions.
  void coverRect_data() {
    QTest::addColumn<QSizeF>("image");
    QTest::addColumn<QSizeF>("target");
    QTest::addColumn<QRectF>("part");
    QTest::newRow("wide image, square target") << QSizeF(400, 200) << QSizeF(100, 100) << QRectF(100, 0, 200, 200);
    QTest::newRow("tall image, wide target") << QSizeF(200, 400) << QSizeF(200, 100) << QRectF(0, 150, 200, 100);
    QTest::newRow("same shape") << QSizeF(320, 200) << QSizeF(640, 400) << QRectF(0, 0, 320, 200);
    QTest::newRow("no target") << QSizeF(320, 200) << QSizeF(0, 200) << QRectF();
  }
  void coverRect() {
    QFETCH(QSizeF, image);
    QFETCH(QSizeF, target);
    QFETCH(QRectF, part);
    QCOMPARE(PlainImage::coverRect(image, target), part);
  }

  // A picture's decoded size is bounded before it is decoded: past the pixel bound only a format
  // that decodes scaled down (JPEG) is read at all.
  void hugePicturesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("decoded");  // 0 x 0: refused
    QTest::newRow("a PNG of 5,600 x 5,600") << grey({5600, 5600}, "PNG") << QSize(0, 0);
    QTest::newRow("a PNG at the bound") << grey({4096, 4096}, "PNG") << QSize(600, 600);
    QTest::newRow("a long, thin PNG past it") << grey({40000, 500}, "PNG") << QSize(0, 0);
    QTest::newRow("a JPEG past it, decoded scaled") << grey({6000, 3000}, "JPEG") << QSize(600, 300);
  }
  void hugePicturesAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, decoded);
    QCOMPARE(PlainImage::decode(bytes, 600).size(), decoded);
  }

  // The round avatars (the top bar, customers, KYC) draw their logo under the same bound: a
  // 5,000-pixel logo the side bar refuses once took 100 MB more to draw on a Canvas.
  void avatarsKeepTheImageBound_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a small logo") << QSize(64, 64) << true;
    QTest::newRow("5,000 x 5,000") << QSize(5000, 5000) << false;
  }
  void avatarsKeepTheImageBound() {
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    FakeBackend backend;
    backend.on("GET", "/uploads/logos/logo.png", FakeBackend::Reply{200, grey(size, "PNG").toStdString(), "image/png"});
    TestContainer t(backend.serverBase());
    PageHost host;
    QQuickItem *avatar = host.open(t.container, "CircleAvatarInitials", {{"name", "Nile"}, {"logo", "logo.png"}, {"radius", 20}});
    QVERIFY(avatar);
    PlainImage *picture = avatar->findChild<PlainImage *>();
    QVERIFY2(picture, "the avatar draws no PlainImage");
    QTRY_VERIFY(picture->status() == PlainImage::Ready || picture->status() == PlainImage::Error);
    QCOMPARE(avatar->property("logoShown").toBool(), shown);
    QCOMPARE(backend.count("GET", "/uploads/logos/logo.png"), 1);
  }

  void largeImagesAreScaledDownOnDecoding() {
    const std::string bytes = png(Qt::green, {3000, 1000});
    const QImage image = PlainImage::decode(QByteArray::fromStdString(bytes), 600);
    QCOMPARE(image.size(), QSize(600, 200));
  }
};

QTEST_MAIN(TestPlainImage)
#include "tst_plain_image.moc"
