/*
 * Holds the sample records in one JSON tree and gives the route handlers the shared steps for
 * serving them. A handler typically finds its caller through a guard, reads input with the
 * tolerant readers, looks records up by id and replies through ok or fail. Lookups return pointers
 * into the tree, so changes made through them are changes to the data itself. Nothing here takes
 * Demo::lock, so code on the server's threads must hold it around these calls and for as long as
 * it uses such a pointer.
 */
#include "demo.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

std::vector<std::pair<std::string, RouteRegistrar>> &DemoRoutes::all() {
  // A local static exists from the first call on, so a DemoRoutes object built during another
  // file's static initialisation can already register.
  static std::vector<std::pair<std::string, RouteRegistrar>> routes;
  return routes;
}

DemoRoutes::DemoRoutes(const char *name, RouteRegistrar registrar) { all().emplace_back(name, std::move(registrar)); }

void ok(httplib::Response &res, const Json &data, const std::string &message) {
  Json out = Json::object();
  out["success"] = true;
  // An empty message leaves the key out altogether.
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
  // The false turns exceptions off: unreadable text gives a discarded value, which is no object
  // and so becomes an empty one below.
  Json b = Json::parse(req.body, nullptr, false);
  return b.is_object() ? b : Json::object();
}

Json publicUser(const Json &user) {
  Json u = Json::object();
  for (auto it = user.begin(); it != user.end(); ++it) {
    const std::string &k = it.key();
    // Everything not named here reaches the client, so a new private field must be added to this
    // list or have a name starting with "demo".
    if (k == "password" || k.rfind("demo", 0) == 0 || k == "pin" || k == "totpSecret" || k == "backupCodes") continue;
    u[k] = it.value();
  }
  return u;
}

std::string Demo::tokenFor(const Json &user) const { return "demo-token-" + user.value("id", std::string()); }

Json *Demo::userById(const std::string &id) { return findById(list("users"), id); }

Json *Demo::userByLogin(const std::string &login) {
  // Without this, an empty login would match a user who has no e-mail or phone, since text() reads
  // a missing field as "".
  if (login.empty()) return nullptr;
  for (auto &u : list("users"))
    if (lower(text(u, "email")) == lower(login) || text(u, "phone") == login) return &u;
  return nullptr;
}

Json *Demo::currentUser(const httplib::Request &req) {
  const std::string auth = req.get_header_value("Authorization");
  const std::string prefix = "Bearer demo-token-";
  // A missing header reads as empty text and ends here too.
  if (auth.rfind(prefix, 0) != 0) return nullptr;
  Json *user = userById(auth.substr(prefix.size()));
  // A switched-off account loses its sessions at once.
  return user && user->value("isActive", true) ? user : nullptr;
}

std::string Demo::newId(const std::string &prefix) {
  // One counter serves all prefixes: newId("al") may give "al-100001" and the next call, for
  // another prefix, ends in 100002.
  static int counter = 100000;  // above every id of the data files
  return prefix + "-" + std::to_string(++counter);
}

std::string Demo::nowIso() const { return isoAt(std::time(nullptr)); }

Json &Demo::list(const std::string &name) {
  // Indexing creates a missing entry as null, which the next line turns into an empty array. The
  // reference holds only until another new name is added to data.
  Json &l = data[name];
  if (!l.is_array()) l = Json::array();
  return l;
}

Json *Demo::branchById(const std::string &id) { return findById(list("branches"), id); }
Json *Demo::organizationById(const std::string &id) { return findById(list("organizations"), id); }

void Demo::audit(const Json &user, const std::string &action, const std::string &details) {
  Json e = Json::object();
  e["id"] = newId("al");
  // Copied only when present, because indexing a const object with a missing key is not allowed.
  if (user.contains("organizationId")) e["organizationId"] = user["organizationId"];
  if (user.contains("branchId")) e["branchId"] = user["branchId"];
  e["userName"] = user.value("name", std::string());
  e["userRole"] = role(user);
  e["action"] = action;
  if (!details.empty()) e["details"] = details;
  e["createdAt"] = nowIso();
  Json &l = list("audit_logs");
  // Goes in at the front, so the newest record comes first.
  l.insert(l.begin(), e);
}

Json *requireUser(Demo &demo, const httplib::Request &req, httplib::Response &res) {
  Json *u = demo.currentUser(req);
  // The reply is already written here, so a handler that gets nullptr just returns.
  if (!u) fail(res, 401, "Your session has ended. Please sign in again.");
  return u;
}

// A caller who is not signed in gets 401 from requireUser; one with the wrong role gets 403.
Json *requireRole(Demo &demo, const httplib::Request &req, httplib::Response &res, std::initializer_list<const char *> roles) {
  Json *u = requireUser(demo, req, res);
  if (!u) return nullptr;
  if (hasRole(*u, roles)) return u;
  fail(res, 403, "You do not have access to this.");
  return nullptr;
}

std::string text(const Json &o, const std::string &key) {
  if (!o.is_object()) return {};
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<double> number(const Json &o, const std::string &key) {
  if (!o.is_object()) return std::nullopt;
  auto it = o.find(key);
  if (it == o.end()) return std::nullopt;
  double v = 0;
  if (it->is_number())
    v = it->get<double>();
  else if (it->is_string()) {
    const std::string s = trim(it->get<std::string>());
    char *end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // The whole text must be a number: " 12.5 " is read as 12.5, "12abc" is refused.
    if (s.empty() || *end != '\0') return std::nullopt;
  } else
    return std::nullopt;
  // strtod also accepts "inf" and "nan" and overflows to infinity; none of these gets through.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> flag(const Json &o, const std::string &key) {
  if (!o.is_object()) return std::nullopt;
  auto it = o.find(key);
  // The text "true" or the number 1 is no boolean, and an empty result lets the caller tell "not
  // given" from false.
  if (it == o.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::string trim(const std::string &s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (auto &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool containsText(const std::string &haystack, const std::string &needle) {
  // An empty needle is found in every text, so an empty search term filters nothing out.
  return lower(haystack).find(lower(needle)) != std::string::npos;
}

std::string param(const httplib::Request &req, const std::string &key) {
  return req.has_param(key.c_str()) ? req.get_param_value(key.c_str()) : std::string();
}

int intParam(const httplib::Request &req, const std::string &key, int fallback, int lo, int hi) {
  const std::string s = trim(param(req, key));
  char *end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // Text that is no whole number gives the fallback, while a number out of range is moved to the
  // nearest limit: with 1 to 100, "500" gives 100.
  if (s.empty() || *end != '\0') return fallback;
  return static_cast<int>(std::clamp<long>(v, lo, hi));
}

std::string formField(const httplib::Request &req, const std::string &key) {
  return req.has_file(key.c_str()) ? req.get_file_value(key.c_str()).content : std::string();
}

std::string role(const Json &user) { return text(user, "role"); }

bool hasRole(const Json &user, std::initializer_list<const char *> roles) {
  const std::string r = role(user);
  return std::any_of(roles.begin(), roles.end(), [&](const char *x) { return r == x; });
}

bool isCurrency(const std::string &code) { return code == "SSP" || code == "USD"; }

std::string formatMoney(const std::string &currency, double amount) {
  char buf[64];
  // Amounts within half a hundredth of a whole number are shown without decimals.
  const bool whole = std::fabs(amount - std::round(amount)) < 0.005;
  // Formatted without its sign, so that a minus is not counted as a digit when grouping.
  std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%.2f", std::fabs(amount));
  std::string digits = buf, frac;
  if (auto dot = digits.find('.'); dot != std::string::npos) {
    frac = digits.substr(dot);
    digits.resize(dot);
  }
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left. For 1234567.5 the digits are
    // "1234567", with commas before the 2 and the 5; with USD the result is "USD 1,234,567.50".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return currency + " " + (amount < 0 ? "-" : "") + grouped + frac;
}

Json *findById(Json &list, const std::string &id, const char *key) {
  // Records without the key read as "", so an empty id would match the first of them. The pointer
  // returned is valid only until the list grows or shrinks.
  if (!list.is_array() || id.empty()) return nullptr;
  for (auto &item : list)
    if (text(item, key) == id) return &item;
  return nullptr;
}

Json pageOf(const std::vector<Json> &items, const httplib::Request &req, const char *key) {
  const int limit = intParam(req, "limit", 20, 1, 100);
  const int page = intParam(req, "page", 1, 1, 1000000);
  const int total = static_cast<int>(items.size());
  // Rounds up: 45 items at 20 a page give 64 / 20 = 3 pages. An empty list still has one page.
  const int pages = std::max(1, (total + limit - 1) / limit);
  Json slice = Json::array();
  const long first = static_cast<long>(page - 1) * limit;
  // Page 3 of those 45 starts at 40 and holds five items; a page past the end gives an empty
  // array, not an error.
  for (long i = first; i < total && i < first + limit; ++i) slice.push_back(items[static_cast<size_t>(i)]);
  Json out = Json::object();
  out[key] = slice;
  out["total"] = total;
  out["page"] = page;
  out["pages"] = pages;
  return out;
}

std::string isoAt(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::ostringstream s;
  s << std::put_time(&tm, "%Y-%m-%dT%H:%M:%SZ");
  return s.str();
}

std::time_t parseIso(const std::string &iso) {
  std::tm tm{};
  const char *end = strptime(iso.c_str(), "%Y-%m-%dT%H:%M:%S", &tm);
  // Text after the seconds, such as the final Z, is ignored. timegm reads the fields as UTC, which
  // makes this the reverse of isoAt.
  return end ? timegm(&tm) : 0;
}

std::string localDate(std::time_t t) {
  // Shifting the moment and then formatting it as UTC gives the local day: 22:30 UTC falls on the
  // next date.
  t += 2 * 3600;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

namespace {

// "@-3d 09:15": three days ago at 09:15 UTC; "@-40m": forty minutes ago.
std::optional<std::time_t> relativeDate(const std::string &s, std::time_t now) {
  if (s.size() < 4 || s[0] != '@' || s[1] != '-') return std::nullopt;
  char *end = nullptr;
  const long n = std::strtol(s.c_str() + 2, &end, 10);
  // Refuses text with no digits after "@-" and a second minus sign.
  if (end == s.c_str() + 2 || n < 0) return std::nullopt;
  const std::string rest = end;
  if (rest == "m") return now - n * 60;
  if (rest == "h") return now - n * 3600;
  int hh = 0, mm = 0;
  // Seven characters are exactly "d 09:15", so hours and minutes need two digits each.
  if (rest.size() == 7 && rest[0] == 'd' && std::sscanf(rest.c_str(), "d %d:%d", &hh, &mm) == 2) {
    std::time_t day = now - n * 86400;
    std::tm tm{};
    gmtime_r(&day, &tm);
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = 0;
    const std::time_t t = timegm(&tm);
    // With n = 0 the clock time may still lie ahead: "@-0d 23:00" read at 10:00 becomes 09:59, so
    // no sample record is dated in the future.
    return t > now ? now - 60 : t;
  }
  return std::nullopt;
}

}  // namespace

void resolveRelativeDates(Json &value, std::time_t now) {
  if (value.is_string()) {
    if (auto t = relativeDate(value.get<std::string>(), now)) value = isoAt(*t);
  } else if (value.is_structured()) {
    // Goes through arrays and objects alike and changes the values in place. Text that is no
    // relative date stays as it is.
    for (auto &v : value) resolveRelativeDates(v, now);
  }
}

std::string storeImage(Demo &demo, const std::string &folder, const httplib::MultipartFormData &file, const std::string &stem) {
  const std::string &c = file.content;
  std::string ext;
  // The type is judged by the leading bytes of the content, not by the file name or type the
  // client sent.
  if (c.rfind("\x89PNG", 0) == 0)
    ext = ".png";
  else if (c.rfind("\xFF\xD8\xFF", 0) == 0)
    ext = ".jpg";
  else if (c.rfind("GIF8", 0) == 0)
    ext = ".gif";
  else if (c.size() > 12 && c.rfind("RIFF", 0) == 0 && c.compare(8, 4, "WEBP") == 0)
    ext = ".webp";
  // Content of no known kind, or above 5 MiB, is not stored.
  if (ext.empty() || c.size() > 5 * 1024 * 1024) return {};
  const std::string name = demo.newId(stem) + ext;
  // The key includes the folder but the returned name does not: stem "logo" in "logos" may be kept
  // as "logos/logo-100001.png" and returned as "logo-100001.png".
  demo.uploads[folder + "/" + name] = c;
  return name;
}
