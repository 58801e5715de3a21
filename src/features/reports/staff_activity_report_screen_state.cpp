/*
 * Turns a loaded staff report into the rows its page draws and into a PDF handed to the share
 * sheet. A load replaces the held report and its period together and emits reportChanged, on which
 * the row model calls rows() again. An export copies that pair before its first wait, so it needs
 * a finished load but is not disturbed by a later one.
 */
#include "features/reports/staff_activity_report_screen_state.h"

#include "core/di/core_providers.h"
#include "core/platform/share_sheet.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/file_names.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/reports/reports_repository.h"
#include "features/reports/staff_activity_pdf.h"

#include <QPointer>

namespace {

// The summary alone decides whether the section counts as empty. For an empty one the lines and
// the note stay unset, whatever the transaction list holds.
StaffSection sectionOf(const QString &title, const char *icon, const char *tone, const StaffActivitySection &s) {
  StaffSection out{.text = title, .icon = QString::fromLatin1(icon), .tone = QString::fromLatin1(tone), .empty = s.summary.isEmpty()};
  // One chip per currency in the summary, in the summary's order. The fees text is an empty string
  // unless shownSign gives a positive result for them.
  for (const auto &c : s.summary)
    out.chips.append(
        {.text = QString::number(c.count) + QStringLiteral(" tx · ") + c.currency + QLatin1Char(' ') + formatAmount(c.amount),
         .fees = shownSign(c.fees) > 0 ? QStringLiteral("Fees ") + c.currency + QLatin1Char(' ') + formatAmount(c.fees) : QString()});
  if (!out.empty)
    for (qsizetype i = 0; i < s.transactions.size() && i < StaffActivityReportScreenState::shownRows; ++i) {
      const auto &r = s.transactions.at(i);
      out.lines.append({.name = shownName(r.recipientName), .amount = r.currency + QLatin1Char(' ') + formatAmount(r.amount)});
    }
  // With 13 transactions and shownRows at 10, further is 3 and the note starts "+ 3 more". With 10
  // or fewer it is zero or negative and the note stays empty.
  const qsizetype further = out.empty ? 0 : s.transactions.size() - StaffActivityReportScreenState::shownRows;
  if (further > 0) out.more = QStringLiteral("+ ") + QString::number(further) + QStringLiteral(" more — see the full list in the PDF");
  return out;
}

// The range row passes a default StaffSection, so its map still carries the "section" key that the
// constructor offers to the model.
QVariantMap staffRow(const char *kind, const QString &text, const StaffSection &section) {
  return {{QStringLiteral("kind"), QString::fromLatin1(kind)},
          {QStringLiteral("text"), text},
          {QStringLiteral("section"), QVariant::fromValue(section)}};
}

}  // namespace

// Loading is set here, before open() has started the first load, while rows() still returns
// nothing.
StaffActivityReportScreenState::StaffActivityReportScreenState(QObject *parent) : DayWeekMonthScreenState(parent) {
  setLoading(true);
  m_rows.offerKeys({QStringLiteral("kind"), QStringLiteral("text"), QStringLiteral("section")});
  m_rows.follow(this, &StaffActivityReportScreenState::reportChanged, [this] { return rows(); });
}

// Storing the id starts no load here. load() reads m_userId when it runs, so the id has to be set
// before that.
void StaffActivityReportScreenState::setUserId(const QString &v) {
  if (v == m_userId) return;
  m_userId = v;
  Q_EMIT inputsChanged();
}

void StaffActivityReportScreenState::setName(const QString &v) {
  if (v == m_name) return;
  m_name = v;
  Q_EMIT inputsChanged();
}

QString StaffActivityReportScreenState::rangeText(const StaffActivityReport &r) {
  return r.rangeStart == r.rangeEnd ? r.rangeStart : r.rangeStart + QStringLiteral(" — ") + r.rangeEnd;
}

// Spaces in the staff name become hyphens, and only the start of the range goes in. fileNamePart
// then works on the whole name, extension included.
QString StaffActivityReportScreenState::fileName(const StaffActivityReport &r) {
  QString name = r.staffName;
  name.replace(QLatin1Char(' '), QLatin1Char('-'));
  return fileNamePart(QStringLiteral("Staff-Report-") + name + QLatin1Char('-') + r.rangeStart + QStringLiteral(".pdf"));
}

QString StaffActivityReportScreenState::shareText(const StaffActivityReport &r) {
  return QStringLiteral("Staff Activity Report — ") + shownName(r.staffName) + QStringLiteral(" (") + r.rangeStart +
         QStringLiteral(" to ") + r.rangeEnd + QLatin1Char(')');
}

QVariantList StaffActivityReportScreenState::rows() const {
  if (!m_held) return {};
  const StaffActivityReport &r = m_held->report;
  const StaffSection sent = sectionOf(QStringLiteral("Sent"), "call_made", "blue", r.sent);
  const StaffSection givenOut = sectionOf(QStringLiteral("Given Out"), "call_received", "green", r.givenOut);
  return {staffRow("range", rangeText(r), {}), staffRow("section", sent.text, sent), staffRow("section", givenOut.text, givenOut)};
}

void StaffActivityReportScreenState::open() {
  day();
  load();
}

// The arguments are taken by value so that the coroutine owns them across the wait. The period is
// returned with the report, because the one chosen on the page may have changed by then.
QCoro::Task<StaffActivityReportScreenState::Held> StaffActivityReportScreenState::fetch(QString userId, QString period, QDate day) {
  StaffActivityReport report = co_await container().read(reportsRepositoryProvider).staffActivity(userId, period, day);
  co_return Held{std::move(report), std::move(period)};
}

// m_held changes only in this callback, so the previous report stays held and can still be
// exported while the next one is being fetched.
void StaffActivityReportScreenState::load() {
  start(runNewestLoad(fetch(m_userId, period(), day()), [this](Held got) {
    m_held = std::move(got);
    Q_EMIT reportChanged();
  }));
}

// runExport() dereferences m_held without a test of its own and relies on this guard. A second
// call during a running export does nothing.
void StaffActivityReportScreenState::exportPdf() {
  if (!m_held || m_exporting) return;
  start(runExport());
}

// The services are fetched before the first wait, while this object surely exists. After each wait
// self is tested before a member is touched, since the object may have been destroyed meanwhile.
QCoro::Task<> StaffActivityReportScreenState::runExport() {
  QPointer<StaffActivityReportScreenState> self(this);
  auto &bar = container().read(snackBarProvider);
  auto &sheet = container().read(shareSheetProvider);
  // the report held now, with the period it was loaded for, whatever is chosen meanwhile
  const Held held = *m_held;
  // Set before the first co_await, so that a further exportPdf() call made during the drawing or
  // the sharing is turned away.
  m_exporting = true;
  Q_EMIT exportingChanged();
  // No value means success, and an empty string means a failure whose cause is unknown, which gets
  // the message without a reason.
  std::optional<QString> failure;
  try {
    auto building = staff_pdf::buildInBackground(held.report, held.period);
    QByteArray bytes = co_await building;
    // the page may have closed while the PDF was drawn: nothing is handed on for it
    if (!self) co_return;
    SharedFile file{std::move(bytes), QStringLiteral("application/pdf"), fileName(held.report)};
    const QString text = shareText(held.report);
    co_await sheet.share(this, std::move(file), text);
  } catch (const std::exception &e) {
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failure = QString();
  }
  if (!self) co_return;
  // what failed, and why where it is known
  if (failure) bar.show(failure->isEmpty() ? QStringLiteral("Could not export PDF") : QStringLiteral("Could not export PDF: ") + *failure);
  m_exporting = false;
  Q_EMIT exportingChanged();
}

#include "moc_staff_activity_report_screen_state.cpp"
