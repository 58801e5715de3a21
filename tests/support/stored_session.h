#pragma once

#include "memory_key_store.h"
#include "test_container.h"

#include <QDateTime>
#include <QString>

// The session a client signed in and closed at `lastActivity` leaves behind.
inline void holdSession(MemoryKeyStore &store, const QString &token, const QDateTime &lastActivity) {
  store.values.insert(QStringLiteral("kelda_token"), token);
  store.values.insert(QStringLiteral("kelda_last_activity"), QString::number(lastActivity.toMSecsSinceEpoch()));
}

// A stored session whose last activity is the container clock's now: the next restore takes it.
inline void storeSession(TestContainer &t, const QString &token) { holdSession(*t.store, token, t.container.read(clockProvider).now()); }
