// The window thread's longest stall while the client takes the worst replies the caps let
// through: each is served from loopback, asked for through the client's own request layer and
// repository, and what it gives is put in a window's text as a page would show it. A 1 ms timer on
// the window's thread records the longest gap between its ticks, from the request to a few frames
// after the page has the answer: as long as a click or a key would wait.
//
//   kelda_window_stall [--rounds N]
#include "core/api/api_client.h"
#include "core/api/data_error.h"
#include "core/api/json_reader.h"
#include "core/di/core_providers.h"
#include "features/dashboard/dashboard_repository.h"
#include "models/dashboard_stats.h"
#include "models/transaction.h"

#include <qcoro/qcorotask.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "test_container.h"

namespace {

// Answers every connection with one reply, off the window's thread, until stopped.
class OneReplyServer {
public:
  OneReplyServer(int status, std::string body) : m_response(responseOf(status, body)) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(m_fd, 8);
    socklen_t len = sizeof a;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { serve(); });
  }
  ~OneReplyServer() {
    m_stop = true;
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
    m_thread.join();
  }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
  static std::string responseOf(int status, const std::string &body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }
  void serve() {
    while (!m_stop) {
      const int c = ::accept(m_fd, nullptr, nullptr);
      if (c < 0) return;
      std::string request;
      char buf[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, size_t(n));
      }
      size_t sent = 0;
      while (sent < m_response.size()) {
        const ssize_t n = ::write(c, m_response.data() + sent, m_response.size() - sent);
        if (n <= 0) break;
        sent += size_t(n);
      }
      ::shutdown(c, SHUT_WR);
      while (::read(c, buf, sizeof buf) > 0) {}
      ::close(c);
    }
  }

  std::string m_response;
  int m_fd = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

std::string statsWithKeys(int n) {
  std::string out = R"({"success":true,"data":{)";
  for (int i = 0; i < n; ++i) out += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
  return out + R"(,"overall":{"total":5}}})";
}

// `n` recent transfers, each with its own keys and `extra` more the record does not read.
std::string transfersWithKeys(int n, int extra) {
  std::string out = R"({"success":true,"data":{"overall":{"total":5},"recentTx":[)";
  for (int i = 0; i < n; ++i) {
    out += i ? ",{" : "{";
    out += R"("id":"t)" + std::to_string(i) + R"(","txId":"TX)" + std::to_string(i) +
           R"(","senderName":"Achol Deng","recipientName":"Bol Garang","amount":1000,"fee":50,"currency":"SSP","status":"SENT")";
    for (int k = 0; k < extra; ++k) out += ",\"x" + std::to_string(k) + "\":0";
    out += "}";
  }
  return out + "]}}";
}

std::string refusalOf(const std::string &message) { return R"({"success":false,"message":")" + message + "\"}"; }

struct Case {
  const char *name;
  int status;
  std::string body;
  bool readHere = false;  // read on the window's thread, as before
};

struct Figure {
  qint64 longestGapMs = 0;
  qint64 wholeMs = 0;
  QString shown;
};

// As the client did before it read big replies on a worker: the reply read on the window's thread
// once it has come (the byte scan of its shape left out, so a little less than it took).
QCoro::Task<> askReadingHere(ProviderContainer &c, QString &shown, bool &done) {
  try {
    PlainHttpClient plain(c.read(appConfigProvider));
    const QByteArray bytes = co_await plain.fetchBytes(QUrl(c.read(appConfigProvider).apiBase() + QStringLiteral("/dashboard/stats")),
                                                       std::chrono::milliseconds(60000));
    const std::optional<Json> doc = readJson(bytes.constData(), bytes.constData() + bytes.size());
    if (!doc) throw DataError(QStringLiteral("not read"));
    const DashboardStats stats = ApiClient::unwrap(*doc, DashboardStats::fromJson);
    shown = QStringLiteral("Total: %1").arg(stats.overall.total);
  } catch (const ApiException &e) {
    shown = e.message;
  } catch (const std::exception &e) {
    shown = QString::fromUtf8(e.what());
  }
  done = true;
}

QCoro::Task<> ask(ProviderContainer &c, QString &shown, bool &done) {
  try {
    const DashboardStats stats = co_await DashboardRepository(c.read(apiClientProvider)).stats();
    shown = QStringLiteral("Total: %1").arg(stats.overall.total);
  } catch (const ApiException &e) {
    shown = e.message;
  } catch (const std::exception &e) {
    shown = QString::fromUtf8(e.what());
  }
  done = true;
}

Figure measure(const Case &k, QQuickItem *text) {
  OneReplyServer server(k.status, k.body);
  TestContainer t(server.base());
  t.api().setTimeout(std::chrono::milliseconds(60000));
  Figure f;
  QElapsedTimer clock;
  qint64 last = 0;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    f.longestGapMs = std::max(f.longestGapMs, now - last);
    last = now;
  });
  text->setProperty("text", QString());
  QEventLoop settle;  // the window drawn and idle before the request goes
  QTimer::singleShot(200, &settle, &QEventLoop::quit);
  settle.exec();
  clock.start();
  tick.start();
  QString shown;
  bool done = false;
  QCoro::Task<> task = k.readHere ? askReadingHere(t.container, shown, done) : ask(t.container, shown, done);
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done) loop.quit();
  });
  poll.start(1);
  loop.exec();
  // the page shows what it got, and draws it
  text->setProperty("text", shown);
  QEventLoop after;
  QTimer::singleShot(300, &after, &QEventLoop::quit);
  after.exec();
  tick.stop();
  f.wholeMs = clock.elapsed();
  f.shown = shown.left(60);
  return f;
}

}  // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  int rounds = 3;
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--rounds") rounds = std::max(1, atoi(argv[i + 1]));

  QQmlEngine engine;
  QQmlComponent c(&engine);
  c.setData("import QtQuick\nWindow { width: 900; height: 600; visible: true; property alias text: label.text\n"
            "Text { id: label; objectName: 'shown'; width: parent.width; wrapMode: Text.Wrap; textFormat: Text.PlainText } }",
            QUrl());
  std::unique_ptr<QObject> window(c.create());
  auto *win = qobject_cast<QQuickWindow *>(window.get());
  if (!win) {
    std::fprintf(stderr, "%s\n", qPrintable(c.errorString()));
    return 1;
  }
  QQuickItem *text = win->findChild<QQuickItem *>(QStringLiteral("shown"));

  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "Refused\\n";
  const std::string oneObject = statsWithKeys(1990000);
  // the most keys the bound lets through, in one object and in transfers of many keys each
  const std::string atTheBound = statsWithKeys(249990);
  const std::string padded = transfersWithKeys(1000, 240);
  std::string numbers = R"({"success":true,"data":{"chart":[)";
  for (int i = 0; i < 1990000; ++i) numbers += i ? ",0" : "0";
  numbers += "]}}";
  std::string points = R"({"success":true,"data":{"chart":[)";
  for (int i = 0; i < 1990000; ++i) points += i ? ",{}" : "{}";
  points += "]}}";
  const std::vector<Case> cases = {
      {"1.99 million keys as /dashboard/stats (22 MB)", 200, oneObject},
      {"the same, read on the window's thread (before)", 200, oneObject, true},
      {"249,990 keys in one object (at the key bound)", 200, atTheBound},
      {"the same, read on the window's thread (before)", 200, atTheBound, true},
      {"1,000 recent transfers of 240 keys each", 200, padded},
      {"the same, read on the window's thread (before)", 200, padded, true},
      {"1.99 million numbers in one list", 200, numbers},
      {"1.99 million chart points, each an empty object", 200, points},
      {"a refusal with a 1 MB message", 400, refusalOf(std::string(1 << 20, 'm'))},
      {"a refusal of 20,000 lines", 400, refusalOf(lines)},
      {"a plain reply of a few keys", 200, statsWithKeys(10)},
  };
  std::printf("%-50s %s\n", "reply", "longest stall of the window thread, ms (each round) | whole, ms");
  for (const Case &k : cases) {
    std::printf("%-50s", k.name);
    for (int r = 0; r < rounds; ++r) {
      const Figure f = measure(k, text);
      std::printf(" %6lld | %6lld;", static_cast<long long>(f.longestGapMs), static_cast<long long>(f.wholeMs));
      std::fflush(stdout);
    }
    std::printf("\n");
  }
  return 0;
}
