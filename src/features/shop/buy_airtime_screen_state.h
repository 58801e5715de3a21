#pragma once

#include "core/platform/contacts_service.h"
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

// The purchase to confirm.
struct AirtimeSummary {
  Q_GADGET
  QML_VALUE_TYPE(airtimeSummary)
  Q_PROPERTY(QString topUpLine MEMBER topUpLine)
  Q_PROPERTY(QString viaLine MEMBER viaLine)
public:
  QString topUpLine;
  QString viaLine;
  bool operator==(const AirtimeSummary &) const = default;
};

// The top-up's receipt.
struct AirtimeReceipt {
  Q_GADGET
  QML_VALUE_TYPE(airtimeReceipt)
  Q_PROPERTY(QString phoneLine MEMBER phoneLine)
  Q_PROPERTY(QString confirmationLine MEMBER confirmationLine)  // empty when none
  Q_PROPERTY(QString amountText MEMBER amountText)
  Q_PROPERTY(bool testMode MEMBER testMode)
public:
  QString phoneLine;
  QString confirmationLine;
  QString amountText;
  bool testMode = false;
  bool operator==(const AirtimeReceipt &) const = default;
};

// One number of a picked contact, in the sheet of its numbers.
struct NumberChoice {
  Q_GADGET
  QML_VALUE_TYPE(numberChoice)
  Q_PROPERTY(QString number MEMBER number)
  Q_PROPERTY(QString label MEMBER label)
public:
  QString number;
  QString label;
  bool operator==(const NumberChoice &) const = default;
};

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
  // The purchase to confirm; asked through summaryToConfirm.
  Q_PROPERTY(AirtimeSummary summary READ summary NOTIFY formChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY formChanged)
  Q_PROPERTY(AirtimeReceipt receipt READ receipt NOTIFY formChanged)
  // The numbers of a picked contact with several, under numberTitle.
  Q_PROPERTY(QList<NumberChoice> numberChoices READ numberChoices NOTIFY numbersChanged)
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
  AirtimeSummary summary() const { return m_confirm ? m_confirm->summary : AirtimeSummary(); }
  bool hasResult() const { return m_result.has_value(); }
  AirtimeReceipt receipt() const;
  QList<NumberChoice> numberChoices() const { return m_numbers; }
  QString numberTitle() const { return m_numberTitle; }

  double availableSsp() const;

  Q_INVOKABLE void load() override;
  // "Buy Airtime": the checks, then summaryToConfirm with the purchase.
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
  void summaryToConfirm();
  // Opens the sheet of numberChoices; a row answers through pickNumber.
  void askNumber();

private:
  // In the background, the agency chosen kept: a failure leaves the page as it is. True when
  // the shop came in.
  QCoro::Task<bool> reloadBalance();
  // The shop loaded, with `chosen` as the agency while it is still one of the shop's, else the first.
  void keepShop(MyShop shop, const std::optional<QString> &chosen);
  QCoro::Task<> runPick();
  void askToConfirm(const QString &phone, double amount);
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
  // the purchase asked to confirm: the nine digits and the amount it pays
  struct Asked {
    AirtimeSummary summary;
    QString phone;
    double amount = 0;
  };
  std::optional<Asked> m_confirm;
  QList<NumberChoice> m_numbers;
  QString m_numberTitle;
};
