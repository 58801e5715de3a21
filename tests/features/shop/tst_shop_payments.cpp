//! ctest-variant: juba TZ=Africa/Juba
#include "../opened_page.h"
#include "core/utils/formatters.h"
#include "features/shop/recent_payments_screen_state.h"

#include <QtTest>

// The shop's payments page: one line per payment in the server's order, "—" for what is missing.
namespace {

// p1 carries all the fields a row shows; p2 has only an id, a reference code and an amount, so its
// row shows what stands in for a missing payer, organization, currency and date.
const Json kPaidShop = {{"id", "sh-01"},
                        {"name", "Konyo Konyo Traders"},
                        {"payId", "4821730"},
                        {"payments", Json::array({{{"id", "p1"},
                                                   {"referenceCode", "MP-48217-0195"},
                                                   {"payerName", "Grace Keji"},
                                                   {"organizationName", "Nile Express Transfers"},
                                                   {"amount", 1250.5},
                                                   {"currency", "USD"},
                                                   {"createdAt", "2026-03-18T07:05:00Z"}},
                                                  {{"id", "p2"}, {"referenceCode", "MP-48217-0190"}, {"amount", 48000}}})}};

}  // namespace

class TestShopPayments : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void paymentLines() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", kPaidShop);
    OpenedPage<RecentPaymentsScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    const QVariantList rows = p.state.paymentsModel()->rows();
    QCOMPARE(rows.size(), 2);
    const QVariantMap first = rows[0].toMap(), second = rows[1].toMap();
    QCOMPARE(first.value("payerName").toString(), QStringLiteral("Grace Keji"));
    // The server's time is UTC. The expected text is made by formatDateTime() from the same
    // moment, so the comparison holds in whatever time zone the test runs.
    QCOMPARE(first.value("metaLine").toString(), QStringLiteral("MP-48217-0195 · Nile Express Transfers · ") +
                                                     formatDateTime(QDateTime(QDate(2026, 3, 18), QTime(7, 5), Qt::UTC)));
    QCOMPARE(first.value("amountText").toString(), QStringLiteral("USD 1,250.5"));
    // A missing payer stays an empty string in the row, unlike the dashes in its reference line.
    QCOMPARE(second.value("payerName").toString(), QString());
    QCOMPARE(second.value("metaLine").toString(), QStringLiteral("MP-48217-0190 · — · —"));
    // An amount without a currency is shown as SSP: 48000 gives "SSP 48,000".
    QCOMPARE(second.value("amountText").toString(), QStringLiteral("SSP 48,000"));
  }

  void noPaymentsAndAFailedLoad() {
    FakeBackend backend;
    // The reply has no "payments" key at all, and the page has to read that as an empty list, not
    // as an error.
    backend.onData("GET", "/merchants/me", {{"id", "sh-01"}, {"name", "Konyo"}});
    OpenedPage<RecentPaymentsScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    QCOMPARE(p.state.paymentsModel()->count(), 0);
    QVERIFY(!p.state.hasError());

    // The new reply takes the place of the first one for the same route, so it is the second
    // load() of a page that opened well that fails.
    backend.onJson("GET", "/merchants/me", 500, {{"success", false}, {"message", "Try later"}});
    p.state.load();
    QTRY_VERIFY(!p.state.loading());
    QCOMPARE(p.state.error(), QStringLiteral("Try later"));
  }
};

QTEST_MAIN(TestShopPayments)
#include "tst_shop_payments.moc"
