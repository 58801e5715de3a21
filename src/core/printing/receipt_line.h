#pragma once

#include "core/printing/esc_pos_builder.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The styles receipts use.
namespace ReceiptStyle {
inline constexpr TextStyle heading{TextAlign::center, true, 2};
inline constexpr TextStyle subtitle{TextAlign::center, false, 1};
inline constexpr TextStyle code{TextAlign::center, true, 3};
inline constexpr TextStyle label{TextAlign::left, true, 1};
inline constexpr TextStyle plain{TextAlign::left, false, 1};
inline constexpr TextStyle note{TextAlign::center, false, 1};
inline constexpr TextStyle noteBold{TextAlign::center, true, 1};
}  // namespace ReceiptStyle

// One line of a receipt before it becomes bytes, so a layout can be read line by line.
struct ReceiptLine {
  enum class Kind { text, blank, rule, row, qr, image, closing };
  Kind kind = Kind::blank;
  QString text;     // a text line, a row's label, a QR code's data
  TextStyle style;  // a text line; a row's label (left, bold or not)
  bool blankAfter = false;
  QString amount;  // a row's right column, right-aligned
  bool amountBold = false;
  QImage image;

  static ReceiptLine line(QString text, TextStyle style, bool blankAfter = false);
  static ReceiptLine blankLine();
  static ReceiptLine ruleLine();
  static ReceiptLine row(QString label, QString amount, bool amountBold, TextStyle labelStyle = ReceiptStyle::plain);
  static ReceiptLine qr(QString data);
  static ReceiptLine picture(QImage image);
  static ReceiptLine closingLine();

  // "heading: Zarvo", "row: Amount | SSP 1,000 (bold)", "rule", ... for tests and tools.
  QString describe() const;
};

// The whole receipt's bytes; raises ReceiptEncodingError on the first text that cannot be encoded.
QByteArray receiptBytes(const QList<ReceiptLine> &lines);
