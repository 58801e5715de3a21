#include "paged_screen_state.h"

#include "settled.h"

#include <QPointer>

PagedScreenState::PagedScreenState(QObject *parent) : ScreenState(parent) { setLoading(true); }

void PagedScreenState::load() { start(fetchNewest()); }

void PagedScreenState::previousPage() { goTo(m_page - 1); }

void PagedScreenState::nextPage() { goTo(m_page + 1); }

void PagedScreenState::firstPage() { goTo(1); }

void PagedScreenState::goTo(int page) {
  if (page != m_page) {
    m_page = page;
    Q_EMIT pagingChanged();
  }
  load();
}

QCoro::Task<> PagedScreenState::fetchNewest() {
  QPointer<PagedScreenState> self(this);
  const quint64 ticket = ++m_ticket;
  setLoading(true);
  setError({});
  auto got = co_await settle(fetchPage(m_page));
  // an older answer arriving after a newer request started is dropped whole
  if (self && ticket == m_ticket) {
    if (got.value) {
      if (got.value->keep) got.value->keep();
      if (got.value->pages != m_pages) {
        m_pages = got.value->pages;
        Q_EMIT pagingChanged();
      }
    }
    if (got.refusal) setError(*got.refusal);
    setLoading(false);
  }
  got.rethrow();
}
