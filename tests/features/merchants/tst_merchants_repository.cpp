/*
 * Checks the merchants repository against a fake HTTP backend: what each call sends, down to the
 * raw path and body bytes, and how each kind of reply is read. Most tests register a reply, read
 * the repository from a container bound to the backend's address, run the returned task to its
 * end, and then compare the recorded request, the result or the exception. Two kinds of failure
 * are kept apart throughout: ApiException for a refusal and DataError for a reply that cannot be
 * read. The big request table stores its calls as functions, because the repository they need
 * exists only once a row runs.
 */
#include "core/api/data_error.h"
#include "fake_backend.h"
#include "features/merchants/merchants_repository.h"
#include "test_container.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Repo = MerchantsRepository;
using Call = std::function<QCoro::Task<>(Repo &)>;

// Turns a task with a result into one without, so that calls with different result types fit the
// one Call type. The task is taken by value and so lives in this coroutine's frame until it has
// finished; an exception from it still passes through to the caller.
template <class T> QCoro::Task<> awaitAndDrop(QCoro::Task<T> task) { co_await task; }

const QByteArray kList = R"({"success":true,"data":[]})";
// An id is all that the record replies in the table need; the last test shows that a merchant
// without one is refused.
const QByteArray kRecord = R"({"success":true,"data":{"id":"x1"}})";
const QByteArray kSentRecord = R"({"success":true,"data":{"referenceCode":"SM-1"}})";
const QByteArray kName = R"({"success":true,"data":{"name":"Deng Garang"}})";
// Answers calls that have no result. The look-ups accept it as well and read it as "no name".
const QByteArray kNothing = R"({"success":true,"data":null})";

// Runs f and turns its exception into text that a table can hold: "api:" with the message for a
// refusal, "data" for an unreadable reply, and an empty string when nothing is thrown. Other
// exceptions pass through and fail the test.
QString failureOf(const std::function<void()> &f) {
  try {
    f();
  } catch (const ApiException &e) {
    return QStringLiteral("api:") + e.message;
  } catch (const DataError &) {
    return QStringLiteral("data");
  }
  return QString();
}

}  // namespace

// Lets a Call be stored in a test table column, which Qt Test keeps by meta type. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class TestMerchantsRepository : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Method, raw target and exact body bytes of every operation; "-" is no body at all.
  void requests_data() {
    // Each row's lambda is only stored here and gets its repository when requests() runs the row.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("reply");

    // Business side.
    QTest::newRow("list") << Call([](Repo &r) { return awaitAndDrop(r.list()); }) << "GET"
                          << "/api/merchants"
                          << "-" << kList;
    // The slash in the id becomes %2F and the blank %20; unescaped, "m 1/2" would turn into two
    // path segments and name another resource.
    QTest::newRow("detail, id kept in one segment") << Call([](Repo &r) { return awaitAndDrop(r.getById("m 1/2")); }) << "GET"
                                                    << "/api/merchants/m%201%2F2"
                                                    << "-" << kRecord;
    // The two flags differ, so a swap of isActive and sellsTickets would show. The whole number 5
    // is written as 5.0.
    QTest::newRow("update sends all three keys") << Call([](Repo &r) { return awaitAndDrop(r.update("m1", false, 5, true)); }) << "PUT"
                                                 << "/api/merchants/m1"
                                                 << R"({"isActive":false,"commissionRate":5.0,"sellsTickets":true})" << kRecord;
    QTest::newRow("sent link requests") << Call([](Repo &r) { return awaitAndDrop(r.listSentLinkRequests()); }) << "GET"
                                        << "/api/merchants/link-requests/sent"
                                        << "-" << kList;
    // Needs no awaitAndDrop, as the method already returns a task without a result. Compare the
    // withdrawal request at the end of the table, which is cancelled by a POST to its own path.
    QTest::newRow("cancel link request") << Call([](Repo &r) { return r.cancelLinkRequest("r1"); }) << "DELETE"
                                         << "/api/merchants/link-requests/r1"
                                         << "-" << kNothing;
    // With every member set, the body shows the full key order. The PIN goes as text, the amount
    // as a decimal number.
    QTest::newRow("collect, every key")
        << Call([](Repo &r) {
             return awaitAndDrop(r.collectPayment("m1", {.payerName = "Ana",
                                                         .payerPhone = "0912",
                                                         .accountRef = "ACC 7",
                                                         .amount = 150,
                                                         .currency = "SSP",
                                                         .notes = "Bus ticket Juba-Wau",
                                                         .pin = QString("1234")}));
           })
        << "POST"
        << "/api/merchants/m1/payments"
        << R"({"payerName":"Ana","payerPhone":"0912","accountRef":"ACC 7","amount":150.0,"currency":"SSP","notes":"Bus ticket Juba-Wau","pin":"1234"})"
        << kRecord;
    // payerName is sent even when empty, while an empty phone, account or note and an absent PIN
    // leave their keys out altogether.
    QTest::newRow("collect, empty payer kept, empty optionals and no PIN left out")
        << Call([](Repo &r) { return awaitAndDrop(r.collectPayment("m1", {.amount = 20.5, .currency = "USD"})); }) << "POST"
        << "/api/merchants/m1/payments"
        << R"({"payerName":"","amount":20.5,"currency":"USD"})" << kRecord;
    QTest::newRow("account look-up, blank and slash in one segment")
        << Call([](Repo &r) { return awaitAndDrop(r.lookupAccount("m1", "AC 12/3")); }) << "GET"
        << "/api/merchants/m1/lookup-account/AC%2012%2F3"
        << "-" << kName;
    // The claim is a POST without a body; the ticket is named by the path alone.
    QTest::newRow("ticket print claim") << Call([](Repo &r) { return r.claimTicketPrint("TK-9A"); }) << "POST"
                                        << "/api/merchants/verify/TK-9A/print"
                                        << "-" << kNothing;
    // The requests of one merchant. Without the merchant id in the path, the same last segment
    // lists the caller's own, as further down.
    QTest::newRow("pending withdrawal requests")
        << Call([](Repo &r) { return awaitAndDrop(r.listPendingWithdrawalRequests("m1")); }) << "GET"
        << "/api/merchants/m1/withdrawal-requests"
        << "-" << kList;
    // Without a PIN the body is still an empty JSON object. Redeeming a ticket, by contrast, sends
    // no body at all.
    QTest::newRow("redeem without a PIN sends {}") << Call([](Repo &r) { return awaitAndDrop(r.redeemWithdrawalCode("WD7K")); }) << "POST"
                                                   << "/api/merchants/withdrawal-requests/WD7K/redeem"
                                                   << "{}" << kRecord;
    // The code goes as given: its lower case is kept and its blank escaped, not removed. As text,
    // the PIN keeps its leading zeros.
    QTest::newRow("redeem with a PIN") << Call([](Repo &r) { return awaitAndDrop(r.redeemWithdrawalCode("wd 7", QString("0007"))); })
                                       << "POST"
                                       << "/api/merchants/withdrawal-requests/wd%207/redeem"
                                       << R"({"pin":"0007"})" << kRecord;

    // Shop side.
    QTest::newRow("my shop") << Call([](Repo &r) { return awaitAndDrop(r.getMyShop()); }) << "GET"
                             << "/api/merchants/me"
                             << "-" << kRecord;
    QTest::newRow("link requests") << Call([](Repo &r) { return awaitAndDrop(r.listLinkRequests()); }) << "GET"
                                   << "/api/merchants/link-requests"
                                   << "-" << kList;
    // The flag picks the last path segment, true for approve and false for reject; there is no
    // body to carry the answer.
    QTest::newRow("approve") << Call([](Repo &r) { return r.respondToLinkRequest("r1", true); }) << "POST"
                             << "/api/merchants/link-requests/r1/approve"
                             << "-" << kNothing;
    QTest::newRow("reject") << Call([](Repo &r) { return r.respondToLinkRequest("r1", false); }) << "POST"
                            << "/api/merchants/link-requests/r1/reject"
                            << "-" << kNothing;
    QTest::newRow("verify a code") << Call([](Repo &r) { return awaitAndDrop(r.verify("PAY 12/x")); }) << "GET"
                                   << "/api/merchants/verify/PAY%2012%2Fx"
                                   << "-" << kRecord;
    // Same path root as the print claim, but the reply holds a record that must be readable.
    QTest::newRow("redeem a ticket") << Call([](Repo &r) { return awaitAndDrop(r.redeemTicket("TK-9A")); }) << "POST"
                                     << "/api/merchants/verify/TK-9A/redeem"
                                     << "-" << kRecord;
    QTest::newRow("bill connectors") << Call([](Repo &r) { return awaitAndDrop(r.getBillConnectors()); }) << "GET"
                                     << "/api/merchants/bill-connectors"
                                     << "-" << kList;
    // Connector and account are separate segments, each escaped by itself, so the slash inside the
    // account does not add a third.
    QTest::newRow("bill look-up") << Call([](Repo &r) { return awaitAndDrop(r.lookupBillAccount("nile_water", "04/55 1")); }) << "GET"
                                  << "/api/merchants/bill-lookup/nile_water/04%2F55%201"
                                  << "-" << kName;
    // Four of the five arguments are text, so the compiler would not notice two of them swapped;
    // their different values here would.
    QTest::newRow("pay a bill, all five keys")
        << Call([](Repo &r) { return awaitAndDrop(r.payBill("o1", "nile_water", "0455", 500, "SSP")); }) << "POST"
        << "/api/merchants/pay-bill"
        << R"({"organizationId":"o1","connectorKey":"nile_water","accountRef":"0455","amount":500.0,"currency":"SSP"})" << kRecord;
    // The blank inside the Pay ID is escaped, not stripped, so a caller that wants it gone must
    // remove it first.
    QTest::newRow("peer look-up") << Call([](Repo &r) { return awaitAndDrop(r.lookupPeer("123 4567")); }) << "GET"
                                  << "/api/merchants/lookup-peer/123%204567"
                                  << "-" << kRecord;
    // The Pay ID comes first, then the paying organization. 75.25 must arrive unrounded.
    QTest::newRow("send money, all five keys")
        << Call([](Repo &r) { return awaitAndDrop(r.sendMoney("1234567", "o1", 75.25, "USD", "4321")); }) << "POST"
        << "/api/merchants/send"
        << R"({"payId":"1234567","organizationId":"o1","amount":75.25,"currency":"USD","pin":"4321"})" << kSentRecord;
    QTest::newRow("request a withdrawal") << Call([](Repo &r) { return awaitAndDrop(r.requestWithdrawal("o1", 100, "SSP")); }) << "POST"
                                          << "/api/merchants/withdrawal-requests"
                                          << R"({"organizationId":"o1","amount":100.0,"currency":"SSP"})" << kRecord;
    // Same path as the request above; the method alone separates listing from creating.
    QTest::newRow("own withdrawal requests") << Call([](Repo &r) { return awaitAndDrop(r.listWithdrawalRequests()); }) << "GET"
                                             << "/api/merchants/withdrawal-requests"
                                             << "-" << kList;
    // The id is escaped here as well, so its slash cannot shift the closing /cancel segment.
    QTest::newRow("cancel a withdrawal request") << Call([](Repo &r) { return r.cancelWithdrawalRequest("W/1"); }) << "POST"
                                                 << "/api/merchants/withdrawal-requests/W%2F1/cancel"
                                                 << "-" << kNothing;
  }
  void requests() {
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, body);
    QFETCH(QByteArray, reply);
    FakeBackend backend;
    // The backend's routes are given decoded and without the leading /api, which mid(4) cuts off.
    // So "/api/merchants/m%201%2F2" is registered as "/merchants/m 1/2".
    const std::string decoded = QUrl::fromPercentEncoding(target.mid(4).toLatin1()).toStdString();
    backend.on(method.toStdString(), decoded, FakeBackend::Reply{200, reply.toStdString()});
    TestContainer t(backend.serverBase());
    // run() drives the event loop until the task is done and throws what the task threw, so a
    // reply the method cannot read fails the row.
    run(call(t.container.read(merchantsRepositoryProvider)));
    // One call makes one request, with no retry and no extra fetch.
    QCOMPARE(backend.count(), 1);
    const auto req = backend.last();
    QCOMPARE(QString::fromStdString(req.method), method);
    // The raw target is compared because the decoded route cannot tell an escaped slash from a
    // real one.
    QCOMPARE(QString::fromStdString(req.target), target);
    // "-" stands apart from "{}": a request without a body must not announce a content type
    // either.
    if (body == "-") {
      QCOMPARE(req.body, std::string());
      QVERIFY(!req.hasHeader("Content-Type"));
    } else {
      // Compared as text and not as parsed JSON, so key order and forms such as 5.0 are part of
      // the check.
      QCOMPARE(QString::fromStdString(req.body), body);
    }
  }

  // A value that would change the path's shape is refused before anything is sent.
  void pathValuesThatWouldClimbAreRefused_data() {
    // Escaping does not help with these values. Dots are left alone by percent encoding, and "."
    // and ".." have a meaning of their own in a path; an empty id would leave two slashes in a
    // row.
    QTest::addColumn<Call>("call");
    QTest::newRow("account \".\"") << Call([](Repo &r) { return awaitAndDrop(r.lookupAccount("m1", ".")); });
    QTest::newRow("code \"..\"") << Call([](Repo &r) { return awaitAndDrop(r.redeemWithdrawalCode("..")); });
    QTest::newRow("empty merchant id") << Call([](Repo &r) { return awaitAndDrop(r.listPendingWithdrawalRequests("")); });
    QTest::newRow("Pay ID \".\"") << Call([](Repo &r) { return awaitAndDrop(r.lookupPeer(".")); });
  }
  void pathValuesThatWouldClimbAreRefused() {
    QFETCH(Call, call);
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    // The refusal has the same type as one from the server, so callers handle both in one place.
    QVERIFY_THROWS_EXCEPTION(ApiException, run(call(t.container.read(merchantsRepositoryProvider))));
    // No route is registered, so a request that did go out might also end in an ApiException. The
    // count proves that the refusal came before sending.
    QCOMPARE(backend.count(), 0);
  }

  // The holder name of both look-ups, and the replies that are not one.
  void lookupReplies_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    // In rows that expect a failure the name is empty, because the exception comes before anything
    // is assigned.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("failure");
    QTest::newRow("a name") << 200 << kName << "Deng Garang"
                            << "";
    // A missing name, a null name and null data all count as a successful look-up without a holder
    // name, not as errors.
    QTest::newRow("no name") << 200 << QByteArray(R"({"success":true,"data":{"found":false}})") << ""
                             << "";
    QTest::newRow("name null") << 200 << QByteArray(R"({"success":true,"data":{"name":null}})") << ""
                               << "";
    QTest::newRow("data null") << 200 << kNothing << ""
                               << "";
    // A number is not turned into the text "12"; the wrong type makes the reply unreadable.
    QTest::newRow("name not a text") << 200 << QByteArray(R"({"success":true,"data":{"name":12}})") << ""
                                     << "data";
    QTest::newRow("data a list") << 200 << kList << ""
                                 << "data";
    // The success flag decides even under status 200, and the server's own message is passed on.
    QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Account not found"})") << ""
                             << "api:Account not found";
    QTest::newRow("error status") << 404 << QByteArray(R"({"success":false,"message":"No such meter"})") << ""
                                  << "api:No such meter";
  }
  void lookupReplies() {
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, name);
    QFETCH(QString, failure);
    FakeBackend backend;
    // Both routes give the same reply, since the two look-ups must read it by the same rules.
    backend.on("GET", "/merchants/m1/lookup-account/A1", FakeBackend::Reply{status, reply.toStdString()});
    backend.on("GET", "/merchants/bill-lookup/k1/A1", FakeBackend::Reply{status, reply.toStdString()});
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(merchantsRepositoryProvider);
    // First the merchant's account look-up, then the bill look-up. `got` is new in each pass, so a
    // name from the first cannot stand in for the second.
    for (int i = 0; i < 2; ++i) {
      QString got;
      const QString fail = failureOf([&] { got = run(i == 0 ? repo.lookupAccount("m1", "A1") : repo.lookupBillAccount("k1", "A1")); });
      QCOMPARE(fail, failure);
      QCOMPARE(got, name);
    }
  }

  // The one print of a ticket: a refusal in the body is a refusal, not a granted claim.
  void ticketPrintClaim_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("failure");
    QTest::newRow("granted") << 200 << QByteArray(R"({"success":true,"message":"ok"})") << "";
    // An empty body with status 200 counts as granted; the claim needs nothing from the reply.
    QTest::newRow("granted, empty body") << 200 << QByteArray() << "";
    // If only the status were checked, this reply would allow a second print of the same ticket.
    QTest::newRow("success false with status 200")
        << 200 << QByteArray(R"({"success":false,"message":"Already printed"})") << "api:Already printed";
    // Without a message from the server the exception carries a general text, so the user still
    // sees something.
    QTest::newRow("success false, no message") << 200 << QByteArray(R"({"success":false})") << "api:Something went wrong";
    QTest::newRow("error status with a message")
        << 409 << QByteArray(R"({"success":false,"message":"Ticket already printed"})") << "api:Ticket already printed";
  }
  void ticketPrintClaim() {
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, failure);
    FakeBackend backend;
    backend.on("POST", "/merchants/verify/TK-1/print", FakeBackend::Reply{status, reply.toStdString()});
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(merchantsRepositoryProvider);
    // The method returns nothing, so an exception is the one sign that the claim was refused.
    QCOMPARE(failureOf([&] { run(repo.claimTicketPrint("TK-1")); }), failure);
  }

  void linkFormPartsInOrderWithTheRateAsDecimalText() {
    // Building the form needs no backend, and this photo path need not exist: the form is only
    // inspected here, not sent.
    const auto form = Repo::linkForm({.payId = "1234567",
                                      .commissionRate = 5,
                                      .contactFullName = "Achol Deng",
                                      .contactPhone = "0912",
                                      .contactIdType = "NATIONAL_ID",
                                      .contactIdNumber = "N-77",
                                      .idPhotoPath = "/tmp/id card.jpg"});
    QStringList names;
    for (const auto &[name, value] : form.fields) names << name;
    // The photo is not among the text fields; it is kept in form.files under its own field name.
    QCOMPARE(names, QStringList({"payId", "commissionRate", "contactFullName", "contactPhone", "contactIdType", "contactIdNumber"}));
    // The rate is the second field, and the whole number 5 is written with a decimal.
    QCOMPARE(form.fields[1].second, QStringLiteral("5.0"));
    QCOMPARE(form.files.size(), size_t(1));
    QCOMPARE(form.files[0].field, QStringLiteral("idPhoto"));
    // Even with the Pay ID left empty the rate stays at index 1, so an empty field keeps its place
    // in the form.
    QCOMPARE(Repo::linkForm({.commissionRate = 2.5}).fields[1].second, QStringLiteral("2.5"));
  }

  void linkGoesAsMultipartAndAnswersTheMessage() {
    QTemporaryDir dir;
    const QString file = dir.filePath("id card.jpg");
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("JPEG-bytes");
    }
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(merchantsRepositoryProvider);
    // Sent three times with different replies. The photo is needed for every send, so the
    // temporary folder has to outlive them all.
    const BusinessLink link{.payId = "1234567",
                            .commissionRate = 5,
                            .contactFullName = "Achol Deng",
                            .contactPhone = "0912",
                            .contactIdType = "NATIONAL_ID",
                            .contactIdNumber = "N-77",
                            .idPhotoPath = file};
    // The result holds no message, so the repository answers with its own text.
    backend.onData("POST", "/merchants/link", Json::object());
    QCOMPARE(run(repo.linkBusiness(link)), QStringLiteral("Link request sent."));
    const auto req = backend.last();
    QCOMPARE(req.method, std::string("POST"));
    // Multipart values are plain text, so the rate arrives as the characters 5.0.
    QCOMPARE(req.parts.find("commissionRate")->second.content, std::string("5.0"));
    QCOMPARE(req.parts.find("contactFullName")->second.content, std::string("Achol Deng"));
    QCOMPARE(req.parts.find("idPhoto")->second.filename, std::string("id card.jpg"));
    QCOMPARE(req.parts.find("idPhoto")->second.content, std::string("JPEG-bytes"));

    // Registering the route again changes the reply. A message inside `data` takes the place of
    // the fixed text.
    backend.onJson("POST", "/merchants/link", 200, {{"success", true}, {"data", {{"message", "Request sent to Juba Buses"}}}});
    QCOMPARE(run(repo.linkBusiness(link)), QStringLiteral("Request sent to Juba Buses"));
    // Here the message stands beside `success` and becomes the text of the exception, although the
    // status is 200.
    backend.onJson("POST", "/merchants/link", 200, {{"success", false}, {"message", "Pay ID not found"}});
    QCOMPARE(failureOf([&] { run(repo.linkBusiness(link)); }), QStringLiteral("api:Pay ID not found"));
  }

  // A send the server says succeeded is done, whichever keys its result lacks; only an answer that
  // is no result at all cannot be read.
  void sendReplies_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reference");  // "data" when the answer cannot be read
    QTest::newRow("with its reference") << kSentRecord << "SM-1";
    // A missing reference reads as empty. If it were an error, a user told that the send had
    // failed might send the money a second time.
    QTest::newRow("without a reference") << QByteArray(R"({"success":true,"data":{"amount":75.25,"currency":"USD"}})") << "";
    QTest::newRow("an empty result") << QByteArray(R"({"success":true,"data":{}})") << "";
    // The `data` key is missing altogether, which is treated like an empty result.
    QTest::newRow("no result at all") << QByteArray(R"({"success":true,"message":"Sent"})") << "";
    // Text where an object belongs is the one row that ends in a DataError.
    QTest::newRow("a result that is no object") << QByteArray(R"({"success":true,"data":"sent"})") << "data";
  }
  void sendReplies() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, reference);
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(merchantsRepositoryProvider);
    backend.on("POST", "/merchants/send", FakeBackend::Reply{200, reply.toStdString(), "application/json"});
    QString got;
    // Only an unreadable reply is turned into a value for the table; a refusal would leave the
    // test as an exception and fail it.
    try {
      got = run(repo.sendMoney("1234567", "o1", 75.25, "USD", "4321")).referenceCode;
    } catch (const DataError &) {
      got = QStringLiteral("data");
    }
    QCOMPARE(got, reference);
  }

  void listsKeepInactiveMerchantsAndRefuseMalformedReplies() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    auto &repo = t.container.read(merchantsRepositoryProvider);
    // The second merchant has a snake case key, its rate as text and no name; all of that is
    // accepted.
    backend.onData("GET", "/merchants",
                   Json::array({{{"id", "m2"}, {"name", "Wau Water"}, {"isActive", false}}, {{"id", "m1"}, {"commission_rate", "2.5"}}}));
    const auto merchants = run(repo.list());
    QCOMPARE(merchants.size(), 2);
    // The server's order is kept, with the inactive merchant still first.
    QCOMPARE(merchants[0].id, QStringLiteral("m2"));
    QVERIFY(!merchants[0].isActive);
    // The text "2.5" is read as the number 2.5.
    QCOMPARE(merchants[1].commissionRate, 2.5);

    backend.onData("GET", "/merchants/m1/withdrawal-requests",
                   Json::array({{{"id", "w1"}, {"code", "WD7K"}, {"amount", 300}, {"currency", "USD"}}}));
    const auto pending = run(repo.listPendingWithdrawalRequests("m1"));
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending[0].amount, 300.0);

    // One object in place of a list is refused, not read as a list of one.
    backend.onData("GET", "/merchants", Json::object({{"id", "m1"}}));
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.list()));
    // The id is what a merchant cannot do without: one record lacking it fails the whole list
    // instead of being skipped.
    backend.onData("GET", "/merchants", Json::array({{{"name", "no id"}}}));
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.list()));
    // An amount alone is not enough; the table above shows that a redeem reply holding just an id
    // is accepted.
    backend.onData("POST", "/merchants/withdrawal-requests/WD7K/redeem", Json::object({{"amount", 5}}));
    QVERIFY_THROWS_EXCEPTION(DataError, run(repo.redeemWithdrawalCode("WD7K")));
  }
};

// Runs on a core application without a GUI, which still provides the event loop that the tasks
// need.
QTEST_GUILESS_MAIN(TestMerchantsRepository)
#include "tst_merchants_repository.moc"
