#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "models/merchant_payment.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// The payments branches collected for the signed-in shop, in the server's order; read only.
class RecentPaymentsScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // one row per payment ({key, payerName, metaLine, amountText})
  Q_PROPERTY(KeyedListModel *payments READ paymentsModel CONSTANT)
public:
  explicit RecentPaymentsScreenState(QObject *parent = nullptr);

  KeyedListModel *paymentsModel() { return &m_rows; }
  QVariantList rows() const;

  // Opening and pull-to-refresh.
  Q_INVOKABLE void load() override;

  static QVariantMap rowOf(const MerchantPayment &p);

Q_SIGNALS:
  void paymentsChanged();

private:
  QList<MerchantPayment> m_payments;
  KeyedListModel m_rows{this, QStringLiteral("key")};
};
