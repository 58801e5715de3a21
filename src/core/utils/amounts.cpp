#include "core/utils/amounts.h"

#include "core/api/j.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// A decimal number as written: its significant digits and the power of ten of the last one
// ("120.50" is 1205 × 10^-1). Zero has no digits and no sign.
struct Written {
  bool negative = false;
  std::string digits;
  long long exponent = 0;
  bool operator==(const Written &) const = default;
};

// Reads [sign] digits [. digits] [e [sign] digits]; nothing for anything else.
std::optional<Written> writtenOf(std::string_view s) {
  Written w;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) w.negative = s[i++] == '-';
  long long fraction = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      w.digits += s[i];
      if (point) ++fraction;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool down = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) down = s[i++] == '-';
    // past a million the number is no finite double anyway
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
      if (exponent < 1'000'000) exponent = exponent * 10 + (s[i] - '0');
    if (down) exponent = -exponent;
  }
  if (i != s.size()) return std::nullopt;
  const size_t first = w.digits.find_first_not_of('0');
  if (first == std::string::npos) return Written{};
  const size_t last = w.digits.find_last_not_of('0');
  w.exponent = exponent - fraction + (long long)(w.digits.size() - 1 - last);
  w.digits = w.digits.substr(first, last + 1 - first);
  return w;
}

}  // namespace

std::optional<double> parseDecimal(const QString &text) {
  // the same grammar the lenient readers use for numbers sent as text
  const auto n = J::parseNumber(text);
  if (!n) return std::nullopt;
  const double d = n->toDouble();
  if (!std::isfinite(d)) return std::nullopt;
  // the number the double holds, in its shortest form, must be the one typed: more digits than it
  // keeps would be shown, sent and stored as another amount
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, d);
  const auto held = writtenOf(std::string_view(buf, size_t(res.ptr - buf)));
  const auto typed = writtenOf(text.trimmed().toStdString());
  if (!held || !typed || !(*held == *typed)) return std::nullopt;
  return d;
}

std::optional<QString> tooLargeAmount(const QString &text) {
  if (parseDecimal(text)) return std::nullopt;
  std::string t = text.trimmed().toStdString();
  if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  // no page takes a negative amount: it gets the page's own message, whatever its size
  if (t[0] == '-') return std::nullopt;
  if (t[0] == '+') t.erase(0, 1);
  double d = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (end != t.data() + t.size()) return std::nullopt;
  // out of range with no negative exponent: beyond the largest double (one with one is too small)
  const auto e = t.find_first_of("eE");
  const bool overflow = error == std::errc::result_out_of_range && (e == std::string::npos || t.find('-', e) == std::string::npos);
  // past 2^53 a double no longer holds every whole number; a refusal below it is one of precision
  if (!overflow && (error != std::errc() || std::abs(d) < 9007199254740992.0)) return std::nullopt;
  return QStringLiteral("The amount is too large");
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
