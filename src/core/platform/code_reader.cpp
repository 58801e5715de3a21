#include "code_reader.h"

// texts as UTF-8, the reader's coming default
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>

QStringList readCodes(const QImage &image) {
  if (image.isNull()) return {};
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
  QStringList out;
  for (const ZXing::Result &r : ZXing::ReadBarcodes(view))
    if (r.isValid()) out << QString::fromStdString(r.text());
  return out;
}

QStringList readCodesInFile(const QString &path) { return readCodes(QImage(path)); }

bool CameraCodeReader::cameraAvailable() { return !QMediaDevices::videoInputs().isEmpty(); }

void CameraCodeReader::setVideoSink(QVideoSink *sink) {
  if (m_sink == sink) return;
  if (m_sink) disconnect(m_sink, nullptr, this, nullptr);
  m_sink = sink;
  if (m_sink) connect(m_sink, &QVideoSink::videoFrameChanged, this, &CameraCodeReader::onFrame);
  Q_EMIT videoSinkChanged();
}

void CameraCodeReader::onFrame(const QVideoFrame &frame) {
  // reading takes a while: a few frames a second keep the picture smooth
  const auto now = std::chrono::steady_clock::now();
  if (now - m_lastRead < std::chrono::milliseconds(250)) return;
  m_lastRead = now;
  const QStringList codes = readCodes(frame.toImage());
  if (!codes.isEmpty()) Q_EMIT detected(codes);
}
