/*
 * Finds and registers the icon font, trying the files beside the program before the system's copy.
 * The first file that exists, loads and names a family wins; if none does, the usual family name
 * is returned for the system to resolve.
 */
#include "core/theme/icon_font.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {
const QString kFamily = QStringLiteral("Material Icons");

QStringList candidates() {
  QStringList out;
  if (QCoreApplication::instance()) {
    const QString dir = QCoreApplication::applicationDirPath();
    out << dir + QStringLiteral("/fonts/MaterialIcons-Regular.ttf") << dir + QStringLiteral("/MaterialIcons-Regular.ttf");
  }
  out << QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
  return out;
}

QString registerFont() {
  for (const QString &file : candidates()) {
    if (!QFile::exists(file)) continue;
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) continue;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) return families.first();
  }
  return kFamily;
}
}  // namespace

QString iconFontFamily() {
  // The first call decides for the whole run, so the application object must exist by then for the
  // copies beside the program to be tried.
  static const QString family = registerFont();
  return family;
}
