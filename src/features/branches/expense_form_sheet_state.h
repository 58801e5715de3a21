#pragma once

#include "sheet_state.h"

// A manager records an expense of their own branch.
class ExpenseFormSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY changed)
  Q_PROPERTY(QString amountLabel READ amountLabel NOTIFY changed)
  Q_PROPERTY(QString amountText MEMBER m_amount NOTIFY changed)
  Q_PROPERTY(QString description MEMBER m_description NOTIFY changed)
public:
  explicit ExpenseFormSheetState(QObject *parent = nullptr) : SheetState(parent) {}

  QString currency() const { return m_currency; }
  void setCurrency(const QString &c);
  QString amountLabel() const { return amountLabelFor(m_currency); }

  // Without a signed-in user with a branch nothing happens.
  Q_INVOKABLE void save();

Q_SIGNALS:
  void changed();

private:
  QString m_currency = QStringLiteral("SSP");
  QString m_amount;
  QString m_description;
};
