#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// A real HTTP server on 127.0.0.1 at a free port. Replies are scripted per method and path
// (the path below "/api"); every request is recorded as it arrived.
class FakeBackend {
public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0;
    std::multimap<std::string, std::string> headers;  // sent besides Content-Type
    bool drop = false;                                // close the connection once the request is read, answering nothing
    bool chunked = false;                             // the body in chunks, its length untold
  };
  struct Request {
    std::string method;
    std::string path;                               // decoded, below "/api"
    std::string target;                             // raw, as sent: "/api/x%2Fy?q=a%2Bb"
    std::multimap<std::string, std::string> query;  // decoded
    std::multimap<std::string, std::string> headers;
    std::string body;
    struct Part {
      std::string filename;
      std::string contentType;
      std::string content;
    };
    std::multimap<std::string, Part> parts;  // multipart fields and files by name
    bool hasHeader(const std::string &name) const;
    std::string header(const std::string &name) const;
    nlohmann::ordered_json json() const;
  };
  using Handler = std::function<Reply(const Request &)>;

  FakeBackend();
  ~FakeBackend();

  QString serverBase() const;  // "http://127.0.0.1:PORT"
  int port() const { return m_port; }

  void on(const std::string &method, const std::string &path, Reply reply);
  void on(const std::string &method, const std::string &path, Handler handler);
  // {"success": true, "data": data}
  void onData(const std::string &method, const std::string &path, const nlohmann::ordered_json &data);
  void onJson(const std::string &method, const std::string &path, int status, const nlohmann::ordered_json &body);
  // Answers every request no route matches (a 404 refusal without it).
  void otherwise(Handler handler);

  // From now on nothing listens: a new connection is refused (each reply closes its connection,
  // so none is left open to reuse).
  void refuseConnections();
  // A reply that closes the connection after reading the request; one that answers after `ms`.
  static Reply dropped();
  static Reply late(int ms);

  std::vector<Request> requests() const;
  // How many requests came for one method and path.
  int count(const std::string &method, const std::string &path) const;
  Request last() const;
  // The latest request to one path (background pollers may have asked something since).
  Request last(const std::string &path) const;
  int count() const;
  void clearRequests();

  // What this backend's routes answer `r`, without it having been sent (to answer from another).
  Reply answer(const Request &r) const;
  static Reply json(int status, const nlohmann::ordered_json &body, int delayMs = 0);
  static Reply data(const nlohmann::ordered_json &data);

private:
  std::unique_ptr<httplib::Server> m_server;
  std::thread m_thread;
  int m_port = 0;
  mutable std::mutex m_mutex;
  std::map<std::string, Handler> m_routes;
  Handler m_otherwise;
  std::vector<Request> m_requests;
};

// Accepts connections and never answers (time-outs).
class SilentServer {
public:
  SilentServer();
  ~SilentServer();
  QString serverBase() const;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// Accepts a connection, reads the request and closes without a reply.
class DroppingServer {
public:
  DroppingServer();
  ~DroppingServer();
  QString serverBase() const;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// An address on this machine where nothing listens.
QString closedPortBase();
