/*
 * Pins down how the branch, staff, organization, shop and lookup records are read from JSON: which
 * key spellings count, what a missing value becomes, and which input is refused. In the field
 * table each fixture is read while the rows are being built, and the test itself only compares two
 * texts. The failure table keeps raw JSON and reads it inside the test, choosing the reader by the
 * record's name. The PIN lock and the copied lookup result are checked on the records themselves.
 */
#include "models/agent.h"
#include "models/branch.h"
#include "models/organization.h"
#include "models/platform_shop.h"
#include "models/user_lookup_result.h"
#include "record_check.h"

// The keys of `readers` are the names used in the "kind" column of the failure table. A kind
// without an entry here fails its row with that name as the message.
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
  // A DataError while reading turns into the text "<DataError: …>", so it fails its own row and
  // the rest of the table is still built. Other exceptions are not caught there.
  void fields_data() {
    fieldColumns();
    const auto row = fieldRow;
    // A missing list reads as an empty one, not as an error; compare the failure rows, where a
    // list of the wrong type is refused.
    row("branch: no balances", field<Branch>(R"({"id":"b"})", [](auto &r) { return r.balances.size(); }), "0");
    row("branch: active by default", field<Branch>(R"({"id":"b"})", [](auto &r) { return r.isActive; }), "true");
    row("branch: inactive as text", field<Branch>(R"({"id":"b","isActive":"false"})", [](auto &r) { return r.isActive; }), "false");
    row("branch: inactive as 0", field<Branch>(R"({"id":"b","is_active":0})", [](auto &r) { return r.isActive; }), "false");
    // "no" is not among the texts understood as a flag, so the field falls back to its default,
    // true. It neither fails nor counts as false.
    row("branch: unreadable flag keeps default", field<Branch>(R"({"id":"b","isActive":"no"})", [](auto &r) { return r.isActive; }),
        "true");
    // Counts are cut, not rounded: 12.9 gives 12, where rounding would give 13.
    row("branch: count cut toward zero", field<Branch>(R"({"id":"b","txCount":12.9})", [](auto &r) { return r.txCount; }), "12");
    row("branch: count as text", field<Branch>(R"({"id":"b","agent_count":"3"})", [](auto &r) { return r.agentCount; }), "3");
    // The amount arrives as text and is read as a number. show() prints 17 significant digits, so
    // fixtures need fractions that binary holds exactly: 250.5 comes out as written, while 0.1
    // would come out as 0.10000000000000001.
    row("branch: balance line",
        field<Branch>(R"({"id":"b","balances":[{"currency":"USD","closing_balance":"250.5"},{}]})",
                      [](auto &r) { return r.balances.at(0).closingBalance; }),
        "250.5");
    // The second line is empty and takes the default currency. It does not inherit USD from the
    // line before it.
    row("branch: balance currency default",
        field<Branch>(R"({"id":"b","balances":[{"currency":"USD"},{}]})", [](auto &r) { return r.balances.at(1).currency; }), "SSP");
    // An absent note stays absent, which is kept apart from an empty text: kAbsent here, "" for
    // the expense's branch id below.
    row("balance: opening notes absent", field<BranchCurrencyBalance>(R"({})", [](auto &r) { return r.openingBalanceNotes; }), kAbsent);
    row("balance: supply in from snake", field<BranchCurrencyBalance>(R"({"supply_in":40})", [](auto &r) { return r.supplyIn; }), "40");

    // Only the record's own id is required. A missing reference to another record, as here,
    // becomes empty text.
    row("expense: branch id empty", field<BranchExpense>(R"({"id":"e"})", [](auto &r) { return r.branchId; }), "");
    row("expense: currency", field<BranchExpense>(R"({"id":"e"})", [](auto &r) { return r.currency; }), "SSP");
    row("expense: amount", field<BranchExpense>(R"({"id":"e","amount":"75.25"})", [](auto &r) { return r.amount; }), "75.25");

    // Missing branch names become a dash ready to be shown, whereas the missing ids stay empty.
    row("supply: from name", field<BranchSupply>(R"({"id":"s"})", [](auto &r) { return r.fromBranchName; }), "—");
    row("supply: to name", field<BranchSupply>(R"({"id":"s"})", [](auto &r) { return r.toBranchName; }), "—");
    row("supply: to name given", field<BranchSupply>(R"({"id":"s","to_branch_name":"Wau"})", [](auto &r) { return r.toBranchName; }),
        "Wau");
    row("supply: status", field<BranchSupply>(R"({"id":"s"})", [](auto &r) { return r.status; }), "PENDING");
    row("supply: from id empty", field<BranchSupply>(R"({"id":"s"})", [](auto &r) { return r.fromBranchId; }), "");

    row("agent: role default", field<Agent>(R"({"id":"a"})", [](auto &r) { return r.role; }), "AGENT");
    // Two steps in one value: the text "2.7" becomes a number, which is then cut to 2.
    row("agent: failed logins cut",
        field<Agent>(R"({"id":"a","failed_login_attempts":"2.7"})", [](auto &r) { return r.failedLoginAttempts; }), "2");
    row("agent: pin not set", field<Agent>(R"({"id":"a","pin_not_set":"1"})", [](auto &r) { return r.pinNotSet; }), "true");
    // The milliseconds have to survive the reading. show() converts to UTC first, so the expected
    // text holds in any time zone.
    row("agent: last login", field<Agent>(R"({"id":"a","last_login":"2024-05-01T10:30:00.123Z"})", [](auto &r) { return r.lastLogin; }),
        "2024-05-01T10:30:00.123Z");

    // With no status given an organization counts as APPROVED, while a supply counts as PENDING.
    // `verified` is a separate flag and still defaults to false.
    row("organization: verification default", field<Organization>(R"({"id":"o"})", [](auto &r) { return r.verificationStatus; }),
        "APPROVED");
    row("organization: not verified", field<Organization>(R"({"id":"o"})", [](auto &r) { return r.verified; }), "false");
    row("organization: status kept",
        field<Organization>(R"({"id":"o","verification_status":"PENDING"})", [](auto &r) { return r.verificationStatus; }), "PENDING");
    // A negative number shows the direction of the cut: toward zero gives -3, rounding down would
    // give -4.
    row("organization: user count", field<Organization>(R"({"id":"o","userCount":-3.5})", [](auto &r) { return r.userCount; }), "-3");
    row("organization: owner absent", field<Organization>(R"({"id":"o"})", [](auto &r) { return r.ownerName; }), kAbsent);

    // Both spellings are present with different values, so the result shows which one wins. For
    // shops it is snake_case, and camelCase serves when that is absent.
    row("shop: snake_case first",
        field<PlatformShop>(R"({"id":"s","pay_id":"1111111","payId":"2222222"})", [](auto &r) { return r.payId; }), "1111111");
    row("shop: camelCase when snake absent", field<PlatformShop>(R"({"id":"s","payId":"2222222"})", [](auto &r) { return r.payId; }),
        "2222222");
    row("shop: pay id empty", field<PlatformShop>(R"({"id":"s"})", [](auto &r) { return r.payId; }), "");
    row("shop: active", field<PlatformShop>(R"({"id":"s","isActive":false,"is_active":"true"})", [](auto &r) { return r.isActive; }),
        "true");
    // This count has no camelCase spelling: the 4 is ignored and the field keeps 0.
    row("shop: linked count snake only",
        field<PlatformShop>(R"({"id":"s","linkedBusinessCount":4})", [](auto &r) { return r.linkedBusinessCount; }), "0");
    row("shop: payment count", field<PlatformShop>(R"({"id":"s","payment_count":8.2})", [](auto &r) { return r.paymentCount; }), "8");
    // A null under the snake_case key counts as absent, so the camelCase list is read.
    row("shop: holds null falls through",
        field<PlatformShop>(R"({"id":"s","withdrawal_holds":null,"withdrawalHolds":[{"currency":"USD","amount":20}]})",
                            [](auto &r) { return r.withdrawalHolds.at(0).currency; }),
        "USD");
    // The lists differ in length so that the size tells them apart: 2 is the snake_case one, 1
    // would be the other, and 3 would mean they had been joined.
    row("shop: snake holds win",
        field<PlatformShop>(R"({"id":"s","withdrawal_holds":[{"amount":1},{"amount":2}],"withdrawalHolds":[{"amount":3}]})",
                            [](auto &r) { return r.withdrawalHolds.size(); }),
        "2");
    row("shop: no holds", field<PlatformShop>(R"({"id":"s"})", [](auto &r) { return r.withdrawalHolds.size(); }), "0");
    row("shop: hold reason absent",
        field<PlatformShop>(R"({"id":"s","withdrawal_holds":[{"amount":1500.5}]})", [](auto &r) { return r.withdrawalHolds.at(0).reason; }),
        kAbsent);
    row("shop: hold currency",
        field<PlatformShop>(R"({"id":"s","withdrawal_holds":[{"amount":1500.5}]})",
                            [](auto &r) { return r.withdrawalHolds.at(0).currency; }),
        "SSP");
    row("shop: integration key", field<PlatformShop>(R"({"id":"s","integrationKey":"power"})", [](auto &r) { return r.integrationKey; }),
        "power");
    row("shop: suspended", field<PlatformShop>(R"({"id":"s","withdrawalSuspended":1})", [](auto &r) { return r.withdrawalSuspended; }),
        "true");

    row("integration: label empty", field<MerchantIntegration>(R"({"key":"k"})", [](auto &r) { return r.label; }), "");

    // The reverse of the shop's rule: a lookup result ignores snake_case keys, so the name given
    // here is not seen at all.
    row("lookup: camelCase only",
        field<UserLookupResult>(R"({"id":"u","organization_name":"Org"})", [](auto &r) { return r.organizationName; }), kAbsent);
    row("lookup: email empty", field<UserLookupResult>(R"({"id":"u"})", [](auto &r) { return r.email; }), "");
    row("lookup: codes",
        field<UserLookupResult>(R"({"id":"u","totpEnabled":true,"backupCodesRemaining":"7"})",
                                [](auto &r) { return r.backupCodesRemaining; }),
        "7");
  }
  void fields() { checkField(); }

  // The last column is only the beginning of the expected message, since checkFailure() compares
  // with startsWith. It names the record and field, and whatever text follows is left open.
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
    // The index counts from 0, so [1] is the second line. The empty first line is accepted, yet
    // one bad line is enough to refuse the whole branch.
    QTest::newRow("balance line not an object") << "Branch"
                                                << R"({"id":"b","balances":[{},3]})"
                                                << "Branch.balances[1]";
    QTest::newRow("expense without id") << "BranchExpense"
                                        << R"({"amount":5})"
                                        << "BranchExpense.id";
    QTest::newRow("supply without id") << "BranchSupply"
                                       << R"({})"
                                       << "BranchSupply.id";
    // A null id is refused just as a missing one is.
    QTest::newRow("agent without id") << "Agent"
                                      << R"({"id":null})"
                                      << "Agent.id";
    QTest::newRow("organization without id") << "Organization"
                                             << R"({})"
                                             << "Organization.id";
    QTest::newRow("shop without id") << "PlatformShop"
                                     << R"({"pay_id":"1"})"
                                     << "PlatformShop.id";
    // The error names the field in camelCase even though the fixture used the snake_case key.
    QTest::newRow("holds as an object") << "PlatformShop"
                                        << R"({"id":"s","withdrawal_holds":{"amount":1}})"
                                        << "PlatformShop.withdrawalHolds";
    // Only null or absence leads on to the camelCase key. A present value of the wrong type fails
    // at once, although the other key holds a good, empty list.
    QTest::newRow("bad snake holds do not fall through") << "PlatformShop"
                                                         << R"({"id":"s","withdrawal_holds":"x","withdrawalHolds":[]})"
                                                         << "PlatformShop.withdrawalHolds";
    QTest::newRow("integration without key") << "MerchantIntegration"
                                             << R"({"label":"L"})"
                                             << "MerchantIntegration.key";
    QTest::newRow("lookup without id") << "UserLookupResult"
                                       << R"({"name":"n"})"
                                       << "UserLookupResult.id";
    // The bare 5 is valid JSON, so parsing succeeds and the record refuses it. With no field to
    // blame, the message starts with the record's name alone.
    QTest::newRow("balance not an object") << "BranchCurrencyBalance"
                                           << R"(5)"
                                           << "BranchCurrencyBalance";
  }
  void failures() { checkFailure(readers); }

  // The lock begins at 5 failed attempts, shown by the pair 5 and 4, and applies to managers and
  // agents but not to an admin, even at 9. Role names are matched exactly, so "agent" is not
  // locked. A missing role reads as AGENT and can be.
  void pinLocked_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("locked");
    QTest::newRow("manager, 5") << R"({"id":"a","role":"MANAGER","pinFailedAttempts":5})" << true;
    QTest::newRow("manager, 4") << R"({"id":"a","role":"MANAGER","pinFailedAttempts":4})" << false;
    QTest::newRow("agent, 6 as text") << R"({"id":"a","role":"AGENT","pin_failed_attempts":"6"})" << true;
    QTest::newRow("no role counts as agent") << R"({"id":"a","pinFailedAttempts":5})" << true;
    QTest::newRow("admin, 9") << R"({"id":"a","role":"ADMIN","pinFailedAttempts":9})" << false;
    QTest::newRow("lower-case role") << R"({"id":"a","role":"agent","pinFailedAttempts":9})" << false;
    // The cut happens before the comparison: 4.9 becomes 4, below the limit, where rounding would
    // give 5 and lock.
    QTest::newRow("4.9 is cut to 4") << R"({"id":"a","pinFailedAttempts":4.9})" << false;
  }
  void pinLocked() {
    QFETCH(QString, json);
    QFETCH(bool, locked);
    const Agent a = Agent::fromJson(Json::parse(json.toStdString()));
    QCOMPARE(a.isPinLocked(), locked);
  }

  // The two-factor reset shows a copy made with the plain constructor.
  void lookupCopy() {
    const auto u = UserLookupResult::fromJson(
        Json::parse(R"({"id":"u","name":"N","email":"e","role":"ADMIN","totpEnabled":true,"backupCodesRemaining":4})"));
    // The values are given by position, so their order has to follow the record's members. Where
    // neighbours share a type a swap would still compile, and the email check below would notice
    // one that displaces the email.
    const UserLookupResult off{u.id, u.name, u.email, u.role, u.organizationName, u.merchantName, false, 0};
    QCOMPARE(off.email, QStringLiteral("e"));
    // The source had two-factor on with 4 codes left, so false and 0 can only come from the values
    // passed to the copy.
    QVERIFY(!off.totpEnabled);
    QCOMPARE(off.backupCodesRemaining, 0);
  }
};

// Reading records needs no window, so this runs on a core application without a display.
QTEST_GUILESS_MAIN(TestBranchRecords)
#include "tst_branch_records.moc"
