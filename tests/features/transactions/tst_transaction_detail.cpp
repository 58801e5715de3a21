//! ctest-variant: juba TZ=Africa/Juba
#include "core/printing/receipt_printer_service.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "core/screen/top_banner_service.h"
#include "escpos_decoder.h"
#include "fake_printer_transport.h"
#include "features/transactions/transaction_detail_screen_state.h"
#include "models/transaction.h"
#include "signed_in.h"

#include <qcoro/qcorotimer.h>

#include <QSignalSpy>
#include <QtTest>

// Who may do what with a transfer, the PIN only for branch staff, the cancel reason, and the
// receipt, over a fake server.
namespace {

using DetailState = TransactionDetailScreenState;

// A transfer with the fields these tests share. Passing nullptr for a branch leaves its key out
// altogether, which is how a transfer without a destination is built. Phones, dates and user names
// are left out, so the card shows dashes for them until a test adds them.
Json transferJson(const char *status, const char *origin = "b-origin", const char *destination = "b-dest") {
  Json t = {{"id", "t1"},     {"txId", "TX-1"}, {"senderName", "Achol Deng"}, {"recipientName", "Bol Garang"},
            {"amount", 1000}, {"fee", 50},      {"currency", "SSP"},          {"status", status}};
  if (origin) t["branchId"] = origin;
  if (destination) t["destinationBranchId"] = destination;
  return t;
}

// The organization's name goes at the top of the receipt; printing() removes it again for the case
// without one.
Json staff(const char *role, const char *branch) {
  Json u = userJson(role, branch);
  u["organizationName"] = "Nile Express Transfers";
  return u;
}

// The page's state opened on transfer t1 for a user, against a server that answers with `reply`
// and, after a change, with the changed transfer.
struct OpenedDetail {
  // Sets the reply for the first load. Tests later set another reply for the same path to decide
  // what the reload after a change will see.
  OpenedDetail(FakeBackend &backend, const Json &user, const Json &transfer) : session(backend, user) {
    backend.onData("GET", "/transactions/t1", transfer);
  }
  // The container and the transfer id are in place before load(), which takes no arguments and
  // works from them. As in loaded(), true means that loading has ended, not that it succeeded.
  bool open() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.setTransactionId("t1");
    state.load();
    return loaded();
  }
  // Used for the first load and again after a later load(). It waits at most five seconds and then
  // reports whether loading has really ended.
  bool loaded() {
    (void)QTest::qWaitFor([this] { return !state.loading(); }, 5000);
    return !state.loading();
  }
  ProviderContainer &container() { return session.t.container; }
  SnackBarService &snacks() { return container().read(snackBarProvider); }
  TopBannerService &banner() { return container().read(topBannerProvider); }

  // Declared before the state so that it is destroyed after it: the state was given a pointer to
  // this session's container.
  SignedIn session;
  DetailState state;
};

// Everything under the path that is not a GET. The page's own loads and reloads are reads and must
// not count as changes.
std::vector<FakeBackend::Request> changes(const FakeBackend &backend) {
  std::vector<FakeBackend::Request> out;
  for (const auto &r : requestsUnder(backend, "/transactions"))
    if (r.method != "GET") out.push_back(r);
  return out;
}

// Joins the rights in a fixed order: send, verify, cancel, print. The expected texts in the table
// must keep that order, so "cancel print" matches where "print cancel" would not.
QString allowed(const Transaction &t, const DetailState::Viewer &v) {
  QStringList out;
  if (DetailState::canSendBy(t, v)) out << "send";
  if (DetailState::canVerifyBy(t, v)) out << "verify";
  if (DetailState::canCancelBy(t, v)) out << "cancel";
  if (DetailState::canPrintBy(t, v)) out << "print";
  return out.join(' ');
}

// The name must stay the same as the one the printing test puts into the fake transport's sets,
// since those are keyed by it.
ReceiptPrinter receipt80() { return ReceiptPrinter::listedUsb("Receipt80", "usb://Maker/TM?serial=1", true); }

}  // namespace

class TestTransactionDetail : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void whoMayDoWhat_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("viewer");  // origin, destination, other, admin, platform, staff without a branch
    QTest::addColumn<bool>("hasDestination");
    QTest::addColumn<QString>("actions");

    // Read by status: a PENDING transfer is sent or cancelled from its origin, a SENT one is
    // verified at its destination and can be cancelled from both ends, and a RECEIVED one can only
    // be printed. An administrator acts like the origin and cannot verify. The receipt of a SENT
    // transfer belongs to the origin's side; the destination gets it after verifying.
    const struct {
      const char *status;
      const char *viewer;
      bool destination;
      const char *actions;
    } rows[] = {
        {"PENDING", "origin", true, "send cancel"},
        {"PENDING", "destination", true, ""},
        {"PENDING", "admin", true, "send cancel"},
        {"PENDING", "platform", true, ""},
        {"PENDING", "other", true, ""},
        {"SENT", "origin", true, "cancel print"},
        {"SENT", "destination", true, "verify cancel"},
        {"SENT", "admin", true, "cancel print"},
        {"SENT", "platform", true, ""},
        {"SENT", "other", true, ""},
        {"SENT", "staff without a branch", true, ""},
        {"RECEIVED", "origin", true, "print"},
        {"RECEIVED", "destination", true, "print"},
        {"RECEIVED", "admin", true, "print"},
        {"RECEIVED", "platform", true, ""},
        {"CANCELLED", "origin", true, ""},
        {"CANCELLED", "destination", true, ""},
        {"CANCELLED", "admin", true, ""},
        // without a destination nobody verifies; only the origin or an administrator cancels or prints
        {"SENT", "origin", false, "cancel print"},
        {"SENT", "admin", false, "cancel print"},
        {"SENT", "staff without a branch", false, ""},
        {"RECEIVED", "staff without a branch", false, ""},
        // statuses are exact upper-case texts
        {"sent", "origin", true, ""},
        {"Pending", "admin", true, ""},
    };
    // The row's name is built from its values, for example "SENT, origin, no destination", so a
    // failure tells the case without looking it up.
    for (const auto &r : rows)
      QTest::addRow("%s, %s%s", r.status, r.viewer, r.destination ? "" : ", no destination")
          << r.status << r.viewer << r.destination << r.actions;
  }
  void whoMayDoWhat() {
    QFETCH(QString, status);
    QFETCH(QString, viewer);
    QFETCH(bool, hasDestination);
    QFETCH(QString, actions);
    const Transaction t = Transaction::fromJson(transferJson(status.toUtf8().constData(), "b-origin", hasDestination ? "b-dest" : nullptr));
    // "platform" and "staff without a branch" have no case below and keep this default: no branch
    // and no administrator right. With a transfer that has no destination both sides are then
    // empty, and that must not count as a match, or such staff could verify it.
    DetailState::Viewer v;
    if (viewer == "origin")
      v.branchId = "b-origin";
    else if (viewer == "destination")
      v.branchId = "b-dest";
    else if (viewer == "other")
      v.branchId = "b-other";
    else if (viewer == "admin")
      v.admin = true;
    QCOMPARE(allowed(t, v), actions);
  }

  // The platform's own administrator is a viewer without the organization's administrator right.
  // With nobody signed in there is no viewer at all, which differs from a viewer with no rights.
  void viewerFromTheSession() {
    AppUser admin;
    admin.role = AppRole::admin;
    QVERIFY(DetailState::viewerOf(admin)->admin);
    AppUser platform;
    platform.role = AppRole::superAdmin;
    QVERIFY(!DetailState::viewerOf(platform)->admin);
    QVERIFY(!DetailState::viewerOf(std::nullopt));
  }

  void cardTexts() {
    Json j = transferJson("SENT");
    j["destinationBranchName"] = "Wau Market";
    // The card shows local time: 10:15 UTC becomes 12:15 PM in Juba, which is two hours ahead.
    j["sentAt"] = "2026-03-05T10:15:00Z";
    j["notes"] = "School fees";
    TransferCard card = DetailState::cardOf(Transaction::fromJson(j));
    QCOMPARE(card.amount, QStringLiteral("SSP 1,000"));
    QCOMPARE(card.commission, QStringLiteral("Commission: SSP 50"));
    // Flattens a section to "label=value" texts, so that rows, order and dashes are compared at
    // once.
    const auto rowsOf = [](const InfoBlock &section) {
      QStringList out;
      for (const auto &r : section.rows) out << r.label + "=" + r.value;
      return out;
    };
    QCOMPARE(rowsOf(card.sender), QStringList({"Name=Achol Deng", "Phone=—"}));
    // a branch without a city still gets the dash
    QCOMPARE(rowsOf(card.recipient), QStringList({"Name=Bol Garang", "Phone=—", "Dest.=Wau Market — "}));
    // The labels stay even when the transfer has no value for them. Processing and notes work
    // differently: there a row exists only when it has something to say.
    QCOMPARE(rowsOf(card.info), QStringList({"Branch=—", "Created=—", "By=—"}));
    // One row, since the transfer has a sending time but neither a receipt nor a cancel reason.
    // The user who sent it is unknown, hence the dash after "by".
    QCOMPARE(rowsOf(card.processing), QStringList({"Sent=Mar 5, 2026 • 12:15 PM by —"}));
    QCOMPARE(rowsOf(card.notes), QStringList({"=School fees"}));

    j = transferJson("PENDING");
    // With a city and no branch name the city stands alone, without the separator the named branch
    // above gets.
    j["destinationCity"] = "Yei";
    // An empty note is treated like a missing one and gives no row.
    j["notes"] = "";
    card = DetailState::cardOf(Transaction::fromJson(j));
    QCOMPARE(rowsOf(card.recipient).last(), QStringLiteral("Dest.=Yei"));
    QVERIFY(rowsOf(card.processing).isEmpty());
    QVERIFY(rowsOf(card.notes).isEmpty());

    // The status is still PENDING here, so the row follows from the reason being present and not
    // from the transfer being cancelled.
    j["cancelReason"] = "Wrong amount";
    // Now neither name nor city is left. The destination's id is still in the transfer, but the
    // card shows a dash and not the id.
    j.erase("destinationCity");
    card = DetailState::cardOf(Transaction::fromJson(j));
    QCOMPARE(rowsOf(card.recipient).last(), QStringLiteral("Dest.=—"));
    QCOMPARE(rowsOf(card.processing), QStringList({"Cancel Reason=Wrong amount"}));
  }

  // Branch staff confirm with the PIN, which goes out with the change; the administrator answers
  // the plain question and sends none.
  void confirmingAChange_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("pin");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("banner");
    // The last two columns give the complete request, with method, path and body, and the banner
    // after success. In the administrator's row below the body has no "pin" key, not an empty one.
    QTest::newRow("manager marks sent") << "MANAGER"
                                        << "b-origin"
                                        << "PENDING" << true << R"(PUT /transactions/t1/status {"status":"SENT","pin":"1234"})"
                                        << "Transaction marked as SENT";
    QTest::newRow("teller verifies") << "AGENT"
                                     << "b-dest"
                                     << "SENT" << true << R"(POST /transactions/t1/verify {"pin":"1234"})"
                                     << "Transaction verified and marked RECEIVED!";
    QTest::newRow("administrator marks sent") << "ADMIN"
                                              << ""
                                              << "PENDING" << false << R"(PUT /transactions/t1/status {"status":"SENT"})"
                                              << "Transaction marked as SENT";
  }
  void confirmingAChange() {
    QFETCH(QString, role);
    QFETCH(QString, branch);
    QFETCH(QString, status);
    QFETCH(bool, pin);
    QFETCH(QString, request);
    QFETCH(QString, banner);
    FakeBackend backend;
    const std::string b = branch.toStdString();
    OpenedDetail s(backend, staff(role.toUtf8().constData(), b.empty() ? nullptr : b.c_str()), transferJson(status.toUtf8().constData()));
    // What the server holds after the change: PENDING goes to SENT and SENT to RECEIVED. The
    // change and the later reload both answer with it.
    Json after = transferJson(status == "PENDING" ? "SENT" : "RECEIVED");
    backend.onData("PUT", "/transactions/t1/status", after);
    backend.onData("POST", "/transactions/t1/verify", after);
    QVERIFY(s.open());
    const bool verify = status == "SENT";
    QCOMPARE(verify ? s.state.canVerify() : s.state.canSend(), true);

    // The spies must exist before the action, because a signal emitted earlier would be lost to
    // them.
    QSignalSpy asked(&s.state, &DetailState::confirmationAsked);
    QSignalSpy top(&s.state, &DetailState::scrollToTopRequested);
    // Swapped after open() and before the action: the first load had to see the old status for the
    // button to be allowed, and the reload has to see the new one.
    backend.onData("GET", "/transactions/t1", after);
    verify ? s.state.verify() : s.state.markSent();
    PinConfirmDialogState *dialog = s.state.pinDialog();
    // Just one of the two ways opens: the dialog for branch staff, the signal for the
    // administrator.
    QCOMPARE(dialog->isOpen(), pin);
    QCOMPARE(asked.size(), pin ? 0 : 1);
    QVERIFY(changes(backend).empty());  // nothing goes out before the answer
    if (pin) {
      QCOMPARE(dialog->title(), verify ? QStringLiteral("Verify & Release") : QStringLiteral("Mark as Sent"));
      dialog->setPin("1234");
      dialog->submit();
      QTRY_VERIFY(!dialog->isOpen());
    } else {
      // The signal carries the action's key, the title and the question. The page hands the same
      // key back through confirmed(), as done below.
      QCOMPARE(asked[0][0].toString(), QStringLiteral("send"));
      QCOMPARE(asked[0][1].toString(), QStringLiteral("Mark as Sent"));
      QCOMPARE(asked[0][2].toString(), QStringLiteral("Confirm the funds have been dispatched from this branch?"));
      s.state.confirmed("send");
    }
    // The jump to the top comes once per finished change, so waiting for it also waits for the
    // answer to the request.
    QTRY_COMPARE(top.size(), 1);
    QCOMPARE(describeRequests(changes(backend)), request);
    QCOMPARE(s.banner().text(), banner);
    // the page reloaded and follows the server's status
    QCOMPARE(s.state.transfer()->status, after["status"].get<std::string>().c_str());
    QVERIFY(!s.state.busy());
    // The rights are worked out again from the reloaded transfer. Stale buttons would offer the
    // same change a second time.
    QVERIFY(!s.state.canSend() && !s.state.canVerify());
    // the banner goes by itself while the page is open
    QTRY_VERIFY(!s.banner().showing());
  }

  // The change went through but the transfer's reload cannot be read: the buttons come back, the
  // PIN dialog closes (with its PIN), and the change was sent once.
  void aChangeWhoseReloadCannotBeReadStillEnds() {
    FakeBackend backend;
    OpenedDetail s(backend, staff("AGENT", "b-origin"), transferJson("PENDING"));
    backend.onData("PUT", "/transactions/t1/status", transferJson("SENT"));
    QVERIFY(s.open());
    // The reply succeeds but its object holds none of the transfer's fields, so the reload fails
    // after the change itself was accepted.
    backend.onData("GET", "/transactions/t1", Json::object());
    s.state.markSent();
    PinConfirmDialogState *dialog = s.state.pinDialog();
    dialog->setPin("1234");
    dialog->submit();
    QTRY_VERIFY(!dialog->isOpen());
    QTRY_VERIFY(!s.state.busy());
    // The PIN must not stay in the closed dialog, where the next change would find it filled in.
    QCOMPARE(dialog->pin(), QString());
    QCOMPARE(changes(backend).size(), size_t(1));
    // The server did answer the change, so its outcome is known. Only a change left without an
    // answer may be in doubt; a failed reload must not raise that.
    QVERIFY(!s.state.sendMoney()->unknownOutcome());
  }

  // A refused PIN stays in the dialog with the server's message; a refused plain change is a snack
  // bar; a page closed meanwhile leaves its banner until "OK".
  void refusalsAndClosedPages() {
    FakeBackend backend;
    OpenedDetail s(backend, staff("MANAGER", "b-origin"), transferJson("PENDING"));
    backend.onJson("PUT", "/transactions/t1/status", 400, {{"success", false}, {"message", "Incorrect PIN. 4 attempts left."}});
    QVERIFY(s.open());
    s.state.markSent();
    auto *dialog = s.state.pinDialog();
    dialog->setPin("9999");
    dialog->submit();
    // The dialog stays open with the reason and an empty field, so the user can type the PIN again
    // without starting over.
    QTRY_COMPARE(dialog->error(), QStringLiteral("Incorrect PIN. 4 attempts left."));
    QVERIFY(dialog->isOpen());
    QVERIFY(dialog->pin().isEmpty());
    QTRY_VERIFY(!s.state.busy());
    // The dialog already shows the message, so a snack bar would say it twice.
    QVERIFY(!s.snacks().showing());
    dialog->cancel();

    // The administrator gets a separate server and session, so the snack bar checked below cannot
    // come from the first page.
    FakeBackend second;
    OpenedDetail admin(second, staff("ADMIN", nullptr), transferJson("PENDING"));
    second.onJson("PUT", "/transactions/t1/status", 403, {{"success", false}, {"message", "Not allowed"}});
    QVERIFY(admin.open());
    // Stands for a "yes" to the plain question. No dialog is open to hold the refusal, so it goes
    // to the snack bar.
    admin.state.confirmed("send");
    QTRY_VERIFY(admin.snacks().showing());
    QCOMPARE(admin.snacks().text(), QStringLiteral("Not allowed"));
    QTRY_VERIFY(!admin.state.busy());
    // The transfer is still PENDING after the refusal, so the button has to be there for another
    // try.
    QVERIFY(admin.state.canSend());
  }

  // A page that has gone leaves its banner up until "OK".
  void bannerOfAClosedPage() {
    FakeBackend backend;
    SignedIn session(backend, staff("ADMIN", nullptr));
    backend.onData("GET", "/transactions/t1", transferJson("PENDING"));
    backend.onData("PUT", "/transactions/t1/status", transferJson("SENT"));
    QVERIFY(session.ready());
    // Made on the heap so that the page can go while the session and its banner service live on.
    // OpenedDetail would end both together.
    auto *state = new DetailState;
    state->setContainer(&session.t.container);
    state->setTransactionId("t1");
    state->load();
    QTRY_VERIFY(!state->loading());
    TopBannerService &banner = session.t.container.read(topBannerProvider);
    backend.onData("GET", "/transactions/t1", transferJson("SENT"));
    state->confirmed("send");
    QTRY_VERIFY(banner.showing());
    delete state;
    QTest::qWait(400);  // twice the test's banner time
    // The same banner hides by itself in confirmingAChange(), where the page stays open. Here the
    // page is gone and the timer must not take the message away unread.
    QVERIFY(banner.showing());
    banner.hide();
    QVERIFY(!banner.showing());
  }

  void cancelling_data() {
    QTest::addColumn<QVariant>("reason");
    QTest::addColumn<QString>("request");  // empty: nothing sent
    // A null and an invalid variant both mean that the user backed out. An empty text is
    // different: the cancellation was confirmed without a reason, so the request goes out without
    // "cancelReason".
    QTest::newRow("Back or dismissed") << QVariant::fromValue(nullptr) << "";
    QTest::newRow("no answer") << QVariant() << "";
    QTest::newRow("empty reason") << QVariant("") << R"(PUT /transactions/t1/status {"status":"CANCELLED"})";
    QTest::newRow("blank reason") << QVariant("   ") << R"(PUT /transactions/t1/status {"status":"CANCELLED"})";
    QTest::newRow("reason trimmed") << QVariant("  Wrong amount ")
                                    << R"(PUT /transactions/t1/status {"status":"CANCELLED","cancelReason":"Wrong amount"})";
  }
  // Never a PIN, also for branch staff; an empty reason is left out.
  void cancelling() {
    QFETCH(QVariant, reason);
    QFETCH(QString, request);
    FakeBackend backend;
    // The destination's teller may cancel a SENT transfer, and this is a user who would need the
    // PIN for verifying it.
    OpenedDetail s(backend, staff("AGENT", "b-dest"), transferJson("SENT"));
    backend.onData("PUT", "/transactions/t1/status", transferJson("CANCELLED"));
    QVERIFY(s.open());
    QVERIFY(s.state.canCancel());
    s.state.cancelTransfer(reason);
    QVERIFY(!s.state.pinDialog()->isOpen());
    if (request.isEmpty()) {
      // Gives a request sent by mistake the time to reach the server; checked at once, the list
      // would be empty in any case.
      QTest::qWait(50);
      QVERIFY(changes(backend).empty());
      QVERIFY(!s.state.busy());
      return;
    }
    QVERIFY(s.state.busy());
    // Set while the change is still under way, as the line above has just shown. The waiting below
    // lets the change finish and the reload read this reply.
    backend.onData("GET", "/transactions/t1", transferJson("CANCELLED"));
    QTRY_VERIFY(!s.state.busy());
    QCOMPARE(describeRequests(changes(backend)), request);
    // A cancellation is reported in the snack bar, while sending and verifying use the top banner.
    QCOMPARE(s.snacks().text(), QStringLiteral("Transaction marked as CANCELLED"));
    QCOMPARE(s.state.transfer()->status, QStringLiteral("CANCELLED"));
    QVERIFY(!s.state.canCancel());
  }

  void oneChangeAtATime() {
    FakeBackend backend;
    OpenedDetail s(backend, staff("ADMIN", nullptr), transferJson("PENDING"));
    FakeBackend::Reply slow = FakeBackend::data(transferJson("SENT"));
    // Long enough for the calls below to fall within the first change. With an instant answer they
    // could be taken as new ones.
    slow.delayMs = 200;
    backend.on("PUT", "/transactions/t1/status", slow);
    QVERIFY(s.open());
    QSignalSpy asked(&s.state, &DetailState::confirmationAsked);
    s.state.confirmed("send");
    QVERIFY(s.state.busy());
    // Repeats the change, then tries a cancellation and the question for sending. All three must
    // be dropped and not queued, so there is one request at the end and no question asked.
    s.state.confirmed("send");
    s.state.cancelTransfer("no");
    s.state.markSent();
    QCOMPARE(asked.size(), 0);
    QTRY_VERIFY(!s.state.busy());
    QCOMPARE(changes(backend).size(), size_t(1));
  }

  // A failed load shows the server's message; the transfer held before stays.
  void loadFailure() {
    FakeBackend backend;
    OpenedDetail s(backend, staff("MANAGER", "b-origin"), transferJson("PENDING"));
    QVERIFY(s.open());
    QCOMPARE(s.state.title(), QStringLiteral("TX-1"));
    // The new reply counts from the next load(); the transfer from the first one is already held.
    backend.onJson("GET", "/transactions/t1", 404, {{"success", false}, {"message", "Transaction not found"}});
    s.state.load();
    // load() has started again, so this waits for the second answer. The error is then shown while
    // the earlier transfer is kept, and both must hold together.
    QVERIFY(s.loaded());
    QCOMPARE(s.state.error(), QStringLiteral("Transaction not found"));
    QVERIFY(s.state.transfer().has_value());
  }

  // The receipt carries the organization's name (the brand without one); a failure shows its text,
  // "Could not print receipt" without one, and a dismissed printer choice nothing.
  void printing_data() {
    QTest::addColumn<bool>("organization");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<QString>("snack");
    QTest::newRow("printed with the organization") << true << true << false << "";
    QTest::newRow("printed with the brand") << false << true << false << "";
    QTest::newRow("choice dismissed") << true << false << false << "";
    QTest::newRow("printer fails") << true << true << true << "Print failed: The printer \"Receipt80\" is not there.";
  }
  void printing() {
    QFETCH(bool, organization);
    QFETCH(bool, chosen);
    QFETCH(bool, writeFails);
    QFETCH(QString, snack);
    FakeBackend backend;
    Json user = staff("MANAGER", "b-origin");
    // With the key gone the receipt must start with the brand instead of an empty heading.
    if (!organization) user.erase("organizationName");
    OpenedDetail s(backend, user, transferJson("SENT"));
    auto transport = std::make_unique<FakePrinterTransport>();
    // The raw pointer is taken before the transport is moved into the service. From then on the
    // service owns it, and the test may look through this pointer only while the service lives.
    FakePrinterTransport *fake = transport.get();
    fake->reachable.insert("Receipt80");
    if (writeFails) fake->failingWrites.insert("Receipt80");
    TestContainer &t = s.session.t;
    const std::optional<ReceiptPrinter> answer = chosen ? std::optional(receipt80()) : std::nullopt;
    // Put in place before the page opens, so that the page finds this service with the fake
    // transport and not the real one. The last argument stands for the dialog in which a person
    // picks a printer.
    t.container.override(receiptPrinterServiceProvider,
                         std::make_unique<ReceiptPrinterService>(
                             t.storage(), t.container.read(plainHttpClientProvider), t.container.read(appConfigProvider),
                             t.container.read(clockProvider), std::move(transport),
                             [answer](QObject *, PrinterTransport &, QString) -> QCoro::Task<std::optional<ReceiptPrinter>> {
                               // The pause keeps the first job waiting while the second press
                               // comes. The captured answer is part of the lambda object and not
                               // of the coroutine, so that object must still exist when the wait
                               // ends.
                               co_await QCoro::sleepFor(std::chrono::milliseconds(50));  // a person choosing
                               co_return answer;
                             }));
    QVERIFY(s.open());
    QVERIFY(s.state.canPrint());
    QSignalSpy printing(&s.state, &DetailState::printingChanged);
    s.state.printReceipt(&s.state);
    QVERIFY(printing.size() >= 1);
    s.state.printReceipt(&s.state);  // a second press while printing is ignored
    // Exactly two changes: on at the first press and off at the end. A second job started by the
    // second press would add more.
    QTRY_COMPARE(printing.size(), 2);
    QVERIFY(!s.state.printing());
    QCOMPARE(s.snacks().showing() ? s.snacks().text() : QString(), snack);
    if (!chosen || writeFails) {
      // A dismissed choice and a failed write both leave the printer without a receipt; the snack
      // bar tells them apart.
      QVERIFY(fake->written.isEmpty());
      return;
    }
    QCOMPARE(fake->written.size(), 1);
    // The bytes sent to the printer are decoded back to text lines, so the checks see what would
    // be on paper and do not depend on the control codes.
    const QStringList lines = decodeEscPos(fake->written[0].second).textLines();
    QVERIFY2(lines.contains(organization ? "Nile Express Transfers" : "Zarvo"), qPrintable(lines.join('\n')));
    QVERIFY2(lines.join('\n').contains("TX-1"), qPrintable(lines.join('\n')));
  }

  // Under a reload's spinner or the error, the held transfer is not on screen and may be stale
  // (a SENT receipt right after a cancel): nothing prints.
  void noPrintWhileTheTransferIsNotShown_data() {
    QTest::addColumn<bool>("reloadFails");
    QTest::newRow("reloading") << false;
    QTest::newRow("the reload failed") << true;
  }
  void noPrintWhileTheTransferIsNotShown() {
    QFETCH(bool, reloadFails);
    FakeBackend backend;
    OpenedDetail s(backend, staff("MANAGER", "b-origin"), transferJson("SENT"));
    QVERIFY(s.open());
    QVERIFY(s.state.canPrint());
    // A failure answers at once, so the error is on screen before printing is tried. The other
    // case delays a good reply by 400 ms, so printing is tried while the spinner is up.
    if (reloadFails)
      backend.onJson("GET", "/transactions/t1", 500, {{"success", false}, {"message", "Server busy"}});
    else
      backend.on("GET", "/transactions/t1", FakeBackend::json(200, {{"success", true}, {"data", transferJson("SENT")}}, 400));
    s.state.load();
    if (reloadFails) QTRY_VERIFY(s.state.hasError());
    // True for both rows: still loading in the first, finished with an error in the second.
    QVERIFY(s.state.loading() != reloadFails);
    // The right comes from the held transfer, which is still SENT, so it does not stop the print.
    // printReceipt() has to look at what is on screen as well.
    QVERIFY(s.state.canPrint());
    QSignalSpy printing(&s.state, &DetailState::printingChanged);
    s.state.printReceipt(&s.state);
    QCOMPARE(printing.size(), 0);
    // Lets the delayed reply arrive before the state and the server are destroyed.
    QVERIFY(s.loaded());
  }

  void noPrintWithoutTheRight() {
    FakeBackend backend;
    // The destination's staff get the receipt after verifying, so on a SENT transfer they have no
    // right yet. The call is made anyway, since the method must check the right itself and not
    // rely on a hidden button.
    OpenedDetail s(backend, staff("MANAGER", "b-dest"), transferJson("SENT"));
    QVERIFY(s.open());
    QVERIFY(!s.state.canPrint());
    s.state.printReceipt(&s.state);
    QVERIFY(!s.state.printing());
  }

  void backWithoutAPageBeneath() {
    FakeBackend backend;
    OpenedDetail s(backend, staff("MANAGER", "b-origin"), transferJson("PENDING"));
    QVERIFY(s.open());
    Router &router = s.container().read(routerProvider);
    // go() makes the transfer the current page with nothing beneath it, as when it is opened
    // directly. back() then has nothing to return to and must lead to the list.
    router.go("/transactions/t1");
    s.state.back();
    QCOMPARE(router.location(), QStringLiteral("/transactions"));
  }
};

QTEST_MAIN(TestTransactionDetail)
#include "tst_transaction_detail.moc"
