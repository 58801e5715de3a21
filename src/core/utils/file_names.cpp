#include "file_names.h"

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
