#pragma once

// Table helpers for the record tests: read a fixture as a record kind and compare one of its
// fields, shown as text; or read one that must fail and compare the field its DataError names.

#include "core/api/data_error.h"
#include "core/api/json.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QtTest>

#include <functional>
#include <optional>
#include <type_traits>

// Reads a fixture as T, for the failure tables: a DataError goes to the caller.
using RecordReader = std::function<void(const Json &)>;

template <class T> RecordReader readerOf() {
  return [](const Json &j) { (void)T::fromJson(j); };
}

inline const QString kAbsent = QStringLiteral("<absent>");

// A field's value as text: numbers in their shortest form, dates as ISO in UTC, absent as kAbsent.
inline QString show(const QString &v) { return v; }
inline QString show(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString show(double v) { return QString::number(v, 'g', 17); }
inline QString show(const QDateTime &v) { return v.toUTC().toString(Qt::ISODateWithMs); }
template <class T>
requires std::is_integral_v<T> QString show(T v) { return QString::number(v); }
// A JSON object as "<map:N>" (its keys counted), a text as itself, anything else as JSON.
inline QString show(const Json &v) {
  if (v.is_object()) return QStringLiteral("<map:%1>").arg(v.size());
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return QString::fromStdString(v.dump());
}
template <class T> QString show(const std::optional<T> &v) { return v ? show(*v) : kAbsent; }
// One key of a JSON object held in a record; absent when the object or the key is.
inline std::optional<Json> member(const std::optional<Json> &object, const char *key) {
  if (!object || !object->is_object() || !object->contains(key)) return std::nullopt;
  return object->at(key);
}

// One field of a fixture read as the record T: `get` picks it from the typed record.
template <class T, class Get> QString field(const QString &json, Get get) {
  try {
    const T record = T::fromJson(Json::parse(json.toStdString()));
    return show(get(record));
  } catch (const DataError &e) {
    return QStringLiteral("<DataError: %1>").arg(e.message);
  }
}

// Columns: got (the field as read), expected.
inline void fieldColumns() {
  QTest::addColumn<QString>("got");
  QTest::addColumn<QString>("expected");
}

inline void fieldRow(const char *name, const QString &got, const QString &expected) { QTest::newRow(name) << got << expected; }

inline void checkField() {
  QFETCH(QString, got);
  QFETCH(QString, expected);
  QCOMPARE(got, expected);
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
