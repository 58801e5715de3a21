#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>

// A number as the server sent it: an integer stays an integer, a decimal stays decimal.
struct JNum {
  bool isInt = true;
  qint64 i = 0;
  double d = 0;

  double toDouble() const { return isInt ? double(i) : d; }
  // Counts are cut toward zero; values outside the range saturate.
  qint64 toInt() const;
};

// Lenient field readers: each tries its keys in order; a key holding null counts as absent.
// None of them throws.
struct J {
  using Keys = std::initializer_list<const char *>;

  static std::optional<QString> str(const Json &obj, Keys keys);
  static std::optional<JNum> numv(const Json &obj, Keys keys);
  static std::optional<bool> boolv(const Json &obj, Keys keys);
  static std::optional<QDateTime> dateTime(const Json &obj, Keys keys);

  // The text form str gives for one value.
  static QString text(const Json &value);
  // ISO 8601 date or date-time; no zone means UTC, a date alone is midnight UTC.
  static std::optional<QDateTime> parseDateTime(const QString &text);
  // Reads a whole text as a number the way numv does ("12", " 12.5 ", "1e3"); nothing otherwise.
  static std::optional<JNum> parseNumber(const QString &text);
};
