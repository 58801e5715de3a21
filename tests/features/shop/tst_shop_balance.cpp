/*
 * Feeds a fixed set of agency links through linkBalance, which picks the available figure for an
 * organization and currency, and then through insufficientBalance, which compares the amount with
 * it. The result is either no value, meaning the payment may go on, or the full message for the
 * user. The rows cover the exact limit, duplicate entries and the cases where no balance is found.
 */
#include "features/shop/shop_balance.h"

#include <QtTest>

// The local balance check of the shop's payments from an agency.
namespace {

QList<MerchantOrgLink> balanceLinks() {
  MerchantOrgLink nile;
  nile.organizationId = QStringLiteral("org-1");
  // The fourth value of a balance is the available amount, the one the expected messages quote.
  nile.balances = {MerchantBalance{QStringLiteral("SSP"), 0, 0, 100}, MerchantBalance{QStringLiteral("USD"), 0, 0, 2100.5}};
  MerchantOrgLink again = nile;  // a second link of the same organization is never read
  again.balances = {MerchantBalance{QStringLiteral("SSP"), 0, 0, 9999}};
  MerchantOrgLink juba;
  juba.organizationId = QStringLiteral("org-2");
  // Two SSP balances in one link: the first must win, so 1400000 passes although the second holds
  // only 5.
  juba.balances = {MerchantBalance{QStringLiteral("SSP"), 0, 0, 1400000}, MerchantBalance{QStringLiteral("SSP"), 0, 0, 5}};
  return {nile, again, juba};
}

}  // namespace

class TestShopBalance : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The amount may equal the balance: 100 of 100 passes and 100.01 is refused. A currency, link or
  // agency that is not found counts as a balance of 0, so even 0.01 is refused. The message groups
  // thousands and adds no trailing zeros, as in 2,100.5.
  void check_data() {
    QTest::addColumn<QString>("organization");  // empty: none chosen
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("refusal");  // empty: it passes
    QTest::newRow("equal passes") << "org-1"
                                  << "SSP" << 100.0 << "";
    QTest::newRow("a cent more") << "org-1"
                                 << "SSP" << 100.01 << "Insufficient SSP balance — you have SSP 100 available";
    QTest::newRow("grouped and decimals") << "org-1"
                                          << "USD" << 2100.51 << "Insufficient USD balance — you have USD 2,100.5 available";
    QTest::newRow("first balance of the currency") << "org-2"
                                                   << "SSP" << 1400000.0 << "";
    QTest::newRow("no balance in the currency") << "org-2"
                                                << "USD" << 0.01 << "Insufficient USD balance — you have USD 0 available";
    QTest::newRow("no such link") << "org-9"
                                  << "SSP" << 1.0 << "Insufficient SSP balance — you have SSP 0 available";
    QTest::newRow("no agency chosen") << ""
                                      << "SSP" << 1.0 << "Insufficient SSP balance — you have SSP 0 available";
  }
  void check() {
    QFETCH(QString, organization);
    QFETCH(QString, currency);
    QFETCH(double, amount);
    QFETCH(QString, refusal);
    // A column cannot leave a value out, so empty text stands for no agency and becomes nullopt
    // here.
    const std::optional<QString> org = organization.isEmpty() ? std::nullopt : std::optional(organization);
    const std::optional<QString> got = insufficientBalance(amount, linkBalance(balanceLinks(), org, currency), currency);
    QCOMPARE(got.value_or(QString()), refusal);
  }
};

QTEST_MAIN(TestShopBalance)
#include "tst_shop_balance.moc"
