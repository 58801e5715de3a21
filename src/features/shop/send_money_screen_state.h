#pragma once

#include "core/auth/secure_storage_service.h"
#include "core/screen/keyed_list_model.h"
#include "core/screen/money_request_state.h"
#include "core/screen/result_refresh.h"
#include "core/screen/screen_state.h"
#include "core/widgets/pin_confirm_dialog_state.h"
#include "models/my_shop.h"
#include "models/peer_company.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The found shop as its card shows it.
struct PeerLines {
  Q_GADGET
  QML_VALUE_TYPE(peerLines)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString payIdText MEMBER payIdText)
  Q_PROPERTY(bool verified MEMBER verified)
  Q_PROPERTY(QString agenciesLine MEMBER agenciesLine)  // empty: no shared agency
public:
  QString name;
  QString payIdText;
  bool verified = false;
  QString agenciesLine;
  bool operator==(const PeerLines &) const = default;
};

// The summary asked to confirm before the PIN.
struct SendSummary {
  Q_GADGET
  QML_VALUE_TYPE(sendSummary)
  Q_PROPERTY(QString sendLine MEMBER sendLine)
  Q_PROPERTY(QString viaLine MEMBER viaLine)
  Q_PROPERTY(QString feeLine MEMBER feeLine)
  Q_PROPERTY(QString totalLine MEMBER totalLine)
  Q_PROPERTY(bool verified MEMBER verified)
public:
  QString sendLine;
  QString viaLine;
  QString feeLine;
  QString totalLine;
  bool verified = false;
  bool operator==(const SendSummary &) const = default;
};

// The receipt's lines of a transfer sent.
struct SentLines {
  Q_GADGET
  QML_VALUE_TYPE(sentLines)
  Q_PROPERTY(QString sentLine MEMBER sentLine)
  Q_PROPERTY(QString feeLine MEMBER feeLine)
  Q_PROPERTY(QString refLine MEMBER refLine)
public:
  QString sentLine;
  QString feeLine;
  QString refLine;
  bool operator==(const SentLines &) const = default;
};

// A shop sends money to another shop: find it by Pay ID (or a recent recipient), pick the
// agency both are linked to, confirm the summary with its fee, then the PIN; the receipt follows.
class SendMoneyScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString payIdText READ payIdText WRITE setPayIdText NOTIFY formChanged)
  Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY formChanged)
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY formChanged)
  Q_PROPERTY(QString agencyId READ agencyId WRITE setAgencyId NOTIFY formChanged)
  Q_PROPERTY(bool searching READ searching NOTIFY formChanged)
  Q_PROPERTY(QString searchError READ searchError NOTIFY formChanged)
  Q_PROPERTY(bool hasRecipient READ hasRecipient NOTIFY formChanged)
  Q_PROPERTY(PeerLines recipient READ recipient NOTIFY formChanged)
  // The recipient's shared agencies ({id, name}) when there is a choice to make, else empty.
  Q_PROPERTY(QVariantList agencyChoices READ agencyChoices NOTIFY choicesChanged)
  // "Available balance: …" of the chosen agency's link; "Available balance:" alone while the shop's
  // links have not come in and are being fetched or could not be; empty when there is nothing to show.
  Q_PROPERTY(QString balanceLine READ balanceLine NOTIFY formChanged)
  Q_PROPERTY(bool sending READ sending NOTIFY formChanged)
  Q_PROPERTY(QString sendError READ sendError NOTIFY formChanged)
  Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY formChanged)
  // The summary to confirm; asked through summaryToConfirm.
  Q_PROPERTY(SendSummary summary READ summary NOTIFY formChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY formChanged)
  Q_PROPERTY(SentLines result READ result NOTIFY formChanged)
  // The recent recipients ({payId, name}), newest first.
  Q_PROPERTY(KeyedListModel *recents READ recentsModel CONSTANT)
  Q_PROPERTY(PinConfirmDialogState *pinDialog READ pinDialog CONSTANT)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
  // The balance's reload after an unknown outcome.
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)

public:
  static constexpr int kMaxRecents = 8;

  explicit SendMoneyScreenState(QObject *parent = nullptr);

  QString payIdText() const { return m_payId; }
  void setPayIdText(const QString &t);
  QString amountText() const { return m_amount; }
  void setAmountText(const QString &t);
  QString currency() const { return m_currency; }
  // A cleared choice counts as SSP.
  void setCurrency(const QString &c);
  QString agencyId() const { return m_agencyId.value_or(QString()); }
  void setAgencyId(const QString &id);
  bool searching() const { return m_searching; }
  QString searchError() const { return m_searchError; }
  bool hasRecipient() const { return m_recipient.has_value(); }
  PeerLines recipient() const;
  QVariantList agencyChoices() const;
  QString balanceLine() const;
  bool sending() const { return m_sending; }
  QString sendError() const { return m_sendError; }
  bool sendEnabled() const { return !m_sending && m_recipient && m_agencyId; }
  SendSummary summary() const { return m_summary; }
  bool hasResult() const { return m_result.has_value(); }
  SentLines result() const;
  KeyedListModel *recentsModel() { return &m_recentsModel; }
  PinConfirmDialogState *pinDialog() { return &m_pin; }
  MoneyRequestState *money() { return &m_money; }
  ResultRefresh *refresh() { return &m_refresh; }

  // The recent recipients, then the shop's links; neither shows a failure.
  Q_INVOKABLE void load() override;
  Q_INVOKABLE void search();
  Q_INVOKABLE void searchRecent(const QString &payId);
  // "Send": the checks, then summaryToConfirm.
  Q_INVOKABLE void send();
  // The answer to the summary: yes opens the PIN dialog.
  Q_INVOKABLE void answerConfirm(bool yes);
  Q_INVOKABLE void sendAnother();

  // 2% of the amount, rounded to the cent with halves away from zero.
  static double feeOf(double amount);
  // The recipient at the front, an older entry of the same Pay ID dropped, at most eight.
  static QList<SecureStorageService::Recipient> remembered(const QList<SecureStorageService::Recipient> &list, const QString &payId,
                                                           const QString &name);

Q_SIGNALS:
  // the agency drop-down's choices, only when they change (not with every key typed)
  void choicesChanged();
  void formChanged();
  void recentsChanged();
  // Shows the confirmation dialog; its answer comes back through answerConfirm.
  void summaryToConfirm();

private:
  QCoro::Task<> loadRecents();
  QCoro::Task<> loadLinks();
  // true when the shop's answer came in
  QCoro::Task<bool> fetchLinks();
  QCoro::Task<> runSearch(QString payId);
  void askToConfirm(double amount);
  QCoro::Task<> doSend(QString agencyId, PeerCompany recipient, QString pin, double amount, QString currency);
  std::optional<QString> userId();
  void clearRecipient();

  QString m_payId;
  QString m_amount;
  QString m_currency = QStringLiteral("SSP");
  std::optional<QString> m_agencyId;
  bool m_searching = false;
  QString m_searchError;
  std::optional<PeerCompany> m_recipient;
  QString m_foundFor;  // the trimmed Pay ID the recipient was found for
  bool m_sending = false;
  QString m_sendError;
  std::optional<SendMoneyResult> m_result;
  QList<SecureStorageService::Recipient> m_recents;
  QList<MerchantOrgLink> m_links;
  bool m_linksKnown = false;  // an answer of the shop's links has been kept
  SendSummary m_summary;
  double m_confirmAmount = 0;
  QString m_confirmCurrency;
  quint64 m_searchTicket = 0;
  PinConfirmDialogState m_pin;
  MoneyRequestState m_money;
  ResultRefresh m_refresh;
  KeyedListModel m_recentsModel{this};
  void showRecents();
};
