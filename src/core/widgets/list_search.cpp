/*
 * Passes each new text and each new count through `inForce`, so the stored text is empty whenever
 * the box is hidden.
 */
#include "core/widgets/list_search.h"

bool ListSearch::matches(const QString &field) const {
  const QString n = needle();
  return n.isEmpty() || field.toLower().contains(n);
}

bool ListSearch::setText(const QString &typed) {
  const QString t = inForce(m_count, typed);
  if (t == m_text) return false;
  m_text = t;
  return true;
}

bool ListSearch::setCount(int count) {
  const bool wasShown = shown();
  const QString before = m_text;
  m_count = count;
  // Going from 6 entries to 5 clears the text for good: growing back to 6 does not restore it.
  m_text = inForce(m_count, m_text);
  return wasShown != shown() || before != m_text;
}
