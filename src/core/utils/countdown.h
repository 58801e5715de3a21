#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class Clock;
class ProviderContainer;

// The wait before another code may be requested: whole seconds left, read from the container's
// clock at every tick (Timing.countdownTick), so a test clock drives it. Owned by its page: it
// stops with it.
class Countdown : public QObject {
  Q_OBJECT
  Q_PROPERTY(int seconds READ seconds NOTIFY secondsChanged)
public:
  explicit Countdown(QObject *parent = nullptr);

  int seconds() const { return m_seconds; }
  bool running() const { return m_timer.isActive(); }

  // Starts the full cooldown (Timing.resendCooldown) again, also while one runs.
  void start(ProviderContainer &container);
  // Ends the wait at once.
  void cancel();

Q_SIGNALS:
  void secondsChanged();

private:
  void tick();
  void setSeconds(int s);

  const Clock *m_clock = nullptr;
  std::chrono::steady_clock::time_point m_deadline{};
  QTimer m_timer;
  int m_seconds = 0;
};
