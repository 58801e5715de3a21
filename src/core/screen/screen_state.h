#pragma once

#include "core/api/data_error.h"
#include "core/api/settled.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ProviderContainer;
class QTimer;

// The base of every screen's state: loading, error, and the container it reads services from
// (the engine's in the app, a test's own in tests).
class ScreenState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)
  // Whether there is an error to show: a failure whose text is empty still is one.
  Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
  QML_ANONYMOUS
public:
  explicit ScreenState(QObject *parent = nullptr) : QObject(parent) {}

  // A page's error when its answer could not be read: never shown as an empty page.
  static constexpr const char *unreadableAnswerText = ::unreadableAnswerText;
  // The page's error for a load's failure that is not a refusal: the text above for an answer
  // that could not be read (DataError), nothing for any other (it goes to the uncaught handler).
  static std::optional<QString> unreadableFailure(const std::exception_ptr &escaped);

  bool loading() const { return m_loading; }
  QString error() const { return m_error.value_or(QString()); }
  bool hasError() const { return m_error.has_value(); }

  void setContainer(ProviderContainer *c);
  ProviderContainer &container();
  // Whether container() has one to give (set, or found through the page's engine).
  bool hasContainer();
  // Runs `ready` once the state has its container: now, or when it is given one.
  void whenContainer(std::function<void()> ready);

  void classBegin() override;
  void componentComplete() override {}

  // The page's entry, called once when its page has been made: the first load and whatever only
  // an opening starts (following the session, a background reload, a poll). By default, load().
  Q_INVOKABLE virtual void open() { load(); }
  // A load with the spinner: the first one, pull-to-refresh, Retry. A state with nothing to load
  // leaves it empty.
  Q_INVOKABLE virtual void load() {}

Q_SIGNALS:
  void loadingChanged();
  void errorChanged();

protected:
  // Runs a started task on; whatever it lets escape goes to the uncaught-error handler.
  void start(QCoro::Task<> task);
  // A page's load: `fetch` only fetches, `keep` keeps what it got. Loading while it runs, a refusal
  // or an unreadable answer shown as the page's error, anything else passed on (an unreadable
  // answer too, so the uncaught handler still logs it). Every load of a page goes this way (or
  // through runNewestSilently, or takes a ticket): a newer load (a new search, filter or page,
  // Retry, a reload after an action) supersedes it, and only the newest load's answer reaches
  // `keep`, its error text and the loading flag, never an answer to a request sent before the
  // answer already kept.
  template <class T, class Keep> QCoro::Task<> runNewestLoad(QCoro::Task<T> fetch, Keep keep) {
    QPointer<ScreenState> self(this);
    const quint64 ticket = ++m_loadTicket;
    m_fullTicket = ticket;
    setLoading(true);
    setFailure(std::nullopt);
    auto got = co_await settle(std::move(fetch));
    if (self && ticket == m_fullTicket) {
      if (got.value && mayKeep(ticket)) keep(std::move(*got.value));
      setFailure(got.refusal ? got.refusal : unreadableFailure(got.escaped));
      setLoading(false);
    }
    got.rethrow();
  }
  // A reload in the background (a timer's): no spinner and no error, a refusal changes nothing.
  // Its answer is kept unless an answer to a later request was kept already or a full load
  // started after it. An unreadable answer keeps what is shown too; only a page that has shown
  // nothing yet says it could not read it.
  template <class T, class Keep> QCoro::Task<> runNewestSilently(QCoro::Task<T> fetch, Keep keep) {
    auto answering = silentReloadCameIn(std::move(fetch), std::move(keep));
    co_await std::move(answering);
  }
  // As runNewestSilently; true when the answer came in (kept, or older than one kept already).
  template <class T, class Keep> QCoro::Task<bool> silentReloadCameIn(QCoro::Task<T> fetch, Keep keep) {
    QPointer<ScreenState> self(this);
    const quint64 ticket = ++m_loadTicket;
    auto got = co_await settle(std::move(fetch));
    if (self && got.value && mayKeep(ticket)) keep(std::move(*got.value));
    if (self && !got.done) noteSilentFailure(ticket, unreadableFailure(got.escaped));
    got.rethrow();
    co_return got.done;
  }
  // From now on, `reload` (a background load: runNewestSilently) starts every silentReload of the
  // container's Timing, until the page goes. Called again, it replaces `reload` and starts over.
  void startSilentReload(std::function<QCoro::Task<>()> reload);
  // For a load that keeps its answer itself (one made of several requests): a ticket taken when it
  // starts, and whether its answer may be kept once in (as runNewestSilently's).
  quint64 takeLoadTicket() { return ++m_loadTicket; }
  bool mayKeep(quint64 ticket) {
    if (ticket <= m_shownTicket || ticket < m_fullTicket) return false;
    m_shownTicket = ticket;
    return true;
  }
  void setLoading(bool v);
  // A form's message: an empty text clears it.
  void setError(const QString &e);
  // A load's outcome: any text, an empty one too, is an error; none clears it.
  void setFailure(std::optional<QString> failure);
  // A background load's failure: shown only while nothing has been shown and no later load began.
  void noteSilentFailure(quint64 ticket, std::optional<QString> failure);

private:
  ProviderContainer *m_container = nullptr;
  bool m_loading = false;
  std::optional<QString> m_error;
  quint64 m_loadTicket = 0;   // the last load started
  quint64 m_fullTicket = 0;   // the last load started with the spinner
  quint64 m_shownTicket = 0;  // the load whose answer is shown
  QTimer *m_silentTimer = nullptr;
  std::function<QCoro::Task<>()> m_silentReload;
  std::vector<std::function<void()>> m_whenContainer;
  void containerArrived();
};
