#pragma once

#include "models/merchant.h"

#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// One balance of a shop as its card shows it: "USD 1,250.5", red when below 0.
struct MerchantBalanceRow {
  Q_GADGET
  QML_VALUE_TYPE(merchantBalanceRow)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(bool negative MEMBER negative)
public:
  QString text;
  bool negative = false;
  bool operator==(const MerchantBalanceRow &) const = default;
};

// One shop (or agency) on its card: a HoldingCard (the holdings page's shops, the shop's own
// agencies) or a MerchantCard (the merchants list).
struct ShopEntry {
  Q_GADGET
  QML_VALUE_TYPE(shopEntry)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool verified MEMBER verified)
  Q_PROPERTY(bool isActive MEMBER isActive)
  Q_PROPERTY(QString activeText MEMBER activeText)
  Q_PROPERTY(QString payIdText MEMBER payIdText)  // empty: no Pay ID
  Q_PROPERTY(QList<MerchantBalanceRow> balances MEMBER balances)
  // HoldingCard: the small facts under a divider
  Q_PROPERTY(QStringList facts MEMBER facts)
  // MerchantCard: the commission line (empty: none), the platform's note, the pencil
  Q_PROPERTY(QString commissionText MEMBER commissionText)
  Q_PROPERTY(bool isPlatform MEMBER isPlatform)
  Q_PROPERTY(bool editable MEMBER editable)
public:
  QString id;
  QString name;
  bool verified = false;
  bool isActive = false;
  QString activeText;
  QString payIdText;
  QList<MerchantBalanceRow> balances;
  QStringList facts;
  QString commissionText;
  bool isPlatform = false;
  bool editable = false;
  bool operator==(const ShopEntry &) const = default;
};

// Each balance in the order given. The business side's cards and the shop's own agency cards
// read the same rows.
QList<MerchantBalanceRow> merchantBalanceRows(const QList<MerchantBalance> &balances);
// "Active" or "Inactive", the pill of every shop card.
QString activeTextOf(bool active);
// What every card of a linked shop shows of it: its name line, Pay ID and balances.
ShopEntry shopEntryOf(const Merchant &m);
// The role of a shop card's entry in its list's rows.
inline const QString kShopRole = QStringLiteral("shop");

// Keyed rows of typed cards, each {id, role: the card}: the delegate takes the card whole as a
// required property named `role`, and the keyed diff compares it field by field.
template <class Card> QVariantList idRows(const QList<Card> &cards, const QString &role) {
  QVariantList out;
  for (const Card &c : cards) out.append(QVariantMap{{QStringLiteral("id"), c.id}, {role, QVariant::fromValue(c)}});
  return out;
}
