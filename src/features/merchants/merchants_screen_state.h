#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/viewer_screen_state.h"
#include "core/screen/write_outcomes.h"
#include "features/merchants/merchant_balance_rows.h"
#include "features/merchants/merchant_sheets_state.h"
#include "models/merchant.h"
#include "models/merchant_link_request.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A link request still waiting on the shop, with its cancel button.
struct SentLinkEntry {
  Q_GADGET
  QML_VALUE_TYPE(sentLinkEntry)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(bool cancelling MEMBER cancelling)
public:
  QString id;
  QString name;
  QString subtitle;
  bool cancelling = false;
  bool operator==(const SentLinkEntry &) const = default;
};

// The shops linked to the organization. Branch staff link new ones and edit a link's commission
// and active flag; staff and administrators see the link requests still waiting on the shop and
// may cancel them. Reloaded silently while shown.
class MerchantsScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY viewChanged)
  // branch staff: the link button and the edit buttons
  Q_PROPERTY(bool staff READ staff NOTIFY viewChanged)
  // {id, request}, in the server's order; empty for those who may not manage
  Q_PROPERTY(KeyedListModel *requests READ requestsModel CONSTANT)
  Q_PROPERTY(bool hasRequests READ hasRequests NOTIFY viewChanged)
  // {id, shop}
  Q_PROPERTY(KeyedListModel *cards READ cardsModel CONSTANT)
  Q_PROPERTY(bool noMerchants READ noMerchants NOTIFY viewChanged)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY viewChanged)
  // A link request sent or cancelled, or a shop's changes, whose outcome is unknown: said above the
  // list, the lists reloaded, asked about before the next.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
public:
  explicit MerchantsScreenState(QObject *parent = nullptr);

  QString title();
  bool staff();
  // staff or an organization administrator
  bool canManage();
  bool hasRequests() const { return !m_requests.isEmpty(); }
  bool noMerchants() const { return m_merchants.isEmpty(); }
  QString emptyText();
  QList<SentLinkEntry> requests() const;
  QList<ShopEntry> cards();
  KeyedListModel *requestsModel() { return &m_requestRows; }
  KeyedListModel *cardsModel() { return &m_cards; }
  WriteOutcomes *writes() { return &m_writes; }

  // The page opened: the first load and the silent reload every 20 s.
  Q_INVOKABLE void open() override;
  Q_INVOKABLE void load() override;
  Q_INVOKABLE void cancelRequest(const QString &id);
  // The merchant's page over this one; coming back does not reload.
  Q_INVOKABLE void openMerchant(const QString &id);
  // Starts the edit sheet from the listed merchant; false when it is no longer listed.
  Q_INVOKABLE bool prepareEdit(EditMerchantSheetState *sheet, const QString &id) const;

  static ShopEntry cardOf(const Merchant &m, bool staff);
  static SentLinkEntry requestOf(const SentLinkRequest &r, bool cancelling);

private:
  struct Lists {
    QList<Merchant> merchants;
    QList<SentLinkRequest> requests;
  };
  QCoro::Task<Lists> fetch();
  void keep(Lists lists);
  QCoro::Task<> runCancel(QString id);
  void setCancelling(std::optional<QString> id);

  QList<Merchant> m_merchants;
  QList<SentLinkRequest> m_requests;
  std::optional<QString> m_cancelling;
  KeyedListModel m_requestRows{this};
  KeyedListModel m_cards{this};
  WriteOutcomes m_writes;
};
