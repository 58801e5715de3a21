// The platform administrator's shop controls and two-factor recovery, through the tab states,
// against the demo backend that `scripts/run --demo` starts.
//! ctest-timeout: 120

#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "features/organizations/hold_funds_sheet_state.h"
#include "features/organizations/shops_tab_state.h"
#include "features/organizations/two_factor_recovery_tab_state.h"

#include <QtTest>

namespace {

// Gives the first card of that name, or an empty map when none matches. The deletion test relies
// on this, taking an empty map as proof that the shop is gone.
QVariantMap cardNamed(const ShopsTabState &tab, const QString &name) {
  for (const auto &c : tab.shops())
    if (c.toMap().value("name") == name) return c.toMap();
  return {};
}

}  // namespace

class TestShopsDemo : public QObject {
  Q_OBJECT

  DemoSession demo;
  ShopsTabState *shops = nullptr;

  // The wait's own result is dropped because the return line checks the state again. A load that
  // ended with an error counts as a failure, as does one still running after ten seconds.
  bool reloaded() {
    shops->load();
    (void)QTest::qWaitFor([&] { return !shops->loading(); }, 10000);
    return !shops->loading() && shops->error().isEmpty();
  }
  // Waits until no action of the tab is running, nor the reload after it.
  bool settled() {
    (void)QTest::qWaitFor([&] { return shops->busy().isEmpty() && !shops->loading(); }, 10000);
    return shops->busy().isEmpty() && !shops->loading() && shops->error().isEmpty();
  }

private Q_SLOTS:
  // Qt Test runs the slots in the order they are declared, and they share this one session and
  // tab, so what one test changes on the backend is there for the next.
  void initTestCase() {
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    shops = new ShopsTabState(this);
    shops->setContainer(&demo.container());
    QVERIFY(reloaded());
  }

  void holdFunds() {
    HoldFundsSheetState sheet;
    sheet.setContainer(&demo.container());
    QVERIFY(shops->prepareHoldSheet(&sheet, "sh-03"));
    QCOMPARE(sheet.amountText(), QStringLiteral("1501"));
    QSignalSpy saved(&sheet, &HoldFundsSheetState::saved);
    // The prefilled amount is saved unchanged, then a zero is saved for SSP. The USD hold must
    // survive that second save, as the single line expected below shows.
    sheet.save();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
    sheet.setCurrency("SSP");
    sheet.setAmountText("0");
    sheet.save();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 2, 10000);
    // The sheet saved through its own state, so the tab loads again before its cards are read.
    QVERIFY(reloaded());
    QCOMPARE(cardNamed(*shops, "Gudele Hardware & Cement").value("holdLines").toStringList(),
             QStringList{"USD 1501 on hold — Pending KYC review"});
  }

  void integrations() {
    const QStringList labels = shops->integrationLabels();
    QCOMPARE(labels.value(0), QStringLiteral("None — ordinary business"));
    const int water = int(labels.indexOf("Nile Water Bills"));
    // A missing label gives -1 and entry 0 is the ordinary business, so only a value above 0 is a
    // real integration.
    QVERIFY(water > 0);
    shops->chooseIntegration("sh-01", water);
    QVERIFY(settled());
    QCOMPARE(cardNamed(*shops, "Konyo Konyo Traders").value("integrationIndex").toInt(), water);
    shops->chooseIntegration("sh-01", 0);
    QVERIFY(settled());
    QCOMPARE(cardNamed(*shops, "Konyo Konyo Traders").value("integrationIndex").toInt(), 0);
  }

  void toggles() {
    // These two actions concern different shops and may run together; one wait covers both and the
    // reload after them.
    shops->toggle("sh-05");
    shops->toggleSuspend("sh-03");
    QVERIFY(settled());
    shops->toggleVerify("sh-09");
    QVERIFY(settled());
    QCOMPARE(cardNamed(*shops, "Malakal Fresh Fish Market").value("statusText").toString(), QStringLiteral("Active"));
    QCOMPARE(cardNamed(*shops, "Gudele Hardware & Cement").value("suspendText").toString(), QStringLiteral("Suspend Withdrawals"));
    QCOMPARE(cardNamed(*shops, "Bor Agro Supplies").value("verifyText").toString(), QStringLiteral("Un-verify"));
  }

  void deletion() {
    const int before = int(shops->shops().size());
    shops->deleteShop("sh-12");
    QVERIFY(settled());
    QCOMPARE(demo.container().read(snackBarProvider).text().isEmpty(), false);
    // The count is checked twice: first on the list as the deletion left it, then after a fresh
    // load, to show that the backend dropped the shop too.
    QCOMPARE(int(shops->shops().size()), before - 1);
    QVERIFY(reloaded());
    QCOMPARE(int(shops->shops().size()), before - 1);
    QVERIFY(cardNamed(*shops, "Torit Tailoring").isEmpty());
  }

  void twoFactorRecovery() {
    TwoFactorRecoveryTabState tab;
    tab.setContainer(&demo.container());
    // The blanks around the address are deliberate: the search must still find the account.
    tab.setEmail(" totp@zarvo.demo ");
    tab.search();
    QTRY_VERIFY_WITH_TIMEOUT(!tab.searching(), 10000);
    QVERIFY(tab.hasResult());
    QCOMPARE(tab.result().statusText, QStringLiteral("Two-factor authentication is enabled — 5 backup codes remaining."));
    tab.disable();
    QTRY_VERIFY_WITH_TIMEOUT(!tab.disabling(), 10000);
    // The shown result must change through disable() alone, before the second search asks the
    // backend.
    QVERIFY(!tab.result().totpEnabled);
    tab.search();  // the server agrees
    QTRY_VERIFY_WITH_TIMEOUT(!tab.searching(), 10000);
    QVERIFY(tab.hasResult());
    QVERIFY(!tab.result().totpEnabled);

    tab.setEmail("nobody@zarvo.demo");
    tab.search();
    QTRY_VERIFY_WITH_TIMEOUT(!tab.searching(), 10000);
    QVERIFY(tab.notFound());
  }
};

// The states are driven without a window, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(TestShopsDemo)
#include "tst_shops_demo.moc"
