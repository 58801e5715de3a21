/*
 * Backs the sheet that sets a branch's opening balance in one currency. setUpFor comes first: it
 * copies the branch, fixes the title and the currency options, then hands over to changeCurrency,
 * which fills amount and notes from the branch's entry for that currency. save checks the amount
 * text and submits it under a key made of branch and currency.
 */
#include "features/branches/opening_balance_sheet_state.h"

#include "core/di/core_providers.h"
#include "core/utils/amounts.h"
#include "features/branches/branches_repository.h"

#include <cmath>

OpeningBalanceSheetState::OpeningBalanceSheetState(QObject *parent) : SheetState(parent) { keepsOutcomes(outcomeKind(), unknownText()); }

QString OpeningBalanceSheetState::outcomeKind() { return QStringLiteral("openingBalance"); }

QString OpeningBalanceSheetState::unknownText() {
  return QStringLiteral("We could not confirm whether this opening balance was saved. Check the branch's balances before saving it again.");
}

QString OpeningBalanceSheetState::monthName(int month) {
  static const char *const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  // Keeps the index inside the array: 3 reads names[2], "March", while 0 or 13 gives an empty
  // string.
  if (month < 1 || month > 12) return {};
  return QString::fromLatin1(names[month - 1]);
}

void OpeningBalanceSheetState::setUpFor(const Branch &branch, const QString &currency) {
  m_branch = branch;
  // Stays as it is while m_currency changes, so the currency the sheet was opened on remains among
  // the options after another is picked.
  m_openedOn = currencyOrDefault(currency);
  const QDate today = container().read(clockProvider).now().toLocalTime().date();
  m_title = QStringLiteral("Opening Balance — ") + monthName(today.month()) + QLatin1Char(' ') + QString::number(today.year());
  Q_EMIT setUp();
  changeCurrency(currency);
}

// The pointer leads into m_branch.balances and holds only until m_branch is next assigned. The
// first entry wins if a currency occurs twice.
const BranchCurrencyBalance *OpeningBalanceSheetState::existingBalance(const QString &currency) const {
  for (const auto &b : m_branch.balances)
    if (b.currency == currency) return &b;
  return nullptr;
}

void OpeningBalanceSheetState::changeCurrency(const QString &currency) {
  const QString chosen = currencyOrDefault(currency);
  // Only the signal depends on a real change. The refill below runs regardless, so opening another
  // branch on the same currency still replaces both fields.
  if (m_currency != chosen) {
    m_currency = chosen;
    Q_EMIT currencyChanged();
  }
  const BranchCurrencyBalance *entry = existingBalance(chosen);
  // the shortest text that reads back the same, 1500 as "1500.0"
  setAmountText(entry ? formatRate(entry->openingBalance) : QString());
  setNotesText(entry ? entry->openingBalanceNotes.value_or(QString()) : QString());
}

void OpeningBalanceSheetState::setAmountText(const QString &t) {
  if (m_amount == t) return;
  m_amount = t;
  Q_EMIT amountTextChanged();
}

void OpeningBalanceSheetState::setNotesText(const QString &t) {
  if (m_notes == t) return;
  m_notes = t;
  Q_EMIT notesTextChanged();
}

void OpeningBalanceSheetState::save() {
  if (saving()) return;
  const std::optional<double> amount = parseDecimal(m_amount.trimmed());
  // Zero is accepted. A negative zero is not below 0 either, so it passes here and is normalised
  // below.
  if (!amount || *amount < 0) {
    setError(tooLargeAmount(m_amount.trimmed()).value_or(QStringLiteral("A valid amount (0 or more) is required")));
    return;
  }
  const double value = *amount == 0 ? 0.0 : *amount;  // no "-0.0" on the wire
  // The values are captured by copy, so later typing does not alter this request. The key, such as
  // "b1|USD", differs between two currencies of one branch.
  submitKept(
      [this, branchId = m_branch.id, value, currency = m_currency, notes = m_notes.trimmed()] {
        return container().read(branchesRepositoryProvider).setOpeningBalance(branchId, value, currency, notes);
      },
      m_branch.id + QLatin1Char('|') + m_currency);
}

#include "moc_opening_balance_sheet_state.cpp"
