#pragma once

#include "core/api/api_client.h"
#include "core/auth/secure_storage_service.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "memory_key_store.h"
#include "test_clock.h"

#include <qcoro/qcorotask.h>

#include <QEventLoop>

#include <exception>
#include <optional>

// A container wired for tests: in-memory key store, test clock, and the given server.
struct TestContainer {
  ProviderContainer container;
  MemoryKeyStore *store = nullptr;
  TestClock *clock = nullptr;

  explicit TestContainer(const QString &serverBase = QStringLiteral("http://127.0.0.1:9"), Timing timing = {}) {
    auto ks = std::make_unique<MemoryKeyStore>();
    store = ks.get();
    container.override(secureStorageProvider, std::make_unique<SecureStorageService>(std::move(ks)));
    auto cfg = std::make_unique<AppConfig>();
    cfg->serverBase = serverBase;
    cfg->timing = timing;
    // a dialog takes Return at once, on a clock that never moves by itself; the keyboard tests
    // put the product's moments back (DemoSession::realKeys)
    cfg->timing.keyMoment = std::chrono::milliseconds(0);
    // nor a click on what has just come under the pointer
    cfg->timing.pointerMoment = std::chrono::milliseconds(0);
    container.override(appConfigProvider, std::move(cfg));
    auto clk = std::make_unique<TestClock>();
    clock = clk.get();
    container.override(clockProvider, std::unique_ptr<Clock>(std::move(clk)));
  }

  ApiClient &api() { return container.read(apiClientProvider); }
  SecureStorageService &storage() { return container.read(secureStorageProvider); }
};

namespace testing_detail {
template <class T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> &out, std::exception_ptr &error, bool &done, QEventLoop &loop) {
  try {
    out.emplace(co_await task);
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}
inline QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr &error, bool &done, QEventLoop &loop) {
  try {
    co_await task;
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}
}  // namespace testing_detail

// Runs a task to its end in a nested loop and rethrows what it raised (tests only).
template <class T> T run(QCoro::Task<T> &&task) {
  QEventLoop loop;
  std::optional<T> out;
  std::exception_ptr error;
  bool done = false;
  auto t = testing_detail::capture<T>(std::move(task), out, error, done, loop);
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
  return std::move(*out);
}
inline void run(QCoro::Task<> &&task) {
  QEventLoop loop;
  std::exception_ptr error;
  bool done = false;
  auto t = testing_detail::captureVoid(std::move(task), error, done, loop);
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
}
