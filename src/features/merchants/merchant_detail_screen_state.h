#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/money_request_state.h"
#include "core/screen/result_refresh.h"
#include "core/screen/sheet_state.h"
#include "core/screen/viewer_screen_state.h"
#include "core/utils/shown_text.h"
#include "core/widgets/pin_confirm_dialog_state.h"
#include "models/merchant.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The lines under a shop's name; each empty when it is not shown.
struct MerchantFacts {
  Q_GADGET
  QML_VALUE_TYPE(merchantFacts)
  Q_PROPERTY(QString payIdText MEMBER payIdText)
  Q_PROPERTY(QString commissionLine MEMBER commissionLine)
  Q_PROPERTY(QString phoneLine MEMBER phoneLine)
  Q_PROPERTY(QString emailLine MEMBER emailLine)
public:
  QString payIdText;
  QString commissionLine;
  QString phoneLine;
  QString emailLine;
  bool operator==(const MerchantFacts &) const = default;
};

// One linked shop as the business side sees it: its Pay ID, commission and contacts, its balance
// per currency, the payments collected for it and its withdrawals. Branch staff also pay out a
// withdrawal code from here.
class MerchantDetailScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString merchantId READ merchantId WRITE setMerchantId NOTIFY merchantIdChanged)
  // "Merchant" until the shop has loaded, then its name
  Q_PROPERTY(QString title READ title NOTIFY detailChanged)
  Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY detailChanged)
  // branch staff, once a load has succeeded (kept through later loads and failures)
  Q_PROPERTY(bool redeemShown READ redeemShown NOTIFY detailChanged)
  Q_PROPERTY(MerchantFacts facts READ facts NOTIFY detailChanged)
  // {currency, label, amountText, negative, flowText}, in reply order
  Q_PROPERTY(KeyedListModel *balances READ balancesModel CONSTANT)
  // {key, title, subtitle, amountText}, in reply order
  Q_PROPERTY(KeyedListModel *payments READ paymentsModel CONSTANT)
  // {key, title, subtitle}, in reply order
  Q_PROPERTY(KeyedListModel *withdrawals READ withdrawalsModel CONSTANT)
  // The page's reload after a payout's unknown outcome.
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)
  // The warnings of a payout from this page's sheet and of a payment collected for this shop
  // whose outcomes are unknown, beside the withdrawals and the payments they name.
  Q_PROPERTY(MoneyRequestState *payoutMoney READ payoutMoney CONSTANT)
  Q_PROPERTY(MoneyRequestState *collectMoney READ collectMoney CONSTANT)
public:
  explicit MerchantDetailScreenState(QObject *parent = nullptr);

  QString merchantId() const { return m_merchantId; }
  void setMerchantId(const QString &id);
  QString title() const { return m_detail ? shownName(m_detail->merchant.name) : QStringLiteral("Merchant"); }
  bool hasDetail() const { return m_detail.has_value(); }
  bool redeemShown();
  MerchantFacts facts() const;
  KeyedListModel *balancesModel() { return &m_balances; }
  KeyedListModel *paymentsModel() { return &m_payments; }
  KeyedListModel *withdrawalsModel() { return &m_withdrawals; }
  ResultRefresh *refresh() { return &m_refresh; }
  MoneyRequestState *payoutMoney() { return &m_payoutMoney; }
  MoneyRequestState *collectMoney() { return &m_collectMoney; }

  // On opening, on pull-to-refresh and after a payout.
  Q_INVOKABLE void load() override;
  // After a payout's unknown outcome: the page reloads in the background, and what it shows stays
  // while no answer comes in.
  Q_INVOKABLE void reloadAfterUnknown();

  static MerchantFacts factsOf(const Merchant &m);
  static QVariantList balanceRows(const QList<MerchantBalance> &balances);
  static QVariantList paymentRows(const QList<MerchantPayment> &payments);
  static QVariantList withdrawalRows(const QList<MerchantWithdrawal> &withdrawals);

Q_SIGNALS:
  void merchantIdChanged();
  void detailChanged();

private:
  void keep(MerchantDetail detail);
  QCoro::Task<bool> reloadQuietly();

  QString m_merchantId;
  std::optional<MerchantDetail> m_detail;
  KeyedListModel m_balances{this, QStringLiteral("currency")};
  KeyedListModel m_payments{this, QStringLiteral("key")};
  KeyedListModel m_withdrawals{this, QStringLiteral("key")};
  ResultRefresh m_refresh{this, [this] { return reloadQuietly(); }};
  MoneyRequestState m_payoutMoney;
  MoneyRequestState m_collectMoney;
};

// The staff's payout of a withdrawal code from a shop's page. The server finds the request by
// the code alone; managers and tellers confirm with their transaction PIN like every payout.
class RedeemCodeSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
  Q_PROPERTY(PinConfirmDialogState *pinDialog READ pinDialog CONSTANT)
  // the branch the payout is paid from, for "Paying out from …"
  Q_PROPERTY(QString payingFrom READ payingFrom CONSTANT)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
  // The shop whose page the sheet is opened on: its payouts' unknown outcomes are this sheet's.
  Q_PROPERTY(QString merchantId READ merchantId WRITE setMerchantId)
public:
  explicit RedeemCodeSheetState(QObject *parent = nullptr);
  QString merchantId() const { return m_merchantId; }
  void setMerchantId(const QString &id) {
    m_merchantId = id;
    m_money.setScope(id);
  }

  QString code() const { return m_code; }
  void setCode(const QString &text);
  PinConfirmDialogState *pinDialog() { return &m_pin; }
  QString payingFrom();
  MoneyRequestState *money() { return &m_money; }

  // "Redeem": the code, then the PIN for staff.
  Q_INVOKABLE void save();

Q_SIGNALS:
  void codeChanged();

private:
  // Throws the refusal, so the PIN dialog can show it.
  QCoro::Task<> redeem(QString code, std::optional<QString> pin);

  QString m_code;
  QString m_merchantId;
  PinConfirmDialogState m_pin;
  MoneyRequestState m_money;
};
