/*
 * Sends a form's request and turns the outcome into the saving flag, the error text and a signal.
 * submit() starts at once; submitKept() goes through the MoneyRequestState made by
 * keepsOutcomes(), which may ask a question first, and without one falls back to submit().
 */
#include "core/screen/sheet_state.h"

#include "core/api/settled.h"

#include <QPointer>

QString SheetState::currencyOrDefault(const QString &currency) { return currency.isEmpty() ? QStringLiteral("SSP") : currency; }

QStringList SheetState::currenciesWith(const QString &own) {
  QStringList out = currencies();
  // An own currency of EUR gives SSP, USD, EUR; USD or an empty one leaves the two as they are.
  if (!own.isEmpty() && !out.contains(own)) out.append(own);
  return out;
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
  QPointer<SheetState> self(this);
  const Settled outcome = co_await settle(std::move(request));
  // a sheet that closed meanwhile takes no result
  if (self) {
    if (outcome.refusal) refused(*outcome.refusal);
    // Lowered before saved(), so a handler of that signal finds the sheet no longer saving.
    setSaving(false);
    if (outcome.done) Q_EMIT saved();
  }
  outcome.rethrow();
}

void SheetState::keepsOutcomes(const QString &kind, const QString &warning) {
  if (!m_outcomes) m_outcomes = new MoneyRequestState(kind, warning, this, [this](const QString &line) { setError(line); });
}

void SheetState::submitKept(std::function<QCoro::Task<>()> make, const QString &subject) {
  if (!m_outcomes) return submit(make());
  m_outcomes->runOrAskFirst([this, make = std::move(make), subject] {
    // This can run after a question was answered, so a save begun meanwhile is checked for here,
    // before make() builds a second request.
    if (m_saving) return;
    setSaving(true);
    start(sendKept(make(), subject));
  });
}

QCoro::Task<> SheetState::sendKept(QCoro::Task<> request, QString subject) {
  QPointer<SheetState> self(this);
  auto got = co_await m_outcomes->send(std::move(request), subject);
  if (self) {
    if (got.refusal) refused(*got.refusal);
    setSaving(false);
    if (got.done) Q_EMIT saved();
    if (got.unknown) Q_EMIT unknownOutcome();
  }
  got.rethrow();
}

#include "moc_sheet_state.cpp"
