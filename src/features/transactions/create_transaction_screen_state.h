#pragma once

#include "core/screen/money_request_state.h"
#include "core/screen/screen_state.h"
#include "models/branch.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A line of the fee summary under the amount: a refusal of the commission shows as an error, the
// included commission in grey.
struct FeeSummaryLine {
  Q_GADGET
  QML_VALUE_TYPE(feeSummaryLine)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(bool error MEMBER error)
  Q_PROPERTY(bool grey MEMBER grey)
public:
  QString text;
  bool error = false;
  bool grey = false;
  bool operator==(const FeeSummaryLine &) const = default;
};

// "/transactions/new": a transfer to another active branch of the organization. The commission is
// charged on top of the amount or taken out of it; the destination pays out the submitted amount.
// On success the page gives way to the new transfer's page.
class CreateTransactionScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString senderName MEMBER m_senderName NOTIFY formChanged)
  Q_PROPERTY(QString senderPhone MEMBER m_senderPhone NOTIFY formChanged)
  Q_PROPERTY(QString recipientName MEMBER m_recipientName NOTIFY formChanged)
  Q_PROPERTY(QString recipientPhone MEMBER m_recipientPhone NOTIFY formChanged)
  // What the two name fields take: more than any person's full name needs.
  Q_PROPERTY(int nameMaxLength READ nameMaxLength CONSTANT)
  Q_PROPERTY(QString notes MEMBER m_notes NOTIFY formChanged)
  // Written through editAmount and editCommission, which apply the fields' rules.
  Q_PROPERTY(QString amountText READ amountText NOTIFY amountsChanged)
  Q_PROPERTY(QString commissionText READ commissionText NOTIFY amountsChanged)
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY amountsChanged)
  Q_PROPERTY(bool commissionIncluded READ commissionIncluded WRITE setCommissionIncluded NOTIFY amountsChanged)
  // empty while the amount is not above 0
  Q_PROPERTY(QList<FeeSummaryLine> summaryLines READ summaryLines NOTIFY amountsChanged)
  // {value: id, label} for the searchable destination field
  Q_PROPERTY(QVariantList destinations READ destinations NOTIFY branchesChanged)
  Q_PROPERTY(bool branchesLoading READ branchesLoading NOTIFY branchesChanged)
  // null while none is chosen
  Q_PROPERTY(QVariant destinationId READ destinationId WRITE setDestinationId NOTIFY formChanged)
  Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
public:
  static constexpr int maxNameLength = 200;
  int nameMaxLength() const { return maxNameLength; }
  explicit CreateTransactionScreenState(QObject *parent = nullptr);

  QString amountText() const { return m_amount; }
  QString commissionText() const { return m_commission; }
  QString currency() const { return m_currency; }
  void setCurrency(const QString &c);
  bool commissionIncluded() const { return m_included; }
  void setCommissionIncluded(bool included);
  QList<FeeSummaryLine> summaryLines() const;
  QVariantList destinations() const;
  bool branchesLoading() const { return m_branchesLoading; }
  QVariant destinationId() const;
  void setDestinationId(const QVariant &id);
  bool submitting() const { return m_submitting; }
  MoneyRequestState *money() { return &m_money; }

  // The amount typed (commas dropped), the rate, the commission and what is sent as the amount;
  // 0 for a text that does not read as a number. Nothing is rounded.
  double typed() const;
  double rate() const;
  double fee() const;
  double submitAmount() const;
  // Why the commission typed cannot go with the transfer (a number the client cannot hold as
  // written, or 100 % or more taken out of the amount); none when it can.
  std::optional<QString> commissionRefusal() const;

  // The amount field after an edit: what it shows now and where the caret is ({text, caret}).
  Q_INVOKABLE QVariantMap editAmount(const QString &text, int caret);
  // The caret moved without an edit.
  Q_INVOKABLE void moveAmountCaret(int caret) { m_amountCaret = caret; }
  Q_INVOKABLE QVariantMap editCommission(const QString &text, int caret);

  // On opening: the destinations.
  Q_INVOKABLE void open() override;
  Q_INVOKABLE void submit();
  // Back: the page beneath, or the dashboard when there is none.
  Q_INVOKABLE void back();

  // Active branches other than the user's own, in the server's order.
  static QList<Branch> destinationsFor(const QList<Branch> &branches, const std::optional<QString> &ownBranchId);
  static QString labelOf(const Branch &b);

Q_SIGNALS:
  void formChanged();
  void amountsChanged();
  void branchesChanged();
  void submittingChanged();
  // A check or the server stopped the form: the page brings the error into view and, for a
  // check, the keyboard to its field ("senderName", "recipientName", "destination", "amount";
  // empty for the server's refusal).
  void stopped(const QString &field);

private:
  void stop(const QString &message, const QString &field);
  QCoro::Task<> loadBranches();
  QCoro::Task<> send();
  void setSubmitting(bool s);

  QString m_senderName;
  QString m_senderPhone;
  QString m_recipientName;
  QString m_recipientPhone;
  QString m_amount;
  int m_amountCaret = 0;
  QString m_commission = QStringLiteral("5");
  QString m_notes;
  QString m_currency = QStringLiteral("SSP");
  std::optional<QString> m_destination;
  bool m_included = false;
  QList<Branch> m_branches;
  bool m_branchesLoading = true;
  bool m_submitting = false;
  // the transfer is made and its page on its way: a second press of the same form makes no other
  bool m_created = false;
  MoneyRequestState m_money;
};
