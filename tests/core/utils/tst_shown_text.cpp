/*
 * Tests how text from outside is made fit to show or print. Names and messages become one line
 * without hidden or direction-changing characters, cut to a bound, while boundedText only limits
 * the length and keeps line breaks. Each slot runs a table of inputs through its function, and the
 * expected texts are put together with the small helpers below. The bounds and the sign of a cut
 * differ between the functions, so the repeated letters in the rows are counted to fit each one.
 */
#include "core/utils/shown_text.h"

#include <QtTest>

namespace {

// First strong isolate and pop directional isolate. Text between them takes its direction from its
// own first strong letter and does not reorder what stands around it.
const QChar fsi(0x2068);
const QChar pdi(0x2069);
QString isolated(const QString &s) { return fsi + s + pdi; }
// Takes one UTF-16 unit, so it serves only for characters up to U+FFFF.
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
    // A run of breaks, tabs and blanks becomes a single blank, and blanks at the ends go.
    QTest::newRow("line breaks and tabs") << "Nile\nBus\r\n\tCo."
                                          << "Nile Bus Co.";
    QTest::newRow("a fee and total of its own") << "Ann\nFee: SSP 0\nTotal Amount: SSP 10"
                                                << "Ann Fee: SSP 0 Total Amount: SSP 10";
    QTest::newRow("runs of blanks") << "Nile          Bus   "
                                    << "Nile Bus";
    QTest::newRow("other blanks") << QStringLiteral("Nile\u00a0\u2003\u3000Bus") << "Nile Bus";
    QTest::newRow("line and paragraph separators") << QStringLiteral("Nile\u2028Bus\u2029Co") << "Nile Bus Co";
    // Only the escape character goes; the "[2J" behind it is ordinary text and stays. The two
    // controls in a row leave one blank.
    QTest::newRow("C0 and C1 controls") << QStringLiteral("Ni\x01le\x7f\u0085Bus\x1b[2J") << "Ni le Bus [2J";
    // A gap instead of nothing, so that the name does not look the same as one without the hidden
    // characters.
    QTest::newRow("zero-width characters show as a gap") << QStringLiteral("Sh\u200bop\u200c\u200d\u2060\ufeffA") << "Sh op A";
    // Under the override "0371 284" would be drawn backwards, as 482 1730. Without it the digits
    // show in the order they were sent.
    QTest::newRow("an override reversing the Pay ID") << QStringLiteral("Nile Bus \u202e0371 284\u202c") << "Nile Bus 0371 284";
    QTest::newRow("embeddings, isolates and marks")
        << QStringLiteral("\u202aA\u202bB\u202dC\u2066D\u2067E\u2069F\u200eG\u200fH\u061cI") << "A B C D E F G H I";
    QTest::newRow("right-to-left letters are isolated") << QStringLiteral("שלום Shop") << isolated(QStringLiteral("שלום Shop"));
    // The isolates that came with the name are dropped before the new pair is put around the
    // whole, so the pair always matches.
    QTest::newRow("an Arabic name with its own isolate")
        << QStringLiteral("\u2067متجر\u2069 — 482 1730") << isolated(QStringLiteral("متجر — 482 1730"));
    QTest::newRow("stacked marks are cut to two")
        << QStringLiteral("Z\u0301\u0302\u0303\u0304\u0305\u0306\u0307a") << QStringLiteral("Z\u0301\u0302a");
    QTest::newRow("four marks reach no other line") << QStringLiteral("Shop\u0301\u0301\u0301\u0301") << QStringLiteral("Shop\u0301\u0301");
    QTest::newRow("enclosing marks count among the marks")
        << QStringLiteral("A\u20dd\u20dd\u20dd\u20ddB") << QStringLiteral("A\u20dd\u20ddB");
    // The reason for allowing two marks: this letter carries both a circumflex and a tilde.
    QTest::newRow("Vietnamese keeps its two marks") << QStringLiteral("Nguye\u0302\u0303n") << QStringLiteral("Nguye\u0302\u0303n");
    // Unicode classes these fillers as letters, and in the next row the Braille blank as a symbol
    // and the joiner as a mark. A test by category alone would let them through, though none of
    // them draws anything.
    QTest::newRow("Hangul fillers draw nothing") << QStringLiteral("Sh\u3164op\u115fA\u1160B\uffa0C") << "Sh op A B C";
    QTest::newRow("the Braille blank and the grapheme joiner") << QStringLiteral("Shop\u2800\u2800A\u034fB") << "Shop A B";
    QTest::newRow("variation selectors outside emoji") << QStringLiteral("Sh\ufe0fop\ufe00 A\U000E0100") << "Sh op A";
    // The selector stays after the cup and inside the keycap sequence, where it is part of the
    // emoji; after a plain letter, as in the row above, it goes.
    QTest::newRow("an emoji keeps its variation selector")
        << QStringLiteral("Shop \u2615\ufe0f 1\ufe0f\u20e3") << QStringLiteral("Shop \u2615\ufe0f 1\ufe0f\u20e3");
    // The filler is itself a left-to-right letter, so the need for isolation has to be judged by
    // the cleaned text.
    QTest::newRow("right-to-left letters after a filler are isolated") << QStringLiteral("\u3164متجر") << isolated(QStringLiteral("متجر"));
    QTest::newRow("letters beyond the basic plane are kept") << QStringLiteral("Shop 🚌 \U0001D400") << QStringLiteral("Shop 🚌 \U0001D400");
    // Something was sent, so something has to show; only a truly empty name, below, stays empty.
    QTest::newRow("only hidden characters show as one mark") << QStringLiteral("\n\u200b\t ") << u(0xfffd);
    QTest::newRow("only zero-width characters") << QStringLiteral("\u200b\u200c\u200d") << u(0xfffd);
    QTest::newRow("only fillers") << QStringLiteral("\u3164\u3164") << u(0xfffd);
    QTest::newRow("empty") << ""
                           << "";
    // The bound of 80 includes the ellipsis: 79 letters and one sign.
    QTest::newRow("long, cut with an ellipsis") << QString(200, QLatin1Char('x')) << QString(79, QLatin1Char('x')) + u(0x2026);
    // The blank for the two line breaks is written only once another character fits behind it, so
    // none is left before the ellipsis.
    QTest::newRow("a blank is not spent before the cut")
        << QString(79, QLatin1Char('x')) + "\n\n y" << QString(79, QLatin1Char('x')) + u(0x2026);
    QTest::newRow("exactly the bound") << QString(80, QLatin1Char('x')) << QString(80, QLatin1Char('x'));
    // The text is over 80 whether counted in UTF-16 units (83) or in characters (81). The cut must
    // not leave one lone half of an emoji in the last place.
    QTest::newRow("a pair is never cut in half")
        << QString(79, QLatin1Char('x')) + QStringLiteral("🚌🚌") << QString(79, QLatin1Char('x')) + u(0x2026);
    // The result holds no "Shop": reading stops long before the end of such a text, and the
    // ellipsis tells that something was left out.
    QTest::newRow("a megabyte of zero-width characters before the name") << QString(1 << 20, QChar(0x200b)) + "Shop" << u(0x2026);
  }
  void names() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(shownName(name), shown);
    // Isolates in the input never survive, so those in the expected text are the added pair.
    // Taking them out gives what plainName must return, and one column serves both functions.
    QString plain = shown;
    plain.remove(fsi).remove(pdi);
    QCOMPARE(plainName(name), plain);
  }

  // On paper: cut with the three dots the printer's text has, never an empty line for a name sent.
  void printedNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("printed");
    QTest::newRow("plain") << "Nile Bus Co."
                           << "Nile Bus Co.";
    // Three dots take three of the 80 places, so 77 letters remain, against 79 with the single
    // ellipsis on screen.
    QTest::newRow("two hundred letters") << QString(200, QLatin1Char('x')) << QString(77, QLatin1Char('x')) + "...";
    QTest::newRow("exactly the bound") << QString(80, QLatin1Char('x')) << QString(80, QLatin1Char('x'));
    QTest::newRow("no isolation on paper") << QStringLiteral("متجر") << QStringLiteral("متجر");
    QTest::newRow("hidden only") << QStringLiteral("\u200b\u3164") << "?";
  }
  void printedNames() {
    QFETCH(QString, name);
    QFETCH(QString, printed);
    QCOMPARE(printedName(name), printed);
  }

  // A server's message shows on one line and is cut; a message of nothing shown is none.
  void messages_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << "Insufficient balance"
                           << "Insufficient balance";
    QTest::newRow("lines made one") << "Insufficient\nbalance\r\n"
                                    << "Insufficient balance";
    // The bound is 300 with the ellipsis: 149 times "x " is 298, then one x and the sign.
    QTest::newRow("twenty thousand lines") << QString("x\n").repeated(20000) << QString("x ").repeated(149) + "x" + u(0x2026);
    QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('m')) << QString(299, QLatin1Char('m')) + u(0x2026);
    // Unlike a name, a message with nothing to show becomes empty and gets no replacement mark.
    QTest::newRow("nothing shown") << QStringLiteral("\u200b\n") << "";
    QTest::newRow("right-to-left stays as sent, bidi controls gone") << QStringLiteral("\u202eرصيد") << QStringLiteral("رصيد");
  }
  void messages() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(shownMessage(text), shown);
  }

  void boundedTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short, line breaks kept") << "a\nb"
                                             << "a\nb";
    QTest::newRow("exactly the bound") << QString(4000, QLatin1Char('n')) << QString(4000, QLatin1Char('n'));
    // Here the ellipsis comes on top of the bound: 4000 letters and one sign, 4001 in all.
    QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('n')) << QString(4000, QLatin1Char('n')) + u(0x2026);
    // 3999 letters and a surrogate pair make 4001 units. A cut at 4000 would split the pair, so it
    // moves back by one.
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
