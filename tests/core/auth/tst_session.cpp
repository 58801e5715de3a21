/*
 * Drives the sign-in state from start to sign-out against a fake server, an in-memory key store
 * and a clock the tests move by hand. A test builds a Session, seeds the store and the server's
 * replies, and then asks for the notifier or its status; that first request starts the restore, so
 * whatever the restore reads must be in place before it. Results are read from the notifier's
 * state, the store's values and log, the arrival poller and the requests the server received. A
 * restart of the client is played by copying the stored values into a second Session.
 */
#include "app/client_start.h"
#include "app/session_wiring.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/biometric_service.h"
#include "core/auth/session_activity.h"
#include "core/notifications/arrival_poller.h"
#include "core/screen/snack_bar_service.h"
#include "fake_backend.h"
#include "fake_clipboard.h"
#include "features/chat/unread_chat_notifier.h"
#include "stored_session.h"
#include "test_container.h"

#include <qcoro/qcorotimer.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

namespace {
using namespace std::chrono_literals;

// The in-memory store, optionally slow to remove, as the real keychain is.
class SlowKeyStore : public MemoryKeyStore {
public:
  // Zero skips the wait altogether. A longer delay holds a sign-out open midway, so that other
  // replies can arrive while it is still running.
  std::chrono::milliseconds removeDelay{0};
  // The key is taken by value because the coroutine uses it again after the wait, when a reference
  // could be dangling. The base class removes and logs the entry only once the delay is over.
  QCoro::Task<> remove(QString key) override {
    if (removeDelay.count()) co_await QCoro::sleepFor(removeDelay);
    co_await MemoryKeyStore::remove(key);
  }
};

// The role is MANAGER unless a test replaces it, and the role decides the idle limit.
Json userJson(const char *id, const char *name = "Ann", bool mustSetPin = false) {
  return {{"id", id}, {"name", name}, {"email", std::string(id) + "@x"}, {"role", "MANAGER"}, {"mustSetPin", mustSetPin}};
}

// What a sign-out removes from the store, in order.
const QStringList idleSignOutRemoves{"remove kelda_token", "remove kelda_user_cache", "remove kelda_biometric_enabled",
                                     "remove kelda_txn_pin_u1", "remove kelda_last_activity"};

// Lets a test start several requests without waiting for each. The task is moved into this
// coroutine, and the counter rises on success and on failure alike, so the caller waits for the
// count and not for results. The int must outlive the coroutine.
QCoro::Task<> swallow(QCoro::Task<Json> task, int *done) {
  try {
    co_await task;
  } catch (...) {}
  ++*done;
}

// The server is declared before the container and is therefore destroyed after it, so it is still
// there while the container's objects are torn down. The store pointer owns nothing: the service
// inside the container holds the store.
struct Session {
  FakeBackend backend;
  std::unique_ptr<TestContainer> t;
  SlowKeyStore *store = nullptr;
  QElapsedTimer clock;

  // An empty base means the fake server's own address; the no-network row passes another one. The
  // one-hour unread poll keeps periodic requests out of tests that last a few seconds.
  explicit Session(std::chrono::milliseconds splash = 100ms, const QString &base = {}) {
    Timing timing;
    timing.splashDelay = splash;
    timing.unreadPoll = 1h;
    t = std::make_unique<TestContainer>(base.isEmpty() ? backend.serverBase() : base, timing);
    auto ks = std::make_unique<SlowKeyStore>();
    store = ks.get();
    // The override has to be in place before anything reads the storage provider, or the notifier
    // would be built on a different store.
    t->container.override(secureStorageProvider, std::make_unique<SecureStorageService>(std::move(ks)));
  }
  ProviderContainer &c() { return t->container; }
  // The first call starts the clock, wires the followers and creates the notifier, in that order,
  // so elapsed times count from just before the restore begins. Later calls find the provider
  // existing and skip the setup.
  AuthNotifier &auth() {
    if (!c().exists(authProvider)) {
      clock.start();
      wireSessionFollowers(c());
    }
    return c().read(authProvider);
  }
  AuthStatus status() { return auth().state().status; }
  bool polling() { return c().read(arrivalPollerProvider).polling(); }
  int removes(const QString &key) const { return int(store->log.count("remove " + key)); }

  // Restores user u1 from a stored token.
  void signedIn(bool locked = false) {
    holdSession(*store, "tok-u1", t->clock->now());
    if (locked) store->values.insert("kelda_biometric_enabled", "1");
    backend.onData("GET", "/auth/me", userJson("u1"));
    const AuthStatus want = locked ? AuthStatus::locked : AuthStatus::authenticated;
    auth();
    QTRY_VERIFY(status() == want);
  }
  // Waits until the restore has found no token, so that a sign-in made next does not overlap with
  // it.
  void signedOut() {
    auth();
    QTRY_VERIFY(status() == AuthStatus::unauthenticated);
  }
};
}  // namespace

class TestSession : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The expected status is stored as the text that authStatusName gives, which keeps a failing row
  // readable. Note that a locked session already polls: the lock covers the window, not the
  // background work.
  void restore_data() {
    QTest::addColumn<QString>("stored");  // "", "token", "token+switch"
    QTest::addColumn<QString>("reply");   // ok, 500, malformed, unreachable
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("polling");
    QTest::newRow("no token") << ""
                              << "ok"
                              << "unauthenticated" << false;
    QTest::newRow("token") << "token"
                           << "ok"
                           << "authenticated" << true;
    QTest::newRow("token and switch: locked, poller started") << "token+switch"
                                                              << "ok"
                                                              << "locked" << true;
    QTest::newRow("server error") << "token"
                                  << "500"
                                  << "unauthenticated" << false;
    QTest::newRow("user without e-mail") << "token"
                                         << "malformed"
                                         << "unauthenticated" << false;
    QTest::newRow("no network") << "token+switch"
                                << "unreachable"
                                << "unauthenticated" << false;
  }
  void restore() {
    QFETCH(QString, stored);
    QFETCH(QString, reply);
    QFETCH(QString, status);
    QFETCH(bool, polling);
    const auto splash = 300ms;
    // The splash lasts 300 ms here, long enough to tell a change that waited for it from one made
    // as soon as the reply arrived.
    Session s(splash, reply == "unreachable" ? closedPortBase() : QString());
    if (stored.startsWith("token")) holdSession(*s.store, "tok", s.t->clock->now());
    if (stored.endsWith("switch")) s.store->values.insert("kelda_biometric_enabled", "1");
    s.store->values.insert("kelda_user_cache", "x");
    s.store->values.insert("kelda_txn_pin_u1", "1234");
    if (reply == "ok") s.backend.onData("GET", "/auth/me", userJson("u1"));
    if (reply == "500") s.backend.onJson("GET", "/auth/me", 500, {{"success", false}});
    if (reply == "malformed") s.backend.onData("GET", "/auth/me", {{"id", "u1"}, {"name", "A"}});

    qint64 firstChange = -1;
    // This call creates the notifier. No event is processed between it and the connect below, so
    // the first state change cannot be missed.
    QCOMPARE(s.status(), AuthStatus::unknown);
    connect(&s.auth(), &AuthNotifier::stateChanged, this, [&] {
      if (firstChange < 0) firstChange = s.clock.elapsed();
    });
    QTRY_VERIFY(firstChange >= 0);
    // Holds for failures and for a missing token too: none of these rows may leave the unknown
    // state before the splash time is over.
    QVERIFY2(firstChange >= splash.count(), qPrintable(QString::number(firstChange)));
    QCOMPARE(authStatusName(s.status()), status);
    QCOMPARE(s.auth().state().user.has_value(), status != "unauthenticated");
    QCOMPARE(s.polling(), polling);
    // A token was stored but gave no usable user. The session entries are then deleted, switch
    // included, while the PIN of u1 stays: no reply has confirmed whose session it was.
    const bool failed = !stored.isEmpty() && reply != "ok";
    if (failed) {
      for (const char *k : {"kelda_token", "kelda_user_cache", "kelda_biometric_enabled"}) QVERIFY(!s.store->values.contains(k));
      QVERIFY(s.store->values.contains("kelda_txn_pin_u1"));
    }
    if (!stored.isEmpty() && reply == "ok") QCOMPARE(s.backend.last().header("Authorization"), std::string("Bearer tok"));
    // Without a stored token the restore is decided locally, and the server sees no request at
    // all.
    if (stored.isEmpty()) QCOMPARE(s.backend.count(), 0);
  }

  // A client closed and started again later: its session is restored only while the last press is
  // within the role's idle limit; past it, it is dropped as an idle sign-out drops it.
  void restoreWithinTheIdleLimit_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("activity");  // minutes before the start, or what the entry holds
    QTest::addColumn<bool>("restored");
    QTest::newRow("teller, 59 minutes") << "AGENT" << false << "59" << true;
    QTest::newRow("teller, 61 minutes") << "AGENT" << false << "61" << false;
    QTest::newRow("teller, days") << "AGENT" << false << "4320" << false;
    QTest::newRow("locked manager, 61 minutes") << "MANAGER" << true << "61" << false;
    QTest::newRow("shop, 4 minutes") << "COMPANY" << false << "4" << true;
    QTest::newRow("shop, 6 minutes") << "COMPANY" << false << "6" << false;
    QTest::newRow("platform administrator, 6 minutes") << "SUPER_ADMIN" << false << "6" << false;
    QTest::newRow("no activity stored") << "AGENT" << false << "none" << false;
    QTest::newRow("an unreadable entry") << "AGENT" << false << "yesterday" << false;
    QTest::newRow("after the start: the clock was turned back") << "AGENT" << false << "-30" << false;
  }
  void restoreWithinTheIdleLimit() {
    QFETCH(QString, role);
    QFETCH(bool, locked);
    QFETCH(QString, activity);
    QFETCH(bool, restored);
    Session s;
    const QDateTime now = s.t->clock->now();
    bool minutes = false;
    // For none and yesterday the conversion fails and ago is 0, so a current time is stored first
    // and then replaced or removed below. For -30 the sign turns round: -60 * -30 adds 1800
    // seconds, which puts the press half an hour after the start.
    const int ago = activity.toInt(&minutes);
    holdSession(*s.store, "tok", now.addSecs(-60 * ago));
    if (!minutes) s.store->values.insert("kelda_last_activity", activity);
    if (activity == "none") s.store->values.remove("kelda_last_activity");
    if (locked) s.store->values.insert("kelda_biometric_enabled", "1");
    s.store->values.insert("kelda_txn_pin_u1", "1234");
    s.store->values.insert("kelda_txn_pin_u2", "9999");
    Json user = userJson("u1");
    user["role"] = role.toStdString();
    s.backend.onData("GET", "/auth/me", user);
    QTRY_VERIFY(s.status() != AuthStatus::unknown);
    const AuthStatus want = !restored ? AuthStatus::unauthenticated : locked ? AuthStatus::locked : AuthStatus::authenticated;
    QCOMPARE(authStatusName(s.status()), authStatusName(want));
    QCOMPARE(s.polling(), restored);
    // A session dropped for idleness goes through the full sign-out, and the PIN of u1 is removed
    // as well, since the server's reply has named the user. A restored one removes nothing.
    QCOMPARE(s.store->log.filter(QRegularExpression("^remove ")), restored ? QStringList() : idleSignOutRemoves);
    QCOMPARE(s.store->values.contains("kelda_token"), restored);
    QVERIFY(s.store->values.contains("kelda_txn_pin_u2"));
    // The restored session goes on from the stored press and not from the start: in the 59-minute
    // row last() is still 3540 seconds ago, so a restart earns no extra time.
    QCOMPARE(s.c().read(sessionActivityProvider).last(), restored ? std::optional(now.addSecs(-60 * ago)) : std::nullopt);
  }

  // The last press is stored at sign-in and then at most once a minute; closing the client stores
  // the last press, not the time of closing, so the next start measures from the press.
  void closingIsNoActivity() {
    Session s;
    s.signedOut();
    const std::string ok = R"({"token":"t9","user":)" + userJson("u1").dump() + "}";
    s.backend.onJson("POST", "/auth/login", 200, {{"success", true}, {"data", Json::parse(ok)}});
    run(s.auth().login("a@x", "pw", "business"));
    const QDateTime signedInAt = s.t->clock->now();
    // The entry holds milliseconds since the epoch as text.
    const auto stored = [&] { return QDateTime::fromMSecsSinceEpoch(s.store->values.value("kelda_last_activity").toLongLong(), Qt::UTC); };
    const auto writes = [&] { return s.store->log.count("write kelda_last_activity"); };
    QCOMPARE(stored(), signedInAt);
    SessionActivity &activity = s.c().read(sessionActivityProvider);
    s.t->clock->advance(30s);
    activity.touch();
    // Only 30 seconds have passed since the write at sign-in, so this press is remembered but not
    // stored. The next one comes at 61 seconds and is.
    QCOMPARE(writes(), 1);
    s.t->clock->advance(31s);
    activity.touch();
    QCOMPARE(writes(), 2);
    QCOMPARE(stored(), signedInAt.addSecs(61));
    s.t->clock->advance(10s);
    activity.touch();
    const QDateTime lastPress = s.t->clock->now();
    // This press comes at 71 seconds, 10 after the last write, so for now it exists in memory
    // only.
    QCOMPARE(writes(), 2);
    s.t->clock->advance(30min);
    finishClient(s.c());
    // The client closes half an hour after the press, yet the stored time is the press at 71
    // seconds. That is the third write; the second finishClient has nothing newer to store and
    // adds none.
    QCOMPARE(stored(), lastPress);
    finishClient(s.c());
    QCOMPARE(writes(), 3);

    // started again: within the manager's hour of the last press, and past it
    for (const auto &[after, restored] : {std::pair{59min, true}, std::pair{61min, false}}) {
      Session next;
      next.store->values = s.store->values;
      // The clock is set before status() is first called, because the restore compares the stored
      // press with it.
      next.t->clock->set(lastPress.addMSecs(std::chrono::milliseconds(after).count()));
      next.backend.onData("GET", "/auth/me", userJson("u1"));
      QTRY_VERIFY(next.status() != AuthStatus::unknown);
      QCOMPARE(next.status(), restored ? AuthStatus::authenticated : AuthStatus::unauthenticated);
    }

    // signed out: the entry goes, and nothing more is stored
    run(s.auth().logout());
    QVERIFY(!s.store->values.contains("kelda_last_activity"));
    // Two minutes is past the one-minute spacing of writes, so the entry stays away because the
    // session has ended and not because the press came too soon.
    s.t->clock->advance(2min);
    activity.touch();
    finishClient(s.c());
    QVERIFY(!s.store->values.contains("kelda_last_activity"));
  }

  // The splash time is a minimum, not a limit. It ends after 50 ms here, but the state stays
  // unknown until the user arrives at 700 ms.
  void slowUserKeepsTheSplash() {
    Session s(50ms);
    holdSession(*s.store, "tok", s.t->clock->now());
    s.backend.on("GET", "/auth/me", FakeBackend::json(200, {{"success", true}, {"data", userJson("u1")}}, 700));
    QTRY_COMPARE_WITH_TIMEOUT(s.status(), AuthStatus::authenticated, 5000);
    QVERIFY(s.clock.elapsed() >= 700);
  }

  // The 401 signs out at once; the restore's own late failure signs nobody in and clears nothing more.
  void unauthorizedDuringRestore() {
    Session s(1500ms);
    holdSession(*s.store, "tok", s.t->clock->now());
    s.backend.onJson("GET", "/auth/me", 401, {{"success", false}, {"message", "expired"}});
    QSignalSpy changes(&s.auth(), &AuthNotifier::stateChanged);
    QTRY_COMPARE(s.status(), AuthStatus::unauthenticated);
    // The 401 does not wait for the splash: the sign-out shows well before the 1500 ms are over.
    QVERIFY(s.clock.elapsed() < 1500);
    QVERIFY(!s.store->values.contains("kelda_token"));
    // Waits until 1700 ms after the start, when the restore has passed its splash delay and dealt
    // with its own failure. A second clearing would have shown in the count of removals by then.
    QTest::qWait(1700 - int(s.clock.elapsed()));
    QCOMPARE(s.status(), AuthStatus::unauthenticated);
    QCOMPARE(s.removes("kelda_token"), 1);
  }

  void burstOf401SignsOutOnce() {
    Session s;
    s.signedIn();
    // The 80 ms removal keeps the first sign-out busy while the other two 401 replies come in.
    // Without it they might arrive after it had finished, and the overlap would go untested.
    s.store->removeDelay = 80ms;
    s.backend.onJson("GET", "/x", 401, {{"success", false}});
    QSignalSpy changes(&s.auth(), &AuthNotifier::stateChanged);
    int done = 0;
    for (int i = 0; i < 3; ++i) swallow(s.t->api().get(path("x")), &done);
    // All three requests must have ended before the counts are read, or a late reply could still
    // start a second sign-out.
    QTRY_COMPARE(done, 3);
    QTRY_COMPARE(s.status(), AuthStatus::unauthenticated);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(s.removes("kelda_token"), 1);
  }

  // The column data is the inner payload for a 200 and the whole body for a refusal. The malformed
  // row has a token but no user; it must raise and leave that token unstored.
  void signIn_data() {
    QTest::addColumn<QString>("step");  // login, device, totp
    QTest::addColumn<int>("status");    // of the reply
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("result");  // signed in, totp, device, raises
    const std::string ok = R"({"token":"t9","user":)" + userJson("u9").dump() + "}";
    QTest::newRow("login success") << "login" << 200 << QString::fromStdString(ok) << "signed in";
    QTest::newRow("login needs totp") << "login" << 200 << R"({"requiresTotp":true,"email":"a@x"})"
                                      << "totp";
    QTest::newRow("login needs device") << "login" << 200 << R"({"requiresDeviceVerification":true,"email":"a@x"})"
                                        << "device";
    QTest::newRow("login refused") << "login" << 401 << R"({"message":"Invalid email or password"})"
                                   << "raises";
    QTest::newRow("login malformed") << "login" << 200 << R"({"token":"t9"})"
                                     << "raises";
    QTest::newRow("device code") << "device" << 200 << QString::fromStdString(ok) << "signed in";
    QTest::newRow("device code refused") << "device" << 400 << R"({"message":"Invalid code"})"
                                         << "raises";
    QTest::newRow("totp code") << "totp" << 200 << QString::fromStdString(ok) << "signed in";
    QTest::newRow("totp code refused") << "totp" << 400 << R"({"message":"Invalid code"})"
                                       << "raises";
  }
  void signIn() {
    QFETCH(QString, step);
    QFETCH(int, status);
    QFETCH(QString, data);
    QFETCH(QString, result);
    Session s;
    s.signedOut();
    const char *route = step == "login" ? "/auth/login" : step == "device" ? "/auth/login/verify-device" : "/auth/login/verify-totp";
    // A 200 wraps the payload in the envelope of success and data, while other replies are sent as
    // they stand.
    Json body = status == 200 ? Json{{"success", true}, {"data", Json::parse(data.toStdString())}} : Json::parse(data.toStdString());
    s.backend.onJson("POST", route, status, body);
    QString got;
    try {
      if (step == "login") {
        const LoginOutcome o = run(s.auth().login("a@x", "pw", "business"));
        // The last branch takes whatever is neither of the first two as the device step.
        got = std::holds_alternative<LoginSuccess>(o) ? "signed in" : std::holds_alternative<LoginNeedsTotp>(o) ? "totp" : "device";
      } else {
        run(step == "device" ? s.auth().completeDeviceVerification("a@x", "123456") : s.auth().completeTotpVerification("a@x", "123456"));
        got = "signed in";
      }
    } catch (const std::exception &) {
      got = "raises";
    }
    QCOMPARE(got, result);
    const bool in = result == "signed in";
    QCOMPARE(s.status(), in ? AuthStatus::authenticated : AuthStatus::unauthenticated);
    // A sign-in that stops at a second step or fails stores no token; the default value is then an
    // empty string.
    QCOMPARE(s.store->values.value("kelda_token"), in ? QStringLiteral("t9") : QString());
    QCOMPARE(s.polling(), in);
    if (in) QCOMPARE(s.auth().state().user->id, QStringLiteral("u9"));
    const Json sent = s.backend.last(route).json();
    // Each of the three steps sends the device id, and it must be the one in the store, so that
    // the server sees the same device at the code step as at the login.
    QCOMPARE(QString::fromStdString(sent["deviceId"].get<std::string>()), s.store->values.value("kelda_device_id"));
  }

  void logoutInOrder_data() {
    QTest::addColumn<bool>("locked");
    QTest::newRow("authenticated") << false;
    QTest::newRow("locked") << true;
  }
  void logoutInOrder() {
    QFETCH(bool, locked);
    Session s;
    s.signedIn(locked);
    s.store->values.insert("kelda_txn_pin_u1", "1234");
    s.store->values.insert("kelda_txn_pin_u2", "9999");
    // Reading the provider creates the counter. Without this there would be nothing for the
    // sign-out to invalidate, and the second event would be missing.
    s.c().read(unreadChatCountProvider);
    QVERIFY(s.polling());
    QStringList events;
    // Takes a snapshot at the moment listeners hear of the change, which is how the order of the
    // sign-out becomes visible.
    connect(&s.auth(), &AuthNotifier::stateChanged, this, [&] {
      events << QStringLiteral("%1 poller:%2 token:%3 pin:%4 counter:%5")
                    .arg(authStatusName(s.status()), s.polling() ? "on" : "off", s.store->values.contains("kelda_token") ? "yes" : "no",
                         s.store->values.contains("kelda_txn_pin_u1") ? "yes" : "no", s.c().exists(unreadChatCountProvider) ? "yes" : "no");
    });
    connect(&s.c(), &ProviderContainer::invalidated, this, [&](const QString &name) { events << "invalidated " + name; });
    s.store->log.clear();
    run(s.auth().logout());
    // When the state changes, the poller is already off and the token and PIN are gone, so no
    // listener acts on remains of the session. The chat counter still exists at that point and is
    // dropped afterwards.
    QCOMPARE(events, QStringList({"unauthenticated poller:off token:no pin:no counter:yes", "invalidated unreadChatCountProvider"}));
    // The log was emptied just before the logout, so this also shows that it reads and writes
    // nothing, and that the PIN of u2 is never touched.
    QCOMPARE(s.store->log, idleSignOutRemoves);
    QVERIFY(s.store->values.contains("kelda_txn_pin_u2"));
    QVERIFY(!s.auth().state().user);
  }

  // A code copied in a session (a withdrawal code, a backup code) leaves the clipboard when the
  // session ends, not a minute later for the next person at the till; what the user copied
  // since, or a plain copy, stays.
  void aCopiedCodeEndsWithTheSession_data() {
    QTest::addColumn<bool>("code");
    QTest::addColumn<QString>("copiedAfter");
    QTest::addColumn<QString>("heldAtTheEnd");
    QTest::newRow("a code") << true << ""
                            << "";
    QTest::newRow("a code, then something else copied") << true << "note"
                                                        << "note";
    QTest::newRow("a Pay ID") << false << ""
                              << "1234567";
  }
  void aCopiedCodeEndsWithTheSession() {
    QFETCH(bool, code);
    QFETCH(QString, copiedAfter);
    QFETCH(QString, heldAtTheEnd);
    Session s;
    // The fake goes in before the session starts, so the copy below and the clearing at sign-out
    // meet the same clipboard.
    FakeClipboard &clipboard = FakeClipboard::installIn(s.c());
    s.signedIn();
    if (code)
      copySecretToClipboard(s.c(), QStringLiteral("QM2L8E"));
    else
      copyToClipboard(s.c(), QStringLiteral("1234567"));
    // Sets the text directly, past the copy functions, as another program would. The sign-out must
    // notice that the clipboard no longer holds the code and leave the note alone.
    if (!copiedAfter.isEmpty()) clipboard.setText(copiedAfter);
    run(s.auth().logout());
    QCOMPARE(clipboard.text, heldAtTheEnd);
  }

  // A store that refuses to delete the token: it is overwritten with nothing, which the next start
  // reads as no session; a store that refuses that too leaves the window signed out and tells the
  // user. The other keys are tried in every case.
  void signOutWithAStoreThatRefuses_data() {
    QTest::addColumn<QStringList>("refusedRemoves");
    QTest::addColumn<bool>("overwriteRefused");
    QTest::addColumn<QString>("tokenAfter");  // "none", "empty" or "kept"
    QTest::addColumn<bool>("told");
    QTest::addColumn<bool>("raises");  // the store's failure reaches the log
    QTest::newRow("removal refused: overwritten") << QStringList{"kelda_token"} << false << "empty" << false << false;
    QTest::newRow("removal and overwrite refused: told") << QStringList{"kelda_token"} << true << "kept" << true << true;
    QTest::newRow("only the user cache refused: the token goes") << QStringList{"kelda_user_cache"} << false << "none" << false << true;
  }
  void signOutWithAStoreThatRefuses() {
    QFETCH(QStringList, refusedRemoves);
    QFETCH(bool, overwriteRefused);
    QFETCH(QString, tokenAfter);
    QFETCH(bool, told);
    QFETCH(bool, raises);
    Session s;
    s.signedIn();
    s.store->values.insert("kelda_txn_pin_u1", "1234");
    s.store->refusedRemoves = QSet<QString>(refusedRemoves.begin(), refusedRemoves.end());
    if (overwriteRefused) s.store->refusedWrites = {"kelda_token"};
    bool raised = false;
    try {
      run(s.auth().logout());
    } catch (const StorageError &) {
      // Only StorageError is expected. The checks below run in either case, because the window
      // must be signed out even when the store fails.
      raised = true;
    }
    QCOMPARE(raised, raises);
    QCOMPARE(s.status(), AuthStatus::unauthenticated);
    // The default none tells a missing entry from an empty one, which value() alone would both
    // return as an empty string.
    const QString stored = s.store->values.value("kelda_token", "none");
    QCOMPARE(stored == "none" ? "none" : stored.isEmpty() ? "empty" : "kept", tokenAfter);
    // The PIN comes after the token and the user cache in the order of removal, so its absence
    // shows that a refusal does not stop the rest.
    QVERIFY(!s.store->values.contains("kelda_txn_pin_u1"));
    SnackBarService &snacks = s.c().read(snackBarProvider);
    QCOMPARE(snacks.text() == QLatin1String(AuthNotifier::sessionNotClearedText), told);

    // the next start: an emptied token is no session, and nothing is asked of the server
    if (tokenAfter == "kept") return;
    // Rows that kept the token have returned, as a next start would find a session there. The new
    // store gets only the values and none of the refusals.
    Session next;
    next.store->values = s.store->values;
    next.signedOut();
    QCOMPARE(next.backend.count(), 0);
  }

  // A reload that answers after the session ended signs nobody back in, nor replaces a newer user.
  void lateRefreshIsDropped_data() {
    QTest::addColumn<bool>("signInAgain");
    QTest::newRow("after sign-out") << false;
    QTest::newRow("after another sign-in") << true;
  }
  void lateRefreshIsDropped() {
    QFETCH(bool, signInAgain);
    Session s;
    s.signedIn();
    // The 400 ms delay leaves time for the logout, and in the second row the new login, to finish
    // before this reply arrives.
    s.backend.on("GET", "/auth/me", FakeBackend::json(200, {{"success", true}, {"data", userJson("u1", "Late")}}, 400));
    s.backend.onData("POST", "/auth/login", {{"token", "t2"}, {"user", userJson("u2", "Bea")}});
    // A QCoro task starts running when it is called, so the reload is already on its way when
    // logout begins. Its result is awaited only further down.
    QCoro::Task<> refresh = s.auth().refreshUser();
    run(s.auth().logout());
    if (signInAgain) run(s.auth().login("b@x", "pw", "business"));
    run(std::move(refresh));
    if (signInAgain) {
      QCOMPARE(s.status(), AuthStatus::authenticated);
      // The late reply carries u1 with the name Late. Seeing Bea shows that it was dropped,
      // although someone is signed in again when it arrives.
      QCOMPARE(s.auth().state().user->name, QStringLiteral("Bea"));
    } else {
      QCOMPARE(s.status(), AuthStatus::unauthenticated);
      QVERIFY(!s.polling());
    }
  }

  void refreshUser() {
    Session s;
    s.signedIn();
    // Atomic because the reply handler counts on the server's side, apart from the test's thread,
    // which reads the same number.
    std::atomic<int> calls = 0;
    // the older of two reloads answers last and is dropped
    s.backend.on("GET", "/auth/me", [&calls](const FakeBackend::Request &) {
      const int n = ++calls;
      if (n == 1)  // answers only after the second has been answered
        for (int i = 0; i < 500 && calls < 2; ++i) std::this_thread::sleep_for(10ms);
      // The first reply then takes another 300 ms and the second none, so they arrive in reverse
      // order. Only the second sets mustSetPin, which shows below that the whole user came from
      // it.
      return FakeBackend::json(200, {{"success", true}, {"data", userJson("u1", n == 1 ? "Old" : "New", n == 2)}}, n == 1 ? 300 : 0);
    });
    QCoro::Task<> first = s.auth().refreshUser();
    // The second reload is sent only after the server has counted the first. Otherwise the two
    // could swap numbers and the test would check the wrong order.
    QTRY_COMPARE(calls.load(), 1);
    run(s.auth().refreshUser());
    run(std::move(first));
    QCOMPARE(s.auth().state().user->name, QStringLiteral("New"));
    QVERIFY(s.auth().state().user->mustSetPin);

    s.backend.onJson("GET", "/auth/me", 503, {{"success", false}});
    run(s.auth().refreshUser());  // never raises
    // A reload that fails, even with a server error and not a 401, ends the session.
    QCOMPARE(s.status(), AuthStatus::unauthenticated);
  }

  void unlock() {
    Session s;
    // The user is already loaded while the session is locked, so unlocking changes the state at
    // once, without waiting for a reply.
    s.signedIn(true);
    QSignalSpy changes(&s.auth(), &AuthNotifier::stateChanged);
    s.auth().unlockWithBiometric();
    QCOMPARE(s.status(), AuthStatus::authenticated);
    QCOMPARE(s.auth().state().user->id, QStringLiteral("u1"));
    // A second unlock finds nothing locked and does nothing; the spy still counts one change.
    s.auth().unlockWithBiometric();
    QCOMPARE(changes.count(), 1);
  }

  void biometricSwitch() {
    Session s;
    QVERIFY(!run(s.c().read(biometricServiceProvider).isSupported()));
    // Stored before the provider is first read, as the switch takes its starting value from the
    // store. That load is asynchronous, hence the wait before enabled() is true.
    s.store->values.insert("kelda_biometric_enabled", "1");
    auto &sw = s.c().read(biometricEnabledProvider);
    QTRY_VERIFY(sw.enabled());
    run(sw.setEnabled(false));
    QVERIFY(!sw.enabled());
    // Switching off removes the entry, so the next start finds no switch and restores the session
    // unlocked.
    QVERIFY(!s.store->values.contains("kelda_biometric_enabled"));
  }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
