/*
 * Checks a typed expense and sends it for the signed-in user's own branch. save() reads the user
 * and the amount, then passes through m_money, which may ask first when an earlier outcome is
 * unknown; record() makes the request and reports how it ended.
 */
#include "features/branches/expense_form_sheet_state.h"

#include "core/auth/auth_notifier.h"
#include "core/utils/amounts.h"
#include "features/branches/branches_repository.h"

#include <QPointer>

ExpenseFormSheetState::ExpenseFormSheetState(QObject *parent)
    : SheetState(parent), m_money(QStringLiteral("expenseRecord"), unknownText(), this, [this](const QString &line) { setError(line); }) {}

QString ExpenseFormSheetState::unknownText() {
  return QStringLiteral("We could not confirm whether this expense was recorded. Check the expenses list before recording it again.");
}

void ExpenseFormSheetState::setCurrency(const QString &c) {
  const QString next = currencyOrDefault(c);
  if (next == m_currency) return;
  m_currency = next;
  Q_EMIT changed();
}

void ExpenseFormSheetState::save() {
  if (saving()) return;
  const auto &user = container().read(authProvider).state().user;
  if (!user || !user->branchId || user->branchId->isEmpty()) return;
  // Text that does not parse and amounts not above zero, such as "0", are both refused here.
  const std::optional<double> amount = parseDecimal(m_amount.trimmed());
  if (!amount || *amount <= 0) {
    setError(tooLargeAmount(m_amount.trimmed()).value_or(QStringLiteral("A valid amount greater than 0 is required")));
    return;
  }
  // The checked values are copied into the lambda, so a later answer sends these and not what the
  // fields hold by then.
  m_money.runOrAskFirst([this, branchId = *user->branchId, amount = *amount, currency = m_currency, description = m_description.trimmed()] {
    // Asked again, because a save may have begun since the check at the top.
    if (!saving()) submit(record(branchId, amount, currency, description));
  });
}

QCoro::Task<> ExpenseFormSheetState::record(QString branchId, double amount, QString currency, QString description) {
  QPointer<ExpenseFormSheetState> self(this);
  auto request = container().read(branchesRepositoryProvider).recordExpense(branchId, amount, currency, description);
  auto got = co_await m_money.send(std::move(request));
  if (!self) co_return;
  // the sheet keeps what was typed; the list behind reloads
  if (got.unknown) Q_EMIT unknownOutcome();
  got.raise();
}

#include "moc_expense_form_sheet_state.cpp"
