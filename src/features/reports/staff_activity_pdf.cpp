#include "features/reports/staff_activity_pdf.h"

#include "core/printing/signal_latch.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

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
  const QPainter &painter() const { return m_painter; }
  QPaintDevice *device() const { return &m_writer; }

  void gap(qreal h) { m_y += h; }
  // Makes room for a block of height `h`; on a fresh page a block taller than the page goes there anyway.
  bool ensure(qreal h) {
    if (m_y + h <= m_height || m_y == 0) return false;
    if (!m_writer.newPage()) throw std::runtime_error("the PDF writer could not start a page");
    m_y = 0;
    return true;
  }

  // Metrics are kept per font: a new one for every text looked the font up again each time.
  const QFontMetricsF &metrics(const QFont &f) {
    for (const auto &[font, fm] : m_metrics)
      if (font == f) return fm;
    return m_metrics.emplace_back(f, QFontMetricsF(f, &m_writer)).second;
  }
  qreal textHeight(const QFont &f, const QString &text, qreal width, int flags = Qt::TextWordWrap) {
    const QFontMetricsF &fm = metrics(f);
    if (text.isEmpty()) return fm.height();
    return std::max(fm.height(), fm.boundingRect(QRectF(0, 0, width, 1e6), flags, text).height());
  }
  void setFont(const QFont &f) {
    if (m_font && *m_font == f) return;
    m_font = f;
    m_painter.setFont(f);
  }

  // One wrapped paragraph across the content width.
  void paragraph(const QString &text, const QFont &f, const QColor &colour = Qt::black) {
    const qreal h = textHeight(f, text, m_width);
    ensure(h);
    setFont(f);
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
  std::vector<std::pair<QFont, QFontMetricsF>> m_metrics;
  std::optional<QFont> m_font;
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
      flow.setFont(line.font);
      p.setPen(line.colour);
      p.drawText(QRectF(x, y, colWidth, h), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line.text);
      y += h + line.gapAfter;
    }
  }
  flow.gap(boxHeight);
}

// Whether the text is set in the font's own face with no break or space at either end: such a
// text, when it is clearly narrower than its cell, is measured and drawn without a line-breaking
// layout at the very place the layout puts it. Other texts (breaks, spaces at either end, scripts
// that may take another face) go through the layout.
bool plainText(const QString &text) {
  if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) return false;
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() >= 0x250 || c.unicode() == 0xAD || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) return false;
  return true;
}

// A cell text shaped once: its width on one line and, for a plain text, the glyphs the writer puts
// where drawText would.
struct Shaped {
  qreal advance = 0;
  bool plain = false;
  QGlyphRun run;       // empty when the text is not plain or takes more than one face
  qreal baseline = 0;  // the run's baseline below its origin
};

// Each distinct text of a font shaped once, for both the column widths and the drawing; cell texts
// repeat (currencies, names, amounts).
class Shapes {
public:
  Shapes(const QFont &f, const Flow &flow) : m_metrics(f, flow.device()), m_layout(QString(), f, flow.device()) {
    // as drawText sets a text: in the painter's direction, from the left
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(flow.painter().layoutDirection());
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);  // keeps the shaped glyphs for glyphRuns()
  }

  const QFontMetricsF &metrics() const { return m_metrics; }
  void reserve(qsizetype n) {
    m_index.reserve(n);
    m_shaped.reserve(size_t(n));
  }
  const Shaped &operator[](int i) const { return m_shaped[size_t(i)]; }

  // A plain text is shaped to be drawn from its glyphs; any other is only measured.
  int of(const QString &text) {
    const auto found = m_index.constFind(text);
    if (found != m_index.cend()) return *found;
    Shaped s;
    s.plain = plainText(text);
    if (s.plain) {
      m_layout.setText(text);
      m_layout.beginLayout();
      QTextLine line = m_layout.createLine();
      line.setLineWidth(1e6);
      m_layout.endLayout();
      s.advance = line.horizontalAdvance();
      const QList<QGlyphRun> runs = line.glyphRuns();
      if (runs.size() == 1) {
        s.run = runs.front();
        s.baseline = line.ascent();
      }
    } else {
      s.advance = m_metrics.horizontalAdvance(text);
    }
    m_shaped.push_back(std::move(s));
    const int i = int(m_shaped.size() - 1);
    m_index.insert(text, i);
    return i;
  }

private:
  QFontMetricsF m_metrics;
  QTextLayout m_layout;
  QHash<QString, int> m_index;
  std::vector<Shaped> m_shaped;
};

// The glyphs of a row's one-line cells gathered into one run, each where its cell puts it: the
// writer then sets the row as one text object in place of one per cell (the same picture and text).
class RowGlyphs {
public:
  // `origin` on the writer's 1/64 grid, so every sum is exact
  void add(QPainter &p, const Shaped &s, QPointF origin) {
    if (!m_glyphs.isEmpty() && s.run.rawFont() != m_face) draw(p);
    if (m_glyphs.isEmpty()) m_face = s.run.rawFont();
    m_glyphs.append(s.run.glyphIndexes());
    for (const QPointF &at : s.run.positions()) m_positions.append(origin + at);
  }
  void draw(QPainter &p) {
    if (m_glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(m_face);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    p.drawGlyphRun(QPointF(), run);
    run = {};  // the lists are ours alone again, so clearing keeps their room
    m_glyphs.clear();
    m_positions.clear();
  }

private:
  QRawFont m_face;
  QList<quint32> m_glyphs;
  QList<QPointF> m_positions;
};

// The table of a section's transfers; the header row is repeated at the top of every page it runs onto.
class Table {
public:
  static constexpr int columns = 4;
  static constexpr int amountColumn = 2;

  Table(Flow &flow, const QList<StaffActivityRow> &rows) : m_flow(flow), m_headShapes(m_headFont, flow), m_bodyShapes(m_bodyFont, flow) {
    m_header.cells = {QStringLiteral("TX ID"), QStringLiteral("Recipient"), QStringLiteral("Amount"), QStringLiteral("Currency")};
    m_rows.reserve(rows.size());
    m_bodyShapes.reserve(rows.size() * columns);
    for (const auto &r : rows) m_rows.push_back({{r.txId, shownName(r.recipientName), formatAmount(r.amount), r.currency}, {}, 0});
    widths();
    m_header.height = rowHeight(m_header, m_headFont, m_headShapes);
    for (Row &r : m_rows) r.height = rowHeight(r, m_bodyFont, m_bodyShapes);
  }

  void draw() {
    // the header row never stands alone at the foot of a page
    qreal first = m_header.height;
    if (!m_rows.empty()) first += m_rows.front().height;
    m_flow.ensure(first);
    QPainter &p = m_flow.painter();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    drawRow(m_header, true);
    for (const Row &r : m_rows) {
      if (m_flow.ensure(r.height)) drawRow(m_header, true);
      drawRow(r, false);
    }
  }

private:
  struct Row {
    QStringList cells;
    int shaped[columns];  // each cell's text in its font's shapes
    qreal height;
  };

  // Each column as wide as its widest text, then all stretched (or narrowed) to the content width;
  // the recipient column takes what the others leave when the texts are too wide together.
  void widths() {
    qreal natural[columns] = {};
    for (int c = 0; c < columns; ++c) {
      m_header.shaped[c] = m_headShapes.of(m_header.cells[c]);
      natural[c] = m_headShapes[m_header.shaped[c]].advance;
    }
    for (Row &r : m_rows)
      for (int c = 0; c < columns; ++c) {
        r.shaped[c] = m_bodyShapes.of(r.cells[c]);
        natural[c] = std::max(natural[c], m_bodyShapes[r.shaped[c]].advance);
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

  static constexpr int wrapping = Qt::TextWordWrap | Qt::TextWrapAnywhere;

  // a plain text clearly narrower than its cell is one line as tall as the font
  static bool oneLine(const Shaped &s, qreal width) { return s.plain && s.advance + 0.5 <= width; }

  qreal innerWidth(int c) const { return m_widths[c] - 2 * cellPadding; }

  qreal rowHeight(const Row &row, const QFont &f, const Shapes &shapes) {
    const qreal line = shapes.metrics().height();
    qreal h = 0;
    for (int c = 0; c < columns; ++c)
      h = std::max(h, oneLine(shapes[row.shaped[c]], innerWidth(c)) ? line : m_flow.textHeight(f, row.cells[c], innerWidth(c), wrapping));
    return h + 2 * cellPadding;
  }

  void drawRow(const Row &row, bool header) {
    m_flow.ensure(row.height);
    QPainter &p = m_flow.painter();
    const QFont &f = header ? m_headFont : m_bodyFont;
    const Shapes &shapes = header ? m_headShapes : m_bodyShapes;
    const QFontMetricsF &fm = shapes.metrics();
    const qreal top = m_flow.y();
    qreal x = 0;
    m_flow.setFont(f);
    for (int c = 0; c < columns; ++c) {
      const QRectF cell(x, top, m_widths[c], row.height);
      p.drawRect(cell);
      int align = Qt::AlignLeft | Qt::AlignTop;
      if (c == amountColumn)
        align = Qt::AlignRight | Qt::AlignVCenter;
      else if (header)
        align = Qt::AlignHCenter | Qt::AlignVCenter;
      const QRectF inner = cell.adjusted(cellPadding, cellPadding, -cellPadding, -cellPadding);
      const Shaped &shaped = shapes[row.shaped[c]];
      if (oneLine(shaped, inner.width())) {
        const qreal free = inner.width() - shaped.advance;
        const qreal left = align & Qt::AlignRight ? free : align & Qt::AlignHCenter ? free / 2 : 0;
        const qreal down = align & Qt::AlignVCenter ? (inner.height() - fm.height()) / 2 : 0;
        const QPointF at(inner.x() + left, inner.y() + down + fm.ascent());
        if (shaped.run.isEmpty()) {
          m_glyphs.draw(p);  // in order, so the fonts take their glyphs as before
          p.drawText(at, row.cells[c]);
        } else {
          m_glyphs.add(p, shaped, onGrid(at) - QPointF(0, shaped.baseline));
        }
      } else {
        m_glyphs.draw(p);
        p.drawText(inner, align | wrapping, row.cells[c]);
      }
      x += m_widths[c];
    }
    m_glyphs.draw(p);
    m_flow.gap(row.height);
  }

  // drawText places its text at the point cut down to the writer's 1/64 grid; a glyph run drawn
  // from the same grid point lands each glyph exactly where drawText would (sums of 1/64ths of a
  // point are exact in a double).
  static QPointF onGrid(QPointF p) { return {std::trunc(p.x() * 64) / 64, std::trunc(p.y() * 64) / 64}; }

  Flow &m_flow;
  const QFont m_headFont = font(9, true);
  const QFont m_bodyFont = font(9);
  Shapes m_headShapes;
  Shapes m_bodyShapes;
  RowGlyphs m_glyphs;
  Row m_header{};
  std::vector<Row> m_rows;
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
  if (shownSign(c.fees) > 0) line += QStringLiteral(" · fees ") + c.currency + QLatin1Char(' ') + formatAmount(c.fees);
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
    // names as the page shows them: an override in a branch's name printed it backwards
    QString staffLine = shownName(r.staffName) + QStringLiteral(" · ") + shownName(r.staffRole, 40);
    if (r.branchName) staffLine += QStringLiteral(" · ") + shownName(*r.branchName);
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
