// The receipt text encoding and the ESC/POS builder over any text: the first byte picks the
// line kind and style, the rest (UTF-8) is the text, and its bits a picture. Only
// ReceiptEncodingError may escape; a text line carries no control byte (outside the builder's own
// commands, every byte below 0x20 or from 0x7F to 0x9F is the builder's), and no real-time command
// (DLE EOT, DLE ENQ, DLE DC4) is anywhere outside the builder's own commands.
#include "core/printing/esc_pos_builder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A picture `width` dots wide, one dot a bit of `bits`, black for a one.
QImage picture(const uint8_t *bits, size_t size, int width) {
  const int height = int((size * 8 + width - 1) / width);
  QImage image(width, std::max(height, 1), QImage::Format_Grayscale8);
  image.fill(255);
  for (size_t i = 0; i < size * 8; ++i)
    if (bits[i / 8] & (0x80 >> (i % 8))) image.scanLine(int(i / width))[i % width] = 0;
  return image;
}

// The printer acts on these bytes wherever they appear; the one place the builder's own bytes may
// hold them is the length of a QR store command (GS ( k pL pH), which no real-time command follows.
void abortOnRealTimeCommand(const QByteArray &bytes) {
  for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != 0x10 || (bytes[i + 1] != 0x04 && bytes[i + 1] != 0x05 && bytes[i + 1] != 0x14)) continue;
    if (i >= 3 && bytes.mid(i - 3, 3) == "\x1d(k") continue;
    std::abort();
  }
}

}  // namespace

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
      b.image(picture(data + 1, size - 1, 1 + (op & 0x3F)));
      b.text(text, style);
      b.closing();
      break;
    }
  } catch (const ReceiptEncodingError &) {}
  abortOnRealTimeCommand(b.bytes());
  return 0;
}
