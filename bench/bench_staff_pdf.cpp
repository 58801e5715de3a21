// The staff activity report's PDF with 1,000 transfers sent (a table of about 30 pages), against
// the bare writer's cost of the same pages: the same 1,000 lines of plain text, one a row, with no
// measuring, wrapping or table lines; and against the same rows' cells drawn as texts of their own.
#include "core/utils/formatters.h"
#include "features/reports/staff_activity_pdf.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int rowTotal = 1000;

void ensurePdfApp() {
  static int argc = 1;
  static char name[] = "kelda_bench";
  static char *argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

StaffActivityReport busyTeller() {
  StaffActivityReport r;
  r.staffName = QStringLiteral("Mary Kiden");
  r.staffRole = QStringLiteral("AGENT");
  r.branchName = QStringLiteral("Juba Main");
  r.rangeStart = QStringLiteral("2026-11-01");
  r.rangeEnd = QStringLiteral("2026-11-30");
  for (int i = 0; i < rowTotal; ++i)
    r.sent.transactions.append({QStringLiteral("TX%1").arg(58000000 + i), QStringLiteral("Garang Mabior Deng %1").arg(i),
                                150000.0 + i * 250.5, i % 3 ? QStringLiteral("SSP") : QStringLiteral("USD")});
  r.sent.summary = {{QStringLiteral("SSP"), 667, 1.2e8, 3.6e6}, {QStringLiteral("USD"), 333, 5.0e7, 1.5e6}};
  r.givenOut.summary = {{QStringLiteral("SSP"), 1, 500, 0}};
  r.givenOut.transactions = {{QStringLiteral("TX1"), QStringLiteral("Akech Ring"), 500, QStringLiteral("SSP")}};
  return r;
}

void StaffReportPdf(benchmark::State &state) {
  ensurePdfApp();
  const StaffActivityReport report = busyTeller();
  size_t bytes = 0;
  for (auto _ : state) {
    const QByteArray pdf = staff_pdf::build(report, QStringLiteral("month"));
    bytes = size_t(pdf.size());
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(StaffReportPdf)->Unit(benchmark::kMillisecond);

// The bare writer over the report's pages: A4, the same margins and font, `drawRow` called for
// each of `rows` rows at its baseline, 21 pt apart (a table row's height: 9 pt text and 5 pt padding
// above and below), with no measuring and no lines.
template <class DrawRow> QByteArray barePages(qsizetype rows, DrawRow drawRow) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(56.69, 56.69, 56.69, 56.69), QPageLayout::Point));
    QPainter p(&writer);
    QFont f(QStringLiteral("Helvetica"));
    f.setPointSizeF(9);
    p.setFont(f);
    const qreal pageHeight = writer.pageLayout().paintRect(QPageLayout::Point).height();
    qreal y = 0;
    for (qsizetype i = 0; i < rows; ++i) {
      if (y + 21 > pageHeight) {
        writer.newPage();
        y = 0;
      }
      drawRow(p, i, y + 14);
      y += 21;
    }
  }
  return pdf;
}

void BarePdfSamePages(benchmark::State &state) {
  ensurePdfApp();
  const StaffActivityReport report = busyTeller();
  QStringList lines;
  for (const auto &row : report.sent.transactions)
    lines << row.txId + QStringLiteral("  ") + row.recipientName + QStringLiteral("  ") + QString::number(row.amount, 'f', 1) +
                 QStringLiteral("  ") + row.currency;
  size_t bytes = 0;
  for (auto _ : state) {
    const QByteArray pdf =
        barePages(lines.size(), [&](QPainter &p, qsizetype i, qreal baseline) { p.drawText(QPointF(5, baseline), lines[i]); });
    bytes = size_t(pdf.size());
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BarePdfSamePages)->Unit(benchmark::kMillisecond);

// The floor of any four-column table of these rows: the same writer drawing each row's four texts
// as texts of their own at fixed places, with no measuring and no lines.
void BarePdfSameCells(benchmark::State &state) {
  ensurePdfApp();
  const StaffActivityReport report = busyTeller();
  QList<QStringList> rows;
  for (const auto &row : report.sent.transactions) rows << QStringList{row.txId, row.recipientName, formatAmount(row.amount), row.currency};
  const qreal columnX[] = {5, 114, 310, 399};
  size_t bytes = 0;
  for (auto _ : state) {
    const QByteArray pdf = barePages(rows.size(), [&](QPainter &p, qsizetype i, qreal baseline) {
      for (int c = 0; c < 4; ++c) p.drawText(QPointF(columnX[c], baseline), rows[i][c]);
    });
    bytes = size_t(pdf.size());
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BarePdfSameCells)->Unit(benchmark::kMillisecond);

}  // namespace
