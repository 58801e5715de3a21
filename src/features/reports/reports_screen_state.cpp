/*
 * Adds a cash summary per branch to the shared period report. The first open() starts two
 * independent loads, the report's and the branch list's; the list is filtered for the viewer, kept
 * in m_branches and announced by branchesChanged, which the model follows through cashBranches().
 * Changing the period reloads the report alone.
 */
#include "features/reports/reports_screen_state.h"

#include "core/api/settled.h"
#include "core/di/core_providers.h"
#include "core/utils/formatters.h"
#include "features/branches/branches_repository.h"

#include <QPointer>

ReportsScreenState::ReportsScreenState(QObject *parent) : PeriodReportScreenState(parent) {
  m_cashBranches.offerKeys({QStringLiteral("name"), QStringLiteral("balances")});
  m_cashBranches.follow(this, &ReportsScreenState::branchesChanged, [this] { return cashBranches(); });
}

QString ReportsScreenState::cashSummaryMonth() {
  const QDate today = container().read(clockProvider).now().toLocalTime().date();
  return QStringLiteral("· ") + ReportPeriod::monthName(today.month()) + QLatin1Char(' ') + QString::number(today.year());
}

// Without a user, or for a role other than manager, the list passes unchanged. A manager with no
// branchId gets an empty list, which makes hasCashSummary() false.
QList<Branch> ReportsScreenState::visibleBranches(QList<Branch> all, const std::optional<AppUser> &user) {
  if (!user || user->role != AppRole::manager) return all;
  QList<Branch> own;
  if (user->branchId)
    for (const Branch &b : all)
      if (b.id == *user->branchId) own.append(b);
  return own;
}

// The signs are fixed text, not taken from the values: a supply of 500 in and 200 out reads
// "Supply +SSP 500/−SSP 200".
QString ReportsScreenState::balanceDetail(const BranchCurrencyBalance &b) {
  const auto m = [&b](double v) { return b.currency + QLatin1Char(' ') + formatAmount(v); };
  return QStringLiteral("Opening ") + m(b.openingBalance) + QStringLiteral(" · Supply +") + m(b.supplyIn) + QStringLiteral("/−") +
         m(b.supplyOut) + QStringLiteral(" · Expenses −") + m(b.expensesTotal) + QStringLiteral(" · Money +") + m(b.moneyIn) +
         QStringLiteral("/−") + m(b.moneyOut);
}

// A branch without balances still gets a row, with an empty list.
QVariantList ReportsScreenState::cashBranches() const {
  QVariantList out;
  for (const Branch &b : m_branches) {
    QList<CashBalance> balances;
    for (const auto &c : b.balances)
      balances.append({.currency = c.currency,
                       .closing = c.currency + QLatin1Char(' ') + formatAmount(c.closingBalance),
                       .negative = shownSign(c.closingBalance) < 0,
                       .detail = balanceDetail(c)});
    out.append(QVariantMap{
        {QStringLiteral("id"), b.id}, {QStringLiteral("name"), b.name}, {QStringLiteral("balances"), QVariant::fromValue(balances)}});
  }
  return out;
}

void ReportsScreenState::open() {
  PeriodReportScreenState::open();
  if (m_branchesAsked) return;
  // Set before the request and not reset on failure, so opening again reloads the report but not
  // the branches.
  m_branchesAsked = true;
  start(loadCashSummary());
}

QCoro::Task<> ReportsScreenState::loadCashSummary() {
  // The page may be destroyed during the await; the QPointer then turns null and no member is
  // touched.
  QPointer<ReportsScreenState> self(this);
  auto request = container().read(branchesRepositoryProvider).list();
  auto got = co_await settle(std::move(request));
  if (!self) co_return;
  // a refusal leaves the summary hidden, without a word
  if (got.value) {
    m_branches = visibleBranches(std::move(*got.value), viewer());
    Q_EMIT branchesChanged();
  }
  // Comes after the check of self, so a failure that arrives once the page is gone is dropped.
  got.rethrow();
}

#include "moc_reports_screen_state.cpp"
