//! ctest-keyring
// The product's store against a real Secret Service (a private, unlocked gnome-keyring).
#include "core/auth/keychain_store.h"
#include "core/auth/secure_storage_service.h"
#include "test_container.h"

#include <QtTest>

// Both tests open the store under the same name, KeldaTest. roundTrip removes its token at the
// end, so it leaves none for the test after it.
class TestKeychain : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void roundTrip() {
    KeychainStore store(QStringLiteral("KeldaTest"));
    QCOMPARE(run(store.read("kelda_missing")), std::nullopt);
    run(store.remove("kelda_missing"));  // removing nothing is no error
    run(store.write("kelda_token", "secret-token"));
    // value_or turns a missing entry into an empty string, so a lost write shows as a failed
    // comparison.
    QCOMPARE(run(store.read("kelda_token")).value_or(""), QStringLiteral("secret-token"));
    run(store.write("kelda_token", "second"));
    QCOMPARE(run(store.read("kelda_token")).value_or(""), QStringLiteral("second"));
    run(store.remove("kelda_token"));
    QCOMPARE(run(store.read("kelda_token")), std::nullopt);
  }

  void serviceOverTheKeychain() {
    SecureStorageService storage(std::make_unique<KeychainStore>(QStringLiteral("KeldaTest")));
    const QString id = run(storage.readOrCreateDeviceId());
    QCOMPARE(id.size(), 32);
    run(storage.writeToken("tok"));
    run(storage.writeTransactionPin("u9", "4321"));
    run(storage.clear(QStringLiteral("u9")));
    QCOMPARE(run(storage.readToken()), std::nullopt);
    QCOMPARE(run(storage.readTransactionPin("u9")), std::nullopt);
    // The device id outlives the sign-out: clear drops the token and the PIN of u9, while this
    // read must give the id made before it.
    QCOMPARE(run(storage.readOrCreateDeviceId()), id);
  }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
