#include "core/screen/paged_screen_state.h"

#include <QPointer>

#include <algorithm>

PagedScreenState::PagedScreenState(QObject *parent) : ViewerScreenState(parent) { setLoading(true); }

void PagedScreenState::load() { start(fetchNewest()); }

void PagedScreenState::previousPage() { goTo(m_page - 1); }

void PagedScreenState::nextPage() { goTo(m_page + 1); }

void PagedScreenState::firstPage() { goTo(1); }

void PagedScreenState::goTo(int page) {
  ++m_query;
  if (page != m_page) {
    m_page = page;
    Q_EMIT pagingChanged();
  }
  load();
}

QCoro::Task<> PagedScreenState::fetchNewest() {
  QPointer<PagedScreenState> self(this);
  bool beyondTheEnd = false;
  const int query = m_query;
  QCoro::Task<Answer> fetch = fetchPage(m_page);
  // an older answer arriving after a newer request started is dropped whole
  QCoro::Task<> load = runNewestLoad(std::move(fetch), [this, &beyondTheEnd, query](Answer got) {
    if (got.pages != m_pages) {
      m_pages = got.pages;
      Q_EMIT pagingChanged();
    }
    // the page is gone (its last row reviewed away, say): its rows are not shown
    beyondTheEnd = m_page > std::max(1, got.pages);
    if (!beyondTheEnd && got.keep) got.keep();
    if (!beyondTheEnd && query != m_shownQuery) {
      m_shownQuery = query;
      Q_EMIT shownQueryChanged();
    }
  });
  co_await std::move(load);
  if (self && beyondTheEnd) goTo(std::max(1, m_pages));
}

#include "moc_paged_screen_state.cpp"
