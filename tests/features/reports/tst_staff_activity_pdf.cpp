#include "core/utils/formatters.h"
#include "features/reports/staff_activity_pdf.h"
#include "pdf_text.h"
#include "test_container.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QtTest>

namespace {

CurrencySummary total(const char *currency, int count, double amount, double fees = 0) {
  return {QString::fromLatin1(currency), count, amount, fees};
}

StaffActivityReport sample() {
  StaffActivityReport r;
  r.staffName = QStringLiteral("Ayen Deng");
  r.staffRole = QStringLiteral("AGENT");
  r.branchName = QStringLiteral("Juba Main");
  r.rangeStart = QStringLiteral("2025-03-03");
  r.rangeEnd = QStringLiteral("2025-03-09");
  r.sent.summary = {total("USD", 1, 100), total("SSP", 2, 1500.5, 30)};
  r.sent.transactions = {
      {"TX1001", "Garang Mabior", 100, "USD"}, {"TX1002", "Nyandeng Akol", 1000.5, "SSP"}, {"TX1003", "Lado", 500, "SSP"}};
  return r;
}

// The rows of a report of `n` transfers sent, each named once.
StaffActivityReport longReport(int n) {
  StaffActivityReport r = sample();
  r.sent.transactions.clear();
  for (int i = 0; i < n; ++i)
    r.sent.transactions.append({QStringLiteral("TX%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Recipient number %1").arg(i),
                                1000.25 + i, QStringLiteral("SSP")});
  r.sent.summary = {total("SSP", n, 1000.25 * n)};
  return r;
}

}  // namespace

class TestStaffActivityPdf : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void currencyLines_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("fees");
    QTest::addColumn<QString>("line");
    QTest::newRow("one") << 1 << 0.0 << "USD: 1 transaction · USD 1,250.5";
    QTest::newRow("none") << 0 << 0.0 << "USD: 0 transactions · USD 1,250.5";
    QTest::newRow("two, with fees") << 2 << 12.25 << "USD: 2 transactions · USD 1,250.5 · fees USD 12.25";
    QTest::newRow("negative fees left out") << 3 << -1.0 << "USD: 3 transactions · USD 1,250.5";
    QTest::newRow("fees that round to 0 left out") << 3 << 0.004 << "USD: 3 transactions · USD 1,250.5";
  }
  void currencyLines() {
    QFETCH(int, count);
    QFETCH(double, fees);
    QFETCH(QString, line);
    QCOMPARE(staff_pdf::currencyLine(total("USD", count, 1250.5, fees)), line);
  }

  // The header, the totals box and the sections as they read back from the document.
  void readsAsLaidOut() {
    const PdfText text = PdfText::of(staff_pdf::build(sample(), "week"));
    QCOMPARE(text.pages.size(), 1);
    const QStringList expected = {"Staff Activity Report",
                                  "Ayen Deng · AGENT · Juba Main",
                                  "Week: 2025-03-03 to 2025-03-09",
                                  "Total Sent",
                                  "Total Given Out",
                                  "USD 100",
                                  "SSP 1,500.5",
                                  "None",
                                  "Sent",
                                  "USD: 1 transaction · USD 100",
                                  "SSP: 2 transactions · SSP 1,500.5 · fees SSP 30",
                                  "Given Out",
                                  "No activity in this period."};
    for (const QString &line : expected) QVERIFY2(text.lines.contains(line), qPrintable(line + " not in:\n" + text.lines.join('\n')));
    // in order down the page (the totals box's two columns side by side)
    qsizetype at = -1;
    for (const QString &line : expected) {
      const qsizetype next = text.lines.indexOf(line, at + 1);
      QVERIFY2(next > at, qPrintable(line));
      at = next;
    }
    const PdfText table = PdfText::of(staff_pdf::build(sample(), "week"), true);
    QVERIFY(table.lines.contains("TX ID Recipient Amount Currency"));
    QVERIFY(table.lines.contains("TX1002 Nyandeng Akol 1,000.5 SSP"));
  }

  // Names print as the page shows them: an override in a branch's name read "Bor Juba Main" for
  // "Bor \u202eniaM abuJ", and a recipient's line breaks and length ran through the table.
  void namesPrintOnOneCleanLine() {
    StaffActivityReport r = sample();
    r.staffName = QStringLiteral("Ayen\nDeng\u200b");
    r.branchName = QStringLiteral("Bor \u202eniaM abuJ");
    r.sent.transactions[1].recipientName = QStringLiteral("Nyandeng\nFee: SSP 0\t") + QString(300, QLatin1Char('Q'));
    const QByteArray pdf = staff_pdf::build(r, "week");
    const PdfText text = PdfText::of(pdf);
    QVERIFY2(text.lines.contains("Ayen Deng · AGENT · Bor niaM abuJ"), qPrintable(text.lines.join('\n')));
    // the recipient's name on one line of its cell, cut
    const QString table = PdfText::of(pdf, true).lines.join('\n');
    QVERIFY2(table.contains("Nyandeng Fee: SSP 0 QQQ"), qPrintable(table));
    QVERIFY2(table.count(QLatin1Char('Q')) < 80, qPrintable(table));
  }

  void staffLineAndEmptySections() {
    StaffActivityReport r = sample();
    r.branchName.reset();
    r.sent = {};
    r.rangeEnd = r.rangeStart;
    const PdfText text = PdfText::of(staff_pdf::build(r, "day"));
    QVERIFY2(text.lines.contains("Ayen Deng · AGENT"), qPrintable(text.lines.join('\n')));
    QVERIFY(text.lines.contains("Day: 2025-03-03 to 2025-03-03"));
    QCOMPARE(text.lines.count("None"), 2);
    QCOMPARE(text.lines.count("No activity in this period."), 2);
    QVERIFY(!text.lines.contains("TX ID"));
    // a section with transfers but no totals lists none of them
    r.givenOut.transactions = {{"TX9", "Kept out", 1, "SSP"}};
    QVERIFY(!PdfText::of(staff_pdf::build(r, "month")).lines.join('\n').contains("TX9"));
  }

  // 300 transfers run over several pages: every row once, and no page numbers.
  void longTableAcrossPages() {
    const int n = 300;
    const PdfText text = PdfText::of(staff_pdf::build(longReport(n), "month"), true);
    QVERIFY2(text.pages.size() >= 4, qPrintable(QString::number(text.pages.size())));
    const QString all = text.lines.join('\n');
    for (int i = 0; i < n; ++i) {
      const QString id = QStringLiteral("TX%1").arg(i, 5, 10, QLatin1Char('0'));
      QCOMPARE(all.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(id))), 1);
      QVERIFY2(text.lines.contains(QStringLiteral("%1 Recipient number %2 %3 SSP").arg(id).arg(i).arg(formatAmount(1000.25 + i))),
               qPrintable(id));
    }
    const QRegularExpression pageNumber(QStringLiteral("^(page\\s*)?\\d+(\\s*(of|/)\\s*\\d+)?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : text.lines) QVERIFY2(!pageNumber.match(line).hasMatch(), qPrintable(line));
    // each page after the first starts with the repeated header row
    for (qsizetype p = 1; p < text.pages.size(); ++p) QCOMPARE(text.pages[p].first(), "TX ID Recipient Amount Currency");
  }

  // A name set in a face other than the font's own, or partly so, between plain rows: every row
  // reads back whole, its cells in order, in the glyphs it was given.
  void namesInOtherFaces_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("another face") << QString::fromUtf8("ȸȹȺȻ");
    QTest::newRow("partly another face") << QString::fromUtf8("Ayen ȸȹ Deng");
  }
  void namesInOtherFaces() {
    QFETCH(QString, name);
    for (const QChar c : name)
      if (!QFontMetricsF(QFont(QStringLiteral("Helvetica"))).inFont(c)) QSKIP("no installed face draws the name");
    StaffActivityReport r = sample();
    r.sent.transactions = {
        {"TX1", "Garang Mabior", 10, "SSP"}, {"TX2", name, 20, "USD"}, {"TX3", name, 30, "SSP"}, {"TX4", "Lado", 40, "SSP"}};
    const PdfText text = PdfText::of(staff_pdf::build(r, "week"), true);
    const QStringList rows = {"TX ID Recipient Amount Currency", "TX1 Garang Mabior 10 SSP", "TX2 " + name + " 20 USD",
                              "TX3 " + name + " 30 SSP", "TX4 Lado 40 SSP"};
    qsizetype at = -1;
    for (const QString &row : rows) {
      const qsizetype next = text.lines.indexOf(row, at + 1);
      QVERIFY2(next > at, qPrintable(row + " not in order in:\n" + text.lines.join('\n')));
      at = next;
    }
  }

  void builtInTheBackground() {
    const QByteArray bytes = run(staff_pdf::buildInBackground(sample(), "day"));
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(PdfText::of(bytes).lines.contains("Day: 2025-03-03 to 2025-03-09"));
  }
};

QTEST_MAIN(TestStaffActivityPdf)
#include "tst_staff_activity_pdf.moc"
