#include "screen_state.h"
#include "test_container.h"

#include <qcoro/qcorosignal.h>

#include <QtTest>

namespace {

// Lets a test decide when each load ends.
class Gate : public QObject {
  Q_OBJECT
public:
  // The awaiting load resumes through a queued call: deliver it before returning.
  void open() {
    Q_EMIT opened();
    QCoreApplication::sendPostedEvents();
  }
Q_SIGNALS:
  void opened();
};

QCoro::Task<QString> answerWhenOpened(Gate *gate, QString answer) {
  co_await qCoro(gate, &Gate::opened);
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
    QTest::newRow("older answer after the newer") << "old" << "new" << true << "new" << "";
    QTest::newRow("older answer first") << "old" << "new" << false << "new" << "";
    QTest::newRow("older failure after the newer answer") << "fail:old" << "new" << true << "new" << "";
    QTest::newRow("older failure first") << "fail:old" << "new" << false << "new" << "";
    QTest::newRow("older answer after the newer failure") << "old" << "fail:new" << true << "" << "new";
    QTest::newRow("older answer first, newer fails") << "old" << "fail:new" << false << "" << "new";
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
    QVERIFY(loads.error().isEmpty());
    QVERIFY(loads.loading());
    b.open();
    QCOMPARE(loads.kept, QStringLiteral("up"));
  }
};

QTEST_GUILESS_MAIN(TestNewestLoad)
#include "tst_newest_load.moc"
