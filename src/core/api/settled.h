#pragma once

#include "core/api/api_exception.h"
#include "core/api/data_error.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <exception>
#include <optional>
#include <type_traits>

// Raised through a PIN dialog's action when a request's outcome is unknown: the dialog closes and
// drops its PIN instead of offering the same request again.
struct UnknownOutcome : std::exception {
  const char *what() const noexcept override { return "the outcome of the request is unknown"; }
};

// What an awaited request came to: done, refused (an ApiException's message), or failed some
// other way. Anything else is kept, not raised, so the caller can clear its busy marks first and
// then call rethrow().
struct Settled {
  bool done = false;
  std::optional<QString> refusal;
  // The refusal is a time-out, a broken connection after the request went out, a server error
  // (5xx) or a redirect: whether it was carried out is unknown. settleMoney tells it so; plain
  // settle shows the refusal.
  bool unknown = false;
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
    out.unknown = e.unknownOutcome;
  } catch (const UnknownOutcome &) {
    // neither done nor refused, and already told: nothing to show or raise
  } catch (...) {
    out.escaped = std::current_exception();
  }
  co_return out;
}

// What a request that moves money (or changes a transfer's status) came to. Besides done and
// refused (the server said no, or nothing reached it), the outcome is unknown when the reply had a
// success status but could not be read, was a server error (5xx) or a redirect, timed out, or the
// connection broke after the request went out: the server may well have carried it out.
template <class T> struct MoneyOutcome : SettledValue<T> {
  // For a PIN dialog's action: a refusal as its ApiException, an unknown outcome as UnknownOutcome.
  void raise() const {
    this->rethrow();
    if (this->unknown) throw UnknownOutcome();
    if (this->refusal) throw ApiException(*this->refusal);
  }
};

template <class T> QCoro::Task<MoneyOutcome<T>> settleMoney(QCoro::Task<T> request) {
  MoneyOutcome<T> out;
  static_cast<SettledValue<T> &>(out) = co_await settle(std::move(request));
  if (out.unknown) out.refusal.reset();
  if (out.escaped) {
    // a reply that could not be read is told as unknown; whatever else broke is passed on too
    out.unknown = true;
    try {
      std::rethrow_exception(out.escaped);
    } catch (const DataError &) {
      out.escaped = nullptr;
    } catch (...) {}
  }
  co_return out;
}
