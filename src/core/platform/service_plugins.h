#pragma once

// What each service plugin exports, by C name so that the loader finds it (plugin_loader.h).
// Each pointer returned is the caller's to own.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class AlertSound;
class PrinterTransport;
class QImage;
class QObject;
class QUrl;
class VoicePlayer;
class VoiceRecorder;

extern "C" {

// kelda_media: Qt Multimedia
VoiceRecorder *keldaMakeVoiceRecorder();
VoicePlayer *keldaMakeVoicePlayer();
// `failed` gets the player's error text.
AlertSound *keldaMakeAlertSound(const QUrl &source, QObject *parent, std::function<void(const QString &)> failed);

// kelda_camera: the code reader and the camera's frames
bool keldaHasCamera();
QStringList keldaReadCodes(const QImage &image);
// Calls `frame` with a picture of the sink's frame a few times a second, for as long as the
// returned object lives; null when `sink` is not a video sink.
QObject *keldaWatchFrames(QObject *sink, std::function<void(const QImage &)> frame);

// kelda_printing: Bluetooth, serial ports and the system's spooler
PrinterTransport *keldaMakePrinterTransport(qint64 connectLimitMs);
}
