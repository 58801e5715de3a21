#pragma once

#include "core/screen/money_request_state.h"
#include "core/screen/result_refresh.h"
#include "core/screen/screen_state.h"
#include "models/bill_payment.h"
#include "models/my_shop.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A paid bill's receipt.
struct BillReceipt {
  Q_GADGET
  QML_VALUE_TYPE(billReceipt)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString accountLine MEMBER accountLine)
  Q_PROPERTY(QString tokenLine MEMBER tokenLine)  // empty when none
  Q_PROPERTY(QString amountText MEMBER amountText)
public:
  QString label;
  QString accountLine;
  QString tokenLine;
  QString amountText;
  bool operator==(const BillReceipt &) const = default;
};

// A shop pays a bill through one of the server's bill connectors, from its balance at one of its
// agencies. Nothing loads until "Pay a Bill" is chosen; "Buy Goods" is only a notice.
class PayWithZarvoScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // "bill", "goods", or empty while neither is chosen.
  Q_PROPERTY(QString option READ option NOTIFY formChanged)
  // What the bill option shows: "loading", "error", "empty" (no connectors) or "form".
  Q_PROPERTY(QString billPhase READ billPhase NOTIFY formChanged)
  Q_PROPERTY(QVariantList connectors READ connectors NOTIFY choicesChanged)  // {key, label}
  Q_PROPERTY(QVariantList agencies READ agencies NOTIFY choicesChanged)      // {id, name}
  Q_PROPERTY(QString connectorKey READ connectorKey WRITE setConnectorKey NOTIFY formChanged)
  Q_PROPERTY(QString agencyId READ agencyId WRITE setAgencyId NOTIFY formChanged)
  Q_PROPERTY(QString accountText READ accountText WRITE setAccountText NOTIFY formChanged)
  Q_PROPERTY(QString accountLabel READ accountLabel NOTIFY formChanged)
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY formChanged)
  Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY formChanged)
  Q_PROPERTY(bool lookingUp READ lookingUp NOTIFY formChanged)
  Q_PROPERTY(QString lookedUpName READ lookedUpName NOTIFY formChanged)
  // "<money> available"; empty while no agency is chosen.
  Q_PROPERTY(QString availableLine READ availableLine NOTIFY formChanged)
  Q_PROPERTY(bool paying READ paying NOTIFY formChanged)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
  // The balance's reload after an unknown outcome.
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)
  Q_PROPERTY(bool payEnabled READ payEnabled NOTIFY formChanged)
  Q_PROPERTY(bool notLinked READ notLinked NOTIFY formChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY formChanged)
  Q_PROPERTY(BillReceipt receipt READ receipt NOTIFY formChanged)

public:
  explicit PayWithZarvoScreenState(QObject *parent = nullptr);

  QString option() const { return m_option; }
  QString billPhase() const;
  QVariantList connectors() const;
  QVariantList agencies() const;
  QString connectorKey() const { return m_connectorKey.value_or(QString()); }
  void setConnectorKey(const QString &key);
  QString agencyId() const { return m_agencyId.value_or(QString()); }
  void setAgencyId(const QString &id);
  QString accountText() const { return m_account; }
  void setAccountText(const QString &t);
  QString accountLabel() const;
  QString currency() const { return m_currency; }
  // A cleared choice counts as SSP.
  void setCurrency(const QString &c);
  QString amountText() const { return m_amount; }
  void setAmountText(const QString &t);
  bool lookingUp() const { return m_lookingUp; }
  QString lookedUpName() const;
  QString availableLine() const;
  bool paying() const { return m_paying; }
  MoneyRequestState *money() { return &m_money; }
  ResultRefresh *refresh() { return &m_refresh; }
  bool payEnabled() const { return !m_paying && !notLinked(); }
  bool notLinked() const { return !m_shop || m_shop->links.isEmpty(); }
  bool hasResult() const { return m_result.has_value(); }
  BillReceipt receipt() const;
  bool hasShop() const { return m_shop.has_value(); }

  double availableBalance() const;

  // A tap on an option card; choosing "bill" loads what the form needs when it is not there.
  Q_INVOKABLE void select(const QString &key);
  Q_INVOKABLE void lookup();
  Q_INVOKABLE void pay();
  Q_INVOKABLE void payAnother();

Q_SIGNALS:
  // the drop-downs' connectors and agencies, only when they change (not with every key typed)
  void choicesChanged();
  void formChanged();

private:
  struct BillData {
    MyShop shop;
    QList<BillConnector> connectors;
  };
  QCoro::Task<BillData> fetch();
  void loadBillData();
  QCoro::Task<> runLookup(QString key, QString account);
  // Forgets the looked-up name, and any look-up under way, after an edit of the bill or account.
  void dropLookup();
  QCoro::Task<> runPay(QString organizationId, QString key, QString account, double amount, QString currency);
  // The shop's balances again, the form's choices kept where they still exist.
  QCoro::Task<bool> reloadBalance();
  const BillConnector *connector() const;
  void snack(const QString &text);

  QString m_option;
  std::optional<MyShop> m_shop;
  QList<BillConnector> m_connectors;
  std::optional<QString> m_agencyId;
  std::optional<QString> m_connectorKey;
  QString m_account;
  QString m_currency = QStringLiteral("SSP");
  QString m_amount;
  bool m_lookingUp = false;
  std::optional<QString> m_lookedUpName;
  quint64 m_lookupTicket = 0;  // the look-up whose answer the form still wants
  bool m_paying = false;
  MoneyRequestState m_money;
  ResultRefresh m_refresh;
  std::optional<BillPayment> m_result;
};
