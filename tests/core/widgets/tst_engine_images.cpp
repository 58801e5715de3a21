/*
 * Loads an Image through a real QML engine from a local fake server and checks whether it ends
 * ready or in error. Each row makes that server answer differently: plainly, with a redirect to a
 * second server, with too many bytes or too late. The limits come from a config put into the
 * container before the engine is set up.
 */
#include "fake_backend.h"
#include "image_bytes.h"
#include "page_host.h"
#include "test_container.h"

#include <QtTest>

#include "app/qml_module.h"

using namespace std::chrono_literals;

// An image the QML engine loads itself (the side bar's organization logo, a round avatar's)
// follows the rules of every download: redirected only as far as the download client goes, within
// the download cap and the request's deadline.
class TestEngineImages : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void downloadRules_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("httpsServer");  // the configured server's address is https
    QTest::addColumn<QString>("status");
    QTest::newRow("a logo") << "plain" << false << "ready";
    QTest::newRow("moved on this machine, the server plain http here") << "moved" << false << "ready";
    // Same redirect as the row above; only the configured address differs, so a plain http target
    // is accepted just when the configured server is plain http too.
    QTest::newRow("moved to plain http on this machine, the server https") << "moved" << true << "error";
    QTest::newRow("over the download cap") << "big" << false << "error";
    QTest::newRow("past the deadline") << "late" << false << "error";
  }
  void downloadRules() {
    QFETCH(QString, how);
    QFETCH(bool, httpsServer);
    QFETCH(QString, status);
    FakeBackend files;
    FakeBackend elsewhere;
    elsewhere.otherwise([](const FakeBackend::Request &) { return FakeBackend::Reply{200, imageBytes({8, 8}), "image/png"}; });
    const std::string to = elsewhere.serverBase().toStdString() + "/logo.png";
    files.otherwise([how, to](const FakeBackend::Request &) {
      if (how == "moved") return FakeBackend::Reply{302, "", "text/plain", 0, {{"Location", to}}};
      // Even at one byte a pixel, 64 by 64 uncompressed pixels take 4096 bytes, over the cap of
      // 4000 set below.
      if (how == "big") return FakeBackend::Reply{200, imageBytes({64, 64}, "BMP"), "image/bmp"};
      return FakeBackend::Reply{200, imageBytes({8, 8}), "image/png", how == "late" ? 3000 : 0};
    });
    TestContainer t;
    auto config = std::make_unique<AppConfig>();
    // This changes only which server the rules believe in; the image itself is still fetched from
    // the local one.
    config->serverBase = httpsServer ? QStringLiteral("https://api.zarvo.app") : files.serverBase();
    config->timing.requestDeadline = 1s;
    config->limits.downloadBytes = 4000;
    t.container.override(appConfigProvider, std::move(config));

    PageHost host;
    host.restart(t.container);
    QQmlComponent component(host.engine.get());
    component.setData(QStringLiteral("import QtQuick\nImage { source: \"%1/uploads/logos/a.png\" }").arg(files.serverBase()).toUtf8(),
                      QUrl());
    std::unique_ptr<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    // An Image's status 0 (no source) and 2 both count as loading, so the wait goes on until 1 or
    // 3.
    const auto statusName = [&] {
      switch (image->property("status").toInt()) {
      case 1:
        return QStringLiteral("ready");
      case 3:
        return QStringLiteral("error");
      default:
        return QStringLiteral("loading");
      }
    };
    QTRY_VERIFY_WITH_TIMEOUT(statusName() != "loading", 10000);
    QCOMPARE(statusName(), status);
    // A refused redirect must not even be requested, so the second server sees no call unless the
    // move was allowed.
    QCOMPARE(elsewhere.count(), how == "moved" && status == "ready" ? 1 : 0);
  }
};

QTEST_MAIN(TestEngineImages)
#include "tst_engine_images.moc"
