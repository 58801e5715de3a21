#include "core/api/j.h"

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

}  // namespace

QString J::text(const Json &v) {
  if (v.is_string()) return QString::fromStdString(v.get_ref<const std::string &>());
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

namespace {

// A hand-written reader of the one date form below: a list reply carries thousands of dates, and
// a regular expression per date cost more than the rest of the record.
//   [+-]YYYY[YY] [-] MM [-] DD [ (T|blank) hh [[:]mm [[:]ss [(.|,)fraction]]] [Z | z | (+|-)hh[[:]mm]] ]
// The year takes six, five or four digits, the longest that lets the rest fit.
class DateScanner {
public:
  explicit DateScanner(const QString &text) : m_text(text) {
    // a line break closing the text is allowed, as an end-of-text anchor would
    m_end = text.size();
    if (m_end > 0 && text.at(m_end - 1) == QLatin1Char('\n')) --m_end;
  }

  std::optional<QDateTime> read() const {
    for (int yearDigits = 6; yearDigits >= 4; --yearDigits)
      if (auto parts = fields(yearDigits)) return build(*parts);
    return std::nullopt;
  }

private:
  struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    int offsetSign = 0, offsetHours = 0, offsetMinutes = 0;
  };

  bool digitAt(qsizetype i) const { return i < m_end && m_text.at(i) >= QLatin1Char('0') && m_text.at(i) <= QLatin1Char('9'); }
  bool charAt(qsizetype i, char c) const { return i < m_end && m_text.at(i) == QLatin1Char(c); }
  // `n` digits from `i` (which moves past them), or false leaving `i` where it was
  bool number(qsizetype &i, int n, int &out) const {
    int v = 0;
    for (int k = 0; k < n; ++k) {
      if (!digitAt(i + k)) return false;
      v = v * 10 + (m_text.at(i + k).unicode() - '0');
    }
    i += n;
    out = v;
    return true;
  }
  void skip(qsizetype &i, char c) const {
    if (charAt(i, c)) ++i;
  }

  std::optional<Fields> fields(int yearDigits) const {
    Fields f;
    qsizetype i = 0;
    int sign = 1;
    if (charAt(i, '+') || charAt(i, '-')) sign = m_text.at(i++) == QLatin1Char('-') ? -1 : 1;
    if (!number(i, yearDigits, f.year)) return std::nullopt;
    f.year *= sign;
    skip(i, '-');
    if (!number(i, 2, f.month)) return std::nullopt;
    skip(i, '-');
    if (!number(i, 2, f.day)) return std::nullopt;
    if (i == m_end) return f;
    if (!charAt(i, 'T') && !charAt(i, ' ')) return std::nullopt;
    ++i;
    if (!number(i, 2, f.hour)) return std::nullopt;
    if (twoDigitsAfterColon(i)) {
      skip(i, ':');
      number(i, 2, f.minute);
      if (twoDigitsAfterColon(i)) {
        skip(i, ':');
        number(i, 2, f.second);
        if ((charAt(i, '.') || charAt(i, ',')) && digitAt(i + 1)) {
          ++i;
          // the first three digits are the milliseconds; the rest are read and dropped
          int kept = 0;
          for (; digitAt(i); ++i)
            if (kept < 3) {
              f.ms = f.ms * 10 + (m_text.at(i).unicode() - '0');
              ++kept;
            }
          for (; kept < 3; ++kept) f.ms *= 10;
        }
      }
    }
    if (charAt(i, 'Z') || charAt(i, 'z')) {
      ++i;
    } else if (charAt(i, '+') || charAt(i, '-')) {
      f.offsetSign = m_text.at(i++) == QLatin1Char('-') ? -1 : 1;
      if (!number(i, 2, f.offsetHours)) return std::nullopt;
      if (twoDigitsAfterColon(i)) {
        skip(i, ':');
        number(i, 2, f.offsetMinutes);
      }
    }
    if (i != m_end) return std::nullopt;
    return f;
  }

  // "mm" or ":mm" follows
  bool twoDigitsAfterColon(qsizetype i) const {
    if (charAt(i, ':')) ++i;
    return digitAt(i) && digitAt(i + 1);
  }

  static std::optional<QDateTime> build(const Fields &f) {
    const QDate date(f.year, f.month, f.day);
    if (!date.isValid()) return std::nullopt;
    const QTime time(f.hour, f.minute, f.second, f.ms);
    if (!time.isValid()) return std::nullopt;
    if (f.offsetHours > 23 || f.offsetMinutes > 59) return std::nullopt;
    const int offsetSecs = f.offsetSign * (f.offsetHours * 3600 + f.offsetMinutes * 60);
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSecs);
  }

  const QString &m_text;
  qsizetype m_end = 0;
};

}  // namespace

std::optional<QDateTime> J::parseDateTime(const QString &input) { return DateScanner(input).read(); }

std::optional<QDateTime> J::dateTime(const Json &obj, Keys keys) {
  // only the first present key counts: a bad value there is not rescued by a later key
  const auto t = str(obj, keys);
  if (!t) return std::nullopt;
  return parseDateTime(*t);
}
