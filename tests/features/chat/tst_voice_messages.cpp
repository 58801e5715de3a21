#include "chat_test_support.h"
#include "core/api/data_error.h"
#include "core/screen/snack_bar_service.h"
#include "features/chat/voice_messages.h"

#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// The recorder and player of one page, alone: the sending is the test's.
struct Voice {
  FakeBackend backend;
  TestContainer t;
  FakeVoiceMedia *media = nullptr;
  QStringList sent;        // "path seconds", one per send asked for
  bool sendFails = false;  // the send throws once its request would be over
  std::unique_ptr<VoiceMessages> voice;

  explicit Voice(std::chrono::milliseconds tick = 20ms) : t(backend.serverBase(), chatTiming(1h, tick)) {
    backend.on("GET", "/uploads/chat/v 1.m4a", FakeBackend::Reply{200, "sound one", "audio/mp4"});
    backend.on("GET", "/uploads/chat/v2.m4a", FakeBackend::Reply{200, "sound two", "audio/mp4"});
    auto m = std::make_unique<FakeVoiceMedia>();
    media = m.get();
    t.container.override(voiceMediaProvider, std::unique_ptr<VoiceMedia>(std::move(m)));
    voice = std::make_unique<VoiceMessages>([this]() -> ProviderContainer & { return t.container; },
                                            [this](QString path, int seconds) { return send(std::move(path), seconds); });
  }
  QCoro::Task<> send(QString path, int seconds) {
    sent << path + QLatin1Char(' ') + QString::number(seconds);
    const bool fails = sendFails;
    QTimer wait;
    wait.start(30);
    co_await wait;
    if (fails) throw std::runtime_error("upload failed");
  }
  // Runs one of the voice's tasks to its end; whether it let something escape.
  static bool escapes(QCoro::Task<> task) {
    try {
      run(std::move(task));
      return false;
    } catch (...) {
      return true;
    }
  }
};

}  // namespace

class TestVoiceMessages : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // A finished recording goes to the page's send with its file and seconds; the file is gone once
  // the send is over, whether it failed or not; under a second, or discarded, nothing is sent.
  void finishedRecordings_data() {
    QTest::addColumn<bool>("sendIt");
    QTest::addColumn<bool>("wait");  // a tick at least before the stop
    QTest::addColumn<bool>("sendFails");
    QTest::addColumn<bool>("sends");
    QTest::newRow("sent") << true << true << false << true;
    QTest::newRow("its send failing") << true << true << true << true;
    QTest::newRow("under a second") << true << false << false << false;
    QTest::newRow("discarded") << false << true << false << false;
  }
  void finishedRecordings() {
    QFETCH(bool, sendIt);
    QFETCH(bool, wait);
    QFETCH(bool, sendFails);
    QFETCH(bool, sends);
    Voice v(wait ? 20ms : 1h);
    v.sendFails = sendFails;
    QSignalSpy turns(v.voice.get(), &VoiceMessages::recordingChanged);
    QVERIFY(!v.escapes(v.voice->start()));
    QVERIFY(v.voice->recording());
    const QString path = v.media->mic.lastPath;
    QVERIFY(QFile::exists(path));
    if (wait) QTRY_VERIFY(v.voice->seconds() >= 1);
    const int seconds = v.voice->seconds();
    QCOMPARE(v.escapes(v.voice->finish(sendIt)), sendFails);
    QVERIFY(!v.voice->recording());
    QCOMPARE(v.voice->seconds(), 0);
    QCOMPARE(v.sent, sends ? QStringList{path + QLatin1Char(' ') + QString::number(seconds)} : QStringList());
    QVERIFY(!QFile::exists(path));
    QVERIFY(turns.count() >= 2);
  }

  // The bar's text counts up, and at 0:45 the page is told to finish.
  void countsUpToTheLimit() {
    Voice v;
    QStringList texts;
    connect(v.voice.get(), &VoiceMessages::recordingChanged, this, [&] { texts << v.voice->recordingText(); });
    QString atLimit;
    connect(v.voice.get(), &VoiceMessages::limitReached, this, [&] {
      if (atLimit.isEmpty()) atLimit = v.voice->recordingText();
    });
    QVERIFY(!v.escapes(v.voice->start()));
    QCOMPARE(texts.value(0), QStringLiteral("Recording… 0:00 / 0:45"));
    QTRY_VERIFY_WITH_TIMEOUT(!atLimit.isEmpty(), 10000);
    QCOMPARE(atLimit, QStringLiteral("Recording… 0:45 / 0:45"));
    QCOMPARE(texts.value(7), QStringLiteral("Recording… 0:07 / 0:45"));
  }

  // One message plays at a time: a tap on it pauses it, a tap on another plays that one, and the
  // end of the sound leaves none playing.
  void playback() {
    Voice v;
    QSignalSpy changes(v.voice.get(), &VoiceMessages::playingChanged);
    QVERIFY(!v.escapes(v.voice->toggle("v1", "chat/v 1.m4a")));
    QCOMPARE(v.voice->playingId(), std::optional<QString>("v1"));
    QVERIFY(!v.escapes(v.voice->toggle("v2", "chat/v2.m4a")));
    QCOMPARE(v.voice->playingId(), std::optional<QString>("v2"));
    QVERIFY(!v.escapes(v.voice->toggle("v2", "chat/v2.m4a")));
    QCOMPARE(v.voice->playingId(), std::nullopt);
    QVERIFY(!v.escapes(v.voice->toggle("v1", "chat/v 1.m4a")));
    v.media->lastPlayer->finish();
    QCOMPARE(v.voice->playingId(), std::nullopt);
    QCOMPARE(changes.count(), 5);
    const QString base = v.backend.serverBase();
    QCOMPARE(v.media->played, QStringList({"play " + base + "/uploads/chat/v%201.m4a", "play " + base + "/uploads/chat/v2.m4a", "pause",
                                           "play " + base + "/uploads/chat/v%201.m4a"}));
    QCOMPARE(v.media->lastPlayer->lastAudio, QByteArray("sound one"));
  }

  // A voice message is fetched under the download rules before anything plays: one over the
  // download cap, one that moves to plain http off this machine or one the server refuses plays
  // nothing, and the snack bar says why; the player never fetches an address of its own.
  void playbackFollowsTheDownloadRules_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("said");
    QTest::newRow("over the download cap") << "big" << QString::fromLatin1(unreadableAnswerText);
    QTest::newRow("moved to plain http elsewhere") << "moved"
                                                   << "";
    QTest::newRow("not found") << "missing"
                               << "";
  }
  void playbackFollowsTheDownloadRules() {
    QFETCH(QString, how);
    QFETCH(QString, said);
    Voice v;
    if (how == "big")
      v.backend.on("GET", "/uploads/chat/x.m4a", FakeBackend::Reply{200, std::string(51 * 1024 * 1024, 'a'), "audio/mp4"});
    else if (how == "moved")
      v.backend.on("GET", "/uploads/chat/x.m4a",
                   FakeBackend::Reply{302, "", "text/plain", 0, {{"Location", "http://example.invalid/v.m4a"}}});
    else
      v.backend.on("GET", "/uploads/chat/x.m4a", FakeBackend::Reply{404, "gone", "text/plain"});
    QVERIFY(!v.escapes(v.voice->toggle("x", "chat/x.m4a")));
    QCOMPARE(v.voice->playingId(), std::nullopt);
    QVERIFY(v.media->played.isEmpty());
    const QString shown = v.t.container.read(snackBarProvider).text();
    if (said.isEmpty())
      QVERIFY(!shown.isEmpty());
    else
      QCOMPARE(shown, said);
  }
};

QTEST_GUILESS_MAIN(TestVoiceMessages)
#include "tst_voice_messages.moc"
