#pragma once

#include "core/screen/sheet_state.h"
#include "models/branch.h"

// Sets a branch's opening balance for one currency; the month is the server's decision.
class OpeningBalanceSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY setUp)
  // "SSP" and "USD", and the currency the sheet was opened on after them when it is another
  Q_PROPERTY(QStringList currencyOptions READ currencyOptions NOTIFY setUp)
  Q_PROPERTY(QString currency READ currency NOTIFY currencyChanged)
  Q_PROPERTY(QString amountLabel READ amountLabel NOTIFY currencyChanged)
  Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY amountTextChanged)
  Q_PROPERTY(QString notesText READ notesText WRITE setNotesText NOTIFY notesTextChanged)
public:
  explicit OpeningBalanceSheetState(QObject *parent = nullptr);
  // The kind of its request and what its unknown outcome says, here and on the branches page.
  static QString outcomeKind();
  static QString unknownText();

  // The month in the title is the local month at this moment.
  void setUpFor(const Branch &branch, const QString &currency);

  QString title() const { return m_title; }
  QStringList currencyOptions() const { return currenciesWith(m_openedOn); }
  QString currency() const { return m_currency; }
  QString amountLabel() const { return amountLabelFor(m_currency); }
  QString amountText() const { return m_amount; }
  void setAmountText(const QString &t);
  QString notesText() const { return m_notes; }
  void setNotesText(const QString &t);

  // Refills both fields from the chosen currency's entry, replacing what was typed.
  Q_INVOKABLE void changeCurrency(const QString &currency);
  Q_INVOKABLE void save();

  // "January" .. "December"
  static QString monthName(int month);

Q_SIGNALS:
  void setUp();
  void currencyChanged();
  void amountTextChanged();
  void notesTextChanged();

private:
  const BranchCurrencyBalance *existingBalance(const QString &currency) const;

  Branch m_branch;
  QString m_title;
  QString m_openedOn;
  QString m_currency = QStringLiteral("SSP");
  QString m_amount;
  QString m_notes;
};
