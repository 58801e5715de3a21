#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "core/widgets/list_search.h"
#include "features/merchants/merchant_balance_rows.h"
#include "models/merchant.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What the organization holds for each linked shop: one total per currency over all of them,
// then the shops, largest holdings first. Read-only.
class HoldingsScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool searchShown READ searchShown NOTIFY viewChanged)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY viewChanged)
  // {key, currency, totalText, negative}, in the order the currencies first occur
  Q_PROPERTY(KeyedListModel *totals READ totalsModel CONSTANT)
  Q_PROPERTY(bool noTotals READ noTotals NOTIFY viewChanged)
  // the grey line in place of the cards, or empty when cards are shown
  Q_PROPERTY(QString note READ note NOTIFY viewChanged)
  // {id, holding}: one HoldingCard a shop
  Q_PROPERTY(KeyedListModel *cards READ cardsModel CONSTANT)
public:
  explicit HoldingsScreenState(QObject *parent = nullptr);

  bool searchShown() const { return m_search.shown(); }
  QString search() const { return m_search.text(); }
  void setSearch(const QString &text);
  bool noTotals() const { return totals().isEmpty(); }
  QString note() const;
  QVariantList totals() const;
  QList<ShopEntry> cards() const;
  KeyedListModel *totalsModel() { return &m_totals; }
  KeyedListModel *cardsModel() { return &m_cards; }

  Q_INVOKABLE void load() override;

  // Those that match the search by name or Pay ID as sent, by the sum of absolute balances,
  // largest first; equal sums keep the server's order.
  static QList<Merchant> shown(const QList<Merchant> &all, const ListSearch &search);

Q_SIGNALS:
  void viewChanged();

private:
  QList<Merchant> m_merchants;
  ListSearch m_search;
  KeyedListModel m_totals{this, QStringLiteral("currency")};
  KeyedListModel m_cards{this};
};
