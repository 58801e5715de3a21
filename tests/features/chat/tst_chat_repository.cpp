/*
 * Calls ChatRepository against a fake server and checks both directions: the requests it sends and
 * how replies become values or exceptions. Most tests register a reply, run one call to its end
 * with run(), and then read the request back from the server's last(). Since run() passes on what
 * the call throws, a bare run() also checks that nothing was thrown. Refusals by the server arrive
 * as ApiException, and replies of the wrong shape as DataError.
 */
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/chat/chat_repository.h"
#include "test_container.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using ChatCall = std::function<QCoro::Task<>(ChatRepository &)>;

// Gives calls with different result types the one Task<> type that ChatCall needs. The task is
// taken by value so that it lives in this coroutine's frame until it ends, and its exceptions
// still pass through.
template <class T> QCoro::Task<> dropResult(QCoro::Task<T> task) { co_await task; }

// A message with just enough fields to be read; the send, edit and upload tests share it, as they
// look mainly at the request.
const char *kMessage = R"({"success":true,"data":{"id":"m1","senderId":"u1","recipientId":"u2","body":"hi"}})";

}  // namespace

// Test data columns store their values through Qt's meta-type system, which has to know the
// function type.
Q_DECLARE_METATYPE(ChatCall)

class TestChatRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Method, raw target and exact body bytes of every JSON operation; "-" is no body at all.
  void requests_data() {
    QTest::addColumn<ChatCall>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("reply");
    const QString list = R"({"success":true,"data":[]})";
    QTest::newRow("contacts") << ChatCall([](ChatRepository &r) { return dropResult(r.listContacts()); }) << "GET"
                              << "/api/messages/contacts"
                              << "-" << list;
    // The space becomes %20 and the slash %2F. A bare slash would split the id in two and address
    // another path.
    QTest::newRow("thread, id kept in one segment") << ChatCall([](ChatRepository &r) { return dropResult(r.getThread("u 2/x")); }) << "GET"
                                                    << "/api/messages/u%202%2Fx"
                                                    << "-" << list;
    // markRead and sendTyping already return a Task<> and need no dropResult.
    QTest::newRow("mark read") << ChatCall([](ChatRepository &r) { return r.markRead("u2"); }) << "PUT"
                               << "/api/messages/u2/read"
                               << "-"
                               << R"({"success":true})";
    // The body is compared as text, so the order of the keys and the escaping of the quotes are
    // part of what is checked.
    QTest::newRow("send") << ChatCall([](ChatRepository &r) { return dropResult(r.sendMessage("u2", "Hello \"you\"")); }) << "POST"
                          << "/api/messages"
                          << "{\"recipientId\":\"u2\",\"body\":\"Hello \\\"you\\\"\"}" << kMessage;
    QTest::newRow("edit") << ChatCall([](ChatRepository &r) { return dropResult(r.editMessage("m1", "fixed")); }) << "PUT"
                          << "/api/messages/edit/m1"
                          << R"({"body":"fixed"})" << kMessage;
    QTest::newRow("typing signal") << ChatCall([](ChatRepository &r) { return r.sendTyping("u2"); }) << "POST"
                                   << "/api/messages/u2/typing"
                                   << "-"
                                   << R"({"success":true})";
    QTest::newRow("is typing") << ChatCall([](ChatRepository &r) { return dropResult(r.isTyping("u2")); }) << "GET"
                               << "/api/messages/u2/typing"
                               << "-"
                               << R"({"success":true,"data":{"typing":true}})";
  }
  void requests() {
    QFETCH(ChatCall, call);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, body);
    QFETCH(QString, reply);
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    // The fake server is given the decoded path without "/api": "/api/messages/u%202%2Fx" becomes
    // "/messages/u 2/x". The encoded form is compared afterwards through the raw target.
    const std::string path = QUrl::fromPercentEncoding(target.mid(4).toLatin1()).toStdString();
    backend.on(method.toStdString(), path, FakeBackend::Reply{200, reply.toStdString()});
    run(call(t.container.read(chatRepositoryProvider)));
    const auto r = backend.last();
    QCOMPARE(QString::fromStdString(r.method), method);
    QCOMPARE(QString::fromStdString(r.target), target);
    if (body == "-") {
      QVERIFY(r.body.empty());
    } else {
      QCOMPARE(QString::fromStdString(r.body), body);
      QCOMPARE(QString::fromStdString(r.header("Content-Type")), QStringLiteral("application/json"));
    }
  }

  void typingReadings_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("typing");  // -1 = the reply cannot be read
    QTest::newRow("true") << R"({"typing":true})" << 1;
    // A missing field and a null both read as not typing; only a value of another type, such as
    // the text below, is an error.
    QTest::newRow("absent") << R"({})" << 0;
    QTest::newRow("null") << R"({"typing":null})" << 0;
    QTest::newRow("text") << R"({"typing":"yes"})" << -1;
  }
  void typingReadings() {
    QFETCH(QString, data);
    QFETCH(int, typing);
    const Json d = Json::parse(data.toStdString());
    // readTyping is static and works on the data alone, so this test needs no server.
    if (typing < 0)
      QVERIFY_THROWS_EXCEPTION(DataError, ChatRepository::readTyping(d));
    else
      QCOMPARE(ChatRepository::readTyping(d), typing == 1);
  }

  void readsThreadsAndContactsInOrder() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    // Neither list is in id order, so any sorting by the repository would show. Fields such as
    // audio_path are in snake case here, while other fixtures use camel case, and both spellings
    // have to be read.
    backend.onData("GET", "/messages/u2",
                   Json::parse(R"([{"id":"b","senderId":"u2","recipientId":"u1","audio_path":"chat/v.m4a","audio_duration":4.9},
                                                           {"id":"a","senderId":"u1","recipientId":"u2","body":"x"}])"));
    backend.onData("GET", "/messages/contacts", Json::parse(R"([{"id":"c2","name":"Z"},{"id":"c1","name":"A","unread_count":3}])"));
    auto &repo = t.container.read(chatRepositoryProvider);
    const auto thread = run(repo.getThread("u2"));
    QCOMPARE(thread.size(), 2);
    QCOMPARE(thread[0].id, QStringLiteral("b"));
    // 4.9 seconds is cut to 4, not rounded to 5.
    QCOMPARE(thread[0].audioDuration, std::optional<int>(4));
    const auto contacts = run(repo.listContacts());
    QCOMPARE(contacts.size(), 2);
    QCOMPARE(contacts[1].unreadCount, 3);
    // The contact came without a role and gets this default.
    QCOMPARE(contacts[0].role, QStringLiteral("AGENT"));
    // a thread that is not a list is not the server's refusal
    backend.onData("GET", "/messages/u3", Json::object());
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.getThread("u3")));
  }

  void uploads() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    QTemporaryDir dir;
    const QString voice = dir.filePath("voice-1765870000000.m4a"), photo = dir.filePath("queue at Wau.png");
    for (const QString &p : {voice, photo}) {
      QFile f(p);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // Each file contains its own path, so sending the wrong file would change the bytes checked
      // below.
      f.write("bytes of " + p.toUtf8());
    }
    backend.on("POST", "/messages/audio", FakeBackend::Reply{200, kMessage});
    backend.on("POST", "/messages/image", FakeBackend::Reply{200, kMessage});
    auto &repo = t.container.read(chatRepositoryProvider);
    QCOMPARE(run(repo.sendAudio("u2", voice, 7)).id, QStringLiteral("m1"));
    auto r = backend.last();
    QCOMPARE(r.parts.find("recipientId")->second.content, std::string("u2"));
    QCOMPARE(r.parts.find("durationSeconds")->second.content, std::string("7"));
    // The recording's own name, with its number, is replaced by a fixed one, whereas a photo keeps
    // its file name, spaces included.
    QCOMPARE(r.parts.find("audio")->second.filename, std::string("voice-message.m4a"));
    QCOMPARE(QByteArray::fromStdString(r.parts.find("audio")->second.content), "bytes of " + voice.toUtf8());

    run(repo.sendImage("u2", photo));
    r = backend.last();
    QCOMPARE(r.parts.find("image")->second.filename, std::string("queue at Wau.png"));
    QCOMPARE(r.parts.find("recipientId")->second.content, std::string("u2"));
    // Just the picture and the recipient: the duration part belongs to voice messages only.
    QCOMPARE(r.parts.size(), size_t(2));
  }

  void refusalsAndTheTypingSignal() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(chatRepositoryProvider);
    // The HTTP status is 200, so the refusal has to be recognised by the success flag in the body.
    backend.onJson("PUT", "/messages/u2/read", 200, {{"success", false}, {"message", "Conversation not found"}});
    // Caught by hand instead of with the throwing macro, because the message inside the exception
    // is checked too. QFAIL is reached only if nothing was thrown.
    try {
      run(repo.markRead("u2"));
      QFAIL("marking read must fail");
    } catch (const ApiException &e) {
      QCOMPARE(e.message, QStringLiteral("Conversation not found"));
    }
    // the typing signal never fails, and a 401 still signs the user out
    int unauthorized = 0;
    t.api().onUnauthorized = [&] { ++unauthorized; };
    backend.onJson("POST", "/messages/u2/typing", 500, {{"success", false}, {"message", "boom"}});
    run(repo.sendTyping("u2"));
    backend.onJson("POST", "/messages/u2/typing", 401, {{"success", false}});
    run(repo.sendTyping("u2"));
    // Only the 401 reaches the callback; the 500 before it must not count as being signed out.
    QCOMPARE(unauthorized, 1);
    TestContainer away;  // nothing listens there
    run(away.container.read(chatRepositoryProvider).sendTyping("u2"));
    // A lone dot in a path means the current level, so "/messages/./typing" would collapse to
    // "/messages/typing". The call still has to end without an exception.
    run(repo.sendTyping("."));  // an id that cannot be a path segment
  }
};

// No window is needed here, but the coroutines and the network do need the event loop of a core
// application.
QTEST_GUILESS_MAIN(TestChatRepository)
#include "tst_chat_repository.moc"
