#pragma once

#include "core/auth/app_user.h"
#include "core/di/provider_container.h"
#include "core/utils/app_config.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <optional>

class Clock;
class SecureStorageService;

// How long a signed-in user may leave the pointer and the keyboard alone.
std::chrono::milliseconds idleLimitFor(const std::optional<AppUser> &user, const Timing &timing);

// A session whose last activity (`last`, wall time) is within the user's idle limit at `now`. A
// last activity after `now` means the clock was turned back: it is not taken.
bool withinIdleLimit(const QDateTime &last, const QDateTime &now, const std::optional<AppUser> &user, const Timing &timing);

// When the signed-in user last pressed or typed, kept in the secure store beside the session
// token, so a client closed and started again restores the session only within the idle limit.
// The store is written at most once a minute (a keychain write is a round trip), and at close.
class SessionActivity : public QObject {
  Q_OBJECT
public:
  static constexpr std::chrono::seconds storedEvery{60};
  // The secure store's entry holds milliseconds since 1970 UTC. None when missing or unreadable.
  static QCoro::Task<std::optional<QDateTime>> readStored(SecureStorageService &storage);
  static QCoro::Task<> writeStored(SecureStorageService &storage, QDateTime at);

  SessionActivity(SecureStorageService &storage, const Clock &clock, QObject *parent = nullptr)
      : QObject(parent), m_storage(storage), m_clock(clock) {}

  // A new session: its activity is now, stored at once.
  void begin();
  // A restored session goes on from the activity stored with it; nothing is written.
  void resume(QDateTime last);
  // Activity in the session; stored when what the store holds is a minute old or more.
  void touch();
  // The session has ended: nothing more is written (the sign-out removes the entry).
  void end();
  // The last activity of the running session, if any.
  std::optional<QDateTime> last() const { return m_last; }
  // Stores the last activity when the store holds an older one (the client closes). Never raises.
  QCoro::Task<> flush();

private:
  void store();
  QCoro::Task<> write();

  SecureStorageService &m_storage;
  const Clock &m_clock;
  std::optional<QDateTime> m_last;
  std::optional<QDateTime> m_stored;  // what the store holds, or is being given
  bool m_writing = false;
  bool m_pending = false;  // a newer time waits for the running write
};

extern const Provider<SessionActivity> sessionActivityProvider;
