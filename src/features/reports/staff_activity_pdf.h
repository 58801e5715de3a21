#pragma once

#include "models/staff_activity_report.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

// The staff activity report as an A4 PDF: the header, the totals box and both sections with every
// transfer in a table that runs over as many pages as it needs; no page header, footer or numbers.
namespace staff_pdf {

// "Day", "Week" or "Month" for the period names the page sends ("day", "week", "month").
QString periodWord(const QString &period);
// "USD: 2 transactions · USD 150 · fees USD 3"
QString currencyLine(const CurrencySummary &c);
// The document's bytes. Throws std::runtime_error when the writer fails.
QByteArray build(const StaffActivityReport &report, const QString &period);
// The same, drawn on a thread of its own so a long report does not hold the window.
QCoro::Task<QByteArray> buildInBackground(StaffActivityReport report, QString period);

}  // namespace staff_pdf
