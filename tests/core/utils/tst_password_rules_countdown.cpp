/*
 * Tests the password rule in its two wordings and the sixty-second cooldown. The password slots
 * call plain functions and need no set-up. The countdown slot builds a container whose clock moves
 * only when the test calls advance, while real time merely drives the ticks. Each check there
 * therefore has two steps: move the clock, then let the event loop run until a tick has read it.
 */
#include "core/utils/countdown.h"
#include "core/utils/password_rules.h"
#include "test_container.h"

#include <QtTest>

using namespace std::chrono_literals;

class TestPasswordRulesCountdown : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Both wordings of the one rule, tested in its order: the first broken part names the message.
  void rules_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("signUp");
    QTest::addColumn<QString>("change");
    // The change wording has one text for any missing kind of character, while the sign-up wording
    // names the first one that is missing. Length is tested before the kinds.
    const QString classes = QStringLiteral("Must include uppercase, lowercase, a number, and a special character");
    QTest::newRow("seven, lacking everything else") << "aaaaaaa"
                                                    << "Password must be at least 8 characters"
                                                    << "Must be at least 8 characters";
    QTest::newRow("four, otherwise fine") << "aA1!"
                                          << "Password must be at least 8 characters"
                                          << "Must be at least 8 characters";
    QTest::newRow("no lower case") << "ABCDEFG1!"
                                   << "Password must include a lowercase letter" << classes;
    QTest::newRow("no upper case") << "abcdefg1!"
                                   << "Password must include an uppercase letter" << classes;
    QTest::newRow("no digit") << "Abcdefgh!"
                              << "Password must include a number" << classes;
    QTest::newRow("no special") << "Abcdefg1"
                                << "Password must include a special character" << classes;
    QTest::newRow("blank and apostrophe are not special") << "Abc d'fg1"
                                                          << "Password must include a special character" << classes;
    QTest::newRow("other symbols are not special") << "Abcdefg1€§'"
                                                   << "Password must include a special character" << classes;
    // Unicode has upper and lower case among these letters, but only A-Z and a-z count. Both kinds
    // are therefore missing, and the lowercase message comes first.
    QTest::newRow("letters outside a-z count for none")
        << QString::fromUtf8("ÄÖÜéèàç1!") << "Password must include a lowercase letter" << classes;
    // Two blanks, four characters and two blanks make exactly 8. Trimming first would leave 4 and
    // refuse the password.
    QTest::newRow("blanks count toward the length") << "  Ab1!  "
                                                    << ""
                                                    << "";
    QTest::newRow("backslash is special") << "Abcdefg1\\"
                                          << ""
                                          << "";
    QTest::newRow("backtick is special") << "Abcdefg1`"
                                         << ""
                                         << "";
    QTest::newRow("double quote is special") << "Abcdefg1\""
                                             << ""
                                             << "";
    QTest::newRow("semicolon is special") << "Abcdefg1;"
                                          << ""
                                          << "";
    // one emoji is two UTF-16 units
    QTest::newRow("length in UTF-16 units") << QString::fromUtf8("Ab1!😀ab") << ""
                                            << "";
  }
  void rules() {
    QFETCH(QString, password);
    QFETCH(QString, signUp);
    QFETCH(QString, change);
    // A password that passes gives no message, which value_or turns into a null QString. That
    // compares equal to the empty text in the table.
    QCOMPARE(password_rules::signUpError(password).value_or(QString()), signUp);
    QCOMPARE(password_rules::changeError(password).value_or(QString()), change);
  }

  void theThirtyOneSpecials() {
    const QString all = QStringLiteral("!@#$%^&*(),.?\":{}|<>_-+=~`[]/\\;");
    // The size check guards the literal itself: the escaped quote and backslash count as one
    // character each, and a character lost in an edit would otherwise go unnoticed.
    QCOMPARE(all.size(), 31);
    for (QChar c : all) QVERIFY2(password_rules::isSpecial(c), qPrintable(QString(c)));
    for (QChar c : QStringLiteral(" '€§£¨´'aZ0\t")) QVERIFY2(!password_rules::isSpecial(c), qPrintable(QString(c)));
  }

  // The cooldown counts whole seconds of the container's clock and ends at the full time.
  void countdownFollowsTheClock() {
    Timing timing;
    // Ticks come every 5 ms of real time, so the waits below can be short. The timing is handed
    // over when the container is built and has to be set before that.
    timing.countdownTick = 5ms;
    TestContainer tc(QStringLiteral("http://127.0.0.1:9"), timing);
    Countdown c;
    QSignalSpy changed(&c, &Countdown::secondsChanged);
    c.start(tc.container);
    QCOMPARE(c.seconds(), 60);
    QVERIFY(c.running());
    QTest::qWait(30);  // ticks without time passing change nothing
    QCOMPARE(c.seconds(), 60);
    tc.clock->advance(1000ms);
    // advance moves only the clock; seconds() follows at the next tick, so the comparison has to
    // be retried while events run.
    QTRY_COMPARE(c.seconds(), 59);
    tc.clock->advance(500ms);
    // 1.5 s have passed and 58.5 s remain, shown rounded up as 59. The fixed wait gives several
    // ticks the chance to change the number wrongly; a retried comparison would pass at once.
    QTest::qWait(30);
    QCOMPARE(c.seconds(), 59);
    // 1000 + 500 + 57500 ms make 59 s, which leaves one second and a countdown that still runs.
    tc.clock->advance(57500ms);  // 59 s in
    QTRY_COMPARE(c.seconds(), 1);
    QVERIFY(c.running());
    tc.clock->advance(1000ms);
    QTRY_COMPARE(c.seconds(), 0);
    QVERIFY(!c.running());

    // a restart counts from the full time again; a cancel ends at once
    c.start(tc.container);
    QCOMPARE(c.seconds(), 60);
    tc.clock->advance(10s);
    QTRY_COMPARE(c.seconds(), 50);
    // Started again while still running at 50: no cancel is needed in between.
    c.start(tc.container);
    QCOMPARE(c.seconds(), 60);
    // Takes effect without a tick, so plain comparisons follow.
    c.cancel();
    QCOMPARE(c.seconds(), 0);
    QVERIFY(!c.running());
  }
};

QTEST_MAIN(TestPasswordRulesCountdown)
#include "tst_password_rules_countdown.moc"
