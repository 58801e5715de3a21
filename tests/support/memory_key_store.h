#pragma once

#include "core/auth/key_store.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// The protected store in memory, for tests. Logs every operation in order ("read k", "write k", "remove k").
class MemoryKeyStore : public KeyStore {
public:
  QMap<QString, QString> values;
  QStringList log;
  bool failing = false;  // every operation raises StorageError
  // keys whose writes or removals raise StorageError
  QSet<QString> refusedWrites;
  QSet<QString> refusedRemoves;

  QCoro::Task<std::optional<QString>> read(QString key) override {
    log << QStringLiteral("read ") + key;
    if (failing) throw StorageError("store failed");
    if (!values.contains(key)) co_return std::nullopt;
    co_return values.value(key);
  }
  QCoro::Task<> write(QString key, QString value) override {
    log << QStringLiteral("write ") + key;
    if (failing || refusedWrites.contains(key)) throw StorageError("store failed");
    values.insert(key, value);
    co_return;
  }
  QCoro::Task<> remove(QString key) override {
    log << QStringLiteral("remove ") + key;
    if (failing || refusedRemoves.contains(key)) throw StorageError("store failed");
    values.remove(key);
    co_return;
  }
};
