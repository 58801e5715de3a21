#include "amounts.h"

#include "j.h"

#include <charconv>
#include <cmath>

std::optional<double> parseDecimal(const QString &text) {
  // the same grammar the lenient readers use for numbers sent as text
  const auto n = J::parseNumber(text);
  if (!n) return std::nullopt;
  const double d = n->toDouble();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

QString formatRate(double rate) {
  if (!std::isfinite(rate)) return QStringLiteral("0.0");
  if (rate == 0) rate = 0;  // no "-0.0"
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, rate, std::chars_format::fixed);
  QString s = QString::fromLatin1(buf, int(res.ptr - buf));
  if (!s.contains(QLatin1Char('.'))) s += QStringLiteral(".0");
  return s;
}

QString formatWhole(double amount) {
  if (!std::isfinite(amount)) return QStringLiteral("0");
  double r = std::round(amount);  // halves away from zero, on both sides
  if (r == 0) r = 0;              // no "-0"
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed);
  return QString::fromLatin1(buf, int(res.ptr - buf));
}
