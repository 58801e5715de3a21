/*
 * Checks that a coroutine handed to runGuarded and never awaited logs one entry for each error
 * that escapes it, and none when it ends normally. The four tasks fail after a timer, fail before
 * suspending or succeed, so the event loop must run before the log is compared.
 */
#include "core/api/api_exception.h"
#include "core/api/uncaught_error.h"
#include "log_capture.h"

#include <qcoro/qcorotimer.h>

#include <QtTest>

namespace {
QCoro::Task<> failLater(QString text) {
  co_await QCoro::sleepFor(std::chrono::milliseconds(5));
  throw std::runtime_error(text.toStdString());
}
QCoro::Task<> failAtOnce() {
  throw ApiException(QStringLiteral("boom"));
  // Makes this function a coroutine: without it the throw would leave the call itself, before
  // runGuarded had a task.
  co_return;
}
QCoro::Task<> succeed(bool *done) {
  co_await QCoro::sleepFor(std::chrono::milliseconds(1));
  *done = true;
}
}  // namespace

class TestUncaught : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void oneEntryPerEscapedError() {
    LogCapture log;
    bool done = false;
    uncaught::runGuarded(failLater("first"));
    uncaught::runGuarded(failAtOnce());
    uncaught::runGuarded(succeed(&done));
    uncaught::runGuarded(failLater("second"));
    QTRY_COMPARE(log.countStartingWith("Uncaught async error: "), 3);
    QTRY_VERIFY(done);
    const QStringList entries = log.messages();
    QVERIFY(entries.filter("Uncaught async error: first\n").size() == 1);
    QVERIFY(entries.filter("Uncaught async error: second\n").size() == 1);
    QVERIFY(entries.filter("Uncaught async error: ApiException: boom\n").size() == 1);
    // the loop goes on
    bool later = false;
    QTimer::singleShot(1, [&later] { later = true; });
    QTRY_VERIFY(later);
  }
};

QTEST_GUILESS_MAIN(TestUncaught)
#include "tst_uncaught.moc"
