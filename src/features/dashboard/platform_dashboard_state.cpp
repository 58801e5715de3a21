/*
 * Joins the platform figures with today's report and lays them out as one flat list of rows, from
 * the hero card down to the organizations. fullLoad() stores what fetch() brings and emits
 * viewChanged, on which the model takes rows() again. The organizations' switches share that path:
 * m_busy holds the ids with a request under way, rows() marks their cards, and a successful switch
 * loads everything again instead of changing the stored record.
 */
#include "features/dashboard/platform_dashboard_state.h"

#include "core/api/api_exception.h"
#include "core/di/core_providers.h"
#include "core/router/router.h"
#include "core/screen/first_failure.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/dashboard/dashboard_rows.h"
#include "features/organizations/organizations_repository.h"
#include "features/reports/reports_repository.h"
#include "models/transaction.h"

#include <QPointer>

namespace {

using dashboardRows::ssp;

StatCard card(const char *icon, const char *label, int value, const QString &note = {}) {
  return {.icon = QString::fromLatin1(icon), .label = QString::fromLatin1(label), .value = QString::number(value), .note = note};
}

QuickAction action(const char *label, const char *icon, const char *route) {
  return {.label = QString::fromLatin1(label), .icon = QString::fromLatin1(icon), .route = QString::fromLatin1(route)};
}

}  // namespace

PlatformDashboardState::PlatformDashboardState(QObject *parent) : ScreenState(parent) {
  setLoading(true);
  m_rows.offerKeys(DashboardRow::keys());
  m_rows.follow(this, &PlatformDashboardState::viewChanged, [this] { return rows(); });
}

// Without a report the card shows an amount of 0 and no line under it; a report of a quiet day
// reads "0 transactions today".
DashboardHero PlatformDashboardState::heroOf(const std::optional<ReportSummary> &today) {
  DashboardHero hero{.amount = formatMoney(ssp, today ? today->totalAmount : 0)};
  if (today) hero.subtitle = QString::number(today->total) + QStringLiteral(" transactions today");
  return hero;
}

// The notes differ in kind: 12 companies with 9 active show "12" over "9 active", while the
// transactions' note is the fees earned, as money.
QList<StatCard> PlatformDashboardState::statCardsOf(const PlatformSummary &s) {
  return {card("business", "Total Companies", s.totalOrgs, QString::number(s.activeOrgs) + QStringLiteral(" active")),
          card("account_tree", "Total Branches", s.totalBranches), card("people", "Total Users", s.totalUsers),
          card("receipt_long", "Transactions", s.totalTransactions, formatMoney(ssp, s.totalFeesEarned))};
}

QList<QuickAction> PlatformDashboardState::quickActions() {
  return {action("Organizations", "business", "/organizations"),
          action("Agent Oversight", "supervisor_account", "/agent-oversight"),
          action("KYC Management", "verified_user", "/kyc-management"),
          action("Customer Management", "people", "/customers"),
          action("Platform Commission", "percent", "/platform-commission"),
          action("Audit Log", "history", "/audit-log"),
          action("Request Withdrawal", "account_balance_wallet", "/withdraw"),
          action("Recent Payments", "receipt_long", "/recent-payments")};
}

// The status names the present state, the toggle's text and icon what a tap would do, so they are
// opposites. The owner's line hangs on the name alone: a name without an e-mail gets a dash, an
// e-mail without a name is left out.
DashboardOrganization PlatformDashboardState::organizationCardOf(const Organization &o, bool busy) {
  return {.id = o.id,
          .name = o.name,
          .isActive = o.isActive,
          .statusText = o.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"),
          .owner = o.ownerName ? shownName(*o.ownerName) + QStringLiteral(" · ") + o.ownerEmail.value_or(QStringLiteral("—")) : QString(),
          .branchCount = QString::number(o.branchCount),
          .userCount = QString::number(o.userCount),
          .txCount = QString::number(o.txCount),
          .toggleText = o.isActive ? QStringLiteral("Deactivate") : QStringLiteral("Activate"),
          .toggleIcon = o.isActive ? QStringLiteral("pause") : QStringLiteral("play_arrow"),
          .busy = busy};
}

QVariantList PlatformDashboardState::rows() const {
  // Without platform figures there are no rows at all, not even the hero or the quick actions.
  if (!m_stats) return {};
  QVariantList out;
  const auto add = [&out](DashboardRow row) { out.append(row.toMap()); };
  add({.kind = QStringLiteral("hero"), .hero = heroOf(m_today)});
  add({.kind = QStringLiteral("stats"), .cards = statCardsOf(m_stats->summary)});
  add({.kind = QStringLiteral("quick"), .actions = quickActions()});
  add({.kind = QStringLiteral("title"), .text = QStringLiteral("Companies")});
  // The busy mark is looked up on each rebuild, so a change to m_busy shows only after
  // viewChanged.
  for (const auto &o : m_stats->organizations)
    add({.kind = QStringLiteral("organization"), .id = o.id, .organization = organizationCardOf(o, m_busy.contains(o.id))});
  if (m_stats->organizations.isEmpty()) add({.kind = QStringLiteral("note"), .text = QStringLiteral("No companies registered yet.")});
  return out;
}

QCoro::Task<PlatformDashboardState::Loaded> PlatformDashboardState::fetch() {
  auto &dashboard = container().read(dashboardRepositoryProvider);
  auto &reports = container().read(reportsRepositoryProvider);
  // The report's day is the device's local one: at 23:30 UTC a device two hours ahead already asks
  // for the next date.
  const QDate today = container().read(clockProvider).now().toLocalTime().date();
  // both at once; the first failure to occur counts, once both have finished
  FirstFailure failures;
  auto stats = failures.watch(dashboard.platformStats());
  auto daily = failures.watch(reports.daily(today));
  auto s = co_await stats;
  auto d = co_await daily;
  // Must pass before the results are read, as a failed request has no value. The platform figures
  // may still be none after a success, when the reply carried no data; that goes on to m_stats and
  // leaves the list empty.
  failures.rethrow();
  co_return Loaded{std::move(*s), d->summary};
}

void PlatformDashboardState::load() { start(fullLoad()); }

QCoro::Task<> PlatformDashboardState::fullLoad() {
  // Both members are set before the signal, so the hero and the cards come from the same load.
  return runNewestLoad(fetch(), [this](Loaded got) {
    m_stats = std::move(got.stats);
    m_today = got.today;
    Q_EMIT viewChanged();
  });
}

void PlatformDashboardState::toggleActive(const QString &id) {
  // A second tap on the same organization is dropped until its first request and the reload are
  // over; others can be switched meanwhile.
  if (m_busy.contains(id)) return;
  m_busy.insert(id);
  Q_EMIT viewChanged();
  start(runToggle(id));
}

// The id is taken by value because the coroutine outlives the caller's reference. The outcome is
// stored instead of acted on in the handlers, so success, refusal and any other failure all reach
// the clean-up of the busy mark. An ApiException ends as a message; anything else is thrown on at
// the end.
QCoro::Task<> PlatformDashboardState::runToggle(QString id) {
  QPointer<PlatformDashboardState> self(this);
  std::optional<QString> refusal;
  std::exception_ptr escaped;
  try {
    co_await container().read(organizationsRepositoryProvider).toggleActive(id);
  } catch (const ApiException &e) {
    refusal = e.message;
  } catch (...) {
    escaped = std::current_exception();
  }
  if (self && refusal) container().read(snackBarProvider).show(*refusal);
  // Only a success reloads, which brings the new state from the server. The card stays busy until
  // then, so the old state does not look ready for another tap.
  if (self && !refusal && !escaped) {
    try {
      co_await fullLoad();
    } catch (...) {
      escaped = std::current_exception();
    }
  }
  // Checked again because the state may also have been destroyed during the reload.
  if (self) {
    m_busy.remove(id);
    Q_EMIT viewChanged();
  }
  // Comes last so that the card is not left busy; the stored exception belongs to the coroutine
  // and is valid even when the state is gone.
  if (escaped) std::rethrow_exception(escaped);
}

// Nothing waits for the opened page to close, so coming back starts no load from here.
void PlatformDashboardState::openRoute(const QString &route) { container().read(routerProvider).pushRoute(route); }

#include "moc_platform_dashboard_state.cpp"
