#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/money_request_state.h"
#include "core/screen/viewer_screen_state.h"
#include "core/widgets/hero_balance_card_state.h"
#include "core/widgets/quick_action.h"
#include "features/merchants/merchant_balance_rows.h"
#include "features/shop/ticket_check_state.h"
#include "models/merchant_link_request.h"
#include "models/my_shop.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A link request waiting for the shop's answer (LinkRequestCard); the contact lines are empty when
// the request names no contact.
struct LinkRequestEntry {
  Q_GADGET
  QML_VALUE_TYPE(linkRequestEntry)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString organizationName MEMBER organizationName)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(bool hasContact MEMBER hasContact)
  Q_PROPERTY(QString contactFullName MEMBER contactFullName)
  Q_PROPERTY(QString contactPhone MEMBER contactPhone)
  Q_PROPERTY(QString contactIdLine MEMBER contactIdLine)
  Q_PROPERTY(bool hasPhoto MEMBER hasPhoto)
  Q_PROPERTY(QUrl photoUrl MEMBER photoUrl)
public:
  QString id;
  QString organizationName;
  QString subtitle;
  bool hasContact = false;
  QString contactFullName;
  QString contactPhone;
  QString contactIdLine;
  bool hasPhoto = false;
  QUrl photoUrl;
  bool operator==(const LinkRequestEntry &) const = default;
};

// The shop's home page: its Pay ID, the total balance per currency over every agency, quick
// actions, the link requests waiting for an answer, and the code box that checks payment and
// ticket codes. Reloaded silently while shown; a failed full load stays on screen until the page
// is opened again.
class MerchantDashboardScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasShop READ hasShop NOTIFY shopChanged)
  Q_PROPERTY(QString shopName READ shopName NOTIFY shopChanged)
  Q_PROPERTY(QString payIdText READ payIdText NOTIFY shopChanged)
  // the balance lines, "SSP" "0" when there are none
  Q_PROPERTY(QList<CurrencyAmount> balanceLines READ balanceLines NOTIFY shopChanged)
  // the shop's logo from the session; follows it
  Q_PROPERTY(QString merchantLogo READ merchantLogo NOTIFY viewChanged)
  Q_PROPERTY(QList<QuickAction> quickActions READ quickActions CONSTANT)
  // {id, request}: one card per waiting request, in the server's order
  Q_PROPERTY(KeyedListModel *linkRequests READ linkRequestsModel CONSTANT)
  // the requests whose answer is on its way, each card's spinner
  Q_PROPERTY(QStringList answeringIds READ answeringIds NOTIFY answeringChanged)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
  Q_PROPERTY(TicketCheckState *check READ check CONSTANT)
  // An answer to a link request whose outcome is unknown: said above the requests, asked before the next.
  Q_PROPERTY(MoneyRequestState *linkMoney READ linkMoney CONSTANT)
public:
  explicit MerchantDashboardScreenState(QObject *parent = nullptr);

  bool hasShop() const { return m_shop.has_value(); }
  QString shopName() const { return m_shop ? m_shop->name : QString(); }
  QString payIdText() const;
  QList<CurrencyAmount> balanceLines() const;
  QString merchantLogo();
  static QList<QuickAction> quickActions();
  KeyedListModel *linkRequestsModel() { return &m_requestRows; }
  QList<LinkRequestEntry> linkRequestRows();
  QStringList answeringIds() const;
  QString code() const { return m_code; }
  void setCode(const QString &c);
  TicketCheckState *check() { return &m_check; }
  MoneyRequestState *linkMoney() { return &m_linkMoney; }
  const std::optional<MyShop> &shop() const { return m_shop; }

  // The page's start: the full load, then the silent reload every interval.
  Q_INVOKABLE void open() override;
  // Pull-to-refresh, and after a link request was answered.
  Q_INVOKABLE void load() override;
  // Each card answers on its own; a card whose answer is on its way sends nothing more.
  Q_INVOKABLE void respondToLinkRequest(const QString &id, bool approve);
  // "Check" and Enter in the code box: the trimmed code; nothing when it is blank.
  Q_INVOKABLE void verify();
  Q_INVOKABLE void copyPayId();
  // The QR icon of the top bar: the Pay ID page over this one.
  Q_INVOKABLE void openPayIdQr();

  // One line per currency in the order the currencies first appear, summed over every link.
  static QList<MerchantBalance> totalBalances(const QList<MerchantOrgLink> &links);
  static LinkRequestEntry linkRequestRowOf(const MerchantLinkRequest &r, const QUrl &photoUrl);

Q_SIGNALS:
  void shopChanged();
  void answeringChanged();
  void codeChanged();

private:
  struct Loaded {
    MyShop shop;
    QList<MerchantLinkRequest> requests;
  };
  QCoro::Task<Loaded> fetch();
  void keep(Loaded loaded);
  QCoro::Task<> runRespond(QString id, bool approve);

  std::optional<MyShop> m_shop;
  QList<MerchantLinkRequest> m_requests;
  QSet<QString> m_answering;
  QString m_code;
  TicketCheckState m_check;
  MoneyRequestState m_linkMoney{
      QStringLiteral("linkRespond"),
      QStringLiteral(
          "We could not confirm whether this link request was answered. Check the pending link requests before answering again."),
      this};
  KeyedListModel m_requestRows{this};
};
