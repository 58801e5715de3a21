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

namespace {

QString wholeText(double r) {
  if (r == 0) r = 0;  // no "-0"
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed);
  return QString::fromLatin1(buf, int(res.ptr - buf));
}

}  // namespace

QString formatWhole(double amount) {
  if (!std::isfinite(amount)) return QStringLiteral("0");
  return wholeText(std::round(amount));  // halves away from zero, on both sides
}

QString formatWholeHalvesUp(double amount) {
  if (!std::isfinite(amount)) return QStringLiteral("0");
  // floor(amount + 0.5) would round 0.49999999999999994 up: the fraction is compared instead
  double r = std::floor(amount);
  if (amount - r >= 0.5) r += 1;
  return wholeText(r);
}
