#pragma once

#include "api_exception.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <exception>
#include <optional>
#include <type_traits>

// What an awaited request came to: done, refused (an ApiException's message), or failed some
// other way. Anything else is kept, not raised, so the caller can clear its busy marks first and
// then call rethrow().
struct Settled {
  bool done = false;
  std::optional<QString> refusal;
  std::exception_ptr escaped;

  void rethrow() const {
    if (escaped) std::rethrow_exception(escaped);
  }
};

template <class T> struct SettledValue : Settled { std::optional<T> value; };
template <> struct SettledValue<void> : Settled {};

template <class T> QCoro::Task<SettledValue<T>> settle(QCoro::Task<T> request) {
  SettledValue<T> out;
  try {
    if constexpr (std::is_void_v<T>)
      co_await request;
    else
      out.value.emplace(co_await request);
    out.done = true;
  } catch (const ApiException &e) {
    out.refusal = e.message;
  } catch (...) {
    out.escaped = std::current_exception();
  }
  co_return out;
}
