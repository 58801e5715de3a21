/*
 * Input from the page is checked, stored in the one ReportPeriod, announced with periodChanged and
 * then followed by load(), so bindings and the request both see the new value.
 */
#include "core/screen/day_week_month_screen_state.h"

#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/utils/clock.h"
#include "core/utils/formatters.h"

QString DayWeekMonthScreenState::dateText() const { return m_period.day().isValid() ? formatDate(date()) : QString(); }

QDateTime DayWeekMonthScreenState::lastDate() { return container().read(clockProvider).now(); }

QDate DayWeekMonthScreenState::day() {
  if (!m_period.day().isValid()) {
    m_period.pickDay(container().read(clockProvider).now().toLocalTime().date());
    // The day is stored before the signal, so a handler that calls day() again finds it valid and
    // does not recurse.
    Q_EMIT periodChanged();
  }
  return m_period.day();
}

void DayWeekMonthScreenState::setPeriodIndex(int index) {
  if (index < 0 || index > 2 || index == m_period.typeIndex()) return;
  m_period.setType(ReportPeriod::Type(index));
  Q_EMIT periodChanged();
  load();
}

void DayWeekMonthScreenState::setPeriod(const QString &period) {
  if (const std::optional<ReportPeriod::Type> type = ReportPeriod::typeNamed(period)) setPeriodIndex(int(*type));
}

void DayWeekMonthScreenState::pickDate(const QDateTime &day) {
  if (!day.isValid()) return;
  // The same day picked again is not filtered out: it reloads the page.
  m_period.pickDay(day.toLocalTime().date());
  Q_EMIT periodChanged();
  load();
}

#include "moc_day_week_month_screen_state.cpp"
