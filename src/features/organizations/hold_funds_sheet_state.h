#pragma once

#include "core/screen/sheet_state.h"
#include "models/platform_shop.h"

#include <QStringList>

// Holds part of one shop's balance in one currency back from its withdrawals; 0 lifts the hold.
// Closes with true once the server accepted; a refusal shows in the snack bar and keeps the values.
class HoldFundsSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString intro READ intro NOTIFY setUp)
  Q_PROPERTY(QStringList currencyOptions READ currencyOptions NOTIFY setUp)
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)
  Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY amountTextChanged)
  Q_PROPERTY(QString reasonText READ reasonText WRITE setReasonText NOTIFY reasonTextChanged)
public:
  explicit HoldFundsSheetState(QObject *parent = nullptr);
  // The kind of its request and what its unknown outcome says, here and on the shops tab.
  static QString outcomeKind();
  static QString unknownText();

  // The fields start from the shop's first hold, whatever its currency.
  void setUpFor(const PlatformShop &shop);

  QString intro() const;
  // "SSP" and "USD", and a first hold's other currency after them, so the choice shows as it is.
  QStringList currencyOptions() const;
  QString currency() const { return m_currency; }
  // Only the currency changes: what the fields hold stays.
  void setCurrency(const QString &c);
  QString amountText() const { return m_amount; }
  void setAmountText(const QString &t);
  QString reasonText() const { return m_reason; }
  void setReasonText(const QString &t);

  Q_INVOKABLE void save();

Q_SIGNALS:
  void setUp();
  void currencyChanged();
  void amountTextChanged();
  void reasonTextChanged();

protected:
  void refused(const QString &message) override;

private:
  PlatformShop m_shop;
  QString m_currency = QStringLiteral("SSP");
  QString m_amount;
  QString m_reason;
  // the amount's message the snack bar shows, until a valid amount goes
  QString m_amountError;
};
