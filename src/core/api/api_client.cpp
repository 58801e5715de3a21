#include "core/api/api_client.h"

#include "core/api/data_error.h"
#include "core/api/j.h"
#include "core/api/json_reader.h"
#include "core/api/network_rules.h"
#include "core/auth/secure_storage_service.h"
#include "core/di/core_providers.h"
#include "core/utils/shown_text.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>

const Provider<ApiClient> apiClientProvider{"apiClientProvider", [](ProviderContainer &c) {
                                              auto client =
                                                  std::make_unique<ApiClient>(c.read(secureStorageProvider), c.read(appConfigProvider));
                                              return client;
                                            }};

const Provider<PlainHttpClient> plainHttpClientProvider{
    "plainHttpClientProvider", [](ProviderContainer &c) { return std::make_unique<PlainHttpClient>(c.read(appConfigProvider)); }};

namespace {

struct JsonShape {
  bool tooDeep = false;
  bool tooMany = false;
};
JsonShape shapeOf(const QByteArray &text, const ReplyLimits &limits);

// Arrays, objects and values after a comma in one reply: far above any real page.
constexpr qint64 maxReplyValues = 2'000'000;
// Keys of objects in one reply: a record reads each key it looks for by walking its object, so
// keys cost the window's thread what arrays do not. A quarter million is some 6,000 transfers.
constexpr qint64 maxReplyMembers = 250'000;

struct LaterDelete {
  void operator()(QObject *o) const { o->deleteLater(); }
};

bool isJson(QNetworkReply *reply) {
  return reply->header(QNetworkRequest::ContentTypeHeader).toString().contains(QLatin1String("json"), Qt::CaseInsensitive);
}

// The body as JSON, or its text as a JSON string; nothing when it nests too deep.
std::optional<Json> decodeBody(bool json, const QByteArray &data, const JsonShape &shape) {
  if (json) {
    if (shape.tooDeep) return std::nullopt;
    if (std::optional<Json> parsed = readJson(data.constData(), data.constData() + data.size())) return parsed;
  }
  if (data.isEmpty()) return Json();
  return Json(QString::fromUtf8(data).toStdString());
}

// A reply the guard gave up is told before this: a cancel here is somebody else's abort.
HttpFailure::Kind kindOf(QNetworkReply::NetworkError e) {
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

// How deep arrays and objects sit inside one another and how many values and keys there are, counted
// without recursion before the reply is parsed: a value nested without bound would overflow the
// stack when it is copied or dumped, and ten million empty objects in 31 MB take a gigabyte parsed.
JsonShape shapeOf(const QByteArray &text, const ReplyLimits &limits) {
  int depth = 0;
  qint64 values = 0;   // each array and object, and each value after a comma
  qint64 members = 0;  // each key of an object: outside a text a colon follows one
  bool inString = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text.at(i);
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limits.depth) return {true, false};
      if (++values > maxReplyValues) return {false, true};
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == ',') {
      if (++values > maxReplyValues) return {false, true};
    } else if (c == ':') {
      if (++members > maxReplyMembers) return {false, true};
    }
  }
  return {};
}

// The server's `message` as every view shows it: a megabyte of it, or thousands of lines, would
// hold the window laying it out and bury the page's own buttons. Nothing when it has no text.
std::optional<QString> serverMessage(const Json &body) {
  if (!body.is_object()) return std::nullopt;
  auto m = body.find("message");
  if (m == body.end() || m->is_null()) return std::nullopt;
  QString text = shownMessage(J::text(*m));
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// A reply's shape and, when its shape passes, its body.
struct Decoded {
  JsonShape shape;
  std::optional<Json> body;
};

Decoded decode(const QByteArray &data, bool json, const ReplyLimits &limits) {
  Decoded out;
  if (json) out.shape = shapeOf(data, limits);
  if (!out.shape.tooMany) out.body = decodeBody(json, data, out.shape);
  return out;
}

// Below this a reply is read where it arrived: the hop to a worker would cost more than the read.
constexpr qsizetype readApartFrom = 256 * 1024;

// A big reply is read on a worker thread, so the window goes on answering clicks and keys and
// drawing while it is read (the 22 MB reply the caps let through took two seconds).
QCoro::Task<Decoded> decodeApart(QByteArray data, bool json, ReplyLimits limits) {
  if (data.size() < readApartFrom) co_return decode(data, json, limits);
  // held by pointer: a result handed over by value would be copied whole on the window's thread
  auto promise = std::make_shared<QPromise<std::shared_ptr<Decoded>>>();
  QFuture<std::shared_ptr<Decoded>> read = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, data, json, limits] {
    promise->addResult(std::make_shared<Decoded>(decode(data, json, limits)));
    promise->finish();
  });
  const std::shared_ptr<Decoded> got = co_await read;
  co_return std::move(*got);
}

bool isRedirect(std::optional<int> status) { return status && *status >= 300 && *status <= 399; }

QString dispositionName(const QString &s) {
  QString out = s;
  out.replace(QLatin1Char('"'), QLatin1Char('_')).replace(QLatin1Char('\r'), QLatin1Char('_')).replace(QLatin1Char('\n'), QLatin1Char('_'));
  return out;
}

// A form's bytes, whole: sent as any other body, so Qt cannot send an upload a second time by
// itself (a QHttpMultiPart rewinds, and a dropped connection had a picture or a logo go twice).
QByteArray multipartBytes(const Multipart &form, const QByteArray &boundary) {
  QByteArray out;
  const auto part = [&](const QString &disposition, const QString &type, const QByteArray &body) {
    out += "--" + boundary + "\r\nContent-Disposition: " + disposition.toUtf8() + "\r\n";
    if (!type.isEmpty()) out += "Content-Type: " + type.toUtf8() + "\r\n";
    out += "\r\n" + body + "\r\n";
  };
  for (const auto &[name, value] : form.fields)
    part(QStringLiteral("form-data; name=\"%1\"").arg(dispositionName(name)), {}, value.toUtf8());
  static const QMimeDatabase mimes;
  for (const auto &file : form.files) {
    QFile f(file.filePath);
    if (!f.open(QIODevice::ReadOnly)) throw ApiException(QStringLiteral("Could not read the selected file."));
    const QByteArray bytes = f.readAll();
    part(QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
             .arg(dispositionName(file.field), dispositionName(file.sendAs.isEmpty() ? QFileInfo(file.filePath).fileName() : file.sendAs)),
         file.namesType ? mimes.mimeTypeForFile(file.filePath).name() : QString(), bytes);
  }
  out += "--" + boundary + "--\r\n";
  return out;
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
  // The API has no reason to redirect: a 3xx is its answer, and the token never follows it elsewhere.
  m_nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  if (token && sameOrigin(request.url(), QUrl(m_config.apiBase()))) request.setRawHeader("Authorization", "Bearer " + token->toUtf8());

  QNetworkReply *raw = nullptr;
  qint64 bodyBytes = 0;
  if (method == Method::Get && !form) {
    raw = m_nam.get(request);
  } else {
    QByteArray bytes;
    if (form) {
      const QByteArray boundary = "kelda-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
      request.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1("multipart/form-data; boundary=" + boundary));
      bytes = multipartBytes(*form, boundary);
    } else if (body) {
      request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
      bytes = QByteArray::fromStdString(body->dump());
    }
    bodyBytes = bytes.size();
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *device = new OneShotBody(std::move(bytes));
    raw = m_nam.sendCustomRequest(request, verbOf(method), device);
    device->setParent(raw);  // lives as long as the upload
  }
  std::unique_ptr<QNetworkReply, LaterDelete> reply(raw);
  ReplyGuard timeout(raw, m_timeout, m_config.timing.requestDeadline, m_config.limits.apiBytes, bodyBytes);
  // a connection that never opened carried nothing to the server; one that broke later may have
  auto sent = std::make_shared<bool>(false);
  QObject::connect(raw, &QNetworkReply::requestSent, raw, [sent] { *sent = true; });
  co_await qCoro(raw).waitForFinished();
  timeout.stop();

  const QByteArray data = raw->isOpen() ? raw->readAll() : QByteArray();
  // a reply that came whole before the guard's abort took hold is given up all the same, and so is
  // one of more values than any real answer holds
  bool tooLarge = timeout.tooLarge() || data.size() > m_config.limits.apiBytes;
  bool givenUp = timeout.fired() || tooLarge;
  const bool json = isJson(raw);
  const QVariant statusAttr = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const std::optional<int> status = statusAttr.isValid() ? std::optional<int>(statusAttr.toInt()) : std::nullopt;
  const QNetworkReply::NetworkError error = raw->error();
  // all of it read: a big reply is read on a worker, which may outlast the client and its replies
  reply.reset();
  QPointer<ApiClient> self(this);
  Decoded read;
  if (!givenUp) read = co_await decodeApart(data, json, m_config.limits);
  if (!self) {
    ApiException gone(QStringLiteral("Request cancelled."));
    gone.unknownOutcome = true;  // it was answered, and the answer is not read
    throw gone;
  }
  tooLarge = tooLarge || read.shape.tooMany;
  givenUp = givenUp || tooLarge;
  std::optional<Json> decoded = givenUp ? std::optional<Json>(Json()) : std::move(read.body);

  if (status) setOnline(true);
  if (status && *status >= 200 && *status <= 299 && error == QNetworkReply::NoError && !givenUp) {
    if (!decoded) throw DataError(QStringLiteral("the reply nests deeper than %1 levels").arg(m_config.limits.depth));
    co_return std::move(*decoded);
  }

  HttpFailure failure;
  failure.path = p.toString();
  // Qt tries a body again only after it went out once
  failure.requestSent = *sent || status.has_value() || error == QNetworkReply::ContentReSendError;
  if (givenUp) {
    failure.kind = tooLarge ? HttpFailure::TooLarge : HttpFailure::ReceiveTimeout;
    if (!status) setOnline(false);  // nothing came back: as any time-out
  } else if (status && !(*status >= 200 && *status <= 299)) {
    failure.kind = HttpFailure::BadResponse;
    failure.status = status;
    if (decoded) failure.body = std::move(*decoded);
  } else {
    failure.kind = kindOf(error);
    if (failure.kind == HttpFailure::ConnectionError || failure.kind == HttpFailure::ConnectionTimeout) setOnline(false);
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
  if (std::optional<QString> m = serverMessage(reply)) return ApiException(*m);
  return ApiException(QStringLiteral("Something went wrong"));
}

ApiException ApiClient::toApiException(const HttpFailure &f) {
  ApiException out = messageOf(f);
  switch (f.kind) {
  case HttpFailure::BadResponse:
    // A gateway's 502/504 or a 500 raised after the commit says nothing of whether the request was
    // carried out; nor does a redirect, which may come after it was.
    out.unknownOutcome = f.status && (*f.status >= 500 || isRedirect(f.status));
    break;
  case HttpFailure::ConnectionTimeout:
  case HttpFailure::ReceiveTimeout:
    out.unknownOutcome = true;
    break;
  case HttpFailure::TooLarge:
    // an answer came that could not be read: what it said is as unknown as after a time-out
    out.unknownOutcome = true;
    break;
  default:
    out.unknownOutcome = f.requestSent;
    break;
  }
  return out;
}

ApiException ApiClient::messageOf(const HttpFailure &f) {
  if (f.kind == HttpFailure::BadResponse && isRedirect(f.status))
    return ApiException(QStringLiteral("The server sent an unexpected redirect. Please try again later."));
  if (std::optional<QString> m = serverMessage(f.body)) return ApiException(*m);
  switch (f.kind) {
  case HttpFailure::ConnectionTimeout:
  case HttpFailure::ReceiveTimeout:
    return ApiException(QStringLiteral("Connection timed out. Check your internet connection."));
  case HttpFailure::TooLarge:  // an answer came, so the connection was fine
    return ApiException(QString::fromLatin1(unreadableAnswerText));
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

PlainHttpClient::PlainHttpClient(AppConfig config, QObject *parent) : QObject(parent), m_config(std::move(config)) {
  // Files may move (a storage bucket's address), but only as far as the configuration allows: never
  // from https down to plain http.
  m_nam.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
  m_nam.setCookieJar(new NoCookieJar(&m_nam));
}

QCoro::Task<QByteArray> PlainHttpClient::fetchBytes(QUrl url, std::chrono::milliseconds limit) {
  QNetworkRequest request(url);
  std::unique_ptr<QNetworkReply, LaterDelete> reply(m_nam.get(request));
  QNetworkReply *raw = reply.get();
  ReplyGuard timeout(raw, limit, m_config.timing.requestDeadline, m_config.limits.downloadBytes);
  followRedirectsAsDownload(raw, m_config);
  co_await qCoro(raw).waitForFinished();
  timeout.stop();
  const QByteArray data = raw->isOpen() ? raw->readAll() : QByteArray();
  const bool tooLarge = timeout.tooLarge() || data.size() > m_config.limits.downloadBytes;
  const bool givenUp = timeout.fired() || tooLarge;
  const QVariant statusAttr = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!givenUp && raw->error() == QNetworkReply::NoError && statusAttr.isValid() && statusAttr.toInt() >= 200 && statusAttr.toInt() <= 299)
    co_return data;
  HttpFailure failure;
  failure.path = url.path();
  if (givenUp) {
    failure.kind = tooLarge ? HttpFailure::TooLarge : HttpFailure::ReceiveTimeout;
  } else if (statusAttr.isValid() && !(statusAttr.toInt() >= 200 && statusAttr.toInt() <= 299)) {
    failure.kind = HttpFailure::BadResponse;
    failure.status = statusAttr.toInt();
  } else {
    failure.kind = kindOf(raw->error());
  }
  throw ApiClient::toApiException(failure);
}

#include "moc_api_client.cpp"
