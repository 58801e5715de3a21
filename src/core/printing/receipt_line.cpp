/*
 * Holds a receipt in three forms: the factories build one ReceiptLine value per printed line,
 * describe renders a line as readable text, and receiptBytes runs a list of lines, in order,
 * through one EscPosBuilder to get the printer's bytes. A line's kind decides which of its fields
 * count, so the factory for a kind and both switches must agree on where its data sits. A new kind
 * needs a case in each switch.
 */
#include "core/printing/receipt_line.h"

namespace {

QString styleName(const TextStyle &s) {
  using namespace ReceiptStyle;
  if (s == heading) return QStringLiteral("heading");
  if (s == subtitle) return QStringLiteral("centre");  // the subtitle and note styles are one
  if (s == code) return QStringLiteral("code");
  if (s == label) return QStringLiteral("label");
  if (s == plain) return QStringLiteral("plain");
  if (s == noteBold) return QStringLiteral("note bold");
  // A style outside the list is spelled out by its alignment, weight and size.
  return QStringLiteral("style(%1,%2,%3)").arg(int(s.align)).arg(s.bold).arg(s.size);
}

}  // namespace

ReceiptLine ReceiptLine::line(QString text, TextStyle style, bool blankAfter) {
  ReceiptLine l;
  l.kind = Kind::text;
  l.text = std::move(text);
  l.style = style;
  l.blankAfter = blankAfter;
  return l;
}

// Relies on Kind::blank being the default in the struct.
ReceiptLine ReceiptLine::blankLine() { return ReceiptLine{}; }

ReceiptLine ReceiptLine::ruleLine() {
  ReceiptLine l;
  l.kind = Kind::rule;
  return l;
}

ReceiptLine ReceiptLine::row(QString label, QString amount, bool amountBold, TextStyle labelStyle) {
  ReceiptLine l;
  l.kind = Kind::row;
  l.text = std::move(label);
  l.style = labelStyle;
  l.amount = std::move(amount);
  l.amountBold = amountBold;
  return l;
}

ReceiptLine ReceiptLine::qr(QString data) {
  ReceiptLine l;
  l.kind = Kind::qr;
  l.text = std::move(data);
  return l;
}

ReceiptLine ReceiptLine::picture(QImage image) {
  ReceiptLine l;
  l.kind = Kind::image;
  l.image = std::move(image);
  return l;
}

ReceiptLine ReceiptLine::closingLine() {
  ReceiptLine l;
  l.kind = Kind::closing;
  return l;
}

QString ReceiptLine::describe() const {
  switch (kind) {
  case Kind::text: {
    return styleName(style) + QStringLiteral(": ") + text + (blankAfter ? QStringLiteral(" +blank") : QString());
  }
  case Kind::blank:
    return QStringLiteral("blank");
  case Kind::rule:
    return QStringLiteral("rule");
  case Kind::row:
    // The four values go in as one arg call, so a label or amount that itself contains a marker
    // such as %3 is shown as it stands.
    return QStringLiteral("row: %1%2 | %3%4")
        .arg(text, style.bold ? QStringLiteral(" (bold)") : QString(), amount, amountBold ? QStringLiteral(" (bold)") : QString());
  case Kind::qr:
    return QStringLiteral("qr: ") + text;
  case Kind::image:
    return QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
  case Kind::closing:
    return QStringLiteral("closing");
  }
  return {};
}

QByteArray receiptBytes(const QList<ReceiptLine> &lines) {
  // An exception from the builder leaves before the return, so no half receipt gets out.
  EscPosBuilder b;
  for (const ReceiptLine &l : lines) {
    switch (l.kind) {
    case ReceiptLine::Kind::text:
      b.text(l.text, l.style, l.blankAfter);
      break;
    case ReceiptLine::Kind::blank:
      b.blank();
      break;
    case ReceiptLine::Kind::rule:
      b.rule();
      break;
    case ReceiptLine::Kind::row:
      // Of the label's style just the weight is used here; the columns themselves fix the
      // alignment, and the size is dropped.
      b.row({l.text, TextAlign::left, l.style.bold}, {l.amount, TextAlign::right, l.amountBold});
      break;
    case ReceiptLine::Kind::qr:
      b.qr(l.text);
      break;
    case ReceiptLine::Kind::image:
      b.image(l.image);
      break;
    case ReceiptLine::Kind::closing:
      b.closing();
      break;
    }
  }
  return b.bytes();
}
