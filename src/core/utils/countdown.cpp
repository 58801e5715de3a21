/*
 * Counts down a wait in whole seconds. start fixes a deadline on the container's clock, and each
 * timer tick works out the seconds left from it, so late ticks add no drift. The clock is kept by
 * pointer, so it must outlive the running timer.
 */
#include "core/utils/countdown.h"

#include "core/di/core_providers.h"

Countdown::Countdown(QObject *parent) : QObject(parent) {
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, &Countdown::tick);
}

void Countdown::start(ProviderContainer &container) {
  const Timing &timing = container.read(appConfigProvider).timing;
  m_clock = &container.read(clockProvider);
  m_deadline = m_clock->monotonic() + timing.resendCooldown;
  m_timer.start(timing.countdownTick);
  setSeconds(int(std::chrono::duration_cast<std::chrono::seconds>(timing.resendCooldown).count()));
}

void Countdown::cancel() {
  m_timer.stop();
  setSeconds(0);
}

void Countdown::tick() {
  using namespace std::chrono;
  // whole seconds left, rounded up; a tick that comes a little early still counts as on time
  constexpr qint64 slack = 100;
  // With 59050 ms left, taking off 100 gives 58950, shown as 59; without the slack it would still
  // read 60.
  const qint64 left = duration_cast<milliseconds>(m_deadline - m_clock->monotonic()).count() - slack;
  const int s = left <= 0 ? 0 : int((left + 999) / 1000);
  if (s <= 0) {
    cancel();
    return;
  }
  setSeconds(s);
}

void Countdown::setSeconds(int s) {
  if (m_seconds == s) return;
  m_seconds = s;
  Q_EMIT secondsChanged();
}

#include "moc_countdown.cpp"
