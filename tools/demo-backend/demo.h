#pragma once

// A loopback backend with sample data, for running and looking at the client.
// Each routes_*.cpp registers its own endpoints; data/*.json holds the sample records.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

struct Demo {
  httplib::Server server;
  std::mutex lock;  // handlers run on the server's threads
  Json data;        // every data/*.json file under its base name: data["users"], ...

  // The signed-in user of a request, from its bearer token; nullptr without one.
  Json *currentUser(const httplib::Request &req);
  Json *userById(const std::string &id);
  Json *userByLogin(const std::string &emailOrPhone);
  std::string tokenFor(const Json &user) const;
  std::string newId(const std::string &prefix);
  std::string nowIso() const;
};

// Replies in the server's envelope.
void ok(httplib::Response &res, const Json &data, const std::string &message = "");
void fail(httplib::Response &res, int status, const std::string &message);
Json body(const httplib::Request &req);
// The user as the client reads it (no password or demo-only fields).
Json publicUser(const Json &user);

// Guards: answer 401 or 403 and return nullptr when the caller may not go on.
Json *requireUser(Demo &demo, const httplib::Request &req, httplib::Response &res);
Json *requireRole(Demo &demo, const httplib::Request &req, httplib::Response &res, std::initializer_list<const char *> roles);

using RouteRegistrar = std::function<void(Demo &)>;
struct DemoRoutes {
  DemoRoutes(const char *name, RouteRegistrar registrar);
  static std::vector<std::pair<std::string, RouteRegistrar>> &all();
};
