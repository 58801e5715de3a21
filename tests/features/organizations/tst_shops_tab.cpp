/*
 * Drives the shops tab's state and the hold sheet's state against a fake backend, checking both
 * what they show and the exact requests they send. Most tests register answers by method and path,
 * sign in as a super admin, open the tab, act, and wait on the busy marks, the loading flag or the
 * saved signal before comparing. The sheet is filled either by the tab, from a listed shop, or
 * directly from a shop's JSON. Errors and confirmations are read from the snack bar service in the
 * container that the states share.
 */
#include "core/screen/snack_bar_service.h"
#include "features/organizations/hold_funds_sheet_state.h"
#include "features/organizations/shops_tab_state.h"
#include "signed_in.h"

#include <QtTest>

namespace {

// The requests the tab made, without the session's own.
QString shopRequests(const FakeBackend &backend) {
  QStringList out;
  // rfind with position 0 matches only at the start of the path, so this is a prefix test. Each
  // request becomes one line of method, path and body; trimming removes the blank left by an empty
  // body.
  for (const auto &r : backend.requests())
    if (r.path.rfind("/organizations", 0) == 0 || r.path.rfind("/merchants", 0) == 0)
      out << QString::fromStdString(r.method + " " + r.path + " " + r.body).trimmed();
  return out.join('\n');
}

// Shop 2, for example, gets the id "s2", the name "Shop 2" and the Pay ID "1000002", so a search
// for its name matches no other shop in these short lists.
Json shopJson(int n) {
  return {{"id", "s" + std::to_string(n)}, {"name", "Shop " + std::to_string(n)}, {"pay_id", std::to_string(1000000 + n)}};
}

Json shopsOf(int count) {
  Json out = Json::array();
  for (int i = 1; i <= count; ++i) out.push_back(shopJson(i));
  return out;
}

// The tab puts "None — ordinary business" before these, so a selector index is the position here
// plus one: nile_water is 1 and equator_power is 2.
const Json integrations =
    Json::array({{{"key", "nile_water"}, {"label", "Nile Water Bills"}}, {{"key", "equator_power"}, {"label", "Equator Power Prepaid"}}});

// Six shops: enough for the search box.
const Json sixShops = Json::array({
    {{"id", "s1"}, {"name", "Konyo Konyo Traders"}, {"pay_id", "4821730"}, {"integration_key", "equator_power"}},
    {{"id", "s2"}, {"name", "Munuki Pharmacy"}, {"pay_id", "3159264"}},
    {{"id", "s3"},
     {"name", "Gudele Hardware"},
     {"pay_id", "5072813"},
     {"withdrawal_suspended", true},
     {"withdrawal_holds", Json::array({{{"currency", "USD"}, {"amount", 1500.5}, {"reason", "Pending KYC review"}},
                                       {{"currency", "SSP"}, {"amount", 80000.0}}})}},
    {{"id", "s4"}, {"name", "Nile Star Bus"}, {"pay_id", "2984637"}},
    {{"id", "s5"}, {"name", "Wau Grand Hotel"}, {"pay_id", "6248105"}},
    {{"id", "s6"}, {"name", "Bor Agro"}, {"pay_id", "9027581"}},
});

// Both lists the tab loads.
void serve(FakeBackend &backend, const Json &shops = sixShops, const Json &listed = integrations) {
  // A test may register a path again later to change the answer for the next load.
  backend.onData("GET", "/organizations/shops", shops);
  backend.onData("GET", "/merchants/integrations/available", listed);
}

// The session is declared before the tab's state, so the state is destroyed first, while the
// container it was given still exists.
struct ShopsTab {
  explicit ShopsTab(FakeBackend &backend) : s(backend, userJson("SUPER_ADMIN")) {}
  bool open() {
    // The container is handed over only once the session is ready, and load() comes after it. A
    // false result covers a failed sign-in, a load that did not finish and a load that ended with
    // an error.
    if (!s.ready()) return false;
    state.setContainer(&s.t.container);
    state.load();
    (void)QTest::qWaitFor([&] { return !state.loading(); }, 5000);
    return !state.loading() && state.error().isEmpty();
  }
  SnackBarService &snacks() { return s.t.container.read(snackBarProvider); }
  // Lists what the tab shows now, after the search filter and in its order, so comparing it checks
  // both selection and order.
  QStringList ids() const {
    QStringList out;
    for (const auto &c : state.shops()) out << c.toMap().value("id").toString();
    return out;
  }
  SignedIn s;
  ShopsTabState state;
};

PlatformShop shopOf(const Json &j) { return PlatformShop::fromJson(j); }

}  // namespace

class TestShopsTab : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // More than five shops bring the search box; the list shrinking to five hides it and drops its text.
  void searchBoxThreshold() {
    FakeBackend backend;
    serve(backend, shopsOf(5));
    ShopsTab tab(backend);
    QVERIFY(tab.open());
    QVERIFY(!tab.state.searchShown());

    // The sixth shop crosses the threshold: five hide the box, six show it.
    backend.onData("GET", "/organizations/shops", shopsOf(6));
    tab.state.load();
    QTRY_VERIFY(!tab.state.loading());
    QVERIFY(tab.state.searchShown());
    tab.state.setSearch("Shop 2");
    QCOMPARE(tab.ids(), QStringList{"s2"});

    backend.onData("DELETE", "/organizations/shops/s6", nullptr);
    tab.state.deleteShop("s6");
    QTRY_COMPARE(tab.state.busy().size(), 0);
    QVERIFY(!tab.state.searchShown());
    // Had the text "Shop 2" stayed behind the hidden box, the list would show only s2 with no way
    // to clear the filter; all five shops must be back.
    QCOMPARE(tab.state.search(), QString());
    QCOMPARE(tab.ids(), (QStringList{"s1", "s2", "s3", "s4", "s5"}));
  }

  void filter_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("note");
    QTest::newRow("nothing typed") << ""
                                   << "s1 s2 s3 s4 s5 s6"
                                   << "";
    // The text is trimmed and compared without regard to case, so it finds "Nile Star Bus".
    QTest::newRow("capitals and blanks") << "  NILE star "
                                         << "s4"
                                         << "";
    // "ar" occurs in Pharmacy, Hardware and Star, and the matches stay in the order s2, s3, s4.
    QTest::newRow("part of a name, server order kept") << "ar"
                                                       << "s2 s3 s4"
                                                       << "";
    // The digits 2173 lie inside 4821730, so a match may start anywhere in the Pay ID.
    QTest::newRow("raw Pay ID digits") << "2173"
                                       << "s1"
                                       << "";
    // This is s1's Pay ID with the blank that the card's text would show. The search compares
    // against the unspaced digits, so nothing is found and the note explains the empty list.
    QTest::newRow("formatted Pay ID does not match") << "482 1730"
                                                     << ""
                                                     << "No businesses match your search.";
    QTest::newRow("owner's e-mail is not searched") << "@"
                                                    << ""
                                                    << "No businesses match your search.";
  }
  void filter() {
    QFETCH(QString, search);
    QFETCH(QString, ids);
    QFETCH(QString, note);
    FakeBackend backend;
    serve(backend);
    ShopsTab tab(backend);
    QVERIFY(tab.open());
    tab.state.setSearch(search);
    QCOMPARE(tab.ids().join(' '), ids);
    QCOMPARE(tab.state.note(), note);
  }

  // An empty list with nothing typed has a note of its own, different from the one for a search
  // without matches. The entry for an ordinary business is there even when the backend lists no
  // integrations.
  void emptyListNote() {
    FakeBackend backend;
    serve(backend, Json::array(), Json::array());
    ShopsTab tab(backend);
    QVERIFY(tab.open());
    QCOMPARE(tab.state.note(), QStringLiteral("No businesses registered yet."));
    QCOMPARE(tab.state.integrationLabels(), QStringList{"None — ordinary business"});
  }

  // Either list failing shows its message and keeps the lists as they were.
  void failedLoadKeepsTheLists_data() {
    QTest::addColumn<bool>("shopsFail");
    QTest::newRow("shops") << true;
    QTest::newRow("integrations") << false;
  }
  void failedLoadKeepsTheLists() {
    QFETCH(bool, shopsFail);
    FakeBackend backend;
    serve(backend);
    ShopsTab tab(backend);
    QVERIFY(tab.open());
    // The message in the refusal must reach the tab's error text word for word.
    const Json refusal = {{"success", false}, {"message", "Not now"}};
    if (shopsFail)
      backend.onJson("GET", "/organizations/shops", 503, refusal);
    else
      backend.onJson("GET", "/merchants/integrations/available", 503, refusal);
    tab.state.load();
    QTRY_VERIFY(!tab.state.loading());
    QCOMPARE(tab.state.error(), QStringLiteral("Not now"));
    QCOMPARE(tab.ids().size(), 6);
    // Three labels are the two integrations from the first load and the ordinary business before
    // them.
    QCOMPARE(tab.state.integrationLabels().size(), 3);
  }

  // Builds cards straight from shop JSON, without a tab or backend, because cardOf() needs only
  // the shop and the listed integrations.
  void card() {
    const QList<MerchantIntegration> listed{MerchantIntegration::fromJson(integrations[0]), MerchantIntegration::fromJson(integrations[1])};
    auto c = ShopsTabState::cardOf(shopOf(sixShops[2]), listed);
    // 1500.5 rounds up to 1501, and the dash with a reason appears only when the hold has one, so
    // the SSP line ends after "on hold".
    QCOMPARE(c.value("holdLines").toStringList(), (QStringList{"USD 1501 on hold — Pending KYC review", "SSP 80000 on hold"}));
    QCOMPARE(c.value("payIdText").toString(), QStringLiteral("507 2813"));
    QCOMPARE(c.value("suspendText").toString(), QStringLiteral("Un-suspend"));
    // Lifting a suspension needs no confirmation; imposing one does, as the s1 card below shows.
    QVERIFY(!c.value("suspendAsks").toBool());
    QCOMPARE(c.value("integrationIndex").toInt(), 0);
    // The key must be present even without an address. The value alone would not prove that, since
    // a missing key also reads as an empty string.
    QVERIFY(c.contains("ownerEmail"));
    QCOMPARE(c.value("ownerEmail").toString(), QString());
    QCOMPARE(c.value("shopId").toString(), c.value("id").toString());

    c = ShopsTabState::cardOf(shopOf(sixShops[0]), listed);
    // equator_power is the second listed integration, so it is entry 2 after the ordinary
    // business.
    QCOMPARE(c.value("integrationIndex").toInt(), 2);
    QCOMPARE(c.value("suspendText").toString(), QStringLiteral("Suspend Withdrawals"));
    QVERIFY(c.value("suspendAsks").toBool());

    // a key the server no longer lists selects no entry and still names itself
    c = ShopsTabState::cardOf(shopOf({{"id", "s9"}, {"integration_key", "old_tv"}, {"owner_email", "a@b.c"}}), listed);
    // -1 keeps an unlisted key apart from 0, which would wrongly present the shop as an ordinary
    // business.
    QCOMPARE(c.value("integrationIndex").toInt(), -1);
    QCOMPARE(c.value("integrationText").toString(), QStringLiteral("old_tv"));
    QCOMPARE(c.value("ownerEmail").toString(), QStringLiteral("a@b.c"));

    // 0.49 is below a half and rounds to 0, yet the line is still written.
    QCOMPARE(ShopsTabState::holdLine(ShopWithdrawalHold{"SSP", 0.49, QString()}), QStringLiteral("SSP 0 on hold"));
  }

  // Each kind of action has its own busy mark per shop: a second tap of the same kind waits its
  // turn (nothing sent), another kind goes at once; success reloads both lists.
  void busyMarks() {
    FakeBackend backend;
    serve(backend);
    // The delay of 150 ms keeps the first requests unanswered while the later taps come in, so
    // their marks are still set.
    const auto slow = FakeBackend::json(200, {{"success", true}}, 150);
    backend.on("PUT", "/organizations/shops/s1/toggle-active", slow);
    backend.on("PUT", "/organizations/shops/s1/verify", slow);
    backend.on("PUT", "/organizations/shops/s1/suspend-withdrawals", slow);
    backend.on("PUT", "/merchants/s1/integration", slow);
    ShopsTab tab(backend);
    QVERIFY(tab.open());
    backend.clearRequests();

    tab.state.toggle("s1");
    tab.state.toggle("s1");
    tab.state.toggleVerify("s1");  // shares the activation's mark
    tab.state.toggleSuspend("s1");
    tab.state.chooseIntegration("s1", 0);
    tab.state.chooseIntegration("s1", 1);
    // Read before the event loop runs again, so the marks must be set by the calls themselves and
    // not when an answer arrives.
    const ShopMarks marks = tab.state.busy().value("s1");
    QVERIFY(marks.toggling);
    QVERIFY(marks.suspending);
    QVERIFY(marks.integration);
    QVERIFY(!marks.deleting);
    // the card takes them from its row
    QCOMPARE(tab.state.shopsModel()->at(0).value("marks").value<ShopMarks>(), marks);
    QTRY_COMPARE(tab.state.busy().size(), 0);
    // Checked without a wait: by the time the last mark goes, the reload must be over as well. A
    // mark cleared earlier would let the card be pressed while it still shows old data.
    QVERIFY(!tab.state.loading());

    // Of the six calls above only three reach the backend. The second toggle, the verification and
    // the second integration choice each met a mark already set.
    QStringList puts;
    int reloads = 0;
    for (const auto &r : backend.requests()) {
      if (r.method == "PUT") puts << QString::fromStdString(r.path + " " + r.body).trimmed();
      if (r.path == "/merchants/integrations/available") ++reloads;
    }
    // The actions run side by side, so their order of arrival is not part of the check; sorting
    // makes the comparison independent of it.
    puts.sort();
    QCOMPARE(puts, (QStringList{"/merchants/s1/integration {\"integrationKey\":null}", "/organizations/shops/s1/suspend-withdrawals",
                                "/organizations/shops/s1/toggle-active"}));
    // Only a lower bound is checked, so actions that end close together are free to share a
    // reload.
    QVERIFY(reloads >= 1);
  }

  // The chosen entry's key goes out, also when it is already the shop's; failures reload nothing.
  void integrationChoice_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("body");
    // An ordinary business is sent as an explicit null key, not as a body without the key.
    QTest::newRow("ordinary business") << 0 << R"({"integrationKey":null})";
    QTest::newRow("the one already chosen") << 2 << R"({"integrationKey":"equator_power"})";
    QTest::newRow("another") << 1 << R"({"integrationKey":"nile_water"})";
  }
  void integrationChoice() {
    QFETCH(int, index);
    QFETCH(QString, body);
    FakeBackend backend;
    serve(backend);
    backend.onData("PUT", "/merchants/s1/integration", nullptr);
    ShopsTab tab(backend);
    QVERIFY(tab.open());
    backend.clearRequests();
    tab.state.chooseIntegration("s1", index);
    // The mark and the loading flag are both waited for, so that the two reload requests are in
    // the record before it is compared.
    QTRY_COMPARE(tab.state.busy().size(), 0);
    QTRY_VERIFY(!tab.state.loading());
    // The whole exchange is fixed, order included: the change first, then the shops, then the
    // integrations.
    QCOMPARE(shopRequests(backend),
             "PUT /merchants/s1/integration " + body + "\nGET /organizations/shops\nGET /merchants/integrations/available");
  }

  // A deleted shop leaves the list at once with its message; nothing is fetched again. A refusal
  // keeps it.
  void deletion() {
    FakeBackend backend;
    serve(backend);
    backend.onData("DELETE", "/organizations/shops/s2", nullptr);
    backend.onJson("DELETE", "/organizations/shops/s3", 409, {{"success", false}, {"message", "Balance not settled"}});
    ShopsTab tab(backend);
    QVERIFY(tab.open());
    backend.clearRequests();
    tab.state.deleteShop("s2");
    QTRY_COMPARE(tab.snacks().text(), QStringLiteral("Munuki Pharmacy deleted"));
    QCOMPARE(tab.ids(), (QStringList{"s1", "s3", "s4", "s5", "s6"}));
    // The record was cleared after opening, so a single DELETE line proves that the shop left the
    // list without a reload.
    QCOMPARE(shopRequests(backend), QStringLiteral("DELETE /organizations/shops/s2"));
    QCOMPARE(tab.state.busy().size(), 0);

    // Messages queue up, so the first must be dismissed before the refusal's message can be the
    // one shown.
    tab.snacks().dismiss();
    tab.state.deleteShop("s3");
    QTRY_COMPARE(tab.snacks().text(), QStringLiteral("Balance not settled"));
    QTRY_COMPARE(tab.state.busy().size(), 0);
    QCOMPARE(tab.ids(), (QStringList{"s1", "s3", "s4", "s5", "s6"}));
    // The refused deletion adds its own request and no GET, so a failure does not reload either.
    QCOMPARE(shopRequests(backend), QStringLiteral("DELETE /organizations/shops/s2\nDELETE /organizations/shops/s3"));
  }

  void confirmationTexts() {
    // No container is set, because both texts are built from the name alone.
    ShopsTabState state;
    QCOMPARE(
        state.suspendText("Bor Agro"),
        QStringLiteral("Suspend all withdrawals for Bor Agro? They'll be unable to request any new withdrawal until you un-suspend them."));
    QCOMPARE(state.deleteText("Bor Agro"),
             QStringLiteral("Delete Bor Agro? Their payment/withdrawal history is kept, but their login and every agency link "
                            "will be removed — they'll need to register again to come back."));
  }

  // A hold's amount, on its line and in the sheet, is rounded to a whole number with halves upward.
  void holdsRoundHalvesUp_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a half") << 1500.5 << "1501";
    QTest::newRow("below a half") << 1500.49 << "1500";
    // Upward means towards positive infinity, not away from zero: -1500.5 gives -1500, where
    // rounding away from zero would give -1501.
    QTest::newRow("a half below zero") << -1500.5 << "-1500";
    // The result must read "0" and not "-0", which a negative zero could print.
    QTest::newRow("minus a half") << -0.5 << "0";
  }
  void holdsRoundHalvesUp() {
    QFETCH(double, amount);
    QFETCH(QString, shown);
    QCOMPARE(ShopsTabState::holdLine(ShopWithdrawalHold{"SSP", amount, QString()}), "SSP " + shown + " on hold");
    HoldFundsSheetState sheet;
    // The same amount goes through the sheet's prefill, so the card's line and the sheet cannot
    // come to round differently.
    sheet.setUpFor(shopOf({{"id", "s9"}, {"withdrawal_holds", Json::array({{{"currency", "SSP"}, {"amount", amount}}})}}));
    QCOMPARE(sheet.amountText(), shown);
  }

  // The sheet starts from the first hold, whatever its currency; a new currency keeps the fields.
  void holdSheetPrefill() {
    FakeBackend backend;
    serve(backend);
    ShopsTab tab(backend);
    QVERIFY(tab.open());
    HoldFundsSheetState sheet;
    sheet.setContainer(&tab.s.t.container);
    QVERIFY(tab.state.prepareHoldSheet(&sheet, "s3"));
    QCOMPARE(sheet.currency(), QStringLiteral("USD"));
    QCOMPARE(sheet.amountText(), QStringLiteral("1501"));
    QCOMPARE(sheet.reasonText(), QStringLiteral("Pending KYC review"));
    QCOMPARE(sheet.intro(), QStringLiteral("Reduces how much of Gudele Hardware's balance can be withdrawn, without "
                                           "suspending them outright. Set to 0 to clear."));
    // Choosing another currency does not look up that currency's hold. The SSP hold of 80000 is
    // ignored and the fields keep the USD values.
    sheet.setCurrency("SSP");
    QCOMPARE(sheet.amountText(), QStringLiteral("1501"));
    QCOMPARE(sheet.reasonText(), QStringLiteral("Pending KYC review"));

    // The sheet is used again for a shop without holds: the currency returns to SSP and the values
    // of s3 must not linger.
    QVERIFY(tab.state.prepareHoldSheet(&sheet, "s2"));
    QCOMPARE(sheet.currency(), QStringLiteral("SSP"));
    QCOMPARE(sheet.amountText(), QString());
    QCOMPARE(sheet.reasonText(), QString());
    // An id not in the tab's list is refused with false, so the caller can tell that there is
    // nothing to open.
    QVERIFY(!tab.state.prepareHoldSheet(&sheet, "gone"));

    // a first hold in a currency the selector does not offer is offered too
    sheet.setUpFor(shopOf({{"id", "s9"}, {"withdrawal_holds", Json::array({{{"currency", "EUR"}, {"amount", 5}}})}}));
    // The extra currency goes after the usual two, and the prefill selects it.
    QCOMPARE(sheet.currencyOptions(), (QStringList{"SSP", "USD", "EUR"}));
    QCOMPARE(sheet.currency(), QStringLiteral("EUR"));
  }

  void holdSheetSave_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("sent");  // the body, or the snack bar's text when nothing is sent
    // The amount goes out as a floating-point number, hence 1501.0. The sheet sends its rounded
    // text, so saving an untouched hold of 1500.5 sends 1501.
    QTest::newRow("unchanged") << "1501"
                               << "Pending KYC review"
                               << R"({"currency":"USD","amount":1501.0,"reason":"Pending KYC review"})";
    // Zero is a valid amount, and with an empty reason the body has no reason key at all.
    QTest::newRow("zero lifts the hold") << "0"
                                         << ""
                                         << R"({"currency":"USD","amount":0.0})";
    // "-0" passes as zero and is sent without its sign.
    QTest::newRow("minus zero") << "-0"
                                << ""
                                << R"({"currency":"USD","amount":0.0})";
    QTest::newRow("trimmed both") << " 250.75 "
                                  << "  Dispute  "
                                  << R"({"currency":"USD","amount":250.75,"reason":"Dispute"})";
    QTest::newRow("blank reason left out") << "10"
                                           << "   "
                                           << R"({"currency":"USD","amount":10.0})";
    QTest::newRow("empty") << ""
                           << ""
                           << "Enter a valid hold amount";
    QTest::newRow("not a number") << "ten"
                                  << ""
                                  << "Enter a valid hold amount";
    QTest::newRow("negative") << "-5"
                              << ""
                              << "Enter a valid hold amount";
    // Twenty digits exceed the range of a 64-bit integer; the amount must still be refused as
    // negative and not wrap round to something valid.
    QTest::newRow("negative, twenty digits") << "-99999999999999999999"
                                             << ""
                                             << "Enter a valid hold amount";
    QTest::newRow("grouped") << "1,500"
                             << ""
                             << "Enter a valid hold amount";
    // Some number parsers accept "inf", so being parsed is not enough: the amount must be finite
    // too.
    QTest::newRow("infinite") << "inf"
                              << ""
                              << "Enter a valid hold amount";
  }
  void holdSheetSave() {
    QFETCH(QString, amount);
    QFETCH(QString, reason);
    QFETCH(QString, sent);
    FakeBackend backend;
    backend.onData("PUT", "/organizations/shops/s3/hold", nullptr);
    SignedIn s(backend, userJson("SUPER_ADMIN"));
    QVERIFY(s.ready());
    HoldFundsSheetState sheet;
    sheet.setContainer(&s.t.container);
    // The shop is given directly, without a tab. Its first hold sets the currency to USD, which is
    // why the expected bodies carry it.
    sheet.setUpFor(shopOf(sixShops[2]));
    QSignalSpy saved(&sheet, &HoldFundsSheetState::saved);
    sheet.setAmountText(amount);
    sheet.setReasonText(reason);
    sheet.save();
    // A JSON body starts with a brace and a message does not, so the first character of the
    // expected text decides which outcome is checked.
    if (sent.startsWith('{')) {
      QTRY_COMPARE(saved.size(), 1);
      QCOMPARE(shopRequests(backend), "PUT /organizations/shops/s3/hold " + sent);
    } else {
      // There is no wait here, since save() must refuse a bad amount before it returns, without
      // setting the saving flag or sending a request.
      QCOMPARE(s.t.container.read(snackBarProvider).text(), sent);
      QVERIFY(!sheet.saving());
      QCOMPARE(shopRequests(backend), QString());
    }
  }

  // The amount's message goes once a corrected amount is saved, shown or still waiting its turn.
  void holdSheetAmountMessageGoesWithTheMistake_data() {
    QTest::addColumn<bool>("waiting");
    QTest::newRow("shown") << false;
    QTest::newRow("waiting behind another") << true;
  }
  void holdSheetAmountMessageGoesWithTheMistake() {
    QFETCH(bool, waiting);
    FakeBackend backend;
    backend.onData("PUT", "/organizations/shops/s3/hold", nullptr);
    SignedIn s(backend, userJson("SUPER_ADMIN"));
    QVERIFY(s.ready());
    SnackBarService &snacks = s.t.container.read(snackBarProvider);
    // An unrelated message already on show makes the sheet's message queue behind it.
    if (waiting) snacks.show(QStringLiteral("Business verified"));
    HoldFundsSheetState sheet;
    sheet.setContainer(&s.t.container);
    sheet.setUpFor(shopOf(sixShops[2]));
    QSignalSpy saved(&sheet, &HoldFundsSheetState::saved);
    sheet.setAmountText(QStringLiteral("ten"));
    sheet.save();
    QCOMPARE(snacks.text(), waiting ? QStringLiteral("Business verified") : QStringLiteral("Enter a valid hold amount"));
    sheet.setAmountText(QStringLiteral("10"));
    sheet.save();
    QTRY_COMPARE(saved.size(), 1);
    // Dismissing the first message would bring up the next in the queue, so a stale complaint
    // about the amount would surface here.
    if (waiting) snacks.dismiss();
    // The text counts only while a message is showing, so the check passes when nothing is shown.
    QVERIFY(!snacks.showing() || snacks.text() != QStringLiteral("Enter a valid hold amount"));
  }

  // A refusal shows in the snack bar; the sheet stays open with what was typed.
  void holdSheetRefused() {
    FakeBackend backend;
    backend.onJson("PUT", "/organizations/shops/s3/hold", 400, {{"success", false}, {"message", "Hold exceeds balance"}});
    SignedIn s(backend, userJson("SUPER_ADMIN"));
    QVERIFY(s.ready());
    HoldFundsSheetState sheet;
    sheet.setContainer(&s.t.container);
    sheet.setUpFor(shopOf(sixShops[2]));
    QSignalSpy saved(&sheet, &HoldFundsSheetState::saved);
    sheet.setAmountText("999999");
    sheet.save();
    // The flag is set within save() itself, which is what lets it stop the second call below.
    QVERIFY(sheet.saving());
    sheet.save();  // a second tap while saving sends nothing
    QTRY_VERIFY(!sheet.saving());
    QCOMPARE(s.t.container.read(snackBarProvider).text(), QStringLiteral("Hold exceeds balance"));
    QCOMPARE(saved.size(), 0);
    QCOMPARE(sheet.amountText(), QStringLiteral("999999"));
    // Requests are joined by line breaks, so none in the text means that no second request was
    // sent.
    QCOMPARE(shopRequests(backend).count('\n'), 0);
  }
};

// Qt Test supplies the application object, whose event loop the waits above run.
QTEST_MAIN(TestShopsTab)
#include "tst_shops_tab.moc"
