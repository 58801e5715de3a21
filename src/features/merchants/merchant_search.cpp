/*
 * Tests the name first, blanks kept, then the Pay ID with the query's blanks removed.
 */
#include "features/merchants/merchant_search.h"

bool merchantMatchesQuery(const Merchant &m, const QString &typed) {
  const QString q = typed.trimmed().toLower();
  if (q.isEmpty()) return true;
  if (m.name.toLower().contains(q)) return true;
  QString compact = q;
  compact.remove(QLatin1Char(' '));
  return m.payId.value_or(QString()).toLower().contains(compact);
}
