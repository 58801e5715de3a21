/*
 * Writes amounts, dates and Pay IDs as fixed English text, whatever the locale. formatAmount works
 * on the decimal digits of the value as text, rounding and grouping them there; formatMoney and
 * shownSign build on it, so sign and text agree. Both date functions go through local and
 * dateText, and the Format methods call the free functions.
 */
#include "core/utils/formatters.h"

#include "core/utils/amounts.h"
#include "core/utils/shown_text.h"

#include <charconv>
#include <cmath>

namespace {

const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A comma goes in where the digits still to come are a multiple of three: for "1234567" before
// index 1 (6 left) and index 4 (3 left), giving 1,234,567.
QString grouped(const std::string &digits) {
  QString out;
  const int n = int(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += QLatin1Char(digits[size_t(i)]);
  }
  return out;
}

// The local date-time, or nothing for none or an invalid value.
std::optional<QDateTime> local(const std::optional<QDateTime> &when) {
  if (!when || !when->isValid()) return std::nullopt;
  return when->toLocalTime();
}

// Needs a valid date: month() is 0 for an invalid one and would index before the array. In this
// file local() keeps those out.
QString dateText(const QDate &d) {
  return QStringLiteral("%1 %2, %3").arg(QLatin1String(kMonths[d.month() - 1])).arg(d.day()).arg(d.year());
}

}  // namespace

QString formatAmount(double amount) {
  // ICU's texts for values that are no number
  if (std::isnan(amount)) return QStringLiteral("NaN");
  if (std::isinf(amount)) return amount < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");

  // Round the shortest decimal text of the value, not its binary value: 2.675 reads 2.68.
  char buf[400];
  // The fixed notation of even the largest or smallest double stays under 400 characters, so the
  // conversion cannot run out of room.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::fixed);
  const std::string text(buf, res.ptr);
  const auto point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string frac = point == std::string::npos ? std::string() : text.substr(point + 1);

  const bool up = frac.size() > 2 && frac[2] >= '5';
  frac.resize(std::min<size_t>(frac.size(), 2));
  if (up) {
    // add one hundredth, carrying through the fraction into the whole part
    std::string all = whole + frac + std::string(2 - frac.size(), '0');
    int i = int(all.size()) - 1;
    while (i >= 0 && all[size_t(i)] == '9') all[size_t(i--)] = '0';
    // All nines: 999.995 becomes "99999", turns to "00000" and gets a leading 1, so whole is
    // "1000" and frac "00", shown as 1,000.
    if (i < 0)
      all.insert(all.begin(), '1');
    else
      ++all[size_t(i)];
    whole = all.substr(0, all.size() - 2);
    frac = all.substr(all.size() - 2);
  }
  while (!frac.empty() && frac.back() == '0') frac.pop_back();

  // Tested after rounding, so -0.004 reads 0 and not -0.
  const bool zero = whole.find_first_not_of('0') == std::string::npos && frac.empty();
  QString out = (amount < 0 && !zero) ? QStringLiteral("-") : QString();
  out += grouped(whole);
  if (!frac.empty()) out += QLatin1Char('.') + QString::fromLatin1(frac.data(), int(frac.size()));
  return out;
}

int shownSign(double amount) {
  if (std::isnan(amount) || formatAmount(amount) == QLatin1String("0")) return 0;
  return amount < 0 ? -1 : 1;
}

QString formatMoney(const QString &currency, double amount) { return currency + QLatin1Char(' ') + formatAmount(amount); }

QString formatDate(const std::optional<QDateTime> &when) {
  const auto t = local(when);
  if (!t) return QStringLiteral("—");
  return dateText(t->date());
}

QString formatDateTime(const std::optional<QDateTime> &when) {
  const auto t = local(when);
  if (!t) return QStringLiteral("—");
  const QTime time = t->time();
  const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  return QStringLiteral("%1 • %2:%3 %4")
      .arg(dateText(t->date()))
      .arg(h12)
      .arg(time.minute(), 2, 10, QLatin1Char('0'))
      .arg(time.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

QString formatPayId(const QString &payId) {
  QString digits = payId;
  digits.remove(QLatin1Char(' '));
  if (digits.size() != 7) return payId;
  for (QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return payId;
  return digits.left(3) + QLatin1Char(' ') + digits.mid(3);
}

QString Format::rate(double rate) const { return formatRate(rate); }

// Without the :: the name would find this method, which would call itself without end.
QString Format::shownName(const QString &name) const { return ::shownName(name); }

std::optional<QDateTime> Format::toDateTime(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  // Only an exact QDateTime counts; a string holding a date is not converted and shows as "—".
  if (v.metaType() != QMetaType::fromType<QDateTime>()) return std::nullopt;
  return v.toDateTime();
}

#include "moc_formatters.cpp"
