#include "core/api/j.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QString>)

class TestJ : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void str_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");  // "<none>" for nothing
    QTest::newRow("null falls through") << R"({"branchId":null,"branch_id":"b7"})"
                                        << "b7";
    QTest::newRow("first present wins") << R"({"branchId":"a","branch_id":"b"})"
                                        << "a";
    QTest::newRow("integer") << R"({"branchId":12})"
                             << "12";
    // The fraction must survive the trip to text: formatting 5.0 with QString::number would give
    // "5" and fail here.
    QTest::newRow("decimal keeps .0") << R"({"branchId":5.0})"
                                      << "5.0";
    QTest::newRow("decimal") << R"({"branchId":2.5})"
                             << "2.5";
    QTest::newRow("false") << R"({"branchId":false})"
                           << "false";
    QTest::newRow("absent") << R"({"other":"x"})"
                            << "<none>";
    QTest::newRow("all null") << R"({"branchId":null,"branch_id":null})"
                              << "<none>";
    // Empty text ends the search as a found value; only null or an absent key moves on.
    QTest::newRow("empty text is present") << R"({"branchId":""})"
                                           << "";
  }
  void str() {
    QFETCH(QString, json);
    QFETCH(QString, expected);
    // The order of the list is the priority, so branchId is tried before branch_id.
    const auto v = J::str(Json::parse(json.toStdString()), {"branchId", "branch_id"});
    QCOMPARE(v.value_or(QStringLiteral("<none>")), expected);
  }

  void numv_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");  // "int:N", "dec:N" or "<none>"
    QTest::newRow("integer stays integer") << R"({"a":12})"
                                           << "int:12";
    // The prefix carries the type, because arg() prints the double 5.0 as plain "5".
    QTest::newRow("decimal stays decimal") << R"({"a":5.0})"
                                           << "dec:5";
    QTest::newRow("text with blanks") << R"({"a":" 12.50 "})"
                                      << "dec:12.5";
    QTest::newRow("integer text") << R"({"a":"-42"})"
                                  << "int:-42";
    // An exponent makes the number a decimal even when its value is whole.
    QTest::newRow("exponent") << R"({"a":"1e3"})"
                              << "dec:1000";
    // The text is refused as a whole, not read as 1 up to the comma, and the search then goes on
    // to b.
    QTest::newRow("thousands separator tries next") << R"({"a":"1,000","b":7})"
                                                    << "int:7";
    QTest::newRow("bool tries next") << R"({"a":true,"b":"3"})"
                                     << "int:3";
    QTest::newRow("nan is no number") << R"({"a":"nan"})"
                                      << "<none>";
    QTest::newRow("inf is no number") << R"({"a":"inf"})"
                                      << "<none>";
    QTest::newRow("nothing") << R"({"a":"x","b":null})"
                             << "<none>";
  }
  void numv() {
    QFETCH(QString, json);
    QFETCH(QString, expected);
    const auto v = J::numv(Json::parse(json.toStdString()), {"a", "b"});
    QString got = QStringLiteral("<none>");
    // isInt decides which member holds the number: i when it is set, d otherwise.
    if (v) got = v->isInt ? QStringLiteral("int:%1").arg(v->i) : QStringLiteral("dec:%1").arg(v->d);
    QCOMPARE(got, expected);
  }

  void toIntCutsTowardZero() {
    // The parentheses around JNum keep the macro from splitting its arguments at the commas inside
    // the braces. The negative case tells cutting from flooring, which would give -3.
    QCOMPARE((JNum{false, 0, 2.9}).toInt(), 2);
    QCOMPARE((JNum{false, 0, -2.9}).toInt(), -2);
  }

  void boolv_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("true") << R"({"a":true})"
                          << "true";
    QTest::newRow("TRUE text") << R"({"a":"TRUE"})"
                               << "true";
    QTest::newRow("1 text") << R"({"a":"1"})"
                            << "true";
    QTest::newRow("0 text") << R"({"a":"0"})"
                            << "false";
    QTest::newRow("number 2") << R"({"a":2})"
                              << "true";
    QTest::newRow("number 0.0") << R"({"a":0.0})"
                                << "false";
    QTest::newRow("yes tries next") << R"({"a":"yes","b":false})"
                                    << "false";
    // Stricter than numv, which accepts blanks around a number.
    QTest::newRow("leading blank not trimmed") << R"({"a":" true"})"
                                               << "<none>";
    QTest::newRow("nothing") << R"({})"
                             << "<none>";
  }
  void boolv() {
    QFETCH(QString, json);
    QFETCH(QString, expected);
    const auto v = J::boolv(Json::parse(json.toStdString()), {"a", "b"});
    QCOMPARE(v ? (*v ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("<none>"), expected);
  }

  void dateTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // ISO UTC with ms, or "<none>"
    // Text without a zone must not be read as local time, or the result would depend on the
    // machine running the test.
    QTest::newRow("blank and no zone is UTC") << "2024-05-01 10:30:00"
                                              << "2024-05-01T10:30:00.000Z";
    // The offset is subtracted to reach UTC: 10:30 minus 3:00 is 07:30.
    QTest::newRow("positive offset") << "2024-05-01T10:30:00+03:00"
                                     << "2024-05-01T07:30:00.000Z";
    QTest::newRow("negative offset") << "2024-05-01T10:30:00-03:00"
                                     << "2024-05-01T13:30:00.000Z";
    QTest::newRow("offset without colon") << "2024-05-01T10:30:00+0330"
                                          << "2024-05-01T07:00:00.000Z";
    QTest::newRow("milliseconds kept") << "2024-05-01T10:30:00.123Z"
                                       << "2024-05-01T10:30:00.123Z";
    QTest::newRow("lower-case z") << "2024-05-01T10:30:00z"
                                  << "2024-05-01T10:30:00.000Z";
    QTest::newRow("date alone is midnight UTC") << "2024-05-01"
                                                << "2024-05-01T00:00:00.000Z";
    QTest::newRow("compact form") << "20240501T103000"
                                  << "2024-05-01T10:30:00.000Z";
    QTest::newRow("hours only") << "2024-05-01T10"
                                << "2024-05-01T10:00:00.000Z";
    // The digits are a fraction of a second, so 5 means 500 ms, not 5 ms.
    QTest::newRow("comma fraction") << "2024-05-01T10:30:00,5"
                                    << "2024-05-01T10:30:00.500Z";
    QTest::newRow("garbage") << "yesterday"
                             << "<none>";
    QTest::newRow("bad month") << "2024-13-01"
                               << "<none>";
    QTest::newRow("zone on a date alone") << "2024-05-01Z"
                                          << "<none>";
    // Month and day take the last four digits, 05 and 01, which leaves 2024 for the year.
    QTest::newRow("compact date: the year leaves two digits each") << "20240501"
                                                                   << "2024-05-01T00:00:00.000Z";
    QTest::newRow("year takes the digits the rest leaves") << "202405-01"
                                                           << "2024-05-01T00:00:00.000Z";
    QTest::newRow("minutes without seconds") << "2024-05-01T10:30Z"
                                             << "2024-05-01T10:30:00.000Z";
    // Cut, not rounded: .123987 would round to .124.
    QTest::newRow("fraction past milliseconds is dropped") << "2024-05-01T10:30:00.123987Z"
                                                           << "2024-05-01T10:30:00.123Z";
    QTest::newRow("offset hours only") << "2024-05-01T10:30:00-05"
                                       << "2024-05-01T15:30:00.000Z";
    QTest::newRow("offset across midnight") << "2024-05-01T01:00:00+02:00"
                                            << "2024-04-30T23:00:00.000Z";
    // A single closing line break is tolerated, whereas other text after the zone makes the whole
    // value fail, as a later row shows.
    QTest::newRow("closing line break") << "2024-05-01T10:30:00Z\n"
                                        << "2024-05-01T10:30:00.000Z";
    QTest::newRow("half-written minutes") << "2024-05-01T10:3"
                                          << "<none>";
    QTest::newRow("point without fraction") << "2024-05-01T10:30:00.Z"
                                            << "<none>";
    QTest::newRow("offset hours past 23") << "2024-05-01T10:30:00+24:00"
                                          << "<none>";
    QTest::newRow("offset minutes past 59") << "2024-05-01T10:30:00+03:60"
                                            << "<none>";
    QTest::newRow("hour 24") << "2024-05-01T24:00:00Z"
                             << "<none>";
    // The day is checked against the month's real length; a plain 1 to 31 range would let this
    // through.
    QTest::newRow("February 30") << "2024-02-30"
                                 << "<none>";
    QTest::newRow("text after the zone") << "2024-05-01T10:30:00Z later"
                                         << "<none>";
    QTest::newRow("seven-digit year") << "2024050-01-01"
                                      << "<none>";
    // The escapes spell 2024 in digits that QChar::isDigit also accepts, so the reader has to
    // insist on ASCII digits.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0662\u0660\u0662\u0664-05-01") << "<none>";
  }
  void dateTime() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Json j = Json::object();
    // Assigned directly instead of being pasted into JSON source, where the raw line break of one
    // row would be invalid inside a string.
    j["at"] = text.toStdString();
    const auto v = J::dateTime(j, {"at"});
    // Converting to UTC first makes rows with different offsets comparable as instants.
    QCOMPARE(v ? v->toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("<none>"), expected);
  }

  // Unlike numv and boolv, dateTime does not try the next key after a failed conversion. Null
  // under a is passed over, but the unreadable text under b ends the search, so c is reached only
  // when b is left out of the list.
  void dateTimeUsesFirstPresentKeyOnly() {
    const Json j = Json::parse(R"({"a":null,"b":"not a date","c":"2024-05-01T10:30:00Z"})");
    QVERIFY(!J::dateTime(j, {"a", "b", "c"}));
    QVERIFY(J::dateTime(j, {"a", "c"}));
  }

  // An array or a bare string has no keys to look up, and the readers must answer with an empty
  // optional instead of throwing.
  void notAnObjectGivesNothing() {
    QVERIFY(!J::str(Json::array({1, 2}), {"a"}));
    QVERIFY(!J::numv(Json("x"), {"a"}));
  }
};

// Creates a QCoreApplication, so the tests run without a display. The moc include has to follow
// the class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestJ)
#include "tst_j.moc"
