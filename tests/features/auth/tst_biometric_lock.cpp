/*
 * Tests the state behind the lock screen without QML, against a stored session and a fake backend.
 * A test puts the token and the biometric flag in the store, waits for the auth state to become
 * locked, and then watches the page's heading and attempts. Signing out from the page is followed
 * through to the router and the store.
 */
#include "core/auth/auth_notifier.h"
#include "core/router/router.h"
#include "fake_backend.h"
#include "features/auth/biometric_lock_screen_state.h"
#include "stored_session.h"
#include "test_container.h"

#include <QSignalSpy>
#include <QtTest>

class TestBiometricLock : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeBackend> fb;
  std::unique_ptr<TestContainer> tc;

  AuthNotifier &auth() { return tc->container.read(authProvider); }
  // Plays the part of the QML engine: the container is set first, then the two parser-status calls
  // run in the order QML uses. Without them the page would miss its start-up, on which the
  // automatic first attempt depends.
  std::unique_ptr<BiometricLockScreenState> page() {
    auto s = std::make_unique<BiometricLockScreenState>();
    s->setContainer(&tc->container);
    s->classBegin();
    s->componentComplete();
    return s;
  }

private Q_SLOTS:
  void init() {
    fb = std::make_unique<FakeBackend>();
    fb->onData("GET", "/auth/me", {{"id", "u1"}, {"name", "Ann"}, {"email", "ann@x.com"}, {"role", "ADMIN"}});
    fb->onData("GET", "/transactions", {{"transactions", nlohmann::ordered_json::array()}, {"pages", 1}});
    Timing t;
    t.splashDelay = std::chrono::milliseconds(1);
    t.arrivalPoll = std::chrono::hours(1);
    // Long enough for a test to see the running attempt before it fails, short enough not to slow
    // the run.
    t.biometricCheck = std::chrono::milliseconds(60);
    tc = std::make_unique<TestContainer>(fb->serverBase(), t);
  }
  void cleanup() {
    tc.reset();
    fb.reset();
  }

  void headingNamesTheLockedUser() {
    storeSession(*tc, "tok");
    tc->store->values.insert("kelda_biometric_enabled", "1");
    auto s = page();
    QCOMPARE(s->heading(), QStringLiteral("Zarvo Locked"));  // still restoring: nobody yet
    QSignalSpy changed(s.get(), &BiometricLockScreenState::headingChanged);
    QTRY_COMPARE(auth().state().status, AuthStatus::locked);
    // At least one change is asked for, not an exact number, since restoring may pass through
    // several states.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(s->heading(), QStringLiteral("Welcome back, Ann"));
  }

  void everyAttemptFails() {
    storeSession(*tc, "tok");
    tc->store->values.insert("kelda_biometric_enabled", "1");
    QTRY_COMPARE(auth().state().status, AuthStatus::locked);
    auto s = page();
    QVERIFY(!s->failed());
    // the first attempt runs without a tap
    QTRY_VERIFY(s->failed());
    QVERIFY(!s->attempting());
    // a tap waits for the check: the spinner shows meanwhile, then the failure text again
    QSignalSpy changes(s.get(), &BiometricLockScreenState::attemptChanged);
    s->attempt();
    // One signal marks the start of the attempt. The ignored second tap adds none, and the failure
    // brings the count to 2.
    QCOMPARE(changes.count(), 1);
    QVERIFY(s->attempting());
    QVERIFY(!s->failed());
    s->attempt();  // a second tap while one runs does nothing
    QCOMPARE(changes.count(), 1);
    QTRY_VERIFY(s->failed());
    QCOMPARE(changes.count(), 2);
    QVERIFY(!s->attempting());
    // A failed attempt leaves the session locked; it neither unlocks nor signs out.
    QCOMPARE(auth().state().status, AuthStatus::locked);
  }

  void signingOutLeadsToSignIn() {
    storeSession(*tc, "tok");
    tc->store->values.insert("kelda_biometric_enabled", "1");
    // The key ends in u1, the id that /auth/me returns, so signing out has to clear this user's
    // entry as well.
    tc->store->values.insert("kelda_txn_pin_u1", "1234");
    Router &router = tc->container.read(routerProvider);
    QTRY_COMPARE(router.location(), QStringLiteral("/biometric-lock"));
    auto s = page();
    s->usePassword();
    QTRY_COMPARE(router.location(), QStringLiteral("/login"));
    QCOMPARE(auth().state().status, AuthStatus::unauthenticated);
    QCOMPARE(s->heading(), QStringLiteral("Zarvo Locked"));
    // the next start is not locked
    for (const char *k : {"kelda_token", "kelda_biometric_enabled", "kelda_txn_pin_u1"}) QVERIFY2(!tc->store->values.contains(k), k);
  }
};

QTEST_GUILESS_MAIN(TestBiometricLock)
#include "tst_biometric_lock.moc"
