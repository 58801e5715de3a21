#pragma once

#include "core/screen/viewer_screen_state.h"

#include <qcoro/qcorotask.h>

#include <functional>

// The state of a page that lists one server page at a time: the current page, the number of
// pages the last answer reported, and loads of which only the newest answer is kept (a page
// move or a new filter supersedes the load still running). What a list shows may depend on who
// is signed in (the transfer lists' branch filter), so it is a viewer's state.
class PagedScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int page READ page NOTIFY pagingChanged)
  Q_PROPERTY(int pages READ pages NOTIFY pagingChanged)
  // The number of the query (page, filters, search) whose rows are shown: it changes when the rows
  // of another page or filter arrive, so the list starts at their first row, and stays when the
  // same page is loaded again, so the list keeps its place.
  Q_PROPERTY(int shownQuery READ shownQuery NOTIFY shownQueryChanged)
public:
  explicit PagedScreenState(QObject *parent = nullptr);

  int page() const { return m_page; }
  int pages() const { return m_pages; }
  int shownQuery() const { return m_shownQuery; }

  // The current page again (opening, pull-to-refresh).
  Q_INVOKABLE void load() override;
  Q_INVOKABLE void previousPage();
  Q_INVOKABLE void nextPage();

Q_SIGNALS:
  void pagingChanged();
  void shownQueryChanged();

protected:
  // What one fetch brought: the page count and how to keep its rows.
  struct Answer {
    int pages = 1;
    std::function<void()> keep;
  };
  // Asks the server for one page with the page's current filters.
  virtual QCoro::Task<Answer> fetchPage(int page) = 0;
  // Back to page 1 and load: a filter or search change.
  void firstPage();

private:
  void goTo(int page);
  QCoro::Task<> fetchNewest();

  int m_page = 1;
  int m_pages = 1;
  int m_query = 0;
  int m_shownQuery = 0;
};
