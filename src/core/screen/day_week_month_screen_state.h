#pragma once

#include "core/screen/screen_state.h"
#include "core/utils/report_period.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// A page over a day, a week or a month that holds one chosen day ("Day", "Week", "Month", and the
// day's date picker); a change of either loads the page again. The day starts as today, on this
// machine, when the page first needs it.
class DayWeekMonthScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the base of the pages over a day, week or month")
  // "day", "week" or "month"
  Q_PROPERTY(QString period READ period NOTIFY periodChanged)
  Q_PROPERTY(int periodIndex READ periodIndex NOTIFY periodChanged)
  Q_PROPERTY(bool showsDate READ showsDate NOTIFY periodChanged)
  Q_PROPERTY(QString dateText READ dateText NOTIFY periodChanged)
  // the day's start (a midnight the clocks skip is no valid time)
  Q_PROPERTY(QDateTime date READ date NOTIFY periodChanged)
  Q_PROPERTY(QDateTime firstDate READ firstDate CONSTANT)
  Q_PROPERTY(QDateTime lastDate READ lastDate NOTIFY periodChanged)
public:
  using ScreenState::ScreenState;

  QString period() const { return m_period.typeName(); }
  int periodIndex() const { return m_period.typeIndex(); }
  bool showsDate() const { return m_period.type() == ReportPeriod::Type::daily; }
  QString dateText() const;
  QDateTime date() const { return m_period.day().startOfDay(); }
  static QDateTime firstDate() { return QDateTime(QDate(2020, 1, 1), QTime(0, 0)); }
  QDateTime lastDate();

  // "Day", "Week", "Month" by index; the period already chosen does nothing.
  Q_INVOKABLE void setPeriodIndex(int index);
  Q_INVOKABLE void setPeriod(const QString &period);
  Q_INVOKABLE void pickDate(const QDateTime &day);

Q_SIGNALS:
  void periodChanged();

protected:
  // The chosen day, today until one is picked.
  QDate day();

private:
  // its day invalid until the page first needs it
  ReportPeriod m_period;
};
