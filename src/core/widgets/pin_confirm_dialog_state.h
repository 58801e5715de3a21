#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>

// The transaction-PIN dialog. It does not check the PIN: it hands the 4 typed digits to the
// caller's confirm action, closes when that action completes, and stays open with the message
// of an ApiException (field emptied) so the user can try again. Any other failure, an unknown
// outcome (UnknownOutcome) among them, closes it. The PIN is dropped whenever it closes.
//
// How a screen uses it: the screen's state owns one (a child, exposed as a CONSTANT property) and
// opens it from an invokable with the action bound to one of its own coroutine members:
//
//   Q_PROPERTY(PinConfirmDialogState *pinDialog READ pinDialog CONSTANT)
//   Q_INVOKABLE void markSent(QString id) {
//     m_pin.open(QStringLiteral("Mark as Sent"), QStringLiteral("Enter your PIN to confirm."),
//                [this, id](QString pin) { return sendMarked(id, pin); });  // a plain lambda, not a coroutine
//   }
//   QCoro::Task<> sendMarked(QString id, QString pin);  // raises its MoneyOutcome: ApiException on refusal
//
// and its page holds `PinConfirmDialog { pinState: screenState.pinDialog }`, which shows itself
// while `isOpen`. `showPinConfirmDialog` is the same as a task that completes when it closes.
class PinConfirmDialogState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
  Q_PROPERTY(QString title READ title NOTIFY textsChanged)
  Q_PROPERTY(QString message READ message NOTIFY textsChanged)
  Q_PROPERTY(QString detail READ detail NOTIFY textsChanged)
  Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY pinChanged)
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
  using ConfirmAction = std::function<QCoro::Task<>(QString pin)>;

  explicit PinConfirmDialogState(QObject *parent = nullptr) : QObject(parent) {}

  bool isOpen() const { return m_open; }
  QString title() const { return m_title; }
  QString message() const { return m_message; }
  // A line under the message in a place of its own (a shop's Pay ID), "" for none.
  QString detail() const { return m_detail; }
  QString pin() const { return m_pin; }
  QString error() const { return m_error; }
  bool busy() const { return m_busy; }

  // Opens afresh: empty field, no error, not busy.
  void open(const QString &title, const QString &message, ConfirmAction action, const QString &detail = {});

  // Keeps digits only, at most 4; anything else leaves the field as it was. Ignored while busy.
  void setPin(const QString &pin);
  // Enter or "Confirm". With the server's refusal shown and nothing typed since, it does nothing.
  Q_INVOKABLE void submit();
  // "Cancel" or Escape; nothing while busy.
  Q_INVOKABLE void cancel();

Q_SIGNALS:
  void isOpenChanged();
  void textsChanged();
  void pinChanged();
  void errorChanged();
  void busyChanged();
  void closed();

private:
  QCoro::Task<> confirm(ConfirmAction action, QString pin, int session);
  void close();
  void setError(const QString &e);
  void setBusy(bool b);
  void setPinText(const QString &p);

  bool m_open = false;
  QString m_title;
  QString m_message;
  QString m_detail;
  QString m_pin;
  QString m_error;
  bool m_busy = false;
  // the error is the server's answer and nothing was typed since
  bool m_answerShown = false;
  ConfirmAction m_action;
  // each opening is a session; an older session's late answer changes nothing
  int m_session = 0;
};

// Opens the dialog and completes, with nothing, when it closes (by "Cancel" or after success).
QCoro::Task<> showPinConfirmDialog(PinConfirmDialogState &dialog, QString message, PinConfirmDialogState::ConfirmAction action,
                                   QString title, QString detail = {});
