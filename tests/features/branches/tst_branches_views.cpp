//! ctest-variant: juba TZ=Africa/Juba
#include "features/branches/branches_screen_state.h"
#include "page_host.h"
#include "signed_in.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// The page tests ask for these records by id, so ids and contents go together: "openingPanel:USD"
// needs b1's USD balance, which has a negative closing figure and no opening one, and
// "deleteBranch:b2" needs the markup in b2's name. b2 also leaves out phone, date and balances, so
// a card with little data is loaded too.
const Json branches = Json::array({
    {{"id", "b1"},
     {"name", "Juba Main"},
     {"phone", "+211912300100"},
     {"createdAt", "2026-03-02T08:00:00Z"},
     {"agentCount", 3},
     {"balances", Json::array({{{"currency", "SSP"}, {"openingBalance", 5000}, {"closingBalance", 4200}},
                               {{"currency", "USD"}, {"closingBalance", -40}}})}},
    {{"id", "b2"}, {"name", "Wau <b>Market</b>"}, {"isActive", false}},
});
// s1 leaves out currency and status while s2 gives both, so the page meets a reply with and
// without them. The two run in opposite directions between b1 and b2.
const Json supplies = Json::array({
    {{"id", "s1"}, {"fromBranchId", "b2"}, {"toBranchId", "b1"}, {"amount", 900}, {"notes", "Float"}, {"createdByName", "Bol"}},
    {{"id", "s2"}, {"fromBranchId", "b1"}, {"toBranchId", "b2"}, {"amount", 50}, {"currency", "USD"}, {"status", "CONFIRMED"}},
});
// e1 has no currency, and its date falls on the day pagesAndSheets() sets the clock to.
const Json expenses = Json::array({{{"id", "e1"},
                                    {"branchId", "b1"},
                                    {"branchName", "Juba Main"},
                                    {"amount", 350},
                                    {"description", "Fuel"},
                                    {"createdAt", "2026-03-18T07:00:00Z"}}});

// a1 is the record the edit tests open: it has a branch, markup in its name and five failed
// attempts at both login and PIN. a2 has no branch, no PIN and is inactive.
const Json staff = Json::array({
    {{"id", "a1"},
     {"name", "Mary <i>Kiden</i>"},
     {"role", "AGENT"},
     {"branchId", "b1"},
     {"branchName", "Juba Main"},
     {"organizationName", "Nile Express"},
     {"failedLoginAttempts", 5},
     {"pinFailedAttempts", 5},
     {"lastLogin", "2026-03-18T07:00:00Z"}},
    {{"id", "a2"}, {"name", "Bol"}, {"role", "MANAGER"}, {"pinNotSet", true}, {"isActive", false}},
});

// The texts holding markup that a visible item below `root` would render as rich text.
QStringList markupRenderedBelow(QQuickItem *root) {
  QStringList out;
  // QQuickItem::isVisible() is also false when a parent is hidden, so stopping here skips no item
  // that could be on screen.
  if (!root->isVisible()) return out;
  const QString text = root->property("text").toString();
  const QVariant format = root->property("textFormat");  // text inputs have none: always plain
  // Format 0 is Text.PlainText. Every other format counts, automatic detection included, so a text
  // with a lone "<" is reported as well unless its item is set to plain.
  if (text.contains('<') && format.isValid() && format.toInt() != 0) out << text;
  for (QQuickItem *child : root->childItems()) out << markupRenderedBelow(child);
  return out;
}

// Requests of one method below a path.
int countOf(const FakeBackend &backend, const std::string &method, const std::string &path) {
  // Method and path must both be equal, so a PUT to "/agents/a1" adds nothing to the count for
  // "/agents". Each comparison adds 0 or 1.
  int n = 0;
  for (const auto &r : backend.requests()) n += r.method == method && r.path == path;
  return n;
}

}  // namespace

// Every page and sheet of the branch network loads for both roles without a QML warning.
class TestBranchesViews : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Each sheet opened by its button, where the role has that button.
  void pagesAndSheets_data() {
    // Seven rows for each of two roles plus the oversight page make 15. A row with a button that
    // is not shown checks that it is absent; a row without a button checks only that the page
    // loads.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("button");  // the one that opens the page's sheet
    QTest::addColumn<bool>("shown");      // to this role
    QTest::addColumn<QString>("title");   // the sheet's, "" for any
    for (const char *role : {"ADMIN", "MANAGER"}) {
      const QString r = QString::fromLatin1(role);
      // Decides who sees what: administrators get the branch, opening balance and staff edit
      // buttons, managers get new supply and record expense, and "addAgent" is there for both.
      const bool admin = r == "ADMIN";
      QTest::addRow("branches, %s, new", role) << "BranchesScreen" << r << "addBranch" << admin << "Add Branch";
      QTest::addRow("branches, %s, edit", role) << "BranchesScreen" << r << "editBranch:b1" << admin << "Edit Branch";
      QTest::addRow("branches, %s, opening balance", role) << "BranchesScreen" << r << "openingPanel:USD" << admin << "";
      QTest::addRow("supply, %s", role) << "SupplyScreen" << r << "newSupply" << !admin << "";
      QTest::addRow("expenses, %s", role) << "ExpensesScreen" << r << "recordExpense" << !admin << "";
      QTest::addRow("staff, %s, add", role) << "AgentsScreen" << r << "addAgent" << true << "Add Agent";
      QTest::addRow("staff, %s, edit", role) << "AgentsScreen" << r << "editAgent:a1" << admin << "Edit Agent";
    }
    // With no button named, the test ends after the load, so the last two values of this row are
    // not used.
    QTest::addRow("agent oversight") << "AgentOversightScreen"
                                     << "SUPER_ADMIN"
                                     << "" << false << "";
  }
  void pagesAndSheets() {
    QFETCH(QString, page);
    QFETCH(QString, role);
    QFETCH(QString, button);
    QFETCH(bool, shown);
    QFETCH(QString, title);
    FakeBackend backend;
    backend.onData("GET", "/branches", branches);
    backend.onData("GET", "/branches/supplies", supplies);
    backend.onData("GET", "/branches/b1/expenses", expenses);
    // An administrator's expenses page asks for the expenses of each branch, so b2 needs a reply
    // of its own, even an empty one; one failed request would fail the whole load.
    backend.onData("GET", "/branches/b2/expenses", Json::array());
    backend.onData("GET", "/agents", staff);
    SignedIn s(backend, userJson(role.toLatin1().constData(), "b1"));
    QVERIFY(s.ready());
    // Set before the page opens, so that what it works out from the current date does not depend
    // on the day the test runs.
    s.t.clock->set(QDateTime(QDate(2026, 3, 18), QTime(10, 0), Qt::UTC));

    PageHost host;
    QQuickItem *item = host.open(s.t.container, page);
    QVERIFY(item);
    // The load is asynchronous, so the error is read only once loading has ended; an empty error
    // before that would prove nothing.
    QTRY_VERIFY(!QQmlProperty::read(item, "loading").toBool());
    QCOMPARE(QQmlProperty::read(item, "error").toString(), QString());
    if (button.isEmpty()) {
      QVERIFY(host.quiet());
      return;
    }
    if (!shown) {
      // Absence gives no signal to wait for, so the page first gets 100 ms in which a button
      // created late could still turn up.
      QTest::qWait(100);
      QVERIFY(!host.waitFor(button, nullptr, 100));
      QVERIFY(host.quiet());
      return;
    }
    QVERIFY(host.click(button));
    QObject *sheet = nullptr;
    // The macro evaluates its expression again on each poll, so the assignment inside it repeats
    // until a popup is found. The extra parentheses mark the assignment as intended.
    QTRY_VERIFY((sheet = PageHost::popupShown(item)));
    QTRY_VERIFY(sheet->property("opened").toBool());  // slid in
    // the card's button opens its own record, not a blank form
    if (!title.isEmpty()) QCOMPARE(sheet->property("title").toString(), title);
    QVERIFY(host.quiet());
  }

  // A failed load: the failure alone in place of the list, with no "Retry" (the page reloads through
  // its actions and its timer).
  void failedLoadShowsTheFailure() {
    // The reply has both an error status and a message; it is the server's message that has to
    // reach the screen.
    FakeBackend backend;
    backend.onJson("GET", "/branches", 500, {{"success", false}, {"message", "Database unavailable"}});
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *item = host.open(s.t.container, "BranchesScreen");
    QVERIFY(item);
    QTRY_VERIFY(QQmlProperty::read(item, "hasError").toBool());
    QTRY_VERIFY(findWithText(item, "Database unavailable", "QQuickItem"));
    QVERIFY(!findWithText(item, "Retry", "QQuickItem"));
    // The list stays in the item tree and is only hidden. The result is used without a null check,
    // so the page must keep a RefreshList even when the load failed.
    QVERIFY(!findByType(item, "RefreshList")->isVisible());
    host.shoot("branches-failed");
    QVERIFY(host.quiet());
  }

  // Names holding markup show as typed in a dialog's title and in drop-down entries.
  void markupInNamesShowsLiterally_data() {
    // The clicks run in order and build on each other: "choice:Branch" can be found only after
    // "editAgent:a1" has opened the form that holds it.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("literal");
    QTest::newRow("delete question") << "BranchesScreen" << QStringList{"deleteBranch:b2"} << "Delete \"Wau <b>Market</b>\"?";
    QTest::newRow("staff form branch entry") << "AgentsScreen" << QStringList{"editAgent:a1", "choice:Branch"} << "Wau <b>Market</b>";
  }
  void markupInNamesShowsLiterally() {
    QFETCH(QString, page);
    QFETCH(QStringList, clicks);
    QFETCH(QString, literal);
    FakeBackend backend;
    backend.onData("GET", "/branches", branches);
    backend.onData("GET", "/agents", staff);
    SignedIn s(backend, userJson("ADMIN", "b1"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *item = host.open(s.t.container, page);
    QVERIFY(item);
    QTRY_VERIFY(!QQmlProperty::read(item, "loading").toBool());
    for (const QString &name : clicks) {
      QVERIFY(host.click(name));
      QTest::qWait(400);  // a sheet or dialog comes in
    }
    // Dialogs and drop-downs are placed in the window's overlay, outside the page's own item, so
    // the search starts from the window's content item.
    QQuickItem *root = host.win()->contentItem();
    QTRY_VERIFY(findWithText(root, literal, "QQuickItem"));
    // Finding the text is not enough, because the text property reads the same whether its tags
    // are shown or rendered. This second check looks at the format of each visible item.
    QCOMPARE(markupRenderedBelow(root), QStringList());
    QVERIFY(host.quiet());
  }

  // A balance in a currency beyond SSP and USD: its sheet shows that currency as chosen.
  void openingBalanceSheetShowsItsOwnCurrency() {
    FakeBackend backend;
    backend.onData(
        "GET", "/branches",
        Json::array({{{"id", "b1"}, {"name", "Juba Main"}, {"balances", Json::array({{{"currency", "KES"}, {"openingBalance", 2500}}})}}}));
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *item = host.open(s.t.container, "BranchesScreen");
    QVERIFY(item);
    QTRY_VERIFY(!QQmlProperty::read(item, "loading").toBool());
    QVERIFY(host.click("openingPanel:KES"));
    QQuickItem *choice = host.waitFor("currencyChoice");
    QVERIFY(choice);
    QTRY_COMPARE(choice->property("displayText").toString(), QStringLiteral("KES"));
    // SSP, USD and the balance's own KES: the currency is added to the usual choices and does not
    // replace one of them.
    QCOMPARE(choice->property("count").toInt(), 3);
    QVERIFY(findWithText(host.win()->contentItem(), "Amount (KES) *", "QQuickItem"));
    QVERIFY(host.quiet());
  }

  // The staff page reloads when the form closes after the server took the details, even though
  // the new password that followed was refused; refused details reload nothing.
  void staffFormClosedAfterARefusal_data() {
    // Both rows type a new password; they differ only in whether the server accepts the details
    // sent to "/agents/a1".
    QTest::addColumn<bool>("detailsTaken");
    QTest::newRow("details taken, password refused") << true;
    QTest::newRow("details refused") << false;
  }
  void staffFormClosedAfterARefusal() {
    QFETCH(bool, detailsTaken);
    FakeBackend backend;
    backend.onData("GET", "/branches", branches);
    backend.onData("GET", "/agents", staff);
    if (detailsTaken)
      backend.onData("PUT", "/agents/a1", nullptr);
    else
      backend.onJson("PUT", "/agents/a1", 409, {{"success", false}, {"message", "Phone already in use"}});
    // Registered for both rows, but its message is expected only where the details were taken.
    // Where they were refused, the message about the phone must show instead.
    backend.onJson("PUT", "/agents/a1/reset-password", 400, {{"success", false}, {"message", "Password too common"}});
    SignedIn s(backend, userJson("ADMIN", "b1"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *item = host.open(s.t.container, "AgentsScreen");
    QVERIFY(item);
    QTRY_VERIFY(!QQmlProperty::read(item, "loading").toBool());
    // Fixes the starting point at one load, so that the 2 or 1 expected at the end shows whether
    // closing the form caused another.
    QCOMPARE(countOf(backend, "GET", "/agents"), 1);
    QVERIFY(host.click("editAgent:a1"));
    QTest::qWait(400);  // the sheet comes in
    // Without a new password there would be no second request to refuse, and the case of details
    // saved but password rejected could not arise.
    QVERIFY(host.type("agentPassword", "Password1"));
    QVERIFY(host.click("saveAgent"));
    const QString refusal = detailsTaken ? "Password too common" : "Phone already in use";
    QTRY_VERIFY(findWithText(host.win()->contentItem(), refusal, "QQuickItem"));
    host.press(Qt::Key_Escape);
    // The refusal is shown inside the form, so its disappearance tells that Escape has closed it.
    // Only then does the number of loads mean anything.
    QTRY_VERIFY(!findWithText(host.win()->contentItem(), refusal, "QQuickItem"));
    if (detailsTaken) {
      QTRY_COMPARE(countOf(backend, "GET", "/agents"), 2);
    } else {
      // A reload that must not happen cannot be polled for: the count is already 1, and a polling
      // check would pass at once. The pause gives an unwanted request time to arrive.
      QTest::qWait(300);
      QCOMPARE(countOf(backend, "GET", "/agents"), 1);
    }
    QVERIFY(host.quiet());
  }

  // A sheet's request whose outcome is unknown has the page behind reload, to show whether it went
  // through; the sheet stays open with what was typed.
  void anUnknownOutcomeInASheetReloadsThePage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("list");  // what the page loads and the sheet posts to
    QTest::newRow("expense") << "ExpensesScreen"
                             << "recordExpense"
                             << "/branches/b1/expenses";
    QTest::newRow("supply") << "SupplyScreen"
                            << "newSupply"
                            << "/branches/supplies";
  }
  void anUnknownOutcomeInASheetReloadsThePage() {
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, list);
    FakeBackend backend;
    backend.onData("GET", "/branches", branches);
    backend.onData("GET", "/branches/supplies", supplies);
    backend.onData("GET", "/branches/b1/expenses", expenses);
    // The connection ends without a reply, so the client cannot tell whether the server recorded
    // the entry. That differs from a refusal, which has a definite answer.
    backend.on("POST", list.toStdString(), FakeBackend::dropped());
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *item = host.open(s.t.container, page);
    QVERIFY(item);
    QTRY_VERIFY(!QQmlProperty::read(item, "loading").toBool());
    // Counted after the first load and not assumed to be 1, so the later check is for exactly one
    // more.
    const int loads = countOf(backend, "GET", list.toStdString());
    QVERIFY(host.click(button));
    QObject *sheet = nullptr;
    QTRY_VERIFY((sheet = PageHost::popupShown(item)));
    QTRY_VERIFY(sheet->property("opened").toBool());
    QObject *form = sheet->property("state").value<QObject *>();
    QVERIFY(form);
    // On an object without this property, setProperty() only attaches a dynamic one, so the same
    // line can run for both sheets.
    form->setProperty("destinationId", QStringLiteral("b2"));  // the supply sheet's; the expense sheet has none
    form->setProperty("amountText", QStringLiteral("120"));
    // Called by name because the form is known here only as a QObject. invokeMethod() returns
    // false if there is no such method, which fails the test.
    QVERIFY(QMetaObject::invokeMethod(form, "save"));
    QTRY_COMPARE(countOf(backend, "GET", list.toStdString()), loads + 1);
    // One POST only: the request must not be repeated automatically, since the first may have gone
    // through and a second would record the amount twice.
    QCOMPARE(countOf(backend, "POST", list.toStdString()), 1);
    QVERIFY(sheet->property("opened").toBool());
    QCOMPARE(form->property("amountText").toString(), QStringLiteral("120"));
    QVERIFY(host.quiet());
  }

  // Scrolled to the last of 60 branches, the page stays there through silent reloads while the
  // figure that changed updates on the same card.
  void reloadKeepsThePlace() {
    FakeBackend backend;
    // Shared, so the handler holds its own reference to the counter, and atomic, so the count
    // stays right even if the handler runs on another thread.
    auto calls = std::make_shared<std::atomic<int>>(0);
    backend.on("GET", "/branches", [calls](const FakeBackend::Request &) {
      const int call = ++*calls;
      Json list = Json::array();
      for (int i = 0; i < 60; ++i) {
        // Only b58 changes between replies: 1001 in the first, 1005 in the fifth. Others keep ten
        // times their index, such as 70 for b7. Being next to last, b58 has a card once the list
        // is scrolled to its end.
        const int closing = i == 58 ? 1000 + call : i * 10;
        list.push_back({{"id", "b" + std::to_string(i)},
                        {"name", "Branch " + std::to_string(i)},
                        {"balances", Json::array({{{"currency", "SSP"}, {"closingBalance", closing}}})}});
      }
      return FakeBackend::data(list);
    });
    SignedIn s(backend, userJson("ADMIN"));  // a reload every 40 ms
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *item = host.open(s.t.container, "BranchesScreen");
    QVERIFY(item);
    QTRY_VERIFY(!QQmlProperty::read(item, "loading").toBool());
    QQuickItem *list = findByType(item, "RefreshList");
    QVERIFY(list);
    QTRY_COMPARE(list->property("count").toInt(), 60);
    QVERIFY(scrollToEnd(list));
    const qreal y = list->property("contentY").toReal();
    QVERIFY(y > 0);
    auto cardOf58 = [&]() -> QObject * {
      // Searches the items the list holds at this moment, so the card is found only while it is
      // scrolled to or near.
      for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems())
        if (child->property("branchId") == QStringLiteral("b58")) return child;
      return nullptr;
    };
    // A QPointer turns null when its object is destroyed, so a card that a reload replaced is
    // noticed and not read through a dangling pointer.
    const QPointer<QObject> card = cardOf58();
    QVERIFY(card);
    auto closing = [&] {
      if (!card) return QString();  // rebuilt: the reload threw the delegate away
      return card->property("balances").value<QList<BranchBalanceBlock>>().value(0).closingText;
    };
    const QString before = closing();
    const int seen = *calls;
    // Three more replies after the figure was read, so the place must survive repeated reloads and
    // not just one.
    QTRY_VERIFY(*calls >= seen + 3);
    QTRY_VERIFY(closing() != before);
    // A destroyed card gives an empty text, which also differs from the earlier figure, so this
    // line is what proves a real update. The prefix fits 1001 to 1099, for example "SSP 1,004".
    QVERIFY(closing().startsWith(QStringLiteral("SSP 1,0")));
    // The same object, not merely a card for the same branch: the reload has to update the
    // existing delegate.
    QCOMPARE(cardOf58(), card.data());
    QCOMPARE(list->property("contentY").toReal(), y);
    QVERIFY(list->property("atYEnd").toBool());
    QVERIFY(host.quiet());
  }
};

// These tests open windows, so they need the main function that creates a GUI application.
QTEST_MAIN(TestBranchesViews)
#include "tst_branches_views.moc"
