#pragma once

// Table helpers for the record tests: read a fixture with a record kind, then look one value up
// in its view map by a path such as "balances.0.currency" ("balances.#" is the list's length).

#include "data_error.h"
#include "json.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QtTest>

#include <functional>

using RecordReader = std::function<QVariantMap(const Json &)>;

template <class T> RecordReader readerOf() {
  return [](const Json &j) { return T::fromJson(j).toVariantMap(); };
}

inline const QString kAbsent = QStringLiteral("<absent>");

// The value as text: numbers in their shortest form, dates as ISO in UTC, absent as kAbsent.
inline QString valueAt(const QVariantMap &record, const QString &path) {
  QVariant v = record;
  for (const QString &part : path.split(QLatin1Char('.'))) {
    if (v.typeId() == QMetaType::QVariantList) {
      const QVariantList list = v.toList();
      if (part == QLatin1String("#")) return QString::number(list.size());
      const int i = part.toInt();
      if (i < 0 || i >= list.size()) return kAbsent;
      v = list.at(i);
    } else {
      const QVariantMap map = v.toMap();
      if (!map.contains(part)) return kAbsent;
      v = map.value(part);
    }
  }
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toUTC().toString(Qt::ISODateWithMs);
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
  if (v.typeId() == QMetaType::QVariantMap) return QStringLiteral("<map:%1>").arg(v.toMap().size());
  return v.toString();
}

// Columns: kind, json, path, expected.
inline void fieldColumns() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("json");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("expected");
}

inline void fieldRow(const char *name, const QString &kind, const QString &json, const QString &path, const QString &expected) {
  QTest::newRow(name) << kind << json << path << expected;
}

inline void checkField(const QHash<QString, RecordReader> &readers) {
  QFETCH(QString, kind);
  QFETCH(QString, json);
  QFETCH(QString, path);
  QFETCH(QString, expected);
  QVERIFY2(readers.contains(kind), qPrintable(kind));
  const QVariantMap record = readers.value(kind)(Json::parse(json.toStdString()));
  QCOMPARE(valueAt(record, path), expected);
}

// Columns: kind, json, error (the start of the DataError message: the field it names).
inline void failureColumns() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("json");
  QTest::addColumn<QString>("error");
}

inline void checkFailure(const QHash<QString, RecordReader> &readers) {
  QFETCH(QString, kind);
  QFETCH(QString, json);
  QFETCH(QString, error);
  QVERIFY2(readers.contains(kind), qPrintable(kind));
  try {
    readers.value(kind)(Json::parse(json.toStdString()));
    QFAIL("read without DataError");
  } catch (const DataError &e) {
    QVERIFY2(e.message.startsWith(error), qPrintable(e.message));
  }
}
