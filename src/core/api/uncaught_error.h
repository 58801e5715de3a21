#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <exception>

// The last stop for failures nobody caught: one debug-log entry, and the program goes on.
namespace uncaught {

// "Uncaught async error: " + error + line break + trace, to the debug log.
void report(const QString &error, const QString &trace);
// Best effort: the frames of the calling thread, one per line.
QString stackTrace();
// The text of whatever was thrown.
QString describe(std::exception_ptr e);

// Lets a started task run on; whatever escapes it is reported.
void runGuarded(QCoro::Task<> task);

}  // namespace uncaught
