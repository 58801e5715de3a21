/*
 * Builds percent-encoded paths and query strings, encoding each piece before its separators are
 * added.
 */
#include "core/api/path.h"

#include "core/api/api_exception.h"

#include <QUrl>

QByteArray encodeComponent(const QString &value) { return QUrl::toPercentEncoding(value); }

Path &Path::append(const QString &segment) {
  // Encoding leaves dots as they are, so these segments must be refused before anything is
  // appended.
  if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
    throw ApiException(QStringLiteral("Something went wrong. Please try again."));
  m_encoded += '/';
  m_encoded += encodeComponent(segment);
  return *this;
}

QByteArray Query::encoded() const {
  QByteArray out;
  // An empty value still yields "key=".
  for (const auto &[k, v] : m_items) {
    if (!out.isEmpty()) out += '&';
    out += encodeComponent(k);
    out += '=';
    out += encodeComponent(v);
  }
  return out;
}
