#include "core/api/api_client.h"
#include "core/api/data_error.h"
#include "core/api/network_rules.h"
#include "fake_backend.h"
#include "test_container.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

namespace {
QString messageOf(QCoro::Task<Json> &&task) {
  try {
    run(std::move(task));
  } catch (const ApiException &e) {
    return e.message;
  }
  return QStringLiteral("<no failure>");
}

// Answers every connection with the start of a 200 reply and then one byte at a time, each a
// little before the client's stall limit would end it.
class TrickleServer {
public:
  explicit TrickleServer(int everyMs) {
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, everyMs] {
      while (QTcpSocket *s = m_server.nextPendingConnection()) {
        QObject::connect(s, &QIODevice::readyRead, s, [s, everyMs] {
          s->readAll();
          if (s->property("answering").toBool()) return;
          s->setProperty("answering", true);
          s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n[");
          auto *tick = new QTimer(s);
          QObject::connect(tick, &QTimer::timeout, s, [s] { s->write(" "); });
          tick->start(everyMs);
        });
      }
    });
  }
  QString serverBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
  QTcpServer m_server;
};

// Takes a request's body slowly, 64 KB every 20 ms, until all but its last `fastTail` bytes have
// come, then the rest at once, and answers. The client's socket buffers hold MBs of their own, so
// the body has gone from the client only once the server is into the fast tail.
class SlowReadServer {
public:
  explicit SlowReadServer(qint64 fastTail) {
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, fastTail] {
      while (QTcpSocket *s = m_server.nextPendingConnection()) {
        s->setReadBufferSize(chunk);
        s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, int(chunk));
        auto request = std::make_shared<Request>();
        const auto take = [s, request, fastTail] {
          if (request->answered) return;
          const bool fast = request->length >= 0 && request->body >= request->length - fastTail;
          s->setReadBufferSize(fast ? 0 : chunk);
          const QByteArray in = fast ? s->readAll() : s->read(chunk);
          if (request->length < 0) {
            request->head += in;
            const qsizetype end = request->head.indexOf("\r\n\r\n");
            if (end < 0) return;
            const QRegularExpressionMatch m =
                QRegularExpression("content-length: *(\\d+)", QRegularExpression::CaseInsensitiveOption).match(request->head);
            request->length = m.hasMatch() ? m.captured(1).toLongLong() : 0;
            request->body = request->head.size() - end - 4;
          } else {
            request->body += in.size();
          }
          if (request->body < request->length) return;
          request->answered = true;
          const QByteArray reply = R"({"success":true,"data":{"saved":true}})";
          s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.size()) + "\r\n\r\n" +
                   reply);
        };
        auto *tick = new QTimer(s);
        QObject::connect(tick, &QTimer::timeout, s, take);
        tick->start(20);
        QObject::connect(s, &QIODevice::readyRead, s, [take, request, fastTail] {
          if (request->length >= 0 && request->body >= request->length - fastTail) take();
        });
      }
    });
  }
  QString serverBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
  static constexpr qint64 chunk = 64 * 1024;
  struct Request {
    QByteArray head;
    qint64 length = -1;
    qint64 body = 0;
    bool answered = false;
  };
  QTcpServer m_server;
};

// (built out here: moc misreads some of these literals inside the test class)
std::string nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }
std::string userWith(const std::string &x) { return R"({"success":true,"data":{"id":"u1","x":)" + x + "}}"; }
std::string refusalWith(const std::string &x) { return R"({"message":"No","x":)" + x + "}"; }
std::string bracketsInText(int n) { return '"' + std::string(size_t(n), '[') + "\\\"\""; }
// A reply whose data is an array of `n` copies of `value`.
std::string many(const char *value, int n) {
  std::string out = R"({"success":true,"data":[)";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string(value);
  return out + "]}";
}
// A reply whose data is one object of `n` keys.
std::string manyKeys(int n) {
  std::string out = R"({"success":true,"data":{)";
  for (int i = 0; i < n; ++i) out += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
  return out + "}}";
}
std::string commasInText(int n) { return R"({"success":true,"data":")" + std::string(size_t(n), ',') + R"("})"; }

// Runs f in a thread whose stack is the size of a Windows main thread's.
template <class F> bool onSmallStack(F f) {
  std::unique_ptr<QThread> thread(QThread::create(std::move(f)));
  thread->setStackSize(1024 * 1024);
  thread->start();
  return thread->wait(60000);
}

// A made-up certificate for 127.0.0.1, trusted by the tests alone.
const char kLocalCert[] = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUB/6EDaZG0ed7CQ3DfwgMnlERGoQwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNjE3NTMwOVoYDzIxMjYxMTIy
MTc1MzA5WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAARw1d1dG+6CP9Seu4qBGwCttbi8Oqe7jB+SgayaVbXP/GIEU/NK7agx
JiOer1Lyrei4ieuLeeTCSi3EuqEoWINQo2QwYjAdBgNVHQ4EFgQUjbZoOk+nXnA4
xBY8Cp3xw7Ltt50wHwYDVR0jBBgwFoAUjbZoOk+nXnA4xBY8Cp3xw7Ltt50wDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IGa9xAuw4KhBxLhoiX6NyiUtEr/R3eiqoxekZNug2EOSAiAzPt9lZ1X54VUZWDW3
1GaiPTRDGVSdNcBhTF1w+qIGIg==
-----END CERTIFICATE-----
)";
const char kLocalKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgqku888OsbLGf5BUh
DzVxjFeivO8S9j1Ojf8Xa3XRjUqhRANCAARw1d1dG+6CP9Seu4qBGwCttbi8Oqe7
jB+SgayaVbXP/GIEU/NK7agxJiOer1Lyrei4ieuLeeTCSi3EuqEoWINQ
-----END PRIVATE KEY-----
)";

// An https server that agrees to HTTP/2, reads what the client sends and, once the request's last
// frame (one that ends its stream) has arrived, closes the connection without a word.
class Http2DroppingServer {
public:
  Http2DroppingServer() {
    const QSslCertificate cert{QByteArray(kLocalCert)};
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(cert);
    conf.setPrivateKey(QSslKey(QByteArray(kLocalKey), QSsl::Ec));
    conf.setAllowedNextProtocols({QByteArrayLiteral("h2")});
    m_server.setSslConfiguration(conf);
    QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
      while (QTcpSocket *s = m_server.nextPendingConnection()) {
        auto *ssl = static_cast<QSslSocket *>(s);
        QObject::connect(ssl, &QIODevice::readyRead, ssl, [this, ssl] {
          // the handshake is over by the time the server hands the connection on
          m_protocol = ssl->sslConfiguration().nextNegotiatedProtocol();
          m_received += ssl->readAll();
          if (requestEnded()) ssl->abort();
        });
      }
    });
    m_server.listen(QHostAddress::LocalHost);
    // the client trusts this certificate from now on
    QSslConfiguration client = QSslConfiguration::defaultConfiguration();
    client.addCaCertificate(cert);
    QSslConfiguration::setDefaultConfiguration(client);
  }
  QString serverBase() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()); }
  QByteArray protocol() const { return m_protocol; }

private:
  // after the 24-byte preface, frames of a 9-byte head: length (3), type, flags, stream (4)
  bool requestEnded() const {
    qsizetype at = 24;
    while (at + 9 <= m_received.size()) {
      const auto byte = [this](qsizetype i) { return quint8(m_received.at(i)); };
      const qsizetype length = (byte(at) << 16) | (byte(at + 1) << 8) | byte(at + 2);
      const quint8 type = byte(at + 3);
      const bool endStream = byte(at + 4) & 0x1;
      // DATA or HEADERS that end the stream
      if ((type == 0x0 || type == 0x1) && endStream) return true;
      at += 9 + length;
    }
    return false;
  }

  QSslServer m_server;
  QByteArray m_protocol;
  QByteArray m_received;
};
}  // namespace

class TestApiClient : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void bearerOnlyWhileATokenIsStored() {
    FakeBackend backend;
    backend.onData("GET", "/auth/me", {{"id", "1"}});
    TestContainer t(backend.serverBase());
    run(t.api().get(path("auth", "me")));
    QVERIFY(!backend.last().hasHeader("Authorization"));
    run(t.storage().writeToken("abc"));
    run(t.api().get(path("auth", "me")));
    QCOMPARE(backend.last().header("Authorization"), std::string("Bearer abc"));
    run(t.storage().clear());
    run(t.api().get(path("auth", "me")));
    QVERIFY(!backend.last().hasHeader("Authorization"));
  }

  void pathsAndQueriesAreEncoded() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    backend.onData("GET", "/merchants/a/b c", Json::object());
    run(t.api().get(path("merchants", QStringLiteral("a/b c")), Query{{"email", "a+b@x.com"}, {"q", "x&y=z"}}));
    QCOMPARE(backend.last().target, std::string("/api/merchants/a%2Fb%20c?email=a%2Bb%40x.com&q=x%26y%3Dz"));
    QCOMPARE(backend.last().query.find("email")->second, std::string("a+b@x.com"));
  }

  void dotSegmentsAreRefused_data() {
    QTest::addColumn<QString>("segment");
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("empty") << "";
  }
  void dotSegmentsAreRefused() {
    QFETCH(QString, segment);
    QVERIFY_THROWS_EXCEPTION(ApiException, path("branches", segment, "balances"));
    QCOMPARE(path("branches", QStringLiteral("..x")).toString(), QStringLiteral("/branches/..x"));
  }

  void bodies() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    backend.onData("POST", "/x", nullptr);
    Json body = Json::object();
    body["zeta"] = 500.0;
    body["alpha"] = "a";
    run(t.api().post(path("x"), body));
    QCOMPARE(backend.last().body, std::string(R"({"zeta":500.0,"alpha":"a"})"));
    QCOMPARE(backend.last().header("Content-Type"), std::string("application/json"));
    run(t.api().post(path("x")));
    QCOMPARE(backend.last().body, std::string());
    QCOMPARE(backend.last().header("Content-Length"), std::string("0"));
  }

  void multipart() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    backend.onData("PUT", "/merchants/me/logo", {{"logoUrl", "l.png"}});
    QTemporaryDir dir;
    const QString file = dir.filePath("shop logo.png");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("PNGDATA");
    f.close();
    run(t.api().upload(ApiClient::Method::Put, path("merchants", "me", "logo"), Multipart{{{"name", "Shop"}}, {{"logo", file}}}));
    const auto r = backend.last();
    QVERIFY(r.header("Content-Type").rfind("multipart/form-data", 0) == 0);
    QCOMPARE(r.parts.size(), size_t(2));
    QCOMPARE(r.parts.find("logo")->second.filename, std::string("shop logo.png"));
    QCOMPARE(r.parts.find("logo")->second.content, std::string("PNGDATA"));
    QCOMPARE(r.parts.find("logo")->second.contentType, std::string("image/png"));
    QCOMPARE(r.parts.find("name")->second.content, std::string("Shop"));
  }

  void unwrap_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("expected");  // the reader's input, or "raise: message"
    QTest::newRow("data") << R"({"success":true,"data":{"a":1}})"
                          << R"({"a":1})";
    QTest::newRow("data null") << R"({"success":true,"data":null})"
                               << "null";
    QTest::newRow("no data: whole body") << R"({"success":true,"count":3})"
                                         << R"({"success":true,"count":3})";
    QTest::newRow("refusal with message") << R"({"success":false,"message":"No funds"})"
                                          << "raise: No funds";
    QTest::newRow("refusal without message") << R"({"success":false})"
                                             << "raise: Something went wrong";
    QTest::newRow("refusal with null message") << R"({"success":false,"message":null})"
                                               << "raise: Something went wrong";
    QTest::newRow("refusal of many lines") << QString(R"({"success":false,"message":")") + QString("No\\n").repeated(20000) + "\"}"
                                           << "raise: " + QString("No ").repeated(99) + "No" + QChar(0x2026);
    QTest::newRow("success text false is no refusal") << R"({"success":"false","data":1})"
                                                      << "1";
    QTest::newRow("success 0 is no refusal") << R"({"success":0})"
                                             << R"({"success":0})";
    QTest::newRow("a list") << R"([1,2])"
                            << "[1,2]";
    QTest::newRow("a text") << R"("hello")"
                            << R"("hello")";
  }
  void unwrap() {
    QFETCH(QString, reply);
    QFETCH(QString, expected);
    QString got;
    try {
      got = QString::fromStdString(ApiClient::unwrap(Json::parse(reply.toStdString()), [](const Json &j) { return j.dump(); }));
    } catch (const ApiException &e) {
      got = QStringLiteral("raise: ") + e.message;
    }
    QCOMPARE(got, expected);
  }

  void failures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("302 with message") << 302 << "application/json"
                                      << R"({"message":"Moved"})"
                                      << "The server sent an unexpected redirect. Please try again later.";
    QTest::newRow("503 with message") << 503 << "application/json"
                                      << R"({"message":"Maintenance"})"
                                      << "Maintenance";
    QTest::newRow("503 empty") << 503 << "application/json"
                               << ""
                               << "The server is temporarily unavailable. Please try again in a moment.";
    QTest::newRow("500 html") << 500 << "text/html"
                              << "<html>oops</html>"
                              << "The server is temporarily unavailable. Please try again in a moment.";
    QTest::newRow("404 html") << 404 << "text/html"
                              << "<html><body>Not Found</body></html>"
                              << "Something went wrong. Please try again.";
    QTest::newRow("400 with message") << 400 << "application/json"
                                      << R"({"success":false,"message":"Bad code"})"
                                      << "Bad code";
    QTest::newRow("400 message null") << 400 << "application/json"
                                      << R"({"message":null})"
                                      << "Something went wrong. Please try again.";
    QTest::newRow("422 numeric message") << 422 << "application/json"
                                         << R"({"message":42})"
                                         << "42";
    // every view shows the message: one line, bounded, whatever the server sent
    const std::string megabyte(1 << 20, 'm');
    QTest::newRow("400, a megabyte of message")
        << 400 << "application/json" << QString::fromStdString(R"({"message":")" + megabyte + R"("})")
        << QString(299, QLatin1Char('m')) + QChar(0x2026);
    QTest::newRow("400, a message of lines") << 400 << "application/json"
                                             << R"({"message":"Bad\ncode\r\n\tNo"})"
                                             << "Bad code No";
    QTest::newRow("400, a message of nothing shown") << 400 << "application/json"
                                                     << R"({"message":"\u200b\n"})"
                                                     << "Something went wrong. Please try again.";
    QTest::newRow("503, a megabyte of message")
        << 503 << "application/json" << QString::fromStdString(R"({"message":")" + megabyte + R"("})")
        << QString(299, QLatin1Char('m')) + QChar(0x2026);
  }
  void failures() {
    QFETCH(int, status);
    QFETCH(QString, contentType);
    QFETCH(QString, body);
    QFETCH(QString, message);
    FakeBackend backend;
    backend.on("GET", "/x", FakeBackend::Reply{status, body.toStdString(), contentType.toStdString()});
    TestContainer t(backend.serverBase());
    QCOMPARE(messageOf(t.api().get(path("x"))), message);
  }

  void timeOut() {
    SilentServer silent;
    TestContainer t(silent.serverBase());
    t.api().setTimeout(std::chrono::milliseconds(300));
    QCOMPARE(messageOf(t.api().get(path("x"))), QStringLiteral("Connection timed out. Check your internet connection."));
  }

  void closedPort() {
    TestContainer t(closedPortBase());
    QCOMPARE(messageOf(t.api().get(path("x"))), QStringLiteral("Could not reach the server. Check your internet connection."));
  }

  void droppedConnection() {
    DroppingServer dropping;
    TestContainer t(dropping.serverBase());
    QCOMPARE(messageOf(t.api().get(path("x"))), QStringLiteral("Could not reach the server. Check your internet connection."));
  }

  // Whether a failed request may have been carried out all the same: only once it went out and
  // then timed out or lost its connection; never after a refusal or a connection that never opened.
  // Exactly one request, too: the transport sends nothing twice.
  void unknownOutcomeOnlyAfterTheRequestWentOut_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("unknownOutcome");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused by the server") << "refusal" << false << 1 << "No funds";
    QTest::newRow("server error") << "500" << true << 1 << "The server is temporarily unavailable. Please try again in a moment.";
    QTest::newRow("server error with a message") << "500 json" << true << 1 << "Ledger busy";
    QTest::newRow("gateway time-out") << "504" << true << 1 << "The server is temporarily unavailable. Please try again in a moment.";
    QTest::newRow("redirect") << "303" << true << 1 << "The server sent an unexpected redirect. Please try again later.";
    QTest::newRow("not found") << "404" << false << 1 << "Something went wrong. Please try again.";
    QTest::newRow("time-out") << "late" << true << 1 << "Connection timed out. Check your internet connection.";
    QTest::newRow("dropped after the request") << "drop" << true << 1 << "Could not reach the server. Check your internet connection.";
    QTest::newRow("dropped after a request without a body")
        << "drop, no body" << true << 1 << "Could not reach the server. Check your internet connection.";
    QTest::newRow("connection refused") << "refused" << false << 0 << "Could not reach the server. Check your internet connection.";
  }
  void unknownOutcomeOnlyAfterTheRequestWentOut() {
    QFETCH(QString, how);
    QFETCH(bool, unknownOutcome);
    QFETCH(int, requests);
    QFETCH(QString, message);
    FakeBackend backend;
    backend.onData("GET", "/warm", Json::object());
    if (how == "refusal") backend.onJson("POST", "/pay", 400, {{"success", false}, {"message", "No funds"}});
    if (how == "500") backend.on("POST", "/pay", FakeBackend::Reply{500, "<html>oops</html>", "text/html"});
    if (how == "500 json") backend.onJson("POST", "/pay", 500, {{"success", false}, {"message", "Ledger busy"}});
    if (how == "504") backend.on("POST", "/pay", FakeBackend::Reply{504, "", "text/plain"});
    if (how == "303") backend.on("POST", "/pay", FakeBackend::Reply{303, "", "text/plain", 0, {{"Location", "/api/done"}}});
    if (how == "404") backend.on("POST", "/pay", FakeBackend::Reply{404, "<html>no</html>", "text/html"});
    if (how == "late") backend.on("POST", "/pay", FakeBackend::late(1500));
    if (how.startsWith("drop")) backend.on("POST", "/pay", FakeBackend::dropped());
    TestContainer t(backend.serverBase());
    t.api().setTimeout(std::chrono::milliseconds(300));
    run(t.api().get(path("warm")));  // a connection used before, as a signed-in client's is
    if (how == "refused") backend.refuseConnections();
    std::optional<ApiException> failure;
    try {
      if (how.endsWith("no body"))
        run(t.api().post(path("pay")));
      else
        run(t.api().post(path("pay"), Json{{"amount", 5}}));
    } catch (const ApiException &e) {
      failure = e;
    }
    QVERIFY(failure);
    QCOMPARE(failure->message, message);
    QCOMPARE(failure->unknownOutcome, unknownOutcome);
    QCOMPARE(backend.count("POST", "/pay"), requests);
  }

  // The same over HTTP/2, as a server on https is likely to speak it (the fake backend speaks
  // HTTP/1.1 only): a connection that breaks after the request went out may have carried it out.
  void unknownOutcomeAfterAnHttp2ConnectionBroke_data() {
    QTest::addColumn<bool>("withBody");
    QTest::newRow("with a body") << true;
    QTest::newRow("without a body") << false;
  }
  void unknownOutcomeAfterAnHttp2ConnectionBroke() {
    QFETCH(bool, withBody);
    if (!QSslSocket::supportsSsl()) QSKIP("no TLS on this machine");
    Http2DroppingServer server;
    TestContainer t(server.serverBase());
    std::optional<ApiException> failure;
    try {
      if (withBody)
        run(t.api().post(path("pay"), Json{{"amount", 5}}));
      else
        run(t.api().post(path("pay")));
    } catch (const ApiException &e) {
      failure = e;
    }
    QCOMPARE(server.protocol(), QByteArrayLiteral("h2"));
    QVERIFY(failure);
    QCOMPARE(failure->message, QStringLiteral("Could not reach the server. Check your internet connection."));
    QVERIFY(failure->unknownOutcome);
  }

  // The connection label follows the latest request: any reply means online, a failure to reach
  // the server or a time-out offline, until the next reply.
  void onlineFollowsTheLatestRequest() {
    FakeBackend backend;
    backend.on("GET", "/slow", FakeBackend::Reply{200, "{}", "application/json", 800});
    backend.on("GET", "/broken", FakeBackend::Reply{500, "<html>oops</html>", "text/html"});
    backend.onData("GET", "/ok", Json::object());
    TestContainer t(backend.serverBase());
    t.api().setTimeout(std::chrono::milliseconds(300));
    QSignalSpy changes(&t.api(), &ApiClient::onlineChanged);
    QVERIFY(t.api().online());
    messageOf(t.api().get(path("slow")));
    QVERIFY(!t.api().online());
    messageOf(t.api().get(path("broken")));  // the server answered, if only with an error
    QVERIFY(t.api().online());
    messageOf(t.api().get(path("slow")));
    run(t.api().get(path("ok")));
    QVERIFY(t.api().online());
    QCOMPARE(changes.count(), 4);

    TestContainer closed(closedPortBase());
    messageOf(closed.api().get(path("x")));
    QVERIFY(!closed.api().online());
  }

  // A cookie the server sets is neither kept nor sent: the bearer token is the only credential.
  void cookiesAreNeitherKeptNorSent() {
    FakeBackend backend;
    FakeBackend::Reply withCookie = FakeBackend::data(Json::object());
    withCookie.headers.insert({"Set-Cookie", "sid=user-one; Path=/"});
    backend.on("GET", "/auth/me", withCookie);
    backend.on("GET", "/uploads/logos/a.png", FakeBackend::Reply{200, "IMG", "image/png", 0, {{"Set-Cookie", "sid=x; Path=/"}}});
    TestContainer t(backend.serverBase());
    run(t.api().get(path("auth", "me")));
    run(t.api().get(path("auth", "me")));
    QVERIFY(!backend.last().hasHeader("Cookie"));
    PlainHttpClient plain;
    const QUrl logo = t.api().config().logoUrl(QStringLiteral("a.png"));
    run(plain.fetchBytes(logo, std::chrono::milliseconds(2000)));
    run(plain.fetchBytes(logo, std::chrono::milliseconds(2000)));
    QVERIFY(!backend.last().hasHeader("Cookie"));
  }

  void toApiExceptionKinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("connect") << int(HttpFailure::ConnectionTimeout) << "Connection timed out. Check your internet connection.";
    QTest::newRow("receive") << int(HttpFailure::ReceiveTimeout) << "Connection timed out. Check your internet connection.";
    QTest::newRow("too large") << int(HttpFailure::TooLarge) << QString::fromLatin1(unreadableAnswerText);
    QTest::newRow("certificate") << int(HttpFailure::BadCertificate) << "Something went wrong. Please try again.";
    QTest::newRow("cancel") << int(HttpFailure::Cancelled) << "Request cancelled.";
    QTest::newRow("bad response, no status") << int(HttpFailure::BadResponse) << "Something went wrong. Please try again.";
    QTest::newRow("unknown") << int(HttpFailure::Unknown) << "Something went wrong. Please try again.";
  }
  void toApiExceptionKinds() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    HttpFailure f;
    f.kind = HttpFailure::Kind(kind);
    QCOMPARE(ApiClient::toApiException(f).message, message);
  }

  void unauthorizedHook() {
    FakeBackend backend;
    backend.onJson("GET", "/auth/me", 401, {{"success", false}, {"message", "Session expired"}});
    backend.on("POST", "/auth/login/verify-totp", FakeBackend::Reply{401, "", "application/json"});
    backend.on("POST", "/auth/login", FakeBackend::Reply{401, "", "application/json"});
    TestContainer t(backend.serverBase());
    int calls = 0;
    t.api().onUnauthorized = [&calls] { ++calls; };
    QCOMPARE(messageOf(t.api().get(path("auth", "me"))), QStringLiteral("Session expired"));
    QCOMPARE(calls, 1);
    QCOMPARE(messageOf(t.api().post(path("auth", "login", "verify-totp"), Json::object())),
             QStringLiteral("Something went wrong. Please try again."));
    QCOMPARE(messageOf(t.api().post(path("auth", "login"), Json::object())), QStringLiteral("Something went wrong. Please try again."));
    QCOMPARE(calls, 1);
  }

  // A 401 ends only the session whose token it refused: an answer to a request sent before a
  // sign-in (with no token, or another) leaves the new session alone.
  void unauthorizedEndsOnlyTheSessionItRefused() {
    FakeBackend backend;
    backend.on("GET", "/dashboard/stats", FakeBackend::Reply{401, R"({"success":false})", "application/json", 300});
    TestContainer t(backend.serverBase());
    int calls = 0;
    t.api().onUnauthorized = [&calls] { ++calls; };
    for (const char *before : {"", "old"}) {
      if (*before) run(t.storage().writeToken(before));
      QCoro::Task<Json> pending = t.api().get(path("dashboard", "stats"));
      QTRY_COMPARE(backend.count(), 1);
      QCOMPARE(backend.last().hasHeader("Authorization"), *before != 0);
      run(t.storage().writeToken("new"));
      QCOMPARE(messageOf(std::move(pending)), QStringLiteral("Something went wrong. Please try again."));
      QCOMPARE(calls, 0);
      backend.clearRequests();
      run(t.storage().clear());
    }
    run(t.storage().writeToken("new"));
    (void)messageOf(t.api().get(path("dashboard", "stats")));
    QCOMPARE(calls, 1);
  }

  // A redirect is the API's answer, never a road for the token: nothing reaches the other host, and
  // a request that may have been carried out before it has an unknown outcome.
  void redirectsAreNotFollowed_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("status");
    QTest::newRow("GET 302") << "GET" << 302;
    QTest::newRow("POST 302") << "POST" << 302;
    QTest::newRow("POST 303") << "POST" << 303;
    QTest::newRow("POST 307") << "POST" << 307;
    QTest::newRow("PUT 308") << "PUT" << 308;
  }
  void redirectsAreNotFollowed() {
    QFETCH(QString, method);
    QFETCH(int, status);
    FakeBackend api;
    FakeBackend elsewhere;
    elsewhere.otherwise([](const FakeBackend::Request &) { return FakeBackend::data({{"redeemed", true}}); });
    const std::string verb = method.toStdString();
    api.on(verb, "/redeem",
           FakeBackend::Reply{status, "", "text/html", 0, {{"Location", elsewhere.serverBase().toStdString() + "/api/redeem"}}});
    TestContainer t(api.serverBase());
    run(t.storage().writeToken("abc"));
    std::optional<ApiException> failure;
    try {
      if (method == "GET")
        run(t.api().get(path("redeem")));
      else if (method == "PUT")
        run(t.api().put(path("redeem"), Json{{"code", "X"}}));
      else
        run(t.api().post(path("redeem"), Json{{"code", "X"}}));
    } catch (const ApiException &e) {
      failure = e;
    }
    QVERIFY(failure);
    QCOMPARE(failure->message, QStringLiteral("The server sent an unexpected redirect. Please try again later."));
    QVERIFY(failure->unknownOutcome);
    QCOMPARE(api.count(verb, "/redeem"), 1);
    QCOMPARE(api.last().header("Authorization"), std::string("Bearer abc"));
    QTest::qWait(100);
    QCOMPARE(elsewhere.count(), 0);
  }

  // A reply nested without bound is unreadable, in a stack the size of a Windows main thread's:
  // nothing reading, copying, dumping or destroying it may recurse with its depth.
  void deepRepliesAreUnreadable_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<std::string>("body");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("deep data") << 200 << userWith(nested(100000)) << "unreadable";
    QTest::newRow("deep refusal") << 400 << refusalWith(nested(100000)) << "Something went wrong. Please try again.";
    QTest::newRow("just within the limit") << 200 << userWith(nested(126)) << "read";
    QTest::newRow("brackets inside a text") << 200 << userWith(bracketsInText(100000)) << "read";
  }
  void deepRepliesAreUnreadable() {
    QFETCH(int, status);
    QFETCH(std::string, body);
    QFETCH(QString, outcome);
    FakeBackend backend;
    backend.on("GET", "/auth/me", FakeBackend::Reply{status, body, "application/json"});
    const QString base = backend.serverBase();
    QString got;
    QVERIFY(onSmallStack([&got, base] {
      TestContainer t(base);
      try {
        const Json reply = run(t.api().get(path("auth", "me")));
        const Json copy = reply;
        got = copy.dump().size() > 0 ? QStringLiteral("read") : QString();
      } catch (const DataError &) {
        got = QStringLiteral("unreadable");
      } catch (const ApiException &e) {
        got = e.message;
      }
    }));
    QCOMPARE(got, outcome);
  }

  // No server holds or fills the client: a reply over its cap, or one that trickles past the
  // request's deadline, ends as a time-out does (an unknown outcome, for a request that may move money).
  void repliesAreBounded_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("over the cap, length given") << "big";
    QTest::newRow("over the cap, chunked") << "big chunked";
    QTest::newRow("trickling past the deadline") << "trickle";
  }
  void repliesAreBounded() {
    QFETCH(QString, how);
    FakeBackend backend;
    TrickleServer trickle(100);
    const std::string big = "[\"" + std::string(3 * 1024 * 1024, 'x') + "\"]";
    backend.on("POST", "/pay", FakeBackend::Reply{200, big, "application/json"});
    backend.on("POST", "/chunked", [big](const FakeBackend::Request &) {
      FakeBackend::Reply r{200, big, "application/json"};
      r.chunked = true;
      return r;
    });
    TestContainer t(how == "trickle" ? trickle.serverBase() : backend.serverBase());
    // a loaded machine may stall a big reply past a short limit, which is a time-out, not the cap
    const bool trickling = how == "trickle";
    t.api().setTimeout(std::chrono::milliseconds(trickling ? 400 : 20000));
    t.api().setLimits(ReplyLimits{1024 * 1024, 1024 * 1024, 128}, std::chrono::milliseconds(trickling ? 1500 : 30000));
    std::optional<ApiException> failure;
    try {
      run(t.api().post(path(how == "big chunked" ? "chunked" : "pay"), Json{{"amount", 5}}));
    } catch (const ApiException &e) {
      failure = e;
    }
    QVERIFY(failure);
    // an answer too big came whole over a working connection; a trickle is a time-out
    QCOMPARE(failure->message, how == "trickle" ? QStringLiteral("Connection timed out. Check your internet connection.")
                                                : QString::fromLatin1(unreadableAnswerText));
    QVERIFY(failure->unknownOutcome);
  }

  // A request with a body has the whole deadline once the body has gone, however long sending took
  // (a photo on a slow line); the stall rule still ends one that stops moving.
  void deadlineCountsFromTheSentBody() {
    // the client's socket buffers hold MBs (some 13 MB on this machine's loopback): a body far larger
    SlowReadServer server(30 * 1024 * 1024);
    TestContainer t(server.serverBase());
    t.api().setTimeout(std::chrono::milliseconds(1000));
    t.api().setLimits(ReplyLimits{}, std::chrono::milliseconds(1500));
    const Json body{{"photo", std::string(40 * 1024 * 1024, 'x')}};
    QElapsedTimer sending;
    sending.start();
    const Json reply = run(t.api().post(path("photos"), body));
    QCOMPARE(reply.dump(), std::string(R"({"success":true,"data":{"saved":true}})"));
    QVERIFY2(sending.elapsed() > 1500, "the body went faster than the deadline");
  }

  // A reply of more values than any real page holds (ten million empty objects in 31 MB took a
  // gigabyte once parsed) is given up as one over the byte cap is, and so is one of more keys than
  // a quarter million (a record walks its object for each key it reads: 1.99 million keys held the
  // window's thread for 160 ms after the reply was read). Each says the answer could not be read.
  void manyValuesAreGivenUp_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<std::string>("body");
    QTest::addColumn<QString>("outcome");
    const QString unreadable = QString::fromLatin1(unreadableAnswerText);
    QTest::newRow("three million empty objects") << 200 << many("{}", 3000000) << unreadable;
    QTest::newRow("three million numbers in a refusal") << 400 << many("0", 3000000) << unreadable;
    QTest::newRow("within the bound") << 200 << many("0", 1999990) << "read";
    QTest::newRow("commas in a text are no values") << 200 << commasInText(3000000) << "read";
    QTest::newRow("one object of 1.99 million keys") << 200 << manyKeys(1990000) << unreadable;
    QTest::newRow("keys just past the bound") << 200 << manyKeys(249999) << unreadable;
    QTest::newRow("keys at the bound") << 200 << manyKeys(249998) << "read";
    QTest::newRow("colons in a text are no keys") << 200 << std::string(R"({"success":true,"data":")") + std::string(300000, ':') + "\"}"
                                                  << "read";
  }
  void manyValuesAreGivenUp() {
    QFETCH(int, status);
    QFETCH(std::string, body);
    QFETCH(QString, outcome);
    FakeBackend backend;
    // with a charset the fake server leaves the body uncompressed: compressing 20 MB took it longer
    // than the client waits for a first byte
    backend.on("POST", "/pay", FakeBackend::Reply{status, body, "application/json; charset=utf-8"});
    TestContainer t(backend.serverBase());
    QString got;
    bool unknown = false;
    try {
      run(t.api().post(path("pay"), Json{{"amount", 5}}));
      got = QStringLiteral("read");
    } catch (const ApiException &e) {
      got = e.message;
      unknown = e.unknownOutcome;
    }
    QCOMPARE(got, outcome);
    QCOMPARE(unknown, got != "read");
  }

  // Downloads carry no token, may move to plain http only on this machine and only while the server
  // is plain http on this machine itself (the demo, the tests), and are capped too.
  void downloads_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("httpsServer");     // the configured server's address is https
    QTest::addColumn<QByteArray>("expected");  // the bytes, or "fail"
    QTest::newRow("moved on this machine") << "moved" << false << QByteArray("IMG");
    QTest::newRow("moved to plain http on this machine, the server https") << "moved" << true << QByteArray("fail");
    QTest::newRow("moved to plain http elsewhere") << "downgraded" << false << QByteArray("fail");
    QTest::newRow("over the cap") << "big" << false << QByteArray("fail");
  }
  void downloads() {
    QFETCH(QString, how);
    QFETCH(bool, httpsServer);
    QFETCH(QByteArray, expected);
    FakeBackend backend;
    FakeBackend storage;
    storage.otherwise([](const FakeBackend::Request &) { return FakeBackend::Reply{200, "IMG", "image/png"}; });
    const std::string to = how == "moved" ? storage.serverBase().toStdString() + "/uploads/logos/a.png" : "http://192.0.2.1/a.png";
    backend.otherwise([to, how](const FakeBackend::Request &) {
      if (how == "big") return FakeBackend::Reply{200, std::string(5000, 'x'), "image/png"};
      return FakeBackend::Reply{302, "", "text/plain", 0, {{"Location", to}}};
    });
    AppConfig config;
    config.serverBase = httpsServer ? QStringLiteral("https://api.zarvo.app") : backend.serverBase();
    config.limits.downloadBytes = 4000;
    PlainHttpClient plain(config);
    const QUrl url(backend.serverBase() + "/uploads/logos/a.png");
    QByteArray got;
    try {
      got = run(plain.fetchBytes(url, std::chrono::milliseconds(2000)));
    } catch (const ApiException &) {
      got = "fail";
    }
    QCOMPARE(got, expected);
    QCOMPARE(storage.count(), expected == "fail" ? 0 : 1);
    for (const auto &r : storage.requests()) QVERIFY(!r.hasHeader("Authorization"));
  }

  void plainClientSendsNoToken() {
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    run(t.storage().writeToken("abc"));
    backend.on("GET", "/uploads/logos/a b.png", FakeBackend::Reply{200, "IMG", "image/png"});
    PlainHttpClient plain;
    const QUrl url = t.api().config().logoUrl(QStringLiteral("a b.png"));
    QCOMPARE(url.toString(QUrl::FullyEncoded), backend.serverBase() + "/uploads/logos/a%20b.png");
    QCOMPARE(run(plain.fetchBytes(url, std::chrono::milliseconds(2000))), QByteArray("IMG"));
    QVERIFY(!backend.last().hasHeader("Authorization"));
  }

  // Qt sends a redirected request with the first one's headers: a request of the download rules
  // that carries a credential follows a redirect only within its own origin.
  void aCredentialStaysWithItsOrigin_data() {
    QTest::addColumn<bool>("credential");
    QTest::addColumn<bool>("sameOrigin");  // moved within its origin, or to another port here
    QTest::addColumn<bool>("followed");
    QTest::newRow("a credential, moved within its origin") << true << true << true;
    QTest::newRow("a credential, moved to another origin") << true << false << false;
    QTest::newRow("no credential, moved to another origin") << false << false << true;
  }
  void aCredentialStaysWithItsOrigin() {
    QFETCH(bool, credential);
    QFETCH(bool, sameOrigin);
    QFETCH(bool, followed);
    FakeBackend backend;
    FakeBackend elsewhere;
    const auto files = [](const std::string &to) {
      return [to](const FakeBackend::Request &r) {
        if (r.target.find("moved") != std::string::npos) return FakeBackend::Reply{200, "IMG", "image/png"};
        return FakeBackend::Reply{302, "", "text/plain", 0, {{"Location", to}}};
      };
    };
    const std::string to = (sameOrigin ? backend.serverBase() : elsewhere.serverBase()).toStdString() + "/moved.png";
    backend.otherwise(files(to));
    elsewhere.otherwise(files(to));
    AppConfig config;
    config.serverBase = backend.serverBase();
    DownloadAccessManager manager(config);
    QNetworkRequest request(QUrl(backend.serverBase() + "/uploads/logos/a.png"));
    if (credential) request.setRawHeader("Authorization", "Bearer secret");
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    QCOMPARE(reply->error() == QNetworkReply::NoError, followed);
    QCOMPARE(reply->readAll(), followed ? QByteArray("IMG") : QByteArray());
    QCOMPARE(elsewhere.count(), !sameOrigin && followed ? 1 : 0);
    for (const auto &r : elsewhere.requests()) QVERIFY(!r.hasHeader("Authorization"));
  }

  // One rule for every address of an uploaded file: a name that cannot be one file of its folder
  // gives no address (the view's failed-image box), never an exception.
  void uploadedFileAddresses_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");  // after the server base; empty: no address
    QTest::newRow("logo") << "logo"
                          << "a b.png"
                          << "/uploads/logos/a%20b.png";
    QTest::newRow("logo with a slash") << "logo"
                                       << "x/y.png"
                                       << "/uploads/logos/x%2Fy.png";
    for (const char *kind : {"logo", "kyc"}) {
      for (const char *bad : {"", ".", ".."}) QTest::addRow("%s '%s'", kind, bad) << kind << bad << "";
    }
    QTest::newRow("kyc") << "kyc"
                         << "id 1.png"
                         << "/uploads/kyc/id%201.png";
    QTest::newRow("upload") << "upload"
                            << "chat/a b.m4a"
                            << "/uploads/chat/a%20b.m4a";
    QTest::newRow("upload, empty segments dropped") << "upload"
                                                    << "/chat//p.png"
                                                    << "/uploads/chat/p.png";
    QTest::newRow("upload empty") << "upload"
                                  << ""
                                  << "";
    QTest::newRow("upload only slashes") << "upload"
                                         << "//"
                                         << "";
    QTest::newRow("upload climbing") << "upload"
                                     << "chat/../../etc"
                                     << "";
    QTest::newRow("upload dot") << "upload"
                                << "chat/./p.png"
                                << "";
  }
  void uploadedFileAddresses() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, address);
    AppConfig config;
    config.serverBase = QStringLiteral("https://api.example.org");
    QUrl url;
    try {
      url = kind == "logo" ? config.logoUrl(name) : kind == "kyc" ? config.kycPhotoUrl(name) : config.uploadUrl(name);
    } catch (...) {
      QFAIL("an address threw");
    }
    QCOMPARE(url.toString(QUrl::FullyEncoded), address.isEmpty() ? QString() : config.serverBase + address);
  }

  void serverBaseOverride_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << "https://api.example.org" << true;
    QTest::newRow("loopback http") << "http://127.0.0.1:8080" << true;
    QTest::newRow("localhost http") << "http://localhost:8080" << true;
    QTest::newRow("remote http") << "http://api.example.org" << false;
    QTest::newRow("trailing slash") << "https://api.example.org/" << false;
    QTest::newRow("other scheme") << "ftp://127.0.0.1" << false;
  }
  void serverBaseOverride() {
    QFETCH(QString, base);
    QFETCH(bool, accepted);
    QCOMPARE(AppConfig::acceptableServerBase(base), accepted);
  }
};

QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
