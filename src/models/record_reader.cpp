#include "models/record_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rec {

namespace {
[[noreturn]] void fail(const char *what, const char *problem) {
  throw DataError(QStringLiteral("%1: %2").arg(QLatin1String(what), QLatin1String(problem)));
}

const Json *first(const Json &json, Keys keys) {
  if (!json.is_object()) return nullptr;
  for (const char *k : keys) {
    auto it = json.find(k);
    if (it != json.end() && !it->is_null()) return &*it;
  }
  return nullptr;
}
}  // namespace

void object(const Json &json, const char *what) {
  if (!json.is_object()) fail(what, "not an object");
}

QString req(const Json &json, Keys keys, const char *what) {
  auto v = J::str(json, keys);
  if (!v) fail(what, "missing");
  return *v;
}

void need(const Json &json, Keys keys, const char *what) { req(json, keys, what); }

QString text(const Json &json, Keys keys, const QString &fallback) { return J::str(json, keys).value_or(fallback); }

// Below ten trillion every amount in cents has at most 15 digits, which a double keeps exactly: the
// figure shown is the figure sent. Beyond it (1e308, a 23-digit integer) it would not be, and
// "Infinity" would show as 0: an answer the client cannot read.
constexpr double exactAmountBound = 1e13;

double exactAmount(double amount, const QString &what) {
  if (!(std::fabs(amount) < exactAmountBound)) throw DataError(what + QStringLiteral(": beyond the amounts shown exactly"));
  return amount;
}

std::optional<double> optNum(const Json &json, Keys keys) {
  if (auto n = J::numv(json, keys)) return exactAmount(n->toDouble(), QLatin1String(*keys.begin()));
  // a word stays no number, as the lenient readers have it; but "Infinity", "NaN" or "1e400" name one
  // that cannot be shown
  if (const Json *v = first(json, keys); v && v->is_string()) {
    QString t = QString::fromStdString(v->get<std::string>()).trimmed().toLower();
    const double d = t.toDouble();
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) t.remove(0, 1);
    if (!std::isfinite(d) || t == QLatin1String("inf") || t == QLatin1String("infinity") || t == QLatin1String("nan"))
      throw DataError(QStringLiteral("%1: not a finite number").arg(QLatin1String(*keys.begin())));
  }
  return std::nullopt;
}

double num(const Json &json, Keys keys, double fallback) { return optNum(json, keys).value_or(fallback); }

std::optional<int> optCount(const Json &json, Keys keys) {
  auto n = J::numv(json, keys);
  if (!n) return std::nullopt;
  const qint64 v = n->toInt();
  return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int count(const Json &json, Keys keys, int fallback) { return optCount(json, keys).value_or(fallback); }

bool flag(const Json &json, Keys keys, bool fallback) { return J::boolv(json, keys).value_or(fallback); }

std::optional<Json> jsonObject(const Json &json, Keys keys) {
  const Json *v = first(json, keys);
  if (!v || !v->is_object()) return std::nullopt;
  return *v;
}

const Json *array(const Json &json, Keys keys, const char *what) {
  const Json *v = first(json, keys);
  if (v && !v->is_array()) fail(what, "not a list");
  return v;
}

void requireArray(const Json &part, const char *what) {
  if (!part.is_array()) throw DataError(QStringLiteral("%1: not a list").arg(QLatin1String(what)));
}

void element(const Json &item, const char *what, size_t index) {
  if (!item.is_object()) throw DataError(QStringLiteral("%1[%2]: not an object").arg(QLatin1String(what)).arg(index));
}

}  // namespace rec
