/*
 * Checks how SecureStorageService maps its typed calls to named string entries, using an in-memory
 * store in place of the keychain. The service owns that store and the tests keep a plain pointer
 * to it: they seed entries or failures there, call the service, then inspect the values and the
 * log of operations. The service also remembers a token it has read or written, so an entry
 * changed directly in the store shows only when the next read goes there.
 */
#include "core/auth/secure_storage_service.h"
#include "memory_key_store.h"
#include "test_container.h"

#include <QRegularExpression>
#include <QtTest>

class TestSecureStorage : public QObject {
  Q_OBJECT

  MemoryKeyStore *store = nullptr;
  std::unique_ptr<SecureStorageService> storage;

private Q_SLOTS:
  // QtTest runs this before each test function and each data row, so no entry, log line or
  // remembered token carries over. The pointer is taken before the move, after which ks is null.
  void init() {
    auto ks = std::make_unique<MemoryKeyStore>();
    store = ks.get();
    storage = std::make_unique<SecureStorageService>(std::move(ks));
  }

  void keys() {
    run(storage->writeToken("t"));
    run(storage->writeThemeMode("dark"));
    run(storage->writeSavedPrinterJson("{}"));
    run(storage->writeTransactionPin("u1", "1234"));
    run(storage->writeGuideSeen("u1"));
    run(storage->writeBiometricEnabled(true));
    // The keys are listed alphabetically, not in the order written. Entries that belong to a user
    // end in the user's id.
    QCOMPARE(store->values.keys(), QStringList({"kelda_biometric_enabled", "kelda_guide_seen_u1", "kelda_saved_printer", "kelda_theme_mode",
                                                "kelda_token", "kelda_txn_pin_u1"}));
    QCOMPARE(store->values.value("kelda_biometric_enabled"), QStringLiteral("1"));
    QCOMPARE(store->values.value("kelda_guide_seen_u1"), QStringLiteral("1"));
  }

  void deviceIdIsMadeOnceAndSurvivesClear() {
    const QString id = run(storage->readOrCreateDeviceId());
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch());
    QCOMPARE(run(storage->readOrCreateDeviceId()), id);
    run(storage->clear(QStringLiteral("u1")));
    QCOMPARE(run(storage->readOrCreateDeviceId()), id);
    // A second service over its own empty store must get a different id, which rules out a fixed
    // value.
    QVERIFY(run(storage->readOrCreateDeviceId()) != [] {
      SecureStorageService other(std::make_unique<MemoryKeyStore>());
      return run(other.readOrCreateDeviceId());
    }());
  }

  void clearRemovesOnlyTheSessionAndThatUsersPin() {
    for (const char *k : {"kelda_token", "kelda_user_cache", "kelda_biometric_enabled", "kelda_theme_mode", "kelda_saved_printer",
                          "kelda_recent_send_u1", "kelda_guide_seen_u1", "kelda_txn_pin_u1", "kelda_txn_pin_u2", "kelda_last_activity"})
      store->values.insert(k, "v");
    // Without a user id the session entries go and the PINs stay.
    run(storage->clear());
    QVERIFY(store->values.contains("kelda_txn_pin_u1"));
    QVERIFY(!store->values.contains("kelda_token"));
    QVERIFY(!store->values.contains("kelda_user_cache"));
    QVERIFY(!store->values.contains("kelda_biometric_enabled"));
    QVERIFY(!store->values.contains("kelda_last_activity"));
    store->log.clear();
    run(storage->clear(QStringLiteral("u1")));
    // The first clear already took four of these five entries, yet all five removals are logged:
    // clear asks for each one whether or not it is still there.
    QCOMPARE(store->log, QStringList({"remove kelda_token", "remove kelda_user_cache", "remove kelda_biometric_enabled",
                                      "remove kelda_txn_pin_u1", "remove kelda_last_activity"}));
    QCOMPARE(store->values.keys(),
             QStringList({"kelda_guide_seen_u1", "kelda_recent_send_u1", "kelda_saved_printer", "kelda_theme_mode", "kelda_txn_pin_u2"}));
  }

  void biometricFlag() {
    QVERIFY(!run(storage->readBiometricEnabled()));
    run(storage->writeBiometricEnabled(true));
    QVERIFY(run(storage->readBiometricEnabled()));
    // Switching off deletes the entry instead of storing a zero. A stored value other than 1, here
    // the text true, also reads as off.
    run(storage->writeBiometricEnabled(false));
    QVERIFY(!store->values.contains("kelda_biometric_enabled"));
    store->values.insert("kelda_biometric_enabled", "true");
    QVERIFY(!run(storage->readBiometricEnabled()));
  }

  void guideSeenForAnyValue() {
    QVERIFY(!run(storage->readGuideSeen("u1")));
    // Here the presence of the entry decides, unlike the biometric flag: even an empty value means
    // seen.
    store->values.insert("kelda_guide_seen_u1", "");
    QVERIFY(run(storage->readGuideSeen("u1")));
    QVERIFY(!run(storage->readGuideSeen("u2")));
  }

  // One bad element empties the whole list: a good object followed by a plain string gives 0, not
  // 1. Bad input must not throw either, as run would pass the exception on and fail the row.
  void recipients_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("count");
    QTest::newRow("good") << R"([{"payId":"1234567","name":"A"},{"payId":"7654321","name":"B"}])" << 2;
    QTest::newRow("number as payId") << R"([{"payId":1234567,"name":"A"}])" << 0;
    QTest::newRow("not json") << "[{" << 0;
    QTest::newRow("object not array") << R"({"payId":"1"})" << 0;
    QTest::newRow("element not object") << R"([{"payId":"1","name":"A"},"x"])" << 0;
    QTest::newRow("empty array") << "[]" << 0;
  }
  void recipients() {
    QFETCH(QString, stored);
    QFETCH(int, count);
    store->values.insert("kelda_recent_send_u1", stored);
    QCOMPARE(run(storage->readRecentSendRecipients("u1")).size(), count);
  }

  void recipientsRoundTrip() {
    QList<SecureStorageService::Recipient> list{{{"payId", "1234567"}, {"name", "Nile \"Shop\""}}};
    run(storage->writeRecentSendRecipients("u1", list));
    QCOMPARE(store->values.value("kelda_recent_send_u1"), QStringLiteral("[{\"payId\":\"1234567\",\"name\":\"Nile \\\"Shop\\\"\"}]"));
    QCOMPARE(run(storage->readRecentSendRecipients("u1")), list);
  }

  // Every request asks for the token: the keychain is asked once, and a new sign-in's token or a
  // sign-out applies to the very next ask.
  void tokenIsReadFromTheStoreOnce() {
    store->values.insert("kelda_token", "t1");
    for (int i = 0; i < 5; ++i) QCOMPARE(run(storage->readToken()), std::optional<QString>("t1"));
    QCOMPARE(store->log.count("read kelda_token"), 1);
    run(storage->writeToken("t2"));
    QCOMPARE(run(storage->readToken()), std::optional<QString>("t2"));
    run(storage->clear());
    QCOMPARE(run(storage->readToken()), std::nullopt);
    // a missing token is asked for again: a sign-in elsewhere in the run stores one
    store->values.insert("kelda_token", "t3");
    QCOMPARE(run(storage->readToken()), std::optional<QString>("t3"));
    // a write the store refused keeps nothing
    store->refusedWrites.insert("kelda_token");
    QVERIFY_THROWS_EXCEPTION(StorageError, run(storage->writeToken("t4")));
    QCOMPARE(run(storage->readToken()), std::optional<QString>("t3"));
    // The four reads are the first t1, the missing token after clear, t3, and t3 again after the
    // refused write. That write made the service forget t3, while t2 was answered from memory
    // without a read.
    QCOMPARE(store->log.count("read kelda_token"), 4);
  }

  void storeFailureReachesTheCaller() {
    store->failing = true;
    // The failure must not be turned into an empty result, which a caller would take for being
    // signed out.
    QVERIFY_THROWS_EXCEPTION(StorageError, run(storage->readToken()));
  }
};

QTEST_GUILESS_MAIN(TestSecureStorage)
#include "tst_secure_storage.moc"
