#pragma once

// The one reading style of every record: each field names its keys in the order tried and
// its default. A missing required key, a list key that is not an array, or a list element
// that is not an object raises DataError naming the field ("Transaction.txId"), never the body.

#include "core/api/data_error.h"
#include "core/api/j.h"
#include "core/api/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace rec {

using Keys = J::Keys;

// The record itself must be an object.
void object(const Json &json, const char *what);
// A required text; `what` names the field for the error.
QString req(const Json &json, Keys keys, const char *what);
// A required key that is read but not kept.
void need(const Json &json, Keys keys, const char *what);
// A text every record has: `fallback` when absent.
QString text(const Json &json, Keys keys, const QString &fallback = {});
// An optional text: stays absent.
inline std::optional<QString> opt(const Json &json, Keys keys) { return J::str(json, keys); }
// An amount or rate; an unreadable number counts as absent. One that reads as infinite or not a
// number ("Infinity", "NaN"), or an amount of ten trillion or more (a double no longer holds its
// cents exactly), raises DataError: never a 0 or another figure shown for it.
double num(const Json &json, Keys keys, double fallback = 0);
std::optional<double> optNum(const Json &json, Keys keys);
// An amount read some other way, held to the same bound; `what` names it for the error.
double exactAmount(double amount, const QString &what);
// A count, cut toward zero.
int count(const Json &json, Keys keys, int fallback = 0);
std::optional<int> optCount(const Json &json, Keys keys);
bool flag(const Json &json, Keys keys, bool fallback = false);
inline std::optional<QDateTime> when(const Json &json, Keys keys) { return J::dateTime(json, keys); }
// The first key holding a non-null value, kept only when it is an object.
std::optional<Json> jsonObject(const Json &json, Keys keys);

// The array under the first key holding a non-null value; nullptr for none.
// Anything other than an array there raises DataError.
const Json *array(const Json &json, Keys keys, const char *what);
void element(const Json &item, const char *what, size_t index);

template <class T> QList<T> listOf(const Json &json, Keys keys, const char *what) {
  QList<T> out;
  const Json *arr = array(json, keys, what);
  if (!arr) return out;
  out.reserve(qsizetype(arr->size()));
  size_t i = 0;
  for (const Json &item : *arr) {
    element(item, what, i++);
    out.append(T::fromJson(item));
  }
  return out;
}

// A reply part that must itself be a list of objects, each read as one record.
void requireArray(const Json &part, const char *what);
template <class T> QList<T> recordsOf(const Json &part, const char *what) {
  requireArray(part, what);
  QList<T> out;
  out.reserve(qsizetype(part.size()));
  size_t i = 0;
  for (const Json &item : part) {
    element(item, what, i++);
    out.append(T::fromJson(item));
  }
  return out;
}

}  // namespace rec
