//! ctest-variant: juba TZ=Africa/Juba
#include "core/screen/snack_bar_service.h"
#include "fake_backend.h"
#include "features/kyc/kyc_management_screen_state.h"
#include "log_capture.h"
#include "test_container.h"

#include <QtTest>

#include <atomic>

namespace {

// k1 has every field the cards and the detail sheet show; k2 lacks contact, photo and date, so it
// exercises the fallbacks.
const Json links = Json::array({
    {{"id", "k1"},
     {"is_active", true},
     {"contact_full_name", "Deng Kenyi"},
     {"merchant_name", "Munuki Mobile"},
     {"organization_name", "Sudd Valley Remit"},
     {"contact_phone", "+211989893685"},
     {"contact_id_type", "Passport"},
     {"contact_id_number", "R02440711"},
     {"contact_id_photo", "id-0001.png"},
     {"created_at", "2026-03-02T13:07:00Z"}},
    {{"id", "k2"}, {"is_active", false}, {"merchant_name", "Kator Guest House"}, {"organization_name", "Nile Express"}},
});

// Builds the data part only; the success envelope is added by FakeBackend::data and onData, or
// written out by the tests that call FakeBackend::json.
Json reply(const Json &items) { return {{"links", items}, {"total", items.size()}, {"page", 1}, {"pages", 1}}; }

// Keeps the requests whose path starts with "/kyc", so other traffic of the container cannot upset
// the comparisons. The path has no "/api" prefix, while the target that describe() prints does.
std::vector<FakeBackend::Request> kycRequests(const FakeBackend &backend) {
  std::vector<FakeBackend::Request> out;
  for (const auto &r : backend.requests())
    if (r.path.rfind("/kyc", 0) == 0) out.push_back(r);
  return out;
}

// Writes one "METHOD target" line per request in the order given, so a single comparison checks
// number, order and content.
QString describe(const std::vector<FakeBackend::Request> &requests) {
  QStringList out;
  for (const auto &r : requests) out << QString::fromStdString(r.method + " " + r.target);
  return out.join('\n');
}

// Keeps the order of the cards, so comparing the result also checks their sorting.
QStringList idsOf(const QVariantList &cards) {
  QStringList out;
  for (const auto &c : cards) out << c.toMap().value("id").toString();
  return out;
}

// The screen over a container of its own, opened and loaded once.
struct Opened {
  // Script the reply to GET /kyc/links before constructing this, because the first load starts
  // here and is still running when the constructor returns. The state needs its container before
  // load().
  explicit Opened(FakeBackend &backend) : t(backend.serverBase()) {
    state.setContainer(&t.container);
    state.load();
  }
  bool loaded() {
    (void)QTest::qWaitFor([this] { return !state.loading(); }, 5000);
    // Read again after the wait, so a timeout gives false. True means the load has ended, not that
    // it succeeded; a test that cares checks error() as well. It serves later loads too, as long
    // as load() raises the flag before it returns.
    return !state.loading();
  }
  SnackBarService &snacks() { return t.container.read(snackBarProvider); }
  // Declared before the state, so it is destroyed after it: the state holds a pointer to this
  // container.
  TestContainer t;
  KycManagementScreenState state;
};

}  // namespace

// Most tests script the backend, let Opened do the first load, then act on the state and compare
// its properties with the requests that went out. Requests of the first load stay recorded until
// clearRequests().
class TestKycScreen : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Typing sends nothing; a submit (or a pull-to-refresh) sends the text trimmed, a blank one none.
  void searchGoesOutOnlyWhenSubmitted_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("nothing") << ""
                             << "/api/kyc/links?page=1&limit=50";
    QTest::newRow("blanks") << "   "
                            << "/api/kyc/links?page=1&limit=50";
    QTest::newRow("a word with blanks around") << "  Juba  "
                                               << "/api/kyc/links?page=1&limit=50&search=Juba";
    QTest::newRow("two words") << "Deng Kenyi "
                               << "/api/kyc/links?page=1&limit=50&search=Deng%20Kenyi";
  }
  void searchGoesOutOnlyWhenSubmitted() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    FakeBackend backend;
    backend.onData("GET", "/kyc/links", reply(links));
    Opened s(backend);
    QVERIFY(s.loaded());
    s.state.setSearch(typed);
    // Gives a request that setSearch() might have queued the chance to go out, so that the next
    // comparison means something. The one line expected there is the opening load.
    QCoreApplication::processEvents();
    QCOMPARE(describe(kycRequests(backend)), QStringLiteral("GET /api/kyc/links?page=1&limit=50"));
    // Forgets the opening load, so the next comparison sees the submit alone.
    backend.clearRequests();
    s.state.load();
    QVERIFY(s.loaded());
    QCOMPARE(describe(kycRequests(backend)), "GET " + sent);
    QCOMPARE(s.state.search(), typed);  // the field keeps what was typed
  }

  void cardsAndQuestionsFollowTheLink() {
    FakeBackend backend;
    backend.onData("GET", "/kyc/links", reply(links));
    Opened s(backend);
    QVERIFY(s.loaded());
    const auto cards = s.state.cards();
    QCOMPARE(idsOf(cards), QStringList({"k1", "k2"}));
    const auto active = cards[0].toMap(), revoked = cards[1].toMap();
    QCOMPARE(active.value("subtitle").toString(), QStringLiteral("Deng Kenyi · Sudd Valley Remit"));
    QCOMPARE(active.value("avatarName").toString(), QStringLiteral("Deng Kenyi"));
    // Three short texts joined into one comparison: the chip shows the present state, while the
    // button names the step away from it.
    QCOMPARE(active.value("statusText").toString() + "/" + active.value("actionText").toString() + "/" +
                 active.value("actionIcon").toString(),
             QStringLiteral("Active/Revoke/block"));
    QCOMPARE(revoked.value("subtitle").toString(), QStringLiteral("No contact on file · Nile Express"));
    // Without a contact name the avatar takes the merchant's name, although the subtitle says that
    // there is no contact.
    QCOMPARE(revoked.value("avatarName").toString(), QStringLiteral("Kator Guest House"));
    QCOMPARE(revoked.value("statusText").toString() + "/" + revoked.value("actionText").toString() + "/" +
                 revoked.value("actionIcon").toString(),
             QStringLiteral("Revoked/Reactivate/restore"));

    QCOMPARE(active.value("linkId").toString(), QStringLiteral("k1"));

    auto q = s.state.confirmationFor("k1");
    QCOMPARE(q.title, QStringLiteral("Revoke Link?"));
    QCOMPARE(q.text, QStringLiteral("Munuki Mobile will lose its link to Sudd Valley Remit. This can be reversed here later if needed."));
    QCOMPARE(q.actionText, QStringLiteral("Revoke"));
    QVERIFY(q.destructive);
    // `active` is the state the link is in now, in the same sense as the second argument of
    // toggle(): true leads to a revoke.
    QVERIFY(q.active);
    q = s.state.confirmationFor("k2");
    QCOMPARE(q.title, QStringLiteral("Reactivate Link?"));
    QCOMPARE(q.text, QStringLiteral("Restore Kator Guest House's link to Nile Express?"));
    QCOMPARE(q.actionText, QStringLiteral("Reactivate"));
    QVERIFY(!q.destructive);
    QVERIFY(!q.active);
    QVERIFY(s.state.isListed("k2"));
    QVERIFY(!s.state.isListed("gone"));
    // An id that is not in the list gives a default question instead of failing.
    QCOMPARE(s.state.confirmationFor("gone"), KycQuestion());
  }

  void detailRows() {
    FakeBackend backend;
    backend.onData("GET", "/kyc/links", reply(links));
    Opened s(backend);
    QVERIFY(s.loaded());
    // Flattens the rows into one text, so their order and labels are checked along with the
    // values.
    const auto rowsOf = [](const KycDetail &detail) {
      QStringList out;
      for (const auto &r : detail.rows) out << r.label + "=" + r.value;
      return out.join(" | ");
    };
    auto d = s.state.detailFor("k1");
    QCOMPARE(d.merchantName, QStringLiteral("Munuki Mobile"));
    QCOMPARE(d.organizationName, QStringLiteral("Sudd Valley Remit"));
    QVERIFY(d.hasPhoto);
    // 13:07 UTC is 15:07 in Juba, two hours ahead, hence 3:07 PM. The expectation holds only in a
    // zone with that offset, which is why the test variant sets TZ.
    QCOMPARE(rowsOf(d), QStringLiteral("Contact Name=Deng Kenyi | Phone=+211989893685 | ID Type=Passport | ID Number=R02440711 | "
                                       "Linked=Mar 2, 2026 • 3:07 PM"));
    d = s.state.detailFor("k2");
    QVERIFY(!d.hasPhoto);
    QVERIFY(d.photoUrl.isEmpty());
    // Missing fields keep their rows and show a dash, so the sheet has the same five rows for
    // every link.
    QCOMPARE(rowsOf(d), QStringLiteral("Contact Name=— | Phone=— | ID Type=— | ID Number=— | Linked=—"));
    QCOMPARE(s.state.detailFor("gone"), KycDetail());
  }

  // The stored file name is one segment under "/uploads/kyc/", whatever it holds.
  void photoAddress_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");  // "" for none: the photo shows as failed
    const QString base = "https://api.example.test/uploads/kyc/";
    QTest::newRow("plain") << "id-0001.png" << base + "id-0001.png";
    // The slash is encoded and the dots are not, so "../x" stays one segment and cannot step up a
    // folder.
    QTest::newRow("climbing") << "../x" << base + "..%2Fx";
    QTest::newRow("a folder") << "a/b" << base + "a%2Fb";
    QTest::newRow("backslash") << "..\\secret" << base + "..%5Csecret";
    QTest::newRow("query and fragment signs") << "a b?c#d.png" << base + "a%20b%3Fc%23d.png";
    // The percent sign itself is encoded, so decoding once gives the stored name "%2e%2e" back and
    // not a pair of dots.
    QTest::newRow("already encoded dots") << "%2e%2e" << base + "%252e%252e";
    // Encoding leaves dots as they are, and a segment of one or two dots is a step in the path,
    // not a file. Such names therefore get no address.
    QTest::newRow("a single dot pair") << ".."
                                       << "";
    QTest::newRow("a dot") << "."
                           << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void photoAddress() {
    QFETCH(QString, name);
    QFETCH(QString, url);
    // detailOf() is static and takes the configuration as an argument, so no backend or container
    // is needed here.
    AppConfig config;
    config.serverBase = QStringLiteral("https://api.example.test");
    const KycLink link = KycLink::fromJson({{"id", "k1"}, {"contact_id_photo", name.toStdString()}});
    const auto d = KycManagementScreenState::detailOf(link, config);
    // True for the rows without an address as well: the link does name a photo, and the sheet must
    // show it as failed, not as absent.
    QVERIFY(d.hasPhoto);
    // Compares the encoded form, because QUrl's display text may decode some of the escapes under
    // test.
    QCOMPARE(QString::fromLatin1(d.photoUrl.toEncoded()), url);
  }

  // One link at a time: while one request runs, no other link is sent; success reloads.
  void oneBusyLinkAtATime() {
    FakeBackend backend;
    // Shared by the two handlers: the PUT sets it and the GET answers from it, so the reload shows
    // what the revoke did. Being atomic, it may be used from another thread than the test's.
    std::atomic<bool> revoked{false};
    backend.on("GET", "/kyc/links", [&revoked](const FakeBackend::Request &) {
      Json items = links;
      items[0]["is_active"] = !revoked.load();
      return FakeBackend::data(reply(items));
    });
    backend.on("PUT", "/kyc/links/k1/revoke", [&revoked](const FakeBackend::Request &) {
      revoked = true;
      // The delayed reply keeps k1 busy long enough for the second toggle to meet it.
      return FakeBackend::json(200, {{"success", true}, {"message", "Link revoked"}}, 100);
    });
    backend.onData("PUT", "/kyc/links/k2/reactivate", nullptr);
    Opened s(backend);
    QVERIFY(s.loaded());
    backend.clearRequests();
    // Attached after the first load, so it counts only the changes made by the toggle.
    QSignalSpy busy(&s.state, &KycManagementScreenState::busyChanged);
    s.state.toggle("k1", true);
    QCOMPARE(s.state.busyId(), QStringLiteral("k1"));
    s.state.toggle("k2", false);  // refused while k1 runs
    QCOMPARE(s.state.busyId(), QStringLiteral("k1"));
    // The id is cleared after the reload and not right after the PUT, which is why loading must
    // already be false on the next line.
    QTRY_VERIFY(s.state.busyId().isEmpty());
    QVERIFY(!s.state.loading());
    // One change from empty to k1 and one back to empty; the refused toggle of k2 adds none.
    QCOMPARE(busy.count(), 2);
    // Also proves that the refused toggle was dropped and not queued, as no PUT for k2 appears.
    QCOMPARE(describe(kycRequests(backend)), QStringLiteral("PUT /api/kyc/links/k1/revoke\nGET /api/kyc/links?page=1&limit=50"));
    QCOMPARE(s.state.cards()[0].toMap().value("statusText").toString(), QStringLiteral("Revoked"));
    QVERIFY(s.snacks().text().isEmpty());  // the chip is the confirmation

    backend.clearRequests();
    s.state.toggle("k2", false);
    QTRY_VERIFY(s.state.busyId().isEmpty());
    // Takes the first line only, as the reload adds a GET after the PUT. The same toggle that was
    // refused before now goes out.
    QCOMPARE(describe(kycRequests(backend)).section('\n', 0, 0), QStringLiteral("PUT /api/kyc/links/k2/reactivate"));
  }

  void refusedToggleShowsTheMessageAndKeepsTheList() {
    FakeBackend backend;
    backend.onData("GET", "/kyc/links", reply(links));
    backend.onJson("PUT", "/kyc/links/k1/revoke", 400, {{"success", false}, {"message", "This link is already revoked"}});
    Opened s(backend);
    QVERIFY(s.loaded());
    backend.clearRequests();
    s.state.toggle("k1", true);
    // A refused toggle reports through the snack bar; error() stays empty, since that text belongs
    // to failed loads.
    QTRY_COMPARE(s.snacks().text(), QStringLiteral("This link is already revoked"));
    QTRY_VERIFY(s.state.busyId().isEmpty());
    QCOMPARE(describe(kycRequests(backend)), QStringLiteral("PUT /api/kyc/links/k1/revoke"));  // nothing reloaded
    QCOMPARE(idsOf(s.state.cards()), QStringList({"k1", "k2"}));
    QVERIFY(s.state.error().isEmpty());
    QCOMPARE(s.state.cards()[0].toMap().value("statusText").toString(), QStringLiteral("Active"));
  }

  // A failed load keeps the links it had: a refusal shows its message, a malformed reply says it
  // could not be read (and goes to the debug log).
  void failedLoadKeepsTheLinks_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("refused") << 503 << R"({"success":false,"message":"Service paused"})"
                             << "Service paused";
    // The envelope reports success but the data has no `links`, so reading the reply fails
    // although the request went through.
    QTest::newRow("malformed") << 200 << R"({"success":true,"data":{"total":3}})" << QString::fromLatin1(ScreenState::unreadableAnswerText);
  }
  void failedLoadKeepsTheLinks() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, error);
    FakeBackend backend;
    backend.onData("GET", "/kyc/links", reply(links));
    Opened s(backend);
    QVERIFY(s.loaded());
    // Replaces the earlier reply once the list is loaded, so there are links to keep when the
    // second load fails.
    backend.onJson("GET", "/kyc/links", status, Json::parse(body.toStdString()));
    // Starts after the first load, so it counts only what the second one logs.
    LogCapture log;
    s.state.load();
    QVERIFY(s.loaded());
    QCOMPARE(s.state.error(), error);
    QCOMPARE(idsOf(s.state.cards()), QStringList({"k1", "k2"}));
    // Only the malformed reply has status 200. A refusal is an expected answer and is not logged.
    QCOMPARE(log.countStartingWith("Uncaught async error: "), status == 200 ? 1 : 0);
  }

  // A newer search supersedes an older one whose answer comes late: only the newest is kept,
  // and the older one's failure is not shown.
  void newestSearchWins_data() {
    QTest::addColumn<bool>("olderFails");
    QTest::newRow("older answer late") << false;
    QTest::newRow("older failure late") << true;
  }
  void newestSearchWins() {
    QFETCH(bool, olderFails);
    FakeBackend backend;
    std::atomic<bool> olderAnswered{false};
    // Without a search both links come back, "old" gives k2 or a failure, and other texts give k1.
    // The cards therefore tell which answer was taken.
    backend.on("GET", "/kyc/links", [&](const FakeBackend::Request &req) {
      const auto search = req.query.find("search");
      if (search == req.query.end()) return FakeBackend::data(reply(links));
      if (search->second == "old") {
        FakeBackend::Reply r = olderFails ? FakeBackend::json(503, {{"success", false}, {"message", "Old failure"}}, 300)
                                          : FakeBackend::json(200, {{"success", true}, {"data", reply(Json::array({links[1]}))}}, 300);
        // Set when the reply is built, not when it reaches the screen, so the test still has to
        // wait after seeing it.
        olderAnswered = true;
        return r;
      }
      return FakeBackend::data(reply(Json::array({links[0]})));
    });
    Opened s(backend);
    QVERIFY(s.loaded());
    s.state.setSearch("old");
    s.state.load();
    // Two requests are the opening load and "old". Waiting for them makes sure that the older
    // search has reached the backend before the newer one starts.
    QTRY_COMPARE(int(kycRequests(backend).size()), 2);
    s.state.setSearch("new");
    s.state.load();
    QTRY_COMPARE(idsOf(s.state.cards()), QStringList({"k1"}));
    // The flag follows the newest load; the older request does not keep it up.
    QVERIFY(!s.state.loading());
    // let the late answer arrive and be read
    QTRY_VERIFY(olderAnswered.load());
    // Longer than the 300 by which the older reply is held back, so the checks below run after it
    // had time to arrive.
    QTest::qWait(500);
    QCOMPARE(idsOf(s.state.cards()), QStringList({"k1"}));
    QVERIFY(!s.state.loading());
    QVERIFY(s.state.error().isEmpty());
  }

  // A result that arrives after the page closed is dropped.
  void closedPageTakesNoResult() {
    FakeBackend backend;
    backend.on("GET", "/kyc/links", FakeBackend::json(200, {{"success", true}, {"data", reply(links)}}, 100));
    backend.on("PUT", "/kyc/links/k1/revoke", FakeBackend::json(400, {{"success", false}, {"message", "Late"}}, 100));
    // Stands outside the block, so only the state goes away while the requests are under way; the
    // container and its snack bar remain to be inspected.
    TestContainer t(backend.serverBase());
    LogCapture log;
    {
      KycManagementScreenState state;
      state.setContainer(&t.container);
      state.load();
      // Called while the first load is still running. Both replies are delayed, so the state is
      // destroyed before either arrives.
      state.toggle("k1", true);
    }
    // Both requests must really have been sent, or the checks below would pass without testing
    // anything.
    QTRY_COMPARE(int(kycRequests(backend).size()), 2);
    QTest::qWait(300);
    QVERIFY(t.container.read(snackBarProvider).text().isEmpty());
    QCOMPARE(log.countStartingWith("Uncaught async error: "), 0);
  }
};

// The state works without QML or a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestKycScreen)
#include "tst_kyc_screen.moc"
