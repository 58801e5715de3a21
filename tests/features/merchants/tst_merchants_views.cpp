//! ctest-variant: juba TZ=Africa/Juba
// The collect-payment and payout pages in a window, pressed through real mouse and key events:
// the picker, the fields and the buttons reach the state, the result views show, without a QML
// warning.
#include "fake_receipt_printer.h"
#include "features/merchants/collect_payment_screen_state.h"
#include "features/merchants/redeem_withdrawal_screen_state.h"
#include "hostile_names.h"
#include "page_host.h"
#include "signed_in.h"

#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QtTest>

#include <algorithm>

#include "app/qml_module.h"

namespace {

// Presses two QML pages in a window against a FakeBackend whose replies are registered before the
// page opens. A test signs a user in, opens a page on that session's container through PageHost,
// and fetches the page's state object from its children. Input goes in through the window, and its
// effect is then read twice: from the state, and from the visible items found by objectName.
// Replies and layout arrive through the event loop, so steps that depend on them wait with the
// QTRY macros. Each test builds its own backend, session and host, so none depends on another
// having run.
const Json kViewMerchants = Json::array({
    {{"id", "m-bus"}, {"name", "Nile Star Bus Company"}, {"payId", "2984637"}, {"commissionRate", 2.5}, {"sellsTickets", true}},
    {{"id", "m-konyo"}, {"name", "Konyo <b>Konyo</b> Traders"}, {"payId", "4821730"}, {"commissionRate", 2}},
});

// Depth first, a parent before its children and siblings in child order; that order decides which
// item named() returns when several share a name.
void allItems(QQuickItem *item, QList<QQuickItem *> &out) {
  out << item;
  for (QQuickItem *c : item->childItems()) allItems(c, out);
}

// The visible item of that name in the window (popups included).
QQuickItem *named(QQuickWindow *w, const QString &name) {
  // The tree is walked afresh on each call, so a lookup inside QTRY_VERIFY finds items created
  // while it waits.
  QList<QQuickItem *> all;
  allItems(w->contentItem(), all);
  for (QQuickItem *i : all)
    if (i->objectName() == name && i->isVisible()) return i;
  return nullptr;
}

// The keys go to the window, not to an item, so they land wherever the focus is: wait for the
// field's activeFocus first. A character outside Latin-1 becomes 0 here, so the text has to stay
// within that set.
void keys(QQuickWindow *w, const QString &text) {
  for (QChar c : text) QTest::keyClick(w, c.toLatin1());
}

QString textOf(QQuickItem *item) { return item ? QQmlProperty::read(item, "text").toString() : QStringLiteral("<none>"); }

// Scene coordinates let items with different parents be compared edge by edge. The item must not
// be null.
QRectF sceneRect(QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

}  // namespace

class TestMerchantsViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void collectATicketThroughThePage() {
    FakeBackend backend;
    backend.onData("GET", "/merchants", kViewMerchants);
    // The figures agree with the merchant's rate: 2.5 percent of 150 is 3.75.
    backend.onData("POST", "/merchants/m-bus/payments",
                   {{"id", "p1"},
                    {"merchantId", "m-bus"},
                    {"referenceCode", "TK-29846-0001"},
                    {"payerName", ""},
                    {"amount", 150},
                    {"currency", "SSP"},
                    {"commission", 3.75},
                    {"platformCommission", 0.75},
                    {"sellsTickets", true}});
    backend.onJson("POST", "/merchants/verify/TK-29846-0001/print", 200, {{"success", true}});
    SignedIn session(backend, userJson("AGENT", "br-wau"));
    FakeReceiptPrinter printer(session.t);
    QVERIFY(session.ready());
    // Declared after the session, so the host is destroyed before the session whose container the
    // page was opened on.
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "CollectPaymentScreen");
    QVERIFY(page);
    auto *state = page->findChild<CollectPaymentScreenState *>();
    QVERIFY(state);
    QTRY_VERIFY(!state->loading());
    QQuickWindow *w = host.win();

    // the picker filters by what is typed; Enter takes the first match
    QVERIFY(host.type("merchantPicker", "nile"));
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_COMPARE(state->selectedMerchantId(), QStringLiteral("m-bus"));

    QVERIFY(host.type("amountField", "150"));
    QCOMPARE(state->amount(), QStringLiteral("150"));
    QTRY_VERIFY(named(w, "commissionPreview"));
    host.shoot("collect-form");

    QVERIFY(host.click("collectButton"));
    QTRY_VERIFY(state->pinDialog()->isOpen());
    // the dialog's field takes the keyboard once it has come in
    QTRY_VERIFY(QQmlProperty::read(host.find("pinField"), "activeFocus").toBool());
    keys(w, "1234");
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY(state->hasResult());
    // The result can be there while the dialog is still closing, so the popup gets its own wait
    // before the result's items are looked up and pressed.
    QTRY_VERIFY(!PageHost::popupShown(page));
    QTRY_VERIFY(named(w, "ticketQr"));
    QCOMPARE(textOf(named(w, "referenceCode")), QStringLiteral("TK-29846-0001"));
    QCOMPARE(textOf(named(w, "codeHint")), QStringLiteral("Show this QR to redeem your ticket"));
    QVERIFY(named(w, "breakdown"));
    host.shoot("collect-result");

    QVERIFY(host.click("printButton"));
    QTRY_COMPARE(printer.printed(), 1);
    // After one print the button stays in view but disabled, under its new text. The payout page
    // further down differs: its button is enabled again after printing.
    QTRY_COMPARE(textOf(named(w, "printButton")), QStringLiteral("Already Printed"));
    QVERIFY(!named(w, "printButton")->isEnabled());

    QVERIFY(host.click("anotherButton"));
    QTRY_VERIFY(named(w, "collectButton"));
    QVERIFY(!state->hasResult());
    QVERIFY(host.quiet());
  }

  // A shop's name, whatever it holds, cannot pose as another shop: in the picker's list, in the
  // chosen field and in "Confirm Collection" it shows on one line, and the real Pay ID stands in a
  // place of its own, whole, where the name cannot push it away or cover it.
  void aNameCannotPoseAsAnotherShop_data() { addHostileNames(); }
  // Runs once per row of addHostileNames(), with the same Pay ID throughout. Two things are
  // checked at each place the name appears: its text, which must pass oneCleanLine(), and its
  // rectangle, which must stay clear of the Pay ID's.
  void aNameCannotPoseAsAnotherShop() {
    QFETCH(QString, name);
    FakeBackend backend;
    // toStdString() gives UTF-8, so characters outside ASCII reach the reply unchanged.
    backend.onData("GET", "/merchants", Json::array({{{"id", "m-imp"}, {"name", name.toStdString()}, {"payId", "2984637"}}}));
    SignedIn session(backend, userJson("AGENT", "br-wau"));
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "CollectPaymentScreen");
    QVERIFY(page);
    auto *state = page->findChild<CollectPaymentScreenState *>();
    QTRY_VERIFY(!state->loading());
    QQuickWindow *w = host.win();

    // Nothing is typed: the click alone brings up the list, so the test does not depend on the
    // name being typeable.
    QVERIFY(host.click("merchantPicker.input"));
    QTRY_VERIFY(named(w, "entryDetail"));
    QQuickItem *entryName = named(w, "entryName");
    QQuickItem *entryDetail = named(w, "entryDetail");
    QVERIFY(oneCleanLine(textOf(entryName)));
    // 2984637 is shown in groups of three and four digits, as 298 4637.
    QCOMPARE(textOf(entryDetail), QStringLiteral("— 298 4637"));
    QQuickItem *input = host.find("merchantPicker.input");
    // The one extra pixel allows for rounding, and the retry gives the list time to be laid out.
    QTRY_VERIFY(sceneRect(entryDetail).right() <= sceneRect(input).right() + 1);
    QVERIFY(sceneRect(entryName).right() <= sceneRect(entryDetail).left());
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_COMPARE(state->selectedMerchantId(), QStringLiteral("m-imp"));
    QQuickItem *chosen = named(w, "merchantPicker.detail");
    QVERIFY(chosen);
    QCOMPARE(textOf(chosen), QStringLiteral("— 298 4637"));
    QVERIFY(oneCleanLine(textOf(input)));
    QTRY_VERIFY(sceneRect(input).contains(sceneRect(chosen)));
    // the field's own text ends before the Pay ID begins
    QVERIFY(input->property("rightPadding").toReal() >= input->width() - chosen->mapToItem(input, QPointF(0, 0)).x());

    QVERIFY(host.type("amountField", "150"));
    QVERIFY(host.click("collectButton"));
    QTRY_VERIFY(state->pinDialog()->isOpen());
    QQuickItem *message = host.waitFor("pinMessage");
    QQuickItem *detail = host.waitFor("pinDetail");
    QVERIFY(message && detail);
    // Only the start is compared, because the rest is the row's name; the next check covers the
    // whole line.
    QVERIFY(textOf(message).startsWith(QStringLiteral("Collect SSP 150 for ")));
    QVERIFY(oneCleanLine(textOf(message)));
    QCOMPARE(textOf(detail), QStringLiteral("Pay ID: 298 4637"));
    // The dialog moves while it comes in, so the rectangles are compared only after the detail has
    // come to rest.
    QVERIFY(host.still(detail));
    QVERIFY(sceneRect(detail).top() >= sceneRect(message).bottom());
    QVERIFY(QRectF(0, 0, w->width(), w->height()).contains(sceneRect(detail)));
  }

  // The currency drop-down keeps its fixed width beside the amount, which takes the rest.
  void currencyKeepsItsWidth() {
    FakeBackend backend;
    backend.onData("GET", "/merchants", kViewMerchants);
    SignedIn session(backend, userJson("AGENT", "br-wau"));
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "CollectPaymentScreen");
    QVERIFY(page);
    QQuickItem *currency = host.waitFor("currencyField");
    QQuickItem *amount = host.waitFor("amountField");
    QVERIFY(currency && amount);
    QTRY_COMPARE(currency->width(), 110.0);
    // With the 110 checked just above, the amount has to be wider than 220.
    QVERIFY(amount->width() > 2 * currency->width());
    QVERIFY(host.quiet());
  }

  void payOutACodeThroughThePage() {
    FakeBackend backend;
    backend.onData("GET", "/merchants", kViewMerchants);
    backend.onData("GET", "/merchants/m-konyo/withdrawal-requests",
                   Json::array({{{"id", "w1"}, {"amount", 250000}, {"currency", "SSP"}, {"createdAt", "2026-03-17T08:30:00Z"}}}));
    backend.onData("POST", "/merchants/withdrawal-requests/KX7Q2M/redeem",
                   {{"id", "w1"},
                    {"amount", 250000},
                    {"currency", "SSP"},
                    {"code", "KX7Q2M"},
                    {"merchantName", "Konyo <b>Konyo</b> Traders"},
                    {"branchName", "Wau Market"},
                    {"redeemedByName", "Achol Mabior"},
                    {"invoiceEmail", "shop@zarvo.demo"},
                    {"invoiceEmailSent", true}});
    Json agent = userJson("AGENT", "br-wau");
    // The page's payingFrom line is expected to show this branch name.
    agent["branchName"] = "Wau Market";
    SignedIn session(backend, agent);
    FakeReceiptPrinter printer(session.t);
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "RedeemWithdrawalScreen");
    QVERIFY(page);
    auto *state = page->findChild<RedeemWithdrawalScreenState *>();
    QVERIFY(state);
    QQuickWindow *w = host.win();
    QCOMPARE(textOf(named(w, "payingFrom")), QStringLiteral("Wau Market"));
    // The code field stays locked until a business is chosen; the same field is checked again
    // after the choice.
    QVERIFY(!named(w, "codeField")->isEnabled());

    QTest::qWait(100);  // the merchant list
    // Typed with the space as a Pay ID is displayed, while the reply holds 4821730 without one.
    QVERIFY(host.type("businessSearch", "482 1730"));
    QTRY_VERIFY(named(w, "match_m-konyo"));
    QVERIFY(host.click("match_m-konyo"));
    QTRY_VERIFY(state->merchantSelected());
    QTRY_COMPARE(state->pendingRows().size(), 1);
    QVERIFY(named(w, "codeField")->isEnabled());
    // The leading blank is deliberate: the redeem reply is registered under KX7Q2M alone, so the
    // payout succeeds only if the blank is dropped.
    QVERIFY(host.type("codeField", " KX7Q2M"));
    host.shoot("redeem-form");

    QVERIFY(host.click("redeemButton"));
    QTRY_VERIFY(state->pinDialog()->isOpen());
    // the dialog's field takes the keyboard once it has come in
    QTRY_VERIFY(QQmlProperty::read(host.find("pinField"), "activeFocus").toBool());
    keys(w, "1234");
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY(state->hasResult());
    QTRY_VERIFY(named(w, "redeemResult"));
    QCOMPARE(textOf(named(w, "payoutAmount")), QStringLiteral("SSP 250,000"));
    QCOMPARE(textOf(named(w, "invoiceLine")), QStringLiteral("Invoice emailed to shop@zarvo.demo."));
    host.shoot("redeem-result");

    QVERIFY(host.click("printButton"));
    QTRY_COMPARE(printer.printed(), 1);
    QTRY_VERIFY(named(w, "printButton")->isEnabled());
    QVERIFY(host.click("redeemAnotherButton"));
    QTRY_VERIFY(named(w, "redeemButton"));
    QCOMPARE(textOf(textInputIn(named(w, "businessSearch"))), QString());
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestMerchantsViews)
#include "tst_merchants_views.moc"
