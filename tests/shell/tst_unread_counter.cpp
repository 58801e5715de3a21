#include "app/session_wiring.h"
#include "core/auth/auth_notifier.h"
#include "fake_backend.h"
#include "features/chat/chat_repository.h"
#include "features/chat/unread_chat_notifier.h"
#include "stored_session.h"
#include "test_container.h"

#include <QtTest>

namespace {
using namespace std::chrono_literals;

struct Counter {
  FakeBackend backend;
  std::unique_ptr<TestContainer> t;
  Counter() {
    Timing timing;
    timing.splashDelay = 20ms;
    timing.unreadPoll = 40ms;
    t = std::make_unique<TestContainer>(backend.serverBase(), timing);
  }
  AuthNotifier &auth() {
    if (!t->container.exists(authProvider)) wireSessionFollowers(t->container);
    return t->container.read(authProvider);
  }
  UnreadChatNotifier &counter() {
    auth();
    return t->container.read(unreadChatCountProvider);
  }
  int polls() const {
    int n = 0;
    for (const auto &r : backend.requests()) n += r.path == "/messages/unread-count";
    return n;
  }
  void replyCount(const Json &data) { backend.onData("GET", "/messages/unread-count", data); }
  void session(const QString &status) {
    if (status != "out") {
      storeSession(*t, "tok");
      backend.onData("GET", "/auth/me", {{"id", "u1"}, {"name", "A"}, {"email", "a@x"}});
    }
    if (status == "locked") t->store->values.insert("kelda_biometric_enabled", "1");
    auth();
    QTRY_COMPARE(authStatusName(auth().state().status), status == "out"      ? QStringLiteral("unauthenticated")
                                                        : status == "locked" ? QStringLiteral("locked")
                                                                             : QStringLiteral("authenticated"));
  }
};
}  // namespace

class TestUnreadCounter : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void readings_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("count");  // -1 = the reply cannot be read
    QTest::newRow("whole") << R"({"count":12})" << 12;
    QTest::newRow("cut") << R"({"count":2.7})" << 2;
    QTest::newRow("absent") << R"({})" << 0;
    QTest::newRow("null") << R"({"count":null})" << 0;
    QTest::newRow("text") << R"({"count":"3"})" << -1;
    QTest::newRow("not an object") << R"([1])" << -1;
  }
  void readings() {
    QFETCH(QString, data);
    QFETCH(int, count);
    const Json d = Json::parse(data.toStdString());
    if (count < 0)
      QVERIFY_THROWS_EXCEPTION(std::exception, ChatRepository::readUnreadCount(d));
    else
      QCOMPARE(ChatRepository::readUnreadCount(d), count);
  }

  void pollsOnlyWhileSignedIn_data() {
    QTest::addColumn<QString>("status");
    QTest::newRow("signed out") << "out";
    QTest::newRow("locked") << "locked";
    QTest::newRow("signed in") << "in";
  }
  void pollsOnlyWhileSignedIn() {
    QFETCH(QString, status);
    Counter c;
    c.replyCount({{"count", 4}});
    c.session(status);
    QCOMPARE(c.counter().count(), 0);  // until the first answer
    if (status == "in") {
      QTRY_COMPARE(c.counter().count(), 4);
      QTRY_VERIFY(c.polls() >= 3);  // at once, then on every tick
    } else {
      QTest::qWait(200);
      QCOMPARE(c.polls(), 0);
      QCOMPARE(c.counter().count(), 0);
    }
  }

  void keepsItsCountOnFailure() {
    Counter c;
    c.replyCount({{"count", 5}});
    c.session("in");
    QTRY_COMPARE(c.counter().count(), 5);
    for (const auto &failure : {FakeBackend::json(500, {{"success", false}}), FakeBackend::data({{"count", "x"}}),
                                FakeBackend::json(200, {{"success", false}, {"message", "no"}})}) {
      c.backend.on("GET", "/messages/unread-count", failure);
      const int before = c.polls();
      QTRY_VERIFY(c.polls() >= before + 2);
      QCOMPARE(c.counter().count(), 5);
    }
    c.replyCount(Json::object());
    QTRY_COMPARE(c.counter().count(), 0);
  }

  void startsAtZeroForTheNextUser() {
    Counter c;
    c.replyCount({{"count", 5}});
    c.session("in");
    QTRY_COMPARE(c.counter().count(), 5);
    run(c.auth().logout());
    QVERIFY(!c.t->container.exists(unreadChatCountProvider));
    c.replyCount({{"count", 3}});
    c.backend.onData("POST", "/auth/login", {{"token", "t2"}, {"user", {{"id", "u2"}, {"name", "B"}, {"email", "b@x"}}}});
    run(c.auth().login("b@x", "pw", "business"));
    UnreadChatNotifier &fresh = c.counter();
    QCOMPARE(fresh.count(), 0);
    QTRY_COMPARE(fresh.count(), 3);
  }
};

QTEST_GUILESS_MAIN(TestUnreadCounter)
#include "tst_unread_counter.moc"
