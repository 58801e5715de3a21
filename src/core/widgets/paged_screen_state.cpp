/*
 * Loads a paged list one page at a time: each move between pages ends in `load`, which fetches the
 * page `m_page` then holds.
 */
#include "paged_screen_state.h"

PagedScreenState::PagedScreenState(QObject *parent) : ScreenState(parent) { setLoading(true); }

void PagedScreenState::load() { start(fetchNewest()); }

void PagedScreenState::previousPage() { goTo(m_page - 1); }

void PagedScreenState::nextPage() { goTo(m_page + 1); }

void PagedScreenState::firstPage() { goTo(1); }

void PagedScreenState::goTo(int page) {
  // Asking for the current page skips the signal but still loads it again.
  if (page != m_page) {
    m_page = page;
    Q_EMIT pagingChanged();
  }
  load();
}

QCoro::Task<> PagedScreenState::fetchNewest() {
  // an older answer arriving after a newer request started is dropped whole
  return runNewestLoad(fetchPage(m_page), [this](Answer got) {
    // Run before the page count changes, so listeners to `pagingChanged` find the answer already
    // kept.
    if (got.keep) got.keep();
    if (got.pages != m_pages) {
      m_pages = got.pages;
      Q_EMIT pagingChanged();
    }
  });
}
