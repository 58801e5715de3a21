#pragma once

#include "core/auth/app_user.h"
#include "core/screen/viewer_screen_state.h"
#include "core/screen/write_outcomes.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

// A line of the profile card under its divider.
struct ProfileLine {
  Q_GADGET
  QML_VALUE_TYPE(profileLine)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)
public:
  QString icon;
  QString label;
  QString value;
  bool operator==(const ProfileLine &) const = default;
};

// A theme mode the page offers: "system", "light" or "dark" and its label.
struct ThemeChoice {
  Q_GADGET
  QML_VALUE_TYPE(themeChoice)
  Q_PROPERTY(QString mode MEMBER mode)
  Q_PROPERTY(QString label MEMBER label)
public:
  QString mode;
  QString label;
  bool operator==(const ThemeChoice &) const = default;
};

// The settings page: the signed-in user's profile card with the logo upload of administrators
// and shops, the theme mode, the account and two-factor entries by role, the about card.
// Everything follows the session and the theme mode; without a user the profile card is empty.
class SettingsScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasUser READ hasUser NOTIFY viewChanged)
  Q_PROPERTY(QString userName READ userName NOTIFY viewChanged)
  Q_PROPERTY(QString roleChip READ roleChip NOTIFY viewChanged)
  Q_PROPERTY(QString initial READ initial NOTIFY viewChanged)
  // the logo's file name, empty without one
  Q_PROPERTY(QString logo READ logo NOTIFY viewChanged)
  Q_PROPERTY(bool canChangeLogo READ canChangeLogo NOTIFY viewChanged)
  Q_PROPERTY(bool uploading READ uploading NOTIFY uploadingChanged)
  // A logo upload whose outcome is unknown: said on the profile card, the profile reloaded, asked
  // about before the next.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
  // under the profile's divider
  Q_PROPERTY(QList<ProfileLine> infoRows READ infoRows NOTIFY viewChanged)
  Q_PROPERTY(bool showChangePassword READ showChangePassword NOTIFY viewChanged)
  Q_PROPERTY(bool showTransactionPin READ showTransactionPin NOTIFY viewChanged)
  Q_PROPERTY(bool showAccount READ showAccount NOTIFY viewChanged)
  // "system", "light" or "dark"
  Q_PROPERTY(QString themeMode READ themeMode NOTIFY themeModeChanged)
  // in the order shown
  Q_PROPERTY(QList<ThemeChoice> themeChoices READ themeChoices CONSTANT)
public:
  explicit SettingsScreenState(QObject *parent = nullptr);

  bool hasUser();
  QString userName();
  QString roleChip();
  QString initial();
  QString logo();
  bool canChangeLogo();
  bool uploading() const { return m_uploading; }
  WriteOutcomes *writes() { return &m_writes; }
  QList<ProfileLine> infoRows();
  bool showChangePassword();
  bool showTransactionPin();
  bool showAccount() { return showChangePassword() || showTransactionPin(); }
  QString themeMode();
  QList<ThemeChoice> themeChoices() const;

  // The rules of the page for one user, without a window.
  static QString roleChipOf(AppRole role);
  static QString logoOf(const AppUser &user);
  static bool canChangeLogoOf(AppRole role);
  static bool changePasswordFor(AppRole role);
  static bool transactionPinFor(AppRole role);
  static QList<ProfileLine> infoRowsOf(const AppUser &user);

  Q_INVOKABLE void chooseThemeMode(const QString &mode);
  // Stacks the entry's page over this one ("/change-password", "/set-pin", "/security/2fa").
  Q_INVOKABLE void openPage(const QString &route);
  // The avatar's tap: pick an image, upload it as the logo, reload the user.
  Q_INVOKABLE void pickAndUpload();

  void componentComplete() override { attach(); }
  // Tests without QML.
  void attach();

Q_SIGNALS:
  void uploadingChanged();
  void themeModeChanged();

private:
  QCoro::Task<> uploadTask(AppUser user);
  QCoro::Task<> upload(AppUser user, QString file);
  // the profile read again, then taken by the session only once it answered
  QCoro::Task<> reloadProfile();
  void clearUploading();

  bool m_attached = false;
  bool m_uploading = false;
  // a pick or an upload is under way; a second tap starts nothing
  bool m_busy = false;
  WriteOutcomes m_writes;
};
