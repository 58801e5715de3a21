#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The period a page over a day, a week or a month shows: a report's day, a week counted back from
// the current one, or a month, or (pages that hold one chosen day) the week or month of that day.
// The three kinds keep their own values, so switching back returns to the period shown before.
// Stepping never leads past the current day, week or month; "now" is always the caller's clock.
class ReportPeriod {
public:
  enum class Type { daily, weekly, monthly };

  // How far back stepping forward clamps the weeks to.
  static constexpr int maxWeeksBack = 104;

  // Today's daily report, with the week and month of `now` ready for the other kinds.
  explicit ReportPeriod(const QDateTime &now = {});

  Type type() const { return m_type; }
  int typeIndex() const { return int(m_type); }
  void setType(Type type) { m_type = type; }
  // "day", "week" or "month", as the server names the kind.
  QString typeName() const;
  // The kind of "day", "week" or "month"; nothing for another word.
  static std::optional<Type> typeNamed(const QString &name);
  QDateTime date() const;
  int weeksBack() const { return m_weeksBack; }
  int year() const { return m_year; }
  int month() const { return m_month; }

  // A day step is one calendar day, keeping the time of day: across a daylight-saving change a
  // step of 24 hours would skip the short day or repeat the long one. (A time that a change skips
  // reads an hour on for that day only.)
  void stepBack();
  // Steps only while canStepForward(now) holds.
  void stepForward(const QDateTime &now);
  bool canStepForward(const QDateTime &now) const;
  // A day picked in the date picker: that day at local midnight.
  void pickDay(QDate day);

  // The local calendar day of the daily report.
  QDate day() const { return m_day; }
  // "Mar 7, 2025", "This week", "3 week(s) ago", "2025-03".
  QString label() const;

  // "January" .. "December" for 1 .. 12.
  static QString monthName(int month);

  bool operator==(const ReportPeriod &) const = default;

private:
  Type m_type = Type::daily;
  QDate m_day;
  QTime m_time;
  int m_weeksBack = 0;
  int m_year = 0;
  int m_month = 1;
};
