//! ctest-variant: juba TZ=Africa/Juba
// The shop's pages in a window, pressed through real mouse and key events: the dashboard's link
// request, code box and reload in place; the Pay ID page's buttons; the scan page's upload.
#include "contrast.h"
#include "core/platform/image_gallery.h"
#include "core/platform/image_picker.h"
#include "core/platform/share_sheet.h"
#include "core/router/router.h"
#include "core/utils/formatters.h"
#include "core/widgets/qr_code_view.h"
#include "fake_image_picker.h"
#include "fake_receipt_printer.h"
#include "features/shop/merchant_dashboard_screen_state.h"
#include "page_host.h"
#include "signed_in.h"

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include "app/qml_module.h"

namespace {

const Json kViewShop = {
    {"id", "sh-04"},
    {"name", "Nile Star Bus Company"},
    {"payId", "2984637"},
    {"links",
     Json::array({{{"organizationId", "org-1"},
                   {"organizationName", "Nile Express Transfers"},
                   {"balances", Json::array({{{"currency", "SSP"}, {"balance", 5100000}}, {{"currency", "USD"}, {"balance", 40}}})}},
                  {{"organizationId", "org-8"}, {"balances", Json::array({{{"currency", "SSP"}, {"balance", 1200000}}})}}})}};

// The check and the answer to the marking differ only in redeemedAt, which is what tells a used
// ticket from an unused one.
Json viewTicket(bool redeemed) {
  Json j = {{"valid", true},     {"referenceCode", "TK-29846-0112"}, {"payerName", "Nyandeng Akol"},        {"amount", 30000},
            {"currency", "SSP"}, {"branchName", "Wau Market"},       {"createdAt", "2026-03-18T07:05:00Z"}, {"sellsTickets", true}};
  if (redeemed) j["redeemedAt"] = "2026-03-19T16:40:00Z";
  return j;
}

QString shownText(QQuickItem *item) { return item ? QQmlProperty::read(item, "text").toString() : QStringLiteral("<none>"); }

// Scrolls the Flickable around the item so that the item is in the window.
void bringIntoView(QQuickItem *item) {
  // Climbs to the nearest Flickable above the item and stops there; with a null item, or no
  // Flickable above it, nothing is scrolled.
  for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
    if (!p->inherits("QQuickFlickable")) continue;
    auto *content = qvariant_cast<QQuickItem *>(p->property("contentItem"));
    // Measured against the content, not the window, so the value doesn't depend on how far the
    // page is scrolled already.
    const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
    // The furthest the page can scroll: content of 1400 in a view of 600 gives 800. Content
    // shorter than the view gives 0, which keeps the lower bound of the clamp from passing the
    // upper one.
    const qreal maxY = std::max<qreal>(0, p->property("contentHeight").toReal() - p->height());
    // Leaves 80 above the item where there is room: with maxY at 800, a top of 500 scrolls to 420,
    // a top of 50 to 0 and a top of 1200 to 800.
    p->setProperty("contentY", std::clamp<qreal>(top - 80, 0, maxY));
    // Lets the event loop run, so that the new position has time to take effect before a test
    // presses the item.
    QTest::qWait(30);
    return;
  }
}

// Stands in for the device's gallery: keeps the file names in the order they were saved, drops the
// image bytes and finishes without suspending.
class KeptGallery : public ImageGallery {
public:
  QStringList names;
  QCoro::Task<> savePng(QByteArray, QString name) override {
    names << name;
    co_return;
  }
};

// Does for the share sheet what KeptGallery does for the gallery: the text of each share is kept,
// the file ignored.
class KeptShares : public ShareSheet {
public:
  QStringList texts;
  QCoro::Task<> share(QObject *, SharedFile, QString text) override {
    texts << text;
    co_return;
  }
};

}  // namespace

class TestShopViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void theDashboard() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kViewShop);
    backend.onData("GET", "/merchants/link-requests",
                   Json::array({{{"id", "lr-03"},
                                 {"organization_name", "Sudd Valley Remit"},
                                 {"commission_rate", 2.5},
                                 {"contact_full_name", "Lado Wani"},
                                 {"contact_phone", "+211915002233"}}}));
    backend.onData("GET", "/merchants/verify/TK-29846-0112", viewTicket(false));
    backend.onData("POST", "/merchants/verify/TK-29846-0112/redeem", viewTicket(true));
    // Approving also swaps the list's reply for an empty one, so a page that asks again after the
    // POST finds no request left. The handler holds a reference to backend, which lives to the end
    // of the test.
    backend.on("POST", "/merchants/link-requests/lr-03/approve", [&backend](const FakeBackend::Request &) {
      backend.onData("GET", "/merchants/link-requests", Json::array());
      return FakeBackend::json(200, {{"success", true}, {"message", "Linked"}});
    });
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "MerchantDashboardScreen"));
    QTRY_COMPARE(shownText(host.find("payIdText")), QStringLiteral("298 4637"));
    QCOMPARE(shownText(host.waitFor("linkRequestSubtitle")), QStringLiteral("wants to link to your Pay ID · Commission: 2.5%"));
    QVERIFY(host.waitFor("linkContact"));
    host.shoot("shop-dashboard");

    bringIntoView(host.waitFor("approve_lr-03"));
    QVERIFY(host.click("approve_lr-03"));
    QTRY_VERIFY(!host.find("linkRequests"));
    QCOMPARE(backend.last("/merchants/link-requests/lr-03/approve").method, std::string("POST"));

    bringIntoView(host.waitFor("codeField"));
    // The code is typed with a space in front; the check still has to reach the route of the bare
    // code for the title below to appear.
    QVERIFY(host.type("codeField", " TK-29846-0112"));
    host.press(Qt::Key_Return);
    QTRY_COMPARE(shownText(host.find("ticketResultTitle")), QStringLiteral("Valid ticket"));
    bringIntoView(host.waitFor("markUsedButton"));
    host.shoot("shop-dashboard-ticket");
    // its label reads on its green
    const QList<contrast::Reading> label = contrast::readings(host.waitFor("markUsedButton"));
    QCOMPARE(label.size(), 1);
    // 4.5 to 1 is the least contrast WCAG AA accepts for text of normal size.
    QVERIFY2(label[0].ratio >= 4.5, qPrintable(QString::number(label[0].ratio)));
    QVERIFY(host.click("markUsedButton"));
    QTRY_COMPARE(shownText(host.find("ticketResultTitle")), QStringLiteral("Your ticket has been redeemed"));
    QVERIFY(!host.waitFor("markUsedButton", nullptr, 50));

    // a silent reload leaves the reader where they were
    QQuickItem *scroll = host.waitFor("dashboardScroll");
    const qreal place = scroll->property("contentY").toReal();
    // Near the top, a reload that threw the page back to 0 would hardly show, so the page has to
    // be scrolled well down first.
    QVERIFY(place > 100);
    const size_t asked = requestsUnder(backend, "/merchants/me").size();
    // Two more fetches are awaited, not one: by the second the page has had time to take in the
    // first reload, so a jump caused by it would show. With 3 sent so far, this waits for 5.
    QTRY_VERIFY(requestsUnder(backend, "/merchants/me").size() >= asked + 2);
    QTest::qWait(50);
    QCOMPARE(scroll->property("contentY").toReal(), place);

    // Back to the top, as a click needs the QR button inside the window.
    scroll->setProperty("contentY", 0);
    QVERIFY(host.click("payIdQrButton"));
    const Router &router = session.t.container.read(routerProvider);
    QTRY_VERIFY(!router.stack().isEmpty());
    QCOMPARE(router.stack().last().component, QUrl("qrc:/Kelda/Shop/PayIdQrScreen.qml"));
    // The next page gets the bare digits, not the grouped text shown on the dashboard.
    QCOMPARE(router.stack().last().props.value("payId").toString(), QStringLiteral("2984637"));
    QCOMPARE(router.stack().last().props.value("shopName").toString(), QStringLiteral("Nile Star Bus Company"));
    QVERIFY(host.quiet());
  }

  // At 900 × 600 a check's result comes into view whole; editing the code then takes the result
  // away without moving the controls (the last link request's "Approve" had come to lie where
  // "Check" was).
  void theCodeBoxStaysPut() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kViewShop);
    backend.onData("GET", "/merchants/link-requests",
                   Json::array({{{"id", "lr-03"}, {"organization_name", "Sudd Valley Remit"}, {"commission_rate", 2.5}},
                                {{"id", "lr-04"}, {"organization_name", "Juba Link"}, {"commission_rate", 1.5}}}));
    backend.onData("GET", "/merchants/verify/TK-29846-0112", viewTicket(false));
    // A silent reload could move the page while positions are being compared, so it is put off for
    // longer than the test lasts.
    Timing timing = SignedIn::shortTiming();
    timing.silentReload = std::chrono::hours(1);
    SignedIn session(backend, userJson("COMPANY"), timing);
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "MerchantDashboardScreen");
    QVERIFY(page);
    host.win()->resize(900, 600);
    page->setSize({900, 600});
    QVERIFY(host.waitFor("approve_lr-04"));
    QQuickItem *scroll = host.waitFor("dashboardScroll");
    // At the very end of the page a shorter card also lowers the furthest scroll position, so this
    // is where taking the result away could shift the controls.
    scrollToEnd(scroll);
    QQuickItem *box = host.waitFor("verifyCard");
    QVERIFY(box && host.calm());
    // The card's height with no result, taken at rest; the card has to come back to it at the end
    // of the test.
    const qreal empty = box->height();
    QVERIFY(host.type("codeField", "TK-29846-0112"));
    QVERIFY(host.click("checkButton"));
    QTRY_COMPARE(shownText(host.find("ticketResultTitle")), QStringLiteral("Valid ticket"));
    QQuickItem *result = host.waitFor("ticketResult");
    // the card grows in steps after it shows, and the page follows it: measure once all is at rest
    QVERIFY(host.calm());
    // Mapped to the Flickable itself, not to its content, so the numbers are relative to the
    // visible part: in a view 600 high, a result 200 high fits with its top anywhere from 0 to
    // 400.
    const auto inView = [&] {
      const qreal top = result->mapToItem(scroll, QPointF(0, 0)).y();
      return top >= 0 && top + result->height() <= scroll->height();
    };
    QVERIFY2(inView(), qPrintable(QStringLiteral("result at %1 to %2, the page %3 high, at %4 of %5")
                                      .arg(result->mapToItem(scroll, QPointF(0, 0)).y())
                                      .arg(result->mapToItem(scroll, QPointF(0, result->height())).y())
                                      .arg(scroll->height())
                                      .arg(scroll->property("contentY").toReal())
                                      .arg(scroll->property("contentHeight").toReal())));

    QQuickItem *check = host.waitFor("checkButton");
    const QPointF before = check->mapToScene(QPointF(0, 0));
    QVERIFY(host.type("codeField", "9"));
    QTRY_VERIFY(!findUsable(host.win()->contentItem(), "ticketResult"));
    // Created once the result is gone, so it counts only frames shown since. Waiting for two of
    // them and for the page to stop moving gives the new layout time to reach the screen before
    // positions are compared.
    QSignalSpy frames(host.win(), &QQuickWindow::frameSwapped);
    QTRY_VERIFY(frames.count() > 1 && !scroll->property("moving").toBool());
    QCOMPARE(check->mapToScene(QPointF(0, 0)), before);
    // the box is as it was before the check, not tall and empty
    QTRY_COMPARE(box->height(), empty);
    QVERIFY(host.quiet());
  }

  // Each payment collected for the shop is a row with its payer, reference line and amount.
  void thePaymentsPageShowsEachPayment() {
    Json shop = kViewShop;
    shop["payments"] = Json::array({{{"id", "p1"},
                                     {"referenceCode", "MP-48217-0195"},
                                     {"payerName", "Grace Keji"},
                                     {"organizationName", "Nile Express Transfers"},
                                     {"amount", 1250.5},
                                     {"currency", "USD"},
                                     {"createdAt", "2026-03-18T07:05:00Z"}}});
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", shop);
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QQuickItem *page = host.open(session.t.container, "RecentPaymentsScreen");
    QVERIFY(page);
    QTRY_VERIFY(findWithText(page, QStringLiteral("Grace Keji")));
    QVERIFY(findWithText(page, QStringLiteral("USD 1,250.5")));
    QVERIFY(findWithText(page, QStringLiteral("MP-48217-0195 · Nile Express Transfers · ") +
                                   formatDateTime(QDateTime(QDate(2026, 3, 18), QTime(7, 5), Qt::UTC))));
    QVERIFY(!host.find("noPayments"));
    QVERIFY(host.quiet());
  }

  // The form appears under the intro line once the shop has loaded; the list opens at its top,
  // the intro line and the business drop-down's label in sight.
  void theWithdrawalPageOpensAtItsTop() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kViewShop);
    // more requests than the window holds
    Json requests = Json::array();
    for (const char *code : {"HT6C4A", "QM2L8E", "KX7Q2M", "P4HT9W", "ML9D3F", "ZZ11AA", "AB12CD", "EF34GH"})
      requests.push_back({{"id", std::string("wr-") + code},
                          {"code", code},
                          {"amount", 500000},
                          {"currency", "SSP"},
                          {"organizationName", "Nile Express Transfers"},
                          {"status", "PENDING"},
                          {"createdAt", "2026-03-01T09:00:00Z"}});
    backend.onData("GET", "/merchants/withdrawal-requests", requests);
    SignedIn session(backend, userJson("COMPANY"));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "WithdrawalRequestScreen"));
    // Rows and form have to be there before the position is judged, because content added late is
    // what could push the intro out of sight.
    QVERIFY(host.waitFor("request_HT6C4A"));
    QTRY_VERIFY(!shownText(host.find("availableLine")).isEmpty());
    QQuickItem *list = host.waitFor("withdrawList");
    QQuickItem *intro = host.waitFor("withdrawIntro");
    QVERIFY(list && intro);
    QTRY_VERIFY(list->property("atYBeginning").toBool());
    // A negative y would put the intro above the visible part of the list.
    QVERIFY(intro->mapToItem(list, QPointF(0, 0)).y() >= 0);
    QVERIFY(host.quiet());
  }

  void thePayIdPage() {
    // No shop reply is set: the page gets its Pay ID and shop name from the properties passed to
    // open().
    FakeBackend backend;
    SignedIn session(backend, userJson("COMPANY"));
    FakeReceiptPrinter printer(session.t);
    auto gallery = std::make_unique<KeptGallery>();
    // Taken before the move below, since the unique_ptr is empty afterwards. The container then
    // owns the object, so the pointer serves only as long as session lives.
    KeptGallery *kept = gallery.get();
    session.t.container.override(imageGalleryProvider, std::unique_ptr<ImageGallery>(std::move(gallery)));
    auto shares = std::make_unique<KeptShares>();
    KeptShares *shared = shares.get();
    session.t.container.override(shareSheetProvider, std::unique_ptr<ShareSheet>(std::move(shares)));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "PayIdQrScreen", {{"payId", "1234567"}, {"shopName", "Corner Shop"}}));
    QCOMPARE(shownText(host.waitFor("qrPayId")), QStringLiteral("123 4567"));
    auto *qr = qobject_cast<QrCodeView *>(host.waitFor("payIdQr"));
    QVERIFY(qr);
    // The QR code holds the bare digits; the space in the shown number is for the reader only.
    QCOMPARE(qr->text(), QStringLiteral("1234567"));
    host.shoot("pay-id-qr");

    QVERIFY(host.click("saveQrButton"));
    QTRY_COMPARE(kept->names, QStringList{"Zarvo-PayID-1234567"});
    QVERIFY(host.click("shareQrButton"));
    QTRY_COMPARE(shared->texts, QStringList{"Corner Shop — Pay ID 123 4567"});
    QVERIFY(host.click("printQrButton"));
    QTRY_COMPARE(printer.printed(), 1);
    QTRY_VERIFY(host.find("printQrButton"));
    QVERIFY(host.quiet());
  }

  void theScanPage() {
    FakeBackend backend;
    // Both routes carry the code in their path, so the results below depend on the page having
    // read exactly this text from the image.
    backend.onData("GET", "/merchants/verify/TK-29846-0112", viewTicket(false));
    backend.onData("POST", "/merchants/verify/TK-29846-0112/redeem", viewTicket(true));
    SignedIn session(backend, userJson("COMPANY"));
    auto picker = std::make_unique<FakeImagePicker>();
    // Removes its files when it goes out of scope, so it has to last until the page has read the
    // image.
    QTemporaryDir dir;
    picker->next = dir.filePath("ticket.png");
    // Writes a real PNG with a real QR code, which the page has to decode for itself. The path is
    // read through picker here, before the move below leaves it empty.
    QVERIFY(QrCodeView::render("TK-29846-0112", 300, 4).save(*picker->next));
    session.t.container.override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(picker)));
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "ScanTicketScreen"));
    QVERIFY(host.waitFor("cameraView"));
    host.shoot("scan-ticket");

    QVERIFY(host.click("uploadButton"));
    QTRY_COMPARE(shownText(host.find("ticketResultTitle")), QStringLiteral("Valid ticket"));
    QVERIFY(host.click("markUsedButton"));
    QTRY_COMPARE(shownText(host.find("ticketResultTitle")), QStringLiteral("Your ticket has been redeemed"));
    host.shoot("scan-ticket-result");
    QVERIFY(host.click("scanAnotherButton"));
    QTRY_VERIFY(host.find("cameraView"));
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestShopViews)
#include "tst_shop_views.moc"
