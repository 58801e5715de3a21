/*
 * Loads the commission per branch and per business for one period and turns the chosen one into
 * list rows. load() passes the period and day to fetch(), which joins the two requests, and stores
 * both results before it emits viewChanged. setView() only switches which stored result rows()
 * reads and emits the same signal, so both ways end in the same rebuild.
 */
#include "features/dashboard/fees_earned_screen_state.h"

#include "core/api/api_exception.h"
#include "core/di/core_providers.h"
#include "core/screen/first_failure.h"
#include "core/utils/formatters.h"
#include "features/dashboard/dashboard_repository.h"

#include <algorithm>
#include <numeric>

namespace {

// Adds amounts of different currencies without converting them, so the sum serves to order the
// rows and must not be shown as money.
double sumOf(const CurrencyAmounts &amounts) {
  return std::accumulate(amounts.begin(), amounts.end(), 0.0, [](double s, const auto &a) { return s + a.second; });
}

}  // namespace

FeesEarnedScreenState::FeesEarnedScreenState(QObject *parent) : DayWeekMonthScreenState(parent) {
  setLoading(true);
  m_rows.offerKeys({QStringLiteral("kind"), QStringLiteral("text"), QStringLiteral("total"), QStringLiteral("entry")});
  m_rows.follow(this, &FeesEarnedScreenState::viewChanged, [this] { return rows(); });
}

QList<FeesTotal> FeesEarnedScreenState::totalsOf(const FeesEarnedResult &result) {
  QList<FeesTotal> out;
  // A currency whose shown amount is 0 or less gets no total.
  for (const auto &[currency, amount] : result.totalByCurrency)
    if (shownSign(amount) > 0) out.append({.currency = currency, .amount = formatAmount(amount)});
  return out;
}

QList<FeesEntry> FeesEarnedScreenState::rowsOf(const FeesEarnedResult &result) {
  QList<FeesEarnedRow> sorted = result.rows;
  // SSP 100 and USD 5 make 105 and come before a lone SSP 104. The stable sort keeps equal sums in
  // the order of the reply, so rows do not swap places between loads.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const FeesEarnedRow &a, const FeesEarnedRow &b) { return sumOf(a.amounts) > sumOf(b.amounts); });
  QList<FeesEntry> out;
  for (const auto &r : sorted) {
    QStringList lines;
    for (const auto &[currency, amount] : r.amounts)
      if (shownSign(amount) > 0) lines.append(formatMoney(currency, amount));
    // The flag follows the lines and not the amounts: an entry whose amounts all round to 0 counts
    // as empty.
    out.append({.name = r.name, .lines = lines, .empty = lines.isEmpty()});
  }
  return out;
}

QVariantList FeesEarnedScreenState::rows() const {
  // Anything but "branches" would read as businesses here; setView() keeps other values out.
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
  // This row shows both before the first result and when a result has no total above 0. In the
  // second case the entries still follow it.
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
  // Both requests are under way before the first wait, so the page takes as long as the slower one
  // and not the sum.
  auto branches = failures.watch(repo.feesEarnedByBranch(period, date));
  auto companies = failures.watch(repo.feesEarnedByCompany(period, date));
  auto b = co_await branches;
  auto c = co_await companies;
  try {
    // Has to come before the results are dereferenced below, since a failed request leaves no
    // value.
    failures.rethrow();
  } catch (...) {
    // whatever went wrong, the page says the same
    throw ApiException(QString::fromLatin1(failureText));
  }
  co_return std::pair{std::move(*b), std::move(*c)};
}

void FeesEarnedScreenState::load() {
  // The repository sends the date unchanged, so it is put in its form here: 18 March 2026 becomes
  // "2026-03-18".
  const QString date = day().toString(QStringLiteral("yyyy-MM-dd"));
  // One signal after both assignments, so rows() cannot pair one period's branches with another's
  // businesses.
  start(runNewestLoad(fetch(period(), date), [this](std::pair<FeesEarnedResult, FeesEarnedResult> got) {
    m_byBranch = std::move(got.first);
    m_byCompany = std::move(got.second);
    Q_EMIT viewChanged();
  }));
}

void FeesEarnedScreenState::setView(const QString &view) {
  // An unknown name is ignored and the current view stays.
  if (view != QLatin1String("branches") && view != QLatin1String("companies")) return;
  if (view == m_view) return;
  m_view = view;
  Q_EMIT viewChanged();
}

#include "moc_fees_earned_screen_state.cpp"
