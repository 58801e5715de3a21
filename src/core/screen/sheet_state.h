#pragma once

#include "core/screen/money_request_state.h"
#include "core/screen/screen_state.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>

#include <functional>

// The state of a form sheet: an error text above the fields, a saving flag while its one
// request runs, and saved() when the server accepted (the sheet then closes with true).
class SheetState : public ScreenState {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  // A sheet that keeps its outcomes (keepsOutcomes): the question before a save after an unknown one.
  Q_PROPERTY(MoneyRequestState *outcomes READ outcomes CONSTANT)
public:
  explicit SheetState(QObject *parent = nullptr) : ScreenState(parent) {}

  bool saving() const { return m_saving; }
  MoneyRequestState *outcomes() const { return m_outcomes; }
  // What the currency drop-downs offer, in this order.
  static QStringList currencies() { return {QStringLiteral("SSP"), QStringLiteral("USD")}; }
  // Those, and `own` after them when it is another, so a sheet opened on it shows it as chosen.
  static QStringList currenciesWith(const QString &own);
  // No choice counts as SSP.
  static QString currencyOrDefault(const QString &currency);
  // "Amount (USD) *"
  static QString amountLabelFor(const QString &currency);
  // Whatever an awaited request gave, dropped.
  template <class T> static QCoro::Task<> discard(QCoro::Task<T> task) { co_await task; }

Q_SIGNALS:
  void savingChanged();
  void saved();
  // The request's outcome is unknown: the sheet says so, and the page behind shows whether it went.
  void unknownOutcome();

protected:
  // Saving from now on; the request's failure message goes to refused().
  void submit(QCoro::Task<> request);
  // The sheet's request changes what a page shows: a server error, a time-out or an unreadable
  // answer is told as unknown (`warning` in the sheet's error line), kept under `kind` and asked
  // about before the next save (a MoneyRetryDialog on `outcomes`).
  void keepsOutcomes(const QString &kind, const QString &warning);
  // For such a sheet: `make` sends the request once any question is answered; `subject` names what it changes.
  void submitKept(std::function<QCoro::Task<>()> make, const QString &subject);
  // Where a refusal of the request shows: the error text above the fields, unless a sheet says otherwise.
  virtual void refused(const QString &message) { setError(message); }

private:
  QCoro::Task<> send(QCoro::Task<> request);
  QCoro::Task<> sendKept(QCoro::Task<> request, QString subject);
  void setSaving(bool v);

  bool m_saving = false;
  MoneyRequestState *m_outcomes = nullptr;
};
