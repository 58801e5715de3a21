//! ctest-variant: juba TZ=Africa/Juba
#include "core/utils/formatters.h"
#include "features/shop/my_agencies_screen_state.h"
#include "gadget_fields.h"
#include "signed_in.h"

#include <QtTest>

// The shop's agencies page state against a fake backend: the facts of each link, the search over
// the agency's name with its 5/6 threshold, the lines in place of the cards.
namespace {

// The least a link needs here. The fields it leaves out fall back to defaults, which the "Alpha"
// card below checks.
Json agencyLink(const char *id, const char *name) { return {{"organizationId", id}, {"organizationName", name}}; }

Json shopWith(Json links) { return {{"id", "sh-1"}, {"name", "Konyo"}, {"payId", "4821730"}, {"links", std::move(links)}}; }

// Six is the smallest number of agencies with a search box. Links are taken off the end to get
// fewer, so "Juba Express", in second place, is still there with five.
Json sixAgencies() {
  Json links = Json::array({agencyLink("o1", "Nile Money Transfer"), agencyLink("o2", "Juba Express")});
  for (const char *n : {"Dahabshil", "Amal", "Kaah", "Tawakal"}) links.push_back(agencyLink(n, n));
  return links;
}

// The session is declared before the state, so it is built first and destroyed last, and the
// container the state points to outlives it. A test that wants another answer sets it between the
// constructor and open().
struct AgenciesPage {
  AgenciesPage(FakeBackend &backend, const Json &links) : session(backend, userJson("COMPANY")) {
    backend.onData("GET", "/merchants/me", shopWith(links));
  }
  // True means that the load has ended, well or badly; false means no session or no end within 5
  // seconds.
  bool open() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.load();
    return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
  }
  QStringList names() const { return fieldOf(state.cards(), &ShopEntry::name); }
  SignedIn session;
  MyAgenciesScreenState state;
};

}  // namespace

class TestMyAgencies : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void aLinksCardInServersOrder() {
    FakeBackend backend;
    // Zed is sent before Alpha, so sorting by name would turn the cards round and fail. Zed has
    // most optional fields but no "isActive", and still counts as active; Alpha sends it as false.
    AgenciesPage p(
        backend, Json::array({
                     {{"organizationId", "o2"},
                      {"organizationName", "Zed Transfers"},
                      {"organizationVerified", true},
                      {"commissionRate", 2.5},
                      {"paymentCount", 12},
                      {"withdrawalCount", 3},
                      {"linkedAt", "2026-03-05T10:00:00Z"},
                      {"balances", Json::array({{{"currency", "SSP"}, {"balance", 1250000.5}}, {{"currency", "USD"}, {"balance", -20}}})}},
                     {{"organizationId", "o1"}, {"organizationName", "Alpha"}, {"isActive", false}},
                 }));
    QVERIFY(p.open());
    QCOMPARE(p.names(), QStringList({"Zed Transfers", "Alpha"}));
    QVERIFY(!p.state.searchShown());
    const auto zed = p.state.cards().at(0);
    QCOMPARE(zed.id, QStringLiteral("o2"));
    QVERIFY(zed.verified);
    QCOMPARE(zed.activeText, QStringLiteral("Active"));
    // The shop itself has a Pay ID in this answer, but the agency's card does not take it over.
    QCOMPARE(zed.payIdText, QString());
    QCOMPARE(zed.balances.size(), 2);
    QCOMPARE(zed.balances[0], (MerchantBalanceRow{.text = QStringLiteral("SSP 1,250,000.5"), .negative = false}));
    QVERIFY(zed.balances[1].negative);
    // The expected date goes through formatDate() as well, so this checks which date is shown and
    // where, not how a date is written.
    QCOMPARE(zed.facts, QStringList({"Commission: 2.5%", "Payments: 12", "Withdrawals: 3",
                                     "Registered: " + formatDate(QDateTime::fromString("2026-03-05T10:00:00Z", Qt::ISODate))}));
    const auto alpha = p.state.cards().at(1);
    QCOMPARE(alpha.activeText, QStringLiteral("Inactive"));
    QVERIFY(alpha.balances.isEmpty());
    // A missing rate or count is shown as zero, but a missing "linkedAt" leaves its line out
    // instead of showing an empty date.
    QCOMPARE(alpha.facts, QStringList({"Commission: 0.0%", "Payments: 0", "Withdrawals: 0"}));
  }

  void searchByNameWithItsThreshold_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("note");
    QTest::newRow("none linked") << 0 << "" << QStringList() << "Not registered with any Money Transfer Agency yet.";
    // "juba" would leave one card if the search were applied. All five stay, because without the
    // box the text has no effect.
    QTest::newRow("five: no box, typing does nothing")
        << 5 << "juba" << QStringList({"Nile Money Transfer", "Juba Express", "Dahabshil", "Amal", "Kaah"}) << "";
    QTest::newRow("six: any case, blanks around") << 6 << "  JUBA " << QStringList({"Juba Express"}) << "";
    // The blank after "bor" is ignored for the match but repeated in the note, which quotes the
    // text as typed.
    QTest::newRow("six: no match repeats the text") << 6 << "bor " << QStringList() << "No agencies match \"bor \".";
  }
  void searchByNameWithItsThreshold() {
    QFETCH(int, count);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QFETCH(QString, note);
    Json links = sixAgencies();
    while (int(links.size()) > count) links.erase(links.size() - 1);
    FakeBackend backend;
    AgenciesPage p(backend, links);
    QVERIFY(p.open());
    QCOMPARE(p.state.searchShown(), count > 5);
    p.state.setSearch(typed);
    QCOMPARE(p.names(), names);
    QCOMPARE(p.state.note(), note);
  }

  void aFailedLoadShowsTheMessage() {
    FakeBackend backend;
    AgenciesPage p(backend, Json::array());
    backend.onJson("GET", "/merchants/me", 500, {{"success", false}, {"message", "Shop not found"}});
    QVERIFY(p.open());
    QCOMPARE(p.state.error(), QStringLiteral("Shop not found"));
  }
};

QTEST_MAIN(TestMyAgencies)
#include "tst_my_agencies.moc"
