#pragma once

#include "settled.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <functional>
#include <utility>

// The one rule for a request that moves money or changes a transfer's status. send() says what it
// came to (done, refused, unknown). After an unknown outcome the screen shows `warning` and reloads
// what shows the result; the next attempt is asked once more, with the warning, before it goes
// (`asking`, answered through answer()). The page holds `MoneyRetryDialog { request: ... }`.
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
  MoneyRequestState(QString warning, QObject *parent, Line line = {})
      : QObject(parent), m_warning(std::move(warning)), m_line(std::move(line)) {}

  QString warning() const { return m_warning; }
  // The latest outcome was unknown, and no request has gone through since.
  bool unknownOutcome() const { return m_unknownOutcome; }
  bool asking() const { return m_asking; }

  // Runs `go` now, or, after an unknown outcome, once the user answered yes to the warning.
  void runOrAskFirst(std::function<void()> go);
  // The answer to the warning: yes runs what was held back, no drops it.
  Q_INVOKABLE void answer(bool yes);
  // The page shows what the unknown outcome came to: the warning goes, and the next attempt goes
  // unasked. A question already open stays until answered.
  void resolve() { setUnknownOutcome(false); }

  // Awaits the request and classifies its outcome; an unknown one arms the question above.
  template <class T> QCoro::Task<MoneyOutcome<T>> send(QCoro::Task<T> request) {
    QPointer<MoneyRequestState> self(this);
    showLine({});
    auto out = co_await settleMoney(std::move(request));
    if (self && (out.done || out.unknown)) self->setUnknownOutcome(out.unknown);
    if (self && out.unknown) self->showLine(self->m_warning);
    co_return out;
  }

Q_SIGNALS:
  void unknownOutcomeChanged();
  void askingChanged();

private:
  void setUnknownOutcome(bool u);
  void setAsking(bool a);
  void showLine(const QString &text) {
    if (m_line) m_line(text);
  }

  QString m_warning;
  Line m_line;
  bool m_unknownOutcome = false;
  bool m_asking = false;
  std::function<void()> m_held;
};
