#include "features/chat/voice_messages.h"

#include "core/api/api_client.h"
#include "core/api/settled.h"
#include "core/di/core_providers.h"
#include "core/platform/voice_media.h"
#include "core/screen/snack_bar_service.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryFile>

VoiceMessages::VoiceMessages(std::function<ProviderContainer &()> container, Send send)
    : m_container(std::move(container)), m_send(std::move(send)) {
  connect(&m_ticker, &QTimer::timeout, this, &VoiceMessages::tick);
}

VoiceMessages::~VoiceMessages() {
  // a recording left running when the page closes is never sent; the recorder lets go of the file
  // first (Windows deletes no open file)
  m_recorder.reset();
  if (m_recording && !m_path.isEmpty()) QFile::remove(m_path);
}

QString VoiceMessages::recordingText() const {
  return QStringLiteral("Recording… 0:%1 / 0:%2").arg(m_seconds, 2, 10, QLatin1Char('0')).arg(limitSeconds);
}

VoiceRecorder &VoiceMessages::recorder() {
  if (!m_recorder) m_recorder = m_container().read(voiceMediaProvider).recorder();
  return *m_recorder;
}

VoicePlayer &VoiceMessages::player() {
  if (!m_player) {
    m_player = m_container().read(voiceMediaProvider).player();
    connect(m_player.get(), &VoicePlayer::completed, this, [this] {
      m_playingId.reset();
      Q_EMIT playingChanged();
    });
  }
  return *m_player;
}

void VoiceMessages::setRecording(bool v, int seconds) {
  if (v == m_recording && seconds == m_seconds) return;
  m_recording = v;
  m_seconds = seconds;
  Q_EMIT recordingChanged();
}

QCoro::Task<> VoiceMessages::start() {
  if (m_recording || m_busy) co_return;
  QPointer<VoiceMessages> self(this);
  m_busy = true;
  const bool allowed = co_await recorder().hasPermission();
  if (!self) co_return;
  ProviderContainer &c = m_container();
  if (!allowed) {
    m_busy = false;
    c.read(snackBarProvider).show(QStringLiteral("Microphone permission is required to send voice messages"));
    co_return;
  }
  // a name of its own: two windows (or two test runs) recording at once never share a file
  QString path;
  {
    QTemporaryFile reserve(QDir::tempPath() + QStringLiteral("/voice-XXXXXX.m4a"));
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
      m_busy = false;
      c.read(snackBarProvider).show(QStringLiteral("Could not start recording"));
      co_return;
    }
    path = reserve.fileName();
  }
  const bool started = co_await recorder().start(path);
  if (!self) {
    // the page went while the recorder started: its recorder has let go of the file by now
    QFile::remove(path);
    co_return;
  }
  m_busy = false;
  if (!started) {
    QFile::remove(path);
    co_return;
  }
  m_path = path;
  setRecording(true, 0);
  m_ticker.start(m_container().read(appConfigProvider).timing.recordingTick);
}

void VoiceMessages::tick() {
  if (!m_recording || m_busy) return;
  setRecording(true, m_seconds + 1);
  if (m_seconds >= limitSeconds) Q_EMIT limitReached();
}

QCoro::Task<> VoiceMessages::finish(bool sendIt) {
  if (!m_recording || m_busy) co_return;
  QPointer<VoiceMessages> self(this);
  m_busy = true;
  m_ticker.stop();
  const auto path = co_await recorder().stop();
  if (!self) {
    if (path) QFile::remove(*path);
    co_return;
  }
  const int seconds = m_seconds;
  m_busy = false;
  m_path.clear();
  setRecording(false, 0);
  if (sendIt && path && seconds >= 1) {
    auto sending = settle(m_send(*path, seconds));
    const auto sent = co_await std::move(sending);
    // the upload is over, whatever its outcome: nothing retries it, so nothing of it stays on the
    // machine
    QFile::remove(*path);
    sent.rethrow();
  } else if (path) {
    QFile::remove(*path);
  }
}

QCoro::Task<> VoiceMessages::toggle(QString id, QString audioPath) {
  QPointer<VoiceMessages> self(this);
  if (m_playingId == id) {
    ++m_fetchTicket;
    co_await player().pause();
    if (!self) co_return;
    m_playingId.reset();
  } else {
    ProviderContainer &c = m_container();
    const QUrl url = c.read(appConfigProvider).uploadUrl(audioPath);
    const quint64 ticket = ++m_fetchTicket;
    // fetched as every other download is (the cap, the deadline, no redirects), never by the player
    QByteArray audio;
    try {
      auto fetch = c.read(plainHttpClientProvider).fetchBytes(url, c.read(appConfigProvider).timing.logoDownload);
      audio = co_await std::move(fetch);
    } catch (const ApiException &e) {
      if (self && ticket == m_fetchTicket) c.read(snackBarProvider).show(e.message);
      co_return;
    }
    // a later tap (or the page closing) meanwhile wins
    if (!self || ticket != m_fetchTicket) co_return;
    co_await player().play(std::move(audio), url);
    if (!self) co_return;
    m_playingId = id;
  }
  Q_EMIT playingChanged();
}

#include "moc_voice_messages.cpp"
