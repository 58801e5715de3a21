#pragma once

#include "core/screen/money_request_state.h"
#include "core/screen/result_refresh.h"
#include "core/screen/viewer_screen_state.h"
#include "core/widgets/pin_confirm_dialog_state.h"
#include "features/transactions/transfer_card.h"

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// Declared, not included: the QML type registrations include this header and need not recompile when the record changes.
struct Transaction;

// "/transactions/:id": one transfer and its life cycle. The origin branch marks it sent, the
// destination verifies and releases it, either side cancels within the rules below, and the
// receipt prints for the sides that may hold it. The server has the last word: every change
// reloads the transfer, so the buttons follow the status it reports.
class TransactionDetailScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString transactionId READ transactionId WRITE setTransactionId NOTIFY transactionIdChanged)
  Q_PROPERTY(QString title READ title NOTIFY viewChanged)
  // a transfer and a signed-in user: the card and the buttons are shown
  Q_PROPERTY(bool showBody READ showBody NOTIFY viewChanged)
  Q_PROPERTY(TransferCard card READ card NOTIFY viewChanged)
  Q_PROPERTY(bool canSend READ canSend NOTIFY viewChanged)
  Q_PROPERTY(bool canVerify READ canVerify NOTIFY viewChanged)
  Q_PROPERTY(bool canCancel READ canCancel NOTIFY viewChanged)
  Q_PROPERTY(bool canPrint READ canPrint NOTIFY viewChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)
  Q_PROPERTY(PinConfirmDialogState *pinDialog READ pinDialog CONSTANT)
  // Each action keeps its own memory of an unknown outcome: only a retry of that action is asked.
  Q_PROPERTY(MoneyRequestState *sendMoney READ sendMoney CONSTANT)
  Q_PROPERTY(MoneyRequestState *verifyMoney READ verifyMoney CONSTANT)
  Q_PROPERTY(MoneyRequestState *cancelMoney READ cancelMoney CONSTANT)
  // The one whose warning the page shows: the first with an unknown outcome, in the buttons' order.
  Q_PROPERTY(MoneyRequestState *shownMoney READ shownMoney NOTIFY shownMoneyChanged)
  // The transfer's reload after an unknown outcome.
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)
public:
  // What the rules read of the signed-in user.
  struct Viewer {
    bool admin = false;               // the organization's administrator (not the platform's)
    std::optional<QString> branchId;  // none for users without a branch
  };
  enum class Change { send, verify };

  explicit TransactionDetailScreenState(QObject *parent = nullptr);
  ~TransactionDetailScreenState() override;

  QString transactionId() const { return m_id; }
  void setTransactionId(const QString &id);
  QString title() const;
  bool showBody();
  TransferCard card() const;
  bool canSend() { return allows(canSendBy); }
  bool canVerify() { return allows(canVerifyBy); }
  bool canCancel() { return allows(canCancelBy); }
  bool canPrint() { return allows(canPrintBy); }
  bool busy() const { return m_busy; }
  bool printing() const { return m_printing; }
  PinConfirmDialogState *pinDialog() { return &m_pin; }
  MoneyRequestState *sendMoney() { return &m_sendMoney; }
  MoneyRequestState *verifyMoney() { return &m_verifyMoney; }
  MoneyRequestState *cancelMoney() { return &m_cancelMoney; }
  MoneyRequestState *shownMoney();
  ResultRefresh *refresh() { return &m_refresh; }
  const std::optional<Transaction> &transfer() const;

  // On opening and pull-to-refresh.
  Q_INVOKABLE void load() override;
  // Branch staff confirm with their PIN; everybody else is asked confirmationAsked(...) and
  // answers through confirmed(). Ignored while a change runs or when the rule forbids it.
  Q_INVOKABLE void markSent() { ask(Change::send); }
  Q_INVOKABLE void verify() { ask(Change::verify); }
  // The plain question's "Confirm": change is "send" or "verify".
  Q_INVOKABLE void confirmed(const QString &change);
  // The reason dialog's answer: null or undefined ("Back", dismissed) sends nothing; a text,
  // trimmed, goes out as the reason, left out when empty. Never asks for a PIN.
  Q_INVOKABLE void cancelTransfer(const QVariant &reason);
  // Prints on the saved or a chosen printer; `page` is the page item the printer sheet opens
  // over. Ignored while a print runs, when the rule forbids it or while the transfer is not shown
  // (a reload's spinner, the error) (also for Ctrl+Shift+P).
  Q_INVOKABLE void printReceipt(QObject *page);
  // Back: the page beneath, or the transfer list when there is none.
  Q_INVOKABLE void back();

  static bool canSendBy(const Transaction &t, const Viewer &v);
  static bool canVerifyBy(const Transaction &t, const Viewer &v);
  static bool canCancelBy(const Transaction &t, const Viewer &v);
  static bool canPrintBy(const Transaction &t, const Viewer &v);
  static std::optional<Viewer> viewerOf(const std::optional<AppUser> &user);
  // The card's texts: txId, status, amount, commission, and the sections sender, recipient, info,
  // processing and notes.
  static TransferCard cardOf(const Transaction &t);

Q_SIGNALS:
  void transactionIdChanged();
  void busyChanged();
  void printingChanged();
  // Ask the plain question; answer with confirmed(change) on "Confirm" only.
  void confirmationAsked(const QString &change, const QString &title, const QString &message);
  // After a change: the page jumps to its top without animation.
  void scrollToTopRequested();
  void shownMoneyChanged();

private:
  bool allows(bool (*rule)(const Transaction &, const Viewer &));
  void ask(Change change);
  QCoro::Task<> reload();
  // In the background: true when the transfer came in.
  QCoro::Task<bool> silentReload();
  void keep(Transaction t);
  // After an outcome of `money`: done, every warning goes (the transfer has moved on); unknown,
  // the status it started from is noted, and its warning goes once the transfer shows another.
  void noteOutcome(MoneyRequestState &money, bool done, bool unknown, const QString &from);
  // The change itself; its refusal or unknown outcome passes on to the caller (the PIN dialog).
  QCoro::Task<> apply(Change change, std::optional<QString> pin);
  MoneyRequestState &moneyOf(Change change) { return change == Change::send ? m_sendMoney : m_verifyMoney; }
  // After a change that reached the server: the transfer reloads, with the spinner once done, in
  // the background after an unknown outcome (the transfer and the warning stay, whatever it meets).
  QCoro::Task<> afterChange(bool done, bool unknown);
  QCoro::Task<> applyConfirmed(Change change);
  QCoro::Task<> cancelWith(QString reason);
  QCoro::Task<> print(QPointer<QObject> page);
  void setBusy(bool b);
  void setPrinting(bool p);
  void showSnack(const QString &text);

  QString m_id;
  // held through a pointer, as the record is only declared here; never null
  const std::unique_ptr<std::optional<Transaction>> m_transfer;
  bool m_busy = false;
  bool m_printing = false;
  PinConfirmDialogState m_pin;
  MoneyRequestState m_sendMoney;
  MoneyRequestState m_verifyMoney;
  MoneyRequestState m_cancelMoney;
  ResultRefresh m_refresh;
  // per action with an unknown outcome, the status the transfer had when it was sent
  QHash<MoneyRequestState *, QString> m_unknownFrom;
};
