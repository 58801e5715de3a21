#include "staff_activity_pdf.h"

#include "formatters.h"
#include "signal_latch.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <algorithm>
#include <exception>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace staff_pdf {

namespace {

// Points throughout: the writer runs at 72 units to the inch.
constexpr qreal margin = 56.69;  // 2.0 cm
constexpr qreal cellPadding = 5;
constexpr qreal boxPadding = 12;
constexpr qreal columnGap = 20;
const QColor grey(97, 97, 97);
const QColor boxFrame(189, 189, 189);

QFont font(qreal points, bool bold = false) {
  QFont f(QStringLiteral("Helvetica"));
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// Lays content out from the top of the page down, starting a new page when a block does not fit.
class Flow {
public:
  Flow(QPdfWriter &writer, QPainter &painter) : m_writer(writer), m_painter(painter) {
    const QRectF area = writer.pageLayout().paintRect(QPageLayout::Point);
    m_width = area.width();
    m_height = area.height();
  }

  qreal width() const { return m_width; }
  qreal y() const { return m_y; }
  QPainter &painter() { return m_painter; }

  void gap(qreal h) { m_y += h; }
  // Makes room for a block of height `h`; on a fresh page a block taller than the page goes there anyway.
  bool ensure(qreal h) {
    if (m_y + h <= m_height || m_y == 0) return false;
    if (!m_writer.newPage()) throw std::runtime_error("the PDF writer could not start a page");
    m_y = 0;
    return true;
  }

  qreal textHeight(const QFont &f, const QString &text, qreal width, int flags = Qt::TextWordWrap) const {
    const QFontMetricsF fm(f, &m_writer);
    if (text.isEmpty()) return fm.height();
    return std::max(fm.height(), fm.boundingRect(QRectF(0, 0, width, 1e6), flags, text).height());
  }
  qreal textWidth(const QFont &f, const QString &text) const { return QFontMetricsF(f, &m_writer).horizontalAdvance(text); }

  // One wrapped paragraph across the content width.
  void paragraph(const QString &text, const QFont &f, const QColor &colour = Qt::black) {
    const qreal h = textHeight(f, text, m_width);
    ensure(h);
    m_painter.setFont(f);
    m_painter.setPen(colour);
    m_painter.drawText(QRectF(0, m_y, m_width, h), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    m_y += h;
  }

private:
  QPdfWriter &m_writer;
  QPainter &m_painter;
  qreal m_width = 0;
  qreal m_height = 0;
  qreal m_y = 0;
};

// One column of the totals box: its lines, top to bottom.
struct TotalLine {
  QString text;
  QFont font;
  QColor colour;
  qreal gapAfter = 0;
};

QList<TotalLine> totalColumn(const QString &label, const QList<CurrencySummary> &summary) {
  QList<TotalLine> out{{label, font(11, true), Qt::black, 4}};
  if (summary.isEmpty()) out.append({QStringLiteral("None"), font(11), grey, 0});
  for (const auto &c : summary) out.append({c.currency + QLatin1Char(' ') + formatAmount(c.amount), font(15, true), Qt::black, 0});
  return out;
}

void totalsBox(Flow &flow, const StaffActivityReport &r) {
  const qreal inner = flow.width() - 2 * boxPadding;
  const qreal colWidth = (inner - columnGap) / 2;
  const QList<TotalLine> columns[2] = {totalColumn(QStringLiteral("Total Sent"), r.sent.summary),
                                       totalColumn(QStringLiteral("Total Given Out"), r.givenOut.summary)};
  qreal tallest = 0;
  for (const auto &col : columns) {
    qreal h = 0;
    for (const auto &line : col) h += flow.textHeight(line.font, line.text, colWidth) + line.gapAfter;
    tallest = std::max(tallest, h);
  }
  const qreal boxHeight = tallest + 2 * boxPadding;
  flow.ensure(boxHeight);
  QPainter &p = flow.painter();
  const qreal top = flow.y();
  p.setPen(QPen(boxFrame, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(0.5, top + 0.5, flow.width() - 1, boxHeight - 1), 6, 6);
  for (int c = 0; c < 2; ++c) {
    qreal y = top + boxPadding;
    const qreal x = boxPadding + c * (colWidth + columnGap);
    for (const auto &line : columns[c]) {
      const qreal h = flow.textHeight(line.font, line.text, colWidth);
      p.setFont(line.font);
      p.setPen(line.colour);
      p.drawText(QRectF(x, y, colWidth, h), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line.text);
      y += h + line.gapAfter;
    }
  }
  flow.gap(boxHeight);
}

// The table of a section's transfers; the header row is repeated at the top of every page it runs onto.
class Table {
public:
  static constexpr int columns = 4;
  static constexpr int amountColumn = 2;

  Table(Flow &flow, const QList<StaffActivityRow> &rows) : m_flow(flow), m_rows(rows) { widths(); }

  void draw() {
    // the header row never stands alone at the foot of a page
    qreal first = rowHeight(m_header, true);
    if (!m_rows.isEmpty()) first += rowHeight(cellsOf(m_rows.first()), false);
    m_flow.ensure(first);
    drawRow(m_header, true);
    for (const auto &r : m_rows) {
      const QStringList cells = cellsOf(r);
      if (m_flow.ensure(rowHeight(cells, false))) drawRow(m_header, true);
      drawRow(cells, false);
    }
  }

private:
  static QStringList cellsOf(const StaffActivityRow &r) { return {r.txId, r.recipientName, formatAmount(r.amount), r.currency}; }

  // Each column as wide as its widest text, then all stretched (or narrowed) to the content width;
  // the recipient column takes what the others leave when the texts are too wide together.
  void widths() {
    qreal natural[columns] = {};
    for (int c = 0; c < columns; ++c) natural[c] = m_flow.textWidth(m_headFont, m_header[c]);
    for (const auto &r : m_rows) {
      const QStringList cells = cellsOf(r);
      for (int c = 0; c < columns; ++c) natural[c] = std::max(natural[c], m_flow.textWidth(m_bodyFont, cells[c]));
    }
    for (qreal &w : natural) w += 2 * cellPadding + 1;
    const qreal total = std::accumulate(std::begin(natural), std::end(natural), 0.0);
    const qreal width = m_flow.width();
    if (total <= width) {
      for (int c = 0; c < columns; ++c) m_widths[c] = natural[c] * width / total;
      return;
    }
    const qreal others = total - natural[1];
    const qreal recipient = width - others;
    if (recipient >= width * 0.25) {
      for (int c = 0; c < columns; ++c) m_widths[c] = c == 1 ? recipient : natural[c];
      return;
    }
    for (int c = 0; c < columns; ++c) m_widths[c] = natural[c] * width / total;
  }

  qreal rowHeight(const QStringList &cells, bool header) const {
    qreal h = 0;
    for (int c = 0; c < columns; ++c)
      h = std::max(h, m_flow.textHeight(header ? m_headFont : m_bodyFont, cells[c], m_widths[c] - 2 * cellPadding,
                                        Qt::TextWordWrap | Qt::TextWrapAnywhere));
    return h + 2 * cellPadding;
  }

  void drawRow(const QStringList &cells, bool header) {
    const qreal h = rowHeight(cells, header);
    m_flow.ensure(h);
    QPainter &p = m_flow.painter();
    const qreal top = m_flow.y();
    qreal x = 0;
    p.setFont(header ? m_headFont : m_bodyFont);
    for (int c = 0; c < columns; ++c) {
      const QRectF cell(x, top, m_widths[c], h);
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(cell);
      int align = Qt::AlignLeft | Qt::AlignTop;
      if (c == amountColumn)
        align = Qt::AlignRight | Qt::AlignVCenter;
      else if (header)
        align = Qt::AlignHCenter | Qt::AlignVCenter;
      p.drawText(cell.adjusted(cellPadding, cellPadding, -cellPadding, -cellPadding), align | Qt::TextWordWrap | Qt::TextWrapAnywhere,
                 cells[c]);
      x += m_widths[c];
    }
    m_flow.gap(h);
  }

  Flow &m_flow;
  const QList<StaffActivityRow> &m_rows;
  const QStringList m_header{QStringLiteral("TX ID"), QStringLiteral("Recipient"), QStringLiteral("Amount"), QStringLiteral("Currency")};
  const QFont m_headFont = font(9, true);
  const QFont m_bodyFont = font(9);
  qreal m_widths[columns] = {};
};

void section(Flow &flow, const QString &title, const StaffActivitySection &s) {
  flow.paragraph(title, font(14, true));
  flow.gap(6);
  if (s.summary.isEmpty()) {
    flow.paragraph(QStringLiteral("No activity in this period."), font(10), grey);
    return;
  }
  for (const auto &c : s.summary) flow.paragraph(currencyLine(c), font(10));
  flow.gap(8);
  Table(flow, s.transactions).draw();
}

}  // namespace

QString periodWord(const QString &period) {
  if (period == QLatin1String("week")) return QStringLiteral("Week");
  if (period == QLatin1String("month")) return QStringLiteral("Month");
  return QStringLiteral("Day");
}

QString currencyLine(const CurrencySummary &c) {
  QString line = c.currency + QStringLiteral(": ") + QString::number(c.count) +
                 (c.count == 1 ? QStringLiteral(" transaction") : QStringLiteral(" transactions")) + QStringLiteral(" · ") + c.currency +
                 QLatin1Char(' ') + formatAmount(c.amount);
  if (c.fees > 0) line += QStringLiteral(" · fees ") + c.currency + QLatin1Char(' ') + formatAmount(c.fees);
  return line;
}

QByteArray build(const StaffActivityReport &r, const QString &period) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Staff Activity Report"));
    writer.setCreator(QStringLiteral("Zarvo"));
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("the PDF writer did not start");
    painter.setRenderHint(QPainter::Antialiasing, true);
    Flow flow(writer, painter);

    flow.paragraph(QStringLiteral("Staff Activity Report"), font(20, true));
    flow.gap(4);
    QString staffLine = r.staffName + QStringLiteral(" · ") + r.staffRole;
    if (r.branchName) staffLine += QStringLiteral(" · ") + *r.branchName;
    flow.paragraph(staffLine, font(12));
    flow.paragraph(periodWord(period) + QStringLiteral(": ") + r.rangeStart + QStringLiteral(" to ") + r.rangeEnd, font(11), grey);
    flow.gap(16);
    totalsBox(flow, r);
    flow.gap(20);
    section(flow, QStringLiteral("Sent"), r.sent);
    flow.gap(20);
    section(flow, QStringLiteral("Given Out"), r.givenOut);
    if (!painter.end()) throw std::runtime_error("the PDF writer did not finish");
  }
  if (bytes.isEmpty()) throw std::runtime_error("the PDF came out empty");
  return bytes;
}

QCoro::Task<QByteArray> buildInBackground(StaffActivityReport report, QString period) {
  auto bytes = std::make_shared<QByteArray>();
  auto failure = std::make_shared<std::exception_ptr>();
  std::unique_ptr<QThread> thread(QThread::create([report = std::move(report), period = std::move(period), bytes, failure] {
    try {
      *bytes = build(report, period);
    } catch (...) {
      *failure = std::current_exception();
    }
  }));
  SignalLatch done;
  QObject::connect(thread.get(), &QThread::finished, &done, &SignalLatch::release);
  thread->start();
  co_await done.wait();
  thread->wait();
  if (*failure) std::rethrow_exception(*failure);
  co_return std::move(*bytes);
}

}  // namespace staff_pdf
