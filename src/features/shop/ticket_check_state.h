#pragma once

#include "core/screen/money_request_state.h"
#include "models/merchant_verify_result.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <optional>

class ScreenState;

// What the result card of a code check shows: the box's tone ("invalid" red, "used" amber,
// "valid" green), its title and lines, and whether "Confirm & Mark Used" is offered.
struct TicketCheckCard {
  Q_GADGET
  QML_VALUE_TYPE(ticketCheckCard)
  Q_PROPERTY(QString tone MEMBER tone)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QStringList lines MEMBER lines)
  // empty unless the ticket was used before
  Q_PROPERTY(QString usedLine MEMBER usedLine)
  Q_PROPERTY(bool canMarkUsed MEMBER canMarkUsed)
public:
  QString tone;
  QString title;
  QStringList lines;
  QString usedLine;
  bool canMarkUsed = false;
  bool operator==(const TicketCheckCard &) const = default;

  // `justRedeemed`: the result is the reply to the marking this page just made.
  static TicketCheckCard of(const MerchantVerifyResult &result, bool justRedeemed);
  // A valid ticket marked used before this page marked it.
  static bool alreadyUsed(const MerchantVerifyResult &result, bool justRedeemed);
};

// Checking a payment or ticket code and marking a ticket used, for a page that has a code box
// (the shop dashboard) or a scanner (the scan page). A newer check supersedes what is still
// running: only the answer to the last request shows.
class TicketCheckState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool verifying READ verifying NOTIFY changed)
  Q_PROPERTY(bool redeeming READ redeeming NOTIFY changed)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
  Q_PROPERTY(bool justRedeemed READ justRedeemed NOTIFY changed)
  // the result card; empty without a result
  Q_PROPERTY(TicketCheckCard card READ card NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
  // a check is running or has an outcome to show
  Q_PROPERTY(bool active READ active NOTIFY changed)
  // "Confirm & Mark Used" whose outcome is unknown: warned of, and asked before it goes again.
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
public:
  // `owner` gives the services; a check's answer after the owner closed is dropped.
  explicit TicketCheckState(ScreenState *owner);

  bool verifying() const { return m_verifying; }
  bool redeeming() const { return m_redeeming; }
  bool hasResult() const { return m_result.has_value(); }
  bool justRedeemed() const { return m_justRedeemed; }
  const std::optional<MerchantVerifyResult> &result() const { return m_result; }
  TicketCheckCard card() const;
  QString error() const { return m_error.value_or(QString()); }
  bool hasError() const { return m_error.has_value(); }
  bool active() const { return m_verifying || m_result || m_error; }
  MoneyRequestState *money() { return &m_money; }

  // Checks the code as given.
  void verify(const QString &code);
  // "Confirm & Mark Used": nothing without a result that has a reference code, or while marking.
  Q_INVOKABLE void redeem();
  // Drops the result, the just-redeemed flag and the error; a check still running goes on.
  void reset();
  // The code box now holds `code`: a check of another code, running or answered, is dropped, so
  // "Confirm & Mark Used" never marks a code the box no longer shows.
  void codeEdited(const QString &code);

Q_SIGNALS:
  void changed();

private:
  QCoro::Task<> runVerify(QString code, quint64 ticket);
  // The ticket as the server has it now tells what an unknown marking came to.
  void tellKeptOutcome();
  QCoro::Task<> runRedeem(QString referenceCode, quint64 ticket);

  ScreenState *m_owner;
  bool m_verifying = false;
  bool m_redeeming = false;
  std::optional<MerchantVerifyResult> m_result;
  bool m_justRedeemed = false;
  std::optional<QString> m_error;
  std::optional<QString> m_checked;  // the code of the last check
  quint64 m_ticket = 0;              // the last check or marking started
  MoneyRequestState m_money;
};
