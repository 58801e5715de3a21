#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

// Where saved pictures go: on the desktop the user's pictures folder.
class ImageGallery {
public:
  virtual ~ImageGallery() = default;
  // Stores PNG bytes under `name` (no extension: the gallery adds the image's own); throws
  // std::runtime_error when it cannot.
  virtual QCoro::Task<> savePng(QByteArray png, QString name) = 0;
};

// The pictures folder; a name already taken gets " (2)", " (3)", ... so no file is replaced.
class PicturesFolderGallery : public ImageGallery {
public:
  explicit PicturesFolderGallery(QString folder = {}) : m_folder(std::move(folder)) {}
  QCoro::Task<> savePng(QByteArray png, QString name) override;
  // The file the next save under `name` writes in `folder`.
  static QString freePath(const QString &folder, const QString &name);

private:
  QString m_folder;  // empty: the system's pictures folder
};

extern const Provider<ImageGallery> imageGalleryProvider;
