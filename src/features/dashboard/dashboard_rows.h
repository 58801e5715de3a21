#pragma once

#include <QString>
#include <QVariantMap>

// The dashboards' money figures are in South Sudanese pounds, and each row of their keyed lists names
// its kind, which picks the row's delegate.
namespace dashboardRows {

inline const QString ssp = QStringLiteral("SSP");

inline QVariantMap row(const char *kind, QVariantMap fields = {}) {
  fields.insert(QStringLiteral("kind"), QString::fromLatin1(kind));
  return fields;
}

}  // namespace dashboardRows
