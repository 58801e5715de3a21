#include "core/screen/money_request_state.h"
#include "core/screen/outcome_ledger.h"
#include "core/screen/result_refresh.h"
#include "core/screen/screen_state.h"
#include "core/screen/write_outcomes.h"
#include "gate.h"
#include "test_container.h"

#include <qcoro/qcorosignal.h>

#include <QtTest>

namespace {

// "unknown" (a server error), "refused", or a value once the gate opens.
QCoro::Task<int> outcomeWhenOpened(Gate *gate, QString how) {
  co_await qCoro(gate, &Gate::opened);
  ApiException e(QStringLiteral("Gateway Timeout"));
  e.unknownOutcome = how == QLatin1String("unknown");
  if (how != QLatin1String("done")) throw e;
  co_return 1;
}

QCoro::Task<bool> reloadWhenOpened(Gate *gate, bool came) {
  co_await qCoro(gate, &Gate::opened);
  co_return came;
}

class OutcomePage : public ScreenState {
public:
  using ScreenState::ScreenState;
  void go(QCoro::Task<> t) { start(std::move(t)); }
};

QCoro::Task<> sendThrough(MoneyRequestState *money, QCoro::Task<int> request) { (void)co_await money->send(std::move(request)); }

}  // namespace

// The session's record of requests whose outcome is unknown: whose it is, what ends it.
class TestOutcomeLedger : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Kept per user: the next user signed in sees none of it, nobody signed in sees nothing, and the
  // user who sent it, signed in again, is warned again.
  void eachUserSeesOnlyTheirOwn() {
    QString who = QStringLiteral("u-shop");
    OutcomeLedger ledger([&who] { return who; });
    ledger.record(QStringLiteral("sendMoney"), QStringLiteral("2984637"));
    QVERIFY(ledger.has(QStringLiteral("sendMoney")));
    who.clear();
    QVERIFY(!ledger.has(QStringLiteral("sendMoney")));
    who = QStringLiteral("u-other");
    QVERIFY(!ledger.has(QStringLiteral("sendMoney")));
    ledger.drop(QStringLiteral("sendMoney"));
    who = QStringLiteral("u-shop");
    QVERIFY(ledger.has(QStringLiteral("sendMoney"), QStringLiteral("2984637")));
  }

  // A request naming the same ends it, another does not; an answered load ends it once no page
  // that warns of it holds it.
  void whatEndsAnEntry() {
    OutcomeLedger ledger;
    const QString kind = QStringLiteral("withdrawalRequest");
    ledger.record(kind, QStringLiteral("org-1|SSP|60.00"));
    ledger.record(kind, QStringLiteral("org-1|SSP|80.00"));
    ledger.drop(kind, QStringLiteral("org-1|SSP|60.00"));
    QVERIFY(!ledger.has(kind, QStringLiteral("org-1|SSP|60.00")));
    QVERIFY(ledger.has(kind, QStringLiteral("org-1|SSP|80.00")));
    ledger.hold(kind);
    ledger.answered(kind);
    QVERIFY(ledger.has(kind));
    ledger.release(kind);
    QVERIFY(!ledger.has(kind));
  }

  // A refused attempt after an unknown outcome says nothing of the first: the warning stays, and
  // the next attempt is still asked about; one that goes through ends it.
  void aRefusalLeavesTheWarning() {
    TestContainer t;
    OutcomePage page;
    page.setContainer(&t.container);
    MoneyRequestState money(QStringLiteral("sendMoney"), QStringLiteral("Check first."), &page);
    for (const char *how : {"unknown", "refused"}) {
      Gate gate;
      page.go(sendThrough(&money, outcomeWhenOpened(&gate, QString::fromLatin1(how))));
      gate.open();
      QTRY_VERIFY(money.unknownOutcome());
    }
    bool went = false;
    money.runOrAskFirst([&went] { went = true; });
    QVERIFY(money.asking() && !went);
    money.answer(true);
    QVERIFY(went);
    Gate gate;
    page.go(sendThrough(&money, outcomeWhenOpened(&gate, QStringLiteral("done"))));
    gate.open();
    QTRY_VERIFY(!money.unknownOutcome());
  }

  // A reload that fails after a later one came in leaves the figure current: no note.
  void aLateFailedReloadLeavesACurrentFigure() {
    TestContainer t;
    OutcomePage page;
    page.setContainer(&t.container);
    Gate first, second;
    bool useSecond = false;
    ResultRefresh refresh(&page, [&]() { return useSecond ? reloadWhenOpened(&second, true) : reloadWhenOpened(&first, false); });
    page.go(refresh.run());
    useSecond = true;
    page.go(refresh.run());
    second.open();
    QTRY_VERIFY(!refresh.failed());
    first.open();
    QTRY_VERIFY(!refresh.running());
    QVERIFY(!refresh.failed());
  }

  // A page's list kept while the reload after an unknown outcome is out (a background reload asked
  // for before the change) does not pass the list off as current: the reload's failure is said.
  // Kept once no such reload is out, the list is current again.
  void aListKeptDuringTheReloadIsNoAnswer() {
    TestContainer t;
    OutcomePage page;
    page.setContainer(&t.container);
    Gate gate;
    WriteOutcomes writes(&page, [&gate] { return reloadWhenOpened(&gate, false); });
    writes.add(QStringLiteral("branchDelete"), QStringLiteral("Check first."));
    writes.reloadAfterUnknown();
    QVERIFY(writes.refresh()->running());
    writes.loaded();
    gate.open();
    QTRY_VERIFY(!writes.refresh()->running());
    QVERIFY(writes.refresh()->failed());
    writes.loaded();
    QVERIFY(!writes.refresh()->failed());
  }
};

QTEST_GUILESS_MAIN(TestOutcomeLedger)
#include "tst_outcome_ledger.moc"
