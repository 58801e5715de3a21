#include "core/platform/bounded_image.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

void limitImageAllocation() {
  static const bool once = [] {
    QImageReader::setAllocationLimit(maxDecodedMegabytes);
    return true;
  }();
  (void)once;
}

QImage readBoundedImage(const QByteArray &bytes, int maxSide) {
  limitImageAllocation();
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  const bool scaled = maxSide > 0 && size.isValid() && std::max(size.width(), size.height()) > maxSide;
  if (scaled) reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
  // only JPEG decodes at the smaller size itself; the other formats (PNG among them, whatever they
  // say of the option) decode the whole picture first and scale it after
  const QByteArray format = reader.format();
  const bool whole = !scaled || !(format == "jpeg" || format == "jpg");
  if (whole && size.isValid() && qint64(size.width()) * size.height() > maxDecodedPixels) return {};
  return reader.read();
}
