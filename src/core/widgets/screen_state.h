#pragma once

#include "settled.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>

#include <utility>

class ProviderContainer;

// The base of every screen's state: loading, error, and the container it reads services from
// (the engine's in the app, a test's own in tests).
class ScreenState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)
  QML_ANONYMOUS
public:
  explicit ScreenState(QObject *parent = nullptr) : QObject(parent) {}

  bool loading() const { return m_loading; }
  QString error() const { return m_error; }

  void setContainer(ProviderContainer *c) { m_container = c; }
  ProviderContainer &container();

  void classBegin() override;
  void componentComplete() override {}

Q_SIGNALS:
  void loadingChanged();
  void errorChanged();

protected:
  // Runs a started task on; whatever it lets escape goes to the uncaught-error handler.
  void start(QCoro::Task<> task);
  // A page's load around `fetch` (which only fetches and keeps what it got): loading while it
  // runs, a refusal shown as the page's error, anything else passed on.
  QCoro::Task<> runLoad(QCoro::Task<> fetch);
  // A load that a newer one supersedes (a new search, filter or page): as runLoad, but only the
  // newest load's answer reaches `keep`, its error text and the loading flag; older answers are dropped.
  template <class T, class Keep> QCoro::Task<> runNewestLoad(QCoro::Task<T> fetch, Keep keep) {
    QPointer<ScreenState> self(this);
    const quint64 ticket = ++m_loadTicket;
    setLoading(true);
    setError({});
    auto got = co_await settle(std::move(fetch));
    if (self && ticket == m_loadTicket) {
      if (got.value) keep(std::move(*got.value));
      if (got.refusal) setError(*got.refusal);
      setLoading(false);
    }
    got.rethrow();
  }
  void setLoading(bool v);
  void setError(const QString &e);

private:
  ProviderContainer *m_container = nullptr;
  bool m_loading = false;
  QString m_error;
  quint64 m_loadTicket = 0;
};
