/*
 * Serves the program's pictures to QML through an image provider. A request first looks among the
 * pixels decoded at build time, at full size to learn the proportions and then at the fitted size;
 * failing that, the file is read from the resources and scaled as it is decoded.
 * AssetImages::create registers the provider before it returns the object that hands out addresses
 * naming it.
 */
#include "core/theme/asset_images.h"

#include "core/theme/asset_pixels.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {
const QString kProviderId = QStringLiteral("asset");
}

AssetImageProvider::AssetImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
  QImage image = decodedAtBuild(id);
  if (!image.isNull()) {
    const double ratio = fitRatio(image.size(), requestedSize);
    // A 400 × 200 picture asked for at 100 × 100 has a ratio of 0.25 and is looked up as 100 × 50.
    // A size missing from the table makes the image null again, which leads to the file read
    // below.
    if (ratio < 1) image = decodedAtBuild(id, QSize(qRound(image.width() * ratio), qRound(image.height() * ratio)));
  }
  if (image.isNull()) image = read(id, requestedSize);
  if (size) *size = image.size();
  return image;
}

double AssetImageProvider::fitRatio(const QSize &full, const QSize &requestedSize) {
  // as Qt reads a file for a sourceSize: scaled down to fit it, in proportion, never up
  double ratio = 1;
  if (full.isEmpty()) return ratio;
  // A side of zero or less sets no limit, so a request giving one side is fitted to that side
  // alone.
  if (requestedSize.width() > 0) ratio = std::min(ratio, double(requestedSize.width()) / full.width());
  if (requestedSize.height() > 0) ratio = std::min(ratio, double(requestedSize.height()) / full.height());
  return ratio;
}

QImage AssetImageProvider::read(const QString &id, const QSize &requestedSize) {
  QFile file(QStringLiteral(":/Kelda/assets/images/") + id);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&file, QFileInfo(id).suffix().toLower().toLatin1());
  reader.setAutoDetectImageFormat(false);
  // When the size cannot be told it is invalid, fitRatio returns 1 and the picture is read
  // unscaled.
  const QSize full = reader.size();
  const double ratio = fitRatio(full, requestedSize);
  // Qt's own scaled read, whose pixels a scaling of the decoded picture does not match
  if (ratio < 1) reader.setScaledSize(QSize(qRound(full.width() * ratio), qRound(full.height() * ratio)));
  return reader.read();
}

QImage AssetImageProvider::decodedAtBuild(const QString &id, QSize size) {
  const AssetPixels *found = nullptr;
  for (int i = 0; i < kAssetPixelsCount; ++i) {
    const AssetPixels &p = kAssetPixels[i];
    if (id != QLatin1String(p.name)) continue;
    // the full size is the widest
    if (size.isValid() ? QSize(p.width, p.height) == size : (!found || p.width > found->width)) found = &p;
  }
  if (!found) return {};
  // The image wraps the table's bytes, which live as long as the program; as they are const,
  // QImage makes its own copy before a write.
  return QImage(found->data, found->width, found->height, found->bytesPerLine, QImage::Format_ARGB32_Premultiplied);
}

AssetImages *AssetImages::create(QQmlEngine *qml, QJSEngine *) {
  // The engine takes ownership of the provider; the check keeps a later call from replacing the
  // one already registered.
  if (qml && !qml->imageProvider(kProviderId)) qml->addImageProvider(kProviderId, new AssetImageProvider);
  return new AssetImages;
}

QUrl AssetImages::logo() const { return QUrl(QStringLiteral("image://") + kProviderId + QStringLiteral("/logo.png")); }

#include "moc_asset_images.cpp"
