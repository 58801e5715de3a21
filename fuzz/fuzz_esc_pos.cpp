// The receipt text encoding and the ESC/POS builder over any text: the first byte picks the
// line kind and style, the rest (UTF-8) is the text. Only ReceiptEncodingError may escape, and a
// text line carries no control byte: outside the builder's own commands, every byte below 0x20
// or from 0x7F to 0x9F is the builder's.
#include "esc_pos_builder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const uint8_t op = data[0];
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  try {
    const QString converted = convertForPrinter(text);
    const QByteArray encoded = encodeLatin1Strict(converted);
    if (encoded.size() != converted.size()) std::abort();
  } catch (const ReceiptEncodingError &) {}
  {
    // one styled text line: its bytes are the style, FS . and then text alone
    EscPosBuilder plain;
    try {
      plain.text(text, TextStyle{});
      const QByteArray bytes = plain.bytes();
      const qsizetype at = bytes.indexOf("\x1c.");
      if (at < 0 || !bytes.endsWith('\n')) std::abort();
      for (qsizetype i = at + 2; i < bytes.size() - 1; ++i) {
        const auto c = uint8_t(bytes[i]);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) std::abort();
      }
    } catch (const ReceiptEncodingError &) {}
  }
  EscPosBuilder b;
  const TextStyle style{TextAlign(op % 3), bool(op & 4), 1 + (op >> 3) % 8};
  try {
    switch ((op >> 6) & 3) {
    case 0:
      b.text(text, style, op & 8);
      break;
    case 1: {
      const qsizetype cut = text.size() / 2;
      b.row({text.left(cut), TextAlign::left, bool(op & 4)}, {text.mid(cut), TextAlign::right, bool(op & 8)});
      break;
    }
    case 2:
      b.qr(text);
      break;
    case 3:
      b.rule();
      b.text(text, style);
      b.closing();
      break;
    }
  } catch (const ReceiptEncodingError &) {}
  return 0;
}
