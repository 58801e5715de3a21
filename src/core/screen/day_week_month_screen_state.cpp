#include "day_week_month_screen_state.h"

#include "clock.h"
#include "core_providers.h"
#include "formatters.h"
#include "provider_container.h"

#include <QStringList>

namespace {
const QStringList periodNames = {QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month")};
}

int DayWeekMonthScreenState::periodIndex() const { return int(periodNames.indexOf(m_period)); }

QString DayWeekMonthScreenState::dateText() const { return m_day.isValid() ? formatDate(date()) : QString(); }

QDateTime DayWeekMonthScreenState::lastDate() { return container().read(clockProvider).now(); }

QDate DayWeekMonthScreenState::day() {
  if (!m_day.isValid()) {
    m_day = container().read(clockProvider).now().toLocalTime().date();
    Q_EMIT periodChanged();
  }
  return m_day;
}

void DayWeekMonthScreenState::setPeriodIndex(int index) {
  if (index >= 0 && index < periodNames.size()) setPeriod(periodNames.at(index));
}

void DayWeekMonthScreenState::setPeriod(const QString &period) {
  if (!periodNames.contains(period) || period == m_period) return;
  m_period = period;
  Q_EMIT periodChanged();
  load();
}

void DayWeekMonthScreenState::pickDate(const QDateTime &day) {
  if (!day.isValid()) return;
  m_day = day.toLocalTime().date();
  Q_EMIT periodChanged();
  load();
}

#include "moc_day_week_month_screen_state.cpp"
