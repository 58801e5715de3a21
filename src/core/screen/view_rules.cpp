/*
 * Answers the shared views' questions from the arguments alone, except logoUrl(), which needs the
 * container's configuration. The work sits in static functions that need no instance; the header's
 * invokable methods forward to them, turning date-times into dates first.
 */
#include "core/screen/view_rules.h"

#include "core/di/core_providers.h"
#include "core/di/qml_container.h"
#include "core/screen/sheet_state.h"

#include <QVariantMap>

ViewRules::ViewRules(ProviderContainer *container, QObject *parent) : QObject(parent), m_container(container) {}

// The engine owns this instance. The container may be null, and logoUrl() then gives an empty URL.
ViewRules *ViewRules::create(QQmlEngine *qml, QJSEngine *) { return new ViewRules(containerOf(qml)); }

QStringList ViewRules::currencies() { return SheetState::currencies(); }

QString ViewRules::asyncPhaseOf(bool loading, bool hasError, bool hasData) {
  if (loading) return QStringLiteral("loading");
  if (hasError) return QStringLiteral("error");
  if (hasData) return QStringLiteral("data");
  return QStringLiteral("empty");
}

QString ViewRules::initialOfName(const QString &name) {
  if (name.isEmpty()) return QStringLiteral("?");
  // one whole character, also when it lies outside the basic plane
  const int len = (name.size() > 1 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate()) ? 2 : 1;
  return name.left(len).toUpper();
}

QString ViewRules::statusChipTextOf(const QString &status) {
  // Compared in upper case, so "sent" reads as PENDING too, while other statuses keep their own
  // casing.
  if (status.toUpper() == QLatin1String("SENT")) return QStringLiteral("PENDING");
  return status;
}

QVariantList ViewRules::filterEntriesBy(const QVariantList &entries, const QString &query) {
  const QString q = query.trimmed();
  if (q.isEmpty()) return entries;
  QVariantList out;
  for (const QVariant &e : entries) {
    // An entry without a label counts as an empty text, which no query left after trimming can
    // match.
    if (e.toMap().value(QStringLiteral("label")).toString().contains(q, Qt::CaseInsensitive)) out << e;
  }
  return out;
}

QUrl ViewRules::logoUrl(const QString &fileName) const {
  return m_container ? m_container->read(appConfigProvider).logoUrl(fileName) : QUrl();
}

bool ViewRules::dateSelectableIn(const QDate &day, const QDate &first, const QDate &last) {
  if (!day.isValid()) return false;
  // An invalid bound leaves its side open.
  if (first.isValid() && day < first) return false;
  if (last.isValid() && day > last) return false;
  return true;
}

QDate ViewRules::startMonthOf(const QDate &initial, const QDate &first, const QDate &last) {
  QDate d = initial.isValid() ? initial : (last.isValid() ? last : first);
  if (!d.isValid()) return {};
  // With an initial day of 15 March and a last day of 10 February of the same year, d becomes 10
  // February and the result 1 February. The first day is applied after the last, so it wins if the
  // two are crossed.
  if (last.isValid() && d > last) d = last;
  if (first.isValid() && d < first) d = first;
  return QDate(d.year(), d.month(), 1);
}

#include "moc_view_rules.cpp"
