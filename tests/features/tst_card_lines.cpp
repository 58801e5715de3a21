// What each list page's card shows for one fixture: its texts in order and the controls that
// stand, compared whole with what the card must show. A line dropped from a card, a control shown
// where the role or the record rules it out, or one left pressable while its row is busy fails a
// row. KELDA_CARD_LINES=1 prints what each card shows.
#include "card_lines.h"
#include "page_host.h"
#include "signed_in.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/qml_module.h"

namespace {

// Juba Main carries every figure its card prints, while Wau Market has only a name and isActive
// false. The served closingBalance of 4200 is not the sum of the other figures (5000 + 900 − 100 −
// 350 + 12000 − 8000 = 9450), so a card that worked out its own total would not match the expected
// "SSP 4,200".
const Json branches = Json::array({
    {{"id", "b1"},
     {"name", "Juba Main"},
     {"city", "Juba"},
     {"phone", "+211912300100"},
     {"agentCount", 3},
     {"balances", Json::array({{{"currency", "SSP"},
                                {"openingBalance", 5000},
                                {"supplyIn", 900},
                                {"supplyOut", 100},
                                {"expensesTotal", 350},
                                {"moneyIn", 12000},
                                {"moneyOut", 8000},
                                {"closingBalance", 4200}}})}},
    {{"id", "b2"}, {"name", "Wau Market"}, {"isActive", false}},
});
// The supply runs from b2 to b1, the branch every row signs in with, which makes the manager its
// receiver. It has no status field, yet its card is expected to read "PENDING".
const Json supplies = Json::array({
    {{"id", "s1"},
     {"fromBranchId", "b2"},
     {"fromBranchName", "Wau Market"},
     {"toBranchId", "b1"},
     {"toBranchName", "Juba Main"},
     {"amount", 900},
     {"notes", "Float for the weekend"},
     {"createdByName", "Bol"},
     {"createdAt", "2026-03-18T07:00:00Z"}},
});
const Json expenses = Json::array({{{"id", "e1"},
                                    {"branchId", "b1"},
                                    {"branchName", "Juba Main"},
                                    {"amount", 350},
                                    {"description", "Fuel"},
                                    {"createdByName", "Bol"},
                                    {"createdAt", "2026-03-18T07:00:00Z"}}});
// The two records differ in whose card they make: u1 is the one the "one's own card" row expects
// without a toggle, a1 the colleague whose card has one.
const Json staff = Json::array({
    {{"id", "a1"},
     {"name", "Mary Kiden"},
     {"email", "mary@example.com"},
     {"role", "AGENT"},
     {"branchId", "b1"},
     {"branchName", "Juba Main"}},
    {{"id", "u1"},
     {"name", "Deng Majok"},
     {"email", "u1@example.com"},
     {"role", "MANAGER"},
     {"branchId", "b1"},
     {"branchName", "Juba Main"}},
});
// Takes the place of the staff list at the same path. Its record also names the organization,
// which the tile shows beside the role, with the branch on a line of its own.
const Json oversight = Json::array({
    {{"id", "a1"},
     {"name", "Mary Kiden"},
     {"email", "mary@example.com"},
     {"role", "AGENT"},
     {"branchName", "Juba Main"},
     {"organizationName", "Nile Express"}},
});
// One organization is verified and has no verificationStatus, the other is PENDING and has no
// verified flag, so the two rows cover both sets of buttons. Neither has counts, hence the zeros
// in the expected lines.
const Json organizations = Json::array({
    {{"id", "o1"}, {"name", "Nile Express"}, {"ownerName", "Nyandeng"}, {"ownerEmail", "admin@nile.example"}, {"verified", true}},
    {{"id", "o3"},
     {"name", "Upper Nile Cash"},
     {"verificationStatus", "PENDING"},
     {"ownerName", "Koang"},
     {"ownerEmail", "koang@example.com"}},
});
// The pay_id is served as plain digits and expected in groups: 9027581 becomes "902 7581".
const Json shops = Json::array({{{"id", "s1"}, {"name", "Bor Agro"}, {"pay_id", "9027581"}, {"ownerEmail", "bor@example.com"}}});

// Registers the answers that are the same for every row, whichever page it opens. The /agents
// answer depends on the row, so the test body adds it. A new page's list request needs an entry
// here, or it falls to the held answer that the body sets up.
void serve(FakeBackend &backend) {
  backend.onData("GET", "/branches", branches);
  backend.onData("GET", "/branches/supplies", supplies);
  backend.onData("GET", "/branches/b1/expenses", expenses);
  // Branch b2 answers with an empty list, so the "Fuel" expense comes from b1 alone.
  backend.onData("GET", "/branches/b2/expenses", Json::array());
  backend.onData("GET", "/organizations", organizations);
  backend.onData("GET", "/organizations/shops", shops);
  backend.onData("GET", "/merchants/integrations/available", Json::array());
}

// Every item below `root` whose QML type name begins with `typePrefix`.
void itemsOfType(QQuickItem *root, const QString &typePrefix, QList<QQuickItem *> &out) {
  // The QML engine names a type declared in a .qml file with a generated suffix, such as
  // BranchCard_QMLTYPE_12, whose number is not fixed. That is why the name is matched by its
  // beginning.
  if (QString::fromLatin1(root->metaObject()->className()).startsWith(typePrefix)) out << root;
  // Follows the visual tree, not QObject ownership, so delegates that a view creates are reached
  // too. A match does not stop the descent, and parents are listed before their children.
  for (QQuickItem *child : root->childItems()) itemsOfType(child, typePrefix, out);
}

// The card of that type that shows `marker`.
QQuickItem *cardShowing(QQuickItem *page, const QString &type, const QString &marker) {
  QList<QQuickItem *> cards;
  // With the suffix included, "AgentCard" cannot also match a longer type name that merely starts
  // the same way.
  itemsOfType(page, type + QStringLiteral("_QMLTYPE"), cards);
  // The marker must equal a whole line: "Juba Main" does not match "AGENT · Juba Main". Hidden
  // cards are passed over, and the first match in tree order wins. Null means no such card yet,
  // which lets callers poll.
  for (QQuickItem *card : cards)
    if (card->isVisible() && cardLines(card).contains(marker)) return card;
  return nullptr;
}

}  // namespace

class TestCardLines : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The style has to be chosen before any Qt Quick Controls QML is loaded, so it is set once,
  // ahead of the first row.
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  // Qt Test runs this before cardsShowTheirLines and then calls that once per row. In the expected
  // lines a bracketed entry is a control, " off" marks one that is disabled and "[busy]" stands
  // for a running request; bare words such as "edit" or "mail" are icon names shown as text.
  void cardsShowTheirLines_data() {
    // The order and types of the columns must match the values streamed into each row, and their
    // names must match the QFETCH calls.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("card");    // its QML type
    QTest::addColumn<QString>("marker");  // a text that picks the card
    QTest::addColumn<bool>("allStaff");   // /agents answers the platform's oversight list
    QTest::addColumn<QString>("press");   // a control pressed first, its request held; "" for none
    QTest::addColumn<QStringList>("lines");
    // clang-format off
    // what two rows show alike: a supply card above its buttons
    const QStringList supply{
        "Wau Market → Juba Main",
        "PENDING",
        "SSP 900",
        "Float for the weekend",
        "By Bol · Mar 18, 2026 • 7:00 AM",
        };
    // an organization card's status, counts and e-mail icon
    const QStringList organizationCounts{
        "Active",
        "account_tree",
        "0",
        "Branches",
        "people",
        "0",
        "Users",
        "receipt_long",
        "0",
        "Transactions",
        "mail",
        };
    // a shop card above its Verify button, and its buttons after Deactivate
    const QStringList shop{
        "storefront",
        "Bor Agro",
        "902 7581",
        "Active",
        "business",
        "0",
        "Agencies",
        "receipt_long",
        "0",
        "Payments",
        "mail",
        "bor@example.com",
        "power",
        "Integration:",
        "[integration:s1]",
        "None — ordinary business",
        };
    // Kept apart from the shop's other lines because the two shop rows differ just before these
    // buttons.
    const QStringList shopLastButtons{
        "[deleteShop:s1]",
        "Delete",
        "[suspendShop:s1]",
        "Suspend Withdrawals",
        "[holdFunds:s1]",
        "Hold Funds",
        };
    // The minus signs here are the typographic "−", not a hyphen, and the comparison is exact. The
    // fixture has no creation date, so the card ends its summary with "Created —".
    QTest::newRow("branch, administrator") << "BranchesScreen" << "ADMIN" << "BranchCard" << "Juba Main" << false << "" << QStringList{
        "Juba Main",
        "Active",
        "+211912300100",
        "account_balance_wallet",
        "SSP opening balance: SSP 5,000",
        "edit",
        "SSP closing balance",
        "SSP 4,200",
        "Supply +SSP 900 / −SSP 100 · Expenses −SSP 350",
        "add",
        "Add currency",
        "3 agents · 0 transactions · Created —",
        "[editBranch:b1]",
        "Edit",
        "[toggleBranch:b1]",
        "Deactivate",
        "[deleteBranch:b1]",
        "Delete",
        };
    QTest::newRow("supply, receiving manager") << "SupplyScreen" << "MANAGER" << "SupplyCard" << "Wau Market → Juba Main" << false << "" << supply + QStringList{
        "[supply-reject:s1]",
        "close",
        "Reject",
        "[supply-confirm:s1]",
        "check",
        "Confirm",
        };
    // Both buttons give way to a busy mark while the confirmation is pending, so neither Reject
    // nor a second Confirm can be pressed.
    QTest::newRow("supply, receiving manager, confirming") << "SupplyScreen" << "MANAGER" << "SupplyCard" << "Wau Market → Juba Main" << false << "supply-confirm:s1" << supply + QStringList{
        "[busy]",
        "[busy]",
        };
    QTest::newRow("expense, administrator") << "ExpensesScreen" << "ADMIN" << "ExpenseCard" << "Fuel" << false << "" << QStringList{
        "Fuel",
        "−SSP 350",
        "Juba Main",
        "By Bol · Mar 18, 2026 • 7:00 AM",
        };
    QTest::newRow("staff, another's card") << "AgentsScreen" << "MANAGER" << "AgentCard" << "Mary Kiden" << false << "" << QStringList{
        "person",
        "Mary Kiden",
        "AGENT · Juba Main",
        "Active",
        "0 transactions",
        "Last login: Never",
        "[activityReport:a1]",
        "assessment",
        "[toggleAgent:a1]",
        "toggle_on",
        };
    QTest::newRow("staff, one's own card") << "AgentsScreen" << "MANAGER" << "AgentCard" << "Deng Majok" << false << "" << QStringList{
        "manage_accounts",
        "Deng Majok",
        "MANAGER · Juba Main",
        "Active",
        "0 transactions",
        "Last login: Never",
        "[activityReport:u1]",
        "assessment",
        };
    // The one row with allStaff set, so /agents answers with the oversight list.
    QTest::newRow("oversight tile") << "AgentOversightScreen" << "SUPER_ADMIN" << "AgentTile" << "Mary Kiden" << true << "" << QStringList{
        "person",
        "Mary Kiden",
        "AGENT · Nile Express",
        "Juba Main",
        "0 transactions · Last login: Never",
        "Active",
        "[activityReport:a1]",
        "assessment",
        };
    QTest::newRow("organization, approved") << "OrganizationsTab" << "SUPER_ADMIN" << "OrganizationCard" << "Nile Express" << false << "" << QStringList{
        "business",
        "Nile Express",
        "verified",
        "Nyandeng · —",
        } + organizationCounts + QStringList{
        "admin@nile.example",
        "[verifyOrg:o1]",
        "Un-verify",
        "[toggleOrg:o1]",
        "Deactivate",
        "[deleteOrg:o1]",
        "Delete",
        };
    // Approve and Reject stand only for the pending organization; Verify is there as well, a
    // separate control from Approve.
    QTest::newRow("organization, pending") << "OrganizationsTab" << "SUPER_ADMIN" << "OrganizationCard" << "Upper Nile Cash" << false << "" << QStringList{
        "business",
        "Upper Nile Cash",
        "Koang · —",
        "Pending Review",
        } + organizationCounts + QStringList{
        "koang@example.com",
        "[approveOrg:o3]",
        "Approve",
        "[rejectOrg:o3]",
        "Reject",
        "[verifyOrg:o3]",
        "Verify",
        "[toggleOrg:o3]",
        "Deactivate",
        "[deleteOrg:o3]",
        "Delete",
        };
    QTest::newRow("shop") << "ShopsTab" << "SUPER_ADMIN" << "ShopCard" << "Bor Agro" << false << "" << shop + QStringList{
        "[verifyShop:s1]",
        "Verify",
        "[toggleShop:s1]",
        "Deactivate",
        } + shopLastButtons;
    // Unlike the supply card, Verify keeps its place but is disabled, and the busy mark replaces
    // the Deactivate button.
    QTest::newRow("shop, verifying") << "ShopsTab" << "SUPER_ADMIN" << "ShopCard" << "Bor Agro" << false << "verifyShop:s1" << shop + QStringList{
        "[verifyShop:s1 off]",
        "Verify",
        "[busy]",
        } + shopLastButtons;
    // clang-format on
  }
  // Each row builds its own backend, session and page, so nothing a pressed control changes
  // reaches the next row.
  void cardsShowTheirLines() {
    QFETCH(QString, page);
    QFETCH(QString, role);
    QFETCH(QString, card);
    QFETCH(QString, marker);
    QFETCH(bool, allStaff);
    QFETCH(QString, press);
    QFETCH(QStringList, lines);
    FakeBackend backend;
    serve(backend);
    backend.onData("GET", "/agents", allStaff ? oversight : staff);
    // what a pressed control asks stays unanswered while the card is read, until the test ends
    auto answer = std::make_shared<std::atomic<bool>>(false);
    // Polls the flag every 10 ms, at most 3000 times, so a held request ends after about 30
    // seconds even if nobody releases it. The sleep must not block the thread that drives the
    // page; hence the atomic flag, shared by value so that it outlives this function's locals.
    backend.otherwise([answer](const FakeBackend::Request &) {
      for (int i = 0; i < 3000 && !*answer; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return FakeBackend::data(Json::object());
    });
    // Owns nothing: its deleter only sets the flag, on every way out, including the early return
    // of a failed QVERIFY. Being declared after the backend, it is destroyed first, so a waiting
    // handler is let go before the backend is torn down.
    const std::unique_ptr<void, std::function<void(void *)>> release(answer.get(), [answer](void *) { *answer = true; });
    SignedIn s(backend, userJson(role.toLatin1().constData(), "b1"));
    QVERIFY(s.ready());
    // Set before the page opens, on the same day as the fixtures' timestamps and three hours after
    // them.
    s.t.clock->set(QDateTime(QDate(2026, 3, 18), QTime(10, 0), Qt::UTC));

    PageHost host;
    QQuickItem *item = host.open(s.t.container, page);
    QVERIFY(item);
    QQuickItem *shown = nullptr;
    // Polls until the list has loaded and the card exists. The inner parentheses keep the
    // assignment inside the condition.
    QTRY_VERIFY((shown = cardShowing(item, card, marker)));
    QVERIFY(host.loaded());
    if (!press.isEmpty()) {
      QVERIFY(host.click(press));
      // Waiting for the busy mark proves the press has taken effect before the lines are read;
      // reading at once could catch the card unchanged.
      QTRY_VERIFY(cardLines(cardShowing(item, card, marker)).contains(QStringLiteral("[busy]")));
      // Looked up afresh, since the earlier pointer would be stale if the list rebuilt its
      // delegates after the press.
      shown = cardShowing(item, card, marker);
    }
    const QStringList got = cardLines(shown);
    // Printed before the comparison, so a failing row still shows its full card.
    if (qEnvironmentVariableIsSet("KELDA_CARD_LINES")) qInfo().noquote() << QTest::currentDataTag() << "\n  " << got.join("\n   ");
    QCOMPARE(got, lines);
  }
};

QTEST_MAIN(TestCardLines)
#include "tst_card_lines.moc"
