#include "j.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

qint64 JNum::toInt() const {
  if (isInt) return i;
  if (!std::isfinite(d)) return 0;
  const double t = std::trunc(d);
  if (t >= 9.2e18) return std::numeric_limits<qint64>::max();
  if (t <= -9.2e18) return std::numeric_limits<qint64>::min();
  return qint64(t);
}

namespace {

const Json *present(const Json &obj, const char *key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

} // namespace

QString J::text(const Json &v) {
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_boolean()) return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.is_null()) return QStringLiteral("null");
  // integers as digits, decimals in their shortest exact form (5.0 stays "5.0"), lists and objects as JSON
  return QString::fromStdString(v.dump());
}

std::optional<QString> J::str(const Json &obj, Keys keys) {
  for (const char *k : keys)
    if (const Json *v = present(obj, k)) return text(*v);
  return std::nullopt;
}

std::optional<JNum> J::parseNumber(const QString &raw) {
  static const QRegularExpression intRe(QStringLiteral("^[+-]?[0-9]+$"));
  static const QRegularExpression decRe(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  const QString t = raw.trimmed();
  if (intRe.match(t).hasMatch()) {
    bool ok = false;
    const qint64 i = t.toLongLong(&ok);
    if (ok) return JNum{true, i, 0};
    // too long for an integer: still a number
  }
  if (decRe.match(t).hasMatch()) {
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d)) return JNum{false, 0, d};
  }
  return std::nullopt;
}

std::optional<JNum> J::numv(const Json &obj, Keys keys) {
  for (const char *k : keys) {
    const Json *v = present(obj, k);
    if (!v) continue;
    if (v->is_number_integer() && !v->is_number_unsigned()) return JNum{true, v->get<qint64>(), 0};
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      if (u <= std::uint64_t(std::numeric_limits<qint64>::max())) return JNum{true, qint64(u), 0};
      return JNum{false, 0, double(u)};
    }
    if (v->is_number_float()) return JNum{false, 0, v->get<double>()};
    if (auto n = parseNumber(text(*v))) return n;
  }
  return std::nullopt;
}

std::optional<bool> J::boolv(const Json &obj, Keys keys) {
  for (const char *k : keys) {
    const Json *v = present(obj, k);
    if (!v) continue;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0.0;
    const QString t = text(*v).toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
    if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
  }
  return std::nullopt;
}

std::optional<QDateTime> J::parseDateTime(const QString &input) {
  static const QRegularExpression re(QStringLiteral(
      "^([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
      "(?:[T ]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
      "([Zz]|[+-][0-9]{2}(?::?[0-9]{2})?)?)?$"));
  const auto m = re.match(input);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  int h = 0, mi = 0, s = 0, ms = 0;
  if (m.hasCaptured(4)) {
    h = m.captured(4).toInt();
    mi = m.hasCaptured(5) ? m.captured(5).toInt() : 0;
    s = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
    if (m.hasCaptured(7)) ms = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
  }
  const QTime time(h, mi, s, ms);
  if (!time.isValid()) return std::nullopt;
  int offsetSecs = 0;
  const QString zone = m.captured(8);
  if (!zone.isEmpty() && zone != QLatin1String("Z") && zone != QLatin1String("z")) {
    const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
    const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
    const int zh = digits.left(2).toInt();
    const int zm = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
    if (zh > 23 || zm > 59) return std::nullopt;
    offsetSecs = sign * (zh * 3600 + zm * 60);
  }
  QDateTime dt(date, time, Qt::UTC);
  return dt.addSecs(-offsetSecs);
}

std::optional<QDateTime> J::dateTime(const Json &obj, Keys keys) {
  // only the first present key counts: a bad value there is not rescued by a later key
  const auto t = str(obj, keys);
  if (!t) return std::nullopt;
  return parseDateTime(*t);
}
