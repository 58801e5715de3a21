/*
 * Runs an httplib server on its own thread, where one handler, registered for five methods, copies
 * the request into a Request, records it, looks up the scripted reply and then sends, delays or
 * cuts it. The routes and the recorded requests are shared by the test's thread and the server's
 * threads, so one mutex guards both. The two socket-only servers further down use Qt's event loop
 * instead: they act on a connection only while the thread that made them processes events.
 */
#include "fake_backend.h"

#include <httplib.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Gives the port in host byte order, or -1 for a descriptor that is closed, no socket or not IPv4,
// so the scan below can probe any number.
int portOf(int fd, bool peer) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  const int r = peer ? getpeername(fd, reinterpret_cast<sockaddr *>(&a), &len) : getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
  return r == 0 && a.sin_family == AF_INET ? ntohs(a.sin_port) : -1;
}

// httplib gives a handler no socket: the one this request came on is found by its two ports.
void shutDownConnection(int localPort, int remotePort) {
  // Both ports must match. With the server on 5000 and a client on 41000, the accepted socket
  // reads 5000/41000; a client in this same process reads 41000/5000, and the listening socket has
  // no peer, so neither is hit.
  for (int fd = 3; fd < 4096; ++fd)
    if (portOf(fd, false) == localPort && portOf(fd, true) == remotePort) {
      ::shutdown(fd, SHUT_RDWR);
      // Shut down but not closed: httplib still owns the descriptor and closes it itself.
      return;
    }
}

std::string lower(std::string s) {
  // The cast matters: tolower is undefined for a negative char.
  for (auto &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

bool FakeBackend::Request::hasHeader(const std::string &name) const {
  for (const auto &[k, v] : headers)
    if (lower(k) == lower(name)) return true;
  return false;
}

// An absent header and an empty one both give "", so hasHeader tells them apart.
std::string FakeBackend::Request::header(const std::string &name) const {
  for (const auto &[k, v] : headers)
    if (lower(k) == lower(name)) return v;
  return {};
}

// With exceptions off, a body that is not JSON, an empty one included, gives a discarded value
// instead of throwing.
nlohmann::ordered_json FakeBackend::Request::json() const { return nlohmann::ordered_json::parse(body, nullptr, false); }

// The handler is copied under the lock and called after its release, so it may itself call on() or
// count() without deadlocking, and a slow one does not block other requests.
FakeBackend::Reply FakeBackend::answer(const Request &r) const {
  Handler h;
  {
    std::lock_guard<std::mutex> g(m_mutex);
    auto it = m_routes.find(r.method + " " + r.path);
    h = it != m_routes.end() ? it->second : m_otherwise;
  }
  return h ? h(r) : json(404, {{"success", false}, {"message", "no route for " + r.method + " " + r.path}});
}

FakeBackend::Reply FakeBackend::json(int status, const nlohmann::ordered_json &body, int delayMs) {
  return Reply{status, body.dump(), "application/json", delayMs};
}

FakeBackend::Reply FakeBackend::data(const nlohmann::ordered_json &d) {
  nlohmann::ordered_json b = nlohmann::ordered_json::object();
  b["success"] = true;
  b["data"] = d;
  return json(200, b);
}

FakeBackend::FakeBackend() : m_server(std::make_unique<httplib::Server>()) {
  auto handler = [this](const httplib::Request &req, httplib::Response &res) {
    Request r;
    r.method = req.method;
    // "/api/shops" is recorded and routed as "/shops"; the query is not part of the path, so a
    // route matches whatever the query.
    r.path = req.path.rfind("/api", 0) == 0 ? req.path.substr(4) : req.path;
    r.target = req.target;
    for (const auto &[k, v] : req.params) r.query.emplace(k, v);
    for (const auto &[k, v] : req.headers) r.headers.emplace(k, v);
    r.body = req.body;
    for (const auto &[k, f] : req.files) r.parts.emplace(k, Request::Part{f.filename, f.content_type, f.content});
    {
      std::lock_guard<std::mutex> g(m_mutex);
      // Recorded before the reply is worked out, so a test can see a request whose answer is still
      // delayed.
      m_requests.push_back(r);
    }
    Reply reply = answer(r);
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    if (reply.drop) {
      // Shut down before returning, so that whatever httplib writes afterwards cannot reach the
      // client.
      shutDownConnection(req.local_port, req.remote_port);
      return;
    }
    res.status = reply.status;
    if (reply.chunked) {
      // The provider runs after this handler has returned, so the body is shared with it rather
      // than referenced.
      auto body = std::make_shared<std::string>(std::move(reply.body));
      res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink &sink) {
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        // At most 65,536 bytes a call: a body of 150,000 goes out as 65,536, 65,536 and 18,928,
        // and the next call ends it.
        return sink.write(body->data() + offset, std::min<size_t>(64 * 1024, body->size() - offset));
      });
    } else {
      res.set_content(reply.body, reply.contentType.c_str());
    }
    for (const auto &[name, value] : reply.headers) res.set_header(name, value);
  };
  m_server->Get(".*", handler);
  m_server->Post(".*", handler);
  m_server->Put(".*", handler);
  m_server->Patch(".*", handler);
  m_server->Delete(".*", handler);
  m_server->set_keep_alive_max_count(1);
  // Bound before the thread starts, so the port is known to the constructor.
  m_port = m_server->bind_to_any_port("127.0.0.1");
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeBackend::~FakeBackend() { refuseConnections(); }

// Safe to repeat, as the destructor does: the thread is joined only once. The join waits for
// replies still in their delay.
void FakeBackend::refuseConnections() {
  m_server->stop();
  if (m_thread.joinable()) m_thread.join();
}

FakeBackend::Reply FakeBackend::dropped() {
  Reply r;
  r.drop = true;
  return r;
}

FakeBackend::Reply FakeBackend::late(int ms) {
  Reply r = data(nlohmann::ordered_json::object());
  r.delayMs = ms;
  return r;
}

int FakeBackend::count(const std::string &method, const std::string &path) const {
  std::lock_guard<std::mutex> g(m_mutex);
  int n = 0;
  for (const auto &r : m_requests)
    if (r.method == method && r.path == path) ++n;
  return n;
}

QString FakeBackend::serverBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void FakeBackend::on(const std::string &method, const std::string &path, Reply reply) {
  on(method, path, Handler([reply](const Request &) { return reply; }));
}

void FakeBackend::on(const std::string &method, const std::string &path, Handler handler) {
  std::lock_guard<std::mutex> g(m_mutex);
  // A later script for the same method and path replaces the earlier one.
  m_routes[method + " " + path] = std::move(handler);
}

void FakeBackend::otherwise(Handler handler) {
  std::lock_guard<std::mutex> g(m_mutex);
  m_otherwise = std::move(handler);
}

void FakeBackend::onData(const std::string &method, const std::string &path, const nlohmann::ordered_json &d) { on(method, path, data(d)); }

void FakeBackend::onJson(const std::string &method, const std::string &path, int status, const nlohmann::ordered_json &b) {
  on(method, path, json(status, b));
}

std::vector<FakeBackend::Request> FakeBackend::requests() const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_requests;
}

FakeBackend::Request FakeBackend::last() const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_requests.empty() ? Request{} : m_requests.back();
}

FakeBackend::Request FakeBackend::last(const std::string &path) const {
  std::lock_guard<std::mutex> g(m_mutex);
  for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it)
    if (it->path == path) return *it;
  return Request{};
}

int FakeBackend::count() const {
  std::lock_guard<std::mutex> g(m_mutex);
  return int(m_requests.size());
}

void FakeBackend::clearRequests() {
  std::lock_guard<std::mutex> g(m_mutex);
  m_requests.clear();
}

struct SilentServer::Impl {
  QTcpServer server;
  // The server is the sockets' parent, so the connections stay open until it is destroyed.
  std::vector<QTcpSocket *> held;
};

SilentServer::SilentServer() : d(std::make_unique<Impl>()) {
  d->server.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&d->server, &QTcpServer::newConnection, &d->server, [this] {
    while (auto *s = d->server.nextPendingConnection()) d->held.push_back(s);
  });
}
SilentServer::~SilentServer() = default;
QString SilentServer::serverBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(d->server.serverPort()); }

struct DroppingServer::Impl {
  QTcpServer server;
};

DroppingServer::DroppingServer() : d(std::make_unique<Impl>()) {
  d->server.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&d->server, &QTcpServer::newConnection, &d->server, [this] {
    while (auto *s = d->server.nextPendingConnection()) {
      // Closes on the first bytes received, not on connecting, so the client has already begun
      // sending.
      QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
        s->readAll();
        s->abort();
        // Deleted later because the socket is still emitting this signal.
        s->deleteLater();
      });
    }
  });
}
DroppingServer::~DroppingServer() = default;
QString DroppingServer::serverBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(d->server.serverPort()); }

QString closedPortBase() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  // Read before closing, since a closed server reports port 0.
  const quint16 port = probe.serverPort();
  probe.close();
  return QStringLiteral("http://127.0.0.1:%1").arg(port);
}
