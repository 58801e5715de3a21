#pragma once

#include "core/api/api_exception.h"
#include "core/api/json.h"
#include "core/api/path.h"
#include "core/di/provider_container.h"
#include "core/utils/app_config.h"

#include <qcoro/qcorotask.h>

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class SecureStorageService;

// What went wrong on the wire, before it becomes the user's message.
struct HttpFailure {
  // TooLarge: a reply over the byte cap, or of more values than any real answer holds
  enum Kind { ConnectionTimeout, ReceiveTimeout, TooLarge, BadCertificate, BadResponse, Cancelled, ConnectionError, Unknown };
  Kind kind = Unknown;
  QString path;
  std::optional<int> status;  // when the server answered
  Json body;                  // decoded JSON, or the text as a JSON string
  bool requestSent = false;   // the request went out on an open connection
};

struct MultipartFile {
  MultipartFile(QString field, QString filePath, QString sendAs = {})
      : field(std::move(field)), filePath(std::move(filePath)), sendAs(std::move(sendAs)) {}
  QString field;
  QString filePath;
  QString sendAs;         // the file name the server gets; empty: the file's own
  bool namesType = true;  // false: the part carries no content type
};

struct Multipart {
  std::vector<std::pair<QString, QString>> fields;
  std::vector<MultipartFile> files;
};

// The single gateway to the backend's API.
class ApiClient : public QObject {
  Q_OBJECT
public:
  enum class Method { Get, Post, Put, Patch, Delete };

  ApiClient(SecureStorageService &storage, AppConfig config, QObject *parent = nullptr);

  QCoro::Task<Json> get(Path path, Query query = {});
  // No body: zero bytes, not "{}".
  QCoro::Task<Json> post(Path path, std::optional<Json> body = std::nullopt);
  QCoro::Task<Json> put(Path path, std::optional<Json> body = std::nullopt);
  QCoro::Task<Json> patch(Path path, std::optional<Json> body = std::nullopt);
  QCoro::Task<Json> del(Path path, std::optional<Json> body = std::nullopt);
  QCoro::Task<Json> upload(Method method, Path path, Multipart form);

  // Called (not awaited) when the server answers 401 to anything but a sign-in request.
  std::function<void()> onUnauthorized;

  // Whether the latest request reached the server: a reply of any status says yes, a connection
  // failure or a time-out says no, until the next reply. True before the first request.
  bool online() const { return m_online; }

  const AppConfig &config() const { return m_config; }
  void setTimeout(std::chrono::milliseconds t) { m_timeout = t; }
  void setLimits(ReplyLimits limits, std::chrono::milliseconds deadline) {
    m_config.limits = limits;
    m_config.timing.requestDeadline = deadline;
  }

  // The reply's data, or an ApiException when the server said success false.
  template <class F> static auto unwrap(const Json &reply, F &&reader) -> std::invoke_result_t<F, const Json &> {
    if (reply.is_object()) {
      auto s = reply.find("success");
      if (s != reply.end() && s->is_boolean() && !s->get<bool>()) throw refusal(reply);
      auto d = reply.find("data");
      if (d != reply.end()) return reader(*d);
    }
    return reader(reply);
  }
  static ApiException refusal(const Json &reply);
  // The user's message; an unknown outcome for a time-out, a failure after the request went out, a 5xx or a
  // redirect.
  static ApiException toApiException(const HttpFailure &failure);

Q_SIGNALS:
  void onlineChanged();

private:
  QCoro::Task<Json> send(Method method, Path path, Query query, std::optional<Json> body, std::optional<Multipart> form);
  void setOnline(bool online);
  static ApiException messageOf(const HttpFailure &failure);

  SecureStorageService &m_storage;
  AppConfig m_config;
  QNetworkAccessManager m_nam;
  std::chrono::milliseconds m_timeout;
  bool m_online = true;
};

// Ignores the reply (operations that return nothing still raise on success false).
inline void ignoreReply(const Json &) {}

extern const Provider<ApiClient> apiClientProvider;

// Downloads uploaded files (logos, photos) without the session token.
class PlainHttpClient : public QObject {
  Q_OBJECT
public:
  explicit PlainHttpClient(AppConfig config = {}, QObject *parent = nullptr);
  // Raises ApiException on any failure, a time-out included (a stall of `timeout`, the request's
  // deadline, or a file over the download cap).
  QCoro::Task<QByteArray> fetchBytes(QUrl url, std::chrono::milliseconds timeout);

private:
  AppConfig m_config;
  QNetworkAccessManager m_nam;
};

extern const Provider<PlainHttpClient> plainHttpClientProvider;
