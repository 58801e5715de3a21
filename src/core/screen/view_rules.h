#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

class ProviderContainer;

// The rules of the shared views, reached from QML as the ViewRules singleton.
class ViewRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // What the currency drop-downs offer, in this order.
  Q_PROPERTY(QStringList currencies READ currencies CONSTANT)
public:
  explicit ViewRules(ProviderContainer *container, QObject *parent = nullptr);
  static ViewRules *create(QQmlEngine *qml, QJSEngine *js);

  static QStringList currencies();

  // What an AsyncView shows: "loading" before "error" before "data", else "empty".
  static QString asyncPhaseOf(bool loading, bool hasError, bool hasData);
  // The avatar letter: the first character upper-cased, "?" for an empty name.
  static QString initialOfName(const QString &name);
  // A status chip's text: a sent transfer reads as "PENDING"; anything else unchanged.
  static QString statusChipTextOf(const QString &status);
  // Drop-down entries ({value, label}) whose label holds the trimmed query, ignoring case;
  // every entry for an empty query.
  static QVariantList filterEntriesBy(const QVariantList &entries, const QString &query);

  // A date picker offers the calendar days from first to last, both included.
  static bool dateSelectableIn(const QDate &day, const QDate &first, const QDate &last);
  // The month shown first: the initial day's, kept between the first and the last month.
  static QDate startMonthOf(const QDate &initial, const QDate &first, const QDate &last);

  Q_INVOKABLE bool dateSelectable(const QDateTime &day, const QDateTime &first, const QDateTime &last) const {
    return dateSelectableIn(day.date(), first.date(), last.date());
  }
  Q_INVOKABLE QDate startMonth(const QDateTime &initial, const QDateTime &first, const QDateTime &last) const {
    return startMonthOf(initial.date(), first.date(), last.date());
  }
  Q_INVOKABLE QString asyncPhase(bool loading, bool hasError, bool hasData) const { return asyncPhaseOf(loading, hasError, hasData); }
  Q_INVOKABLE QString initialOf(const QString &name) const { return initialOfName(name); }
  Q_INVOKABLE QString statusChipText(const QString &status) const { return statusChipTextOf(status); }
  Q_INVOKABLE QVariantList filterEntries(const QVariantList &entries, const QString &query) const {
    return filterEntriesBy(entries, query);
  }
  // An uploaded logo's address; empty for no name or a name that is no single file name.
  Q_INVOKABLE QUrl logoUrl(const QString &fileName) const;

private:
  QPointer<ProviderContainer> m_container;
};
