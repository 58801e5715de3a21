#pragma once

#include "screen_state.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>

// The state of a form sheet: an error text above the fields, a saving flag while its one
// request runs, and saved() when the server accepted (the sheet then closes with true).
class SheetState : public ScreenState {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
  explicit SheetState(QObject *parent = nullptr) : ScreenState(parent) {}

  bool saving() const { return m_saving; }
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

protected:
  // Saving from now on; the request's failure message goes to refused().
  void submit(QCoro::Task<> request);
  // Where a refusal of the request shows: the error text above the fields, unless a sheet says otherwise.
  virtual void refused(const QString &message) { setError(message); }

private:
  QCoro::Task<> send(QCoro::Task<> request);
  void setSaving(bool v);

  bool m_saving = false;
};
