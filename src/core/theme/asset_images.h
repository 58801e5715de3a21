#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrl>

// The program's own pictures (assets/images): the pixels the build decoded (asset_pixels.h), or else
// read by the one decoder their file name names. Qt's loader, given a PNG, first loads every
// image-format plugin installed (WebP, TIFF, MNG, ..., with their libraries) to ask each whether it
// reads the file: work and memory at start-up for a format Qt decodes itself.
class AssetImageProvider : public QQuickImageProvider {
public:
  AssetImageProvider();
  // `id` is a file name under assets/images; a null image (the Image shows its error) when it
  // cannot be read.
  QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
  // The picture's pixels as the build decoded them, at full size or at `size` (read-only, not
  // copied); null for a picture or size it did not.
  static QImage decodedAtBuild(const QString &id, QSize size = {});

private:
  static double fitRatio(const QSize &full, const QSize &requestedSize);
  static QImage read(const QString &id, const QSize &requestedSize);
};

// The pictures' addresses for QML, as the Assets singleton; making it gives its engine the provider.
class AssetImages : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Assets)
  QML_SINGLETON
  Q_PROPERTY(QUrl logo READ logo CONSTANT)
public:
  static AssetImages *create(QQmlEngine *qml, QJSEngine *js);

  QUrl logo() const;

private:
  // only through create, so that QML never makes one without the provider
  AssetImages() = default;
};
