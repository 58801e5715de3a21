//! ctest-variant: utc TZ=UTC
//! ctest-variant: juba TZ=Africa/Juba
#include "core/utils/formatters.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <cmath>
#include <limits>

#include "app/qml_module.h"

namespace {
// Juba is two hours east of UTC in the dates used here (2025).
bool inJuba() { return qEnvironmentVariable("TZ") == QLatin1String("Africa/Juba"); }
}  // namespace

// amount, money and payId hold the free function and the Format method of the same name to one
// expected text, so the two cannot drift apart. fromQml takes the longer way through the QML
// engine. Zone-dependent texts are stored for both zones, and the TZ variable of the run picks the
// ones that count.
class TestFormatters : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test runs this slot once before all others, so the default locale set here holds for each
  // of them. French has a decimal comma and its own month names, so a formatter that followed the
  // default locale would fail on 1,234.5 or Jan 5, 2025.
  void initTestCase() {
    // the month names and digits do not follow the machine's locale
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // inJuba takes any zone other than Juba for UTC, so a third zone would be compared with the
    // wrong texts. A failure here keeps Qt Test from running the other slots.
    const QString tz = qEnvironmentVariable("TZ");
    QVERIFY2(tz == QLatin1String("UTC") || tz == QLatin1String("Africa/Juba"), "run through ctest (TZ variants)");
  }

  // The amount is rounded to two decimals, then trailing zeros and a bare point are dropped and
  // the whole part is grouped by threes: 1234567.891 gives 1,234,567.89 and 2.10 gives 2.1.
  void amount_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped, two decimals") << 1234567.891 << "1,234,567.89";
    QTest::newRow("whole: no point") << 1000.0 << "1,000";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("trailing zero dropped") << 2.10 << "2.1";
    QTest::newRow("rounds up") << 12.3456 << "12.35";
    QTest::newRow("rounds away to whole") << 12.004 << "12";
    QTest::newRow("negative grouped") << -1500.0 << "-1,500";
    // The double nearest to 2.675 is slightly smaller, about 2.67499999999999982, so rounding the
    // binary value would give 2.67. The expected 2.68 needs rounding that starts from the decimal
    // digits as written. The same goes for 1.005, stored as about 1.00499999999999989.
    QTest::newRow("decimal half, binary below") << 2.675 << "2.68";
    QTest::newRow("decimal half, negative") << -2.675 << "-2.68";
    QTest::newRow("decimal half 1.005") << 1.005 << "1.01";
    // Rounding has to come before grouping: 999.995 becomes 1000.00, which needs a separator that
    // 999 does not.
    QTest::newRow("carry into whole part") << 999.995 << "1,000";
    QTest::newRow("carry adds a digit") << 99999.999 << "100,000";
    QTest::newRow("below a half hundredth") << 0.004 << "0";
    // The sign has to be decided after rounding, or this would read -0.
    QTest::newRow("no minus zero") << -0.004 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("three digits no separator") << 999.0 << "999";
    QTest::newRow("four digits") << 1234.5 << "1,234.5";
    // This smallest positive double and the next value, 1e21, are usually written with an
    // exponent. The amount never shows one: the first rounds to 0, the second is written out with
    // its 21 zeros in seven groups.
    QTest::newRow("tiny") << 5e-324 << "0";
    QTest::newRow("large") << 1e21 << "1,000,000,000,000,000,000,000";
    // NaN and infinity have no digits to round or group, so they need texts of their own. Infinity
    // keeps its sign.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << "-∞";
  }
  void amount() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatAmount(value), expected);
    QCOMPARE(Format().amount(value), expected);
  }

  // The sign follows the written amount, so a sign or a colour chosen by it never marks a zero.
  void shownSign_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("sign");
    QTest::newRow("negative") << -1500.0 << -1;
    QTest::newRow("a cent below zero") << -0.01 << -1;
    // Halves round away from zero, so -0.005 is written as -0.01 and counts as negative, while
    // -0.004 is written as 0 and has no sign. The limit here must stay the same as the rounding
    // limit of formatAmount.
    QTest::newRow("a half cent below zero") << -0.005 << -1;
    QTest::newRow("rounds to zero from below") << -0.004 << 0;
    QTest::newRow("tiny below zero") << -1e-9 << 0;
    QTest::newRow("negative zero") << -0.0 << 0;
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("rounds to zero from above") << 0.004 << 0;
    QTest::newRow("positive") << 0.005 << 1;
    // NaN is neither above nor below zero in any comparison, so it gets no sign.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << -1;
  }
  void shownSign() {
    QFETCH(double, value);
    QFETCH(int, sign);
    // The leading :: is needed: inside the class the bare name finds this test slot, which takes
    // no arguments.
    QCOMPARE(::shownSign(value), sign);
  }

  void money_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("SSP") << "SSP" << 1234567.891 << "SSP 1,234,567.89";
    QTest::newRow("USD whole") << "USD" << 1000.0 << "USD 1,000";
    QTest::newRow("half") << "SSP" << 0.5 << "SSP 0.5";
    // The code is written as given, without a change to upper case.
    QTest::newRow("code unchanged") << "usd" << 2.10 << "usd 2.1";
    // The blank after the code stays even when the code is empty.
    QTest::newRow("empty code") << "" << 3.0 << " 3";
  }
  void money() {
    QFETCH(QString, currency);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatMoney(currency, value), expected);
    QCOMPARE(Format().money(currency, value), expected);
  }

  // Instants given in UTC; what each zone shows.
  void dates_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("dateUtc");
    QTest::addColumn<QString>("dateTimeUtc");
    QTest::addColumn<QString>("dateJuba");
    QTest::addColumn<QString>("dateTimeJuba");
    // Qt::UTC fixes the instant whatever zone the test runs in, so the formatter has to do the
    // conversion to local time itself.
    auto utc = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); };
    QTest::newRow("afternoon") << utc(2025, 1, 5, 15, 7) << "Jan 5, 2025"
                               << "Jan 5, 2025 • 3:07 PM"
                               << "Jan 5, 2025"
                               << "Jan 5, 2025 • 5:07 PM";
    // 23:30 UTC is 1:30 on the next day in Juba. A formatter that took the date before converting
    // would show the wrong day beside the right time.
    QTest::newRow("late in the day: next day east of UTC") << utc(2025, 1, 5, 23, 30) << "Jan 5, 2025"
                                                           << "Jan 5, 2025 • 11:30 PM"
                                                           << "Jan 6, 2025"
                                                           << "Jan 6, 2025 • 1:30 AM";
    // The twelve-hour clock writes hour 0 as 12 AM, and hour 12 as 12 PM in the noon row below.
    QTest::newRow("midnight UTC") << utc(2025, 12, 31, 0, 0) << "Dec 31, 2025"
                                  << "Dec 31, 2025 • 12:00 AM"
                                  << "Dec 31, 2025"
                                  << "Dec 31, 2025 • 2:00 AM";
    QTest::newRow("noon Juba") << utc(2025, 5, 9, 10, 0) << "May 9, 2025"
                               << "May 9, 2025 • 10:00 AM"
                               << "May 9, 2025"
                               << "May 9, 2025 • 12:00 PM";
    // 22:00 plus two hours is exactly midnight, which already belongs to August 15.
    QTest::newRow("midnight Juba") << utc(2025, 8, 14, 22, 0) << "Aug 14, 2025"
                                   << "Aug 14, 2025 • 10:00 PM"
                                   << "Aug 15, 2025"
                                   << "Aug 15, 2025 • 12:00 AM";
  }
  void dates() {
    QFETCH(QDateTime, when);
    QFETCH(QString, dateUtc);
    QFETCH(QString, dateTimeUtc);
    QFETCH(QString, dateJuba);
    QFETCH(QString, dateTimeJuba);
    QCOMPARE(formatDate(when), inJuba() ? dateJuba : dateUtc);
    QCOMPARE(formatDateTime(when), inJuba() ? dateTimeJuba : dateTimeUtc);
    // Format takes a QVariant, the form in which QML values arrive.
    QCOMPARE(Format().dateTime(QVariant(when)), inJuba() ? dateTimeJuba : dateTimeUtc);
  }

  // A local wall-clock time reads the same in every zone.
  void localTime_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("3:07 PM") << QTime(15, 7) << "Jan 5, 2025 • 3:07 PM";
    QTest::newRow("midnight") << QTime(0, 0) << "Jan 5, 2025 • 12:00 AM";
    QTest::newRow("noon") << QTime(12, 0) << "Jan 5, 2025 • 12:00 PM";
    // Minutes are padded to two digits and hours are not: 9:01, neither 9:1 nor 09:01.
    QTest::newRow("one minute past") << QTime(9, 1) << "Jan 5, 2025 • 9:01 AM";
  }
  void localTime() {
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    const QDateTime local(QDate(2025, 1, 5), time, Qt::LocalTime);
    QCOMPARE(formatDate(local), QStringLiteral("Jan 5, 2025"));
    QCOMPARE(formatDateTime(local), expected);
  }

  // Each way of having no date gives the same dash. An optional can be empty, or it can hold an
  // invalid QDateTime, so both have to be checked. From QML, undefined arrives as an invalid
  // QVariant and null as one that holds a nullptr.
  void noDate() {
    const QString dash = QStringLiteral("—");
    QCOMPARE(formatDate(std::nullopt), dash);
    QCOMPARE(formatDateTime(std::nullopt), dash);
    QCOMPARE(formatDate(QDateTime()), dash);
    Format f;
    QCOMPARE(f.date(QVariant()), dash);
    QCOMPARE(f.dateTime(QVariant::fromValue(nullptr)), dash);
    QCOMPARE(f.date(QStringLiteral("2025-01-05")), dash);  // text is not a date-time
  }

  // Views reach the same texts through the Format singleton.
  void fromQml() {
    QQmlEngine engine;
    // Lets the engine look for the Kelda.Core module among the compiled-in resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent c(&engine);
    // JavaScript counts months from 0, so Date.UTC(2025, 0, 5, 23, 30) is January 5 at 23:30 UTC,
    // an instant that falls on January 6 in Juba.
    c.setData(R"(import QtQml
import Kelda.Core
QtObject {
  property string money: Format.money("SSP", 1234.5)
  property string none: Format.dateTime(undefined)
  property string day: Format.date(new Date(Date.UTC(2025, 0, 5, 23, 30)))
  property string payId: Format.payId("1234567")
  property string rate: Format.rate(5)
})",
              QUrl());
    // create() hands the object to the caller and returns null on failure, when errorString()
    // tells why. Declared after the engine, the object is also destroyed before it.
    std::unique_ptr<QObject> o(c.create());
    QVERIFY2(o, qPrintable(c.errorString()));
    QCOMPARE(o->property("money").toString(), QStringLiteral("SSP 1,234.5"));
    QCOMPARE(o->property("none").toString(), QStringLiteral("—"));
    QCOMPARE(o->property("day").toString(), inJuba() ? QStringLiteral("Jan 6, 2025") : QStringLiteral("Jan 5, 2025"));
    QCOMPARE(o->property("payId").toString(), QStringLiteral("123 4567"));
    QCOMPARE(o->property("rate").toString(), QStringLiteral("5.0"));
  }

  // Blanks are ignored while checking for exactly seven digits. If the check holds, the digits are
  // written as three and four; otherwise the input comes back untouched, with its own blanks, as
  // "12 3456" shows.
  void payId_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("seven digits") << "1234567"
                                  << "123 4567";
    QTest::newRow("blanks among them") << " 12 34 5 67 "
                                       << "123 4567";
    QTest::newRow("already formatted") << "123 4567"
                                       << "123 4567";
    QTest::newRow("six digits") << "123456"
                                << "123456";
    QTest::newRow("eight digits") << "12345678"
                                  << "12345678";
    QTest::newRow("six digits, blanks kept") << "12 3456"
                                             << "12 3456";
    QTest::newRow("letter") << "123456a"
                            << "123456a";
    QTest::newRow("hyphen") << "123-4567"
                            << "123-4567";
    // Arabic-Indic digits: QChar::isDigit is true for them, so the check has to be for 0 to 9
    // only.
    QTest::newRow("other digits") << "١٢٣٤٥٦٧"
                                  << "١٢٣٤٥٦٧";
    QTest::newRow("empty") << ""
                           << "";
  }
  void payId() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(formatPayId(input), expected);
    QCOMPARE(Format().payId(input), expected);
  }
};

// A core application is enough, since the QML object above is not a visual one.
QTEST_GUILESS_MAIN(TestFormatters)
#include "tst_formatters.moc"
