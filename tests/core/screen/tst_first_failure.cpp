/*
 * Pins down which failure FirstFailure raises when two coroutines overlap: the one that happened
 * earliest, not the one awaited first. Each data row gives a failure text per request and the
 * order in which the two gates open. bothOf starts both requests, awaits them in a fixed order and
 * folds the outcome into one string, which the test compares with the expected text.
 */
#include "core/screen/first_failure.h"
#include "gate.h"
#include "test_container.h"

#include <qcoro/qcorosignal.h>

#include <QtTest>

#include <stdexcept>

namespace {

QCoro::Task<int> endWhenOpened(Gate *gate, QString failure) {
  co_await qCoro(gate, &Gate::opened);
  // An empty text means success. The text is a by-value parameter because it is read after the
  // suspension.
  if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
  co_return 1;
}

// Both requests start at once; they are awaited in order a, b whatever order they end in.
QCoro::Task<QString> bothOf(Gate *a, QString failA, Gate *b, QString failB) {
  FirstFailure failures;
  auto first = failures.watch(endWhenOpened(a, failA));
  auto second = failures.watch(endWhenOpened(b, failB));
  // These awaits stand outside the try, so a failed request has to come back as an empty result; a
  // throw here would skip rethrow.
  const bool gotA = (co_await first).has_value();
  const bool gotB = (co_await second).has_value();
  try {
    failures.rethrow();
  } catch (const std::runtime_error &e) {
    co_return QString::fromStdString(e.what());
  }
  co_return QStringLiteral("ok %1%2").arg(gotA).arg(gotB);
}

}  // namespace

class TestFirstFailure : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void theEarliestFailureWins_data() {
    QTest::addColumn<QString>("failA");
    QTest::addColumn<QString>("failB");
    QTest::addColumn<bool>("bEndsFirst");
    QTest::addColumn<QString>("raised");
    QTest::newRow("b fails first, a fails later") << "a"
                                                  << "b" << true << "b";
    QTest::newRow("a fails first, b fails later") << "a"
                                                  << "b" << false << "a";
    QTest::newRow("only the later one fails") << ""
                                              << "b" << false << "b";
    QTest::newRow("none fails") << ""
                                << "" << true << "ok 11";
  }
  void theEarliestFailureWins() {
    QFETCH(QString, failA);
    QFETCH(QString, failB);
    QFETCH(bool, bEndsFirst);
    QFETCH(QString, raised);
    Gate a, b;
    auto task = bothOf(&a, failA, &b, failB);
    QVERIFY(!task.isReady());
    if (bEndsFirst) {
      Q_EMIT b.opened();
      QVERIFY(!task.isReady());  // still waits for a
      Q_EMIT a.opened();
    } else {
      Q_EMIT a.opened();
      Q_EMIT b.opened();
    }
    QCOMPARE(run(std::move(task)), raised);
  }
};

QTEST_GUILESS_MAIN(TestFirstFailure)
#include "tst_first_failure.moc"
