/*
 * Keeps typed money text readable as a number. One function regroups the whole amount on every
 * edit and works out the caret anew; the other cuts commission text at the first character that
 * does not fit. Neither keeps state, so the caller passes the old value in.
 */
#include "features/transactions/thousands_input_formatter.h"

#include <algorithm>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Digits, at most one point, digits, nothing else (ASCII digits only).
bool plainDecimal(const QString &s) {
  bool point = false;
  for (QChar c : s) {
    if (isDigit(c)) continue;
    if (c == QLatin1Char('.') && !point) {
      point = true;
      continue;
    }
    return false;
  }
  return true;
}

QString grouped(const QString &digits) {
  QString out;
  out.reserve(digits.size() + digits.size() / 3);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // Counted from the right end: for "1234567" commas go in before i = 1 and i = 4, giving
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return out;
}

}  // namespace

AmountFieldValue ThousandsInputFormatter::formatEditUpdate(const AmountFieldValue &oldValue, const AmountFieldValue &newValue) {
  const QString &raw = newValue.text;
  QString plain = raw;
  plain.remove(QLatin1Char(','));
  if (plain.isEmpty()) return {};
  // The old value returns with its old caret, so "1.2.3" leaves the field as it was.
  if (!plainDecimal(plain)) return oldValue;

  const qsizetype point = plain.indexOf(QLatin1Char('.'));
  const QString integer = point < 0 ? plain : plain.left(point);
  const QString fraction = point < 0 ? QString() : plain.mid(point);
  const QString shown = grouped(integer) + fraction;

  // the caret goes right after as many characters other than "," as stood before it
  const int end = std::clamp(newValue.caret, 0, int(raw.size()));
  // Typing 5 at the end of "1,234" gives raw "1,2345" with caret 6: n is 5, and in "12,345" the
  // fifth digit ends at caret 6.
  int n = 0;
  for (int i = 0; i < end; ++i)
    if (raw[i] != QLatin1Char(',')) ++n;
  int caret = 0;
  for (int seen = 0; caret < shown.size() && seen < n; ++caret)
    if (shown[caret] != QLatin1Char(',')) ++seen;
  return {shown, caret};
}

AmountFieldValue leadingDecimalPart(const AmountFieldValue &edited) {
  const QString &t = edited.text;
  qsizetype keep = 0;
  bool point = false;
  for (; keep < t.size(); ++keep) {
    if (isDigit(t[keep])) continue;
    if (t[keep] == QLatin1Char('.') && !point) {
      point = true;
      continue;
    }
    break;
  }
  const QString kept = t.left(keep);
  return {kept, std::clamp(edited.caret, 0, int(kept.size()))};
}
