#pragma once

#include "core/screen/screen_state.h"
#include "core/utils/countdown.h"
#include "features/auth/digit_input.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Registers a shop or an agency: e-mail, the e-mailed six-digit code, the details, done.
// Talks to the repository directly; registering never signs anybody in.
class SignUpScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString door READ door WRITE setDoor NOTIFY doorChanged)
  Q_PROPERTY(bool isShop READ isShop NOTIFY doorChanged)
  Q_PROPERTY(QColor accent READ accent NOTIFY doorChanged)
  Q_PROPERTY(QString title READ title NOTIFY doorChanged)
  Q_PROPERTY(QString detailsTitle READ detailsTitle NOTIFY doorChanged)
  Q_PROPERTY(QString logoLabel READ logoLabel NOTIFY doorChanged)
  Q_PROPERTY(QString nameLabel READ nameLabel NOTIFY doorChanged)
  Q_PROPERTY(QString doneTitle READ doneTitle NOTIFY doorChanged)
  Q_PROPERTY(QString doneLine READ doneLine NOTIFY doorChanged)
  Q_PROPERTY(QString loginButtonText READ loginButtonText NOTIFY doorChanged)
  // "email", "code", "details" or "done"; position 0, 1, 2 for the step indicator
  Q_PROPERTY(QString step READ step NOTIFY stepChanged)
  Q_PROPERTY(int position READ position NOTIFY stepChanged)

  Q_PROPERTY(QString email MEMBER m_email NOTIFY inputsChanged)
  Q_PROPERTY(QStringList codeDigits READ codeDigits NOTIFY codeChanged)
  Q_PROPERTY(QString name MEMBER m_name NOTIFY inputsChanged)
  Q_PROPERTY(QString fullName MEMBER m_fullName NOTIFY inputsChanged)
  Q_PROPERTY(QString phone MEMBER m_phone NOTIFY inputsChanged)
  Q_PROPERTY(QString password MEMBER m_password NOTIFY inputsChanged)
  Q_PROPERTY(QString confirmation MEMBER m_confirmation NOTIFY inputsChanged)
  Q_PROPERTY(bool passwordHidden MEMBER m_passwordHidden NOTIFY hiddenChanged)
  Q_PROPERTY(bool confirmationHidden MEMBER m_confirmationHidden NOTIFY hiddenChanged)
  Q_PROPERTY(QUrl logoUrl READ logoUrl NOTIFY logoChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(int cooldown READ cooldown NOTIFY cooldownChanged)
  Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY cooldownChanged)
  Q_PROPERTY(bool resendEnabled READ resendEnabled NOTIFY resendEnabledChanged)
  Q_PROPERTY(QString sentTo READ sentTo NOTIFY inputsChanged)

  Q_PROPERTY(QString registeredName READ registeredName NOTIFY resultChanged)
  Q_PROPERTY(QString registeredEmail READ registeredEmail NOTIFY resultChanged)
  Q_PROPERTY(bool showPayId READ showPayId NOTIFY resultChanged)
  Q_PROPERTY(QString payIdText READ payIdText NOTIFY resultChanged)
public:
  enum class Step { email, code, details, done };

  explicit SignUpScreenState(QObject *parent = nullptr);

  QString door() const { return m_door; }
  void setDoor(const QString &door);
  bool isShop() const;
  QColor accent() const;
  QString title() const;
  QString detailsTitle() const;
  QString logoLabel() const;
  QString nameLabel() const;
  QString doneTitle() const;
  QString doneLine() const;
  QString loginButtonText() const;
  QString step() const;
  Step stepValue() const { return m_step; }
  int position() const;

  QStringList codeDigits() const { return m_boxes.digits(); }
  QString code() const { return m_boxes.code(); }
  QUrl logoUrl() const;
  std::optional<QString> logoPath() const { return m_logo; }
  bool busy() const { return m_busy; }
  int cooldown() const { return m_cooldown.seconds(); }
  QString resendLabel() const;
  bool resendEnabled() const { return cooldown() == 0 && !m_busy; }
  QString sentTo() const;

  QString registeredName() const { return m_registeredName.value_or(QString()); }
  QString registeredEmail() const { return m_registeredEmail.value_or(QString()); }
  bool showPayId() const { return isShop() && m_payId.has_value(); }
  QString payId() const { return m_payId.value_or(QString()); }
  QString payIdText() const;

  // The first failing check of the details step, in its order.
  std::optional<QString> checkDetails() const;

  Q_INVOKABLE void requestOtp();
  // A user edit of code box `box` (typing, deleting, pasting); spreads it, moves the focus and
  // checks the code once all six boxes are filled.
  Q_INVOKABLE void codeEdited(int box, const QString &text);
  Q_INVOKABLE void verifyCode();
  Q_INVOKABLE void pickLogo();
  Q_INVOKABLE void submitDetails();
  // The top bar's back arrow on the code and details steps.
  Q_INVOKABLE void back();
  // The Pay ID as the server sent it, to the clipboard.
  Q_INVOKABLE void copyPayId();
  Q_INVOKABLE void goToLogin();

Q_SIGNALS:
  void doorChanged();
  void stepChanged();
  void inputsChanged();
  void codeChanged();
  void hiddenChanged();
  void logoChanged();
  void busyChanged();
  void cooldownChanged();
  void resendEnabledChanged();
  void resultChanged();
  // The code box that takes the keyboard focus.
  void focusBox(int box);

private:
  QCoro::Task<> requestTask(QString email);
  QCoro::Task<> verifyTask(QString email, QString code);
  QCoro::Task<> pickTask();
  QCoro::Task<> submitTask();
  void setStep(Step s);
  void setBusy(bool v);
  void clearBusy() { setBusy(false); }

  QString m_door = QStringLiteral("business");
  Step m_step = Step::email;
  QString m_email, m_name, m_fullName, m_phone, m_password, m_confirmation;
  digit_input::CodeBoxes m_boxes;
  bool m_passwordHidden = true, m_confirmationHidden = true;
  std::optional<QString> m_logo;
  bool m_busy = false;
  Countdown m_cooldown;
  std::optional<QString> m_registeredName, m_registeredEmail, m_payId;
};
