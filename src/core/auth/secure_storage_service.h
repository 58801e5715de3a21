#pragma once

#include "core/auth/key_store.h"
#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// The store kept the session token: neither removing it nor overwriting it worked.
struct SessionNotClearedError : StorageError {
  using StorageError::StorageError;
};

// Everything the client keeps on the machine, each value under its one fixed key.
class SecureStorageService {
public:
  explicit SecureStorageService(std::unique_ptr<KeyStore> store) : m_store(std::move(store)) {}

  static constexpr const char *tokenKey = "kelda_token";
  static constexpr const char *userCacheKey = "kelda_user_cache";
  static constexpr const char *biometricKey = "kelda_biometric_enabled";
  static constexpr const char *themeModeKey = "kelda_theme_mode";
  static constexpr const char *deviceIdKey = "kelda_device_id";
  static constexpr const char *savedPrinterKey = "kelda_saved_printer";
  // when the session's user last pressed or typed (SessionActivity); goes with the session
  static constexpr const char *lastActivityKey = "kelda_last_activity";
  static QString transactionPinKey(const QString &userId) { return QStringLiteral("kelda_txn_pin_") + userId; }
  static QString recentSendKey(const QString &userId) { return QStringLiteral("kelda_recent_send_") + userId; }
  static QString guideSeenKey(const QString &userId) { return QStringLiteral("kelda_guide_seen_") + userId; }

  // An empty stored token (one that could only be overwritten) reads as none. A token read or
  // written is kept in memory from then on: every request asks for it, and a keychain read is a
  // D-Bus round trip that left memory behind each time (the day's steady growth).
  QCoro::Task<std::optional<QString>> readToken();
  QCoro::Task<> writeToken(QString token);
  // Removes the session: token, user cache, biometric switch; and that user's PIN when given.
  // The token goes first and on its own; a store that refuses to remove it gets an empty value
  // over it. Every key is tried whatever the others did; then raises SessionNotClearedError when
  // the token stays, else the first other failure.
  QCoro::Task<> clear(std::optional<QString> userId = std::nullopt);

  QCoro::Task<> clearTransactionPin(QString userId);
  QCoro::Task<std::optional<QString>> readTransactionPin(QString userId);
  QCoro::Task<> writeTransactionPin(QString userId, QString pin);

  QCoro::Task<bool> readBiometricEnabled();
  QCoro::Task<> writeBiometricEnabled(bool enabled);

  QCoro::Task<std::optional<QString>> readThemeMode();
  QCoro::Task<> writeThemeMode(QString mode);

  QCoro::Task<QString> readOrCreateDeviceId();

  QCoro::Task<std::optional<QString>> readSavedPrinterJson();
  QCoro::Task<> writeSavedPrinterJson(QString json);
  QCoro::Task<> clearSavedPrinter();

  using Recipient = QMap<QString, QString>;
  // Never fails on bad content: anything but an array of text-to-text objects reads as empty.
  QCoro::Task<QList<Recipient>> readRecentSendRecipients(QString userId);
  QCoro::Task<> writeRecentSendRecipients(QString userId, QList<Recipient> recipients);
  static QList<Recipient> parseRecipients(const QString &stored);

  QCoro::Task<bool> readGuideSeen(QString userId);
  QCoro::Task<> writeGuideSeen(QString userId);

  KeyStore &store() { return *m_store; }

private:
  void forgetToken();

  std::unique_ptr<KeyStore> m_store;
  std::optional<QString> m_token;  // once read or written; a missing one is asked for each time
  quint64 m_tokenGeneration = 0;   // bumped by every write and sign-out
};

extern const Provider<SecureStorageService> secureStorageProvider;
