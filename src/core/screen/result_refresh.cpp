/*
 * Runs the given reload, counts those still running and turns each outcome into the failed flag. A
 * failure arms a one-shot timer whose retry() calls run() again, so the cycle goes on until an
 * answer comes in, through run() or a direct markCurrent().
 */
#include "core/screen/result_refresh.h"

#include "core/api/settled.h"
#include "core/api/uncaught_error.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/screen/money_request_state.h"
#include "core/screen/screen_state.h"

#include <QPointer>
#include <QTimer>

#include <exception>

ResultRefresh::ResultRefresh(ScreenState *owner, Reload reload) : QObject(owner), m_owner(owner), m_reload(std::move(reload)) {}

QCoro::Task<bool> ResultRefresh::answered(QCoro::Task<> load) {
  auto got = co_await settle(std::move(load));
  got.rethrow();
  co_return got.done;
}

QCoro::Task<> ResultRefresh::run() {
  QPointer<ResultRefresh> self(this);
  // Taken before the wait: if markCurrent() moves the generation from 3 to 4 meanwhile, this
  // reload's failure no longer matches and is ignored.
  const quint64 generation = m_generation;
  ++m_running;
  Q_EMIT changed();
  bool came = false;
  // Held back so the running count is lowered before the exception goes on.
  std::exception_ptr escaped;
  try {
    came = co_await m_reload();
  } catch (...) {
    escaped = std::current_exception();
  }
  if (self) {
    --m_running;
    if (came)
      markCurrent();
    else if (generation == m_generation)
      setFailed(true);
    Q_EMIT changed();
  }
  if (escaped) std::rethrow_exception(escaped);
}

void ResultRefresh::retry() {
  if (m_running == 0) uncaught::runGuarded(run());
}

void ResultRefresh::markCurrent() {
  ++m_generation;
  setFailed(false);
  for (MoneyRequestState *m : m_named) m->figureAnswered();
}

void ResultRefresh::setFailed(bool f) {
  if (f) {
    if (!m_again) {
      m_again = new QTimer(this);
      m_again->setSingleShot(true);
      connect(m_again, &QTimer::timeout, this, &ResultRefresh::retry);
    }
    // Each failure restarts the interval, even when the flag is already set.
    m_again->start(m_owner->container().read(appConfigProvider).timing.silentReload);
  } else if (m_again) {
    m_again->stop();
  }
  if (f == m_failed) return;
  m_failed = f;
  Q_EMIT changed();
}

#include "moc_result_refresh.cpp"
