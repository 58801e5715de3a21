#pragma once

#include "core/utils/boot_clock.h"

#include <QDateTime>

#include <chrono>

// Wall time for "today" and shown times; a monotonic clock for measuring time away.
class Clock {
public:
  virtual ~Clock() = default;
  virtual QDateTime now() const { return QDateTime::currentDateTime(); }
  // Goes on while the machine is suspended and is not moved by changes of the wall clock. Its
  // points compare with each other only, not with std::chrono::steady_clock::now().
  virtual std::chrono::steady_clock::time_point monotonic() const {
    return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeSinceBoot()));
  }
};
