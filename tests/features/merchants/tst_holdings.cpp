/*
 * Drives the holdings page's state with shop lists served by a fake backend and checks what it
 * offers for display. A test builds a HoldingsPage, whose constructor registers the answer to GET
 * /merchants, and then calls open(), which signs in, hands over the container, loads and waits.
 * After that the test reads the cards, totals and note, or types a search and reads them again.
 * Answers are looked up when a request arrives, so a test can register another one for the same
 * path and load again to play a later server state.
 */
#include "features/merchants/holdings_screen_state.h"
#include "gadget_fields.h"
#include "signed_in.h"

#include <QtTest>

// The holdings page's state against a fake backend: totals over every shop in first-seen
// currency order, shops by the sum of absolute balances, the search over name and raw Pay ID.
namespace {

// Without a Pay ID the key is left out altogether instead of being sent as null, and such a shop's
// card has an empty payIdText.
Json holdingShop(const char *id, const char *name, Json balances, const char *payId = nullptr) {
  Json m = {{"id", id}, {"name", name}, {"balances", std::move(balances)}};
  if (payId) m["payId"] = payId;
  return m;
}

Json holdingBalance(const char *currency, double balance) { return {{"currency", currency}, {"balance", balance}}; }

struct HoldingsPage {
  HoldingsPage(FakeBackend &backend, const Json &merchants) : session(backend, userJson("MANAGER")) {
    backend.onData("GET", "/merchants", merchants);
  }
  // The container must be set before load(). True means only that loading ended within 5 seconds,
  // not that it succeeded: the failed-load test also expects true here and then reads error().
  bool open() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.load();
    return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
  }
  QStringList names() const { return fieldOf(state.cards(), &ShopEntry::name); }
  // Adds the negative flag to each text as a last character, so one comparison covers both: "USD
  // -300-" is the text "USD -300" with the flag set, "USD 0+" is "USD 0" with it clear.
  QStringList totals() const {
    QStringList out;
    for (const auto &t : state.totals())
      out << t.toMap().value("totalText").toString() + (t.toMap().value("negative").toBool() ? "-" : "+");
    return out;
  }
  // Declared before the state, so it is built first and destroyed last, and the container outlives
  // the state that was given its address.
  SignedIn session;
  HoldingsScreenState state;
};

// Six is one more than the number of shops at which the search hides. Just the first two have Pay
// IDs, and "123" occurs in 1234567 but not in 7654321.
Json sixShops() {
  Json all =
      Json::array({holdingShop("a", "Acme Stores", Json::array(), "1234567"), holdingShop("b", "Bor Fish", Json::array(), "7654321")});
  for (const char *n : {"c", "d", "e", "f"}) all.push_back(holdingShop(n, n, Json::array()));
  return all;
}

}  // namespace

class TestHoldings : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void totalsAndOrderBySumOfAbsoluteBalances() {
    FakeBackend backend;
    // The sums ignore both sign and currency: A has 100 + 300 = 400, C 350.5, B and D 350 each,
    // Zero 0. With signed sums A would stand at -200 and fall below Zero.
    HoldingsPage p(backend, Json::array({
                                holdingShop("z", "Zero", Json::array()),
                                holdingShop("b", "B", Json::array({holdingBalance("SSP", 350)})),
                                holdingShop("a", "A", Json::array({holdingBalance("SSP", 100), holdingBalance("USD", -300)})),
                                holdingShop("c", "C", Json::array({holdingBalance("USD", 350.5)})),
                                holdingShop("d", "D", Json::array({holdingBalance("SSP", -350)})),
                            }));
    QVERIFY(p.open());
    // equal sums keep the server's order; a shop without balances counts 0
    QCOMPARE(p.names(), QStringList({"A", "C", "B", "D", "Zero"}));
    // Totals do keep the sign: SSP is 350 + 100 - 350 = 100 and USD is -300 + 350.5 = 50.5.
    QCOMPARE(p.totals(), QStringList({"SSP 100+", "USD 50.5+"}));
    const auto a = p.state.cards().at(0);
    QCOMPARE(a.payIdText, QString());
    QCOMPARE(a.balances.size(), 2);
    QCOMPARE(a.balances[1], (MerchantBalanceRow{.text = QStringLiteral("USD -300"), .negative = true}));
    QVERIFY(!p.state.noTotals());
    QCOMPARE(p.state.note(), QString());
  }

  void aNegativeTotalAndNoHoldings_data() {
    QTest::addColumn<QString>("merchants");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("note");
    // Shop b has the larger sum, 450 against 300, yet USD comes first: the currency order follows
    // the server's list, not the sorted cards.
    QTest::newRow("negative total")
        << R"([{"id":"a","name":"A","balances":[{"currency":"USD","balance":-300}]},{"id":"b","name":"B","balances":[{"currency":"SSP","balance":450}]}])"
        << QStringList({"USD -300-", "SSP 450+"}) << "";
    // The flag has to follow the rounded text, or -0.001 would give a red "USD 0".
    QTest::newRow("a total that rounds to 0 is not red")
        << R"([{"id":"a","name":"A","balances":[{"currency":"USD","balance":-0.001}]}])" << QStringList({"USD 0+"}) << "";
    // The balances key is missing here, not empty. There is a shop, so the note stays empty even
    // though there are no totals.
    QTest::newRow("no balances anywhere") << R"([{"id":"a","name":"A"}])" << QStringList() << "";
    QTest::newRow("no shops") << "[]" << QStringList() << "No businesses linked yet.";
  }
  void aNegativeTotalAndNoHoldings() {
    QFETCH(QString, merchants);
    QFETCH(QStringList, totals);
    QFETCH(QString, note);
    FakeBackend backend;
    HoldingsPage p(backend, Json::parse(merchants.toStdString()));
    QVERIFY(p.open());
    QCOMPARE(p.totals(), totals);
    QCOMPARE(p.state.noTotals(), totals.isEmpty());
    QCOMPARE(p.state.note(), note);
  }

  void searchOverNameAndRawPayId_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("note");
    QTest::newRow("name, any case, blanks around") << "  ACME " << QStringList({"Acme Stores"}) << "";
    QTest::newRow("raw Pay ID digits") << "123" << QStringList({"Acme Stores"}) << "";
    // The search runs on the digits 1234567 as stored, so a blank inside the typed text prevents a
    // match, while blanks around it are ignored.
    QTest::newRow("shown form does not match") << "123 4567" << QStringList() << "No businesses match \"123 4567\".";
    QTest::newRow("typed text kept as typed") << "xyz " << QStringList() << "No businesses match \"xyz \".";
  }
  void searchOverNameAndRawPayId() {
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QFETCH(QString, note);
    FakeBackend backend;
    HoldingsPage p(backend, sixShops());
    QVERIFY(p.open());
    QVERIFY(p.state.searchShown());
    p.state.setSearch(typed);
    QCOMPARE(p.names(), names);
    QCOMPARE(p.state.note(), note);
  }

  void theSearchShowsOverFiveAndClearsWhenItHides() {
    FakeBackend backend;
    HoldingsPage p(backend, sixShops());
    QVERIFY(p.open());
    p.state.setSearch("acme");
    QCOMPARE(p.names().size(), 1);
    Json five = sixShops();
    five.erase(five.size() - 1);
    backend.onData("GET", "/merchants", five);
    p.state.load();
    // The old search would leave one name, so reaching five shows both that the new list is in and
    // that the filter is gone.
    QVERIFY(QTest::qWaitFor([&] { return p.names().size() == 5; }, 5000));
    QVERIFY(!p.state.searchShown());
    QCOMPARE(p.state.search(), QString());
  }

  void aFailedLoadShowsTheMessage() {
    FakeBackend backend;
    HoldingsPage p(backend, Json::array());
    // Takes the place of the empty list that the constructor registered for the same path.
    backend.onJson("GET", "/merchants", 403, {{"success", false}, {"message", "Not allowed"}});
    QVERIFY(p.open());
    QCOMPARE(p.state.error(), QStringLiteral("Not allowed"));
  }
};

QTEST_MAIN(TestHoldings)
#include "tst_holdings.moc"
