/*
 * Checks what a screen keeps when several loads overlap: only the newest one may set the value,
 * the error and the loading flag, whatever order the answers come in. Each load is suspended on
 * its own gate, so a test starts them in one order and opens the gates in another. Loads offers a
 * full and a silent way to start; both write to the same kept field, which shows whose answer won.
 * The tests then compare that field with the error and the loading flag.
 */
#include "core/screen/screen_state.h"
#include "gate.h"
#include "test_container.h"

#include <qcoro/qcorosignal.h>

#include <QtTest>

namespace {

QCoro::Task<QString> answerWhenOpened(Gate *gate, QString answer) {
  co_await qCoro(gate, &Gate::opened);
  // The five characters of "fail:" are cut off and the rest is the error text: "fail:down" raises
  // "down", and "fail:" alone raises an empty text.
  if (answer.startsWith("fail:")) throw ApiException(answer.mid(5));
  co_return answer;
}

class Loads : public ScreenState {
public:
  using ScreenState::ScreenState;
  QString kept;
  void begin(Gate *gate, QString answer) {
    start(runNewestLoad(answerWhenOpened(gate, answer), [this](QString v) { kept = v; }));
  }
  void silently(Gate *gate, QString answer) {
    start(runNewestSilently(answerWhenOpened(gate, answer), [this](QString v) { kept = v; }));
  }
};

}  // namespace

class TestNewestLoad : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Two loads run; the second is the newest. Whatever order they end in, only its answer counts.
  void onlyTheNewestCounts_data() {
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    QTest::addColumn<bool>("olderEndsLast");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("error");
    QTest::newRow("older answer after the newer") << "old"
                                                  << "new" << true << "new"
                                                  << "";
    QTest::newRow("older answer first") << "old"
                                        << "new" << false << "new"
                                        << "";
    QTest::newRow("older failure after the newer answer") << "fail:old"
                                                          << "new" << true << "new"
                                                          << "";
    QTest::newRow("older failure first") << "fail:old"
                                         << "new" << false << "new"
                                         << "";
    // The newer load fails first and leaves the error "new"; the older one then succeeds, but its
    // answer is dropped, so kept stays empty and the error stays.
    QTest::newRow("older answer after the newer failure") << "old"
                                                          << "fail:new" << true << ""
                                                          << "new";
    QTest::newRow("older answer first, newer fails") << "old"
                                                     << "fail:new" << false << ""
                                                     << "new";
  }
  void onlyTheNewestCounts() {
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QFETCH(bool, olderEndsLast);
    QFETCH(QString, kept);
    QFETCH(QString, error);
    TestContainer tc;
    Loads loads;
    loads.setContainer(&tc.container);
    Gate a, b;
    loads.begin(&a, older);
    loads.begin(&b, newer);
    QVERIFY(loads.loading());
    Gate &first = olderEndsLast ? b : a;
    Gate &last = olderEndsLast ? a : b;
    // The load runs on within open, so its effects are checked directly afterwards, without
    // spinning the event loop.
    first.open();
    // the loading flag follows the newest load only
    QCOMPARE(loads.loading(), !olderEndsLast);
    last.open();
    QVERIFY(!loads.loading());
    QCOMPARE(loads.kept, kept);
    QCOMPARE(loads.error(), error);
  }

  // A new load clears the error of the one before.
  void aNewLoadClearsTheError() {
    TestContainer tc;
    Loads loads;
    loads.setContainer(&tc.container);
    Gate a, b;
    loads.begin(&a, "fail:down");
    a.open();
    QCOMPARE(loads.error(), QStringLiteral("down"));
    loads.begin(&b, "up");
    // Gate b is still closed, so the error has to go when the load starts, not when its answer
    // arrives.
    QVERIFY(loads.error().isEmpty());
    QVERIFY(loads.loading());
    b.open();
    QCOMPARE(loads.kept, QStringLiteral("up"));
  }

  // A refusal without a text is still an error to show.
  void anEmptyRefusalIsAnError() {
    TestContainer tc;
    Loads loads;
    loads.setContainer(&tc.container);
    Gate a, b;
    // The error text ends up empty here, so hasError cannot be derived from the text; a screen
    // that tested the text would show nothing.
    loads.begin(&a, "fail:");
    a.open();
    QVERIFY(loads.hasError());
    QCOMPARE(loads.error(), QString());
    loads.begin(&b, "up");
    QVERIFY(!loads.hasError());
  }

  // Background reloads beside full loads, each started in the order given ("s" silent, "f" full)
  // and answered in the order given: what is kept, and the spinner and error left.
  void silentReloads_data() {
    QTest::addColumn<QStringList>("started");  // kind:answer, in the order sent
    QTest::addColumn<QList<int>>("answered");  // indexes into started
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("error");
    QTest::newRow("alone") << QStringList{"s:a"} << QList<int>{0} << "a"
                           << "";
    // A refused silent reload leaves no trace: neither the kept value nor the error is touched.
    QTest::newRow("refused: nothing changes") << QStringList{"s:fail:x"} << QList<int>{0} << ""
                                              << "";
    QTest::newRow("full load after it wins, answered last") << QStringList{"s:a", "f:b"} << QList<int>{1, 0} << "b"
                                                            << "";
    QTest::newRow("full load after it wins, answered first") << QStringList{"s:a", "f:b"} << QList<int>{0, 1} << "b"
                                                             << "";
    // Being newest depends on the start, not on the kind: the silent b was sent later, so the full
    // load's a is dropped when it comes in last, and the spinner must still end.
    QTest::newRow("after a running full load it is newer") << QStringList{"f:a", "s:b"} << QList<int>{1, 0} << "b"
                                                           << "";
    QTest::newRow("after a running full load, in order") << QStringList{"f:a", "s:b"} << QList<int>{0, 1} << "b"
                                                         << "";
    // The silent answer replaces the value but does not clear the error, unlike the start of a
    // full load.
    QTest::newRow("keeps the failed load's error") << QStringList{"f:fail:down", "s:b"} << QList<int>{0, 1} << "b"
                                                   << "down";
    QTest::newRow("two silent, older answers last") << QStringList{"s:a", "s:b"} << QList<int>{1, 0} << "b"
                                                    << "";
  }
  void silentReloads() {
    QFETCH(QStringList, started);
    QFETCH(QList<int>, answered);
    QFETCH(QString, kept);
    QFETCH(QString, error);
    TestContainer tc;
    Loads loads;
    loads.setContainer(&tc.container);
    // Suspended loads hold raw pointers to their gates. Allocating each gate separately keeps
    // those pointers valid when the vector grows.
    std::vector<std::unique_ptr<Gate>> gates;
    for (const QString &s : started) {
      gates.push_back(std::make_unique<Gate>());
      // Drops the kind and its colon: "s:fail:x" becomes "fail:x", which is then answered as a
      // refusal with the text "x".
      const QString answer = s.mid(2);
      if (s.startsWith("s:"))
        loads.silently(gates.back().get(), answer);
      else
        loads.begin(gates.back().get(), answer);
    }
    for (int i : answered) gates[i]->open();
    QVERIFY(!loads.loading());
    QCOMPARE(loads.kept, kept);
    QCOMPARE(loads.error(), error);
  }
};

QTEST_GUILESS_MAIN(TestNewestLoad)
#include "tst_newest_load.moc"
