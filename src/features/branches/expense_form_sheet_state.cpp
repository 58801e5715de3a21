#include "expense_form_sheet_state.h"

#include "amounts.h"
#include "auth_notifier.h"
#include "branches_repository.h"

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
  const std::optional<double> amount = parseDecimal(m_amount.trimmed());
  if (!amount || *amount <= 0) {
    setError(QStringLiteral("A valid amount greater than 0 is required"));
    return;
  }
  auto &repo = container().read(branchesRepositoryProvider);
  submit(repo.recordExpense(*user->branchId, *amount, m_currency, m_description.trimmed()));
}
