// The code reader (ZXing) and the camera's frames (Qt Multimedia), in the camera plugin.
#include "core/platform/service_plugins.h"

// texts as UTF-8, the reader's coming default
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QCameraDevice>
#include <QImage>
#include <QMediaDevices>
#include <QStringList>
#include <QVideoFrame>
#include <QVideoSink>

#include <chrono>

namespace {

class FrameWatch : public QObject {
public:
  FrameWatch(QVideoSink *sink, std::function<void(const QImage &)> frame) : m_frame(std::move(frame)) {
    connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &f) {
      // reading takes a while: a few frames a second keep the picture smooth
      const auto now = std::chrono::steady_clock::now();
      if (now - m_lastRead < std::chrono::milliseconds(250)) return;
      m_lastRead = now;
      m_frame(f.toImage());
    });
  }

private:
  std::function<void(const QImage &)> m_frame;
  std::chrono::steady_clock::time_point m_lastRead{};
};

}  // namespace

bool keldaHasCamera() { return !QMediaDevices::videoInputs().isEmpty(); }

QStringList keldaReadCodes(const QImage &image) {
  if (image.isNull()) return {};
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
  QStringList out;
  for (const ZXing::Result &r : ZXing::ReadBarcodes(view))
    if (r.isValid()) out << QString::fromStdString(r.text());
  return out;
}

QObject *keldaWatchFrames(QObject *sink, std::function<void(const QImage &)> frame) {
  auto *videoSink = qobject_cast<QVideoSink *>(sink);
  return videoSink ? new FrameWatch(videoSink, std::move(frame)) : nullptr;
}
