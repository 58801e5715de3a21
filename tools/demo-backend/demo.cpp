#include "demo.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

std::vector<std::pair<std::string, RouteRegistrar>> &DemoRoutes::all() {
  static std::vector<std::pair<std::string, RouteRegistrar>> routes;
  return routes;
}

DemoRoutes::DemoRoutes(const char *name, RouteRegistrar registrar) { all().emplace_back(name, std::move(registrar)); }

void ok(httplib::Response &res, const Json &data, const std::string &message) {
  Json out = Json::object();
  out["success"] = true;
  if (!message.empty()) out["message"] = message;
  out["data"] = data;
  res.status = 200;
  res.set_content(out.dump(), "application/json");
}

void fail(httplib::Response &res, int status, const std::string &message) {
  Json out = {{"success", false}, {"message", message}};
  res.status = status;
  res.set_content(out.dump(), "application/json");
}

Json body(const httplib::Request &req) {
  Json b = Json::parse(req.body, nullptr, false);
  return b.is_discarded() ? Json::object() : b;
}

Json publicUser(const Json &user) {
  Json u = Json::object();
  for (auto it = user.begin(); it != user.end(); ++it) {
    const std::string &k = it.key();
    if (k == "password" || k.rfind("demo", 0) == 0 || k == "pin" || k == "totpSecret" || k == "backupCodes") continue;
    u[k] = it.value();
  }
  return u;
}

std::string Demo::tokenFor(const Json &user) const { return "demo-token-" + user.value("id", std::string()); }

Json *Demo::userById(const std::string &id) {
  for (auto &u : data["users"])
    if (u.value("id", std::string()) == id) return &u;
  return nullptr;
}

Json *Demo::userByLogin(const std::string &login) {
  for (auto &u : data["users"])
    if (u.value("email", std::string()) == login || u.value("phone", std::string()) == login) return &u;
  return nullptr;
}

Json *Demo::currentUser(const httplib::Request &req) {
  const std::string auth = req.get_header_value("Authorization");
  const std::string prefix = "Bearer demo-token-";
  if (auth.rfind(prefix, 0) != 0) return nullptr;
  return userById(auth.substr(prefix.size()));
}

std::string Demo::newId(const std::string &prefix) {
  static int counter = 1000;
  return prefix + "-" + std::to_string(++counter);
}

std::string Demo::nowIso() const {
  const auto t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::ostringstream s;
  s << std::put_time(&tm, "%Y-%m-%dT%H:%M:%SZ");
  return s.str();
}

Json *requireUser(Demo &demo, const httplib::Request &req, httplib::Response &res) {
  Json *u = demo.currentUser(req);
  if (!u) fail(res, 401, "Your session has ended. Please sign in again.");
  return u;
}

Json *requireRole(Demo &demo, const httplib::Request &req, httplib::Response &res, std::initializer_list<const char *> roles) {
  Json *u = requireUser(demo, req, res);
  if (!u) return nullptr;
  const std::string role = u->value("role", std::string());
  for (const char *r : roles)
    if (role == r) return u;
  fail(res, 403, "You do not have access to this.");
  return nullptr;
}
