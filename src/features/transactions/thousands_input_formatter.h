#pragma once

#include <QString>

// What an amount field shows: its text and where the caret stands (no selection is kept).
struct AmountFieldValue {
  QString text;
  int caret = 0;

  bool operator==(const AmountFieldValue &) const = default;
};

// The amount field's formatter, run on every edit (typing, deleting, pasting): the integer part
// grouped by three with ",", the fraction as typed; an edit that would leave anything but digits
// and one point is refused. The caret keeps its place among the characters other than ",".
struct ThousandsInputFormatter {
  static AmountFieldValue formatEditUpdate(const AmountFieldValue &oldValue, const AmountFieldValue &newValue);
};

// The commission field's rule: only the longest leading part made of digits with at most one
// point is kept; the caret stays where it was, within the text.
AmountFieldValue leadingDecimalPart(const AmountFieldValue &edited);
