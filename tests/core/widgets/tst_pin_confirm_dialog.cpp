/*
 * Drives PinConfirmDialogState through a fake action that runs in the same process. Before each
 * test or data row, init() resets the fake server and opens a new dialog on it. A submitted PIN
 * goes from the dialog to answer(), which records it, sleeps, then returns or throws as the
 * server's fields say. The tests look at the busy state right after submit() and then poll for the
 * end. The action keeps a plain pointer to the server, so the server must outlive a running
 * answer.
 */
#include "core/api/api_exception.h"
#include "core/api/settled.h"
#include "core/widgets/pin_confirm_dialog_state.h"
#include "log_capture.h"
#include "test_container.h"

#include <qcoro/qcorotimer.h>

#include <QSignalSpy>
#include <QtTest>

namespace {
// What the fake action does with the PIN it is given.
struct Server {
  QStringList pins;
  // Empty means the PIN is accepted. It is looked at last, so crash and unknown win over it.
  QString refuseWith;    // an ApiException message
  bool crash = false;    // a failure that is no ApiException
  bool unknown = false;  // the request's outcome could not be told
  // Long enough for a test to see the dialog busy before the answer ends.
  std::chrono::milliseconds delay{5};
};

// The PIN is recorded before the wait, so pins counts the calls made, failed ones included. The
// coroutine holds its own copy of pin across the wait, but only a pointer to the server.
QCoro::Task<> answer(Server *server, QString pin) {
  server->pins << pin;
  co_await QCoro::sleepFor(server->delay);
  if (server->crash) throw std::runtime_error("null reply");
  if (server->unknown) throw UnknownOutcome();
  if (!server->refuseWith.isEmpty()) throw ApiException(server->refuseWith);
}

void typeAndSubmit(PinConfirmDialogState &d, const QString &pin) {
  d.setPin(pin);
  d.submit();
}
}  // namespace

class TestPinConfirmDialog : public QObject {
  Q_OBJECT

  Server server;
  // Held by pointer so that a test can destroy it during a request. Declared after server, it is
  // also destroyed before it.
  std::unique_ptr<PinConfirmDialogState> dialog;

  // The lambda is no coroutine itself: it hands s on to answer() and returns that task, so its
  // capture is not needed once the call is made.
  void openDialog() {
    dialog->open("Mark as Sent", "Enter your PIN to confirm.", [s = &server](QString pin) { return answer(s, pin); });
  }

private Q_SLOTS:
  void init() {
    server = Server{};
    dialog = std::make_unique<PinConfirmDialogState>();
    openDialog();
  }

  // Each entry is the whole text of the field, not one key. A refused text leaves the one before:
  // "12" then "12a" stays "12".
  void fieldTakesFourDigitsOnly_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("field");
    QTest::newRow("digits") << QStringList{"1", "12", "123"} << "123";
    QTest::newRow("a letter changes nothing") << QStringList{"12", "12a"} << "12";
    QTest::newRow("a fifth digit changes nothing") << QStringList{"1234", "12345"} << "1234";
    QTest::newRow("a pasted blank changes nothing") << QStringList{"12", "1 2"} << "12";
    // U+0663 is a digit to Unicode, so a check by character class would let it in; only 0 to 9 may
    // pass.
    QTest::newRow("other digit systems are refused") << QStringList{"12", QString::fromUtf8("12\u0663")} << "12";
    QTest::newRow("emptied") << QStringList{"12", ""} << "";
  }
  void fieldTakesFourDigitsOnly() {
    QFETCH(QStringList, typed);
    QFETCH(QString, field);
    for (const QString &t : typed) dialog->setPin(t);
    QCOMPARE(dialog->pin(), field);
  }

  void wrongLengthCallsNothing_data() {
    QTest::addColumn<QString>("pin");
    QTest::newRow("three digits") << "123";
    QTest::newRow("empty") << "";
  }
  void wrongLengthCallsNothing() {
    QFETCH(QString, pin);
    typeAndSubmit(*dialog, pin);
    QCOMPARE(dialog->error(), QStringLiteral("Enter your 4-digit PIN"));
    QVERIFY(!dialog->busy());
    // Leaves time for a call made late to show up in pins.
    QTest::qWait(20);
    QVERIFY(server.pins.isEmpty());
    QVERIFY(dialog->isOpen());
  }

  void successCloses() {
    QSignalSpy closed(dialog.get(), &PinConfirmDialogState::closed);
    typeAndSubmit(*dialog, "1234");
    // Holds without waiting: submit() sets busy before it returns, and the answer is still asleep.
    QVERIFY(dialog->busy());
    QTRY_VERIFY(!dialog->isOpen());
    QCOMPARE(server.pins, QStringList{"1234"});
    QCOMPARE(closed.count(), 1);
    QVERIFY(!dialog->busy());
  }

  void refusalShowsTheMessageAndEmptiesTheField() {
    server.refuseWith = "Invalid transaction PIN";
    typeAndSubmit(*dialog, "1111");
    QTRY_VERIFY(!dialog->busy());
    QCOMPARE(dialog->error(), QStringLiteral("Invalid transaction PIN"));
    QCOMPARE(dialog->pin(), QString());
    QVERIFY(dialog->isOpen());
    // typing does not clear the message; the next four digits go at once, and the error clears
    server.refuseWith.clear();
    dialog->setPin("2");
    QCOMPARE(dialog->error(), QStringLiteral("Invalid transaction PIN"));
    typeAndSubmit(*dialog, "2222");
    // The old message goes when the new request starts, before its answer is known.
    QCOMPARE(dialog->error(), QString());
    QTRY_VERIFY(!dialog->isOpen());
    QCOMPARE(server.pins, QStringList({"1111", "2222"}));
  }

  // A second Return right after a refusal finds the field empty: the server's answer stays until
  // the user types, and once typed, a short PIN is told so as before.
  void theRefusalStaysUntilTheUserTypes() {
    server.refuseWith = "Incorrect PIN. 4 attempts left.";
    typeAndSubmit(*dialog, "1111");
    QTRY_VERIFY(!dialog->busy());
    dialog->submit();
    QCOMPARE(dialog->error(), QStringLiteral("Incorrect PIN. 4 attempts left."));
    // Setting an empty field to empty does not count as typing, so the refusal stays; the "2"
    // below does.
    dialog->setPin("");
    dialog->submit();
    QCOMPARE(dialog->error(), QStringLiteral("Incorrect PIN. 4 attempts left."));
    dialog->setPin("2");
    dialog->submit();
    QCOMPARE(dialog->error(), QStringLiteral("Enter your 4-digit PIN"));
    QCOMPARE(server.pins, QStringList{"1111"});
    QVERIFY(dialog->isOpen());
  }

  void busyIgnoresSecondConfirmAndCancel() {
    // A longer answer, so that the three calls below surely fall within the busy time.
    server.delay = std::chrono::milliseconds(50);
    typeAndSubmit(*dialog, "1234");
    dialog->submit();
    dialog->cancel();
    dialog->setPin("9");
    QVERIFY(dialog->isOpen());
    QCOMPARE(dialog->pin(), QStringLiteral("1234"));
    QTRY_VERIFY(!dialog->isOpen());
    QCOMPARE(server.pins.size(), 1);
  }

  // A failure that is no refusal may have come after the request went out: the dialog does not
  // stay one press away from sending it again. Whatever way it closes, the PIN goes with it.
  void otherFailureIsLoggedAndClosesTheDialog() {
    LogCapture log;
    server.crash = true;
    typeAndSubmit(*dialog, "1234");
    QTRY_COMPARE(log.countStartingWith("Uncaught async error: "), 1);
    // The newline in the filter makes sure that the exception's text ends its line in the log.
    QVERIFY(log.messages().filter("Uncaught async error: null reply\n").size() == 1);
    QVERIFY(!dialog->isOpen());
    QVERIFY(!dialog->busy());
    QCOMPARE(dialog->pin(), QString());
  }

  void closingDropsThePin_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("done") << "done";
    QTest::newRow("outcome unknown") << "unknown";
    QTest::newRow("cancelled") << "cancel";
  }
  void closingDropsThePin() {
    QFETCH(QString, how);
    LogCapture log;
    server.unknown = how == "unknown";
    dialog->setPin("1234");
    if (how == "cancel")
      dialog->cancel();
    else
      dialog->submit();
    // Cancelling closes at once; the other two ways close when the answer ends.
    QTRY_VERIFY(!dialog->isOpen());
    QCOMPARE(dialog->pin(), QString());
    QCOMPARE(server.pins.size(), how == "cancel" ? 0 : 1);
    // an unknown outcome is the screen's to tell, not an uncaught error
    QCOMPARE(log.countStartingWith("Uncaught async error: "), 0);
  }

  void cancelClosesWithoutCalling() {
    QSignalSpy closed(dialog.get(), &PinConfirmDialogState::closed);
    dialog->setPin("12");
    dialog->cancel();
    QVERIFY(!dialog->isOpen());
    QCOMPARE(closed.count(), 1);
    QVERIFY(server.pins.isEmpty());
    // opening again starts afresh
    openDialog();
    QCOMPARE(dialog->pin(), QString());
    QCOMPARE(dialog->error(), QString());
  }

  // The answer wakes after 5 ms, when its dialog is gone, and must not touch it. The 30 ms wait
  // lets that happen inside this test.
  void dialogGoneWhileBusy() {
    typeAndSubmit(*dialog, "1234");
    dialog.reset();
    QTest::qWait(30);
    QCOMPARE(server.pins.size(), 1);
  }

  void showCompletesWhenClosed() {
    PinConfirmDialogState d;
    bool done = false;
    // Pointers come in as parameters because a coroutine copies those into its frame, while
    // captures would stay in the lambda object.
    auto waiter = [](PinConfirmDialogState *d, Server *s, bool *done) -> QCoro::Task<> {
      co_await showPinConfirmDialog(
          *d, "msg", [s](QString pin) { return answer(s, pin); }, "Title");
      *done = true;
    };
    auto t = waiter(&d, &server, &done);
    // A QCoro task runs at once up to its first real wait, so the dialog is already open here.
    QVERIFY(d.isOpen());
    QCOMPARE(d.title(), QStringLiteral("Title"));
    QVERIFY(!done);
    typeAndSubmit(d, "4321");
    QTRY_VERIFY(done);
  }
};

QTEST_GUILESS_MAIN(TestPinConfirmDialog)
#include "tst_pin_confirm_dialog.moc"
