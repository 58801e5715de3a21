#include "asset_images.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {
const QString kProviderId = QStringLiteral("asset");
}

AssetImageProvider::AssetImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
  QFile file(QStringLiteral(":/Kelda/assets/images/") + id);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&file, QFileInfo(id).suffix().toLower().toLatin1());
  reader.setAutoDetectImageFormat(false);
  // as Qt reads a file for a sourceSize: scaled down to fit it, in proportion, never up
  const QSize full = reader.size();
  double ratio = 1;
  if (requestedSize.width() > 0 && !full.isEmpty()) ratio = std::min(ratio, double(requestedSize.width()) / full.width());
  if (requestedSize.height() > 0 && !full.isEmpty()) ratio = std::min(ratio, double(requestedSize.height()) / full.height());
  if (ratio < 1) reader.setScaledSize(QSize(qRound(full.width() * ratio), qRound(full.height() * ratio)));
  QImage image = reader.read();
  if (size) *size = image.size();
  return image;
}

AssetImages *AssetImages::create(QQmlEngine *qml, QJSEngine *) {
  if (qml && !qml->imageProvider(kProviderId)) qml->addImageProvider(kProviderId, new AssetImageProvider);
  return new AssetImages;
}

QUrl AssetImages::logo() const { return QUrl(QStringLiteral("image://") + kProviderId + QStringLiteral("/logo.png")); }
