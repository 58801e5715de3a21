#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// Records one voice message at a time to a compressed audio file (AAC-LC in an MPEG-4 file,
// 128 kbit/s, 44.1 kHz, two channels).
class VoiceRecorder {
public:
  virtual ~VoiceRecorder() = default;
  // Whether there is a microphone to record from (the desktop asks no permission of its own).
  virtual QCoro::Task<bool> hasPermission() = 0;
  // False when recording could not start.
  virtual QCoro::Task<bool> start(QString filePath) = 0;
  // The recorded file, or nothing when there is none.
  virtual QCoro::Task<std::optional<QString>> stop() = 0;
};

// Plays one voice message at a time; starting another ends the one before.
class VoicePlayer : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  // From the start of the sound, downloaded beforehand under the download rules (the cap, the
  // deadline, no redirects): the player never fetches an address itself. `source` names it.
  virtual QCoro::Task<> play(QByteArray audio, QUrl source) = 0;
  virtual QCoro::Task<> pause() = 0;

Q_SIGNALS:
  // Playback reached the end.
  void completed();
};

// Makes the recorder and the player a conversation page owns for as long as it is open.
class VoiceMedia {
public:
  virtual ~VoiceMedia() = default;
  virtual std::unique_ptr<VoiceRecorder> recorder() = 0;
  virtual std::unique_ptr<VoicePlayer> player() = 0;
};

// Qt Multimedia's recorder and player, from the media plugin loaded on first use (without it there
// is no microphone to record from and nothing plays).
class QtVoiceMedia : public VoiceMedia {
public:
  std::unique_ptr<VoiceRecorder> recorder() override;
  std::unique_ptr<VoicePlayer> player() override;
};

extern const Provider<VoiceMedia> voiceMediaProvider;
