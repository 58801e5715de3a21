#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <memory>

// Barcodes and QR codes read from a picture: the text of each code found, in the order the
// reader finds them (a code without text gives an empty entry). Nothing found, or a picture that
// cannot be read, gives an empty list. The reader is in the camera plugin, loaded on first use.
QStringList readCodes(const QImage &image);
QStringList readCodesInFile(const QString &path);

// The camera side of the code scanner: reads the frames of a video sink (a VideoOutput's) a few
// times a second and reports each frame that holds codes as one detection.
class CameraCodeReader : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // a QVideoSink; typed as an object so that this library does not link Qt Multimedia
  Q_PROPERTY(QObject *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
  // whether the machine has a camera at all
  Q_PROPERTY(bool cameraAvailable READ cameraAvailable CONSTANT)
public:
  explicit CameraCodeReader(QObject *parent = nullptr);
  ~CameraCodeReader() override;

  QObject *videoSink() const { return m_sink; }
  void setVideoSink(QObject *sink);
  static bool cameraAvailable();

Q_SIGNALS:
  void videoSinkChanged();
  // the codes of one frame, as readCodes gives them; never empty
  void detected(const QStringList &codes);

private:
  QPointer<QObject> m_sink;
  std::unique_ptr<QObject> m_watch;
};
