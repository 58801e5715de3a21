#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/money_request_state.h"
#include "core/screen/result_refresh.h"
#include "core/screen/screen_state.h"
#include "core/widgets/pin_confirm_dialog_state.h"
#include "features/transactions/transfer_card.h"
#include "models/merchant.h"
#include "models/merchant_withdrawal.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// What the result view shows of a payout, every text ready.
struct RedeemResult {
  Q_GADGET
  QML_VALUE_TYPE(redeemResult)
  Q_PROPERTY(QString toLine MEMBER toLine)
  Q_PROPERTY(QString amountText MEMBER amountText)
  Q_PROPERTY(QList<InfoRow> rows MEMBER rows)
  Q_PROPERTY(QString invoiceLine MEMBER invoiceLine)
  Q_PROPERTY(bool invoiceWarning MEMBER invoiceWarning)
public:
  QString toLine;
  QString amountText;
  QList<InfoRow> rows;
  QString invoiceLine;
  bool invoiceWarning = false;
  bool operator==(const RedeemResult &) const = default;
};

// Branch staff pay out a shop's withdrawal code: find the shop, see what it has pending,
// type the code the shop tells, confirm with the PIN; then the payout and its receipt.
// The server finds the request by its code alone: the chosen shop only opens the form.
class RedeemWithdrawalScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY formChanged)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY formChanged)
  Q_PROPERTY(QString selectedMerchantId READ selectedMerchantId NOTIFY formChanged)
  Q_PROPERTY(bool merchantSelected READ merchantSelected NOTIFY formChanged)
  // The matches under the search: shown while the trimmed search is not empty and nobody is chosen.
  Q_PROPERTY(bool matchesShown READ matchesShown NOTIFY formChanged)
  // The matches of the search ({merchantId, name, payIdText}), in list order.
  Q_PROPERTY(KeyedListModel *matches READ matchesModel CONSTANT)
  // The pending requests of the chosen shop ({key, dateText, amountText}), in reply order.
  Q_PROPERTY(KeyedListModel *pendingRows READ pendingModel CONSTANT)
  // "No businesses match "…"" when there are none to show.
  Q_PROPERTY(QString noMatchLine READ noMatchLine NOTIFY formChanged)
  Q_PROPERTY(bool loadingRequests READ loadingRequests NOTIFY formChanged)
  Q_PROPERTY(QString codeHint READ codeHint NOTIFY formChanged)
  Q_PROPERTY(bool redeeming READ redeeming NOTIFY formChanged)
  Q_PROPERTY(bool redeemEnabled READ redeemEnabled NOTIFY formChanged)

  Q_PROPERTY(RedeemResult result READ result NOTIFY resultChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
  Q_PROPERTY(bool printing READ printing NOTIFY resultChanged)

  Q_PROPERTY(PinConfirmDialogState *pinDialog READ pinDialog CONSTANT)
  // the branch the payout is paid from, for "Paying out from …"
  Q_PROPERTY(QString payingFrom READ payingFrom CONSTANT)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
  // The chosen business's pending list has answered (empty or not); until then an empty list says nothing.
  Q_PROPERTY(bool pendingKnown READ pendingKnown NOTIFY formChanged)
  // Why the chosen business's pending list could not be shown, while it has not answered.
  Q_PROPERTY(QString pendingError READ pendingError NOTIFY formChanged)
  // The pending list's reload after a payout's unknown outcome.
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)

public:
  explicit RedeemWithdrawalScreenState(QObject *parent = nullptr);

  QString search() const { return m_search; }
  // A typed edit: drops the chosen shop and its pending list.
  void setSearch(const QString &text);
  QString code() const { return m_code; }
  void setCode(const QString &text);
  QString selectedMerchantId() const { return m_selectedId.value_or(QString()); }
  bool merchantSelected() const { return m_selectedId.has_value(); }
  bool matchesShown() const;
  QString noMatchLine() const;
  bool loadingRequests() const { return m_loadingRequests; }
  bool pendingKnown() const { return m_pendingKnown; }
  QString pendingError() const { return m_pendingError; }
  QString codeHint() const;
  bool redeeming() const { return m_redeeming; }
  bool redeemEnabled() const { return !m_redeeming && m_selectedId.has_value(); }

  RedeemResult result() const;
  bool hasResult() const { return m_result.has_value(); }
  bool printing() const { return m_printing; }

  PinConfirmDialogState *pinDialog() { return &m_pin; }
  QString payingFrom();
  MoneyRequestState *money() { return &m_money; }
  ResultRefresh *refresh() { return &m_refresh; }

  // Fetched when the page opens; a refusal leaves the list empty without a word.
  Q_INVOKABLE void load() override;
  QVariantList matches() const;
  QVariantList pendingRows() const;
  KeyedListModel *matchesModel() { return &m_matchesModel; }
  KeyedListModel *pendingModel() { return &m_pendingModel; }
  Q_INVOKABLE void selectMerchant(const QString &id);
  // "Redeem": the checks, then the PIN dialog for staff.
  Q_INVOKABLE void redeem();
  // "Print Receipt"; `page` is the page item the printer sheet opens over.
  Q_INVOKABLE void printReceipt(QObject *page);
  // "Redeem Another": back to an empty form; the merchant list is kept.
  Q_INVOKABLE void redeemAnother();

  // The result view; `now` stands in for a payout that carries no date at all.
  static RedeemResult resultOf(const MerchantWithdrawal &w, const QDateTime &now);
  // The line about the e-mailed invoice and whether it reads as a warning.
  static QString invoiceLineOf(const MerchantWithdrawal &w);

Q_SIGNALS:
  void formChanged();
  // The pending list was replaced or emptied.
  void pendingChanged();
  void resultChanged();

private:
  void clearChoice();
  QCoro::Task<> loadMerchants();
  QCoro::Task<> loadPending(QString merchantId, quint64 ticket);
  // true when the answer came in, or is no longer wanted (the shop is no longer chosen)
  QCoro::Task<bool> fetchPending(QString merchantId, quint64 ticket);
  QCoro::Task<bool> reloadPending();
  QCoro::Task<> redeemWithoutPin(QString code);
  QCoro::Task<> doRedeem(QString code, std::optional<QString> pin);
  QCoro::Task<> runPrint(QObject *page);

  QList<Merchant> m_merchants;  // all of them, active or not, in the server's order
  QString m_search;
  QString m_code;
  std::optional<QString> m_selectedId;
  QList<WithdrawalRequest> m_pending;
  bool m_loadingRequests = false;
  bool m_pendingKnown = false;
  QString m_pendingError;
  quint64 m_pendingTicket = 0;
  bool m_redeeming = false;
  bool m_printing = false;
  std::optional<MerchantWithdrawal> m_result;
  QDateTime m_resultAt;  // when the payout came back
  PinConfirmDialogState m_pin;
  MoneyRequestState m_money;
  ResultRefresh m_refresh{this, [this] { return reloadPending(); }};
  KeyedListModel m_matchesModel{this, QStringLiteral("merchantId")};
  KeyedListModel m_pendingModel{this, QStringLiteral("key")};
};
