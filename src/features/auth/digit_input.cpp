#include "features/auth/digit_input.h"

#include <algorithm>

namespace digit_input {

QString keepDigits(const QString &text, int limit) {
  QString out;
  for (QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
  return out.left(limit);
}

bool isDigits(const QString &text, int count) { return text.size() == count && keepDigits(text, count) == text; }

void CodeBoxes::clear() { m_digits = QStringList(count, QString()); }

int CodeBoxes::edit(int box, const QString &text) {
  if (box < 0 || box >= count) return -1;
  // the filter keeps digits before it applies the length limit, so a pasted "12-34-56" arrives whole
  const QString kept = keepDigits(text, count);
  if (kept == m_digits[box]) return -1;  // the filter dropped the whole edit
  if (kept.isEmpty()) {
    m_digits[box].clear();
    return box > 0 ? box - 1 : -1;
  }
  if (kept.size() == 1) {
    m_digits[box] = kept;
    return box < count - 1 ? box + 1 : -1;
  }
  for (int i = 0; i < kept.size() && box + i < count; ++i) m_digits[box + i] = kept.mid(i, 1);
  return std::clamp(box + int(kept.size()) - 1, 0, count - 1);
}

}  // namespace digit_input
