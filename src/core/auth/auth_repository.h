/*
 * Declares the calls to the server's auth endpoints and the values they give back. A sign-in
 * starts with login, whose outcome is either a finished LoginSuccess or a request for one more
 * step. That step is verifyDeviceLogin or verifyTotpLogin, and both end in the same LoginSuccess.
 * Nothing here stores the token or remembers a pending step: the caller keeps the email and device
 * id between the calls.
 */
#pragma once

#include "core/auth/app_user.h"
#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class ApiClient;

struct LoginSuccess {
  QString token;
  AppUser user;
};
// The server e-mailed a code: it does not know this installation.
struct LoginNeedsDeviceVerification {
  // Taken from the server's reply, because the user may have typed a phone number while
  // verifyDeviceLogin wants an email.
  QString email;
};
// Two-factor sign-in is on: an authenticator or backup code is needed.
struct LoginNeedsTotp {
  // Also from the reply, for verifyTotpLogin.
  QString email;
};
using LoginOutcome = std::variant<LoginSuccess, LoginNeedsDeviceVerification, LoginNeedsTotp>;

// The defaults are what a reply without these fields gives: two-factor off, no codes left.
struct TotpStatus {
  bool enabled = false;
  int backupCodesRemaining = 0;
};

struct TotpSetup {
  QString secret;
  QString otpauthUrl;
};

struct SignupResult {
  QString organizationName;
  QString email;
};

struct ShopSignupResult {
  QString shopName;
  // Empty when the reply has none.
  QString payId;
  QString email;
};

// The backend's "/auth" endpoints. Stateless; raises ApiException for refusals and transport
// failures and DataError for replies of the wrong shape.
class AuthRepository {
public:
  explicit AuthRepository(ApiClient &api) : m_api(api) {}

  QCoro::Task<LoginOutcome> login(QString emailOrPhone, QString password, QString context, QString deviceId);
  QCoro::Task<LoginSuccess> verifyDeviceLogin(QString email, QString code, QString deviceId);
  QCoro::Task<LoginSuccess> verifyTotpLogin(QString email, QString code, QString deviceId);
  QCoro::Task<AppUser> me();

  QCoro::Task<> setPin(QString pin, QString confirmPin, std::optional<QString> currentPin);
  QCoro::Task<> changePassword(QString currentPassword, QString newPassword);
  QCoro::Task<> requestPasswordReset(QString email, QString context);
  QCoro::Task<> resetPassword(QString email, QString code, QString newPassword, QString context);

  QCoro::Task<> requestSignupOtp(QString email);
  QCoro::Task<> checkSignupOtp(QString email, QString code);
  QCoro::Task<SignupResult> verifySignup(QString email, QString code, QString businessName, QString ownerName, QString password,
                                         std::optional<QString> logoPath);
  QCoro::Task<ShopSignupResult> verifyShopSignup(QString email, QString code, QString shopName, QString ownerName, QString phone,
                                                 QString password, std::optional<QString> logoPath);

  QCoro::Task<TotpSetup> setupTotp();
  // Gives the backup codes as the server listed them, in the same order.
  QCoro::Task<QStringList> enableTotp(QString code);
  QCoro::Task<TotpStatus> totpStatus();
  QCoro::Task<> disableTotp(QString code, QString password);

  // The readers of the replies, pure.
  static LoginOutcome readLogin(const Json &data);
  static LoginSuccess readSignedIn(const Json &data);
  static TotpStatus readTotpStatus(const Json &data);

private:
  // Not owned; must outlive this object and every task it has started.
  ApiClient &m_api;
};

extern const Provider<AuthRepository> authRepositoryProvider;
