/*
 * Saves a chat picture from a fake server through ChatImageViewerState and checks what reaches the
 * gallery and what the snack bar says. Both tests put a ViewerGallery into the container before
 * the viewer gets that container, and keep a raw pointer to look into it afterwards. The viewer's
 * save() only starts the work, so the tests wait for saving() to fall or for the request to
 * arrive. One data row succeeds, and the four failing ones share a single message.
 */
#include "core/platform/image_gallery.h"
#include "core/screen/snack_bar_service.h"
#include "fake_backend.h"
#include "features/chat/chat_image_viewer_state.h"
#include "image_bytes.h"
#include "test_container.h"

#include <QImage>
#include <QtTest>

namespace {

// Records names and bytes in step, one entry in each list for a save. A refused save throws before
// either list grows.
class ViewerGallery : public ImageGallery {
public:
  QStringList names;
  QList<QByteArray> kept;
  bool refuse = false;
  QCoro::Task<> savePng(QByteArray png, QString name) override {
    // In a coroutine the exception is kept in the returned task and reaches the caller when that
    // task is awaited.
    if (refuse) throw std::runtime_error("full");
    names << name;
    kept << png;
    co_return;
  }
};

}  // namespace

class TestChatImageViewer : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void save_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("galleryRefuses");
    QTest::addColumn<QString>("said");
    QTest::newRow("a picture") << 200 << QByteArray::fromStdString(imageBytes({8, 6}, "JPG", Qt::darkGreen)) << false << "Image saved";
    QTest::newRow("no body") << 200 << QByteArray() << false << "Could not save image";
    QTest::newRow("not a picture") << 200 << QByteArray("<html>") << false << "Could not save image";
    QTest::newRow("missing") << 404 << QByteArray("{}") << false << "Could not save image";
    QTest::newRow("gallery refuses") << 200 << QByteArray::fromStdString(imageBytes({8, 6}, "JPG", Qt::darkGreen)) << true
                                     << "Could not save image";
  }
  void save() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, galleryRefuses);
    QFETCH(QString, said);
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    // A token is stored so that the check for a missing Authorization header means something; with
    // no token the header would be absent anyway.
    run(t.storage().writeToken(QStringLiteral("secret-token")));
    auto g = std::make_unique<ViewerGallery>();
    // The pointer is taken before ownership moves into the container, and is good for as long as
    // the container holds the gallery.
    ViewerGallery *gallery = g.get();
    gallery->refuse = galleryRefuses;
    t.container.override(imageGalleryProvider, std::unique_ptr<ImageGallery>(std::move(g)));
    // The content type says JPEG in every row, even for "<html>", so a refusal with status 200 has
    // to come from the bytes themselves.
    backend.on("GET", "/uploads/chat/p.jpg", FakeBackend::Reply{status, body.toStdString(), "image/jpeg"});
    ChatImageViewerState viewer;
    viewer.setContainer(&t.container);
    viewer.setUrl(backend.serverBase() + "/uploads/chat/p.jpg");
    viewer.save();
    // Checked before the event loop turns, so the flag must be set inside save() itself. Otherwise
    // the wait below could pass before the work had begun.
    QVERIFY(viewer.saving());
    QTRY_VERIFY(!viewer.saving());
    QCOMPARE(t.container.read(snackBarProvider).text(), said);
    QVERIFY(!backend.last().hasHeader("Authorization"));
    if (said == "Image saved") {
      // The name ends in the milliseconds of the container's clock, not of the system's, which
      // lets the test compare it exactly.
      QCOMPARE(gallery->names, QStringList{QStringLiteral("zarvo-chat-") + QString::number(t.clock->now().toMSecsSinceEpoch())});
      // The server sent a JPEG, so bytes that load as PNG show that the picture was converted on
      // the way.
      QVERIFY(!QImage::fromData(gallery->kept.first(), "PNG").isNull());
    }
  }

  // Closing the viewer while the picture downloads drops the save: nothing reaches the gallery
  // and nothing is said once the download ends.
  void closedWhileDownloading() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    auto g = std::make_unique<ViewerGallery>();
    ViewerGallery *gallery = g.get();
    t.container.override(imageGalleryProvider, std::unique_ptr<ImageGallery>(std::move(g)));
    backend.on("GET", "/uploads/chat/p.jpg", FakeBackend::Reply{200, imageBytes({8, 6}, "JPG", Qt::darkGreen), "image/jpeg", 300});
    auto viewer = std::make_unique<ChatImageViewerState>();
    viewer->setContainer(&t.container);
    viewer->setUrl(backend.serverBase() + "/uploads/chat/p.jpg");
    viewer->save();
    // The request has to be at the server before the viewer goes; an earlier reset would only test
    // a save that never started.
    QTRY_COMPARE(backend.count(), 1);
    viewer.reset();
    // The wait ends early only if a name or a message turns up, so a passing run takes the full
    // 1.5 seconds.
    QVERIFY(!QTest::qWaitFor([&] { return !gallery->names.isEmpty() || t.container.read(snackBarProvider).showing(); }, 1500));
  }
};

QTEST_MAIN(TestChatImageViewer)
#include "tst_chat_image_viewer.moc"
