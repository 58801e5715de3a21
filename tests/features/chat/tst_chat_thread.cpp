/*
 * Drives a chat page's state object without a window, against a fake backend, a fake recorder and
 * player, and a fake image picker. A test registers the answers it needs, builds the fixture,
 * which signs in u1 and swaps the fakes into the container, then opens the page and compares its
 * properties with the requests the backend has recorded. Replies arrive through the event loop, so
 * results are awaited, and a fixed wait stands before checks that nothing more happened. A later
 * answer for the same method and path takes the place of the earlier one, which makes the order of
 * registration matter.
 */
#include "chat_test_support.h"
#include "core/platform/image_picker.h"
#include "fake_image_picker.h"
#include "features/chat/chat_thread_screen_state.h"
#include "log_capture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

namespace {

using namespace std::chrono_literals;

// Goes through the row's variant map, as a view would, instead of through messages(). A row
// without a "bubble" entry gives a default-constructed ChatBubbleEntry rather than a failure, so
// compare a field that cannot be empty. The row must exist: at() does not accept an index past the
// end.
ChatBubbleEntry bubbleAt(ChatThreadScreenState &state, int row) {
  return state.rows().at(row).toMap().value("bubble").value<ChatBubbleEntry>();
}

// The conversation of u1 with u2, opened against the fake backend.
struct ThreadOf {
  // Held by reference, so the backend must be declared before the fixture in a test and outlive
  // it.
  FakeBackend &backend;
  SignedIn session;
  // Borrowed pointers: the container is handed the fakes themselves, and the tests use these two
  // to steer them and to look at what they recorded.
  FakeVoiceMedia *media = nullptr;
  FakeImagePicker *picker = nullptr;
  // On the heap so that a test can close the page with page.reset() while the session and the
  // fakes live on. It is declared after session, so it is also destroyed before it when the
  // fixture goes.
  std::unique_ptr<ChatThreadScreenState> page = std::make_unique<ChatThreadScreenState>();
  // Refers to the object that page owns, and so dangles after page.reset(). Tests that close the
  // page must not touch state from then on.
  ChatThreadScreenState &state = *page;

  // The default poll of one hour keeps periodic reloads out of a test, so its request counts come
  // from its own actions; tests about reloads pass 40ms. The tick stands for one recorded second:
  // at 30ms a recording counts two seconds in about 60ms of real time.
  explicit ThreadOf(FakeBackend &b, std::chrono::milliseconds poll = 1h, std::chrono::milliseconds tick = 30ms)
      : backend(b), session(b, userJson("MANAGER"), chatTiming(poll, tick)) {
    auto m = std::make_unique<FakeVoiceMedia>();
    // The raw pointer has to be taken before the move, which leaves the unique_ptr null.
    media = m.get();
    session.t.container.override(voiceMediaProvider, std::unique_ptr<VoiceMedia>(std::move(m)));
    auto p = std::make_unique<FakeImagePicker>();
    picker = p.get();
    session.t.container.override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(p)));
    // These answers are registered while the fixture is built, so a test that wants another answer
    // for one of these paths must register it after the fixture, or it is replaced here.
    backend.onData("GET", "/messages/contacts", Json::array({{{"id", "u2"}, {"name", "Bol Akot Ring"}}}));
    backend.onData("PUT", "/messages/u2/read", nullptr);
    backend.onData("POST", "/messages/u2/typing", nullptr);
    backend.onData("GET", "/messages/u2/typing", {{"typing", false}});
    backend.onData("GET", "/messages/unread-count", {{"count", 0}});
  }
  // Signs in, then sets the container and the user before open(), which needs both. True means
  // only that loading ended within five seconds, not that it succeeded: a failed load returns true
  // as well, and the tests of failures rely on that before they read error().
  bool open(const QString &userId = QStringLiteral("u2")) {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.setUserId(userId);
    state.open();
    return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
  }
  // Adds one for each recorded request whose method and whole path match. The path is compared in
  // full, so counting "/messages/u2" leaves out "/messages/u2/read" and "/messages/u2/typing".
  int asked(const std::string &method, const std::string &path) const {
    int n = 0;
    for (const auto &r : backend.requests()) n += r.method == method && r.path == path;
    return n;
  }
};

}  // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the test of the same name. The class has no fields: the tests build their own backend or
// container, so one can be run alone or moved without changing another.
class TestChatThread : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void loadMarksReadAndNamesTheTitle_data() {
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("title");
    QTest::newRow("a contact") << "u2"
                               << "Bol Akot Ring";
    QTest::newRow("not in the contacts") << "u9"
                                         << "Chat";
  }
  void loadMarksReadAndNamesTheTitle() {
    QFETCH(QString, userId);
    QFETCH(QString, title);
    FakeBackend backend;
    // The fixture answers the read path for u2 only, so the row for u9 needs both its thread and
    // its read answer from here. The contacts list still holds just u2, which is what brings out
    // the fallback title.
    backend.onData("GET", "/messages/" + userId.toStdString(), chatThreadJson(3));
    backend.onData("PUT", "/messages/" + userId.toStdString() + "/read", nullptr);
    ThreadOf t(backend);
    // Watches from before the page opens, since the one scroll expected comes from the first load.
    QSignalSpy scrolled(&t.state, &ChatThreadScreenState::scrollToBottom);
    QVERIFY(t.open(userId));
    QCOMPARE(t.state.title(), title);
    QCOMPARE(t.state.messages().size(), 3);
    QCOMPARE(t.asked("PUT", "/messages/" + userId.toStdString() + "/read"), 1);
    QTRY_COMPARE(t.asked("GET", "/messages/unread-count"), 2);  // the counter's own poll, then the page's
    QCOMPARE(scrolled.count(), 1);
    QVERIFY(!t.state.hasError());
  }

  void failedMarkReadIsThePagesError() {
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", chatThreadJson(2));
    ThreadOf t(backend);
    // Must come after the fixture, whose constructor registers a successful answer for this path.
    // The status is 200 on purpose: the refusal lies in the body's success flag, and the two
    // loaded messages must still be shown beside the error.
    backend.onJson("PUT", "/messages/u2/read", 200, {{"success", false}, {"message", "Could not mark as read"}});
    QVERIFY(t.open());
    QCOMPARE(t.state.error(), QStringLiteral("Could not mark as read"));
    QCOMPARE(t.state.messages().size(), 2);
  }

  // A first load whose thread or contacts cannot be read says so as the page's error the moment
  // it ends (no reload comes to say it later): never an empty conversation.
  void unreadableLoadIsThePagesError_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::newRow("thread, no list") << "/messages/u2"
                                     << R"({"success":true,"data":{}})";
    QTest::newRow("thread, a proxy's page") << "/messages/u2"
                                            << "<html><body>Welcome</body></html>";
    QTest::newRow("contacts, no list") << "/messages/contacts"
                                       << R"({"success":true,"data":"none"})";
  }
  void unreadableLoadIsThePagesError() {
    QFETCH(QString, path);
    QFETCH(QString, body);
    LogCapture log;
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", chatThreadJson(2));
    ThreadOf t(backend);
    const std::string type = body.startsWith('<') ? "text/html" : "application/json";
    // Registered after the fixture because one row replaces the contacts answer that the fixture
    // sets. The other path stays readable, so each row shows that one bad answer is enough to fail
    // the load and leave the list empty.
    backend.on("GET", path.toStdString(), FakeBackend::Reply{200, body.toStdString(), type});
    QVERIFY(t.open());
    QCOMPARE(t.state.error(), QString::fromLatin1(ScreenState::unreadableAnswerText));
    QVERIFY(t.state.messages().isEmpty());
    QTRY_COMPARE(log.countStartingWith("Uncaught async error: DataError"), 1);
  }

  void oneTypingSignalPerTwoSeconds() {
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", Json::array());
    ThreadOf t(backend);
    QVERIFY(t.open());
    // The test clock moves only when advanced, so the keystrokes fall at 0, 200, 400, 600 and 800
    // ms and the loop ends at 1000 ms. Only the one at 0 may signal. The next advance brings the
    // clock to exactly 2000 ms, where a signal is due again.
    for (const char *typed : {"H", "He", "Hel", "Hell", "Hello"}) {
      t.state.setDraft(typed);
      t.session.t.clock->advance(200ms);
    }
    QTRY_COMPARE(t.asked("POST", "/messages/u2/typing"), 1);
    t.session.t.clock->advance(1000ms);  // 2 s after the first signal
    t.state.setDraft("Hello!");
    QTRY_COMPARE(t.asked("POST", "/messages/u2/typing"), 2);
    // The comparison above passes as soon as the count reaches two; this wait gives a surplus
    // request time to arrive and be counted.
    QTest::qWait(50);
    QCOMPARE(t.asked("POST", "/messages/u2/typing"), 2);
  }

  void sendingTakesOneMessageAtATime() {
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", chatThreadJson(1));
    ThreadOf t(backend);
    QVERIFY(t.open());
    // blank: nothing goes and the spaces stay
    t.state.setDraft("   ");
    t.state.send();
    QCOMPARE(t.state.sending(), false);
    QCOMPARE(t.state.draft(), QStringLiteral("   "));
    Json stored = chatMessageJson("m9", "u1", "u2", "Cash is on its way");
    // The delayed reply holds the page in its sending state long enough to see the flag and to
    // call send() a second time, which must be ignored.
    backend.on("POST", "/messages", FakeBackend::json(200, {{"success", true}, {"data", stored}}, 150));
    t.state.setDraft("  Cash is on its way ");
    // Created after the first load, so that the load's own scroll is not counted with the one for
    // the sent message.
    QSignalSpy scrolled(&t.state, &ChatThreadScreenState::scrollToBottom);
    t.state.send();
    QVERIFY(t.state.sending());
    t.state.send();
    QTRY_VERIFY(!t.state.sending());
    QCOMPARE(t.asked("POST", "/messages"), 1);
    QCOMPARE(QString::fromStdString(backend.last("/messages").body), QStringLiteral(R"({"recipientId":"u2","body":"Cash is on its way"})"));
    QCOMPARE(t.state.messages().size(), 2);
    QCOMPARE(t.state.messages().last().id, QStringLiteral("m9"));
    QCOMPARE(t.state.draft(), QString());
    QCOMPARE(scrolled.count(), 1);
    // a refusal keeps the text
    backend.onJson("POST", "/messages", 200, {{"success", false}, {"message", "Recipient not found"}});
    t.state.setDraft("again");
    t.state.send();
    QTRY_VERIFY(!t.state.sending());
    QCOMPARE(t.state.draft(), QStringLiteral("again"));
    QCOMPARE(t.state.messages().size(), 2);
  }

  // Text typed while a message is on its way stays in the composer; only the text that went is
  // cleared.
  void typedWhileSending_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("nothing more") << "Cash is on its way"
                                  << "";
    QTest::newRow("only spaces more") << "  Cash is on its way "
                                      << "";
    // The sent text is taken off the front of the draft along with blanks next to it, and the rest
    // stays as typed. Here the first 18 characters match and ". Call me" is left; in the next row
    // the line break goes too, but the space at the end stays. A draft that does not begin with
    // the sent text is kept whole.
    QTest::newRow("the next message") << "Cash is on its way. Call me"
                                      << ". Call me";
    QTest::newRow("the next message after a blank") << "Cash is on its way\nCall me "
                                                    << "Call me ";
    QTest::newRow("another text") << "Call me"
                                  << "Call me";
    QTest::newRow("the sent text rewritten") << "Cash is in its way, call me"
                                             << "Cash is in its way, call me";
  }
  void typedWhileSending() {
    QFETCH(QString, typed);
    QFETCH(QString, left);
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", chatThreadJson(1));
    ThreadOf t(backend);
    QVERIFY(t.open());
    Json stored = chatMessageJson("m9", "u1", "u2", "Cash is on its way");
    backend.on("POST", "/messages", FakeBackend::json(200, {{"success", true}, {"data", stored}}, 150));
    t.state.setDraft("Cash is on its way");
    t.state.send();
    QVERIFY(t.state.sending());
    t.state.setDraft(typed);
    QTRY_VERIFY(!t.state.sending());
    QCOMPARE(t.state.messages().size(), 2);
    QCOMPARE(t.state.draft(), left);
  }

  // A list asked for before a send's or an edit's reply came back lacks what that reply brought:
  // when it lands later (a reload, or the first load still on its way) the message stays and the
  // edit holds; the lists asked for after the reply bring both.
  void olderListsNeverUndoASendOrAnEdit_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("duringFirstLoad");
    QTest::newRow("send") << false << false;
    QTest::newRow("send during the first load") << false << true;
    QTest::newRow("edit") << true << false;
  }
  void olderListsNeverUndoASendOrAnEdit() {
    QFETCH(bool, edit);
    QFETCH(bool, duringFirstLoad);
    const Json before = chatThreadJson(2);  // m001 is u1's own
    Json after = before;
    if (edit) {
      after[1]["body"] = "Float is fine";
      after[1]["editedAt"] = "2026-03-18T08:05:00Z";
    } else {
      after.push_back(chatMessageJson("m9", "u1", "u2", "Cash is on its way"));
    }
    std::atomic<bool> stored{false};
    FakeBackend backend;
    // every list is slow, and holds the change only when asked for after the server stored it
    backend.on("GET", "/messages/u2", [&](const FakeBackend::Request &) {
      // The list is chosen when the request arrives and delivered 300 ms later. With a reload due
      // after 40 ms, a list asked for before the change can thus land well after the reply that
      // brought it, which is the order this test is about.
      return FakeBackend::json(200, {{"success", true}, {"data", stored ? after : before}}, 300);
    });
    const Json reply = edit ? after[1] : after.back();
    auto store = [&](const FakeBackend::Request &) {
      // Set before the reply leaves, so a list asked for once the page has that reply is sure to
      // hold the change.
      stored = true;
      return FakeBackend::data(reply);
    };
    backend.on("POST", "/messages", store);
    backend.on("PUT", "/messages/edit/m001", store);
    ThreadOf t(backend, 40ms);
    auto shows = [&] {
      for (const auto &m : t.state.messages())
        if (edit ? m.id == "m001" && m.body == "Float is fine" : m.id == "m9") return true;
      return false;
    };
    // A final check alone would miss a message that vanished and came back with the next reload.
    // Noting the state at each change of the list lets the last check demand that no "-" follows
    // the first "shown".
    QStringList seen;  // whether the change showed, at each change of the list
    connect(&t.state, &ChatThreadScreenState::messagesChanged, this, [&] { seen << (shows() ? "shown" : "-"); });
    if (duringFirstLoad) {
      // Repeats the steps of the fixture's open() without its wait, because the send has to start
      // while the first load is still running.
      QVERIFY(t.session.ready());
      t.state.setContainer(&t.session.t.container);
      t.state.setUserId("u2");
      t.state.open();
      QVERIFY(t.state.loading());
    } else {
      QVERIFY(t.open());
    }
    if (edit) {
      t.state.startEdit("m001");
      t.state.setEditText("Float is fine");
      t.state.saveEdit();
    } else {
      t.state.setDraft("Cash is on its way");
      t.state.send();
    }
    QTRY_VERIFY(stored && shows());
    // the lists asked for before the reply land, then those asked for after it
    QTRY_VERIFY_WITH_TIMEOUT(!t.state.loading() && t.state.messages().size() == qsizetype(after.size()), 5000);
    // Longer than the 300 ms delay of a list, so one asked for just before this point has landed
    // too.
    QTest::qWait(400);
    QVERIFY(shows());
    QVERIFY2(!seen.mid(seen.indexOf("shown")).contains("-"), qPrintable(seen.join(' ')));
  }

  // A first load slower than the reloads after it never puts back the older list it brought.
  void slowFirstLoadKeepsTheNewerReload() {
    std::atomic<int> threadAsks{0};
    FakeBackend backend;
    backend.on("GET", "/messages/u2", [&threadAsks](const FakeBackend::Request &) {
      // The first request gets two messages after 800 ms and later ones get three at once. With a
      // 40 ms poll the newer list overtakes the first, which then arrives with less than the page
      // already shows.
      const bool first = threadAsks++ == 0;
      return FakeBackend::Reply{200, Json{{"success", true}, {"data", chatThreadJson(first ? 2 : 3)}}.dump(), "application/json",
                                first ? 800 : 0};
    });
    ThreadOf t(backend, 40ms);
    QStringList shown;  // the number of messages at each change
    connect(&t.state, &ChatThreadScreenState::messagesChanged, this, [&] { shown << QString::number(t.state.messages().size()); });
    QVERIFY(t.open());
    QCOMPARE(t.state.title(), QStringLiteral("Bol Akot Ring"));
    // Guards the test itself: without a second request during the first load there would be no
    // overtaking to check.
    QVERIFY(threadAsks >= 2);
    QVERIFY(shown.contains("3"));
    QVERIFY2(!shown.mid(shown.indexOf("3")).contains("2"), qPrintable(shown.join(' ')));
    QCOMPARE(t.state.messages().size(), 3);
  }

  // Only a reload that brings more messages marks read and scrolls.
  void reloadsMarkReadOnlyWhenTheThreadGrew() {
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", chatThreadJson(4));
    ThreadOf t(backend, 40ms);
    QVERIFY(t.open());
    QSignalSpy scrolled(&t.state, &ChatThreadScreenState::scrollToBottom);
    // Starting counts, taken after the first load. The test waits for three further reloads of the
    // same four messages and expects no more read marks; the fifth message then adds exactly one
    // mark and one scroll.
    const int reads = t.asked("PUT", "/messages/u2/read");
    const int reloads = t.asked("GET", "/messages/u2");
    QTRY_VERIFY(t.asked("GET", "/messages/u2") >= reloads + 3);
    QCOMPARE(t.asked("PUT", "/messages/u2/read"), reads);
    QCOMPARE(scrolled.count(), 0);
    backend.onData("GET", "/messages/u2", chatThreadJson(5));
    QTRY_COMPARE(t.state.messages().size(), 5);
    QTRY_COMPARE(t.asked("PUT", "/messages/u2/read"), reads + 1);
    QTRY_COMPARE(scrolled.count(), 1);
    // the typing poll follows the server, and a failed one keeps the flag
    backend.onData("GET", "/messages/u2/typing", {{"typing", true}});
    QTRY_VERIFY(t.state.otherTyping());
    backend.onJson("GET", "/messages/u2/typing", 500, {{"success", false}});
    QTest::qWait(150);
    QVERIFY(t.state.otherTyping());
  }

  void editingOwnTextMessages() {
    FakeBackend backend;
    Json thread = chatThreadJson(2);  // m000 from u2, m001 from u1
    Json picture = chatMessageJson("m002", "u1", "u2", "");
    picture["imagePath"] = "chat/a.png";
    thread.push_back(picture);
    backend.onData("GET", "/messages/u2", thread);
    ThreadOf t(backend);
    QVERIFY(t.open());
    // m000 was written by the other person and m002 is the user's own but has only a picture.
    // Neither may open the editor, and editingId stays empty.
    for (const char *id : {"m000", "m002"}) {
      t.state.startEdit(id);
      QCOMPARE(t.state.editingId(), QString());
    }
    t.state.startEdit("m001");
    QCOMPARE(t.state.editingId(), QStringLiteral("m001"));
    QCOMPARE(t.state.editText(), QStringLiteral("Message number 1 about the float at Juba Main"));
    t.state.setEditText("  ");
    t.state.saveEdit();
    // A blank edit must send nothing and leave the editor open. There is no event to wait for, so
    // a request sent by mistake gets 50 ms to show up.
    QTest::qWait(50);
    QCOMPARE(t.asked("PUT", "/messages/edit/m001"), 0);
    QCOMPARE(t.state.editingId(), QStringLiteral("m001"));
    Json edited = chatMessageJson("m001", "u1", "u2", "Float is fine");
    edited["editedAt"] = "2026-03-18T08:05:00Z";
    backend.onData("PUT", "/messages/edit/m001", edited);
    t.state.setEditText(" Float is fine ");
    t.state.saveEdit();
    QTRY_COMPARE(t.state.editingId(), QString());
    QCOMPARE(QString::fromStdString(backend.last("/messages/edit/m001").body), QStringLiteral(R"({"body":"Float is fine"})"));
    // The new text and the edited mark come from the server's reply, put in at the message's old
    // position. The picture in row 2 must keep its place, under both the row's id and its
    // bubble's.
    const ChatBubbleEntry bubble = bubbleAt(t.state, 1);
    QCOMPARE(bubble.body, QStringLiteral("Float is fine"));
    QVERIFY(bubble.edited);
    QCOMPARE(t.state.rows().at(2).toMap()["id"].toString(), QStringLiteral("m002"));
    QCOMPARE(bubbleAt(t.state, 2).id, QStringLiteral("m002"));
  }

  void bubbleTexts_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("duration");
    QTest::newRow("no time, no duration") << R"({"id":"a","senderId":"u2","recipientId":"u1","audioPath":"chat/v.m4a"})"
                                          << "—"
                                          << "0:00";
    // 65 seconds is one whole minute with 5 left over, and the seconds are padded to two digits:
    // "1:05". A message without a duration reads "0:00", and one without a time shows a dash.
    QTest::newRow("65 s") << R"({"id":"a","senderId":"u2","recipientId":"u1","audioPath":"chat/v.m4a","audioDuration":65})"
                          << "—"
                          << "1:05";
  }
  void bubbleTexts() {
    QFETCH(QString, json);
    QFETCH(QString, time);
    QFETCH(QString, duration);
    ChatThreadScreenState state;
    TestContainer t;
    state.setContainer(&t.container);
    // Calls the conversion directly, with no page opened. The second argument is the reader: u2
    // sent the message and u1 reads it, so it is neither the reader's own nor editable.
    const ChatBubbleEntry b = state.bubbleOf(ChatMessage::fromJson(Json::parse(json.toStdString())), "u1");
    QCOMPARE(b.time, time);
    QCOMPARE(b.duration, duration);
    QVERIFY(!b.mine);
    QVERIFY(b.hasAudio);
    QVERIFY(!b.editable);
  }

  // Hold, release: under a second nothing is sent and the file goes; a release and a "Send"
  // together send once; a sent recording leaves no file behind.
  void recordings() {
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", Json::array());
    Json voice = chatMessageJson("v1", "u1", "u2", "");
    voice["audioPath"] = "chat/voice.m4a";
    voice["audioDuration"] = 2;
    backend.onData("POST", "/messages/audio", voice);
    ThreadOf t(backend);
    QVERIFY(t.open());

    QSignalSpy recordingTurns(&t.state, &ChatThreadScreenState::recordingChanged);
    t.state.startRecording();
    t.state.finishRecording(true);  // released before the check answered: nothing
    // Waits for the start to complete. The release just before came too early to have anything to
    // stop, and it must not cancel the recording that is still starting.
    QVERIFY(recordingTurns.wait());
    QVERIFY(t.state.recording());
    t.state.finishRecording(true);  // before the first tick: under a second
    QTRY_VERIFY(!t.state.recording());
    QVERIFY(!QFile::exists(t.media->mic.lastPath));
    QCOMPARE(t.asked("POST", "/messages/audio"), 0);

    t.state.startRecording();
    QTRY_VERIFY(t.state.recording());
    QTRY_VERIFY(t.state.recordedSeconds() >= 2);
    t.state.finishRecording(true);
    t.state.finishRecording(true);
    QTRY_VERIFY(!t.state.sending() && !t.state.recording());
    QTest::qWait(50);
    QCOMPARE(t.asked("POST", "/messages/audio"), 1);
    // One stop for the recording that was too short and one for the sent one. The second
    // finishRecording(true) therefore neither stopped the recorder again nor sent the file twice.
    QCOMPARE(t.media->mic.stops, 2);
    QVERIFY(!QFile::exists(t.media->mic.lastPath));
    QCOMPARE(t.state.messages().size(), 1);

    // "Discard" sends nothing and deletes the file
    t.state.startRecording();
    QTRY_VERIFY(t.state.recordedSeconds() >= 2);
    t.state.finishRecording(false);
    QTRY_VERIFY(!t.state.recording());
    QVERIFY(!QFile::exists(t.media->mic.lastPath));
    QCOMPARE(t.asked("POST", "/messages/audio"), 1);

    // refused microphone: a word, no recording
    t.media->mic.allowed = false;
    t.state.startRecording();
    QTest::qWait(80);
    QVERIFY(!t.state.recording());
  }

  // A sent voice message leaves no file behind, whatever became of its upload: nothing retries it.
  void recordingFileGoesWhateverTheUpload_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closeDuringUpload");
    QTest::newRow("stored") << "stored" << false;
    QTest::newRow("refused") << "refused" << false;
    QTest::newRow("unreadable answer") << "unreadable" << false;
    QTest::newRow("page closed during the upload") << "stored" << true;
  }
  void recordingFileGoesWhateverTheUpload() {
    QFETCH(QString, answer);
    QFETCH(bool, closeDuringUpload);
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", Json::array());
    Json voice = chatMessageJson("v1", "u1", "u2", "");
    voice["audioPath"] = "chat/voice.m4a";
    // The three outcomes of an upload: a refusal with a message, a success whose data is a string
    // where a message belongs, and a stored message.
    const Json body = answer == "refused"      ? Json{{"success", false}, {"message", "Recipient not found"}}
                      : answer == "unreadable" ? Json{{"success", true}, {"data", "voice"}}
                                               : Json{{"success", true}, {"data", voice}};
    backend.on("POST", "/messages/audio", FakeBackend::json(200, body, 300));
    ThreadOf t(backend);
    QVERIFY(t.open());
    t.state.startRecording();
    QTRY_VERIFY(t.state.recordedSeconds() >= 1);
    // The path is noted while the recording runs, so the file can be followed after the upload and
    // after the page is gone.
    const QString path = t.media->mic.lastPath;
    t.state.finishRecording(true);
    QTRY_COMPARE(t.asked("POST", "/messages/audio"), 1);
    // The delayed answer keeps the upload under way here: the file must still exist while it is
    // being sent and go only afterwards.
    QVERIFY(QFile::exists(path));
    if (closeDuringUpload) t.page.reset();
    QTRY_VERIFY(!QFile::exists(path));
    // Read only when the page is still open, since state refers to an object that page.reset() has
    // destroyed.
    if (!closeDuringUpload) QTRY_VERIFY(!t.state.sending());
  }

  // Closing the page while recording, or while the recorder starts: the recorder lets go of the
  // file before it is removed (an open file cannot be deleted on Windows), and nothing is sent.
  void closingWhileRecordingLeavesNoFile_data() {
    QTest::addColumn<bool>("whileStarting");
    QTest::newRow("recording") << false;
    QTest::newRow("the recorder starting") << true;
  }
  void closingWhileRecordingLeavesNoFile() {
    QFETCH(bool, whileStarting);
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", Json::array());
    ThreadOf t(backend);
    QVERIFY(t.open());
    // The slow start opens a gap in which the recorder already has its file but the page does not
    // yet report a recording. The wait below looks at lastPath in this case, because waiting for
    // recording() would let the gap pass.
    if (whileStarting) t.media->mic.startDelayMs = 200;
    t.state.startRecording();
    if (whileStarting)
      QTRY_VERIFY(!t.media->mic.lastPath.isEmpty());
    else
      QTRY_VERIFY(t.state.recording());
    const QString path = t.media->mic.lastPath;
    QVERIFY(QFile::exists(path));
    t.page.reset();
    // Checked at once, without retrying: letting go of the file has to happen while the page is
    // being destroyed. The removal itself may follow a little later, so that check waits.
    QVERIFY(t.media->mic.releasedWithFile);
    QTRY_VERIFY(!QFile::exists(path));
    QTest::qWait(50);
    QCOMPARE(t.asked("POST", "/messages/audio"), 0);
  }

  void recordingStopsItselfAtTheLimit() {
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", Json::array());
    backend.onData("POST", "/messages/audio", chatMessageJson("v1", "u1", "u2", ""));
    // At 5 ms a tick, the 45 seconds of the limit pass in about 225 ms. Nothing calls
    // finishRecording() here, so the upload and its duration of 45 can only come from the
    // recording ending itself.
    ThreadOf t(backend, 1h, 5ms);
    QVERIFY(t.open());
    t.state.startRecording();
    QTRY_VERIFY(t.state.recording());
    QTRY_COMPARE_WITH_TIMEOUT(t.asked("POST", "/messages/audio"), 1, 30000);
    QCOMPARE(backend.last("/messages/audio").parts.find("durationSeconds")->second.content, std::string("45"));
  }

  void imagesAndPlayback() {
    FakeBackend backend;
    Json voice = chatMessageJson("v1", "u2", "u1", "");
    // The space is deliberate: the backend is asked for the plain path, while the address given to
    // the player must carry it as %20.
    voice["audioPath"] = "chat/v 1.m4a";
    backend.onData("GET", "/messages/u2", Json::array({voice}));
    backend.on("GET", "/uploads/chat/v 1.m4a", FakeBackend::Reply{200, "sound", "audio/mp4"});
    Json picture = chatMessageJson("i1", "u1", "u2", "");
    picture["imagePath"] = "chat/p.png";
    backend.onData("POST", "/messages/image", picture);
    ThreadOf t(backend);
    QVERIFY(t.open());
    QTemporaryDir dir;
    const QString file = dir.filePath("p.png");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("png");
    // Closing writes the buffered bytes out, so the upload finds a complete file on disk.
    f.close();
    // dismissed: nothing
    t.state.pickAndSendImage();
    QTest::qWait(30);
    QCOMPARE(t.asked("POST", "/messages/image"), 0);
    t.picker->next = file;
    t.state.pickAndSendImage();
    QTRY_COMPARE(t.state.messages().size(), 2);
    QVERIFY(bubbleAt(t.state, 1).imageUrl.endsWith("/uploads/chat/p.png"));

    t.state.togglePlayback("v1");
    QTRY_COMPARE(t.state.playingId(), QStringLiteral("v1"));
    t.state.togglePlayback("v1");
    QTRY_COMPARE(t.state.playingId(), QString());
    t.state.togglePlayback("v1");
    QTRY_COMPARE(t.state.playingId(), QStringLiteral("v1"));
    t.state.togglePlayback("i1");  // no sound: nothing
    QTest::qWait(20);
    // Three entries for three effective taps: the address, "pause", and the start after it. The
    // tap on the picture i1 adds none.
    QCOMPARE(t.media->played.size(), 3);
    QVERIFY(t.media->played[0].endsWith("/uploads/chat/v%201.m4a"));
    QCOMPARE(t.media->played[1], QStringLiteral("pause"));
    // The end of the sound clears playingId within this call, so the next line compares without
    // waiting.
    t.media->lastPlayer->finish();
    QCOMPARE(t.state.playingId(), QString());
  }

  // A stored path that cannot address a file shows the broken image and leaves the thread usable.
  void anUnusableImagePathLoads() {
    FakeBackend backend;
    Json picture = chatMessageJson("i1", "u2", "u1", "");
    // The first ".." cancels "chat" and the second climbs above the folder that stored paths start
    // from, so no address is built. The text message after it must still get its row.
    picture["imagePath"] = "chat/../..";
    backend.onData("GET", "/messages/u2", Json::array({picture, chatMessageJson("m2", "u2", "u1", "hello")}));
    ThreadOf t(backend);
    QVERIFY(t.open());
    QVERIFY(!t.state.hasError());
    QCOMPARE(t.state.rows().size(), 2);
    QCOMPARE(bubbleAt(t.state, 0).imageUrl, QString());
  }
};

// Starts a core application without a GUI, which is enough because the tests work on state objects
// and signals and create no window.
QTEST_GUILESS_MAIN(TestChatThread)
#include "tst_chat_thread.moc"
