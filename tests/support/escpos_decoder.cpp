/*
 * Turns the bytes of an ESC/POS print job back into a list of receipt items, and reads that list
 * as plain text, styled text, pictures, QR contents or a drawn page. Decoding is one pass over the
 * bytes: commands change a running style, position and QR state, text gathers in an open line, and
 * line feeds, feeds, cuts and QR prints add items in paper order. What breaks the expected form
 * goes into a list of problems instead of being thrown. The readers and the renderer work from the
 * items alone, so they show nothing the decoder left out.
 */
#include "escpos_decoder.h"

#include <qrcodegen.hpp>

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int paper = EscPosBuilder::paperDots;
constexpr int lineHeight = 30;  // the printer's default spacing

// Each character takes a cell 12 dots wide at size 1, so five characters at size 2 take 5 * 12 * 2
// = 120 dots.
int textWidth(const DecodedSegment &s) { return int(s.text.size()) * 12 * s.style.size; }

// The tallest text sets the height: 24 dots per size plus 6 of spacing, giving 30 at size 1 and 54
// at size 2. Empty segments don't count, and a row without text keeps the default 30, so blank
// lines still take up paper.
int rowHeight(const QList<DecodedSegment> &row) {
  int size = 0;
  for (const DecodedSegment &s : row)
    if (!s.text.isEmpty()) size = std::max(size, s.style.size);
  return size == 0 ? lineHeight : std::max(lineHeight, 24 * size + 6);
}

// The rows a line takes on paper: like the printer, a text wider than the paper goes on in the
// next row. Placed segments (the two columns) are laid out by the builder and kept as they are.
QList<QList<DecodedSegment>> paperRows(const DecodedItem &item) {
  for (const DecodedSegment &s : item.segments)
    if (s.position >= 0) return {item.segments};
  // Starting with one empty row means a line without segments still yields a row, and so a height.
  QList<QList<DecodedSegment>> rows{{}};
  int used = 0;
  for (const DecodedSegment &s : item.segments) {
    const int cell = 12 * s.style.size;
    DecodedSegment piece{s.position, QString(), s.style};
    for (QChar ch : s.text) {
      // The used > 0 test keeps a character that is wider than the paper from leaving an empty row
      // in front of it. The width used runs on across segments, so a line of several styles breaks
      // where their sum passes the paper.
      if (used > 0 && used + cell > paper) {
        // When the break falls exactly between two segments the piece has no text yet, and the
        // finished row gets no empty segment.
        if (!piece.text.isEmpty()) rows.last() << piece;
        rows << QList<DecodedSegment>{};
        piece.text.clear();
        used = 0;
      }
      piece.text += ch;
      used += cell;
    }
    rows.last() << piece;
  }
  return rows;
}

// Alignment is always written, bold and size only where they differ from plain text: "left", or
// "centre bold x2".
QString styleText(const TextStyle &s) {
  QString out = s.align == TextAlign::center  ? QStringLiteral("centre")
                : s.align == TextAlign::right ? QStringLiteral("right")
                                              : QStringLiteral("left");
  if (s.bold) out += QStringLiteral(" bold");
  if (s.size != 1) out += QStringLiteral(" x%1").arg(s.size);
  return out;
}

// Where a real-time command (DLE EOT, DLE ENQ, DLE DC4) starts in `data`, or -1: the printer acts
// on one wherever its bytes appear, inside another command's data too.
qsizetype realTimeCommandIn(const QByteArray &data) {
  for (qsizetype i = 0; i + 1 < data.size(); ++i)
    if (data[i] == 0x10 && (data[i + 1] == 0x04 || data[i + 1] == 0x05 || data[i + 1] == 0x14)) return i;
  return -1;
}

// A cursor over the bytes, which it refers to and does not own. has(n) counts from the current
// byte, that one included, and must be asked before at(k), which checks no bounds. at() goes
// through quint8 so that bytes from 0x80 up don't turn negative where char is signed.
struct Reader {
  const QByteArray &b;
  int i = 0;
  bool has(int n) const { return i + n <= b.size(); }
  int at(int k) const { return quint8(b[i + k]); }
};

}  // namespace

// The cursor moves past a command only once it has been handled, so a problem names the byte where
// its command starts. A command that is cut short or unknown ends the decoding, because where the
// next one begins can't be told; what was decoded before it is still returned.
DecodedReceipt decodeEscPos(const QByteArray &bytes) {
  DecodedReceipt out;
  Reader r{bytes};
  TextStyle style;
  // -1 stands for the default spacing here, and for "no absolute position" in the variable below.
  int spacing = -1;
  int position = -1;
  QList<DecodedSegment> line;
  QImage pendingBand;
  bool segmentOpen = false;
  int qrModule = 3;
  char qrLevel = 'L';
  QByteArray qrStored;

  // Closes the current line as one item: a band if a bit image is waiting, otherwise a text line,
  // which may be empty. The item takes the alignment in force at this moment, while each segment
  // keeps the style it was opened with. Position and segment end with the line; style and spacing
  // carry over.
  auto endLine = [&] {
    if (!pendingBand.isNull()) {
      DecodedItem item;
      item.kind = DecodedItem::Kind::band;
      item.band = pendingBand;
      item.align = style.align;
      item.lineSpacing = spacing;
      out.items << item;
      pendingBand = QImage();
    } else {
      DecodedItem item;
      item.kind = DecodedItem::Kind::line;
      item.segments = line;
      item.align = style.align;
      out.items << item;
    }
    line.clear();
    position = -1;
    segmentOpen = false;
  };
  auto problem = [&](const QString &what) { out.problems << QStringLiteral("at byte %1: %2").arg(r.i).arg(what); };

  while (r.i < bytes.size()) {
    const int c = r.at(0);
    if (c == 0x0A) {
      endLine();
      ++r.i;
    } else if (c == 0x1B) {
      if (!r.has(2)) {
        problem(QStringLiteral("ESC cut short"));
        break;
      }
      const int op = r.at(1);
      if (op == 'a' || op == 'E' || op == '3' || op == 'd') {
        if (!r.has(3)) {
          problem(QStringLiteral("ESC %1 cut short").arg(QChar(op)));
          break;
        }
        const int n = r.at(2);
        // The argument may be the number or its digit: 1 and 49 ('1') both give 1. The clamp keeps
        // other values inside the three alignments.
        if (op == 'a') style.align = TextAlign(std::clamp(n % 48, 0, 2));
        if (op == 'E') style.bold = n & 1;
        if (op == '3') spacing = n;
        if (op == 'd') {
          // Text still open becomes a line of its own first, so that it stands before the feed in
          // the list. Cut and QR print do the same.
          if (!line.isEmpty()) endLine();
          DecodedItem item;
          item.kind = DecodedItem::Kind::feed;
          item.feedLines = n;
          out.items << item;
        }
        // A segment has a single style, so a change closes it, and the text after it needs FS .
        // again or is reported.
        if (op == 'a' || op == 'E') segmentOpen = false;
        r.i += 3;
      } else if (op == '2') {
        spacing = -1;
        r.i += 2;
      } else if (op == '$') {
        if (!r.has(4)) {
          problem(QStringLiteral("ESC $ cut short"));
          break;
        }
        // Low byte first: 0x2C 0x01 is 44 + 256 = 300 dots from the left edge.
        position = r.at(2) | (r.at(3) << 8);
        segmentOpen = false;
        r.i += 4;
      } else if (op == '*') {
        if (!r.has(5)) {
          problem(QStringLiteral("ESC * cut short"));
          break;
        }
        const int mode = r.at(2);
        const int w = r.at(3) | (r.at(4) << 8);
        if (mode != 33) {
          problem(QStringLiteral("bit-image mode %1").arg(mode));
          break;
        }
        if (!r.has(5 + 3 * w)) {
          problem(QStringLiteral("bit image cut short"));
          break;
        }
        // The offset in the message counts from the start of the image data, while the "at byte"
        // put before it is where the command starts in the whole job.
        if (const qsizetype at = realTimeCommandIn(bytes.mid(r.i + 5, 3 * w)); at >= 0)
          problem(QStringLiteral("a real-time command at byte %1 of a bit image").arg(at));
        QImage band(w, 24, QImage::Format_Grayscale8);
        band.fill(255);
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 3; ++k) {
            // Each column is three bytes from top to bottom, the highest bit uppermost: 0x80 in
            // the second byte (k = 1, bit = 0) blackens row 8.
            const int byte = r.at(5 + 3 * x + k);
            for (int bit = 0; bit < 8; ++bit)
              if (byte & (0x80 >> bit)) band.scanLine(k * 8 + bit)[x] = 0;
          }
        // The band only waits here; the line feed after it makes it an item, with the alignment
        // and spacing of that time.
        pendingBand = band;
        r.i += 5 + 3 * w;
      } else {
        problem(QStringLiteral("unknown ESC 0x%1").arg(op, 2, 16, QLatin1Char('0')));
        break;
      }
    } else if (c == 0x1D) {
      if (!r.has(2)) {
        problem(QStringLiteral("GS cut short"));
        break;
      }
      const int op = r.at(1);
      if (op == '!') {
        if (!r.has(3)) {
          problem(QStringLiteral("GS ! cut short"));
          break;
        }
        const int n = r.at(2);
        // The high half of the byte is the width less one, the low half the height less one: 0x11
        // is double both ways. A segment holds one size, so 0x10 (width 2, height 1) is reported
        // and read as size 2.
        const int w = (n >> 4) + 1, h = (n & 0x0F) + 1;
        if (w != h) problem(QStringLiteral("width %1 and height %2 differ").arg(w).arg(h));
        style.size = w;
        segmentOpen = false;
        r.i += 3;
      } else if (op == 'V') {
        if (!r.has(3)) {
          problem(QStringLiteral("GS V cut short"));
          break;
        }
        if (!line.isEmpty()) endLine();
        DecodedItem item;
        item.kind = DecodedItem::Kind::cut;
        out.items << item;
        r.i += 3;
      } else if (op == '(') {
        if (!r.has(5) || r.at(2) != 'k') {
          problem(QStringLiteral("GS ( cut short or not k"));
          break;
        }
        // The length counts the two bytes cn and fn as well, hence at least 2, and the parameters
        // are len - 2 bytes. As the length is known, an unknown QR function is reported and
        // stepped over, and decoding goes on.
        const int len = r.at(3) | (r.at(4) << 8);
        if (!r.has(5 + len) || len < 2) {
          problem(QStringLiteral("GS ( k cut short"));
          break;
        }
        const int cn = r.at(5), fn = r.at(6);
        const QByteArray params = bytes.mid(r.i + 7, len - 2);
        if (cn != '1') problem(QStringLiteral("2D symbol %1 is no QR code").arg(cn));
        if (fn == 'C' && params.size() == 1)
          qrModule = quint8(params[0]);
        else if (fn == 'E' && params.size() == 1)
          qrLevel = "LMQH"[std::clamp(quint8(params[0]) - 48, 0, 3)];
        else if (fn == 'P' && params.size() >= 1) {
          // The first parameter byte is not part of the content. The stored data stays until the
          // next store, so printing twice gives two items with the same content.
          qrStored = params.mid(1);
          if (const qsizetype at = realTimeCommandIn(qrStored); at >= 0)
            problem(QStringLiteral("a real-time command at byte %1 of the QR data").arg(at));
        } else if (fn == 'Q') {
          if (!line.isEmpty()) endLine();
          DecodedItem item;
          item.kind = DecodedItem::Kind::qr;
          item.qrData = qrStored;
          item.qrModule = qrModule;
          item.qrLevel = qrLevel;
          item.align = style.align;
          out.items << item;
        } else
          problem(QStringLiteral("QR function %1").arg(fn));
        r.i += 5 + len;
      } else {
        problem(QStringLiteral("unknown GS 0x%1").arg(op, 2, 16, QLatin1Char('0')));
        break;
      }
    } else if (c == 0x1C) {
      if (!r.has(2) || r.at(1) != '.') {
        problem(QStringLiteral("unknown FS command"));
        break;
      }
      // FS . opens a new segment even when one is open, with the position and style of this
      // moment.
      segmentOpen = false;  // the text that follows is a segment of its own
      line << DecodedSegment{position, QString(), style};
      segmentOpen = true;
      r.i += 2;
    } else if (c < 0x20) {
      // Only this byte is skipped, so one stray control byte doesn't hide the rest of the receipt.
      problem(QStringLiteral("control byte 0x%1").arg(c, 2, 16, QLatin1Char('0')));
      ++r.i;
    } else {
      if (!segmentOpen) {
        problem(QStringLiteral("text without the two-byte mode cancelled first"));
        // The text is kept in spite of the problem, so the line still shows what was sent.
        line << DecodedSegment{position, QString(), style};
        segmentOpen = true;
      }
      line.last().text += QChar(ushort(c));
      ++r.i;
    }
  }
  // Whatever is still open here is not among the items; this problem is the only trace of it.
  if (!line.isEmpty() || !pendingBand.isNull()) problem(QStringLiteral("the last line has no line feed"));
  return out;
}

// Gives one string for each line item, blank lines included; feeds, bands, QR codes and cuts add
// none.
QStringList DecodedReceipt::textLines() const {
  QStringList out;
  for (const DecodedItem &item : items) {
    if (item.kind != DecodedItem::Kind::line) continue;
    QString text;
    for (const DecodedSegment &s : item.segments) {
      if (s.position >= 0) {
        // Positions become columns of 12 dots: a segment at 360 starts at column 30, after spaces
        // up to there. Where the text already reaches past that column, the segment follows it
        // with no space between.
        const int column = s.position / 12;
        if (text.size() < column) text += QString(column - text.size(), QLatin1Char(' '));
      }
      text += s.text;
    }
    out << text;
  }
  return out;
}

// Segments are joined by a space, each as its position if it has one, its style, a bar and its
// text: "left bold|Total @360 left|9.50".
QStringList DecodedReceipt::styledLines() const {
  QStringList out;
  for (const DecodedItem &item : items) {
    if (item.kind != DecodedItem::Kind::line) continue;
    QStringList parts;
    for (const DecodedSegment &s : item.segments)
      parts << (s.position >= 0 ? QStringLiteral("@%1 ").arg(s.position) : QString()) + styleText(s.style) + QLatin1Char('|') + s.text;
    out << parts.join(QLatin1Char(' '));
  }
  return out;
}

// Bands that follow one another directly are joined into one picture, so three bands give one 72
// dots high. Any other item between them, even an empty line, starts a new picture.
QList<QImage> DecodedReceipt::images() const {
  QList<QImage> out;
  QList<QImage> run;
  auto flush = [&] {
    if (run.isEmpty()) return;
    int w = 0;
    for (const QImage &b : run) w = std::max(w, b.width());
    // As wide as the widest band; narrower ones start at the left and leave white beside them.
    QImage joined(w, 24 * int(run.size()), QImage::Format_Grayscale8);
    joined.fill(255);
    QPainter p(&joined);
    for (int k = 0; k < run.size(); ++k) p.drawImage(0, 24 * k, run[k]);
    // The painter must let go of the image before it is handed on.
    p.end();
    out << joined;
    run.clear();
  };
  for (const DecodedItem &item : items) {
    if (item.kind == DecodedItem::Kind::band)
      run << item.band;
    else
      flush();
  }
  // A run that reaches the end of the list has no later item to close it.
  flush();
  return out;
}

QList<QByteArray> DecodedReceipt::qrCodes() const {
  QList<QByteArray> out;
  for (const DecodedItem &item : items)
    if (item.kind == DecodedItem::Kind::qr) out << item.qrData;
  return out;
}

bool DecodedReceipt::endsWithCut() const { return !items.isEmpty() && items.last().kind == DecodedItem::Kind::cut; }

// Works in two passes, since the page's height must be known before it can be painted: the first
// gives each item its top and height, the second draws it there. Both split lines with paperRows
// and measure them with rowHeight, so heights and drawing agree.
QImage DecodedReceipt::render() const {
  struct Placed {
    const DecodedItem *item;
    int y;
    int height;
    std::optional<qrcodegen::QrCode> qr;
  };
  QList<Placed> placed;
  int y = 16;
  for (const DecodedItem &item : items) {
    Placed p{&item, y, lineHeight, std::nullopt};
    switch (item.kind) {
    case DecodedItem::Kind::line: {
      p.height = 0;
      for (const QList<DecodedSegment> &row : paperRows(item)) p.height += rowHeight(row);
      break;
    }
    case DecodedItem::Kind::band:
      // With spacing 0 the bands touch and form an unbroken picture; any other spacing is drawn as
      // the default 30, leaving 6 white dots under each band.
      p.height = item.lineSpacing == 0 ? 24 : std::max(24, lineHeight);
      break;
    case DecodedItem::Kind::qr: {
      const std::vector<std::uint8_t> data(item.qrData.begin(), item.qrData.end());
      const auto level = item.qrLevel == 'M'   ? qrcodegen::QrCode::Ecc::MEDIUM
                         : item.qrLevel == 'Q' ? qrcodegen::QrCode::Ecc::QUARTILE
                         : item.qrLevel == 'H' ? qrcodegen::QrCode::Ecc::HIGH
                                               : qrcodegen::QrCode::Ecc::LOW;
      try {
        p.qr = qrcodegen::QrCode::encodeBinary(data, level);
        // The 4 extra modules are the margin, two above and two below: a code of 21 modules at 4
        // dots takes 100 dots and is drawn from 8 dots down.
        p.height = (p.qr->getSize() + 4) * std::max(1, item.qrModule);
      } catch (const std::exception &) {
        // Content too long for a QR code leaves qr empty: the item keeps the height of a line and
        // nothing is drawn in it.
        p.height = lineHeight;
      }
      break;
    }
    case DecodedItem::Kind::feed:
      p.height = lineHeight * item.feedLines;
      break;
    case DecodedItem::Kind::cut:
      p.height = 12;
      break;
    }
    placed << p;
    y += p.height;
  }

  QImage page(paper, y + 16, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  for (const Placed &p : placed) {
    const DecodedItem &item = *p.item;
    switch (item.kind) {
    case DecodedItem::Kind::line: {
      int top = p.y;
      for (const QList<DecodedSegment> &row : paperRows(item)) {
        const int height = rowHeight(row);
        int x = 0;
        int width = 0;
        for (const DecodedSegment &s : row) width += textWidth(s);
        // The first segment's alignment places the whole row; an empty row falls back on the
        // item's.
        const TextAlign align = row.isEmpty() ? item.align : row.first().style.align;
        if (align == TextAlign::center) x = (paper - width) / 2;
        if (align == TextAlign::right) x = paper - width;
        for (const DecodedSegment &s : row) {
          // An absolute position overrides the alignment, and text after it runs on from there.
          if (s.position >= 0) x = s.position;
          QFont font(QStringLiteral("DejaVu Sans Mono"));
          font.setStyleHint(QFont::Monospace);
          font.setPixelSize(20 * s.style.size);
          font.setBold(s.style.bold);
          painter.setFont(font);
          painter.setPen(Qt::black);
          const int cell = 12 * s.style.size;
          for (QChar ch : s.text) {
            // Cells stand 3 dots above the row's bottom whatever their size, so mixed sizes line
            // up below: in a row 54 high, size 2 covers 3 to 51 and size 1 covers 27 to 51.
            // Drawing each character in its own cell keeps the columns even if another font is
            // used.
            painter.drawText(QRect(x, top + height - 24 * s.style.size - 3, cell, 24 * s.style.size), Qt::AlignCenter, QString(ch));
            x += cell;
          }
        }
        top += height;
      }
      break;
    }
    case DecodedItem::Kind::band: {
      const int x = item.align == TextAlign::center  ? (paper - item.band.width()) / 2
                    : item.align == TextAlign::right ? paper - item.band.width()
                                                     : 0;
      painter.drawImage(x, p.y, item.band);
      break;
    }
    case DecodedItem::Kind::qr: {
      if (!p.qr) break;
      const int m = std::max(1, item.qrModule);
      const int side = p.qr->getSize() * m;
      const int x0 = item.align == TextAlign::center ? (paper - side) / 2 : item.align == TextAlign::right ? paper - side : 0;
      for (int qy = 0; qy < p.qr->getSize(); ++qy)
        for (int qx = 0; qx < p.qr->getSize(); ++qx)
          if (p.qr->getModule(qx, qy)) painter.fillRect(x0 + qx * m, p.y + 2 * m + qy * m, m, m, Qt::black);
      break;
    }
    case DecodedItem::Kind::feed:
      break;
    case DecodedItem::Kind::cut:
      painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
      painter.drawLine(0, p.y + 6, paper, p.y + 6);
      break;
    }
  }
  painter.end();
  return page;
}
