#include "period_report_screen_state.h"

#include "core_providers.h"
#include "formatters.h"
#include "path.h"
#include "reports_repository.h"
#include "router.h"
#include "transaction.h"

#include <algorithm>

namespace {

ReportCard card(const QString &label, const QString &value, const QString &note = {}) {
  return {.label = label, .value = value, .note = note};
}

QVariantMap heading(const char *text) {
  return {{QStringLiteral("kind"), QStringLiteral("heading")}, {QStringLiteral("text"), QString::fromUtf8(text)}};
}

// "1,500" in the pattern every report figure uses, after the code the cards use.
QString ssp(double amount) { return formatMoney(QStringLiteral("SSP"), amount); }

}  // namespace

PeriodReportScreenState::PeriodReportScreenState(QObject *parent) : ViewerScreenState(parent) {
  setLoading(true);
  m_rows.follow(this, &PeriodReportScreenState::resultChanged, [this] { return rows(); });
}

PeriodReportScreenState::~PeriodReportScreenState() = default;

bool PeriodReportScreenState::canStepForward() { return m_period.canStepForward(container().read(clockProvider).now()); }

QDateTime PeriodReportScreenState::lastDate() { return container().read(clockProvider).now(); }

QVariantList PeriodReportScreenState::chartValues() const {
  QVariantList out;
  if (m_result)
    for (const auto &p : m_result->points) out.append(p.amount);
  return out;
}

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
  if (const auto &m = m_result->merchantCommission; m && m->count > 0)
    out.append(card(commissionLabel(), ssp(m->totalCommission), QString::number(m->count) + QStringLiteral(" payments collected")));
  return out;
}

QVariantList PeriodReportScreenState::rows() const {
  QVariantList out;
  if (!m_result) return out;
  out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("cards")},
                         {QStringLiteral("text"), QString()},
                         {QStringLiteral("cards"), QVariant::fromValue(cards())}});
  out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("chart")},
                         {QStringLiteral("text"), chartHeading()},
                         {QStringLiteral("values"), chartValues()},
                         {QStringLiteral("top"), chartTop()}});
  if (!m_result->byBranch.isEmpty()) out.append(heading("By Branch"));
  for (const auto &p : m_result->byBranch)
    out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("branch")},
                           {QStringLiteral("text"), p.label},
                           {QStringLiteral("figure"), QString::number(p.count) + QStringLiteral(" tx · SSP ") + formatAmount(p.amount)}});
  if (!m_result->transactions.isEmpty()) out.append(heading("All Transactions"));
  for (const auto &t : m_result->transactions)
    out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("transfer")},
                           {QStringLiteral("id"), t.id},
                           {QStringLiteral("text"), t.senderName + QStringLiteral(" → ") + t.recipientName},
                           {QStringLiteral("sender"), t.senderName},
                           {QStringLiteral("recipient"), t.recipientName},
                           {QStringLiteral("txId"), t.txId},
                           {QStringLiteral("amount"), t.currency + QLatin1Char(' ') + formatAmount(t.amount)},
                           {QStringLiteral("status"), t.status}});
  return out;
}

void PeriodReportScreenState::open() {
  if (!m_opened) {
    m_opened = true;
    m_period = ReportPeriod(container().read(clockProvider).now());
    Q_EMIT periodChanged();
  }
  load();
}

QCoro::Task<ReportResult> PeriodReportScreenState::fetch(ReportPeriod period) {
  auto &repo = container().read(reportsRepositoryProvider);
  switch (period.type()) {
  case ReportPeriod::Type::monthly:
    co_return co_await repo.monthly(period.year(), period.month());
  case ReportPeriod::Type::weekly:
    co_return co_await repo.weekly(period.weeksBack());
  case ReportPeriod::Type::daily:
    break;
  }
  co_return co_await repo.daily(period.day());
}

void PeriodReportScreenState::load() {
  start(runNewestLoad(fetch(m_period), [this](ReportResult got) {
    m_result = std::move(got);
    Q_EMIT resultChanged();
  }));
}

void PeriodReportScreenState::setTypeIndex(int index) {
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
  const QDateTime now = container().read(clockProvider).now();
  if (!m_period.canStepForward(now)) return;
  m_period.stepForward(now);
  Q_EMIT periodChanged();
  load();
}

void PeriodReportScreenState::pickDate(const QDateTime &day) {
  if (!day.isValid()) return;
  m_period.pickDay(day.toLocalTime().date());
  Q_EMIT periodChanged();
  load();
}

void PeriodReportScreenState::openTransfer(const QString &id) {
  if (!transfersOpen() || id.isEmpty()) return;
  container().read(routerProvider).pushRoute(QStringLiteral("/transactions/") + QString::fromLatin1(encodeComponent(id)));
}

#include "moc_period_report_screen_state.cpp"
// the platform's page has no file of its own
#include "moc_platform_reports_screen_state.cpp"
