/*
 * Turns outside text into file names. fileNamePart drops the refused characters, and
 * proposedFileName then cleans the result, sets the extension apart and shortens only the stem
 * until the whole name fits.
 */
#include "core/utils/file_names.h"

#include "core/utils/shown_text.h"

#include <QFileInfo>

QString fileNamePart(const QString &text) {
  static const QString refused = QStringLiteral("/\\:*?\"<>|");
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c.category() == QChar::Other_Control || refused.contains(c)) continue;
    out += c;
  }
  // "...." would leave ".." behind a single pass
  while (out.contains(QLatin1String(".."))) out.replace(QLatin1String(".."), QLatin1String("."));
  return out;
}

namespace {

constexpr qsizetype maxNameUnits = 255;

bool fits(const QString &name) { return name.size() <= maxNameUnits && name.toUtf8().size() <= maxNameUnits; }

}  // namespace

QString proposedFileName(const QString &name) {
  const QString parted = fileNamePart(name);
  const QString suffix = QFileInfo(parted).suffix();
  // An extension over 16 units, or one that plainName would alter, is treated as part of the stem
  // and may be cut with it.
  const bool keepsSuffix = !suffix.isEmpty() && suffix.size() <= 16 && plainName(suffix) == suffix;
  const QString ending = keepsSuffix ? QLatin1Char('.') + suffix : QString();
  // The bound is far above plainName's default of 80, so ordinary long names are left for the loop
  // below to cut.
  QString stem = plainName(parted.chopped(ending.size()), 4 * maxNameUnits);
  // whole characters off the end of the stem until the name fits
  while (!stem.isEmpty() && !fits(stem + ending)) {
    stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    while (stem.endsWith(QLatin1Char(' '))) stem.chop(1);
  }
  return stem + ending;
}
