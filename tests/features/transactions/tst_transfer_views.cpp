//! ctest-variant: juba TZ=Africa/Juba
#include "core/printing/receipt_printer_service.h"
#include "core/router/router.h"
#include "core/screen/top_banner_service.h"
#include "core/utils/clock.h"
#include "core/utils/formatters.h"
#include "demo_session.h"
#include "fake_printer_transport.h"
#include "features/dashboard/role_dashboard_state.h"
#include "features/transactions/create_transaction_screen_state.h"
#include "features/transactions/transaction_detail_screen_state.h"
#include "features/transactions/transaction_list_screen_state.h"
#include "models/transaction.h"
#include "page_host.h"
#include "signed_in.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QtTest>

#include <algorithm>
#include <limits>

//! ctest-timeout: 240

#include "app/qml_module.h"

// The new-transfer and transfer pages in a window against the demo backend, pressed and typed
// into through real input events, without a QML warning.
namespace {

// Scrolls the page's scrolling area (if any) until the item lies inside the window (the layout
// may still move while it scrolls).
QQuickItem *revealed(PageHost &host, QQuickItem *item) {
  QQuickItem *area = item ? item->parentItem() : nullptr;
  while (area && !area->inherits("QQuickFlickable")) area = area->parentItem();
  for (int tries = 0; area && tries < 5; ++tries) {
    const qreal top = item->mapToScene(QPointF(0, 0)).y();
    const qreal bottom = top + item->height();
    const qreal areaTop = std::max<qreal>(0, area->mapToScene(QPointF(0, 0)).y());
    const qreal areaBottom = std::min<qreal>(host.win()->height(), area->mapToScene(QPointF(0, area->height())).y());
    qreal y = area->property("contentY").toReal();
    if (bottom > areaBottom)
      y += bottom - areaBottom + 8;
    else if (top < areaTop)
      y -= areaTop - top + 8;
    else
      break;
    area->setProperty("contentY", y);
    QTest::qWait(20);
  }
  return item;
}

bool clickOn(PageHost &host, const QString &name) { return host.click(revealed(host, host.waitFor(name))); }
bool typeInto(PageHost &host, const QString &name, const QString &text) {
  revealed(host, host.waitFor(name));
  return host.type(name, text);
}
// Key by key into whatever holds the focus.
void typeText(PageHost &host, const QString &text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, host.win(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QQuickItem *shown(PageHost &host, const QString &name) { return findUsable(host.win()->contentItem(), name); }
QString textOf(PageHost &host, const QString &name) { return QQmlProperty::read(host.waitFor(name), "text").toString(); }
int caretOf(PageHost &host, const QString &name) { return QQmlProperty::read(host.waitFor(name), "cursorPosition").toInt(); }

// The window's top-banner host, as the root window has one.
std::unique_ptr<QObject> bannerHost(PageHost &host) {
  QQmlComponent c(host.engine.get());
  c.setData("import Kelda.Core\nTopBanner {}", QUrl());
  std::unique_ptr<QObject> banner(c.create());
  if (auto *item = qobject_cast<QQuickItem *>(banner.get()); item && !item->parentItem()) item->setParentItem(host.win()->contentItem());
  return banner;
}

// How far below the filter row the list's first row starts, when the list is at its top.
qreal gapUnderFilters(PageHost &host) {
  QQuickItem *filters = host.waitFor("transferFilters");
  QQuickItem *list = host.waitFor("transferRows");
  if (!filters || !list) return -1;
  qreal rowTop = std::numeric_limits<qreal>::max();
  for (QQuickItem *c : list->property("contentItem").value<QQuickItem *>()->childItems())
    if (c->isVisible() && c->objectName().startsWith("transfer-")) rowTop = std::min(rowTop, c->mapToScene(QPointF(0, 0)).y());
  return rowTop - filters->mapToScene(QPointF(0, filters->height())).y();
}

// New Transfer opened, its destinations loaded: the page's state, or null.
CreateTransactionScreenState *openNewTransfer(PageHost &host, DemoSession &demo) {
  QQuickItem *page = host.open(demo.container(), "CreateTransactionScreen");
  auto *form = page ? page->findChild<CreateTransactionScreenState *>() : nullptr;
  return form && host.waitFor("destinationPicker", nullptr, 10000) ? form : nullptr;
}

bool settled(QObject *state) {
  (void)QTest::qWaitFor([state] { return !state->property("loading").toBool(); }, 10000);
  return !state->property("loading").toBool();
}

}  // namespace

class TestTransferViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // An amount beyond what the client holds as written shows no summary and is refused on
  // "Create Transfer"; so is an included commission of 100 % or more, named in the summary's place.
  void refusedAmountAndCommission() {
    DemoSession demo;
    QVERIFY2(demo.start("u-manager"), qPrintable(demo.error));
    PageHost host;
    QVERIFY(openNewTransfer(host, demo));
    QVERIFY(typeInto(host, "senderNameField.input", "Achol Deng"));
    QVERIFY(typeInto(host, "recipientNameField.input", "Bol Garang"));
    QVERIFY(typeInto(host, "destinationPicker.input", "Wau"));
    host.press(Qt::Key_Return);
    QVERIFY(typeInto(host, "amountField.input", "12345678901234567890"));
    QCOMPARE(textOf(host, "amountField.input"), QStringLiteral("12,345,678,901,234,567,890"));
    QVERIFY(!shown(host, "feeSummary"));
    QVERIFY(clickOn(host, "createButton"));
    QTRY_COMPARE(textOf(host, "formError"), QStringLiteral("The amount is too large"));

    QVERIFY(clickOn(host, "amountField.input"));
    host.press(Qt::Key_A, Qt::ControlModifier);
    typeText(host, "500");
    QVERIFY(clickOn(host, "commissionField.input"));
    host.press(Qt::Key_A, Qt::ControlModifier);
    typeText(host, "200");
    QVERIFY(clickOn(host, "commissionMode.1"));
    QQuickItem *summary = host.waitFor("feeSummary");
    QVERIFY(summary);
    QTRY_VERIFY(findWithText(summary, "An included commission must be below 100%"));
    QVERIFY(!findWithText(summary, "Recipient receives (after commission): SSP -500"));
    host.shoot("transfer-commission-refused");
    QVERIFY(clickOn(host, "createButton"));
    QTRY_COMPARE(textOf(host, "formError"), QStringLiteral("An included commission must be below 100%"));
    QTest::qWait(100);
    QVERIFY(!demo.container().read(routerProvider).location().startsWith("/transactions/tx"));
    QVERIFY(host.quiet());
  }

  // The form typed into: the first failing check, the amount field's grouping and caret, the
  // commission field's rule, the mode switch and the summary, then the transfer's own page.
  void newTransferForm() {
    DemoSession demo;
    QVERIFY2(demo.start("u-manager"), qPrintable(demo.error));
    PageHost host;
    auto *form = openNewTransfer(host, demo);
    QVERIFY(form);

    QVERIFY(clickOn(host, "createButton"));
    QVERIFY(host.waitFor("formError"));
    QCOMPARE(textOf(host, "formError"), QStringLiteral("Sender name is required"));

    QVERIFY(typeInto(host, "senderNameField.input", "Achol Deng"));
    QVERIFY(typeInto(host, "recipientNameField.input", "Bol Garang"));
    QVERIFY(typeInto(host, "destinationPicker.input", "Wau"));
    host.press(Qt::Key_Return);
    QCOMPARE(form->destinationId().toString(), QStringLiteral("br-wau"));
    QCOMPARE(textOf(host, "destinationPicker.input"), QStringLiteral("Wau Market — Wau"));
    // the close icon lets go of it: the destination check stops the form again
    QVERIFY(clickOn(host, "destinationPicker.clear"));
    QVERIFY(form->destinationId().isNull());
    QCOMPARE(textOf(host, "destinationPicker.input"), QString());
    QVERIFY(clickOn(host, "createButton"));
    QTRY_COMPARE(textOf(host, "formError"), QStringLiteral("Select a destination branch"));
    QVERIFY(typeInto(host, "destinationPicker.input", "Wau"));
    host.press(Qt::Key_Return);
    QCOMPARE(form->destinationId().toString(), QStringLiteral("br-wau"));

    const QString amount = QStringLiteral("amountField.input");
    QVERIFY(typeInto(host, amount, "1234567.891"));
    QCOMPARE(textOf(host, amount), QStringLiteral("1,234,567.891"));
    QCOMPARE(caretOf(host, amount), 13);
    // a letter, a second point and a blank change nothing
    typeText(host, "a. ");
    QCOMPARE(textOf(host, amount), QStringLiteral("1,234,567.891"));
    QCOMPARE(caretOf(host, amount), 13);
    // emptied, then five digits with the caret after the first two: a sixth regroups
    host.press(Qt::Key_A, Qt::ControlModifier);
    host.press(Qt::Key_Backspace);
    QCOMPARE(textOf(host, amount), QString());
    typeText(host, "12345");
    QCOMPARE(textOf(host, amount), QStringLiteral("12,345"));
    host.press(Qt::Key_Home);
    host.press(Qt::Key_Right);
    host.press(Qt::Key_Right);
    typeText(host, "6");
    QCOMPARE(textOf(host, amount), QStringLiteral("126,345"));
    QCOMPARE(caretOf(host, amount), 3);
    typeText(host, "x");
    QCOMPARE(textOf(host, amount), QStringLiteral("126,345"));
    QCOMPARE(caretOf(host, amount), 3);

    const QString commission = QStringLiteral("commissionField.input");
    QCOMPARE(textOf(host, commission), QStringLiteral("5"));
    QVERIFY(clickOn(host, commission));
    host.press(Qt::Key_A, Qt::ControlModifier);
    typeText(host, "2.5.");
    QCOMPARE(textOf(host, commission), QStringLiteral("2.5"));
    QCOMPARE(caretOf(host, commission), 3);

    QVERIFY(host.waitFor("feeSummary"));
    QCOMPARE(form->summaryLines().size(), 1);
    QVERIFY(clickOn(host, "commissionMode.1"));
    QVERIFY(form->commissionIncluded());
    QCOMPARE(form->summaryLines().size(), 3);
    QCOMPARE(form->summaryLines().value(1).text, QStringLiteral("Recipient receives (after commission): SSP 123,186.38"));
    host.shoot("transfer-new");
    QVERIFY(host.quiet());

    QVERIFY(clickOn(host, "createButton"));
    Router &router = demo.container().read(routerProvider);
    QTRY_VERIFY_WITH_TIMEOUT(router.location().startsWith("/transactions/tx"), 10000);
    QCOMPARE(form->error(), QString());
  }

  // A manager backs out of a cancel, marks a transfer sent through the PIN dialog, prints with
  // Ctrl+Shift+P and then cancels it with a reason.
  void managerOnTheTransferPage() {
    DemoSession demo;
    QVERIFY2(demo.start("u-manager"), qPrintable(demo.error));
    auto transport = std::make_unique<FakePrinterTransport>();
    FakePrinterTransport *printer = transport.get();
    printer->reachable.insert("Receipt80");
    TestContainer &t = *demo.t;
    t.store->values.insert(QString::fromLatin1(SecureStorageService::savedPrinterKey), R"({"name":"Receipt80","type":"usb"})");
    t.container.override(
        receiptPrinterServiceProvider,
        std::make_unique<ReceiptPrinterService>(
            t.storage(), t.container.read(plainHttpClientProvider), t.container.read(appConfigProvider), t.container.read(clockProvider),
            std::move(transport),
            [](QObject *, PrinterTransport &, QString) -> QCoro::Task<std::optional<ReceiptPrinter>> { co_return std::nullopt; }));

    PageHost host;
    QQuickItem *page = host.open(demo.container(), "TransactionDetailScreen", {{"transactionId", "tx-0170"}});
    QVERIFY(page);
    const auto banner = bannerHost(host);
    QVERIFY(banner);
    auto *state = page->findChild<TransactionDetailScreenState *>();
    QVERIFY(settled(state));
    QCOMPARE(state->transfer()->status, QStringLiteral("PENDING"));
    // the card shows the transfer's own code and sums, never a blank
    QVERIFY(!state->transfer()->txId.isEmpty());
    QCOMPARE(textOf(host, "transferCode"), state->transfer()->txId);
    QCOMPARE(textOf(host, "transferAmount"), formatMoney(state->transfer()->currency, state->transfer()->amount));
    QVERIFY(textOf(host, "transferCommission").startsWith(QStringLiteral("Commission: ")));
    QVERIFY(host.waitFor("markSentButton") && host.waitFor("cancelButton"));
    QVERIFY(!shown(host, "printButton") && !shown(host, "verifyButton"));
    host.shoot("transfer-pending");

    // "Back" sends nothing
    QVERIFY(clickOn(host, "cancelButton"));
    QVERIFY(host.type("cancelReasonField", "never mind"));
    QVERIFY(clickOn(host, "cancelReasonBack"));
    QTRY_VERIFY(!shown(host, "cancelReasonBack"));
    QTest::qWait(100);
    QCOMPARE(state->transfer()->status, QStringLiteral("PENDING"));

    QVERIFY(clickOn(host, "markSentButton"));
    QVERIFY(host.type("pinField", "1234"));
    host.press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!state->pinDialog()->isOpen(), 10000);
    QVERIFY(settled(state));
    QCOMPARE(state->transfer()->status, QStringLiteral("SENT"));
    QCOMPARE(demo.container().read(topBannerProvider).text(), QStringLiteral("Transaction marked as SENT"));
    QVERIFY(host.waitFor("printButton"));
    QVERIFY(!shown(host, "markSentButton"));

    // the banner's "OK" hides it and leaves the keyboard with the page: Ctrl+Shift+P prints
    QQuickItem *shownBanner = host.waitFor("topBanner");
    QVERIFY(shownBanner);
    QTRY_COMPARE(shownBanner->y(), 0.0);  // slid in
    host.shoot("transfer-sent");
    QVERIFY(host.click("topBannerOk"));
    QTRY_VERIFY(!demo.container().read(topBannerProvider).showing());
    host.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(printer->written.size(), 1, 10000);
    QTRY_VERIFY(!state->printing());
    // and so does the reason dialog left with "Back"
    QVERIFY(clickOn(host, "cancelButton"));
    QVERIFY(clickOn(host, "cancelReasonBack"));
    QTRY_VERIFY(!shown(host, "cancelReasonBack"));
    host.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(printer->written.size(), 2, 10000);
    QTRY_VERIFY(!state->printing());

    // cancelling with a reason: no PIN, the server keeps the reason
    QVERIFY(clickOn(host, "cancelButton"));
    QVERIFY(host.type("cancelReasonField", " Sender changed their mind "));
    QVERIFY(clickOn(host, "cancelReasonConfirm"));
    QVERIFY(!state->pinDialog()->isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(state->transfer()->status == QStringLiteral("CANCELLED") && !state->loading(), 10000);
    QCOMPARE(state->transfer()->cancelReason.value_or(QString()), QStringLiteral("Sender changed their mind"));
    // the reason shows under its label in the processing block
    QQuickItem *processing = host.waitFor("processingSection");
    QVERIFY(processing);
    QVERIFY(findWithText(processing, QStringLiteral("Cancel Reason")));
    QVERIFY(findWithText(processing, QStringLiteral("Sender changed their mind")));
    QVERIFY(!shown(host, "cancelButton") && !shown(host, "printButton"));
    // nothing left to print: the shortcut does nothing
    host.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::qWait(100);
    QCOMPARE(printer->written.size(), 2);
    host.shoot("transfer-cancelled");
    QVERIFY(host.quiet());
  }

  // A Wau Market teller releases an arrival with the PIN: the green banner, then only the receipt.
  void tellerReleasesAnArrival() {
    DemoSession demo;
    QVERIFY2(demo.start("u-agent"), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "TransactionDetailScreen", {{"transactionId", "tx-0175"}});
    QVERIFY(page);
    auto *state = page->findChild<TransactionDetailScreenState *>();
    QVERIFY(settled(state));
    QCOMPARE(state->transfer()->status, QStringLiteral("SENT"));
    QVERIFY(host.waitFor("verifyButton") && host.waitFor("cancelButton"));
    QVERIFY(!shown(host, "printButton") && !shown(host, "markSentButton"));
    QVERIFY(clickOn(host, "verifyButton"));
    QVERIFY(host.type("pinField", "1234"));
    host.press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!state->pinDialog()->isOpen(), 10000);
    QVERIFY(settled(state));
    QCOMPARE(state->transfer()->status, QStringLiteral("RECEIVED"));
    QCOMPARE(demo.container().read(topBannerProvider).text(), QStringLiteral("Transaction verified and marked RECEIVED!"));
    QVERIFY(host.waitFor("printButton"));
    QVERIFY(!shown(host, "verifyButton") && !shown(host, "cancelButton"));
    host.shoot("transfer-received");
    QVERIFY(host.quiet());
  }

  // The organization's administrator answers a plain question, never a PIN; "Cancel" sends nothing.
  void administratorConfirmsWithoutAPin() {
    DemoSession demo;
    QVERIFY2(demo.start("u-admin"), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "TransactionDetailScreen", {{"transactionId", "tx-0162"}});
    QVERIFY(page);
    auto *state = page->findChild<TransactionDetailScreenState *>();
    QVERIFY(settled(state));
    QVERIFY(clickOn(host, "markSentButton"));
    QObject *dialog = page->findChild<QObject *>("transferConfirmDialog");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(!state->pinDialog()->isOpen());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Mark as Sent"));
    QVERIFY(clickOn(host, "transferConfirmDialog.cancel"));
    QTest::qWait(100);
    QCOMPARE(state->transfer()->status, QStringLiteral("PENDING"));

    QVERIFY(clickOn(host, "markSentButton"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(clickOn(host, "transferConfirmDialog.action"));
    QTRY_VERIFY_WITH_TIMEOUT(state->transfer()->status == QStringLiteral("SENT") && !state->loading(), 10000);
    // the administrator prints and cancels, but never verifies
    QVERIFY(host.waitFor("printButton") && host.waitFor("cancelButton"));
    QVERIFY(!shown(host, "verifyButton"));
    QVERIFY(host.quiet());
  }

  // The list pressed through: the search on Enter, the status drop-down, the pager, the From
  // date, the view switch that starts afresh, a row that opens its transfer and the "+" button.
  // A long name cuts only itself: the other name of the row stays whole, and two long names share
  // the row half and half.
  // The transfer list, the dashboard's Recent Transactions and the daily report's "All
  // Transactions" cut each name in its own share.
  void namesCutInTheirOwnShare_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<bool>("senderWhole");
    QTest::addColumn<bool>("recipientWhole");
    // as wide as a name may be shown: a longer one is cut to its bound before the row lays it out
    const QString longName = QString(79, QLatin1Char('W'));
    for (const char *screen : {"TransactionListScreen", "RecentTransferCard", "ReportsScreen"}) {
      QTest::addRow("%s, long sender", screen) << screen << longName << "Bol Garang" << false << true;
      QTest::addRow("%s, long recipient", screen) << screen << "Achol Deng" << longName << true << false;
      QTest::addRow("%s, both long", screen) << screen << longName << longName << false << false;
      QTest::addRow("%s, both short", screen) << screen << "Achol Deng"
                                              << "Bol Garang" << true << true;
    }
  }
  void namesCutInTheirOwnShare() {
    QFETCH(QString, screen);
    QFETCH(QString, sender);
    QFETCH(QString, recipient);
    QFETCH(bool, senderWhole);
    QFETCH(bool, recipientWhole);
    const Json transfer = {
        {"id", "t1"},        {"txId", "TX1"},       {"senderName", sender.toStdString()}, {"recipientName", recipient.toStdString()},
        {"amount", 2720000}, {"status", "PENDING"}, {"createdAt", "2026-03-18T07:00:00Z"}};
    FakeBackend backend;
    backend.onData("GET", "/transactions", {{"transactions", Json::array({transfer})}, {"pages", 1}});
    backend.onData("GET", "/reports/daily", {{"summary", {{"total", 1}}}, {"transactions", Json::array({transfer})}});
    backend.onData("GET", "/branches", Json::array());
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    PageHost host;
    QVariantMap props;
    if (screen == "TransactionListScreen") props = {{"view", "sending"}};
    // the dashboard's Recent Transactions row, as RoleDashboardState hands it
    if (screen == "RecentTransferCard")
      props = {{"transfer", QVariant::fromValue(RoleDashboardState::transferCardOf(Transaction::fromJson(transfer)))}};
    QVERIFY(host.open(s.t.container, screen, props));
    QQuickItem *from = host.waitFor("transferSender", nullptr, 10000);
    QQuickItem *to = host.waitFor("transferRecipient");
    QQuickItem *names = host.waitFor("transferNames");
    QVERIFY(from && to && names);
    QTRY_VERIFY(names->width() > 0);
    QCOMPARE(from->property("truncated").toBool(), !senderWhole);
    QCOMPARE(to->property("truncated").toBool(), !recipientWhole);
    QVERIFY(to->x() + to->width() <= names->width() + 0.5);
    if (!senderWhole && !recipientWhole) QVERIFY(qAbs(from->width() - to->width()) <= 1);
    QVERIFY(host.quiet());
  }

  // A megabyte in one name opens the transfer page at once: the page shows the name cut with an
  // ellipsis (a page laying out all of it froze for minutes); the list already cut it.
  void aMegabyteNameOpensThePageAtOnce() {
    const std::string huge(1 << 20, 'N');
    FakeBackend backend;
    backend.onData("GET", "/transactions/t1",
                   {{"id", "t1"},
                    {"txId", "TX1"},
                    {"senderName", huge},
                    {"recipientName", "Bol"},
                    {"amount", 500},
                    {"status", "PENDING"},
                    {"createdAt", "2026-03-18T07:00:00Z"}});
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    PageHost host;
    QVERIFY(host.open(s.t.container, "TransactionDetailScreen", {{"transactionId", "t1"}}));
    QVERIFY(host.waitFor("transferCode", nullptr, 10000));
    QVERIFY(host.loaded());
    QList<QQuickItem *> shown;
    QList<QQuickItem *> items{host.win()->contentItem()};
    for (qsizetype i = 0; i < items.size(); ++i) items << items[i]->childItems();
    for (QQuickItem *item : items)
      if (item->property("text").toString().startsWith(QStringLiteral("NNNN"))) shown << item;
    QVERIFY(!shown.isEmpty());
    for (QQuickItem *item : shown) {
      const QString text = item->property("text").toString();
      QVERIFY2(text.size() <= 4001 && text.endsWith(QChar(0x2026)), qPrintable(QString::number(text.size())));
    }
  }

  // The new transfer's name fields take what a person's full name needs and no more.
  void nameFieldsTakeTwoHundredCharacters() {
    DemoSession demo;
    QVERIFY2(demo.start("u-manager"), qPrintable(demo.error));
    PageHost host;
    auto *form = openNewTransfer(host, demo);
    QVERIFY(form);
    const QString name = QStringLiteral("Nyandeng Achol ").repeated(15);  // 225 characters
    QVERIFY(typeInto(host, "senderNameField", name));
    QVERIFY(typeInto(host, "recipientNameField", name));
    QCOMPARE(form->property("senderName").toString(), name.left(200));
    QCOMPARE(form->property("recipientName").toString(), name.left(200));
  }

  void transferList() {
    DemoSession demo;
    QVERIFY2(demo.start("u-manager"), qPrintable(demo.error));
    // the demo's transfers are dated by the wall clock
    demo.t->clock->set(QDateTime::currentDateTimeUtc());
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "TransactionListScreen", {{"view", "sending"}});
    QVERIFY(page);
    auto *state = page->findChild<TransactionListScreenState *>();
    QVERIFY(settled(state));
    QCOMPARE(state->transfersModel()->count(), 20);
    QVERIFY(state->pages() > 1);
    QVERIFY(!shown(host, "branchFilter") && !shown(host, "originPicker"));
    // the rows start right under the filters, the list's own margin apart
    const qreal margin = host.waitFor("transferRows")->property("topMargin").toReal();
    QTRY_VERIFY2(qAbs(gapUnderFilters(host) - margin) <= 1, qPrintable(QString::number(gapUnderFilters(host))));
    host.shoot("transfers-sending");

    QVERIFY(host.type("transferSearch", "Deng"));
    QTest::qWait(50);
    QCOMPARE(state->page(), 1);
    host.press(Qt::Key_Return);
    QVERIFY(settled(state));
    QVERIFY(state->transfersModel()->count() > 0);
    for (const auto &row : state->transfersModel()->rows())
      QVERIFY2(row.toMap().value("title").toString().contains("Deng", Qt::CaseInsensitive),
               qPrintable(row.toMap().value("title").toString()));

    // the drop-down's second entry asks for the pending and the sent ones
    QVERIFY(host.click("statusFilter"));
    QTRY_VERIFY(PageHost::popupOpen(page));
    host.press(Qt::Key_Down);
    host.press(Qt::Key_Return);
    QVERIFY(settled(state));
    QCOMPARE(state->statusIndex(), 1);
    for (const auto &row : state->transfersModel()->rows()) {
      const QString status = row.toMap().value("status").toString();
      QVERIFY2(status == "PENDING" || status == "SENT", qPrintable(status));
    }

    QVERIFY(host.click("transferSearch"));
    host.press(Qt::Key_A, Qt::ControlModifier);
    host.press(Qt::Key_Backspace);
    QVERIFY(host.click("transferSearchSubmit"));
    QVERIFY(settled(state));
    if (state->pages() > 1) {
      QVERIFY(!host.waitFor("transferPager.previous", nullptr, 200));
      QVERIFY(host.click("transferPager.next"));
      QVERIFY(settled(state));
      QCOMPARE(state->page(), 2);
    }

    // the From picker opens on today; its "OK" keeps the transfers of today on (a day lost to the
    // time zone on its way from the calendar would show here)
    QVERIFY(host.click("fromDate"));
    QVERIFY(host.click("fromDate.picker.ok"));
    QVERIFY(settled(state));
    const QString today = formatDate(demo.container().read(clockProvider).now());
    QCOMPARE(state->fromText(), today);
    QCOMPARE(state->page(), 1);
    for (const auto &row : state->transfersModel()->rows())
      QVERIFY2(row.toMap().value("subtitle").toString().contains(today), qPrintable(row.toMap().value("subtitle").toString()));

    QVERIFY(host.click("viewSwitch.1"));
    QVERIFY(settled(state));
    QCOMPARE(state->view(), QStringLiteral("receiving"));
    QCOMPARE(state->page(), 1);
    QCOMPARE(state->statusIndex(), 0);
    QCOMPARE(state->fromText(), QStringLiteral("From"));
    QCOMPARE(textOf(host, "transferSearch"), QString());
    QVERIFY(host.waitFor("originPicker", nullptr, 5000));
    QTRY_VERIFY2(qAbs(gapUnderFilters(host) - margin) <= 1, qPrintable(QString::number(gapUnderFilters(host))));
    host.shoot("transfers-receiving");
    // an origin chosen by typing, then let go of with the close icon; each reloads page 1
    QVERIFY(typeInto(host, "originPicker.input", "Wau"));
    host.press(Qt::Key_Return);
    QCOMPARE(state->originId().toString(), QStringLiteral("br-wau"));
    QVERIFY(settled(state));
    QVERIFY(clickOn(host, "originPicker.clear"));
    QVERIFY(state->originId().isNull());
    QCOMPARE(textOf(host, "originPicker.input"), QString());
    QVERIFY(settled(state));

    Router &router = demo.container().read(routerProvider);
    router.go("/transactions/receiving");
    const QString first = state->transfersModel()->at(0).value("id").toString();
    QQuickItem *list = host.waitFor("transferRows");
    QVERIFY(list);
    QQuickItem *row = nullptr;
    for (QQuickItem *c : list->property("contentItem").value<QQuickItem *>()->childItems())
      if (c->objectName() == QStringLiteral("transfer-") + first) row = c;
    QVERIFY(host.click(row));
    QTRY_COMPARE(router.location(), QStringLiteral("/transactions/") + first);
    router.pop();
    QTRY_VERIFY(state->loading());
    QVERIFY(settled(state));

    QVERIFY(host.click("newTransferButton"));
    QTRY_COMPARE(router.location(), QStringLiteral("/transactions/new"));
    QVERIFY(host.quiet());
  }

  // The administrator has the branch drop-down on both views and no "+".
  void administratorsList() {
    DemoSession demo;
    QVERIFY2(demo.start("u-admin"), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "TransactionListScreen", {{"view", "receiving"}});
    QVERIFY(page);
    auto *state = page->findChild<TransactionListScreenState *>();
    QVERIFY(settled(state));
    QVERIFY(host.waitFor("branchFilter", nullptr, 5000));
    QVERIFY(host.waitFor("originPicker"));
    QVERIFY(!shown(host, "newTransferButton"));
    QVERIFY(host.click("branchFilter"));
    QTRY_VERIFY(PageHost::popupOpen(page));
    host.press(Qt::Key_Down);
    host.press(Qt::Key_Return);
    QVERIFY(settled(state));
    QCOMPARE(state->branchIndex(), 1);
    host.shoot("transfers-admin");
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestTransferViews)
#include "tst_transfer_views.moc"
