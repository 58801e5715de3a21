#include "core/printing/esc_pos_builder.h"

#include <algorithm>

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char FS = 0x1C;
constexpr char DLE = 0x10;

// The second byte of DLE EOT, DLE ENQ and DLE DC4.
bool isRealTimeCommand(char second) { return second == 0x04 || second == 0x05 || second == 0x14; }

QByteArray cmd(std::initializer_list<int> bytes) {
  QByteArray out;
  for (int b : bytes) out += char(b);
  return out;
}

// Absolute horizontal position in dots.
QByteArray positionAt(int dot) { return cmd({ESC, '$', dot & 0xFF, (dot >> 8) & 0xFF}); }

// The chunks of a column: every `width` characters a new line.
QStringList chunks(const QString &text, int width) {
  QStringList out;
  for (int i = 0; i < text.size(); i += width) out << text.mid(i, width);
  return out;
}

}  // namespace

QString convertForPrinter(const QString &text) {
  QString out = text;
  out.replace(QChar(0x2019), QLatin1Char('\''));
  out.replace(QChar(0x00B4), QLatin1Char('\''));
  out.replace(QChar(0x00BB), QLatin1Char('"'));
  out.replace(QChar(0x2022), QLatin1Char('.'));
  out.replace(QChar(0x2014), QLatin1Char('-'));
  return out;
}

namespace {
bool isControl(char16_t u) { return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F); }
}  // namespace

QString withoutControls(const QString &text) {
  QString out = text;
  for (QChar &c : out) {
    const char16_t u = c.unicode();
    if (!isControl(u)) continue;
    const bool space = u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == 0x85;
    c = QLatin1Char(space ? ' ' : '?');
  }
  return out;
}

QByteArray encodeLatin1Strict(const QString &text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c.unicode() > 0xFF)
      throw ReceiptEncodingError(QStringLiteral("The text contains invalid characters: \"%1\"").arg(text).toStdString());
    out += char(c.unicode());
  }
  return out;
}

void EscPosBuilder::applyStyle(TextStyle s) {
  if (s.align != m_style.align) m_out += cmd({ESC, 'a', int(s.align)});
  if (s.bold != m_style.bold) m_out += cmd({ESC, 'E', s.bold ? 1 : 0});
  if (s.size != m_style.size) {
    const int n = std::clamp(s.size, 1, 8) - 1;
    m_out += cmd({GS, '!', (n << 4) | n});
  }
  m_style = s;
}

void EscPosBuilder::putText(const QString &text) {
  m_out += cmd({FS, '.'});  // two-byte character mode off before every text
  m_out += encodeLatin1Strict(withoutControls(convertForPrinter(text)));
}

void EscPosBuilder::text(const QString &text, TextStyle style, bool blankAfter) {
  applyStyle(style);
  putText(text);
  lineFeed();
  if (blankAfter) lineFeed();
}

void EscPosBuilder::blank() { lineFeed(); }

void EscPosBuilder::rule() { text(QString(lineChars, QLatin1Char('-')), TextStyle{}); }

void EscPosBuilder::row(const Cell &left, const Cell &right) {
  const QStringList l = chunks(left.text, columnChars);
  const QStringList r = chunks(right.text, columnChars);
  const int lines = std::max<int>(1, std::max(l.size(), r.size()));
  const int columnDots = paperDots / 2;
  for (int i = 0; i < lines; ++i) {
    const std::pair<const Cell *, QString> cells[] = {{&left, l.value(i)}, {&right, r.value(i)}};
    for (int c = 0; c < 2; ++c) {
      const QString &piece = cells[c].second;
      if (piece.isEmpty()) continue;
      const Cell &cell = *cells[c].first;
      const int start = c == 0 ? 0 : rightColumnDot;
      const int end = c == 0 ? rightColumnDot : start + columnDots;
      const int at = cell.align == TextAlign::right ? end - columnEndGap - int(piece.size()) * charDots : start;
      applyStyle(TextStyle{TextAlign::left, cell.bold, 1});
      m_out += positionAt(std::max(0, at));
      putText(piece);
    }
    lineFeed();
  }
}

namespace {
// the QR store command's two length bytes count the payload and three more
constexpr qsizetype maxQrStored = 0xFFFF;
}  // namespace

std::optional<QString> qrRefusal(const QString &data) {
  // the printer acts on a real-time command (DLE DC4 pulses the drawer) even inside the stored data
  if (std::any_of(data.begin(), data.end(), [](QChar c) { return isControl(c.unicode()); }))
    return QStringLiteral("The QR code data contains control characters: \"%1\"").arg(withoutControls(data));
  if (std::any_of(data.begin(), data.end(), [](QChar c) { return c.unicode() > 0xFF; }))
    return QStringLiteral("The text contains invalid characters: \"%1\"").arg(data);
  if (data.size() + 3 > maxQrStored) return QStringLiteral("The QR code data is too long");
  return std::nullopt;
}

void EscPosBuilder::qr(const QString &data) {
  if (const std::optional<QString> why = qrRefusal(data)) throw ReceiptEncodingError(why->toStdString());
  const QByteArray payload = encodeLatin1Strict(data);
  const int stored = int(payload.size()) + 3;
  applyStyle(TextStyle{TextAlign::center, m_style.bold, m_style.size});
  m_out += cmd({GS, '(', 'k', 3, 0, '1', 'C', 8});    // module size
  m_out += cmd({GS, '(', 'k', 3, 0, '1', 'E', '0'});  // error correction L
  m_out += cmd({GS, '(', 'k', stored & 0xFF, stored >> 8, '1', 'P', '0'});
  m_out += payload;
  m_out += cmd({GS, '(', 'k', 3, 0, '1', 'Q', '0'});  // print
}

void EscPosBuilder::image(const QImage &source) {
  if (source.isNull()) return;
  const QImage img = source.convertToFormat(QImage::Format_Grayscale8);
  const int w = std::min(img.width(), paperDots);
  applyStyle(TextStyle{TextAlign::center, m_style.bold, m_style.size});
  m_out += cmd({ESC, '3', 0});  // no gap between bands
  QByteArray band;
  for (int top = 0; top < img.height(); top += 24) {
    band.clear();
    for (int x = 0; x < w; ++x) {
      for (int b = 0; b < 3; ++b) {
        int byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int y = top + b * 8 + bit;
          const bool dot = y < img.height() && img.constScanLine(y)[x] < 128;
          if (dot) byte |= 0x80 >> bit;
        }
        band += char(byte);
      }
    }
    // The printer acts on a real-time command wherever its bytes appear, inside an image too
    // (DLE DC4 pulses the drawer): the one dot that is a DLE byte before one is left white.
    for (qsizetype i = 0; i + 1 < band.size(); ++i)
      if (band[i] == DLE && isRealTimeCommand(band[i + 1])) band[i] = 0;
    m_out += cmd({ESC, '*', 33, w & 0xFF, w >> 8});
    m_out += band;
    lineFeed();
  }
  m_out += cmd({ESC, '2'});  // the printer's own line spacing again
}

void EscPosBuilder::closing() {
  m_out += cmd({ESC, 'd', 2});
  for (int i = 0; i < 5; ++i) lineFeed();
  m_out += cmd({GS, 'V', 0});
}
