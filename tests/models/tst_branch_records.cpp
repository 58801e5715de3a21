#include "agent.h"
#include "branch.h"
#include "organization.h"
#include "platform_shop.h"
#include "record_check.h"
#include "user_lookup_result.h"

class TestBranchRecords : public QObject {
  Q_OBJECT
  QHash<QString, RecordReader> readers{
      {"Branch", readerOf<Branch>()},
      {"BranchCurrencyBalance", readerOf<BranchCurrencyBalance>()},
      {"BranchExpense", readerOf<BranchExpense>()},
      {"BranchSupply", readerOf<BranchSupply>()},
      {"Agent", readerOf<Agent>()},
      {"Organization", readerOf<Organization>()},
      {"PlatformShop", readerOf<PlatformShop>()},
      {"ShopWithdrawalHold", readerOf<ShopWithdrawalHold>()},
      {"MerchantIntegration", readerOf<MerchantIntegration>()},
      {"UserLookupResult", readerOf<UserLookupResult>()},
  };

private Q_SLOTS:
  void fields_data() {
    fieldColumns();
    const auto row = fieldRow;
    row("branch: no balances", "Branch", R"({"id":"b"})", "balances.#", "0");
    row("branch: active by default", "Branch", R"({"id":"b"})", "isActive", "true");
    row("branch: inactive as text", "Branch", R"({"id":"b","isActive":"false"})", "isActive", "false");
    row("branch: inactive as 0", "Branch", R"({"id":"b","is_active":0})", "isActive", "false");
    row("branch: unreadable flag keeps default", "Branch", R"({"id":"b","isActive":"no"})", "isActive", "true");
    row("branch: count cut toward zero", "Branch", R"({"id":"b","txCount":12.9})", "txCount", "12");
    row("branch: count as text", "Branch", R"({"id":"b","agent_count":"3"})", "agentCount", "3");
    row("branch: balance line", "Branch", R"({"id":"b","balances":[{"currency":"USD","closing_balance":"250.5"},{}]})",
        "balances.0.closingBalance", "250.5");
    row("branch: balance currency default", "Branch", R"({"id":"b","balances":[{"currency":"USD"},{}]})", "balances.1.currency", "SSP");
    row("balance: opening notes absent", "BranchCurrencyBalance", R"({})", "openingBalanceNotes", kAbsent);
    row("balance: supply in from snake", "BranchCurrencyBalance", R"({"supply_in":40})", "supplyIn", "40");

    row("expense: branch id empty", "BranchExpense", R"({"id":"e"})", "branchId", "");
    row("expense: currency", "BranchExpense", R"({"id":"e"})", "currency", "SSP");
    row("expense: amount", "BranchExpense", R"({"id":"e","amount":"75.25"})", "amount", "75.25");

    row("supply: from name", "BranchSupply", R"({"id":"s"})", "fromBranchName", "—");
    row("supply: to name", "BranchSupply", R"({"id":"s"})", "toBranchName", "—");
    row("supply: to name given", "BranchSupply", R"({"id":"s","to_branch_name":"Wau"})", "toBranchName", "Wau");
    row("supply: status", "BranchSupply", R"({"id":"s"})", "status", "PENDING");
    row("supply: from id empty", "BranchSupply", R"({"id":"s"})", "fromBranchId", "");

    row("agent: role default", "Agent", R"({"id":"a"})", "role", "AGENT");
    row("agent: failed logins cut", "Agent", R"({"id":"a","failed_login_attempts":"2.7"})", "failedLoginAttempts", "2");
    row("agent: pin not set", "Agent", R"({"id":"a","pin_not_set":"1"})", "pinNotSet", "true");
    row("agent: last login", "Agent", R"({"id":"a","last_login":"2024-05-01T10:30:00.123Z"})", "lastLogin", "2024-05-01T10:30:00.123Z");

    row("organization: verification default", "Organization", R"({"id":"o"})", "verificationStatus", "APPROVED");
    row("organization: not verified", "Organization", R"({"id":"o"})", "verified", "false");
    row("organization: status kept", "Organization", R"({"id":"o","verification_status":"PENDING"})", "verificationStatus", "PENDING");
    row("organization: user count", "Organization", R"({"id":"o","userCount":-3.5})", "userCount", "-3");
    row("organization: owner absent", "Organization", R"({"id":"o"})", "ownerName", kAbsent);

    row("shop: snake_case first", "PlatformShop", R"({"id":"s","pay_id":"1111111","payId":"2222222"})", "payId", "1111111");
    row("shop: camelCase when snake absent", "PlatformShop", R"({"id":"s","payId":"2222222"})", "payId", "2222222");
    row("shop: pay id empty", "PlatformShop", R"({"id":"s"})", "payId", "");
    row("shop: active", "PlatformShop", R"({"id":"s","isActive":false,"is_active":"true"})", "isActive", "true");
    row("shop: linked count snake only", "PlatformShop", R"({"id":"s","linkedBusinessCount":4})", "linkedBusinessCount", "0");
    row("shop: payment count", "PlatformShop", R"({"id":"s","payment_count":8.2})", "paymentCount", "8");
    row("shop: holds null falls through", "PlatformShop",
        R"({"id":"s","withdrawal_holds":null,"withdrawalHolds":[{"currency":"USD","amount":20}]})", "withdrawalHolds.0.currency", "USD");
    row("shop: snake holds win", "PlatformShop",
        R"({"id":"s","withdrawal_holds":[{"amount":1},{"amount":2}],"withdrawalHolds":[{"amount":3}]})", "withdrawalHolds.#", "2");
    row("shop: no holds", "PlatformShop", R"({"id":"s"})", "withdrawalHolds.#", "0");
    row("shop: hold reason absent", "PlatformShop", R"({"id":"s","withdrawal_holds":[{"amount":1500.5}]})", "withdrawalHolds.0.reason",
        kAbsent);
    row("shop: hold currency", "PlatformShop", R"({"id":"s","withdrawal_holds":[{"amount":1500.5}]})", "withdrawalHolds.0.currency", "SSP");
    row("shop: integration key", "PlatformShop", R"({"id":"s","integrationKey":"power"})", "integrationKey", "power");
    row("shop: suspended", "PlatformShop", R"({"id":"s","withdrawalSuspended":1})", "withdrawalSuspended", "true");

    row("integration: label empty", "MerchantIntegration", R"({"key":"k"})", "label", "");

    row("lookup: camelCase only", "UserLookupResult", R"({"id":"u","organization_name":"Org"})", "organizationName", kAbsent);
    row("lookup: email empty", "UserLookupResult", R"({"id":"u"})", "email", "");
    row("lookup: codes", "UserLookupResult", R"({"id":"u","totpEnabled":true,"backupCodesRemaining":"7"})", "backupCodesRemaining", "7");
  }
  void fields() { checkField(readers); }

  void failures_data() {
    failureColumns();
    QTest::newRow("branch without id") << "Branch"
                                       << R"({"name":"x"})"
                                       << "Branch.id";
    QTest::newRow("balances as an object") << "Branch"
                                           << R"({"id":"b","balances":{"currency":"SSP"}})"
                                           << "Branch.balances";
    QTest::newRow("balances as text") << "Branch"
                                      << R"({"id":"b","balances":"none"})"
                                      << "Branch.balances";
    QTest::newRow("balance line not an object") << "Branch"
                                                << R"({"id":"b","balances":[{},3]})"
                                                << "Branch.balances[1]";
    QTest::newRow("expense without id") << "BranchExpense"
                                        << R"({"amount":5})"
                                        << "BranchExpense.id";
    QTest::newRow("supply without id") << "BranchSupply"
                                       << R"({})"
                                       << "BranchSupply.id";
    QTest::newRow("agent without id") << "Agent"
                                      << R"({"id":null})"
                                      << "Agent.id";
    QTest::newRow("organization without id") << "Organization"
                                             << R"({})"
                                             << "Organization.id";
    QTest::newRow("shop without id") << "PlatformShop"
                                     << R"({"pay_id":"1"})"
                                     << "PlatformShop.id";
    QTest::newRow("holds as an object") << "PlatformShop"
                                        << R"({"id":"s","withdrawal_holds":{"amount":1}})"
                                        << "PlatformShop.withdrawalHolds";
    QTest::newRow("bad snake holds do not fall through") << "PlatformShop"
                                                         << R"({"id":"s","withdrawal_holds":"x","withdrawalHolds":[]})"
                                                         << "PlatformShop.withdrawalHolds";
    QTest::newRow("integration without key") << "MerchantIntegration"
                                             << R"({"label":"L"})"
                                             << "MerchantIntegration.key";
    QTest::newRow("lookup without id") << "UserLookupResult"
                                       << R"({"name":"n"})"
                                       << "UserLookupResult.id";
    QTest::newRow("balance not an object") << "BranchCurrencyBalance"
                                           << R"(5)"
                                           << "BranchCurrencyBalance";
  }
  void failures() { checkFailure(readers); }

  void pinLocked_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("locked");
    QTest::newRow("manager, 5") << R"({"id":"a","role":"MANAGER","pinFailedAttempts":5})" << true;
    QTest::newRow("manager, 4") << R"({"id":"a","role":"MANAGER","pinFailedAttempts":4})" << false;
    QTest::newRow("agent, 6 as text") << R"({"id":"a","role":"AGENT","pin_failed_attempts":"6"})" << true;
    QTest::newRow("no role counts as agent") << R"({"id":"a","pinFailedAttempts":5})" << true;
    QTest::newRow("admin, 9") << R"({"id":"a","role":"ADMIN","pinFailedAttempts":9})" << false;
    QTest::newRow("lower-case role") << R"({"id":"a","role":"agent","pinFailedAttempts":9})" << false;
    QTest::newRow("4.9 is cut to 4") << R"({"id":"a","pinFailedAttempts":4.9})" << false;
  }
  void pinLocked() {
    QFETCH(QString, json);
    QFETCH(bool, locked);
    const Agent a = Agent::fromJson(Json::parse(json.toStdString()));
    QCOMPARE(a.isPinLocked(), locked);
    QCOMPARE(a.toVariantMap().value("isPinLocked").toBool(), locked);
  }

  // The two-factor reset shows a copy made with the plain constructor.
  void lookupCopy() {
    const auto u = UserLookupResult::fromJson(
        Json::parse(R"({"id":"u","name":"N","email":"e","role":"ADMIN","totpEnabled":true,"backupCodesRemaining":4})"));
    const UserLookupResult off{u.id, u.name, u.email, u.role, u.organizationName, u.merchantName, false, 0};
    QCOMPARE(off.email, QStringLiteral("e"));
    QVERIFY(!off.totpEnabled);
    QCOMPARE(off.backupCodesRemaining, 0);
  }
};

QTEST_GUILESS_MAIN(TestBranchRecords)
#include "tst_branch_records.moc"
