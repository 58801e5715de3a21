#pragma once

#include "core/screen/money_request_state.h"
#include "core/screen/result_refresh.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <functional>

class ScreenState;

// The state-changing requests of one page (a list's row actions, the sheets it opens), each kind
// under the rule of MoneyRequestState: a server error, a time-out or an unreadable answer is told
// as unknown, said above the list (`warnings`, kept in the session's ledger so the page opened
// again says it too), the list reloaded with its note (`refresh`: "Refreshing", then current or
// "Could not be refreshed · Retry"), and the next request of that kind asked about first (`asking`,
// `question`, answer()). The page holds `WriteWarnings { writes: screen.writes }` above its list
// and `RefreshNote { refresh: screen.writes.refresh }` beside its title.
class WriteOutcomes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by a screen state")
  // the warnings of the kinds whose outcome is unknown, in the order the kinds were added
  Q_PROPERTY(QStringList warnings READ warnings NOTIFY changed)
  Q_PROPERTY(bool asking READ asking NOTIFY changed)
  // the warning of the kind that asks
  Q_PROPERTY(QString question READ question NOTIFY changed)
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)
public:
  // `reload` fetches the list in the background: true when its answer came in.
  WriteOutcomes(ScreenState *owner, ResultRefresh::Reload reload);

  // A kind of request the page sends (or a sheet it opens sends), with the warning it shows.
  MoneyRequestState &add(const QString &kind, const QString &warning);
  MoneyRequestState *of(const QString &kind) const;
  const QList<MoneyRequestState *> &requests() const { return m_requests; }

  QStringList warnings() const;
  bool asking() const;
  QString question() const;
  ResultRefresh *refresh() { return &m_refresh; }
  // A request sent through send() has not answered yet.
  bool sending() const { return m_sending > 0; }
  Q_INVOKABLE void answer(bool yes);

  // Runs `go` now, or once the user answered yes after an unknown outcome of `kind`.
  void runOrAskFirst(const QString &kind, std::function<void()> go);
  // Awaits a request of `kind` naming `subject`; an unknown outcome reloads the list.
  template <class T> QCoro::Task<MoneyOutcome<T>> send(QString kind, QCoro::Task<T> request, QString subject) {
    QPointer<WriteOutcomes> self(this);
    ++m_sending;
    auto out = co_await of(kind)->send(std::move(request), subject);
    if (self) --m_sending;
    if (self && out.unknown) self->reloadAfterUnknown();
    co_return out;
  }
  // After an unknown outcome (a sheet's, through SheetOpener): the list reloads under its note.
  Q_INVOKABLE void reloadAfterUnknown();
  // The page's own load kept the list: it is current, and what each warning names has answered.
  // While the reload after an unknown outcome is out, that reload decides: a load kept meanwhile
  // may have been asked for before the change (a background reload), and is no answer to it.
  void loaded() {
    if (!m_refresh.running()) m_refresh.markCurrent();
  }

Q_SIGNALS:
  void changed();

private:
  ScreenState *m_owner;
  ResultRefresh m_refresh;
  QList<MoneyRequestState *> m_requests;
  int m_sending = 0;
};
