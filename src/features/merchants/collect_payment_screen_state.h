#pragma once

#include "core/screen/money_request_state.h"
#include "core/screen/screen_state.h"
#include "core/widgets/pin_confirm_dialog_state.h"
#include "features/transactions/transfer_card.h"
#include "models/merchant.h"
#include "models/merchant_payment.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// What the result view shows of a recorded payment, every text ready.
struct CollectedPaymentCard {
  Q_GADGET
  QML_VALUE_TYPE(collectedPaymentCard)
  Q_PROPERTY(QString forLine MEMBER forLine)
  // through an integration: the integration line, the product code as `code`, and the details
  Q_PROPERTY(bool integration MEMBER integration)
  Q_PROPERTY(QString integrationLine MEMBER integrationLine)
  Q_PROPERTY(QList<InfoRow> details MEMBER details)
  Q_PROPERTY(QString code MEMBER code)
  Q_PROPERTY(QString hint MEMBER hint)
  // a ticket: its QR over `qrText`
  Q_PROPERTY(bool showQr MEMBER showQr)
  Q_PROPERTY(QString qrText MEMBER qrText)
  Q_PROPERTY(QString amountLine MEMBER amountLine)
  Q_PROPERTY(bool showBreakdown MEMBER showBreakdown)
  Q_PROPERTY(QString priceLine MEMBER priceLine)
  Q_PROPERTY(QString commissionLine MEMBER commissionLine)
  Q_PROPERTY(QString totalLine MEMBER totalLine)
  Q_PROPERTY(QString payerLine MEMBER payerLine)
public:
  QString forLine;
  bool integration = false;
  QString integrationLine;
  QList<InfoRow> details;
  QString code;
  QString hint;
  bool showQr = false;
  QString qrText;
  QString amountLine;
  bool showBreakdown = false;
  QString priceLine;
  QString commissionLine;
  QString totalLine;
  QString payerLine;
  bool operator==(const CollectedPaymentCard &) const = default;
};

// Branch staff take a payment at the counter for a linked shop: the shop, the payer, the amount
// with its commission preview, the PIN for staff; then the code (or ticket QR) and the receipt.
// The merchant list is fetched once per visit; `loading` and `error` are those of that load.
class CollectPaymentScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasMerchants READ hasMerchants NOTIFY merchantsChanged)
  Q_PROPERTY(QString selectedMerchantId READ selectedMerchantId NOTIFY formChanged)

  Q_PROPERTY(QString payerName READ payerName WRITE setPayerName NOTIFY formChanged)
  Q_PROPERTY(QString payerPhone READ payerPhone WRITE setPayerPhone NOTIFY formChanged)
  Q_PROPERTY(QString accountRef READ accountRef WRITE setAccountRef NOTIFY formChanged)
  Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY formChanged)
  Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY formChanged)
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY formChanged)

  // The account field of the chosen merchant: shown with its label, "Verify" where it looks up.
  Q_PROPERTY(bool accountShown READ accountShown NOTIFY formChanged)
  Q_PROPERTY(QString accountLabel READ accountLabel NOTIFY formChanged)
  Q_PROPERTY(bool verifyShown READ verifyShown NOTIFY formChanged)
  Q_PROPERTY(bool verifyEnabled READ verifyEnabled NOTIFY formChanged)
  Q_PROPERTY(bool lookupRunning READ lookupRunning NOTIFY formChanged)
  // "✓ " and the verified name; empty while nothing is verified.
  Q_PROPERTY(QString verifiedLine READ verifiedLine NOTIFY formChanged)

  // The commission preview: both lines empty when it is not shown.
  Q_PROPERTY(QString previewCommission READ previewCommission NOTIFY formChanged)
  Q_PROPERTY(QString previewTotal READ previewTotal NOTIFY formChanged)

  Q_PROPERTY(QString formError READ formError NOTIFY formChanged)
  Q_PROPERTY(bool submitting READ submitting NOTIFY formChanged)

  // The recorded payment as the result view shows it; empty while the form shows.
  Q_PROPERTY(CollectedPaymentCard result READ result NOTIFY resultChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
  Q_PROPERTY(bool printing READ printing NOTIFY resultChanged)
  Q_PROPERTY(QString printText READ printText NOTIFY resultChanged)
  Q_PROPERTY(bool printEnabled READ printEnabled NOTIFY resultChanged)

  Q_PROPERTY(PinConfirmDialogState *pinDialog READ pinDialog CONSTANT)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
  // A ticket's print claim whose outcome is unknown: the ticket may have spent its one print, so
  // nothing prints; said under the button, asked about before the next claim.
  Q_PROPERTY(MoneyRequestState *printMoney READ printMoney CONSTANT)

public:
  explicit CollectPaymentScreenState(QObject *parent = nullptr);

  bool hasMerchants() const { return !m_merchants.isEmpty(); }
  QString selectedMerchantId() const { return m_selectedId.value_or(QString()); }

  QString payerName() const { return m_payerName; }
  QString payerPhone() const { return m_payerPhone; }
  QString accountRef() const { return m_accountRef; }
  QString amount() const { return m_amount; }
  QString notes() const { return m_notes; }
  QString currency() const { return m_currency; }
  void setPayerName(const QString &v);
  void setPayerPhone(const QString &v);
  // Any edit clears a verified name.
  void setAccountRef(const QString &v);
  void setAmount(const QString &v);
  void setNotes(const QString &v);
  void setCurrency(const QString &v);

  bool accountShown() const;
  QString accountLabel() const;
  bool verifyShown() const;
  bool verifyEnabled() const;
  bool lookupRunning() const { return m_lookupRunning; }
  QString verifiedLine() const;

  QString previewCommission() const;
  QString previewTotal() const;

  QString formError() const { return m_formError; }
  bool submitting() const { return m_submitting; }

  CollectedPaymentCard result() const;
  bool hasResult() const { return m_result.has_value(); }
  bool printing() const { return m_printing; }
  QString printText() const;
  bool printEnabled() const;

  PinConfirmDialogState *pinDialog() { return &m_pin; }
  MoneyRequestState *money() { return &m_money; }
  MoneyRequestState *printMoney() { return &m_printMoney; }

  // Fetched when the page opens; nothing reloads it.
  Q_INVOKABLE void load() override;
  // The picker's entries ({value, label}) for what is typed; every merchant for an empty text.
  Q_INVOKABLE QVariantList merchantEntries(const QString &typed) const;
  // A choice of the picker; an empty id clears the choice. Either way the account starts afresh.
  Q_INVOKABLE void selectMerchant(const QString &id);
  // "Verify": the account holder's name for the chosen merchant.
  Q_INVOKABLE void lookupAccount();
  // "Collect Payment": the checks, then the PIN dialog for staff.
  Q_INVOKABLE void collect();
  // "Print Receipt"; `page` is the page item the printer sheet opens over.
  Q_INVOKABLE void printReceipt(QObject *page);
  // "Collect Another Payment": keeps the merchant and the currency.
  Q_INVOKABLE void startAnother();

  // The entry label: the name, and " — " and the formatted Pay ID when it has one.
  static QString entryLabel(const Merchant &m);
  static QString entryPayId(const Merchant &m);
  // The preview's commission: amount × rate rounded to a whole number, halves away from zero, / 100.
  static double commissionOf(double amount, double rate);
  static CollectedPaymentCard resultOf(const MerchantPayment &p, const QString &merchantName);

Q_SIGNALS:
  void merchantsChanged();
  void formChanged();
  void resultChanged();
  // The form stopped with an error: the page brings it into view and, for a check, the keyboard
  // to its field ("merchant", "amount", "account"; empty for the server's answer).
  void stopped(const QString &field);

private:
  void stop(const QString &message, const QString &field);
  const Merchant *selectedMerchant() const;
  const Merchant *previewMerchant() const;
  std::optional<double> parsedAmount() const;
  QString resultMerchantName() const;
  void setFormError(const QString &e);

  QCoro::Task<> loadMerchants();
  QCoro::Task<> runLookup(QString merchantId, QString accountRef);
  QCoro::Task<> collectWithoutPin();
  QCoro::Task<> doCollect(std::optional<QString> pin);
  QCoro::Task<> runPrint(QObject *page);

  QList<Merchant> m_merchants;  // the active ones, in the server's order
  std::optional<QString> m_selectedId;
  QString m_payerName, m_payerPhone, m_accountRef, m_amount, m_notes;
  QString m_currency = QStringLiteral("SSP");
  bool m_submitting = false;
  bool m_printing = false;
  bool m_printed = false;
  bool m_lookupRunning = false;
  std::optional<QString> m_verifiedName;
  QString m_formError;
  std::optional<MerchantPayment> m_result;
  // the merchant chosen when the payment was collected, named when the reply's merchant is none of the list
  QString m_collectedForName;
  // counts results: a claim or print of an earlier payment never marks a later one printed
  quint64 m_resultNumber = 0;
  PinConfirmDialogState m_pin;
  MoneyRequestState m_money;
  MoneyRequestState m_printMoney;
};
