/*
 * Drives WithdrawalRequestScreenState without a window, against a backend with scripted replies.
 * The tests set the replies for the shop and for its request list, open the page, which loads
 * both, then fill in the form or cancel a row and wait for the state to settle. Replies are
 * swapped midway, so that a later load meets a changed server. What is compared is the snack bar's
 * text, the rows of the list and the requests the backend received. Answers arrive asynchronously,
 * so the outcome of a request or reload has to be waited for before it is read.
 */
#include "../opened_page.h"
#include "fake_clipboard.h"
#include "features/shop/withdrawal_request_screen_state.h"

#include <QtTest>

// The shop's withdrawal requests: the checks before a request, the code card, the recent list
// with its chips and cancelling.
namespace {

// An unlinked shop has an empty links array, not a missing key. Each agency holds one currency,
// org-1 SSP and org-2 USD, so the available amount depends on both choices in the form.
Json withdrawShop(bool linked) {
  Json links = Json::array();
  if (linked) {
    links.push_back({{"organizationId", "org-1"},
                     {"organizationName", "Nile Express"},
                     {"balances", Json::array({{{"currency", "SSP"}, {"balance", 100}}})}});
    links.push_back({{"organizationId", "org-2"},
                     {"organizationName", "Juba Link"},
                     {"balances", Json::array({{{"currency", "USD"}, {"balance", 40}}})}});
  }
  return {{"id", "sh-01"}, {"name", "Konyo"}, {"payId", "4821730"}, {"links", links}};
}

// The order matters, as tests address rows by index: 2 is KX7Q2M and 3 is ZZ11AA. wr-2 has no
// organization, wr-3 neither currency nor date, and wr-4 a status unlike the three before it.
const Json kWithdrawList = Json::array({
    {{"id", "wr-1"},
     {"code", "HT6C4A"},
     {"amount", 500000},
     {"currency", "SSP"},
     {"organizationName", "Nile Express"},
     {"status", "COMPLETED"},
     {"createdAt", "2026-03-01T09:00:00Z"}},
    {{"id", "wr-2"},
     {"code", "ML9D3F"},
     {"amount", 75},
     {"currency", "USD"},
     {"status", "CANCELLED"},
     {"createdAt", "2026-03-02T09:00:00Z"}},
    {{"id", "wr-3"}, {"code", "KX7Q2M"}, {"amount", 250000.5}, {"organizationName", "Juba Link"}, {"status", "PENDING"}},
    {{"id", "wr-4"}, {"code", "ZZ11AA"}, {"amount", 10}, {"currency", "SSP"}, {"status", "ON_HOLD"}},
});

}  // namespace

class TestWithdrawalRequest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void refusedBeforeSending_data() {
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("no agency, any amount") << false << "SSP"
                                           << "50"
                                           << "Select a business";
    // Agency and amount are both wrong here, and the agency's message wins: it is checked first.
    QTest::newRow("no agency, bad amount") << false << "SSP"
                                           << "abc"
                                           << "Select a business";
    // "NaN" and "Infinity" are names of floating-point values, so parsing as a number isn't
    // enough: the amount has to be finite and above zero.
    for (const char *t : {"abc", "NaN", "Infinity", "0", "-5", ""})
      QTest::newRow(qPrintable(QStringLiteral("amount '%1'").arg(QLatin1String(t)))) << true << "SSP" << t << "Enter a valid amount";
    // One hundredth above the balance of 100 is refused; exactly 100 goes through in
    // requestShowsTheCode().
    QTest::newRow("a cent over") << true << "SSP"
                                 << "100.01"
                                 << "Insufficient SSP balance — you have SSP 100 available";
    QTest::newRow("no balance in USD") << true << "USD"
                                       << "1"
                                       << "Insufficient USD balance — you have USD 0 available";
  }
  void refusedBeforeSending() {
    QFETCH(bool, linked);
    QFETCH(QString, currency);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", withdrawShop(linked));
    backend.onData("GET", "/merchants/withdrawal-requests", Json::array());
    OpenedPage<WithdrawalRequestScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    QCOMPARE(p.state.requestEnabled(), linked);
    QCOMPARE(p.state.availableLine().isEmpty(), !linked);
    p.state.setCurrency(currency);
    p.state.setAmountText(amount);
    p.state.requestWithdrawal();
    QCOMPARE(p.takeSnack(), message);
    QVERIFY(requestsUnder(backend, "/merchants/withdrawal-requests").size() == 1);  // the load's list only
  }

  void requestShowsTheCode() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", withdrawShop(true));
    backend.onData("GET", "/merchants/withdrawal-requests", Json::array());
    // This answer has no organizationName, so the code card speaks of "the business"; the second
    // answer below has one, and the card names it.
    backend.onData("POST", "/merchants/withdrawal-requests",
                   {{"id", "wr-5"}, {"code", "QM2L8E"}, {"amount", 100}, {"currency", "SSP"}, {"status", "PENDING"}});
    OpenedPage<WithdrawalRequestScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    QCOMPARE(p.state.agencyId(), QStringLiteral("org-1"));
    QCOMPARE(p.state.availableLine(), QStringLiteral("SSP 100 available"));
    // Spaces around the amount are dropped, and the whole balance may be asked for.
    p.state.setAmountText(QStringLiteral(" 100 "));
    p.state.requestWithdrawal();
    // hasJustMade() alone isn't enough: loading() and submitting() have to end as well, or the
    // last request might still be the POST and not the reload after it.
    QTRY_VERIFY(p.state.hasJustMade() && !p.state.loading() && !p.state.submitting());
    QCOMPARE(backend.last("/merchants/withdrawal-requests").method, std::string("GET"));  // reloaded after
    const auto posted = requestsUnder(backend, "/merchants/withdrawal-requests");
    // Index 0 is the list fetched on opening, 1 the POST. The body is compared as text, so the
    // order of the keys and the form of the number, 100.0 and not a quoted "100", are fixed too.
    QCOMPARE(posted.at(1).body, std::string(R"({"organizationId":"org-1","amount":100.0,"currency":"SSP"})"));
    QCOMPARE(p.state.amountText(), QString());
    QCOMPARE(p.state.codeCard().hint, QStringLiteral("Give this code to the business"));
    QCOMPARE(p.state.codeCard().amountText, QStringLiteral("SSP 100"));
    FakeClipboard &clipboard = FakeClipboard::installIn(p.container());
    p.state.copyWithdrawCode();
    QCOMPARE(clipboard.text, QStringLiteral("QM2L8E"));
    QVERIFY(clipboard.secret);  // a code: kept out of clipboard history, and taken off again
    QCOMPARE(p.takeSnack(), QStringLiteral("Copied to clipboard"));

    // the user's choice survives reloads; the form comes back with it
    p.state.setAgencyId(QStringLiteral("org-2"));
    p.state.setCurrency(QStringLiteral("USD"));
    QCOMPARE(p.state.availableLine(), QStringLiteral("USD 40 available"));
    // The code card is still up during this reload and has to outlast it, or the user would lose
    // sight of the code.
    p.state.load();
    QTRY_VERIFY(!p.state.loading());
    QCOMPARE(p.state.agencyId(), QStringLiteral("org-2"));
    QVERIFY(p.state.hasJustMade());
    p.state.requestAnother();
    QVERIFY(!p.state.hasJustMade());
    QCOMPARE(p.state.currency(), QStringLiteral("USD"));

    backend.onData("POST", "/merchants/withdrawal-requests",
                   {{"id", "wr-6"}, {"code", "P4HT9W"}, {"amount", 40}, {"currency", "USD"}, {"organizationName", "Juba Link"}});
    p.state.setAmountText(QStringLiteral("40"));
    p.state.requestWithdrawal();
    QTRY_VERIFY(p.state.hasJustMade() && !p.state.loading());
    QCOMPARE(p.state.codeCard().hint, QStringLiteral("Give this code to Juba Link"));
  }

  // After a request whose outcome is unknown the warning stays while the list shows nothing new,
  // and goes once a reload lists a request that was not there before.
  void anUncertainRequestsWarningGoesWhenTheListShowsIt() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", withdrawShop(true));
    backend.onData("GET", "/merchants/withdrawal-requests", kWithdrawList);
    // The connection breaks without an answer, so the page can't know whether the server made the
    // request.
    backend.on("POST", "/merchants/withdrawal-requests", FakeBackend::dropped());
    OpenedPage<WithdrawalRequestScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    const int loads = backend.count("GET", "/merchants/withdrawal-requests");
    p.state.setAmountText(QStringLiteral("60"));
    p.state.requestWithdrawal();
    QTRY_VERIFY(p.state.money()->unknownOutcome() && !p.state.submitting());
    // The count rises when the list is asked for, and running() falls when the refresh is over;
    // both are needed to know that a fresh list was looked at.
    QTRY_VERIFY(backend.count("GET", "/merchants/withdrawal-requests") > loads && !p.state.refresh()->running());
    // A failed refresh would leave the warning up too, so the check below proves something only if
    // the refresh went well.
    QVERIFY(!p.state.refresh()->failed());
    QVERIFY(p.state.money()->unknownOutcome());  // the same list: whether it was made is still unknown

    Json after = kWithdrawList;
    // The amount is that of the uncertain request and the id is new to the list; no currency is
    // given, and it still has to count as a match.
    after.push_back({{"id", "wr-9"}, {"code", "NEW9Q1"}, {"amount", 60}, {"status", "PENDING"}});
    backend.onData("GET", "/merchants/withdrawal-requests", after);
    p.state.load();
    QTRY_VERIFY(!p.state.money()->unknownOutcome());
    QTRY_VERIFY(!p.state.loading());
    QCOMPARE(p.state.requestsModel()->rows().size(), 5);
  }

  // Only a request like the uncertain one ends its warning: a new code of another amount, made
  // elsewhere, does not; left and opened again, the page still warns until one comes in.
  void onlyAMatchingRequestEndsTheWarning() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", withdrawShop(true));
    backend.onData("GET", "/merchants/withdrawal-requests", kWithdrawList);
    // A gateway timeout leaves the outcome as open as a dropped connection does: the server behind
    // the gateway may have made the request.
    backend.on("POST", "/merchants/withdrawal-requests", FakeBackend::Reply{504, "", "text/plain"});
    OpenedPage<WithdrawalRequestScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    p.state.setAmountText(QStringLiteral("60"));
    p.state.requestWithdrawal();
    QTRY_VERIFY(p.state.money()->unknownOutcome() && !p.state.submitting());
    QTRY_VERIFY(!p.state.refresh()->running());

    Json other = kWithdrawList;
    other.push_back({{"id", "wr-8"}, {"code", "OTH8Z2"}, {"amount", 75}, {"status", "PENDING"}});
    backend.onData("GET", "/merchants/withdrawal-requests", other);
    p.state.load();
    QTRY_VERIFY(!p.state.loading());
    // Five rows show that the other request has come in, so the warning stays in spite of it and
    // not for want of it.
    QTRY_COMPARE(p.state.requestsModel()->rows().size(), 5);
    QVERIFY(p.state.money()->unknownOutcome());

    Json matching = other;
    matching.push_back({{"id", "wr-9"}, {"code", "NEW9Q1"}, {"amount", 60}, {"status", "PENDING"}});
    backend.onData("GET", "/merchants/withdrawal-requests", matching);
    p.state.load();
    QTRY_VERIFY(!p.state.money()->unknownOutcome());
  }

  void refusedRequestKeepsTheForm() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", withdrawShop(true));
    backend.onData("GET", "/merchants/withdrawal-requests", Json::array());
    // A 400 is a clear no: nothing was made, so the form is kept for another try and there is no
    // outcome to wait for.
    backend.onJson("POST", "/merchants/withdrawal-requests", 400, {{"success", false}, {"message", "Withdrawals are suspended"}});
    OpenedPage<WithdrawalRequestScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    p.state.setAmountText(QStringLiteral("60"));
    p.state.requestWithdrawal();
    QTRY_VERIFY(!p.state.submitting());
    QCOMPARE(p.takeSnack(), QStringLiteral("Withdrawals are suspended"));
    QCOMPARE(p.state.amountText(), QStringLiteral("60"));
    QVERIFY(!p.state.hasJustMade());
    QCOMPARE(p.state.error(), QString());
  }

  void recentRowsAndCancel() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", withdrawShop(true));
    backend.onData("GET", "/merchants/withdrawal-requests", kWithdrawList);
    OpenedPage<WithdrawalRequestScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    const QVariantList rows = p.state.requestsModel()->rows();
    QCOMPARE(rows.size(), 4);
    QStringList tones, statuses, cancellable;
    for (const QVariant &r : rows) {
      const QVariantMap m = r.toMap();
      tones << m.value("tone").toString();
      statuses << m.value("status").toString();
      if (m.value("cancellable").toBool()) cancellable << m.value("code").toString();
    }
    // ON_HOLD shares amber with PENDING, but the tone doesn't decide what can be cancelled: of the
    // two, only the PENDING row is cancellable.
    QCOMPARE(tones, QStringList({"green", "red", "amber", "amber"}));
    QCOMPARE(statuses, QStringList({"COMPLETED", "CANCELLED", "PENDING", "ON_HOLD"}));
    QCOMPARE(cancellable, QStringList({"KX7Q2M"}));
    const QVariantMap pending = rows.at(2).toMap();
    QCOMPARE(pending.value("metaLine").toString(), QStringLiteral("Juba Link · —"));
    QCOMPARE(pending.value("amountText").toString(), QStringLiteral("SSP 250,000.5"));
    // A missing organization leaves nothing before the separator, while a missing date gives a
    // dash. Only the first three characters are compared, as the date follows them.
    QCOMPARE(rows.at(1).toMap().value("metaLine").toString().left(3), QStringLiteral(" · "));

    backend.onJson("POST", "/merchants/withdrawal-requests/KX7Q2M/cancel", 400, {{"success", false}, {"message", "Already paid out"}});
    p.state.cancelRequest(QStringLiteral("KX7Q2M"));
    QVERIFY(p.state.requestsModel()->at(2).value("cancelling").toBool());
    QTRY_VERIFY(p.state.cancellingCodes().isEmpty());
    QCOMPARE(p.takeSnack(), QStringLiteral("Already paid out"));
    // After a refusal the row is free again, which lets the same code be cancelled a second time
    // below.
    QVERIFY(!p.state.requestsModel()->at(2).value("cancelling").toBool());

    Json after = kWithdrawList;
    after[2]["status"] = "CANCELLED";
    // The list changes only when the cancel arrives, so the new status can't come from an earlier
    // fetch. The handler copies after but refers to backend, which lives to the end of the test.
    backend.on("POST", "/merchants/withdrawal-requests/KX7Q2M/cancel", [&backend, after](const FakeBackend::Request &) {
      backend.onData("GET", "/merchants/withdrawal-requests", after);
      return FakeBackend::json(200, {{"success", true}, {"message", "Cancelled"}});
    });
    p.state.cancelRequest(QStringLiteral("KX7Q2M"));
    QTRY_VERIFY(p.state.cancellingCodes().isEmpty());
    QCOMPARE(p.takeSnack(), QStringLiteral("Withdrawal request cancelled"));
    QCOMPARE(p.state.requestsModel()->at(2).value("status").toString(), QStringLiteral("CANCELLED"));
    QVERIFY(!p.state.requestsModel()->at(2).value("cancellable").toBool());
  }

  // Two rows cancelled at once: each keeps its own spinner until its own answer, and a second
  // press on a row being cancelled sends nothing.
  void eachRowCancelsOnItsOwn() {
    FakeBackend backend;
    Json list = kWithdrawList;
    // ZZ11AA is ON_HOLD in the shared list and not cancellable there; as PENDING it gives the
    // second row this test needs.
    list[3]["status"] = "PENDING";
    backend.onData("GET", "/merchants/me", withdrawShop(true));
    backend.onData("GET", "/merchants/withdrawal-requests", list);
    // This answer is held back, so that the one for ZZ11AA, asked for second, comes first.
    backend.on("POST", "/merchants/withdrawal-requests/KX7Q2M/cancel",
               FakeBackend::json(400, {{"success", false}, {"message", "Already paid out"}}, 1500));
    backend.onJson("POST", "/merchants/withdrawal-requests/ZZ11AA/cancel", 400, {{"success", false}, {"message", "Too late"}});
    OpenedPage<WithdrawalRequestScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    auto cancelling = [&p](int row) { return p.state.requestsModel()->at(row).value("cancelling").toBool(); };
    p.state.cancelRequest(QStringLiteral("KX7Q2M"));
    p.state.cancelRequest(QStringLiteral("ZZ11AA"));
    QVERIFY(cancelling(2) && cancelling(3));
    QCOMPARE(p.takeSnack(), QStringLiteral("Too late"));
    QTRY_VERIFY(!cancelling(3));
    QVERIFY(cancelling(2));
    p.state.cancelRequest(QStringLiteral("KX7Q2M"));
    QCOMPARE(p.takeSnack(), QStringLiteral("Already paid out"));
    QTRY_VERIFY(!cancelling(2));
    QVERIFY(p.state.cancellingCodes().isEmpty());
    QCOMPARE(requestsUnder(backend, "/merchants/withdrawal-requests/KX7Q2M/cancel").size(), size_t(1));
  }

  // The drop-down's agencies are not handed to the view again for each key typed, nor by a reload
  // that brings the same agencies (a balance change included), only when they change.
  void agenciesNotifiedOnlyWhenTheyChange() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", withdrawShop(true));
    backend.onData("GET", "/merchants/withdrawal-requests", Json::array());
    OpenedPage<WithdrawalRequestScreenState> p(backend, userJson("COMPANY"));
    QVERIFY(p.open());
    // Set up after open(), so a notice sent by the first load isn't counted.
    QSignalSpy choices(&p.state, &WithdrawalRequestScreenState::choicesChanged);
    p.state.setAmountText(QStringLiteral("12"));
    p.state.setCurrency(QStringLiteral("USD"));
    p.state.setAgencyId(QStringLiteral("org-2"));
    Json richer = withdrawShop(true);
    // The balance of org-1 changes while org-2 is selected: the agencies are the same, and the
    // available line stays at USD 40.
    richer["links"][0]["balances"][0]["balance"] = 900;
    backend.onData("GET", "/merchants/me", richer);
    p.state.load();
    QTRY_VERIFY(!p.state.loading());
    QCOMPARE(p.state.availableLine(), QStringLiteral("USD 40 available"));
    QCOMPARE(choices.count(), 0);

    // Losing its links does change the shop's agencies, and that has to give exactly one notice.
    backend.onData("GET", "/merchants/me", withdrawShop(false));
    p.state.load();
    QTRY_COMPARE(choices.count(), 1);
    QVERIFY(p.state.agencies().isEmpty());
  }

  void failedLoadShowsTheMessage() {
    FakeBackend backend;
    backend.onData("GET", "/merchants/me", withdrawShop(true));
    // The shop's own reply is good and only the list's fails: that is enough to fail the whole
    // load, so hasShop() is false below.
    backend.onJson("GET", "/merchants/withdrawal-requests", 500, {{"success", false}, {"message", "Service unavailable"}});
    OpenedPage<WithdrawalRequestScreenState> p(backend, userJson("COMPANY"));
    // open() is true although the load failed, so it can't serve as a sign that the page has data.
    QVERIFY(p.open());
    QCOMPARE(p.state.error(), QStringLiteral("Service unavailable"));
    QVERIFY(!p.state.hasShop());
  }
};

QTEST_MAIN(TestWithdrawalRequest)
#include "tst_withdrawal_request.moc"
