#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class ProviderContainer;
class VoicePlayer;
class VoiceRecorder;

// The voice messages of one conversation page: recording one at a time, up to 45 s, into a
// temporary file of its own that never outlives the recording (sent, discarded, or left when the
// page closes), and playing one message at a time. The page starts the tasks and says how a
// finished recording is sent.
class VoiceMessages : public QObject {
  Q_OBJECT
public:
  static constexpr int limitSeconds = 45;
  // Sends a finished recording: its file and the whole seconds counted (1 to 45).
  using Send = std::function<QCoro::Task<>(QString path, int seconds)>;

  VoiceMessages(std::function<ProviderContainer &()> container, Send send);
  ~VoiceMessages() override;

  bool recording() const { return m_recording; }
  int seconds() const { return m_seconds; }
  // "Recording… 0:07 / 0:45"
  QString recordingText() const;
  const std::optional<QString> &playingId() const { return m_playingId; }

  // The start of the long press: the permission check, then the recorder on a new file. Does
  // nothing while a recording runs or is on its way.
  QCoro::Task<> start();
  // The release of the long press, "Send" (true) and "Discard" (false); a release and a "Send"
  // close together stop one recording once. Under a second nothing is sent.
  QCoro::Task<> finish(bool sendIt);
  // Plays the message at `audioPath` under the uploads, or pauses it when it is the one playing. A
  // download that fails says why in the snack bar, and nothing plays.
  QCoro::Task<> toggle(QString id, QString audioPath);

Q_SIGNALS:
  void recordingChanged();
  void playingChanged();
  // The recording reached the limit: the page finishes and sends it.
  void limitReached();

private:
  void setRecording(bool v, int seconds);
  void tick();
  VoiceRecorder &recorder();
  VoicePlayer &player();

  std::function<ProviderContainer &()> m_container;
  Send m_send;
  bool m_recording = false;
  bool m_busy = false;  // a start or a stop is on its way
  int m_seconds = 0;
  QString m_path;
  std::optional<QString> m_playingId;
  quint64 m_fetchTicket = 0;  // the newest message asked to play
  std::unique_ptr<VoiceRecorder> m_recorder;
  std::unique_ptr<VoicePlayer> m_player;
  QTimer m_ticker;
};
