/*
 * Tests the amount helpers in both directions: text typed by a user to a double, and a double back
 * to text. Each check is a pair of slots: Qt Test calls the one ending in _data to fill a table,
 * then calls its partner once per row, and QFETCH reads the columns by name. The rows share no
 * state, so they can be added or reordered freely. Several texts stand in both the parse and the
 * tooLarge table, so a change in what parses has to be checked against both.
 */
#include "core/utils/amounts.h"

#include <QtTest>

#include <cmath>

// addColumn and QFETCH pass values through Qt's meta-type system, so the optional is declared to
// it here, at global scope, before a column uses it.
Q_DECLARE_METATYPE(std::optional<double>)

class TestAmounts : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    // A row value must have exactly the column's type, which a bare std::nullopt does not.
    const std::optional<double> none;
    QTest::newRow("plain") << "150" << std::optional(150.0);
    QTest::newRow("trimmed") << " 12.5 " << std::optional(12.5);
    QTest::newRow("negative") << "-5" << std::optional(-5.0);
    QTest::newRow("plus") << "+2" << std::optional(2.0);
    QTest::newRow("exponent") << "1e3" << std::optional(1000.0);
    QTest::newRow("leading point") << ".5" << std::optional(0.5);
    QTest::newRow("trailing point") << "5." << std::optional(5.0);
    QTest::newRow("zero") << "0" << std::optional(0.0);
    // what a double holds as written, and what it does not
    QTest::newRow("fifteen digits with cents") << "1234567890123.45" << std::optional(1234567890123.45);
    QTest::newRow("the largest whole number held") << "9007199254740992" << std::optional(9007199254740992.0);
    // Above 2^53 neighbouring doubles are 2 apart, so this text would turn into 9007199254740992.
    // It is refused instead of being changed silently.
    QTest::newRow("one more is not held") << "9007199254740993" << none;
    QTest::newRow("twenty digits") << "12345678901234567890" << none;
    QTest::newRow("long integer") << "123456789012345678901234" << none;
    // Doubles of this size are 1/64 apart. The nearest one ends in .671875, which still rounds to
    // .67, so the cents survive. In the next row doubles are 2 apart and the cents are lost.
    QTest::newRow("seventeen digits that read back") << "123456789012345.67" << std::optional(123456789012345.67);
    QTest::newRow("cents past what is held") << "12345678901234567.89" << none;
    QTest::newRow("trailing zeros") << "150.500" << std::optional(150.5);
    QTest::newRow("leading zeros") << "007.5" << std::optional(7.5);
    QTest::newRow("a tenth") << "0.1" << std::optional(0.1);
    // No double equals 1e23 exactly, yet the text is accepted: the condition is that the written
    // digits come back, not that the value is exact.
    QTest::newRow("a large exponent") << "1e23" << std::optional(1e23);
    QTest::newRow("a large exponent with more digits than held") << "1.2345678901234567891e23" << none;
    // Lies below the smallest positive double, about 4.9e-324, and would become 0.
    QTest::newRow("too small to hold") << "1e-400" << none;
    // -0.0 equals 0.0 under ==, so this row asks only that the text is accepted, whatever sign the
    // zero carries.
    QTest::newRow("minus zero") << "-0" << std::optional(-0.0);
    QTest::newRow("thousands separator") << "1,000" << none;
    QTest::newRow("decimal comma") << "2,5" << none;
    QTest::newRow("inner blank") << "1 000" << none;
    // strtod accepts nan, inf and infinity in either case and reads 0x10 as 16. An amount has to
    // be finite and decimal, so these forms stay out.
    QTest::newRow("nan") << "nan" << none;
    QTest::newRow("NaN") << "NaN" << none;
    QTest::newRow("inf") << "inf" << none;
    QTest::newRow("Infinity") << "-Infinity" << none;
    QTest::newRow("overflow") << "1e400" << none;
    QTest::newRow("hex") << "0x10" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blank") << "   " << none;
    QTest::newRow("word") << "ten" << none;
    QTest::newRow("two points") << "1.2.3" << none;
    QTest::newRow("currency") << "SSP 5" << none;
    QTest::newRow("lone sign") << "-" << none;
    QTest::newRow("lone point") << "." << none;
  }
  void parse() {
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    // Optionals are compared with plain ==, without the tolerance QCOMPARE allows for bare
    // doubles.
    QCOMPARE(parseDecimal(text), expected);
  }

  // An amount refused for its size says so; one refused for anything else leaves the page's own message.
  void tooLarge_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("twenty digits") << "12345678901234567890" << true;
    QTest::newRow("one more than held") << "9007199254740993" << true;
    QTest::newRow("cents past what is held") << "12345678901234567.89" << true;
    QTest::newRow("overflow") << "1e400" << true;
    // refused as negative, with the page's own message
    QTest::newRow("negative overflow") << " -1e400 " << false;
    QTest::newRow("negative twenty digits") << "-99999999999999999999" << false;
    // Has more digits than a double holds, but the value is about a tenth. The number of digits
    // alone must not bring up the size message.
    QTest::newRow("too many decimals") << "0.10000000000000000000001" << false;
    QTest::newRow("too small to hold") << "1e-400" << false;
    // An accepted amount gives no message either, so an empty result does not mean that the text
    // was refused for another reason.
    QTest::newRow("held") << "9007199254740992" << false;
    QTest::newRow("plain") << "150" << false;
    QTest::newRow("thousands separator") << "1,000" << false;
    QTest::newRow("word") << "ten" << false;
    QTest::newRow("empty") << "" << false;
  }
  void tooLarge() {
    QFETCH(QString, text);
    QFETCH(bool, tooLarge);
    QCOMPARE(tooLargeAmount(text), tooLarge ? std::optional(QStringLiteral("The amount is too large")) : std::nullopt);
  }

  void rate_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole gets .0") << 5.0 << "5.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    // printf would write this value with a minus sign; a rate of nothing has to read 0.0.
    QTest::newRow("negative zero") << -0.0 << "0.0";
    QTest::newRow("half") << 2.5 << "2.5";
    QTest::newRow("shortest form") << 0.1 << "0.1";
    QTest::newRow("many decimals kept") << 1.125 << "1.125";
    QTest::newRow("hundred") << 100.0 << "100.0";
    QTest::newRow("no exponent") << 1e-7 << "0.0000001";
  }
  void rate() {
    QFETCH(double, rate);
    QFETCH(QString, expected);
    QCOMPARE(formatRate(rate), expected);
  }

  // Halves go away from zero, as with std::round: 1500.5 gives 1501 and -1500.5 gives -1501.
  void whole_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half goes up") << 1500.5 << "1501";
    QTest::newRow("below half") << 1500.49 << "1500";
    QTest::newRow("no grouping") << 1234567.0 << "1234567";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative half goes away from zero") << -2.5 << "-3";
    QTest::newRow("negative half of a large amount") << -1500.5 << "-1501";
    QTest::newRow("negative below half") << -1500.49 << "-1500";
    QTest::newRow("minus a half is minus one") << -0.5 << "-1";
    QTest::newRow("small negative is zero") << -0.2 << "0";
  }
  void whole() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(formatWhole(amount), expected);
  }

  // Halves go toward positive infinity. Of the values found in both tables only -1500.5 and -0.5
  // differ: -1500 and 0 here, -1501 and -1 from formatWhole.
  void wholeHalvesUp_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half goes up") << 1500.5 << "1501";
    QTest::newRow("below half") << 1500.49 << "1500";
    // The largest double below one half. Adding 0.5 to it rounds to 1.0, so floor(x + 0.5) would
    // give 1.
    QTest::newRow("just below half") << 0.49999999999999994 << "0";
    QTest::newRow("no grouping") << 1234567.0 << "1234567";
    QTest::newRow("negative half goes up too") << -1500.5 << "-1500";
    QTest::newRow("negative above half goes down") << -1500.51 << "-1501";
    QTest::newRow("minus a half is zero") << -0.5 << "0";
    QTest::newRow("not a number") << std::nan("") << "0";
  }
  void wholeHalvesUp() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(formatWholeHalvesUp(amount), expected);
  }
};

QTEST_GUILESS_MAIN(TestAmounts)
#include "tst_amounts.moc"
