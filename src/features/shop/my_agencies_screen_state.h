#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "core/widgets/list_search.h"
#include "features/merchants/merchant_balance_rows.h"
#include "models/my_shop.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The shop's own agencies: every organization it is registered with, its balances there, the
// commission and the counts, in the server's order. Read-only.
class MyAgenciesScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool searchShown READ searchShown NOTIFY viewChanged)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY viewChanged)
  // the grey line in place of the cards, or empty when cards are shown
  Q_PROPERTY(QString note READ note NOTIFY viewChanged)
  // {id, shop}: one HoldingCard an agency, its facts under the balances
  Q_PROPERTY(KeyedListModel *cards READ cardsModel CONSTANT)
public:
  explicit MyAgenciesScreenState(QObject *parent = nullptr);

  bool searchShown() const { return m_search.shown(); }
  QString search() const { return m_search.text(); }
  void setSearch(const QString &text);
  QString note() const;
  QList<ShopEntry> cards() const;
  KeyedListModel *cardsModel() { return &m_cards; }

  Q_INVOKABLE void load() override;

  // "Commission: 2.5%", "Payments: 12", "Withdrawals: 3" and, when linked on a known day,
  // "Registered: Mar 5, 2026".
  static QStringList factsOf(const MerchantOrgLink &link);

Q_SIGNALS:
  void viewChanged();

private:
  QList<MerchantOrgLink> matching() const;

  QList<MerchantOrgLink> m_links;
  ListSearch m_search;
  KeyedListModel m_cards{this};
};
