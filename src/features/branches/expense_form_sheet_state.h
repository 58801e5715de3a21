#pragma once

#include "core/screen/money_request_state.h"
#include "core/screen/sheet_state.h"

#include <qcoro/qcorotask.h>

// A manager records an expense of their own branch.
class ExpenseFormSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY changed)
  Q_PROPERTY(QString amountLabel READ amountLabel NOTIFY changed)
  Q_PROPERTY(QString amountText MEMBER m_amount NOTIFY changed)
  Q_PROPERTY(QString description MEMBER m_description NOTIFY changed)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
public:
  explicit ExpenseFormSheetState(QObject *parent = nullptr);

  QString currency() const { return m_currency; }
  void setCurrency(const QString &c);
  QString amountLabel() const { return amountLabelFor(m_currency); }
  MoneyRequestState *money() { return &m_money; }
  // The warning of an expense whose outcome is unknown, on the sheet and on the list behind.
  static QString unknownText();

  // Without a signed-in user with a branch nothing happens.
  Q_INVOKABLE void save();

Q_SIGNALS:
  void changed();

private:
  QCoro::Task<> record(QString branchId, double amount, QString currency, QString description);

  QString m_currency = QStringLiteral("SSP");
  QString m_amount;
  QString m_description;
  MoneyRequestState m_money;
};
