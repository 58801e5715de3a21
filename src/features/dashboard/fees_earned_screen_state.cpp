#include "fees_earned_screen_state.h"

#include "api_exception.h"
#include "core_providers.h"
#include "dashboard_repository.h"
#include "first_failure.h"
#include "formatters.h"

#include <algorithm>
#include <numeric>

namespace {

const QStringList periods = {QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month")};

double sumOf(const CurrencyAmounts &amounts) {
  return std::accumulate(amounts.begin(), amounts.end(), 0.0, [](double s, const auto &a) { return s + a.second; });
}

}  // namespace

FeesEarnedScreenState::FeesEarnedScreenState(QObject *parent) : ScreenState(parent) {
  setLoading(true);
  m_rows.offerKeys({QStringLiteral("kind"), QStringLiteral("text"), QStringLiteral("total"), QStringLiteral("entry")});
  m_rows.follow(this, &FeesEarnedScreenState::viewChanged, [this] { return rows(); });
}

int FeesEarnedScreenState::periodIndex() const { return int(periods.indexOf(m_period)); }

QString FeesEarnedScreenState::dateText() const { return formatDate(dateTime()); }

QDateTime FeesEarnedScreenState::lastDate() { return container().read(clockProvider).now(); }

QList<FeesTotal> FeesEarnedScreenState::totalsOf(const FeesEarnedResult &result) {
  QList<FeesTotal> out;
  for (const auto &[currency, amount] : result.totalByCurrency)
    if (shownSign(amount) > 0) out.append({.currency = currency, .amount = formatAmount(amount)});
  return out;
}

QList<FeesEntry> FeesEarnedScreenState::rowsOf(const FeesEarnedResult &result) {
  QList<FeesEarnedRow> sorted = result.rows;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const FeesEarnedRow &a, const FeesEarnedRow &b) { return sumOf(a.amounts) > sumOf(b.amounts); });
  QList<FeesEntry> out;
  for (const auto &r : sorted) {
    QStringList lines;
    for (const auto &[currency, amount] : r.amounts)
      if (shownSign(amount) > 0) lines.append(formatMoney(currency, amount));
    out.append({.name = r.name, .lines = lines, .empty = lines.isEmpty()});
  }
  return out;
}

QVariantList FeesEarnedScreenState::rows() const {
  const bool branches = m_view == QLatin1String("branches");
  const std::optional<FeesEarnedResult> &shown = branches ? m_byBranch : m_byCompany;
  QVariantList out;
  // keyed by kind and text: the currency or the name
  const auto add = [&out](const char *kind, const QString &text, const FeesTotal &total, const FeesEntry &entry) {
    out.append(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("total"), QVariant::fromValue(total)},
                           {QStringLiteral("entry"), QVariant::fromValue(entry)}});
  };
  const QList<FeesTotal> totals = shown ? totalsOf(*shown) : QList<FeesTotal>();
  if (totals.isEmpty())
    add("empty", branches ? QStringLiteral("No transfer commission earned yet.") : QStringLiteral("No merchant commission earned yet."), {},
        {});
  for (const auto &t : totals) add("total", t.currency, t, {});
  if (shown)
    for (const auto &r : rowsOf(*shown)) add("row", r.name, {}, r);
  return out;
}

QCoro::Task<std::pair<FeesEarnedResult, FeesEarnedResult>> FeesEarnedScreenState::fetch(QString period, QString date) {
  auto &repo = container().read(dashboardRepositoryProvider);
  FirstFailure failures;
  auto branches = failures.watch(repo.feesEarnedByBranch(period, date));
  auto companies = failures.watch(repo.feesEarnedByCompany(period, date));
  auto b = co_await branches;
  auto c = co_await companies;
  try {
    failures.rethrow();
  } catch (...) {
    // whatever went wrong, the page says the same
    throw ApiException(QString::fromLatin1(failureText));
  }
  co_return std::pair{std::move(*b), std::move(*c)};
}

void FeesEarnedScreenState::load() {
  if (!m_date.isValid()) {
    // the date asked for at first: today, on this machine
    m_date = container().read(clockProvider).now().toLocalTime().date();
    Q_EMIT viewChanged();
  }
  const QString date = m_date.toString(QStringLiteral("yyyy-MM-dd"));
  start(runNewestLoad(fetch(m_period, date), [this](std::pair<FeesEarnedResult, FeesEarnedResult> got) {
    m_byBranch = std::move(got.first);
    m_byCompany = std::move(got.second);
    Q_EMIT viewChanged();
  }));
}

void FeesEarnedScreenState::setView(const QString &view) {
  if (view != QLatin1String("branches") && view != QLatin1String("companies")) return;
  if (view == m_view) return;
  m_view = view;
  Q_EMIT viewChanged();
}

void FeesEarnedScreenState::setPeriodIndex(int index) {
  if (index >= 0 && index < periods.size()) setPeriod(periods.at(index));
}

void FeesEarnedScreenState::setPeriod(const QString &period) {
  if (!periods.contains(period) || period == m_period) return;
  m_period = period;
  Q_EMIT viewChanged();
  load();
}

void FeesEarnedScreenState::pickDate(const QDateTime &day) {
  if (!day.isValid()) return;
  m_date = day.date();
  Q_EMIT viewChanged();
  load();
}

#include "moc_fees_earned_screen_state.cpp"
