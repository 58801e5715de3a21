/*
 * Reads codes from images, files and camera frames through functions looked up in the camera
 * plugin. setVideoSink puts a watcher on the sink; its frames go through readCodes, and those with
 * codes are sent out by detected. When the plugin is unavailable a warning is logged and the
 * caller gets an empty list, false or no watcher.
 */
#include "core/platform/code_reader.h"

#include "core/platform/plugin_loader.h"
#include "core/platform/service_plugins.h"

#include <QDebug>

namespace {

void unavailable(const service_plugin::Unavailable &e) {
  qWarning().noquote() << QStringLiteral("The code reader is unavailable: ") + QString::fromStdString(e.what());
}

}  // namespace

QStringList readCodes(const QImage &image) {
  if (image.isNull()) return {};
  try {
    return service_plugin::function<decltype(keldaReadCodes)>("kelda_camera", "keldaReadCodes")(image);
  } catch (const service_plugin::Unavailable &e) {
    unavailable(e);
    return {};
  }
}

// A file that does not load gives a null image, which readCodes answers with an empty list.
QStringList readCodesInFile(const QString &path) { return readCodes(QImage(path)); }

CameraCodeReader::CameraCodeReader(QObject *parent) : QObject(parent) {}

CameraCodeReader::~CameraCodeReader() = default;

bool CameraCodeReader::cameraAvailable() {
  try {
    return service_plugin::function<decltype(keldaHasCamera)>("kelda_camera", "keldaHasCamera")();
  } catch (const service_plugin::Unavailable &e) {
    unavailable(e);
    return false;
  }
}

void CameraCodeReader::setVideoSink(QObject *sink) {
  if (m_sink == sink) return;
  // The old watcher goes first, so a null sink simply ends the watching.
  m_watch.reset();
  m_sink = sink;
  if (m_sink) {
    try {
      m_watch.reset(
          service_plugin::function<decltype(keldaWatchFrames)>("kelda_camera", "keldaWatchFrames")(sink, [this](const QImage &frame) {
            const QStringList codes = readCodes(frame);
            if (!codes.isEmpty()) Q_EMIT detected(codes);
          }));
    } catch (const service_plugin::Unavailable &e) {
      unavailable(e);
    }
  }
  // Emitted even when no watcher could be made, since m_sink has changed either way.
  Q_EMIT videoSinkChanged();
}

#include "moc_code_reader.cpp"
