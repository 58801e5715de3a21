#include "outcome_ledger.h"

#include <QtTest>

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
};

QTEST_GUILESS_MAIN(TestOutcomeLedger)
#include "tst_outcome_ledger.moc"
