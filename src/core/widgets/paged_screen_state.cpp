#include "paged_screen_state.h"

#include "api_exception.h"

#include <QPointer>

#include <exception>
#include <optional>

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
  std::optional<Answer> answer;
  std::optional<QString> failure;
  std::exception_ptr escaped;
  try {
    answer.emplace(co_await fetchPage(m_page));
  } catch (const ApiException &e) {
    failure = e.message;
  } catch (...) {
    escaped = std::current_exception();
  }
  // an older answer arriving after a newer request started is dropped whole
  if (self && ticket == m_ticket) {
    if (answer) {
      if (answer->keep) answer->keep();
      if (answer->pages != m_pages) {
        m_pages = answer->pages;
        Q_EMIT pagingChanged();
      }
    }
    if (failure) setError(*failure);
    setLoading(false);
  }
  if (escaped) std::rethrow_exception(escaped);
}
