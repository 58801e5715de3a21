/*
 * Saves PNG bytes as a new file: savePng settles on a folder and creates it if needed, freePath
 * finds an unused name there, and the write goes through QSaveFile. A failure at either stage
 * throws.
 */
#include "core/platform/image_gallery.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

QString PicturesFolderGallery::freePath(const QString &folder, const QString &name) {
  const QDir dir(folder);
  QString path = dir.filePath(name + QStringLiteral(".png"));
  // Numbering starts at 2: with "cat.png" and "cat (2).png" present, "cat" gives "cat (3).png".
  for (int n = 2; QFile::exists(path); ++n) path = dir.filePath(name + QStringLiteral(" (%1).png").arg(n));
  return path;
}

QCoro::Task<> PicturesFolderGallery::savePng(QByteArray png, QString name) {
  const QString folder = m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : m_folder;
  if (folder.isEmpty() || !QDir().mkpath(folder)) throw std::runtime_error("no pictures folder");
  QSaveFile file(freePath(folder, name));
  // A short write counts as a failure; without commit() the temporary file is discarded, so no
  // partial picture appears.
  if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
    throw std::runtime_error("the picture was not written");
  co_return;
}

const Provider<ImageGallery> imageGalleryProvider{
    "imageGalleryProvider", [](ProviderContainer &) -> std::unique_ptr<ImageGallery> { return std::make_unique<PicturesFolderGallery>(); }};
