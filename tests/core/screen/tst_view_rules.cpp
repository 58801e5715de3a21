/*
 * Checks the display rules that screens share: the phase of an async view, the colour and text of
 * a status, the initial of a name, a logo's address, the limits of a date picker and the filter of
 * a drop-down. Most tests come in pairs, where a _data slot fills a table and Qt Test runs the
 * matching slot once per row, with QFETCH taking each column by name and type. The rules are
 * called without an object, except for the logo address and one of the colour lookups. The logo
 * address needs a container, because it starts with the API's base address.
 */
#include "core/screen/view_rules.h"
#include "core/widgets/tx_status_colors.h"
#include "test_container.h"

#include <QtTest>

class TestViewRules : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void asyncViewPrecedence_data() {
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("hasError");
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<QString>("phase");
    // Loading outranks error, and error outranks data: with all three flags set the phase is still
    // "loading".
    QTest::newRow("loading with error and data") << true << true << true << "loading";
    QTest::newRow("loading with error") << true << true << false << "loading";
    QTest::newRow("error and data") << false << true << true << "error";
    QTest::newRow("error alone") << false << true << false << "error";
    QTest::newRow("data") << false << false << true << "data";
    QTest::newRow("nothing") << false << false << false << "empty";
  }
  void asyncViewPrecedence() {
    QFETCH(bool, loading);
    QFETCH(bool, hasError);
    QFETCH(bool, hasData);
    QFETCH(QString, phase);
    QCOMPARE(ViewRules::asyncPhaseOf(loading, hasError, hasData), phase);
  }

  void statusColourAndText_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    // QColor ignores the alpha byte of such a number and makes the colour opaque, so amber is red
    // 245, green 158, blue 11.
    const QColor amber(0xFFF59E0B), green(0xFF22C55E), red(0xFFEF4444), grey(0xFF9E9E9E);
    QTest::newRow("pending") << "PENDING" << amber << "PENDING";
    QTest::newRow("sent reads as pending") << "SENT" << amber << "PENDING";
    QTest::newRow("sent lower case") << "sent" << amber << "PENDING";
    QTest::newRow("received") << "RECEIVED" << green << "RECEIVED";
    // Case is ignored when matching, but the text is passed on as it came; only SENT, in either
    // case, is rewritten, to PENDING.
    QTest::newRow("received lower case keeps its case") << "received" << green << "received";
    QTest::newRow("cancelled mixed case") << "Cancelled" << red << "Cancelled";
    QTest::newRow("unknown") << "FAILED" << grey << "FAILED";
    QTest::newRow("empty") << "" << grey << "";
    QTest::newRow("padded is not trimmed") << " SENT" << grey << " SENT";
  }
  void statusColourAndText() {
    QFETCH(QString, status);
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QCOMPARE(TxStatusColors::colorOf(status), colour);
    // Comparing rgba() leaves out QColor's colour spec, which its own == also compares.
    QCOMPARE(TxStatusColors().forStatus(status).rgba(), colour.rgba());
    QCOMPARE(ViewRules::statusChipTextOf(status), text);
  }

  void initialLetter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initial");
    QTest::newRow("lower case") << "acme traders"
                                << "A";
    QTest::newRow("upper case") << "Juba Branch"
                                << "J";
    QTest::newRow("empty") << ""
                           << "?";
    QTest::newRow("digit") << "7 Stars"
                           << "7";
    QTest::newRow("accented") << QString::fromUtf8("élan") << QString::fromUtf8("É");
    // These four bytes are one code point that QString holds as two UTF-16 units; taking just the
    // first unit would leave half a character.
    QTest::newRow("outside the basic plane") << QString::fromUtf8("\xF0\x9F\x98\x80 shop") << QString::fromUtf8("\xF0\x9F\x98\x80");
  }
  void initialLetter() {
    QFETCH(QString, name);
    QFETCH(QString, initial);
    QCOMPARE(ViewRules::initialOfName(name), initial);
  }

  void logoAddress_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("url");
    QTest::newRow("plain") << "acme.png"
                           << "https://api.example.test/uploads/logos/acme.png";
    // The slashes become %2F and the space %20, so the whole name stays a single path segment.
    QTest::newRow("one segment") << "a/../b c.png"
                                 << "https://api.example.test/uploads/logos/a%2F..%2Fb%20c.png";
    QTest::newRow("none") << ""
                          << "";
    // Percent-encoding leaves dots alone, so a bare ".." would still mean the parent folder; it
    // gives an empty address, as no file does.
    QTest::newRow("climbing") << ".."
                              << "";
  }
  void logoAddress() {
    QFETCH(QString, file);
    QFETCH(QString, url);
    TestContainer tc("https://api.example.test");
    ViewRules rules(&tc.container);
    // toEncoded() keeps %20 as it is sent, where the default toString() would show a space.
    QCOMPARE(QString::fromLatin1(rules.logoUrl(file).toEncoded()), url);
  }

  void datePickerBounds_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("selectable");
    QTest::newRow("first day") << QDate(2020, 1, 1) << true;
    QTest::newRow("before the first") << QDate(2019, 12, 31) << false;
    QTest::newRow("today") << QDate(2026, 3, 18) << true;
    QTest::newRow("tomorrow") << QDate(2026, 3, 19) << false;
    QTest::newRow("no day") << QDate() << false;
  }
  void datePickerBounds() {
    QFETCH(QDate, day);
    QFETCH(bool, selectable);
    // Both bounds are themselves selectable. The last day is passed in, so the rows don't depend
    // on the clock.
    QCOMPARE(ViewRules::dateSelectableIn(day, QDate(2020, 1, 1), QDate(2026, 3, 18)), selectable);
  }

  void datePickerStartMonth() {
    const QDate first(2020, 1, 1), last(2026, 3, 18);
    QCOMPARE(ViewRules::startMonthOf(QDate(2024, 7, 9), first, last), QDate(2024, 7, 1));
    // A day outside the range is pulled to the nearer bound and then to the first of its month:
    // 2030-01-01 gives 2026-03-18, hence 2026-03-01. No date at all opens on the last month too.
    QCOMPARE(ViewRules::startMonthOf(QDate(2030, 1, 1), first, last), QDate(2026, 3, 1));
    QCOMPARE(ViewRules::startMonthOf(QDate(2001, 5, 5), first, last), QDate(2020, 1, 1));
    QCOMPARE(ViewRules::startMonthOf(QDate(), first, last), QDate(2026, 3, 1));
  }

  void dropDownFilter() {
    auto entry = [](const char *v, const char *l) { return QVariantMap{{"value", v}, {"label", l}}; };
    const QVariantList all{entry("1", "Juba Central"), entry("2", "Wau Market"), entry("3", "juba north")};
    auto values = [](const QVariantList &l) {
      QStringList out;
      for (const auto &e : l) out << e.toMap().value("value").toString();
      return out;
    };
    QCOMPARE(values(ViewRules::filterEntriesBy(all, "")), QStringList({"1", "2", "3"}));
    // The query is trimmed and case is ignored, so "  JUBA " finds "Juba Central" and "juba
    // north", in their original order.
    QCOMPARE(values(ViewRules::filterEntriesBy(all, "  JUBA ")), QStringList({"1", "3"}));
    QCOMPARE(values(ViewRules::filterEntriesBy(all, "market")), QStringList({"2"}));
    QCOMPARE(values(ViewRules::filterEntriesBy(all, "malakal")), QStringList());
    // An entry that is no map, or a map without a label, is left out and doesn't stop the filter.
    QCOMPARE(values(ViewRules::filterEntriesBy({QVariant(5), QVariantMap{}}, "x")), QStringList());
  }
};

QTEST_GUILESS_MAIN(TestViewRules)
#include "tst_view_rules.moc"
