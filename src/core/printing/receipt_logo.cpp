/*
 * Turns encoded image bytes into a small grey picture by decoding, scaling, flattening onto white
 * and converting to grey. Input that is empty or cannot be decoded gives nothing, not an error.
 */
#include "core/printing/receipt_logo.h"

#include "core/platform/bounded_image.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

std::optional<QImage> prepareReceiptLogo(const QByteArray &bytes) {
  if (bytes.isEmpty()) return std::nullopt;
  QImage decoded = readBoundedImage(bytes);
  if (decoded.isNull() || decoded.width() <= 0 || decoded.height() <= 0) return std::nullopt;
  // within 180 x 180: a logo one pixel wide scaled to the width alone would print metres of paper
  const double scale = std::min(double(receiptLogoWidth) / decoded.width(), double(receiptLogoHeight) / decoded.height());
  // A thin side is held at 1 so it cannot round away: 1 x 1000 has scale 0.18 and becomes 1 x 180.
  // Small pictures grow: 90 x 45 has scale 2 and becomes 180 x 90.
  const QSize fitted(std::max(1, int(std::lround(decoded.width() * scale))), std::max(1, int(std::lround(decoded.height() * scale))));
  const QImage scaled =
      decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied).scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (scaled.isNull() || scaled.height() <= 0) return std::nullopt;
  // transparent parts are paper, not ink
  QImage flat(scaled.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, scaled);
  painter.end();
  QImage grey(flat.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < flat.height(); ++y) {
    const QRgb *in = reinterpret_cast<const QRgb *>(flat.constScanLine(y));
    uchar *out = grey.scanLine(y);
    // The weights add up to 1, so white stays 255 and the result fits a byte.
    for (int x = 0; x < flat.width(); ++x) out[x] = uchar(std::lround(0.299 * qRed(in[x]) + 0.587 * qGreen(in[x]) + 0.114 * qBlue(in[x])));
  }
  return grey;
}
