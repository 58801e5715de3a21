#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <stdexcept>

enum class TextAlign { left, center, right };

// What a line's text looks like on paper; size n is n times the normal height and width.
struct TextStyle {
  TextAlign align = TextAlign::left;
  bool bold = false;
  int size = 1;
  bool operator==(const TextStyle &) const = default;
};

// A text that cannot go on paper as ISO-8859-1; the message quotes the text.
struct ReceiptEncodingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The typographic characters a receipt printer's table lacks, replaced by plain ones.
QString convertForPrinter(const QString &text);
// The printer obeys control bytes (ESC p opens the cash drawer, GS V cuts): a text from outside
// keeps none. Line breaks, tabs and NEL become a blank, every other C0 or C1 control and DEL "?".
QString withoutControls(const QString &text);
// Strict ISO-8859-1: any character above U+00FF raises ReceiptEncodingError.
QByteArray encodeLatin1Strict(const QString &text);
// Why the printer cannot store `data` as a QR code (a control character, a character beyond
// ISO-8859-1, more than its length bytes hold), as the receipt's failure says it; none when it can.
std::optional<QString> qrRefusal(const QString &data);

// ESC/POS bytes for 80 mm paper (576 dots, 48 characters of normal size a line). No
// initialisation and no character table is sent; a style goes out only when it changes.
class EscPosBuilder {
public:
  static constexpr int paperDots = 576;
  static constexpr int charDots = 12;
  static constexpr int lineChars = paperDots / charDots;
  static constexpr int rightColumnDot = 287;
  static constexpr int columnChars = 23;
  static constexpr int columnEndGap = 5;

  struct Cell {
    QString text;
    TextAlign align = TextAlign::left;
    bool bold = false;
  };

  // One text line, its controls taken out; `blankAfter` adds one more line feed.
  void text(const QString &text, TextStyle style, bool blankAfter = false);
  void blank();
  void rule();
  // Two half-width columns; a text longer than its column goes on below in the same column.
  void row(const Cell &left, const Cell &right);
  // Centred, module 8, level L; the data's own ISO-8859-1 bytes, unconverted.
  void qr(const QString &data);
  // Centred 24-dot bands; a dot where the grey level is below 128.
  void image(const QImage &image);
  // Print and feed 2 lines, 5 line feeds, full cut.
  void closing();

  const QByteArray &bytes() const { return m_out; }

private:
  void applyStyle(TextStyle style);
  void putText(const QString &text);
  void lineFeed() { m_out += '\n'; }

  QByteArray m_out;
  TextStyle m_style;  // what the printer holds now
};
