#pragma once

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QQmlEngine>

#include <functional>

class MoneyRequestState;
class QTimer;
class ScreenState;

// After a request whose outcome is unknown, the page reloads what shows the result (a balance, a
// list, a transfer's status) before the user relies on it. While no such answer has come in since,
// `failed` holds: the page says so beside the figure (`RefreshNote`) with a Retry, and the reload
// is tried again silently at the silent-reload interval until an answer comes in.
class ResultRefresh : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by a screen state")
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(bool running READ running NOTIFY changed)
public:
  // A background reload of the figure; true when its answer came in.
  using Reload = std::function<QCoro::Task<bool>()>;
  ResultRefresh(ScreenState *owner, Reload reload);
  // For a load that keeps its own answer (a list page's): true when it came in. Unlike the page's
  // own load it leaves the page's loading and error alone, so a list kept stays on screen.
  static QCoro::Task<bool> answered(QCoro::Task<> load);

  bool failed() const { return m_failed; }
  bool running() const { return m_running > 0; }

  // The reload after an unknown outcome.
  QCoro::Task<> run();
  // The Retry beside the figure: ignored while a reload runs.
  Q_INVOKABLE void retry();
  // The figure came in another way (the page's own load): nothing shown is out of date.
  void markCurrent();
  // This figure is what `money`'s warning names: each time it comes in, an unknown outcome kept
  // for that kind of request has been answered, and a page opened from then on starts without it.
  void names(MoneyRequestState &money) { m_named.append(&money); }

Q_SIGNALS:
  void changed();

private:
  void setFailed(bool f);

  ScreenState *m_owner;
  QList<MoneyRequestState *> m_named;
  Reload m_reload;
  QTimer *m_again = nullptr;
  bool m_failed = false;
  int m_running = 0;
  // counts the answers kept, so a reload that fails after a later one came in changes nothing
  quint64 m_generation = 0;
};
