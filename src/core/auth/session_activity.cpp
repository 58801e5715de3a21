/*
 * Keeps the time of the session's last activity in memory and copies it to the secure store at
 * intervals. begin() or resume() opens a session, touch() moves the time on, and end() closes it,
 * after which touch() and flush() do nothing. Writes started by store() run one at a time, and a
 * newer time arriving meanwhile is written by the same loop.
 */
#include "core/auth/session_activity.h"

#include "core/api/uncaught_error.h"
#include "core/auth/secure_storage_service.h"
#include "core/di/core_providers.h"
#include "core/utils/clock.h"

#include <QPointer>

const Provider<SessionActivity> sessionActivityProvider{
    "sessionActivityProvider",
    [](ProviderContainer &c) { return std::make_unique<SessionActivity>(c.read(secureStorageProvider), c.read(clockProvider)); }};

std::chrono::milliseconds idleLimitFor(const std::optional<AppUser> &user, const Timing &timing) {
  // Without a known user the strict limit holds, as it does for roles not named as staff below.
  if (!user) return timing.idleStrict;
  switch (user->role) {
  case AppRole::admin:
  case AppRole::manager:
  case AppRole::agent:
    return timing.idleStaff;
  case AppRole::superAdmin:
  case AppRole::company:
    break;
  }
  return timing.idleStrict;
}

bool withinIdleLimit(const QDateTime &last, const QDateTime &now, const std::optional<AppUser> &user, const Timing &timing) {
  const qint64 elapsed = last.msecsTo(now);
  // The limit itself is already too late: with 300 s, 299,999 ms passes and 300,000 ms does not.
  return elapsed >= 0 && elapsed < idleLimitFor(user, timing).count();
}

QCoro::Task<std::optional<QDateTime>> SessionActivity::readStored(SecureStorageService &storage) {
  const std::optional<QString> text = co_await storage.store().read(QString::fromLatin1(SecureStorageService::lastActivityKey));
  bool ok = false;
  const qint64 ms = text ? text->toLongLong(&ok) : 0;
  // Covers both a missing entry and text that is not a whole number, as ok stays false in either
  // case.
  if (!ok) co_return std::nullopt;
  co_return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QCoro::Task<> SessionActivity::writeStored(SecureStorageService &storage, QDateTime at) {
  co_await storage.store().write(QString::fromLatin1(SecureStorageService::lastActivityKey), QString::number(at.toMSecsSinceEpoch()));
}

void SessionActivity::begin() {
  m_last = m_clock.now();
  m_stored.reset();
  store();
}

void SessionActivity::resume(QDateTime last) {
  m_last = last;
  m_stored = std::move(last);
}

void SessionActivity::touch() {
  if (!m_last) return;
  m_last = m_clock.now();
  // With 12:00:00 stored, a touch at 12:00:59 changes only the memory, while one at 12:01:00 is
  // written.
  if (!m_stored || m_stored->msecsTo(*m_last) >= std::chrono::milliseconds(storedEvery).count()) store();
}

void SessionActivity::end() {
  m_last.reset();
  m_stored.reset();
}

void SessionActivity::store() {
  // Set before the write finishes, so touches in the meantime are measured against the time being
  // written and do not each ask for another.
  m_stored = m_last;
  if (m_writing) {
    m_pending = true;  // the running write is followed by one of the newest time
    return;
  }
  uncaught::runGuarded(write());
}

QCoro::Task<> SessionActivity::write() {
  QPointer<SessionActivity> self(this);
  m_writing = true;
  do {
    m_pending = false;
    const QDateTime at = *m_stored;
    try {
      co_await writeStored(m_storage, at);
    } catch (...) {
      // the next try is a minute later; a session whose time was never stored is not restored
    }
    // The object may have been destroyed during the wait; from here its members may be used only
    // if it still lives.
    if (!self) co_return;
    // a sign-out meanwhile leaves nothing to store
  } while (m_pending && m_stored);
  m_writing = false;
}

QCoro::Task<> SessionActivity::flush() {
  if (!m_last || m_stored == m_last) co_return;
  // A local copy, since end() may clear the member during the wait.
  const QDateTime at = *m_last;
  m_stored = at;
  try {
    co_await writeStored(m_storage, at);
  } catch (...) {}
}

#include "moc_session_activity.cpp"
