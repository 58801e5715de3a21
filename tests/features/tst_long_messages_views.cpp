// A refusal whose message is a megabyte, thousands of lines or a few hundred kilobytes of words,
// as each kind of place shows it: a page's error, a snack bar, the PIN dialog and a sheet. The
// message shows as one short line and the place's own button can still be pressed (a megabyte laid
// out held the window for minutes; thousands of lines buried the page's Retry and pushed the PIN
// dialog's Cancel out of the window).
#include "core/widgets/pin_confirm_dialog_state.h"
#include "features/branches/expense_form_sheet_state.h"
#include "features/branches/supply_screen_state.h"
#include "features/transactions/transaction_detail_screen_state.h"
#include "opened_page.h"
#include "page_host.h"

#include <QQmlProperty>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// The text goes into the server's refusal, and start is what the checks look for on screen,
// because the shown line is a shortened form of the text.
struct LongMessage {
  std::string text;
  QString start;  // what the shown text begins with
};

// Builds 1,048,576 letters without a space, 160,000 bytes in 20,000 lines, or 360,000 bytes of
// words. For the lines, start has spaces where the text has line breaks, so it matches only if the
// page has joined the lines.
LongMessage longMessage(const QString &kind) {
  if (kind == "a megabyte") return {std::string(1 << 20, 'm'), QString(40, QLatin1Char('m'))};
  std::string out;
  if (kind == "twenty thousand lines") {
    for (int i = 0; i < 20000; ++i) out += "Refused\n";
    return {out, QStringLiteral("Refused Refused Refused")};
  }
  for (int i = 0; i < 60000; ++i) out += "Words ";
  return {out, QStringLiteral("Words Words Words")};
}

// The visible texts under `root` that begin with `start`.
void textsStarting(QQuickItem *root, const QString &start, QStringList &out) {
  // In Qt Quick an item under a hidden parent also reports itself as not visible, so a whole
  // hidden branch can be skipped here.
  if (!root->isVisible()) return;
  // The class is checked by name, which needs no private Qt header and also accepts types derived
  // from Text, such as Label.
  if (root->inherits("QQuickText")) {
    const QString text = root->property("text").toString();
    if (text.startsWith(start)) out << text;
  }
  for (QQuickItem *child : root->childItems()) textsStarting(child, start, out);
}

// Searches depth first and returns the first visible match, or null when there is none. The ending
// is enough where the first part of the object name depends on the page.
QQuickItem *nameEndingWith(QQuickItem *root, const QString &end) {
  if (!root->isVisible()) return nullptr;
  if (root->objectName().endsWith(end)) return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = nameEndingWith(child, end)) return found;
  return nullptr;
}

// The transfer is PENDING and starts from b-1, the branch of the agent who signs in for the dialog
// rows, so that the page offers its Mark as Sent button.
Json longMessageTransfer() {
  return {{"id", "t1"},
          {"txId", "TX-1"},
          {"senderName", "Achol Deng"},
          {"recipientName", "Bol Garang"},
          {"amount", 1000},
          {"fee", 50},
          {"currency", "SSP"},
          {"status", "PENDING"},
          {"branchId", "b-1"},
          {"destinationBranchId", "b-2"}};
}

// The limit of 300 counts UTF-16 units, and a carriage return is refused as well as a line feed.
bool oneShortLine(const QString &s) { return s.size() <= 300 && !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')); }

}  // namespace

// One method covers the four places: it serves the refusal on the request each place sends, brings
// the place to show it, then measures the text and presses a button.
class TestLongMessagesViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void longMessagesShowOnOneShortLine_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("kind");
    for (const char *place : {"error view", "snack bar", "dialog", "sheet"})
      for (const char *kind : {"a megabyte", "twenty thousand lines", "300 KB of words"})
        QTest::addRow("%s, %s", place, kind) << QString::fromLatin1(place) << QString::fromLatin1(kind);
  }
  void longMessagesShowOnOneShortLine() {
    QFETCH(QString, place);
    QFETCH(QString, kind);
    const LongMessage message = longMessage(kind);
    const Json refusal = {{"success", false}, {"message", message.text}};
    FakeBackend backend;
    const Json expenses = Json::array({{{"id", "e-1"}, {"amount", 300}, {"currency", "SSP"}, {"description", "Fuel"}}});
    backend.onData("GET", "/branches", Json::array({{{"id", "b-1"}, {"name", "Juba"}}, {{"id", "b-2"}, {"name", "Wau"}}}));
    backend.onData(
        "GET", "/branches/supplies",
        Json::array(
            {{{"id", "s1"}, {"fromBranchId", "b-2"}, {"toBranchId", "b-1"}, {"status", "PENDING"}, {"amount", 900}, {"currency", "SSP"}}}));
    backend.onData("GET", "/transactions/t1", longMessageTransfer());
    backend.onJson("GET", "/dashboard/stats", 400, refusal);
    backend.onData("GET", "/merchants", Json::array());
    backend.onData("GET", "/branches/b-1/expenses", expenses);
    backend.onJson("POST", "/branches/b-1/expenses", 400, refusal);
    backend.onJson("PUT", "/branches/supplies/s1/confirm", 400, refusal);
    backend.onJson("PUT", "/transactions/t1/status", 400, refusal);

    // The dialog rows need an agent on a transfer's page; the other three places are reached by a
    // manager on pages opened without arguments.
    const bool transferPage = place == "dialog";
    SignedIn session(backend, userJson(transferPage ? "AGENT" : "MANAGER", "b-1"));
    QVERIFY(session.ready());
    PageHost host;
    const QString screen = place == "snack bar"    ? "SupplyScreen"
                           : transferPage          ? "TransactionDetailScreen"
                           : place == "error view" ? "DashboardScreen"
                                                   : "ExpensesScreen";
    QQuickItem *page = host.open(session.t.container, screen, transferPage ? QVariantMap{{"transactionId", "t1"}} : QVariantMap{});
    QVERIFY(page);
    QVERIFY(host.loaded());

    QString button;  // the place's own button, which must still take a press
    if (place == "snack bar") {
      auto *state = page->findChild<SupplyScreenState *>();
      QVERIFY(state);
      // The decision is sent through the page's state, and the text is read from the snack bar
      // service instead of the screen. A snack bar has no button to try here, so this case ends
      // early.
      state->act("s1", "confirm");
      const SnackBarService &snacks = session.t.container.read(snackBarProvider);
      QTRY_VERIFY(snacks.showing());
      QVERIFY2(snacks.text().startsWith(message.start), qPrintable(snacks.text().left(80)));
      QVERIFY2(oneShortLine(snacks.text()), qPrintable(QString::number(snacks.text().size())));
      return;
    }
    if (place == "dialog") {
      auto *state = page->findChild<TransactionDetailScreenState *>();
      QVERIFY(state);
      QVERIFY(host.click("markSentButton"));
      PinConfirmDialogState *pin = state->pinDialog();
      QTRY_VERIFY(pin->isOpen());
      pin->setPin("1234");
      pin->submit();
      QTRY_VERIFY(!pin->error().isEmpty());
      button = "pinCancel";
    } else if (place == "sheet") {
      QVERIFY(host.click("recordExpense"));
      auto *sheet = page->findChild<ExpenseFormSheetState *>();
      // The sheet can appear some time after the click, so the lookup is repeated until it finds
      // one. The inner parentheses keep the assignment a single macro condition.
      QTRY_VERIFY((sheet = page->findChild<ExpenseFormSheetState *>()));
      sheet->setProperty("amountText", "100");
      sheet->setProperty("description", "Water");
      sheet->save();
      QTRY_VERIFY(!sheet->error().isEmpty());
      button = "expenseSave";
    }
    QStringList shown;
    // The list is emptied at each try so that texts from an earlier pass do not pile up. The
    // search starts at the window's content item because a dialog or sheet need not lie under the
    // page.
    QTRY_VERIFY((shown.clear(), textsStarting(host.win()->contentItem(), message.start, shown), !shown.isEmpty()));
    for (const QString &s : shown) QVERIFY2(oneShortLine(s), qPrintable(QString::number(s.size())));
    if (place == "error view") {
      QQuickItem *retry = nameEndingWith(host.win()->contentItem(), ".retry");
      QVERIFY(retry);
      // The refusal is replaced before the press, so the error text can go away only if Retry
      // really asked the server again.
      backend.onData("GET", "/dashboard/stats", Json::object());
      QVERIFY(host.click(retry));
      QTRY_VERIFY((shown.clear(), textsStarting(host.win()->contentItem(), message.start, shown), shown.isEmpty()));
    } else {
      QVERIFY(host.click(button));
    }
  }
};

// Provides main with a GUI application, which the pages need for their window.
QTEST_MAIN(TestLongMessagesViews)
#include "tst_long_messages_views.moc"
