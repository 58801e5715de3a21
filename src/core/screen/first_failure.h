#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

// For requests that run side by side: each watched task is awaited to its end, and the failure
// that happened first is kept to be raised once all have finished. Keep the object alive until
// every watched task has been awaited.
class FirstFailure {
public:
  template <class T> QCoro::Task<std::optional<T>> watch(QCoro::Task<T> task) {
    try {
      co_return co_await task;
    } catch (...) {
      if (!m_first) m_first = std::current_exception();
    }
    co_return std::nullopt;
  }

  void rethrow() const {
    if (m_first) std::rethrow_exception(m_first);
  }

private:
  std::exception_ptr m_first;
};
