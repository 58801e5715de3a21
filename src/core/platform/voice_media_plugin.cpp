// The voice messages' recorder and player over Qt Multimedia, in the media plugin.
#include "core/platform/service_plugins.h"
#include "core/platform/voice_media.h"

#include <qcoro/qcorosignal.h>

#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QBuffer>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QPointer>

#include <chrono>

namespace {

// Records the default microphone through a capture session that joins the input to the encoder.
// The format is set once, in the constructor, and holds for each recording; start() and stop()
// share the requested path through m_path.
class MediaVoiceRecorder : public QObject, public VoiceRecorder {
public:
  MediaVoiceRecorder() {
    m_session.setAudioInput(&m_input);
    m_session.setRecorder(&m_recorder);
    QMediaFormat format(QMediaFormat::Mpeg4Audio);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    m_recorder.setMediaFormat(format);
    m_recorder.setAudioBitRate(128000);
    m_recorder.setAudioSampleRate(44100);
    m_recorder.setAudioChannelCount(2);
    m_recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    // Qt's capture applies no gain control, echo cancellation or noise suppression of its own
  }
  // Ends a running recording while the session and the input still exist, since members are
  // destroyed after this body.
  ~MediaVoiceRecorder() override { m_recorder.stop(); }

  QCoro::Task<bool> hasPermission() override { co_return !QMediaDevices::audioInputs().isEmpty(); }

  QCoro::Task<bool> start(QString filePath) override {
    // Chosen anew for each recording, so a change of default microphone takes effect at the next
    // start.
    m_input.setDevice(QMediaDevices::defaultAudioInput());
    m_path = filePath;
    m_recorder.setOutputLocation(QUrl::fromLocalFile(filePath));
    m_recorder.record();
    // Only an error already reported by now makes this false; one raised later in the recording
    // does not.
    co_return m_recorder.error() == QMediaRecorder::NoError;
  }

  QCoro::Task<std::optional<QString>> stop() override {
    // The recorder is a member, so if this pointer turns null during the wait, the whole object is
    // gone and no member may be touched.
    QPointer<QMediaRecorder> recorder(&m_recorder);
    if (m_recorder.recorderState() != QMediaRecorder::StoppedState) {
      // Stopping can finish after this call returns. The wait ends at a state change or after five
      // seconds, and the checks below run either way.
      m_recorder.stop();
      // the file is complete once the recorder has stopped
      if (m_recorder.recorderState() != QMediaRecorder::StoppedState)
        co_await qCoro(&m_recorder, &QMediaRecorder::recorderStateChanged, std::chrono::seconds(5));
    }
    if (!recorder) co_return std::nullopt;
    // The recorder may write to another location than the one requested, so its own report comes
    // first and m_path is the fallback.
    const QString actual = m_recorder.actualLocation().isLocalFile() ? m_recorder.actualLocation().toLocalFile() : m_path;
    if (actual.isEmpty() || !QFileInfo::exists(actual)) co_return std::nullopt;
    co_return actual;
  }

private:
  QMediaCaptureSession m_session;
  QAudioInput m_input;
  QMediaRecorder m_recorder;
  QString m_path;
};

// Plays from memory: m_sound holds the bytes and m_player reads them as a device, with the address
// passed alongside.
class MediaVoicePlayer : public VoicePlayer {
public:
  MediaVoicePlayer() {
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
      // Only reaching the end counts; a sound cut short by another play() does not emit
      // completed().
      if (s == QMediaPlayer::EndOfMedia) Q_EMIT completed();
    });
  }

  QCoro::Task<> play(QByteArray audio, QUrl source) override {
    // The order matters: the player lets go of the buffer before its bytes change, and QBuffer
    // ignores setData() while open, so it is closed first and reopened before the player gets it
    // again.
    m_player.stop();
    m_player.setSourceDevice(nullptr);
    m_sound.close();
    m_sound.setData(audio);
    m_sound.open(QIODevice::ReadOnly);
    m_player.setSourceDevice(&m_sound, source);
    m_player.play();
    co_return;
  }
  QCoro::Task<> pause() override {
    // Keeps the position, but the next play() sets the source afresh and so starts from the
    // beginning.
    m_player.pause();
    co_return;
  }

private:
  QBuffer m_sound;  // declared before the player, which reads it until it goes
  QMediaPlayer m_player;
  QAudioOutput m_output;
};

}  // namespace

VoiceRecorder *keldaMakeVoiceRecorder() { return new MediaVoiceRecorder; }
VoicePlayer *keldaMakeVoicePlayer() { return new MediaVoicePlayer; }
