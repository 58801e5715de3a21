/*
 * Picks a colour by comparing the upper-cased status with fixed names, so `sent` and `SENT` give
 * the same amber.
 */
#include "core/widgets/tx_status_colors.h"

QColor TxStatusColors::colorOf(const QString &status) {
  const QString s = status.toUpper();
  if (s == QLatin1String("PENDING") || s == QLatin1String("SENT")) return QColor(0xFFF59E0B);
  if (s == QLatin1String("RECEIVED")) return QColor(0xFF22C55E);
  if (s == QLatin1String("CANCELLED")) return QColor(0xFFEF4444);
  return QColor(0xFF9E9E9E);
}

#include "moc_tx_status_colors.cpp"
