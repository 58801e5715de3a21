#pragma once

#include "core/api/settled.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

class OutcomeLedger;
class ScreenState;

// The one rule for a request that changes something on the server (moves money, changes a
// transfer's status, a record). send() says what it came to (done, refused, unknown). After an
// unknown outcome the screen shows `warning` and reloads what shows the result; the next attempt is
// asked once more, with the warning, before it goes (`asking`, answered through answer()). The page
// holds `MoneyRetryDialog { request: ... }`.
// The unknown outcome is kept in the session's OutcomeLedger under the request's `kind` and what it
// names, so it outlives the page: a page of the same kind opened meanwhile starts with the warning
// and asks, until the page shows what the outcome came to (resolve) or a load of what the warning
// names has answered (figureAnswered), after which a page opened anew starts without it.
// A page that shows the warning in its own error line hands that line's setter in (`line`): the
// line is cleared when a request goes, shows the warning when its outcome is unknown, and shows it
// again whenever the next attempt is asked, so a press that cleared the line (or a check's message
// in its place) does not leave the page silent when the question is answered no.
class MoneyRequestState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by a screen state")
  Q_PROPERTY(QString warning READ warning CONSTANT)
  Q_PROPERTY(bool unknownOutcome READ unknownOutcome NOTIFY unknownOutcomeChanged)
  Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
public:
  using Line = std::function<void(const QString &)>;
  MoneyRequestState(QString kind, QString warning, ScreenState *owner, Line line = {});
  ~MoneyRequestState() override;

  QString kind() const { return m_kind; }
  QString warning() const { return m_warning; }
  // An outcome of this kind was unknown, and no request has gone through since.
  bool unknownOutcome() const { return m_unknownOutcome; }
  bool asking() const { return m_asking; }

  // Only outcomes naming `subject` concern this page (a transfer's page: its transfer); empty: all
  // of its kind do. Read again from the ledger when it changes.
  void setScope(const QString &subject);
  // The unknown outcomes of this kind kept for the user, within the scope.
  struct Kept {
    QString subject;
    QVariant detail;
  };
  QList<Kept> kept();

  // Runs `go` now, or, after an unknown outcome, once the user answered yes to the warning.
  void runOrAskFirst(std::function<void()> go);
  // The answer to the warning: yes runs what was held back, no drops it.
  Q_INVOKABLE void answer(bool yes);
  // The page shows what the unknown outcome naming `subject` (all in scope when empty) came to:
  // the warning goes, and the next attempt goes unasked. A question already open stays until answered.
  void resolve(const QString &subject = {});
  // A load of what the warning names has answered: the page shows it, and a page opened from now on
  // no longer warns. This page's warning stays until a request goes through or resolve().
  void figureAnswered(const QString &subject = {});

  // Awaits the request and classifies its outcome; an unknown one arms the question above and is
  // kept under `subject` (the scope when none is given), with `detail`.
  template <class T>
  QCoro::Task<MoneyOutcome<T>> send(QCoro::Task<T> request, std::optional<QString> subject = std::nullopt, QVariant detail = {}) {
    QPointer<MoneyRequestState> self(this);
    const QString named = subject.value_or(m_scope);
    showLine({});
    auto out = co_await settleMoney(std::move(request));
    if (self) self->settled(named, out.done, out.unknown, detail);
    co_return out;
  }

Q_SIGNALS:
  void unknownOutcomeChanged();
  void askingChanged();

private:
  OutcomeLedger *ledger();
  void attach();
  void settled(const QString &subject, bool done, bool unknown, const QVariant &detail);
  void setUnknownOutcome(bool u);
  void syncHold();
  void setAsking(bool a);
  void showLine(const QString &text) {
    if (m_line) m_line(text);
  }

  QString m_kind;
  QString m_warning;
  ScreenState *m_owner;
  Line m_line;
  QString m_scope;
  QPointer<OutcomeLedger> m_ledger;
  bool m_attached = false;
  bool m_holding = false;
  bool m_unknownOutcome = false;
  bool m_asking = false;
  std::function<void()> m_held;
};
