/*
 * Holds the day, week count and month that a report page can show, and steps them. setType only
 * chooses which one the other methods act on, so the rest keep their values. stepForward asks
 * canStepForward first, which takes today from the caller's time and stops at the current period.
 */
#include "core/utils/report_period.h"

#include "core/utils/formatters.h"

#include <algorithm>

// An empty now, the default, leaves the day and time invalid and the year and month 0; typeNamed
// makes such an object just to read its type's name.
ReportPeriod::ReportPeriod(const QDateTime &now) {
  const QDateTime local = now.toLocalTime();
  m_day = local.date();
  m_time = local.time();
  m_year = m_day.year();
  m_month = m_day.month();
}

QDateTime ReportPeriod::date() const {
  const QDateTime at(m_day, m_time);
  if (at.isValid()) return at;
  // a time the clocks skip that day makes no valid date (the picker opened on no month): as long
  // after the day's start as the time is after midnight
  return m_day.startOfDay().addSecs(QTime(0, 0).secsTo(m_time));
}

void ReportPeriod::stepBack() {
  switch (m_type) {
  case Type::daily:
    m_day = m_day.addDays(-1);
    break;
  case Type::weekly:
    ++m_weeksBack;
    break;
  case Type::monthly:
    if (--m_month < 1) {
      m_month = 12;
      --m_year;
    }
    break;
  }
}

void ReportPeriod::stepForward(const QDateTime &now) {
  if (!canStepForward(now)) return;
  switch (m_type) {
  case Type::daily:
    m_day = m_day.addDays(1);
    break;
  case Type::weekly:
    // Stepping back has no limit, so from 110 weeks one step forward lands on 104, and from there
    // each step takes off one week.
    m_weeksBack = std::clamp(m_weeksBack - 1, 0, maxWeeksBack);
    break;
  case Type::monthly:
    if (++m_month > 12) {
      m_month = 1;
      ++m_year;
    }
    break;
  }
}

bool ReportPeriod::canStepForward(const QDateTime &now) const {
  const QDate today = now.toLocalTime().date();
  switch (m_type) {
  case Type::daily:
    return day() < today;
  case Type::weekly:
    return m_weeksBack > 0;
  case Type::monthly:
    // The year is compared first: 2024-12 lies before 2025-03 although 12 is more than 3.
    return m_year < today.year() || (m_year == today.year() && m_month < today.month());
  }
  return false;
}

QString ReportPeriod::typeName() const {
  switch (m_type) {
  case Type::weekly:
    return QStringLiteral("week");
  case Type::monthly:
    return QStringLiteral("month");
  case Type::daily:
    break;
  }
  return QStringLiteral("day");
}

std::optional<ReportPeriod::Type> ReportPeriod::typeNamed(const QString &name) {
  for (const Type t : {Type::daily, Type::weekly, Type::monthly}) {
    // Asking typeName for each kind keeps the two directions in agreement, with the words written
    // once.
    ReportPeriod p;
    p.setType(t);
    if (p.typeName() == name) return t;
  }
  return std::nullopt;
}

void ReportPeriod::pickDay(QDate day) {
  if (!day.isValid()) return;
  m_day = day;
  m_time = QTime(0, 0);
}

QString ReportPeriod::label() const {
  switch (m_type) {
  case Type::daily:
    // startOfDay rather than 00:00: where the clocks skip midnight that time does not exist, and
    // the label could read "—".
    return formatDate(m_day.startOfDay());
  case Type::weekly:
    return m_weeksBack == 0 ? QStringLiteral("This week") : QString::number(m_weeksBack) + QStringLiteral(" week(s) ago");
  case Type::monthly:
    return QStringLiteral("%1-%2").arg(m_year).arg(m_month, 2, 10, QLatin1Char('0'));
  }
  return {};
}

QString ReportPeriod::monthName(int month) {
  static const char *const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}
