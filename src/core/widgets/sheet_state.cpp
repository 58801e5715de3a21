/*
 * Sends a sheet's request and turns its outcome into state: success emits saved(), an ApiException
 * becomes the error text, and anything else is rethrown to the runner behind start().
 */
#include "sheet_state.h"

#include "api_exception.h"

#include <QPointer>

#include <exception>

QString SheetState::currencyOrDefault(const QString &currency) {
  return currency.isEmpty() ? QStringLiteral("SSP") : currency;
}

QString SheetState::amountLabelFor(const QString &currency) {
  return QStringLiteral("Amount (") + currencyOrDefault(currency) + QStringLiteral(") *");
}

void SheetState::setSaving(bool v) {
  if (m_saving == v) return;
  m_saving = v;
  Q_EMIT savingChanged();
}

void SheetState::submit(QCoro::Task<> request) {
  setSaving(true);
  setError({});
  start(send(std::move(request)));
}

QCoro::Task<> SheetState::send(QCoro::Task<> request) {
  // The sheet may be destroyed while the request is awaited, so its members are touched afterwards
  // only if this pointer still holds.
  QPointer<SheetState> self(this);
  bool accepted = false;
  std::optional<QString> refusal;
  std::exception_ptr escaped;
  try {
    co_await request;
    accepted = true;
  } catch (const ApiException &e) {
    refusal = e.message;
  } catch (...) {
    escaped = std::current_exception();
  }
  // a sheet that closed meanwhile takes no result
  if (self) {
    if (refusal) setError(*refusal);
    setSaving(false);
    if (accepted) Q_EMIT saved();
  }
  if (escaped) std::rethrow_exception(escaped);
}
