#pragma once

#include "core/screen/screen_state.h"
#include "core/utils/countdown.h"

#include <QColor>
#include <QString>

// A signed-out user sets a new password with an e-mailed code: e-mail, reset and done steps.
// Talks to the repository directly and never signs anybody in.
class ForgotPasswordScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString door READ door WRITE setDoor NOTIFY doorChanged)
  Q_PROPERTY(QColor accent READ accent NOTIFY doorChanged)
  // "email", "reset" or "done"
  Q_PROPERTY(QString step READ step NOTIFY stepChanged)
  Q_PROPERTY(QString email MEMBER m_email NOTIFY inputsChanged)
  Q_PROPERTY(QString code MEMBER m_code NOTIFY inputsChanged)
  Q_PROPERTY(QString newPassword MEMBER m_newPassword NOTIFY inputsChanged)
  Q_PROPERTY(QString confirmPassword MEMBER m_confirmPassword NOTIFY inputsChanged)
  Q_PROPERTY(bool passwordsHidden MEMBER m_passwordsHidden NOTIFY hiddenChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(QString note READ note NOTIFY noteChanged)
  Q_PROPERTY(int cooldown READ cooldown NOTIFY cooldownChanged)
  Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY cooldownChanged)
  Q_PROPERTY(bool resendEnabled READ resendEnabled NOTIFY resendEnabledChanged)
  Q_PROPERTY(QString resetIntro READ resetIntro NOTIFY inputsChanged)
public:
  enum class Step { email, reset, done };

  explicit ForgotPasswordScreenState(QObject *parent = nullptr);

  QString door() const { return m_door; }
  void setDoor(const QString &door);
  QColor accent() const;
  // What the server is told: "shop" for the shop door, "business" for any other.
  QString context() const;
  QString step() const;
  Step stepValue() const { return m_step; }
  bool busy() const { return m_busy; }
  QString note() const { return m_note; }
  int cooldown() const { return m_cooldown.seconds(); }
  QString resendLabel() const;
  bool resendEnabled() const { return cooldown() == 0 && !m_busy; }
  QString resetIntro() const;

  Q_INVOKABLE void requestCode(bool isResend = false);
  Q_INVOKABLE void submitReset();
  Q_INVOKABLE void useDifferentEmail();
  // "Back to Sign In": the door's sign-in page, with no history beneath it.
  Q_INVOKABLE void backToSignIn();

Q_SIGNALS:
  void doorChanged();
  void stepChanged();
  void inputsChanged();
  void hiddenChanged();
  void busyChanged();
  void noteChanged();
  void cooldownChanged();
  void resendEnabledChanged();

private:
  QCoro::Task<> requestTask(QString email, bool isResend);
  QCoro::Task<> resetTask(QString email, QString code, QString password);
  void setStep(Step s);
  void setBusy(bool v);
  void clearBusy() { setBusy(false); }
  void setNote(const QString &n);

  QString m_door = QStringLiteral("business");
  Step m_step = Step::email;
  QString m_email, m_code, m_newPassword, m_confirmPassword;
  bool m_passwordsHidden = true;
  bool m_busy = false;
  QString m_note;
  Countdown m_cooldown;
};
