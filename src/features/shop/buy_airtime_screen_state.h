#pragma once

#include "bill_payment.h"
#include "contacts_service.h"
#include "money_request_state.h"
#include "my_shop.h"
#include "result_refresh.h"
#include "screen_state.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A shop tops up a South Sudan mobile number from its SSP balance at one of its agencies: a bill
// payment through the fixed airtime connector. The number is typed as nine local digits or picked
// from the contacts.
class BuyAirtimeScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasShop READ hasShop NOTIFY formChanged)
  // The links ({id, name}) when there is a choice to make (more than one), else empty.
  Q_PROPERTY(QVariantList agencyChoices READ agencyChoices NOTIFY choicesChanged)
  Q_PROPERTY(QString agencyId READ agencyId WRITE setAgencyId NOTIFY formChanged)
  Q_PROPERTY(QString phoneText READ phoneText WRITE setPhoneText NOTIFY formChanged)
  Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY formChanged)
  // "SSP … available"; empty while no agency is chosen.
  Q_PROPERTY(QString availableLine READ availableLine NOTIFY formChanged)
  Q_PROPERTY(bool paying READ paying NOTIFY formChanged)
  Q_PROPERTY(QString payError READ payError NOTIFY formChanged)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
  // The balance's reload after an unknown outcome.
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)
  Q_PROPERTY(bool payEnabled READ payEnabled NOTIFY formChanged)
  Q_PROPERTY(bool notLinked READ notLinked NOTIFY formChanged)
  // The purchase to confirm ({topUpLine, viaLine}); asked through askConfirm.
  Q_PROPERTY(QVariantMap confirmLines READ confirmLines NOTIFY formChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY formChanged)
  // {phoneLine, confirmationLine (empty when none), amountText, testMode}
  Q_PROPERTY(QVariantMap receipt READ receipt NOTIFY formChanged)
  // The numbers of a picked contact with several ({number, label}), under numberTitle.
  Q_PROPERTY(QVariantList numberChoices READ numberChoices NOTIFY numbersChanged)
  Q_PROPERTY(QString numberTitle READ numberTitle NOTIFY numbersChanged)

public:
  static inline const QString kConnector = QStringLiteral("airtime_topup");

  explicit BuyAirtimeScreenState(QObject *parent = nullptr);

  bool hasShop() const { return m_shop.has_value(); }
  QVariantList agencyChoices() const;
  QString agencyId() const { return m_agencyId.value_or(QString()); }
  void setAgencyId(const QString &id);
  QString phoneText() const { return m_phone; }
  void setPhoneText(const QString &t);
  QString amountText() const { return m_amount; }
  void setAmountText(const QString &t);
  QString availableLine() const;
  bool paying() const { return m_paying; }
  QString payError() const { return m_payError; }
  MoneyRequestState *money() { return &m_money; }
  ResultRefresh *refresh() { return &m_refresh; }
  bool payEnabled() const { return !m_paying && !notLinked(); }
  bool notLinked() const { return !m_shop || m_shop->links.isEmpty(); }
  QVariantMap confirmLines() const { return m_confirm; }
  bool hasResult() const { return m_result.has_value(); }
  QVariantMap receipt() const;
  QVariantList numberChoices() const { return m_numbers; }
  QString numberTitle() const { return m_numberTitle; }

  double availableSsp() const;

  Q_INVOKABLE void load() override;
  // "Buy Airtime": the checks, then askConfirm with the purchase.
  Q_INVOKABLE void confirmAndPay();
  // The answer to the confirmation: yes pays.
  Q_INVOKABLE void answerConfirm(bool yes);
  Q_INVOKABLE void buyAnother();
  Q_INVOKABLE void pickContact();
  // The number chosen in the sheet of a contact's numbers.
  Q_INVOKABLE void pickNumber(const QString &number);

  // Any written phone number as at most nine local digits: the country code or a trunk 0 dropped
  // from a longer one, then its last nine.
  static QString localDigits(const QString &raw);

Q_SIGNALS:
  // the agency drop-down's choices, only when they change (not with every key typed)
  void choicesChanged();
  void formChanged();
  void numbersChanged();
  void askConfirm();
  // Opens the sheet of numberChoices; a row answers through pickNumber.
  void askNumber();

private:
  // In the background, the agency chosen kept: a failure leaves the page as it is. True when
  // the shop came in.
  QCoro::Task<bool> reloadBalance();
  // The shop loaded, with `chosen` as the agency while it is still one of the shop's, else the first.
  void keepShop(MyShop shop, const std::optional<QString> &chosen);
  QCoro::Task<> runPick();
  void askSummary(const QString &phone, double amount);
  QCoro::Task<> runPay(QString organizationId, QString phone, double amount);
  void snack(const QString &text);

  QString m_phone;
  QString m_amount;
  std::optional<MyShop> m_shop;
  std::optional<QString> m_agencyId;
  bool m_paying = false;
  QString m_payError;
  MoneyRequestState m_money;
  ResultRefresh m_refresh;
  std::optional<BillPayment> m_result;
  QVariantMap m_confirm;
  double m_confirmAmount = 0;
  QVariantList m_numbers;
  QString m_numberTitle;
};
