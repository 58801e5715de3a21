#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/money_request_state.h"
#include "core/screen/result_refresh.h"
#include "core/screen/screen_state.h"
#include "models/merchant_withdrawal.h"
#include "models/my_shop.h"

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The code of the request just made, shown in place of the form.
struct WithdrawalCodeCard {
  Q_GADGET
  QML_VALUE_TYPE(withdrawalCodeCard)
  Q_PROPERTY(QString hint MEMBER hint)
  Q_PROPERTY(QString code MEMBER code)
  Q_PROPERTY(QString amountText MEMBER amountText)
public:
  QString hint;
  QString code;
  QString amountText;
  bool operator==(const WithdrawalCodeCard &) const = default;
};

// A shop takes money out at one of its agencies: the form checks the amount against that link's
// balance, the server issues a code for the agency's staff, and the recent requests can be
// cancelled while pending.
class WithdrawalRequestScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasShop READ hasShop NOTIFY formChanged)
  // The shop's links ({id, name}) in its order.
  Q_PROPERTY(QVariantList agencies READ agencies NOTIFY choicesChanged)
  Q_PROPERTY(QString agencyId READ agencyId WRITE setAgencyId NOTIFY formChanged)
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY formChanged)
  Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY formChanged)
  // "<money> available" for the chosen agency and currency; empty while none is chosen.
  Q_PROPERTY(QString availableLine READ availableLine NOTIFY formChanged)
  Q_PROPERTY(bool submitting READ submitting NOTIFY formChanged)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
  Q_PROPERTY(MoneyRequestState *cancelMoney READ cancelMoney CONSTANT)
  // The balances' and requests' reload after an unknown outcome.
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)
  Q_PROPERTY(bool requestEnabled READ requestEnabled NOTIFY formChanged)
  // The request just made, shown in place of the form; an empty card when none.
  Q_PROPERTY(bool hasJustMade READ hasJustMade NOTIFY formChanged)
  Q_PROPERTY(WithdrawalCodeCard codeCard READ codeCard NOTIFY formChanged)
  // {code, metaLine, amountText, status, tone ("green", "red", "amber"), cancellable, cancelling}
  Q_PROPERTY(KeyedListModel *requests READ requestsModel CONSTANT)

public:
  explicit WithdrawalRequestScreenState(QObject *parent = nullptr);

  bool hasShop() const { return m_shop.has_value(); }
  QVariantList agencies() const;
  QString agencyId() const { return m_agencyId.value_or(QString()); }
  void setAgencyId(const QString &id);
  QString currency() const { return m_currency; }
  // A cleared choice keeps SSP.
  void setCurrency(const QString &c);
  QString amountText() const { return m_amount; }
  void setAmountText(const QString &t);
  QString availableLine() const;
  bool submitting() const { return m_submitting; }
  MoneyRequestState *money() { return &m_money; }
  MoneyRequestState *cancelMoney() { return &m_cancelMoney; }
  ResultRefresh *refresh() { return &m_refresh; }
  bool requestEnabled() const { return !m_submitting && m_shop && !m_shop->links.isEmpty(); }
  bool hasJustMade() const { return m_justMade.has_value(); }
  WithdrawalCodeCard codeCard() const;
  KeyedListModel *requestsModel() { return &m_rows; }
  // The codes whose cancel is under way, each row's spinner.
  QStringList cancellingCodes() const;

  // What the shop holds at that agency in that currency (0 when unknown).
  double withdrawableBalance(const QString &organizationId, const QString &currency) const;

  Q_INVOKABLE void load() override;
  Q_INVOKABLE void requestWithdrawal();
  Q_INVOKABLE void cancelRequest(const QString &code);
  Q_INVOKABLE void copyWithdrawCode();
  // Back to the form, the agency and currency kept.
  Q_INVOKABLE void requestAnother();

  static QString toneOf(const QString &status);

Q_SIGNALS:
  void formChanged();
  // the drop-down's agencies, only when they change (not with every key typed)
  void choicesChanged();
  void requestsChanged();

private:
  struct Loaded {
    MyShop shop;
    QList<WithdrawalRequest> requests;
  };
  QCoro::Task<Loaded> fetch();
  QCoro::Task<> reload();
  // In the background: a failure leaves the page as it is. True when the answer came in.
  QCoro::Task<bool> silentReload();
  void keep(Loaded got);
  QCoro::Task<> submit(QString organizationId, QString currency, double amount);
  QCoro::Task<> cancel(QString code);
  QVariantList rows() const;
  void snack(const QString &text);

  std::optional<MyShop> m_shop;
  QList<WithdrawalRequest> m_requests;
  std::optional<QString> m_agencyId;
  QString m_amount;
  QString m_currency = QStringLiteral("SSP");
  bool m_submitting = false;
  MoneyRequestState m_money;
  MoneyRequestState m_cancelMoney;
  ResultRefresh m_refresh;
  // the requests whose cancel has an unknown outcome, until the list shows what came of each
  QSet<QString> m_uncertainCancels;
  // the requests whose outcome is unknown (by agency, currency and amount), each with the codes
  // listed before it, until the list shows a new one of that agency, currency and amount
  QHash<QString, QVariantMap> m_uncertainRequests;
  void takeKeptOutcomes();
  std::optional<WithdrawalRequest> m_justMade;
  QSet<QString> m_cancelling;
  KeyedListModel m_rows{this, QStringLiteral("code")};
};
