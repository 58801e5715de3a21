/*
 * Holds a wall time and a monotonic time that stand still between calls: advance() moves both by
 * the same amount, set() replaces the wall time alone.
 */
#pragma once

#include "core/utils/clock.h"

#include <QTimeZone>

// A clock the test moves by hand.
class TestClock : public Clock {
public:
  explicit TestClock(QDateTime start = QDateTime(QDate(2026, 3, 18), QTime(10, 0), Qt::UTC)) : m_now(start) {}
  QDateTime now() const override { return m_now; }
  std::chrono::steady_clock::time_point monotonic() const override { return m_mono; }
  void set(QDateTime t) { m_now = std::move(t); }
  void advance(std::chrono::milliseconds d) {
    m_now = m_now.addMSecs(d.count());
    m_mono += d;
  }

private:
  QDateTime m_now;
  std::chrono::steady_clock::time_point m_mono{};
};
