#pragma once

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <QObject>

#include <chrono>

// Lets a coroutine wait for whichever of several signals comes first (connect each to release),
// also when the sender dies meanwhile: the latch lives in the waiting coroutine's frame.
class SignalLatch : public QObject {
  Q_OBJECT
public:
  void release() {
    if (m_released) return;
    m_released = true;
    Q_EMIT released();
  }
  bool isReleased() const { return m_released; }

  // True when released, false when the time ran out first (a negative limit waits for ever).
  QCoro::Task<bool> wait(std::chrono::milliseconds limit = std::chrono::milliseconds{-1}) {
    if (m_released) co_return true;
    co_await qCoro(this, &SignalLatch::released, limit);
    co_return m_released;
  }

Q_SIGNALS:
  void released();

private:
  bool m_released = false;
};
