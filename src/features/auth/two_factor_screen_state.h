#pragma once

#include "core/auth/auth_repository.h"
#include "core/screen/screen_state.h"

#include <QString>
#include <QStringList>

#include <optional>

// Two-factor sign-in: the status, setting it up with an authenticator app (QR code of the
// provisioning address and the key), the backup codes once it is on, and turning it off.
// The secret and the provisioning address live only in this state: nothing writes them down.
class TwoFactorScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool enabled READ enabled NOTIFY statusChanged)
  Q_PROPERTY(int remaining READ remaining NOTIFY statusChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
  Q_PROPERTY(QString remainingText READ remainingText NOTIFY statusChanged)
  // a status is known: the status card shows it; else statusError says why not, with "Retry"
  Q_PROPERTY(bool statusKnown READ statusKnown NOTIFY statusChanged)
  Q_PROPERTY(QString statusError READ statusError NOTIFY statusChanged)
  // the status card's enable or disable button; not while the new backup codes are shown
  Q_PROPERTY(bool showStatusAction READ showStatusAction NOTIFY stepChanged)
  // "status", "enableScan", "enableBackupCodes" or "disable"
  Q_PROPERTY(QString step READ step NOTIFY stepChanged)
  Q_PROPERTY(QString provisioningUrl READ provisioningUrl NOTIFY setupChanged)
  Q_PROPERTY(QString secret READ secret NOTIFY setupChanged)
  Q_PROPERTY(QString enableCode MEMBER m_enableCode NOTIFY inputsChanged)
  Q_PROPERTY(bool enabling READ enabling NOTIFY busyChanged)
  Q_PROPERTY(QStringList backupCodes READ backupCodes NOTIFY backupCodesChanged)
  Q_PROPERTY(QString password MEMBER m_password NOTIFY inputsChanged)
  Q_PROPERTY(QString disableCode MEMBER m_disableCode NOTIFY inputsChanged)
  Q_PROPERTY(bool disabling READ disabling NOTIFY busyChanged)
public:
  enum class Step { status, enableScan, enableBackupCodes, disable };

  explicit TwoFactorScreenState(QObject *parent = nullptr);

  bool enabled() const { return m_enabled; }
  int remaining() const { return m_remaining; }
  QString statusText() const;
  QString remainingText() const { return remainingLine(m_remaining); }
  bool statusKnown() const { return m_statusKnown; }
  QString statusError() const { return m_statusError; }
  bool showStatusAction() const { return m_step != Step::enableBackupCodes; }
  QString step() const;
  Step stepValue() const { return m_step; }
  QString provisioningUrl() const { return m_provisioningUrl; }
  QString secret() const { return m_secret; }
  bool enabling() const { return m_enabling; }
  QStringList backupCodes() const { return m_backupCodes; }
  bool disabling() const { return m_disabling; }

  // "n backup code(s) remaining." with the advice to re-enable at 2 or fewer.
  static QString remainingLine(int n);

  Q_INVOKABLE void load() override;
  Q_INVOKABLE void startEnable();
  Q_INVOKABLE void confirmEnable();
  Q_INVOKABLE void copyBackupCodes();
  // The set-up key, marked secret as the backup codes are.
  Q_INVOKABLE void copySecret();
  Q_INVOKABLE void finishEnable();
  Q_INVOKABLE void openDisable();
  // "Cancel" of either card; the error stays.
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void submitDisable();

Q_SIGNALS:
  void statusChanged();
  void stepChanged();
  void setupChanged();
  void inputsChanged();
  void busyChanged();
  void backupCodesChanged();

private:
  QCoro::Task<> loadTask(quint64 serial);
  QCoro::Task<> setupTask(quint64 serial);
  QCoro::Task<> enableTask(QString code);
  QCoro::Task<> disableTask(QString code, QString password);
  void setStep(Step s);
  void setStatus(std::optional<TotpStatus> status, QString error);
  void clearEnabling();
  void clearDisabling();

  bool m_enabled = false;
  int m_remaining = 0;
  bool m_statusKnown = false;
  QString m_statusError;
  Step m_step = Step::status;
  QString m_provisioningUrl, m_secret;
  QString m_enableCode;
  bool m_enabling = false;
  QStringList m_backupCodes;
  QString m_password, m_disableCode;
  bool m_disabling = false;
  // a newer load or setup supersedes an older one
  quint64 m_loadSerial = 0;
  quint64 m_setupSerial = 0;
};
