/*
 * Turns typed reads and writes into entries of the key store it owns, and settles what missing or
 * odd content means. The session token alone is also kept in memory, guarded by a counter that
 * token writes and sign-outs raise, so a late answer from the store cannot bring an older token
 * back into memory. Store failures pass straight to the caller, except in the sign-out, which
 * tries its entries first and raises afterwards.
 */
#include "core/auth/secure_storage_service.h"

#include "core/api/json.h"
#include "core/auth/keychain_store.h"

#include <QRandomGenerator>
#include <QStringList>

#include <exception>

const Provider<SecureStorageService> secureStorageProvider{
    "secureStorageProvider", [](ProviderContainer &) { return std::make_unique<SecureStorageService>(std::make_unique<KeychainStore>()); }};

namespace {
QString key(const char *k) { return QString::fromLatin1(k); }
}  // namespace

QCoro::Task<std::optional<QString>> SecureStorageService::readToken() {
  if (m_token) {
    // a copy: co_return of a member hands the member itself over to be moved from
    std::optional<QString> kept = m_token;
    co_return kept;
  }
  // Taken before the wait, since other calls may run while the store answers; a changed number
  // afterwards means this answer is out of date for the memory copy.
  const quint64 generation = m_tokenGeneration;
  std::optional<QString> token = co_await m_store->read(key(tokenKey));
  if (token && token->isEmpty()) co_return std::nullopt;
  // a write or a sign-out meanwhile has the newer word
  if (generation == m_tokenGeneration) m_token = token;
  co_return token;
}

// The memory copy is dropped before the store is asked, so after a failed write the next read goes
// to the store again. With two overlapping writes the first holds generation 1 and the second 2;
// when the first finishes, 1 no longer matches and only the second token is kept.
QCoro::Task<> SecureStorageService::writeToken(QString token) {
  forgetToken();
  const quint64 generation = m_tokenGeneration;
  co_await m_store->write(key(tokenKey), token);
  if (generation == m_tokenGeneration && !token.isEmpty()) m_token = token;
}

void SecureStorageService::forgetToken() {
  m_token.reset();
  ++m_tokenGeneration;
}

// The memory copy goes before the first wait, so a read that starts during the sign-out is not
// answered from it, and one already under way cannot fill it again.
QCoro::Task<> SecureStorageService::clear(std::optional<QString> userId) {
  forgetToken();
  // a token left behind would sign the user in again at the next start
  bool removed = true;
  try {
    co_await m_store->remove(key(tokenKey));
  } catch (...) {
    // C++ allows no co_await inside a catch handler, so the failure is only noted here and the
    // overwrite is tried after the block.
    removed = false;
  }
  std::exception_ptr tokenKept;
  if (!removed) {
    try {
      co_await m_store->write(key(tokenKey), QString());
    } catch (const std::exception &e) {
      // Kept rather than thrown at once, so the remaining entries are still removed.
      tokenKept = std::make_exception_ptr(SessionNotClearedError(e.what()));
    } catch (...) {
      tokenKept = std::make_exception_ptr(SessionNotClearedError("secure storage kept the session token"));
    }
  }
  std::exception_ptr other;
  QStringList rest{key(userCacheKey), key(biometricKey)};
  if (userId) rest << transactionPinKey(*userId);
  rest << key(lastActivityKey);
  for (const QString &k : rest) {
    try {
      co_await m_store->remove(k);
    } catch (...) {
      // Only the first failure is held: if the biometric switch and the last activity both fail to
      // go, the switch's error is the one raised.
      if (!other) other = std::current_exception();
    }
  }
  if (tokenKept) std::rethrow_exception(tokenKept);
  if (other) std::rethrow_exception(other);
}

QCoro::Task<> SecureStorageService::clearTransactionPin(QString userId) { co_await m_store->remove(transactionPinKey(userId)); }

QCoro::Task<std::optional<QString>> SecureStorageService::readTransactionPin(QString userId) {
  co_return co_await m_store->read(transactionPinKey(userId));
}

QCoro::Task<> SecureStorageService::writeTransactionPin(QString userId, QString pin) {
  co_await m_store->write(transactionPinKey(userId), pin);
}

QCoro::Task<bool> SecureStorageService::readBiometricEnabled() {
  const auto v = co_await m_store->read(key(biometricKey));
  // Only the exact text "1" counts as on; a missing entry or other text reads as off.
  co_return v &&*v == QLatin1String("1");
}

QCoro::Task<> SecureStorageService::writeBiometricEnabled(bool enabled) {
  // Off is stored as no entry at all, the same state that a sign-out leaves.
  if (enabled)
    co_await m_store->write(key(biometricKey), QStringLiteral("1"));
  else
    co_await m_store->remove(key(biometricKey));
}

QCoro::Task<std::optional<QString>> SecureStorageService::readThemeMode() { co_return co_await m_store->read(key(themeModeKey)); }

QCoro::Task<> SecureStorageService::writeThemeMode(QString mode) { co_await m_store->write(key(themeModeKey), mode); }

QCoro::Task<QString> SecureStorageService::readOrCreateDeviceId() {
  // An id once stored is returned as it is, so it stays the same from run to run.
  if (auto stored = co_await m_store->read(key(deviceIdKey))) co_return *stored;
  // QRandomGenerator::system() draws from the operating system's secure source
  static const char hex[] = "0123456789abcdef";
  QString id;
  id.reserve(32);
  // bounded(16) gives 0 to 15, one hex digit per draw, so the 32 digits carry 128 random bits.
  for (int i = 0; i < 32; ++i) id += QLatin1Char(hex[QRandomGenerator::system()->bounded(16)]);
  // Stored before it is handed out: when the write fails the caller gets the error, not an id that
  // the next start would not know.
  co_await m_store->write(key(deviceIdKey), id);
  co_return id;
}

QCoro::Task<std::optional<QString>> SecureStorageService::readSavedPrinterJson() { co_return co_await m_store->read(key(savedPrinterKey)); }

QCoro::Task<> SecureStorageService::writeSavedPrinterJson(QString json) { co_await m_store->write(key(savedPrinterKey), json); }

QCoro::Task<> SecureStorageService::clearSavedPrinter() { co_await m_store->remove(key(savedPrinterKey)); }

QList<SecureStorageService::Recipient> SecureStorageService::parseRecipients(const QString &stored) {
  // The false turns parse exceptions off; bad text comes back as a discarded value, tested next.
  const Json doc = Json::parse(stored.toStdString(), nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return {};
  QList<Recipient> out;
  for (const auto &el : doc) {
    if (!el.is_object()) return {};
    Recipient r;
    for (const auto &[k, v] : el.items()) {
      // One value that is not text empties the whole list, including recipients already parsed,
      // rather than returning part of it.
      if (!v.is_string()) return {};
      r.insert(QString::fromStdString(k), QString::fromStdString(v.get<std::string>()));
    }
    out.append(r);
  }
  return out;
}

QCoro::Task<QList<SecureStorageService::Recipient>> SecureStorageService::readRecentSendRecipients(QString userId) {
  const auto stored = co_await m_store->read(recentSendKey(userId));
  if (!stored) co_return QList<Recipient>{};
  co_return parseRecipients(*stored);
}

QCoro::Task<> SecureStorageService::writeRecentSendRecipients(QString userId, QList<Recipient> recipients) {
  Json arr = Json::array();
  for (const auto &r : recipients) {
    Json o = Json::object();
    // payId and name first, as they were given
    for (const char *k : {"payId", "name"})
      if (r.contains(QString::fromLatin1(k))) o[k] = r.value(QString::fromLatin1(k)).toStdString();
    // Adds the remaining fields and skips those set above.
    for (auto it = r.begin(); it != r.end(); ++it)
      if (!o.contains(it.key().toStdString())) o[it.key().toStdString()] = it.value().toStdString();
    arr.push_back(o);
  }
  co_await m_store->write(recentSendKey(userId), QString::fromStdString(arr.dump()));
}

QCoro::Task<bool> SecureStorageService::readGuideSeen(QString userId) {
  const auto v = co_await m_store->read(guideSeenKey(userId));
  // Presence alone counts; the stored text is not looked at.
  co_return v.has_value();
}

QCoro::Task<> SecureStorageService::writeGuideSeen(QString userId) { co_await m_store->write(guideSeenKey(userId), QStringLiteral("1")); }
