#pragma once

#include <QString>
#include <QStringList>

// Digit-only inputs of the account pages: code boxes and PIN fields.
namespace digit_input {

// What a digits-only field keeps of a typed or pasted text: its ASCII digits, then at most `limit`.
QString keepDigits(const QString &text, int limit);
// Exactly `count` ASCII digits and nothing else.
bool isDigits(const QString &text, int count);

// The six boxes of an e-mailed code. Each user edit of one box may spread over the next ones.
class CodeBoxes {
public:
  static constexpr int count = 6;

  const QStringList &digits() const { return m_digits; }
  // The boxes' texts joined in order.
  QString code() const { return m_digits.join(QString()); }
  void clear();

  // The user changed box `box` to `text` (typing, deleting or pasting). Returns the box that
  // takes the focus, or -1 when the focus stays; nothing changes for an edit the filter drops.
  int edit(int box, const QString &text);

private:
  QStringList m_digits = QStringList(count, QString());
};

}  // namespace digit_input
