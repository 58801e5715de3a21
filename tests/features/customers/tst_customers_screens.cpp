//! ctest-variant: juba TZ=Africa/Juba
#include "core/platform/image_picker.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "fake_image_picker.h"
#include "features/customers/customer_detail_screen_state.h"
#include "features/customers/customers_screen_state.h"
#include "log_capture.h"
#include "models/transaction.h"
#include "signed_in.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

namespace {

// The three records differ on purpose: the first has a phone and an ID number, the second an empty
// ID number and no phone, the third a phone but no ID number key.
const Json customers = Json::array({
    {{"id", "cu-1"}, {"name", "Nyakim Chuol"}, {"phone", "+211925118842"}, {"id_type", "Passport"}, {"id_number", "R04418210"}},
    {{"id", "cu-2"}, {"name", "Santino Deng"}, {"id_number", ""}},
    {{"id", "cu-3"}, {"name", "Martha Ayen"}, {"phone", "+211912000111"}},
});

Json listReply(const Json &items) { return {{"customers", items}, {"total", items.size()}, {"page", 1}, {"pages", 1}}; }

// Without a time the createdAt key is left out altogether, not sent as null.
Json transfer(const char *id, const char *txId, std::optional<const char *> at) {
  Json t = {{"id", id},          {"txId", txId},    {"senderName", "Ladu Tombe"}, {"recipientName", "David Chol"}, {"amount", 170.5},
            {"currency", "USD"}, {"status", "SENT"}};
  if (at) t["createdAt"] = *at;
  return t;
}
// The id is "mp-" plus the reference, so "MP-1" gets the id "mp-MP-1". A history key of "p:MP-1"
// therefore shows that rows are keyed by the reference.
Json payment(const char *ref, std::optional<const char *> at) {
  Json p = {{"id", std::string("mp-") + ref},
            {"referenceCode", ref},
            {"payerName", "James Lado"},
            {"amount", 48000},
            {"commission", 1200},
            {"currency", "SSP"}};
  if (at) p["createdAt"] = *at;
  return p;
}

// With the defaults both lists are present but empty, giving a history of no rows.
Json detail(const Json &customer, const Json &transactions = Json::array(), const Json &payments = Json::array()) {
  return {{"customer", customer}, {"transactions", transactions}, {"payments", payments}};
}

// Reads one role from all rows, in order. Booleans come out as "true" or "false", and a key that a
// row lacks comes out as an empty string.
QStringList column(const QVariantList &rows, const char *key) {
  QStringList out;
  for (const auto &r : rows) out << r.toMap().value(key).toString();
  return out;
}

const Json superAdmin = userJson("SUPER_ADMIN");

// Holds a signed-in session and one screen state, and drives the state as its page would.
// Construction only sets up the session; open() gives the state its container, and for the detail
// page the customer id, then loads and waits. Use picks() before the step that asks for an image.
template <class State> struct Opened {
  Opened(FakeBackend &backend) : session(backend, superAdmin) {}
  bool open(const QString &customerId = {}) {
    // A failed sign-in ends here, so the caller's QVERIFY(s.open()) fails before the screen is
    // touched.
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    // The call is compiled only for the detail state; the list state takes no customer id from
    // here.
    if constexpr (std::is_same_v<State, CustomerDetailScreenState>) state.setCustomerId(customerId);
    state.load();
    return settled();
  }
  // Call it after something has started a load, because it returns at once when loading() is
  // already false. It waits at most five seconds, and true means that the load ended, not that it
  // succeeded.
  bool settled() {
    (void)QTest::qWaitFor([this] { return !state.loading(); }, 5000);
    // The flag is read again instead of using the wait's result, so a timeout gives false.
    return !state.loading();
  }
  ProviderContainer &container() { return session.t.container; }
  QString snack() { return container().read(snackBarProvider).text(); }
  // The image picker from now on: it answers with `file` (nothing: dismissed).
  FakeImagePicker *picks(std::optional<QString> file) {
    auto picker = std::make_unique<FakeImagePicker>();
    // The plain pointer is taken before ownership moves to the container. Tests use it to count
    // picks, so it must not be used after the container is gone.
    FakeImagePicker *fake = picker.get();
    fake->next = std::move(file);
    container().override(imagePickerProvider, std::unique_ptr<ImagePicker>(std::move(picker)));
    return fake;
  }
  // Members are destroyed in reverse order, so the state goes first, while the container it was
  // given still exists. Swapping these two would leave the state with a dangling pointer during
  // its destruction.
  SignedIn session;
  State state;
};

// A picked file of a few bytes in `dir`.
QString photoFile(const QTemporaryDir &dir, const QString &name) {
  // The file is closed when f goes out of scope, so the bytes are written by the time the caller
  // has the path. The directory belongs to the test and must outlive the upload.
  const QString file = dir.filePath(name);
  QFile f(file);
  if (f.open(QIODevice::WriteOnly)) f.write("\x89PNG");
  return file;
}

// Keeps requests of the session that fall outside "/customers" out of the comparisons.
std::vector<FakeBackend::Request> customerRequests(const FakeBackend &backend) { return requestsUnder(backend, "/customers"); }

// One "METHOD target" line per request in the order they came, so a single comparison checks
// number, order and addresses. No requests give an empty string.
QString targets(const std::vector<FakeBackend::Request> &requests) {
  QStringList out;
  for (const auto &r : requests) out << QString::fromStdString(r.method + " " + r.target);
  return out.join('\n');
}

}  // namespace

// Needed for the Json columns of the history rows.
Q_DECLARE_METATYPE(Json)

class TestCustomersScreens : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Typing sends nothing; a submit sends the text trimmed, a blank one not at all.
  void searchGoesOutOnlyWhenSubmitted_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("nothing") << ""
                             << "/api/customers?page=1&limit=50";
    // Three spaces trim to nothing, so the search parameter is left out instead of being sent
    // empty.
    QTest::newRow("only spaces") << "   "
                                 << "/api/customers?page=1&limit=50";
    QTest::newRow("a phone with blanks around") << " +211925 "
                                                << "/api/customers?page=1&limit=50&search=%2B211925";
  }
  void searchGoesOutOnlyWhenSubmitted() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    FakeBackend backend;
    backend.onData("GET", "/customers", listReply(customers));
    Opened<CustomersScreenState> s(backend);
    QVERIFY(s.open());
    s.state.setSearch(typed);
    // Gives a request queued by the typing a chance to leave before the check that there is none.
    QCoreApplication::processEvents();
    // The one request seen is the load made by open().
    QCOMPARE(targets(customerRequests(backend)), QStringLiteral("GET /api/customers?page=1&limit=50"));
    backend.clearRequests();
    s.state.load();
    QVERIFY(s.settled());
    QCOMPARE(targets(customerRequests(backend)), "GET " + sent);
    // Trimming applies to what is sent; the field keeps the spaces that were typed.
    QCOMPARE(s.state.search(), typed);
  }

  // The phone or "No phone on file"; any ID number, an empty one too, marks the card.
  void cardsFollowTheRecord() {
    FakeBackend backend;
    backend.onData("GET", "/customers", listReply(customers));
    Opened<CustomersScreenState> s(backend);
    QVERIFY(s.open());
    const auto cards = s.state.cardsModel()->rows();
    QCOMPARE(column(cards, "id"), QStringList({"cu-1", "cu-2", "cu-3"}));
    QCOMPARE(column(cards, "customerId"), QStringList({"cu-1", "cu-2", "cu-3"}));
    QCOMPARE(column(cards, "phone"), QStringList({"+211925118842", "No phone on file", "+211912000111"}));
    // The second customer has the key with an empty value, which counts, while the third has no
    // key at all.
    QCOMPARE(column(cards, "hasIdNumber"), QStringList({"true", "true", "false"}));
    QCOMPARE(s.state.error(), QString());
  }

  // A card opens "/customers/<id>" (one segment) on top; the list loads again once it closes.
  void openingACustomerReloadsOnReturn() {
    FakeBackend backend;
    backend.onData("GET", "/customers", listReply(customers));
    backend.onData("GET", "/customers/a/b", detail(customers[0]));
    Opened<CustomersScreenState> s(backend);
    QVERIFY(s.open());
    Router &router = s.container().read(routerProvider);
    // The list must be on the router's stack first, so that the opened customer lies on top and
    // pop() has a page to return to.
    router.go("/customers");
    backend.clearRequests();
    s.state.openCustomer("a/b");
    QTRY_COMPARE(router.location(), QStringLiteral("/customers/a%2Fb"));
    QCOMPARE(router.stack().size(), 2);
    // Leaves time for a wrong reload to show itself: the list must stay quiet while the customer's
    // page is open.
    QTest::qWait(50);
    QVERIFY(customerRequests(backend).empty());
    router.pop();
    // This request can only come from the return, as the log was cleared before the customer was
    // opened.
    QTRY_COMPARE(targets(customerRequests(backend)), QStringLiteral("GET /api/customers?page=1&limit=50"));
    QVERIFY(s.settled());

    // Encoding leaves dots alone, so this id would stay a step up to the parent path. It is
    // refused with a snack bar text and the router stays where it was.
    s.state.openCustomer("..");  // no page can have that address
    QCOMPARE(s.snack(), QStringLiteral("Something went wrong. Please try again."));
    QCOMPARE(router.location(), QStringLiteral("/customers"));
  }

  // Newest first; an undated record counts as now (so it leads) and ties keep their order,
  // transfers before payments.
  void historyOrder_data() {
    QTest::addColumn<Json>("transactions");
    QTest::addColumn<Json>("payments");
    QTest::addColumn<QStringList>("keys");
    // By date: t2 on March 16, MP-1 on March 12, t1 on March 10, although both transfers are
    // handed in before the payment.
    QTest::newRow("two transfers and a payment")
        << Json::array({transfer("t1", "TX1", "2026-03-10T12:00:00Z"), transfer("t2", "TX2", "2026-03-16T12:00:00Z")})
        << Json::array({payment("MP-1", "2026-03-12T12:00:00Z")}) << QStringList({"t:t2", "p:MP-1", "t:t1"});
    // With now at March 18, t2 and MP-1 both count as that moment and tie, so the transfer goes
    // first. Then come t1 of March 17 and MP-2 of March 1.
    QTest::newRow("undated ones lead, in their order")
        << Json::array({transfer("t1", "TX1", "2026-03-17T12:00:00Z"), transfer("t2", "TX2", std::nullopt)})
        << Json::array({payment("MP-1", std::nullopt), payment("MP-2", "2026-03-01T08:00:00Z")})
        << QStringList({"t:t2", "p:MP-1", "t:t1", "p:MP-2"});
    // Equal times must not swap, so the ordering has to be stable.
    QTest::newRow("same moment keeps the order")
        << Json::array({transfer("t1", "TX1", "2026-03-10T12:00:00Z")}) << Json::array({payment("MP-1", "2026-03-10T12:00:00Z")})
        << QStringList({"t:t1", "p:MP-1"});
  }
  void historyOrder() {
    QFETCH(Json, transactions);
    QFETCH(Json, payments);
    QFETCH(QStringList, keys);
    const auto d = CustomerDetail::fromJson(detail(customers[0], transactions, payments));
    // A fixed time later than all dated records keeps the result independent of the clock, and
    // puts the undated ones on top.
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 0), Qt::UTC);
    QCOMPARE(column(CustomerDetailScreenState::historyOf(d, now), "key"), keys);
  }

  // The rows' texts; only a transfer carries a status and the id it opens.
  void historyRows() {
    // Noon in UTC falls on the same calendar day in Juba, so the dates below hold in the time zone
    // variant too.
    const auto d = CustomerDetail::fromJson(
        detail(customers[0], Json::array({transfer("t1", "TX58066921", "2026-03-10T12:00:00Z"), transfer("t2", "TX2", std::nullopt)}),
               Json::array({payment("MP-48217-0192", "2026-03-12T12:00:00Z")})));
    const auto rows = CustomerDetailScreenState::historyOf(d, QDateTime(QDate(2026, 3, 18), QTime(10, 0), Qt::UTC));
    QCOMPARE(column(rows, "title"), QStringList({"Ladu Tombe → David Chol", "Paid James Lado", "Ladu Tombe → David Chol"}));
    // An undated transfer sorts as if it were from now, but its text shows a dash and not today's
    // date.
    QCOMPARE(column(rows, "subtitle"), QStringList({"TX2 · —", "MP-48217-0192 · Mar 12, 2026", "TX58066921 · Mar 10, 2026"}));
    // The payment's commission of 1200 is not added, which would give 49,200. Thousands are
    // grouped, and the half in 170.5 is kept without a padding zero.
    QCOMPARE(column(rows, "amount"), QStringList({"USD 170.5", "SSP 48,000", "USD 170.5"}));  // the amount, not the total collected
    QCOMPARE(column(rows, "status"), QStringList({"SENT", "", "SENT"}));
    // A payment has an empty string here, not a missing key, so its row opens no transfer.
    QCOMPARE(column(rows, "transferId"), QStringList({"t2", "", "t1"}));
    QCOMPARE(column(rows, "kind"), QStringList({"transfer", "payment", "transfer"}));
    for (const auto &r : rows) QCOMPARE(r.toMap().keys(), rows[0].toMap().keys());  // each row's delegate takes every key
  }

  // The page's texts before and after loading; the fields take the stored values.
  void detailLoadFillsThePage() {
    FakeBackend backend;
    backend.onData("GET", "/customers/cu-1",
                   detail(customers[0], Json::array({transfer("t1", "TX1", "2026-03-10T12:00:00Z"), transfer("t2", "TX2", std::nullopt)}),
                          Json::array({payment("MP-1", std::nullopt)})));
    backend.onData("GET", "/customers/cu-2", detail(customers[1]));
    Opened<CustomerDetailScreenState> s(backend);
    QCOMPARE(s.state.title(), QStringLiteral("Customer"));
    // The state counts as loading from the start, before it has a container or has asked for
    // anything.
    QVERIFY(s.state.loading());
    QVERIFY(s.open("cu-1"));
    QCOMPARE(s.state.title(), QStringLiteral("Nyakim Chuol"));
    QCOMPARE(s.state.phone(), QStringLiteral("+211925118842"));
    QCOMPARE(QStringList({s.state.name(), s.state.idType(), s.state.idNumber(), s.state.notes()}),
             QStringList({"Nyakim Chuol", "Passport", "R04418210", ""}));
    // Two transfers and one payment share one list, so the count is 3.
    QCOMPARE(s.state.historyTitle(), QStringLiteral("History (3)"));
    QCOMPARE(s.state.historyModel()->count(), 3);
    QVERIFY(!s.state.hasPhoto());
    // The sample record has no id_photo, which decides between "Upload" and "Replace".
    QCOMPARE(s.state.photoButtonText(), QStringLiteral("Upload ID Photo"));

    s.state.setCustomerId("cu-2");
    // The typed name differs from both stored ones, so the check below shows that load() overwrote
    // it.
    s.state.setName("typed, not saved");
    s.state.load();
    QVERIFY(s.settled());
    QCOMPARE(s.state.name(), QStringLiteral("Santino Deng"));  // every load refills the form
    QVERIFY(!s.state.hasPhone());
    // The same state object now shows another customer, so the three rows of the first must be
    // gone.
    QCOMPARE(s.state.historyTitle(), QStringLiteral("History (0)"));
    QCOMPARE(s.state.historyModel()->count(), 0);
  }

  // The stored file name is one segment under "/uploads/kyc/"; a name that cannot be one has no address.
  void photoAddress_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    const QString base = "https://api.example.test/uploads/kyc/";
    QTest::newRow("plain") << "cust-id-1.png" << base + "cust-id-1.png";
    // The slash becomes %2F, so the name stays below the folder; the two dots are harmless as part
    // of a longer segment.
    QTest::newRow("climbing") << "../x" << base + "..%2Fx";
    QTest::newRow("query sign") << "a?b#c" << base + "a%3Fb%23c";
    // A segment that is only dots would mean the parent folder, and encoding does not change it,
    // so the address is left empty.
    QTest::newRow("dots") << ".."
                          << "";
  }
  void photoAddress() {
    QFETCH(QString, name);
    QFETCH(QString, url);
    AppConfig config;
    config.serverBase = QStringLiteral("https://api.example.test");
    const auto c = Customer::fromJson({{"id", "cu-1"}, {"id_photo", name.toStdString()}});
    // The encoded form is compared, since a display form of a QUrl may show some escapes decoded.
    // An empty QUrl gives an empty string.
    QCOMPARE(QString::fromLatin1(CustomerDetailScreenState::photoUrlOf(c, config).toEncoded()), url);
  }

  // Saving sends the four fields trimmed, empty ones too; success says so and reloads, a refusal
  // keeps what was typed and reloads nothing.
  void save_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("saved") << false;
    QTest::newRow("refused") << true;
  }
  void save() {
    QFETCH(bool, refused);
    FakeBackend backend;
    backend.onData("GET", "/customers/cu-1", detail(customers[0]));
    if (refused)
      backend.onJson("PUT", "/customers/cu-1", 400, {{"success", false}, {"message", "Customer name is required"}});
    else
      backend.on("PUT", "/customers/cu-1", FakeBackend::json(200, {{"success", true}, {"data", customers[0]}}, 150));
    Opened<CustomerDetailScreenState> s(backend);
    QVERIFY(s.open("cu-1"));
    // Drops the request made by open(), so sent[0] below is the save's own PUT.
    backend.clearRequests();
    // A blank name is not held back by the page: it goes out as an empty string, and judging it is
    // left to the server.
    s.state.setName("   ");
    s.state.setIdType("");
    s.state.setIdNumber(" R1 ");
    // The tab and the spaces at the ends go, but the line break inside the notes must survive.
    s.state.setNotes("\tline one\nline two  ");
    QSignalSpy saving(&s.state, &CustomerDetailScreenState::savingChanged);
    s.state.save();
    // The flag is already set when save() returns, and that is what lets the second press be
    // ignored.
    QVERIFY(s.state.saving());
    s.state.save();  // a second press while saving sends nothing more
    QTRY_VERIFY(!s.state.saving());
    // A successful save is followed by a load, which has to end as well before the fields are
    // compared.
    QVERIFY(s.settled());
    // One change to true and one to false; a second save would have added more.
    QCOMPARE(saving.count(), 2);
    const auto sent = customerRequests(backend);
    QVERIFY(!sent.empty());
    QCOMPARE(QString::fromStdString(sent[0].method + " " + sent[0].body),
             QStringLiteral(R"(PUT {"name":"","idType":"","idNumber":"R1","notes":"line one\nline two"})"));
    if (refused) {
      QCOMPARE(s.snack(), QStringLiteral("Customer name is required"));
      QCOMPARE(int(sent.size()), 1);
      // The field still has its spaces, so trimming was done on the copy that was sent.
      QCOMPARE(s.state.idNumber(), QStringLiteral(" R1 "));
      // A refused save is told in the snack bar alone; the page's own error stays empty and the
      // form stays in view.
      QCOMPARE(s.state.error(), QString());
    } else {
      QCOMPARE(s.snack(), QStringLiteral("Profile saved"));
      QCOMPARE(targets(sent), QStringLiteral("PUT /api/customers/cu-1\nGET /api/customers/cu-1"));
      // The fake GET still answers with the original record, so its number replacing " R1 " proves
      // that the reload refilled the form.
      QCOMPARE(s.state.idNumber(), QStringLiteral("R04418210"));
    }
  }

  // A dismissed picker sends nothing; a picked file goes up and the page reloads; a refusal shows
  // in the snack bar.
  void upload_data() {
    QTest::addColumn<bool>("picked");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("requests");
    QTest::newRow("dismissed") << false << false << "";
    QTest::newRow("uploaded") << true << false << "PUT /api/customers/cu-1/id-photo\nGET /api/customers/cu-1";
    QTest::newRow("refused") << true << true << "PUT /api/customers/cu-1/id-photo";
  }
  void upload() {
    QFETCH(bool, picked);
    QFETCH(bool, refused);
    QFETCH(QString, requests);
    FakeBackend backend;
    // Shared by both handlers and atomic, so they may run on another thread than the test.
    std::atomic<bool> stored{false};
    // The photo appears in the record only after an accepted upload, so the button's text depends
    // on the reload.
    backend.on("GET", "/customers/cu-1", [&stored](const FakeBackend::Request &) {
      Json c = customers[0];
      if (stored) c["id_photo"] = "cust-id-9.png";
      return FakeBackend::data(detail(c));
    });
    // A refusal returns before the flag is set. The accepted reply carries the record without a
    // photo, so "Replace ID Photo" cannot come from this answer.
    backend.on("PUT", "/customers/cu-1/id-photo", [&stored, refused](const FakeBackend::Request &) {
      if (refused) return FakeBackend::json(400, {{"success", false}, {"message", "The ID photo must be an image"}});
      stored = true;
      return FakeBackend::json(200, {{"success", true}, {"data", customers[0]}}, 150);
    });
    QTemporaryDir dir;
    Opened<CustomerDetailScreenState> s(backend);
    FakeImagePicker *fake = s.picks(picked ? std::optional(photoFile(dir, "id card.png")) : std::nullopt);
    QVERIFY(s.open("cu-1"));
    backend.clearRequests();
    s.state.pickAndUploadPhoto();
    // Checked only with a file picked; a dismissed picker need not set the flag.
    if (picked) QVERIFY(s.state.uploading());
    QTRY_VERIFY(!s.state.uploading());
    QVERIFY(s.settled());
    // One press asks the picker once, whichever way it ends.
    QCOMPARE(fake->picks, 1);
    QCOMPARE(targets(customerRequests(backend)), requests);
    // A successful upload says nothing in the snack bar, unlike a successful save.
    QCOMPARE(s.snack(), refused ? QStringLiteral("The ID photo must be an image") : QString());
    QCOMPARE(s.state.photoButtonText(), picked && !refused ? QStringLiteral("Replace ID Photo") : QStringLiteral("Upload ID Photo"));
    s.state.pickAndUploadPhoto();  // the page takes another pick afterwards
    QTRY_COMPARE(fake->picks, 2);
  }

  // The reload after an upload brings the new photo and history, and keeps the fields typed
  // since the last load; the untouched ones take the stored values, and "Save Profile" sends
  // what was typed.
  void uploadKeepsWhatWasTyped() {
    FakeBackend backend;
    std::atomic<bool> stored{false};
    // After the upload the server's name, notes, photo and history all differ from the first load,
    // so the test can tell which fields were taken from the reload.
    backend.on("GET", "/customers/cu-1", [&stored](const FakeBackend::Request &) {
      Json c = customers[0];
      if (!stored) return FakeBackend::data(detail(c));
      c["id_photo"] = "cust-id-9.png";
      c["name"] = "Nyakim Chuol Gatluak";
      c["notes"] = "Seen at Juba Main";
      return FakeBackend::data(detail(c, Json::array({transfer("t1", "TX1", "2026-03-10T12:00:00Z")})));
    });
    backend.on("PUT", "/customers/cu-1/id-photo", [&stored](const FakeBackend::Request &) {
      stored = true;
      return FakeBackend::data(customers[0]);
    });
    backend.onData("PUT", "/customers/cu-1", customers[0]);
    QTemporaryDir dir;
    Opened<CustomerDetailScreenState> s(backend);
    s.picks(photoFile(dir, "id.png"));
    QVERIFY(s.open("cu-1"));
    // Only the ID type and number are edited; the name and notes stay untouched and are free to
    // follow the server.
    s.state.setIdType("National ID");
    s.state.setIdNumber("N-0077");
    s.state.pickAndUploadPhoto();
    QTRY_VERIFY(!s.state.uploading());
    QVERIFY(s.settled());
    QCOMPARE(s.state.photoButtonText(), QStringLiteral("Replace ID Photo"));
    QCOMPARE(s.state.historyTitle(), QStringLiteral("History (1)"));
    // The merge goes field by field: name and notes come from the reload, the two ID fields from
    // the typing. A plain load() would have replaced all four.
    QCOMPARE(QStringList({s.state.name(), s.state.idType(), s.state.idNumber(), s.state.notes()}),
             QStringList({"Nyakim Chuol Gatluak", "National ID", "N-0077", "Seen at Juba Main"}));
    backend.clearRequests();
    s.state.save();
    QTRY_VERIFY(!s.state.saving());
    // The save sends the merged form, so the server's newer name and notes are not overwritten
    // with the old ones. at(0) throws if no request was made.
    QCOMPARE(QString::fromStdString(customerRequests(backend).at(0).body),
             QStringLiteral(R"({"name":"Nyakim Chuol Gatluak","idType":"National ID","idNumber":"N-0077","notes":"Seen at Juba Main"})"));
  }

  // A transfer row opens the transfer's page, its id one segment.
  void transferRowOpensTheTransfer() {
    FakeBackend backend;
    backend.onData("GET", "/customers/cu-1", detail(customers[0]));
    Opened<CustomerDetailScreenState> s(backend);
    QVERIFY(s.open("cu-1"));
    Router &router = s.container().read(routerProvider);
    router.go("/customers/cu-1");
    // The space becomes %20 and the slash %2F, so the id cannot split into two path segments.
    s.state.openTransfer("t 1/2");
    QTRY_COMPARE(router.location(), QStringLiteral("/transactions/t%201%2F2"));
    // The transfer lies on top of the customer's page, which stays below to return to.
    QCOMPARE(router.stack().size(), 2);
  }

  // A failed load shows its message; an answer that comes after the page closed is dropped.
  void failuresAndClosedPages() {
    FakeBackend backend;
    backend.onJson("GET", "/customers/gone", 404, {{"success", false}, {"message", "Customer not found"}});
    backend.onData("GET", "/customers/cu-1", detail(customers[0]));
    backend.on("PUT", "/customers/cu-1", FakeBackend::json(400, {{"success", false}, {"message", "Late"}}, 150));
    Opened<CustomerDetailScreenState> s(backend);
    // open() is true for a failed load too, as it reports only that loading has ended.
    QVERIFY(s.open("gone"));
    QCOMPARE(s.state.error(), QStringLiteral("Customer not found"));
    QVERIFY(!s.state.hasDetail());
    // Without a detail the title falls back to the text shown before loading.
    QCOMPARE(s.state.title(), QStringLiteral("Customer"));

    // Capturing starts before the page is made, so an error that escapes its coroutine at any
    // later point is counted.
    LogCapture log;
    {
      // This page lives only for the block: save() starts the request and the state is destroyed
      // right after, with the answer still to come.
      CustomerDetailScreenState closing;
      // The container is the outer session's and outlives the page, so a message shown by mistake
      // would appear in s.snack().
      closing.setContainer(&s.container());
      closing.setCustomerId("cu-1");
      closing.save();
    }
    // The outer page asked only for "gone", so a request under "cu-1" can only be the closed
    // page's save.
    QTRY_VERIFY(!requestsUnder(backend, "/customers/cu-1").empty());
    // That nothing happens cannot be polled for, so the test waits a fixed time for the late
    // refusal to arrive before checking.
    QTest::qWait(300);
    QCOMPARE(s.snack(), QString());
    // Dropping the answer must also mean that its failure is not left as an unhandled exception.
    QCOMPARE(log.countStartingWith("Uncaught async error: "), 0);
  }
};

// QTEST_MAIN chooses the application class by the Qt modules the test is built with.
QTEST_MAIN(TestCustomersScreens)
#include "tst_customers_screens.moc"
