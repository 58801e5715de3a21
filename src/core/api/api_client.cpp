#include "api_client.h"

#include "core_providers.h"
#include "j.h"
#include "secure_storage_service.h"

#include <qcoro/qcoronetworkreply.h>

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>

const Provider<ApiClient> apiClientProvider{"apiClientProvider", [](ProviderContainer &c) {
                                              auto client =
                                                  std::make_unique<ApiClient>(c.read(secureStorageProvider), c.read(appConfigProvider));
                                              return client;
                                            }};

const Provider<PlainHttpClient> plainHttpClientProvider{"plainHttpClientProvider",
                                                        [](ProviderContainer &) { return std::make_unique<PlainHttpClient>(); }};

namespace {

struct LaterDelete {
  void operator()(QObject *o) const { o->deleteLater(); }
};

Json decodeBody(QNetworkReply *reply, const QByteArray &data) {
  const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
  if (type.contains(QLatin1String("json"), Qt::CaseInsensitive)) {
    Json parsed = Json::parse(data.constData(), data.constData() + data.size(), nullptr, false);
    if (!parsed.is_discarded()) return parsed;
  }
  if (data.isEmpty()) return Json();
  return Json(QString::fromUtf8(data).toStdString());
}

HttpFailure::Kind kindOf(QNetworkReply::NetworkError e, bool timedOut) {
  if (timedOut) return HttpFailure::ReceiveTimeout;
  switch (e) {
  case QNetworkReply::TimeoutError:
    return HttpFailure::ConnectionTimeout;
  case QNetworkReply::OperationCanceledError:
    return HttpFailure::Cancelled;
  case QNetworkReply::SslHandshakeFailedError:
    return HttpFailure::BadCertificate;
  case QNetworkReply::ConnectionRefusedError:
  case QNetworkReply::RemoteHostClosedError:
  case QNetworkReply::ContentReSendError:  // the connection closed and the body could not go again
  case QNetworkReply::HostNotFoundError:
  case QNetworkReply::TemporaryNetworkFailureError:
  case QNetworkReply::NetworkSessionFailedError:
  case QNetworkReply::BackgroundRequestNotAllowedError:
  case QNetworkReply::UnknownNetworkError:
  case QNetworkReply::ProxyConnectionRefusedError:
  case QNetworkReply::ProxyConnectionClosedError:
  case QNetworkReply::ProxyNotFoundError:
  case QNetworkReply::ProxyTimeoutError:
    return HttpFailure::ConnectionError;
  default:
    return HttpFailure::Unknown;
  }
}

// Aborts the reply after a stretch without progress and remembers that it did:
// Qt reports its own aborts as a cancel.
class InactivityTimeout {
public:
  InactivityTimeout(QNetworkReply *reply, std::chrono::milliseconds limit) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(limit);
    QObject::connect(&m_timer, &QTimer::timeout, reply, [this, reply] {
      m_fired = true;
      reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &m_timer, [this] { m_timer.start(); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &m_timer, [this] { m_timer.start(); });
    m_timer.start();
  }
  bool fired() const { return m_fired; }
  void stop() { m_timer.stop(); }

private:
  QTimer m_timer;
  bool m_fired = false;
};

// The client authenticates by its bearer token alone: a cookie a server sets for one user must
// never ride along with the next user's requests.
class NoCookieJar : public QNetworkCookieJar {
public:
  using QNetworkCookieJar::QNetworkCookieJar;
  QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

QString dispositionName(const QString &s) {
  QString out = s;
  out.replace(QLatin1Char('"'), QLatin1Char('_')).replace(QLatin1Char('\r'), QLatin1Char('_')).replace(QLatin1Char('\n'), QLatin1Char('_'));
  return out;
}

QHttpMultiPart *buildMultipart(const Multipart &form) {
  auto multi = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
  for (const auto &[name, value] : form.fields) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(dispositionName(name)));
    part.setBody(value.toUtf8());
    multi->append(part);
  }
  static const QMimeDatabase mimes;
  for (const auto &file : form.files) {
    auto *f = new QFile(file.filePath, multi.get());
    if (!f->open(QIODevice::ReadOnly)) throw ApiException(QStringLiteral("Could not read the selected file."));
    QHttpPart part;
    part.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
            .arg(dispositionName(file.field), dispositionName(file.sendAs.isEmpty() ? QFileInfo(file.filePath).fileName() : file.sendAs)));
    if (file.namesType) part.setHeader(QNetworkRequest::ContentTypeHeader, mimes.mimeTypeForFile(file.filePath).name());
    part.setBodyDevice(f);
    multi->append(part);
  }
  return multi.release();
}

// A body Qt cannot rewind. Qt sends a request again by itself when the connection closes while it
// waits for the answer; for a request that moves money that would be a second payment. Read once,
// a resend fails instead, and the failure says the request went out.
// (Not a QBuffer: Qt reads a QBuffer's bytes directly, and rewinds them.)
class OneShotBody : public QIODevice {
public:
  explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }
  bool reset() override { return false; }
  bool seek(qint64) override { return false; }
  qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
  bool atEnd() const override { return m_read >= m_bytes.size() && QIODevice::bytesAvailable() == 0; }

protected:
  qint64 readData(char *data, qint64 max) override {
    const qint64 n = std::min<qint64>(max, m_bytes.size() - m_read);
    if (n <= 0) return m_read >= m_bytes.size() ? -1 : 0;
    std::memcpy(data, m_bytes.constData() + m_read, size_t(n));
    m_read += n;
    return n;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

private:
  QByteArray m_bytes;
  qint64 m_read = 0;
};

QByteArray verbOf(ApiClient::Method m) {
  switch (m) {
  case ApiClient::Method::Get:
    return "GET";
  case ApiClient::Method::Post:
    return "POST";
  case ApiClient::Method::Put:
    return "PUT";
  case ApiClient::Method::Patch:
    return "PATCH";
  case ApiClient::Method::Delete:
    return "DELETE";
  }
  return "GET";
}

}  // namespace

ApiClient::ApiClient(SecureStorageService &storage, AppConfig config, QObject *parent)
    : QObject(parent), m_storage(storage), m_config(std::move(config)), m_timeout(m_config.timing.requestTimeout) {
  // TLS errors are never ignored: the default fails the request.
  m_nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  m_nam.setCookieJar(new NoCookieJar(&m_nam));
}

QCoro::Task<Json> ApiClient::get(Path p, Query q) {
  co_return co_await send(Method::Get, std::move(p), std::move(q), std::nullopt, std::nullopt);
}
QCoro::Task<Json> ApiClient::post(Path p, std::optional<Json> b) {
  co_return co_await send(Method::Post, std::move(p), {}, std::move(b), std::nullopt);
}
QCoro::Task<Json> ApiClient::put(Path p, std::optional<Json> b) {
  co_return co_await send(Method::Put, std::move(p), {}, std::move(b), std::nullopt);
}
QCoro::Task<Json> ApiClient::patch(Path p, std::optional<Json> b) {
  co_return co_await send(Method::Patch, std::move(p), {}, std::move(b), std::nullopt);
}
QCoro::Task<Json> ApiClient::del(Path p, std::optional<Json> b) {
  co_return co_await send(Method::Delete, std::move(p), {}, std::move(b), std::nullopt);
}
QCoro::Task<Json> ApiClient::upload(Method m, Path p, Multipart form) {
  co_return co_await send(m, std::move(p), {}, std::nullopt, std::move(form));
}

QCoro::Task<Json> ApiClient::send(Method method, Path p, Query query, std::optional<Json> body, std::optional<Multipart> form) {
  // read on every request, so a token stored by a sign-in applies to the next one
  const std::optional<QString> token = co_await m_storage.readToken();

  QByteArray address = m_config.apiBase().toUtf8() + p.encoded();
  if (!query.isEmpty()) address += '?' + query.encoded();
  QNetworkRequest request(QUrl::fromEncoded(address, QUrl::StrictMode));
  request.setRawHeader("Accept", "application/json");
  if (token) request.setRawHeader("Authorization", "Bearer " + token->toUtf8());

  QNetworkReply *raw = nullptr;
  if (form) {
    QHttpMultiPart *multi = buildMultipart(*form);
    raw = m_nam.sendCustomRequest(request, verbOf(method), multi);
    multi->setParent(raw);  // lives as long as the upload
  } else if (method == Method::Get) {
    raw = m_nam.get(request);
  } else {
    QByteArray bytes;
    if (body) {
      request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
      bytes = QByteArray::fromStdString(body->dump());
    }
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *device = new OneShotBody(std::move(bytes));
    raw = m_nam.sendCustomRequest(request, verbOf(method), device);
    device->setParent(raw);  // lives as long as the upload
  }
  std::unique_ptr<QNetworkReply, LaterDelete> reply(raw);
  InactivityTimeout timeout(raw, m_timeout);
  // a connection that never opened carried nothing to the server; one that broke later may have
  auto sent = std::make_shared<bool>(false);
  QObject::connect(raw, &QNetworkReply::requestSent, raw, [sent] { *sent = true; });
  co_await qCoro(raw).waitForFinished();
  timeout.stop();

  const QByteArray data = raw->isOpen() ? raw->readAll() : QByteArray();
  const QVariant statusAttr = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const std::optional<int> status = statusAttr.isValid() ? std::optional<int>(statusAttr.toInt()) : std::nullopt;
  const Json decoded = decodeBody(raw, data);

  if (status) setOnline(true);
  if (status && *status >= 200 && *status <= 299 && raw->error() == QNetworkReply::NoError) co_return decoded;

  HttpFailure failure;
  failure.path = p.toString();
  // Qt tries a body again only after it went out once
  failure.requestSent = *sent || status.has_value() || raw->error() == QNetworkReply::ContentReSendError;
  if (status && !(*status >= 200 && *status <= 299)) {
    failure.kind = HttpFailure::BadResponse;
    failure.status = status;
    failure.body = decoded;
  } else {
    failure.kind = kindOf(raw->error(), timeout.fired());
    switch (failure.kind) {
    case HttpFailure::ConnectionError:
    case HttpFailure::ConnectionTimeout:
    case HttpFailure::SendTimeout:
    case HttpFailure::ReceiveTimeout:
      setOnline(false);
      break;
    default:
      break;
    }
  }
  if (failure.status == 401 && !p.contains("/auth/login") && onUnauthorized) {
    // only the session whose token was refused ends: a request sent before a sign-in (without a
    // token, or with the last user's) must not sign out the session begun meanwhile
    const std::optional<QString> current = co_await m_storage.readToken();
    if (current == token) {
      auto hook = onUnauthorized;  // the hook may replace itself
      hook();
    }
  }
  throw toApiException(failure);
}

void ApiClient::setOnline(bool online) {
  if (m_online == online) return;
  m_online = online;
  Q_EMIT onlineChanged();
}

ApiException ApiClient::refusal(const Json &reply) {
  auto m = reply.find("message");
  if (m != reply.end() && !m->is_null()) return ApiException(J::text(*m));
  return ApiException(QStringLiteral("Something went wrong"));
}

ApiException ApiClient::toApiException(const HttpFailure &f) {
  ApiException out = messageOf(f);
  switch (f.kind) {
  case HttpFailure::BadResponse:
    break;
  case HttpFailure::ConnectionTimeout:
  case HttpFailure::SendTimeout:
  case HttpFailure::ReceiveTimeout:
    out.uncertain = true;
    break;
  default:
    out.uncertain = f.requestSent;
    break;
  }
  return out;
}

ApiException ApiClient::messageOf(const HttpFailure &f) {
  if (f.body.is_object()) {
    auto m = f.body.find("message");
    if (m != f.body.end() && !m->is_null()) return ApiException(J::text(*m));
  }
  switch (f.kind) {
  case HttpFailure::ConnectionTimeout:
  case HttpFailure::SendTimeout:
  case HttpFailure::ReceiveTimeout:
    return ApiException(QStringLiteral("Connection timed out. Check your internet connection."));
  case HttpFailure::BadResponse:
    if (f.status && *f.status >= 500)
      return ApiException(QStringLiteral("The server is temporarily unavailable. Please try again in a moment."));
    break;
  case HttpFailure::Cancelled:
    return ApiException(QStringLiteral("Request cancelled."));
  case HttpFailure::ConnectionError:
    return ApiException(QStringLiteral("Could not reach the server. Check your internet connection."));
  default:
    break;
  }
  return ApiException(QStringLiteral("Something went wrong. Please try again."));
}

PlainHttpClient::PlainHttpClient(QObject *parent) : QObject(parent) {
  m_nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  m_nam.setCookieJar(new NoCookieJar(&m_nam));
}

QCoro::Task<QByteArray> PlainHttpClient::fetchBytes(QUrl url, std::chrono::milliseconds limit) {
  QNetworkRequest request(url);
  std::unique_ptr<QNetworkReply, LaterDelete> reply(m_nam.get(request));
  QNetworkReply *raw = reply.get();
  InactivityTimeout timeout(raw, limit);
  co_await qCoro(raw).waitForFinished();
  timeout.stop();
  const QByteArray data = raw->isOpen() ? raw->readAll() : QByteArray();
  const QVariant statusAttr = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (raw->error() == QNetworkReply::NoError && statusAttr.isValid() && statusAttr.toInt() >= 200 && statusAttr.toInt() <= 299)
    co_return data;
  HttpFailure failure;
  failure.path = url.path();
  if (statusAttr.isValid() && !(statusAttr.toInt() >= 200 && statusAttr.toInt() <= 299)) {
    failure.kind = HttpFailure::BadResponse;
    failure.status = statusAttr.toInt();
  } else {
    failure.kind = kindOf(raw->error(), timeout.fired());
  }
  throw ApiClient::toApiException(failure);
}
