/*
 * Holds a pager row's page and page count, and signals only when a value it is given differs from
 * the one held.
 */
#include "core/widgets/pager_row_state.h"

#include <cmath>
#include <limits>

void PagerRowState::setPage(int p) {
  if (p == m_page) return;
  m_page = p;
  Q_EMIT changed();
}

void PagerRowState::setPages(double p) {
  if (p == m_pages) return;
  m_pages = p;
  Q_EMIT changed();
}

int PagerRowState::wholePagesOf(double pages) {
  if (!std::isfinite(pages) || pages < 1) return 1;
  // Casting a double beyond int's range is undefined, so large counts are capped first; 2.7 goes
  // on to give 2.
  if (pages >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(std::floor(pages));
}

QString PagerRowState::text() const {
  return QStringLiteral("Page ") + QString::number(m_page) + QStringLiteral(" of ") + QString::number(wholePages());
}

#include "moc_pager_row_state.cpp"
