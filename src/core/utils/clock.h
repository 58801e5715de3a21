#pragma once

#include <QDateTime>

#include <chrono>

// Wall time for "today" and shown times; a monotonic clock for measuring time away.
class Clock {
public:
  virtual ~Clock() = default;
  virtual QDateTime now() const { return QDateTime::currentDateTime(); }
  virtual std::chrono::steady_clock::time_point monotonic() const { return std::chrono::steady_clock::now(); }
};
