#pragma once

#include "core/platform/voice_media.h"
#include "signed_in.h"

#include <qcoro/qcorotimer.h>

#include <QFile>
#include <QTimer>

#include <memory>

// A microphone the test controls: it answers the permission check as told, writes a small file
// where a recording starts and hands that file back, a moment later, when it stops.
struct FakeMicrophone {
  bool allowed = true;
  int startDelayMs = 0;  // how long the recorder takes to start, after writing its file
  int stops = 0;
  QString lastPath;
  bool releasedWithFile = false;  // the last recording's file was still there when its recorder went
};

class FakeVoiceRecorder : public VoiceRecorder {
public:
  explicit FakeVoiceRecorder(FakeMicrophone &mic) : m_mic(mic) {}
  ~FakeVoiceRecorder() override { m_mic.releasedWithFile = !m_mic.lastPath.isEmpty() && QFile::exists(m_mic.lastPath); }
  QCoro::Task<bool> hasPermission() override {
    QTimer wait;
    wait.start(20);
    co_await wait;
    co_return m_mic.allowed;
  }
  QCoro::Task<bool> start(QString filePath) override {
    FakeMicrophone &mic = m_mic;  // the recorder may be gone when a slow start ends
    {
      QFile f(filePath);
      if (!f.open(QIODevice::WriteOnly)) co_return false;
      f.write("recorded sound");
    }
    mic.lastPath = filePath;
    if (mic.startDelayMs > 0) {
      QTimer wait;
      wait.start(mic.startDelayMs);
      co_await wait;
    }
    co_return true;
  }
  QCoro::Task<std::optional<QString>> stop() override {
    ++m_mic.stops;
    QTimer wait;
    wait.start(20);
    co_await wait;
    co_return m_mic.lastPath;
  }

private:
  FakeMicrophone &m_mic;
};

class FakeVoicePlayer : public VoicePlayer {
public:
  explicit FakeVoicePlayer(QStringList &log) : m_log(log) {}
  QCoro::Task<> play(QByteArray audio, QUrl source) override {
    m_log << "play " + source.toString(QUrl::FullyEncoded);
    lastAudio = std::move(audio);
    co_return;
  }
  QCoro::Task<> pause() override {
    m_log << "pause";
    co_return;
  }
  void finish() { Q_EMIT completed(); }
  QByteArray lastAudio;  // what the last play was handed

private:
  QStringList &m_log;
};

class FakeVoiceMedia : public VoiceMedia {
public:
  FakeMicrophone mic;
  QStringList played;
  FakeVoicePlayer *lastPlayer = nullptr;
  std::unique_ptr<VoiceRecorder> recorder() override { return std::make_unique<FakeVoiceRecorder>(mic); }
  std::unique_ptr<VoicePlayer> player() override {
    auto p = std::make_unique<FakeVoicePlayer>(played);
    lastPlayer = p.get();
    return p;
  }
};

inline Json chatMessageJson(const QString &id, const QString &from, const QString &to, const QString &body) {
  return {{"id", id.toStdString()},
          {"senderId", from.toStdString()},
          {"recipientId", to.toStdString()},
          {"body", body.toStdString()},
          {"createdAt", "2026-03-18T08:00:00Z"}};
}

// A conversation of `n` messages between u1 (the signed-in user) and u2, oldest first.
inline Json chatThreadJson(int n) {
  Json out = Json::array();
  for (int i = 0; i < n; ++i)
    out.push_back(chatMessageJson(QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0')), i % 2 ? "u1" : "u2", i % 2 ? "u2" : "u1",
                                  QStringLiteral("Message number %1 about the float at Juba Main").arg(i)));
  return out;
}

inline Timing chatTiming(std::chrono::milliseconds poll, std::chrono::milliseconds tick = std::chrono::milliseconds(30)) {
  Timing timing = SignedIn::shortTiming();
  timing.chatThreadPoll = poll;
  timing.recordingTick = tick;
  timing.unreadPoll = std::chrono::hours(1);
  return timing;
}
