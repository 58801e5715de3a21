#pragma once

#include <QString>

// The search box of a short list page: it shows only while the whole list holds more than
// `threshold` entries. A box that hides because the list shrank takes its text with it, so no
// filter stays in force that nobody can see or clear.
class ListSearch {
public:
  static constexpr int threshold = 5;

  static bool shownFor(int count) { return count > threshold; }
  // The text in force for a whole list of `count` entries and the text typed.
  static QString inForce(int count, const QString &typed) { return shownFor(count) ? typed : QString(); }

  bool shown() const { return shownFor(m_count); }
  QString text() const { return m_text; }
  // The trimmed, lower-case text to look for; empty matches everything.
  QString needle() const { return m_text.trimmed().toLower(); }
  // Whether a field of an entry holds the needle, ignoring case.
  bool matches(const QString &field) const;

  // Both return whether what the view shows (the box or its text) changed.
  bool setText(const QString &typed);
  // The size of the whole list, after every load.
  bool setCount(int count);

private:
  int m_count = 0;
  QString m_text;
};
