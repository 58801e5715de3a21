#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVideoSink>

#include <chrono>

// Barcodes and QR codes read from a picture: the text of each code found, in the order the
// reader finds them (a code without text gives an empty entry). Nothing found, or a picture that
// cannot be read, gives an empty list.
QStringList readCodes(const QImage &image);
QStringList readCodesInFile(const QString &path);

// The camera side of the code scanner: reads the frames of a video sink (a VideoOutput's) a few
// times a second and reports each frame that holds codes as one detection.
class CameraCodeReader : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
  // whether the machine has a camera at all
  Q_PROPERTY(bool cameraAvailable READ cameraAvailable CONSTANT)
public:
  explicit CameraCodeReader(QObject *parent = nullptr) : QObject(parent) {}

  QVideoSink *videoSink() const { return m_sink; }
  void setVideoSink(QVideoSink *sink);
  static bool cameraAvailable();

Q_SIGNALS:
  void videoSinkChanged();
  // the codes of one frame, as readCodes gives them; never empty
  void detected(const QStringList &codes);

private:
  void onFrame(const QVideoFrame &frame);

  QPointer<QVideoSink> m_sink;
  std::chrono::steady_clock::time_point m_lastRead{};
};
