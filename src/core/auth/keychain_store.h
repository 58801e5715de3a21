#pragma once

#include "core/auth/key_store.h"

// The product's store: Windows Credential Manager, or the Secret Service on Linux.
// Never falls back to an unprotected file.
class KeychainStore : public KeyStore {
public:
  explicit KeychainStore(QString service = QStringLiteral("Kelda")) : m_service(std::move(service)) {}
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;

private:
  QString m_service;
};
