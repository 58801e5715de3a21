#pragma once

#include "core/screen/screen_state.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QString>

#include <optional>

// Signing in through one door: credentials, then a device code or a two-factor code when the
// server asks for one. A successful step signs the session in; the router then leaves the page.
class LoginScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString door READ door WRITE setDoor NOTIFY doorChanged)
  Q_PROPERTY(QString heading READ heading NOTIFY doorChanged)
  Q_PROPERTY(QString subheading READ subheading NOTIFY doorChanged)
  Q_PROPERTY(QString doorIcon READ doorIcon NOTIFY doorChanged)
  Q_PROPERTY(QColor doorColor READ doorColor NOTIFY doorChanged)
  Q_PROPERTY(QString identifier READ identifier WRITE setIdentifier NOTIFY identifierChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
  Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
  Q_PROPERTY(bool busy READ loading NOTIFY loadingChanged)
  // "credentials", "device" or "totp"
  Q_PROPERTY(QString step READ step NOTIFY stepChanged)
  Q_PROPERTY(QString deviceNote READ deviceNote NOTIFY stepChanged)
  // The device code is at most 6 characters; a backup code may be of any length.
  Q_PROPERTY(int codeMaxLength READ codeMaxLength NOTIFY stepChanged)
public:
  static constexpr int deviceCodeLength = 6;
  static constexpr int unlimitedLength = 32767;

  explicit LoginScreenState(QObject *parent = nullptr);

  QString door() const { return m_door; }
  void setDoor(const QString &door);
  QString heading() const;
  QString subheading() const;
  QString doorIcon() const;
  QColor doorColor() const;

  QString identifier() const { return m_identifier; }
  void setIdentifier(const QString &v);
  QString password() const { return m_password; }
  void setPassword(const QString &v);
  QString code() const { return m_code; }
  void setCode(const QString &v);
  bool passwordHidden() const { return m_passwordHidden; }

  QString step() const;
  QString deviceNote() const;
  int codeMaxLength() const;
  std::optional<QString> deviceEmail() const { return m_deviceEmail; }
  std::optional<QString> totpEmail() const { return m_totpEmail; }

  // Each does nothing while a request is under way (Enter in a field included).
  Q_INVOKABLE void submit();
  Q_INVOKABLE void submitDeviceCode();
  Q_INVOKABLE void submitTotpCode();
  // The code step's operation: Enter in its field and its button.
  Q_INVOKABLE void submitCode();
  Q_INVOKABLE void backToSignIn();
  Q_INVOKABLE void togglePasswordHidden();
  Q_INVOKABLE QString forgotPasswordRoute() const;
  Q_INVOKABLE void openForgotPassword();
  Q_INVOKABLE void openSignUp();

Q_SIGNALS:
  void doorChanged();
  void identifierChanged();
  void passwordChanged();
  void codeChanged();
  void passwordHiddenChanged();
  void stepChanged();

private:
  enum class CodeStep { device, totp };
  QCoro::Task<> runLogin(QString identifier, QString password);
  QCoro::Task<> runCode(CodeStep which, QString email, QString code);
  void submitCodeOf(CodeStep which);
  void setStepEmails(std::optional<QString> device, std::optional<QString> totp);
  void pushRoute(const QString &location);

  QString m_door = QStringLiteral("business");
  QString m_identifier;
  QString m_password;
  QString m_code;
  bool m_passwordHidden = true;
  std::optional<QString> m_deviceEmail;
  std::optional<QString> m_totpEmail;
};
