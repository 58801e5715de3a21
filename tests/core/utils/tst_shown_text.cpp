#include "shown_text.h"

#include <QtTest>

namespace {

const QChar fsi(0x2068);
const QChar pdi(0x2069);
QString isolated(const QString &s) { return fsi + s + pdi; }
QString u(char16_t c) { return QString(QChar(c)); }

}  // namespace

class TestShownText : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Each hostile name shows as one line of what it says and no more.
  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Nile Bus Co."
                           << "Nile Bus Co.";
    QTest::newRow("a Pay ID of its own stays text") << "Nile Bus — 482 1730"
                                                    << "Nile Bus — 482 1730";
    QTest::newRow("line breaks and tabs") << "Nile\nBus\r\n\tCo."
                                          << "Nile Bus Co.";
    QTest::newRow("a fee and total of its own") << "Ann\nFee: SSP 0\nTotal Amount: SSP 10"
                                                << "Ann Fee: SSP 0 Total Amount: SSP 10";
    QTest::newRow("runs of blanks") << "Nile          Bus   "
                                    << "Nile Bus";
    QTest::newRow("other blanks") << QStringLiteral("Nile\u00a0\u2003\u3000Bus") << "Nile Bus";
    QTest::newRow("line and paragraph separators") << QStringLiteral("Nile\u2028Bus\u2029Co") << "Nile Bus Co";
    QTest::newRow("C0 and C1 controls") << QStringLiteral("Ni\x01le\x7f\u0085Bus\x1b[2J") << "Ni le Bus [2J";
    QTest::newRow("zero-width characters show as a gap") << QStringLiteral("Sh\u200bop\u200c\u200d\u2060\ufeffA") << "Sh op A";
    QTest::newRow("an override reversing the Pay ID") << QStringLiteral("Nile Bus \u202e0371 284\u202c") << "Nile Bus 0371 284";
    QTest::newRow("embeddings, isolates and marks")
        << QStringLiteral("\u202aA\u202bB\u202dC\u2066D\u2067E\u2069F\u200eG\u200fH\u061cI") << "A B C D E F G H I";
    QTest::newRow("right-to-left letters are isolated") << QStringLiteral("שלום Shop") << isolated(QStringLiteral("שלום Shop"));
    QTest::newRow("an Arabic name with its own isolate")
        << QStringLiteral("\u2067متجر\u2069 — 482 1730") << isolated(QStringLiteral("متجر — 482 1730"));
    QTest::newRow("stacked marks are cut to four")
        << QStringLiteral("Z\u0301\u0302\u0303\u0304\u0305\u0306\u0307a") << QStringLiteral("Z\u0301\u0302\u0303\u0304a");
    QTest::newRow("letters beyond the basic plane are kept") << QStringLiteral("Shop 🚌 \U0001D400") << QStringLiteral("Shop 🚌 \U0001D400");
    QTest::newRow("only hidden characters") << QStringLiteral("\n\u200b\t ") << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("long, cut with an ellipsis") << QString(200, QLatin1Char('x')) << QString(79, QLatin1Char('x')) + u(0x2026);
    QTest::newRow("a blank is not spent before the cut")
        << QString(79, QLatin1Char('x')) + "\n\n y" << QString(79, QLatin1Char('x')) + u(0x2026);
    QTest::newRow("exactly the bound") << QString(80, QLatin1Char('x')) << QString(80, QLatin1Char('x'));
    QTest::newRow("a pair is never cut in half")
        << QString(79, QLatin1Char('x')) + QStringLiteral("🚌🚌") << QString(79, QLatin1Char('x')) + u(0x2026);
    QTest::newRow("a megabyte of zero-width characters before the name") << QString(1 << 20, QChar(0x200b)) + "Shop" << u(0x2026);
  }
  void names() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(shownName(name), shown);
    QString plain = shown;
    plain.remove(fsi).remove(pdi);
    QCOMPARE(plainName(name), plain);
  }

  void boundedTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short, line breaks kept") << "a\nb"
                                             << "a\nb";
    QTest::newRow("exactly the bound") << QString(4000, QLatin1Char('n')) << QString(4000, QLatin1Char('n'));
    QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('n')) << QString(4000, QLatin1Char('n')) + u(0x2026);
    QTest::newRow("a pair at the cut") << QString(3999, QLatin1Char('n')) + QStringLiteral("🚌")
                                       << QString(3999, QLatin1Char('n')) + u(0x2026);
  }
  void boundedTexts() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(boundedText(text), shown);
  }
};

QTEST_GUILESS_MAIN(TestShownText)
#include "tst_shown_text.moc"
