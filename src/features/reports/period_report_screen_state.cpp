/*
 * Keeps the selected period of a report page and turns the report loaded for it into display rows.
 * An accepted change of period emits periodChanged and then calls load(), which fetches through
 * the repository, stores the reply in m_result and emits resultChanged, the signal m_rows follows
 * to take rows() again. load() does not clear m_result, so the previous report stays readable
 * until the next reply replaces it. Before the first reply the readers give empty lists and a
 * default axis. Subclasses supply the labels and decide whether transfers open, through virtual
 * methods.
 */
#include "features/reports/period_report_screen_state.h"

#include "core/api/path.h"
#include "core/di/core_providers.h"
#include "core/router/router.h"
#include "core/utils/formatters.h"
#include "features/reports/reports_repository.h"
#include "models/transaction.h"

#include <algorithm>

namespace {

ReportCard card(const QString &label, const QString &value, const QString &note = {}) {
  return {.label = label, .value = value, .note = note};
}

// A row of the report's list with every key, the transfer's id beside them to key its row.
struct ReportRow {
  QString kind;
  QString text;
  QList<ReportCard> cards;
  ReportChart chart;
  QString figure;
  ReportTransfer transfer;

  // Fields a row's initialiser leaves out still go in with their defaults, so a heading carries an
  // empty card list and a chart whose top is 1.
  QVariantMap toMap() const {
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("id"), transfer.id},
            {QStringLiteral("text"), text},
            {QStringLiteral("cards"), QVariant::fromValue(cards)},
            {QStringLiteral("chart"), QVariant::fromValue(chart)},
            {QStringLiteral("figure"), figure},
            {QStringLiteral("transfer"), QVariant::fromValue(transfer)}};
  }
};

// what a row's delegate may require
const QStringList reportRowKeys = {QStringLiteral("kind"),  QStringLiteral("text"),   QStringLiteral("cards"),
                                   QStringLiteral("chart"), QStringLiteral("figure"), QStringLiteral("transfer")};

ReportRow heading(const char *text) { return {.kind = QStringLiteral("heading"), .text = QString::fromUtf8(text)}; }

// "1,500" in the pattern every report figure uses, after the code the cards use.
QString ssp(double amount) { return formatMoney(QStringLiteral("SSP"), amount); }

}  // namespace

PeriodReportScreenState::PeriodReportScreenState(QObject *parent) : ViewerScreenState(parent) {
  setLoading(true);
  m_rows.offerKeys(reportRowKeys);
  // m_result is still empty while the constructor runs, so rows() would return before it reaches a
  // virtual label of a subclass.
  m_rows.follow(this, &PeriodReportScreenState::resultChanged, [this] { return rows(); });
}

PeriodReportScreenState::~PeriodReportScreenState() = default;

bool PeriodReportScreenState::canStepForward() { return m_period.canStepForward(container().read(clockProvider).now()); }

QDateTime PeriodReportScreenState::lastDate() { return container().read(clockProvider).now(); }

QList<double> PeriodReportScreenState::chartValues() const {
  QList<double> out;
  if (m_result)
    for (const auto &p : m_result->points) out.append(p.amount);
  return out;
}

// Leaves a fifth of headroom above the largest amount: points of 100 and 250 give 250 * 1.2 = 300.
// The search starts at 0, so negative amounts do not count, and with no positive amount the axis
// gets 1.0 rather than no height.
double PeriodReportScreenState::chartTop() const {
  double top = 0;
  if (m_result)
    for (const auto &p : m_result->points) top = std::max(top, p.amount);
  return top == 0 ? 1.0 : top * 1.2;
}

QList<ReportCard> PeriodReportScreenState::cards() const {
  if (!m_result) return {};
  const ReportSummary &s = m_result->summary;
  QList<ReportCard> out{
      card(QStringLiteral("Total Transactions"), QString::number(s.total)), card(QStringLiteral("Total Volume"), ssp(s.totalAmount)),
      card(feesLabel(), ssp(s.earnedFees)),
      card(QStringLiteral("Completed"), QString::number(s.received), QString::number(s.cancelled) + QStringLiteral(" cancelled"))};
  // The fifth card needs both a commission record and a count above 0; a record with a count of 0
  // leaves the four cards.
  if (const auto &m = m_result->merchantCommission; m && m->count > 0)
    out.append(card(commissionLabel(), ssp(m->totalCommission), QString::number(m->count) + QStringLiteral(" payments collected")));
  return out;
}

// The order of the add() calls is the order on the page. The cards and the chart are added for any
// loaded report, even one without points, while each heading appears only when its list has
// entries.
QVariantList PeriodReportScreenState::rows() const {
  QVariantList out;
  if (!m_result) return out;
  const auto add = [&out](const ReportRow &row) { out.append(row.toMap()); };
  add({.kind = QStringLiteral("cards"), .cards = cards()});
  add({.kind = QStringLiteral("chart"), .text = chartHeading(), .chart = {.values = chartValues(), .top = chartTop()}});
  if (!m_result->byBranch.isEmpty()) add(heading("By Branch"));
  // A count of 3 and an amount of 1500 read "3 tx · SSP 1,500"; the currency is fixed here, while
  // a transfer below shows its own.
  for (const auto &p : m_result->byBranch)
    add({.kind = QStringLiteral("branch"),
         .text = p.label,
         .figure = QString::number(p.count) + QStringLiteral(" tx · SSP ") + formatAmount(p.amount)});
  if (!m_result->transactions.isEmpty()) add(heading("All Transactions"));
  // The id set here also becomes the row's "id" in toMap(); the other kinds leave it empty.
  for (const auto &t : m_result->transactions)
    add({.kind = QStringLiteral("transfer"),
         .transfer = {.id = t.id,
                      .sender = t.senderName,
                      .recipient = t.recipientName,
                      .txId = t.txId,
                      .amount = t.currency + QLatin1Char(' ') + formatAmount(t.amount),
                      .status = t.status}});
  return out;
}

void PeriodReportScreenState::open() {
  // Only the first call sets the period from the clock. Opening again keeps the period the user
  // chose and just reloads its report.
  if (!m_opened) {
    m_opened = true;
    m_period = ReportPeriod(container().read(clockProvider).now());
    Q_EMIT periodChanged();
  }
  load();
}

// The period is taken by value, so the coroutine has its own copy and a later step of m_period
// cannot alter a request under way.
QCoro::Task<ReportResult> PeriodReportScreenState::fetch(ReportPeriod period) {
  auto &repo = container().read(reportsRepositoryProvider);
  switch (period.type()) {
  case ReportPeriod::Type::monthly:
    co_return co_await repo.monthly(period.year(), period.month());
  case ReportPeriod::Type::weekly:
    co_return co_await repo.weekly(period.weeksBack());
  case ReportPeriod::Type::daily:
    // Daily leaves the switch for the co_return below, which also ensures that no path runs off
    // the end without a result.
    break;
  }
  co_return co_await repo.daily(period.day());
}

void PeriodReportScreenState::load() {
  start(runNewestLoad(fetch(m_period), [this](ReportResult got) {
    // The report must be stored before the signal, because rows() reads m_result when the model
    // follows it.
    m_result = std::move(got);
    Q_EMIT resultChanged();
  }));
}

void PeriodReportScreenState::setTypeIndex(int index) {
  // The range is checked before the cast to the enum, so -1 or 3 is ignored. Choosing the current
  // type sends no request.
  if (index < 0 || index > 2 || index == m_period.typeIndex()) return;
  m_period.setType(ReportPeriod::Type(index));
  Q_EMIT periodChanged();
  load();
}

void PeriodReportScreenState::stepBack() {
  m_period.stepBack();
  Q_EMIT periodChanged();
  load();
}

void PeriodReportScreenState::stepForward() {
  // One reading of the clock serves both the check and the step, so midnight passing between them
  // cannot make them disagree.
  const QDateTime now = container().read(clockProvider).now();
  if (!m_period.canStepForward(now)) return;
  m_period.stepForward(now);
  Q_EMIT periodChanged();
  load();
}

void PeriodReportScreenState::pickDate(const QDateTime &day) {
  if (!day.isValid()) return;
  // The calendar day is taken in local time: 23:00 UTC on 7 March picks 8 March where the clock is
  // two hours ahead.
  m_period.pickDay(day.toLocalTime().date());
  Q_EMIT periodChanged();
  load();
}

void PeriodReportScreenState::openTransfer(const QString &id) {
  if (!transfersOpen() || id.isEmpty()) return;
  // The id is encoded so that it joins the route as a single component.
  container().read(routerProvider).pushRoute(QStringLiteral("/transactions/") + QString::fromLatin1(encodeComponent(id)));
}

#include "moc_period_report_screen_state.cpp"
// the platform's page has no file of its own
#include "moc_platform_reports_screen_state.cpp"
