/*
 * Runs a task to its end with nobody awaiting it: runGuarded hands it to guard, which catches
 * whatever escapes, has describe turn it into text and logs that together with a stack trace.
 */
#include "core/api/uncaught_error.h"

#include "core/api/api_exception.h"
#include "core/api/data_error.h"

#include <QDebug>
#include <QStringList>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define KELDA_HAVE_BACKTRACE 1
#endif

#include <cstdlib>

namespace uncaught {

void report(const QString &error, const QString &trace) {
  qDebug().noquote() << QStringLiteral("Uncaught async error: ") + error + QLatin1Char('\n') + trace;
}

QString stackTrace() {
#ifdef KELDA_HAVE_BACKTRACE
  void *frames[48];
  const int n = backtrace(frames, 48);
  char **names = backtrace_symbols(frames, n);
  QStringList lines;
  // Frame 0 is this function itself, so the list starts at 1. If the symbols cannot be had, names
  // is null and the result is empty.
  for (int i = 1; i < n && names; ++i) lines << QString::fromLocal8Bit(names[i]);
  std::free(names);
  return lines.join(QLatin1Char('\n'));
#else
  return QStringLiteral("(no stack trace)");
#endif
}

QString describe(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const ApiException &ex) {
    return QStringLiteral("ApiException: ") + ex.message;
  } catch (const DataError &ex) {
    return QString::fromStdString(ex.what());
  } catch (const std::exception &ex) {
    return QString::fromLocal8Bit(ex.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

namespace {
QCoro::Task<> guard(QCoro::Task<> task) {
  try {
    co_await task;
  } catch (...) {
    // The trace is taken here in the handler, so it shows who resumed this coroutine and not where
    // the exception was thrown.
    report(describe(std::current_exception()), stackTrace());
  }
}
}  // namespace

void runGuarded(QCoro::Task<> task) { guard(std::move(task)); }

}  // namespace uncaught
