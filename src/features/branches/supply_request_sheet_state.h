#pragma once

#include "core/screen/money_request_state.h"
#include "core/screen/sheet_state.h"
#include "models/branch.h"

#include <qcoro/qcorotask.h>

#include <QVariantList>

#include <optional>

// A manager's request to send cash from their branch to another.
class SupplyRequestSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  // {value: id, label: name} for the searchable destination field
  Q_PROPERTY(QVariantList destinations READ destinations NOTIFY setUp)
  Q_PROPERTY(QVariant destinationId READ destinationId WRITE setDestinationId NOTIFY changed)
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY changed)
  Q_PROPERTY(QString amountLabel READ amountLabel NOTIFY changed)
  Q_PROPERTY(QString amountText MEMBER m_amount NOTIFY changed)
  Q_PROPERTY(QString notesText MEMBER m_notes NOTIFY changed)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
public:
  explicit SupplyRequestSheetState(QObject *parent = nullptr);
  MoneyRequestState *money() { return &m_money; }
  // The warning of a supply request whose outcome is unknown, on the sheet and on the list behind.
  static QString unknownText();

  void setUpFor(const QList<Branch> &destinations);

  QVariantList destinations() const { return m_destinations; }
  // null while none is chosen
  QVariant destinationId() const;
  void setDestinationId(const QVariant &id);
  QString currency() const { return m_currency; }
  void setCurrency(const QString &c);
  QString amountLabel() const { return amountLabelFor(m_currency); }

  Q_INVOKABLE void save();

Q_SIGNALS:
  void setUp();
  void changed();

private:
  QCoro::Task<> request(QString destination, double amount, QString currency, QString notes);

  QVariantList m_destinations;
  std::optional<QString> m_destination;
  QString m_currency = QStringLiteral("SSP");
  QString m_amount;
  QString m_notes;
  MoneyRequestState m_money;
};
