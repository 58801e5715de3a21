/*
 * Talks to the server's sign-in, sign-up, password, PIN and two-factor endpoints. Each public call
 * builds its path and body, then hands them to a helper coroutine that sends the request through
 * ApiClient, unwraps the reply and passes the data to a reader. The readers check the JSON and
 * raise DataError when a field they cannot do without is missing or has the wrong type. The public
 * calls are plain functions that return the helper's task, and that task uses the ApiClient and
 * its own copies of the arguments, not this object.
 */
#include "core/auth/auth_repository.h"

#include "core/api/api_client.h"
#include "core/api/data_error.h"
#include "core/api/j.h"

// The repository keeps a reference to this ApiClient, so the client has to outlive it.
const Provider<AuthRepository> authRepositoryProvider{
    "authRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<AuthRepository>(c.read(apiClientProvider)); }};

namespace {

// Points into obj, so the result is valid only while obj lives and is unchanged. A key whose value
// is JSON null gives a pointer to that null, not nullptr, which is why the callers test the type
// as well.
const Json *member(const Json &obj, const char *key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Numbers are not converted: 42 raises DataError just as a missing key does, while an empty text
// is accepted.
QString requiredText(const Json &obj, const char *key) {
  const Json *v = member(obj, key);
  if (!v || !v->is_string()) throw DataError(QStringLiteral("auth reply: %1 is not a text").arg(QLatin1String(key)));
  return QString::fromStdString(v->get<std::string>());
}

// A missing key, a null and a value of another type all give the fallback; an empty text is a text
// and is kept.
QString textOr(const Json &obj, const char *key, const QString &fallback) {
  const Json *v = member(obj, key);
  return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : fallback;
}

// False for anything but the JSON value true, also when obj is no object.
bool isTrue(const Json &obj, const char *key) {
  const Json *v = member(obj, key);
  return v && v->is_boolean() && v->get<bool>();
}

Json object(std::initializer_list<std::pair<const char *, QString>> items) {
  Json o = Json::object();
  for (const auto &[k, v] : items) o[k] = v.toStdString();
  return o;
}

Multipart signupForm(std::initializer_list<std::pair<const char *, QString>> fields, const std::optional<QString> &logo) {
  Multipart form;
  for (const auto &[k, v] : fields) form.fields.emplace_back(QString::fromLatin1(k), v);
  // Without a path the form has no logo part at all.
  if (logo) form.files.push_back(MultipartFile{QStringLiteral("logo"), *logo});
  return form;
}

// One request, its reply unwrapped and read. Bodies are built by the callers, outside any
// coroutine frame.
template <class T>
QCoro::Task<T> send(ApiClient &api, ApiClient::Method method, Path p, std::optional<Json> body, T (*reader)(const Json &)) {
  Json reply;
  // The arguments are held by value in the coroutine frame, so they survive the wait; api is a
  // reference and must outlive the task.
  switch (method) {
  case ApiClient::Method::Get:
    // A body passed along with Get is not sent.
    reply = co_await api.get(std::move(p));
    break;
  case ApiClient::Method::Put:
    reply = co_await api.put(std::move(p), std::move(body));
    break;
  // Every method other than Get and Put goes out as a POST.
  default:
    reply = co_await api.post(std::move(p), std::move(body));
    break;
  }
  co_return ApiClient::unwrap(reply, reader);
}

QCoro::Task<> sendIgnoringReply(ApiClient &api, ApiClient::Method method, Path p, Json body) {
  Json reply;
  if (method == ApiClient::Method::Put)
    reply = co_await api.put(std::move(p), std::move(body));
  else
    reply = co_await api.post(std::move(p), std::move(body));
  // The data is not used, but unwrap still runs, so whatever it raises reaches the caller.
  ApiClient::unwrap(reply, ignoreReply);
}

QCoro::Task<Json> uploadForm(ApiClient &api, Path p, Multipart form) {
  const Json reply = co_await api.upload(ApiClient::Method::Post, std::move(p), std::move(form));
  // The reader returns a copy, so the data outlives the local reply.
  co_return ApiClient::unwrap(reply, [](const Json &d) { return d; });
}

// The submitted values stand in for what the reply leaves out: without organizationName in the
// data, the result carries the businessName that was sent. They are taken by value because they
// are needed after the wait.
QCoro::Task<SignupResult> readSignup(QCoro::Task<Json> upload, QString businessName, QString email) {
  const Json data = co_await upload;
  co_return SignupResult{textOr(data, "organizationName", businessName), textOr(data, "email", email)};
}

QCoro::Task<ShopSignupResult> readShopSignup(QCoro::Task<Json> upload, QString shopName, QString email) {
  const Json data = co_await upload;
  // payId has no submitted value to fall back on, so a reply without it gives an empty text and no
  // error.
  co_return ShopSignupResult{textOr(data, "shopName", shopName), textOr(data, "payId", QString()), textOr(data, "email", email)};
}

TotpSetup readTotpSetup(const Json &d) { return TotpSetup{requiredText(d, "secret"), requiredText(d, "otpauthUrl")}; }

QStringList readBackupCodes(const Json &d) {
  const Json *codes = member(d, "backupCodes");
  // A missing list is an error, since these codes are the whole result of enableTotp; an empty
  // list passes and gives no codes.
  if (!codes || !codes->is_array()) throw DataError(QStringLiteral("auth reply: backupCodes is not a list"));
  QStringList out;
  for (const Json &c : *codes) out << J::text(c);
  return out;
}

using M = ApiClient::Method;

}  // namespace

LoginOutcome AuthRepository::readLogin(const Json &data) {
  // The order decides when both flags are set: the authenticator step wins. Without either flag
  // the reply has to be a full sign-in, so {"requiresTotp": "true"}, a text, ends in readSignedIn
  // and raises DataError for the missing token.
  if (isTrue(data, "requiresTotp")) return LoginNeedsTotp{requiredText(data, "email")};
  if (isTrue(data, "requiresDeviceVerification")) return LoginNeedsDeviceVerification{requiredText(data, "email")};
  const LoginSuccess s = readSignedIn(data);
  return s;
}

// Shared by login and both verification steps. Token and user must both be there, and
// AppUser::fromJson adds its own demands, so no half-filled LoginSuccess comes out.
LoginSuccess AuthRepository::readSignedIn(const Json &data) {
  QString token = requiredText(data, "token");
  const Json *user = member(data, "user");
  if (!user || !user->is_object()) throw DataError(QStringLiteral("auth reply: user is not an object"));
  return LoginSuccess{std::move(token), AppUser::fromJson(*user)};
}

TotpStatus AuthRepository::readTotpStatus(const Json &data) {
  TotpStatus s;
  s.enabled = isTrue(data, "enabled");
  const Json *n = member(data, "backupCodesRemaining");
  // Absent or null leaves the count at 0; a value of another type, such as the text "5", raises
  // DataError.
  if (n && !n->is_null()) {
    if (!n->is_number()) throw DataError(QStringLiteral("auth reply: backupCodesRemaining is not a number"));
    if (auto v = J::numv(data, {"backupCodesRemaining"})) s.backupCodesRemaining = int(v->toInt());
  }
  return s;
}

QCoro::Task<LoginOutcome> AuthRepository::login(QString emailOrPhone, QString password, QString context, QString deviceId) {
  return send(m_api, M::Post, path("auth", "login"),
              object({{"email", emailOrPhone}, {"password", password}, {"context", context}, {"deviceId", deviceId}}),
              &AuthRepository::readLogin);
}

QCoro::Task<LoginSuccess> AuthRepository::verifyDeviceLogin(QString email, QString code, QString deviceId) {
  return send(m_api, M::Post, path("auth", "login", "verify-device"), object({{"email", email}, {"code", code}, {"deviceId", deviceId}}),
              &AuthRepository::readSignedIn);
}

QCoro::Task<LoginSuccess> AuthRepository::verifyTotpLogin(QString email, QString code, QString deviceId) {
  return send(m_api, M::Post, path("auth", "login", "verify-totp"), object({{"email", email}, {"code", code}, {"deviceId", deviceId}}),
              &AuthRepository::readSignedIn);
}

// Here the data is the user itself, while the sign-in replies carry it under "user".
QCoro::Task<AppUser> AuthRepository::me() { return send(m_api, M::Get, path("auth", "me"), std::nullopt, &AppUser::fromJson); }

QCoro::Task<> AuthRepository::setPin(QString pin, QString confirmPin, std::optional<QString> currentPin) {
  Json b = object({{"pin", pin}, {"confirmPin", confirmPin}});
  // The key is sent only when there is a current PIN; otherwise it is left out, not sent as null.
  // Whether pin and confirmPin agree is not checked here.
  if (currentPin) b["currentPin"] = currentPin->toStdString();
  return sendIgnoringReply(m_api, M::Put, path("auth", "set-pin"), std::move(b));
}

QCoro::Task<> AuthRepository::changePassword(QString currentPassword, QString newPassword) {
  return sendIgnoringReply(m_api, M::Put, path("auth", "change-password"),
                           object({{"currentPassword", currentPassword}, {"newPassword", newPassword}}));
}

QCoro::Task<> AuthRepository::requestPasswordReset(QString email, QString context) {
  return sendIgnoringReply(m_api, M::Post, path("auth", "forgot-password"), object({{"email", email}, {"context", context}}));
}

QCoro::Task<> AuthRepository::resetPassword(QString email, QString code, QString newPassword, QString context) {
  return sendIgnoringReply(m_api, M::Post, path("auth", "reset-password"),
                           object({{"email", email}, {"code", code}, {"newPassword", newPassword}, {"context", context}}));
}

QCoro::Task<> AuthRepository::requestSignupOtp(QString email) {
  return sendIgnoringReply(m_api, M::Post, path("auth", "signup", "request-otp"), object({{"email", email}}));
}

QCoro::Task<> AuthRepository::checkSignupOtp(QString email, QString code) {
  return sendIgnoringReply(m_api, M::Post, path("auth", "signup", "check-otp"), object({{"email", email}, {"code", code}}));
}

QCoro::Task<SignupResult> AuthRepository::verifySignup(QString email, QString code, QString businessName, QString ownerName,
                                                       QString password, std::optional<QString> logoPath) {
  Multipart form = signupForm(
      {{"email", email}, {"code", code}, {"businessName", businessName}, {"ownerName", ownerName}, {"password", password}}, logoPath);
  // The form holds its own copies, so moving it away leaves businessName and email usable as
  // fallbacks for readSignup.
  return readSignup(uploadForm(m_api, path("auth", "signup", "verify"), std::move(form)), businessName, email);
}

QCoro::Task<ShopSignupResult> AuthRepository::verifyShopSignup(QString email, QString code, QString shopName, QString ownerName,
                                                               QString phone, QString password, std::optional<QString> logoPath) {
  Multipart form = signupForm(
      {{"email", email}, {"code", code}, {"shopName", shopName}, {"ownerName", ownerName}, {"phone", phone}, {"password", password}},
      logoPath);
  return readShopSignup(uploadForm(m_api, path("auth", "signup", "shop", "verify"), std::move(form)), shopName, email);
}

QCoro::Task<TotpSetup> AuthRepository::setupTotp() {
  // The POST carries an empty object, not an absent body as the Get calls do.
  return send(m_api, M::Post, path("auth", "2fa", "setup"), Json::object(), &readTotpSetup);
}

QCoro::Task<QStringList> AuthRepository::enableTotp(QString code) {
  return send(m_api, M::Post, path("auth", "2fa", "enable"), object({{"code", code}}), &readBackupCodes);
}

QCoro::Task<TotpStatus> AuthRepository::totpStatus() {
  return send(m_api, M::Get, path("auth", "2fa", "status"), std::nullopt, &AuthRepository::readTotpStatus);
}

QCoro::Task<> AuthRepository::disableTotp(QString code, QString password) {
  return sendIgnoringReply(m_api, M::Post, path("auth", "2fa", "disable"), object({{"password", password}, {"code", code}}));
}
