#pragma once

// Day arithmetic and record readers that the dashboard and report figures share.

#include "demo.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace figures {

constexpr long kDay = 24 * 3600;

// Days since 1970-01-01 of a "YYYY-MM-DD" text; -1 when unreadable.
inline long dayNumber(const std::string &date) {
  int y = 0, m = 0, d = 0;
  if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return -1;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  return static_cast<long>(timegm(&tm) / kDay);
}

// The "YYYY-MM-DD" text of a day number.
inline std::string dateOf(long day) {
  const std::time_t t = static_cast<std::time_t>(day) * kDay;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

inline std::string dayOf(const Json &record, const char *key = "createdAt") { return localDate(parseIso(text(record, key))); }
inline std::string today() { return localDate(std::time(nullptr)); }

// The Monday of the week (Monday to Sunday) of a day number.
inline long mondayOf(long day) { return day - (day + 3) % 7; }  // day 0 was a Thursday

// Whether a local day falls in the day, week or month of `date`.
inline bool inPeriod(const std::string &day, const std::string &period, const std::string &date) {
  if (period == "day") return day == date;
  if (period == "month") return day.substr(0, 7) == date.substr(0, 7);
  const long d = dayNumber(day), ref = dayNumber(date);
  if (d < 0 || ref < 0) return false;
  const long monday = mondayOf(ref);
  return d >= monday && d < monday + 7;
}

inline double amountOf(const Json &r, const char *key = "amount") { return number(r, key).value_or(0); }
inline bool isSsp(const Json &r) { return text(r, "currency") == "SSP"; }
inline bool cancelled(const Json &t) { return text(t, "status") == "CANCELLED"; }

// The period and date of a request; answers 400 and returns false when they are not usable.
inline bool periodOf(const httplib::Request &req, httplib::Response &res, std::string &period, std::string &date) {
  period = param(req, "period");
  date = param(req, "date");
  if (period != "day" && period != "week" && period != "month") {
    fail(res, 400, "period must be day, week or month");
    return false;
  }
  if (dayNumber(date) < 0) {
    fail(res, 400, "date must be written as YYYY-MM-DD");
    return false;
  }
  return true;
}

}  // namespace figures
