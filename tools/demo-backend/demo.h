#pragma once

// A loopback backend with sample data, for running and looking at the client.
// Each routes_*.cpp registers its own endpoints; data/*.json holds the sample records.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

struct Demo {
  httplib::Server server;
  std::mutex lock;  // handlers run on the server's threads
  Json data;        // every data/*.json file under its base name: data["users"], ...
  std::time_t startedAt = std::time(nullptr);
  std::map<std::string, std::string> uploads;  // "logos/<name>" -> bytes, kept for the run

  // The signed-in user of a request, from its bearer token; nullptr without one.
  Json *currentUser(const httplib::Request &req);
  Json *userById(const std::string &id);
  Json *userByLogin(const std::string &emailOrPhone);
  std::string tokenFor(const Json &user) const;
  std::string newId(const std::string &prefix);
  std::string nowIso() const;

  // data[name] as an array (made empty when the file is missing).
  Json &list(const std::string &name);
  Json *branchById(const std::string &id);
  Json *organizationById(const std::string &id);
  // Appends an audit record of what a user did; the audit page reads these.
  void audit(const Json &user, const std::string &action, const std::string &details);
};

// Replies in the server's envelope.
void ok(httplib::Response &res, const Json &data, const std::string &message = "");
void fail(httplib::Response &res, int status, const std::string &message);
// The request body when it is a JSON object; an empty object otherwise.
Json body(const httplib::Request &req);
// The user as the client reads it (no password or demo-only fields).
Json publicUser(const Json &user);

// Guards: answer 401 or 403 and return nullptr when the caller may not go on.
Json *requireUser(Demo &demo, const httplib::Request &req, httplib::Response &res);
Json *requireRole(Demo &demo, const httplib::Request &req, httplib::Response &res, std::initializer_list<const char *> roles);

// Readers that never throw on values of the wrong type.
std::string text(const Json &o, const std::string &key);              // a text value, else ""
std::optional<double> number(const Json &o, const std::string &key);  // a number or numeric text
std::optional<bool> flag(const Json &o, const std::string &key);      // a JSON boolean
std::string trim(const std::string &s);
std::string lower(std::string s);
bool containsText(const std::string &haystack, const std::string &needle);  // case-insensitive
std::string param(const httplib::Request &req, const std::string &key);
int intParam(const httplib::Request &req, const std::string &key, int fallback, int lo, int hi);
// A text field of a multipart form (empty when absent).
std::string formField(const httplib::Request &req, const std::string &key);
std::string role(const Json &user);
bool hasRole(const Json &user, std::initializer_list<const char *> roles);
bool isCurrency(const std::string &code);  // the currencies the client offers
std::string formatMoney(const std::string &currency, double amount);

Json *findById(Json &list, const std::string &id, const char *key = "id");
// One page of items in the paged-list reply shape: {<key>: [...], total, page, pages}.
Json pageOf(const std::vector<Json> &items, const httplib::Request &req, const char *key);

// Time: the data files write dates relative to start-up ("@-3d 09:15", "@-40m"); these become UTC ISO text.
std::string isoAt(std::time_t t);
std::time_t parseIso(const std::string &iso);  // 0 when unreadable
void resolveRelativeDates(Json &value, std::time_t now);
// The calendar date (YYYY-MM-DD) of a moment in the service's home time zone (Juba, UTC+2).
std::string localDate(std::time_t t);

// Stores an uploaded image under a name the server chooses and returns that name, or "" when the
// upload is not a usable image (the caller answers 400).
std::string storeImage(Demo &demo, const std::string &folder, const httplib::MultipartFormData &file, const std::string &stem);

// A transfer and a collected payment as the client reads them (the customer pages list both).
Json transactionView(Demo &demo, const Json &t);
Json collectedPaymentView(Demo &demo, const Json &p);
// An organization as the client reads it (routes_organizations.cpp); the incoming transfers
// that are due, made now (routes_transactions.cpp).
Json organizationRecord(Demo &demo, const Json &o);
void catchUpTransfers(Demo &demo);

using RouteRegistrar = std::function<void(Demo &)>;
struct DemoRoutes {
  DemoRoutes(const char *name, RouteRegistrar registrar);
  static std::vector<std::pair<std::string, RouteRegistrar>> &all();
};

// Branch staff (managers and tellers) confirm the money they move with their transaction PIN, the
// body's "pin"; five wrong PINs lock it. Other roles pass. Answers the refusal and returns false.
bool pinAccepted(Json &user, const Json &in, httplib::Response &res);

// Sign-in steps shared by the password step (routes_auth.cpp) and the code steps (routes_signin.cpp).
// Counts a wrong password towards the lock-out.
void noteFailedSignIn(Json &user);
// Answers the request and returns true when the user may not get a session yet: a locked, switched-off
// or unapproved account, or one that needs a device code or a two-factor code first.
bool signInHeld(Demo &demo, Json &user, const Json &body, httplib::Response &res);
// The token and user of a completed sign-in; records the sign-in.
Json signedIn(Demo &demo, Json &user);
