#include "app/session_wiring.h"
#include "core/auth/auth_notifier.h"
#include "core/notifications/alert_sound.h"
#include "core/notifications/arrival_poller.h"
#include "fake_backend.h"
#include "log_capture.h"
#include "stored_session.h"
#include "test_container.h"

#include <QtTest>

#include <deque>
#include <mutex>

namespace {
using namespace std::chrono_literals;

struct CountingSound : AlertSound {
  int plays = 0;
  void play() override { ++plays; }
};

Json user(const char *role) { return {{"id", "u1"}, {"name", "Ann"}, {"email", "ann@x"}, {"role", role}}; }

// A signed-in manager whose "/transactions" answers follow a script: each request takes the next
// answer ("a,b" lists those ids, "!" fails), the last one repeating.
struct Arrivals {
  // the script outlives the server, whose threads read it until the server stops
  std::mutex lock;
  std::deque<QString> script;
  int firstDelayMs = 0;
  FakeBackend backend;
  std::unique_ptr<TestContainer> t;
  CountingSound *sound = nullptr;

  explicit Arrivals(std::chrono::milliseconds poll = 60ms, const char *role = "MANAGER") {
    Timing timing;
    timing.splashDelay = 1ms;
    timing.arrivalPoll = poll;
    timing.unreadPoll = 1h;
    t = std::make_unique<TestContainer>(backend.serverBase(), timing);
    auto s = std::make_unique<CountingSound>();
    sound = s.get();
    t->container.override(alertSoundProvider, std::unique_ptr<AlertSound>(std::move(s)));
    backend.onData("POST", "/auth/login", {{"token", "tok"}, {"user", user(role)}});
    backend.onData("GET", "/auth/me", user(role));
    backend.on("GET", "/transactions", [this](const FakeBackend::Request &) { return next(); });
  }

  FakeBackend::Reply next() {
    std::lock_guard<std::mutex> g(lock);
    const QString answer = script.empty() ? QString() : script.front();
    if (script.size() > 1) script.pop_front();
    const int delay = std::exchange(firstDelayMs, 0);
    if (answer == "!") return FakeBackend::json(500, {{"success", false}, {"message", "down"}}, delay);
    Json list = Json::array();
    for (const QString &id : answer.split(',', Qt::SkipEmptyParts))
      list.push_back({{"id", id.toStdString()}, {"txId", "TX-" + id.toStdString()}, {"status", "SENT"}});
    return FakeBackend::json(200, {{"success", true}, {"data", {{"transactions", list}, {"pages", 1}}}}, delay);
  }
  void setScript(const QStringList &answers) {
    std::lock_guard<std::mutex> g(lock);
    script.assign(answers.begin(), answers.end());
  }
  int polls() {
    int n = 0;
    for (const auto &r : backend.requests()) n += r.path == "/transactions";
    return n;
  }

  ProviderContainer &c() { return t->container; }
  AuthNotifier &auth() {
    if (!c().exists(authProvider)) wireSessionFollowers(c());
    return c().read(authProvider);
  }
  void signIn() {
    QTRY_VERIFY(auth().state().status != AuthStatus::unknown);
    run(auth().login("ann@x", "pw", "business"));
    QVERIFY(auth().state().signedIn());
  }
  void signOut() { run(auth().logout()); }
};
}  // namespace

class TestArrivalPoller : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Answers of one session in order, and how often the alert sounds.
  void sounds_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("sounds");
    QTest::newRow("the first answer only records") << QStringList{"a,b,c,d"} << 0;
    QTest::newRow("the same three again") << QStringList{"a,b,c", "a,b,c", "c,b,a"} << 0;
    QTest::newRow("a fourth arrives") << QStringList{"a,b,c", "a,b,c", "a,b,c,d"} << 1;
    QTest::newRow("two new in one answer") << QStringList{"a", "a,b,c"} << 1;
    QTest::newRow("one leaves as another enters") << QStringList{"a,b", "b,c"} << 1;
    QTest::newRow("one that leaves and returns") << QStringList{"a", "a,b", "a", "a,b"} << 2;
    QTest::newRow("gone ones do not sound") << QStringList{"a,b,c", "a", ""} << 0;
    QTest::newRow("a failure keeps what was known") << QStringList{"a,b", "!", "a,b"} << 0;
    QTest::newRow("after a failure the next answer compares") << QStringList{"a,b", "!", "a,b,c"} << 1;
    QTest::newRow("a failed first poll primes nothing") << QStringList{"!", "a,b", "a,b"} << 0;
  }
  void sounds() {
    QFETCH(QStringList, answers);
    QFETCH(int, sounds);
    // Polls run on a timer, so a slow answer can be overtaken and dropped as stale; a long
    // interval keeps the answers in script order on a busy machine.
    Arrivals a(250ms);
    a.setScript(answers);
    a.signIn();
    // every scripted answer served, and one more after the last
    QTRY_VERIFY(a.polls() >= int(answers.size()) + 2);
    QCOMPARE(a.sound->plays, sounds);
    QCOMPARE(QString::fromStdString(a.backend.requests().back().target),
             QStringLiteral("/api/transactions?page=1&limit=50&view=receiving&status=SENT"));
  }

  // Only the roles whose menu has the receiving list are polled; the server refuses the others.
  void onlyRolesThatReceiveArePolled_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("polled");
    QTest::newRow("admin") << "ADMIN" << true;
    QTest::newRow("manager") << "MANAGER" << true;
    QTest::newRow("agent") << "AGENT" << true;
    QTest::newRow("shop") << "COMPANY" << false;
    QTest::newRow("platform administrator") << "SUPER_ADMIN" << false;
  }
  void onlyRolesThatReceiveArePolled() {
    QFETCH(QString, role);
    QFETCH(bool, polled);
    const QByteArray r = role.toLatin1();
    Arrivals a(20ms, r.constData());
    a.setScript({"a"});
    a.signIn();
    if (polled) {
      QTRY_VERIFY(a.polls() >= 2);
    } else {
      QTest::qWait(150);
      QCOMPARE(a.polls(), 0);
    }
  }

  void failuresAreLoggedAndPollingGoesOn() {
    LogCapture log;
    Arrivals a;
    a.setScript({"!"});
    a.signIn();
    QTRY_VERIFY(a.polls() >= 3);
    QTRY_VERIFY(log.countStartingWith("Arrival poll failed: ") >= 2);
    QVERIFY(log.messages().filter("Arrival poll failed: ").first().contains("down"));
    QCOMPARE(a.sound->plays, 0);
  }

  void signingInAgainStartsAfresh() {
    Arrivals a;
    a.setScript({"a,b"});
    a.signIn();
    QTRY_VERIFY(a.polls() >= 2);
    a.signOut();
    QVERIFY(!a.c().read(arrivalPollerProvider).polling());
    const int before = a.polls();
    QTest::qWait(150);
    QCOMPARE(a.polls(), before);  // no polling while signed out
    // transfers arrived meanwhile: the first poll of the new session only records them
    a.setScript({"a,b,c,d"});
    a.signIn();
    QTRY_VERIFY(a.polls() >= before + 3);
    QCOMPARE(a.sound->plays, 0);
  }

  void anAnswerAfterSignOutIsDropped() {
    Arrivals a;
    a.firstDelayMs = 300;
    a.setScript({"a,b", "a,b,c"});
    a.signIn();
    QTRY_COMPARE(a.polls(), 1);  // the slow one is on its way
    a.signOut();
    a.signIn();
    // the new session sees a,b,c throughout; the old a,b must neither prime it nor replace what it knows
    QTest::qWait(500);
    QTRY_VERIFY(a.polls() >= 6);
    QCOMPARE(a.sound->plays, 0);
  }

  void aLockedSessionIsNotPolled() {
    Arrivals a;
    storeSession(*a.t, "tok");
    a.t->store->values.insert("kelda_biometric_enabled", "1");
    a.setScript({"a"});
    QTRY_COMPARE(a.auth().state().status, AuthStatus::locked);
    QVERIFY(a.c().read(arrivalPollerProvider).polling());
    QTest::qWait(250);
    QCOMPARE(a.polls(), 0);
    a.setScript({"a,b", "a,b", "a,b,c"});
    a.auth().unlockWithBiometric();
    // polls overlap on a slow machine and an overtaken answer is dropped, so wait for the sound and
    // then for a few more answers of a,b,c: the first answer after unlocking only recorded a,b
    QTRY_VERIFY(a.polls() >= 4);
    QTRY_COMPARE(a.sound->plays, 1);
    const int seen = a.polls();
    QTRY_VERIFY(a.polls() >= seen + 3);
    QCOMPARE(a.sound->plays, 1);
  }
};

QTEST_GUILESS_MAIN(TestArrivalPoller)
#include "tst_arrival_poller.moc"
