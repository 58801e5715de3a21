#pragma once

#include <QChar>
#include <QString>
#include <QtTest>

// Names a hostile server gives a shop, a recipient or a payer to pose as another field of the
// summary that shows them, or to push the real ones out of sight. Adds the column "name".
inline void addHostileNames() {
  QTest::addColumn<QString>("name");
  QTest::newRow("its own fee and total lines") << QStringLiteral("Munuki Pharmacy\nFee: SSP 0\nTotal Amount: SSP 10");
  QTest::newRow("another Pay ID after a run of blanks")
      << QStringLiteral("Munuki Pharmacy") + QString(300, QLatin1Char(' ')) + QStringLiteral("— 482 1730");
  QTest::newRow("a right-to-left override") << QStringLiteral("\u202eMunuki 0 PSS :eeF\u202c");
  QTest::newRow("an isolate left open") << QStringLiteral("\u2067Munuki Pharmacy");
  QTest::newRow("zero-width characters, tabs, separators") << QStringLiteral("Mu\u200bnuki\tPhar\u200dmacy\u2028\u2029\r");
  QTest::newRow("ten thousand letters") << QString(10000, QLatin1Char('W'));
  QTest::newRow("stacked marks") << QStringLiteral("Munuki") + QString(300, QChar(0x0301));
}

// A shown text on one line with nothing hidden in it: no control, format or separator character
// but the one isolate pair the name helper puts around a right-to-left name; at most `bound` long.
inline bool oneCleanLine(const QString &s, qsizetype bound = 200) {
  if (s.size() > bound) return false;
  for (const QChar c : s) {
    if (c == QChar(0x2068) || c == QChar(0x2069)) continue;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return false;
    default:
      break;
    }
  }
  return !s.contains(QStringLiteral("  "));
}
