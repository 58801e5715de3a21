#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/money_request_state.h"
#include "core/screen/screen_state.h"
#include "core/screen/write_outcomes.h"
#include "core/widgets/list_search.h"
#include "models/platform_shop.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class HoldFundsSheetState;

// The actions on one shop still in flight.
struct ShopMarks {
  Q_GADGET
  QML_VALUE_TYPE(shopMarks)
  Q_PROPERTY(bool toggling MEMBER toggling)
  Q_PROPERTY(bool deleting MEMBER deleting)
  Q_PROPERTY(bool suspending MEMBER suspending)
  Q_PROPERTY(bool integration MEMBER integration)
public:
  bool toggling = false;
  bool deleting = false;
  bool suspending = false;
  bool integration = false;
  bool operator==(const ShopMarks &) const = default;
};

// The platform administrator's shops: each one switched on and off, verified, its withdrawals
// suspended or partly held, its bill-payment integration chosen, or deleted.
class ShopsTabState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // The cards of the shops that match the search, in the server's order: cardOf's, each with its
  // marks (ShopMarks).
  Q_PROPERTY(KeyedListModel *shops READ shopsModel CONSTANT)
  Q_PROPERTY(bool searchShown READ searchShown NOTIFY viewChanged)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY viewChanged)
  // The grey note in place of the cards; empty while there are cards.
  Q_PROPERTY(QString note READ note NOTIFY viewChanged)
  // The integration selector's entries; the first stands for no integration.
  Q_PROPERTY(QStringList integrationLabels READ integrationLabels NOTIFY viewChanged)
  // A suspension or its lifting whose outcome is unknown: said above the list, asked before the next.
  Q_PROPERTY(MoneyRequestState *suspendMoney READ suspendMoney CONSTANT)
  // Every change whose outcome is unknown (the suspension's too): said above the list, the list
  // reloaded, asked about before the next of its kind.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
public:
  enum class Action { toggling, deleting, suspending, integration };

  explicit ShopsTabState(QObject *parent = nullptr);

  QVariantList shops() const;
  KeyedListModel *shopsModel() { return &m_cards; }
  bool searchShown() const { return m_search.shown(); }
  QString search() const { return m_search.text(); }
  void setSearch(const QString &text);
  QString note() const;
  QStringList integrationLabels() const;
  // Per shop id, the actions still in flight; only shops with one.
  QMap<QString, ShopMarks> busy() const;
  ShopMarks marksOf(const QString &id) const;
  bool isBusy(Action action, const QString &id) const { return m_busy[int(action)].contains(id); }
  MoneyRequestState *suspendMoney() { return m_writes.of(QStringLiteral("withdrawalsSuspend")); }
  WriteOutcomes *writes() { return &m_writes; }

  Q_INVOKABLE void load() override;
  Q_INVOKABLE void toggle(const QString &id);
  Q_INVOKABLE void toggleVerify(const QString &id);
  // Suspends or lifts the suspension; the view asks first only before suspending.
  Q_INVOKABLE void toggleSuspend(const QString &id);
  Q_INVOKABLE void deleteShop(const QString &id);
  // `index` into integrationLabels: 0 makes the shop an ordinary business.
  Q_INVOKABLE void chooseIntegration(const QString &id, int index);
  // Sets the sheet up for the shop; false when it is no longer listed.
  Q_INVOKABLE bool prepareHoldSheet(HoldFundsSheetState *sheet, const QString &id) const;
  Q_INVOKABLE QString suspendText(const QString &name) const;
  Q_INVOKABLE QString deleteText(const QString &name) const;

  // Name or stored Pay ID digits holding the trimmed text, case ignored; the order stays.
  static QList<PlatformShop> filtered(const QList<PlatformShop> &shops, const ListSearch &search);
  // {id, shopId (the same), name, payIdText, verified, isActive, statusText, withdrawalSuspended, holdLines, agencies,
  // payments, integrationIndex, integrationText, verifyText, toggleText, suspendText, suspendAsks, ownerEmail ("" for none)}
  static QVariantMap cardOf(const PlatformShop &shop, const QList<MerchantIntegration> &integrations);
  // "USD 1501 on hold — Pending KYC review"
  static QString holdLine(const ShopWithdrawalHold &hold);

Q_SIGNALS:
  void viewChanged();
  void busyChanged();

private:
  const PlatformShop *find(const QString &id) const;
  // False when the shop is not listed or this action on it is still running.
  bool begin(Action action, const QString &id);
  void listChanged();
  // a reload started later has the newer lists: only the newest answer is kept
  QCoro::Task<> reload();
  // A change of one shop under `kind`, from a press that may first be asked about.
  void act(Action action, const QString &kind, const QString &id, std::function<QCoro::Task<>()> request);
  QCoro::Task<> run(Action action, QString kind, QString id, QString name, QCoro::Task<> request);
  void keep(QList<PlatformShop> shops, QList<MerchantIntegration> integrations);

  QList<PlatformShop> m_shops;
  QList<MerchantIntegration> m_integrations;
  QSet<QString> m_busy[4];
  ListSearch m_search;
  KeyedListModel m_cards{this};
  // a toggle sent again after an unknown outcome could undo what the first one did
  WriteOutcomes m_writes;
};
