/*
 * Loads expenses according to the viewer's role and lays them out as one flat list of rows.
 * fetch() picks the source: a manager's own branch, or for an administrator all branches merged
 * newest first; other viewers get an empty list. keep() stores the answer and emits viewChanged,
 * on which m_rows takes rows() again. Sums and texts are worked out from m_list at each build, so
 * nothing derived has to be kept in step with it.
 */
#include "features/branches/expenses_screen_state.h"

#include "features/branches/expense_form_sheet_state.h"

#include "core/api/api_exception.h"
#include "core/di/core_providers.h"
#include "core/screen/first_failure.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/branches/branches_repository.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <vector>

namespace {
// A row by its kind and its text or the branch or expense it shows.
QString expenseRowKey(const QVariantMap &row) {
  // The control character between the parts keeps them apart: without it, "ab" next to "c" and "a"
  // next to "bc" would give the same key.
  return row.value(QStringLiteral("kind")).toString() + QChar(0x1f) + row.value(QStringLiteral("text")).toString() + QChar(0x1f) +
         row.value(QStringLiteral("summary")).value<BranchSpend>().id + QChar(0x1f) +
         row.value(QStringLiteral("expense")).value<ExpenseEntry>().id;
}
}  // namespace

ExpensesScreenState::ExpensesScreenState(QObject *parent)
    : ViewerScreenState(parent), m_rows(this, expenseRowKey),
      m_money(QStringLiteral("expenseRecord"), ExpenseFormSheetState::unknownText(), this),
      m_refresh(this, [this] { return silentReloadCameIn(fetch(), [this](QList<BranchExpense> list) { keep(std::move(list)); }); }) {
  setLoading(true);
  // The same four keys that expenseListRow sets on each row.
  m_rows.offerKeys({QStringLiteral("kind"), QStringLiteral("text"), QStringLiteral("summary"), QStringLiteral("expense")});
  m_rows.follow(this, &ExpensesScreenState::viewChanged, [this] { return rows(); });
  m_refresh.names(m_money);
}

bool ExpensesScreenState::isAdmin() {
  const auto user = viewer();
  return user && user->role == AppRole::admin;
}

bool ExpensesScreenState::canRecord() {
  const auto user = viewer();
  return user && user->role == AppRole::manager;
}

void ExpensesScreenState::sortNewestFirst(QList<BranchExpense> &list) {
  // a strict weak order: undated expenses form one class after every dated one
  std::stable_sort(list.begin(), list.end(), [](const BranchExpense &a, const BranchExpense &b) {
    // This test has to come first. Two undated expenses then compare false both ways and keep
    // their order; with the tests swapped, each would come before the other and the ordering would
    // be invalid. Undated, 3 May, 5 May becomes 5 May, 3 May, undated.
    if (!a.createdAt) return false;
    if (!b.createdAt) return true;
    return *a.createdAt > *b.createdAt;
  });
}

// Days are compared in local time: an expense at 23:30 UTC belongs to the next day where clocks
// are two hours ahead.
bool ExpensesScreenState::isToday(const QDateTime &when, const QDateTime &now) {
  return when.toLocalTime().date() == now.toLocalTime().date();
}

// Gives the start of the Sunday on or before now, in local time. On a Wednesday 3 % 7 is 3, so it
// goes back three days; on a Saturday six.
QDateTime ExpensesScreenState::weekStart(const QDateTime &now) {
  const QDate today = now.toLocalTime().date();
  const int back = today.dayOfWeek() % 7;  // Monday 1 .. Sunday 7, so Sunday goes back 0 days
  // by calendar day: 24-hour steps from today's midnight land an hour off Sunday's start when a
  // daylight-saving change falls in between (a Sunday that starts at 1:00 starts then)
  return today.addDays(-back).startOfDay();
}

// Sunday's first moment is included. QDateTime compares points in time, so the two need not be in
// the same time zone.
bool ExpensesScreenState::isThisWeek(const QDateTime &when, const QDateTime &now) { return when >= weekStart(now); }

// The year is compared too, or an expense of last May would count for this May.
bool ExpensesScreenState::isThisMonth(const QDateTime &when, const QDateTime &now) {
  const QDate d = when.toLocalTime().date();
  const QDate t = now.toLocalTime().date();
  return d.year() == t.year() && d.month() == t.month();
}

namespace {
// Keeps one sum per currency, in order of first appearance: 100 SSP, 5 USD and 50 SSP give SSP 150
// and USD 5.
void addTo(ExpensesScreenState::Totals &totals, const QString &currency, double amount) {
  for (auto &[code, sum] : totals)
    if (code == currency) {
      sum += amount;
      return;
    }
  totals.append({currency, amount});
}
}  // namespace

// Groups by branch id, not by name, and tests each period by itself, so one expense can count in
// several. On Tuesday 2 June, an expense of Sunday 31 May counts for the week but not for the
// month.
QList<ExpensesScreenState::BranchBreakdown> ExpensesScreenState::buildBreakdown(const QList<BranchExpense> &list, const QDateTime &now) {
  QList<BranchBreakdown> out;
  for (const auto &e : list) {
    auto it = std::find_if(out.begin(), out.end(), [&](const BranchBreakdown &b) { return b.branchId == e.branchId; });
    if (it == out.end()) {
      // the list is newest first, so the label is the name on the branch's newest expense
      out.append({e.branchId, e.branchName.value_or(QStringLiteral("—")), {}, {}, {}});
      // append can move the storage and so invalidate the old iterator; it is taken anew.
      it = out.end() - 1;
    }
    // Skipped only after the group exists, so a branch with nothing but undated expenses is still
    // listed, with empty totals.
    if (!e.createdAt) continue;
    if (isToday(*e.createdAt, now)) addTo(it->today, e.currency, e.amount);
    if (isThisWeek(*e.createdAt, now)) addTo(it->week, e.currency, e.amount);
    if (isThisMonth(*e.createdAt, now)) addTo(it->month, e.currency, e.amount);
  }
  // code unit by code unit: upper case before lower case, "—" after every Latin letter
  std::stable_sort(out.begin(), out.end(), [](const BranchBreakdown &a, const BranchBreakdown &b) {
    return QString::compare(a.label, b.label, Qt::CaseSensitive) < 0;
  });
  return out;
}

// A currency whose sum does not show as positive gets no line. The result can therefore be empty,
// and breakdown() hands each column a "—" along with the lines.
QStringList ExpensesScreenState::periodLines(const Totals &totals) {
  QStringList lines;
  for (const auto &[code, sum] : totals)
    if (shownSign(sum) > 0) lines.append(QStringLiteral("−") + formatMoney(code, sum));
  return lines;
}

QList<BranchSpend> ExpensesScreenState::breakdown() {
  if (!isAdmin()) return {};
  // The clock is read once, so all branches are split by the same day even when midnight passes
  // during the build.
  const QDateTime now = container().read(clockProvider).now();
  QList<BranchSpend> out;
  for (const auto &b : buildBreakdown(m_list, now)) {
    BranchSpend spend{.id = b.branchId, .label = shownName(b.label), .columns = {}};
    for (const auto &[caption, totals] : {std::pair{QStringLiteral("Today"), &b.today}, std::pair{QStringLiteral("This Week"), &b.week},
                                          std::pair{QStringLiteral("This Month"), &b.month}})
      spend.columns.append({caption, periodLines(*totals), QStringLiteral("—")});
    out.append(spend);
  }
  return out;
}

QList<ExpenseEntry> ExpensesScreenState::expenses() {
  const bool admin = isAdmin();
  QList<ExpenseEntry> out;
  out.reserve(m_list.size());
  for (const auto &e : m_list) {
    // The title is the description, or failing that the branch for an administrator and "Expense"
    // for others. The branch name is filled only when it is not already the title: "Fuel" at Juba
    // gives both, no description gives "Juba" alone.
    const bool described = e.description && !e.description->isEmpty();
    const QString branch = e.branchName ? shownName(*e.branchName) : QStringLiteral("—");
    out.append({
        .id = e.id,
        .title = described ? *e.description : (admin ? branch : QStringLiteral("Expense")),
        .amountText = QStringLiteral("−") + formatMoney(e.currency, e.amount),
        .branchName = admin && described ? branch : QString(),
        .byline = e.createdByName && !e.createdByName->isEmpty()
                      ? QStringLiteral("By ") + shownName(*e.createdByName) + QStringLiteral(" · ") + formatDateTime(e.createdAt)
                      : formatDateTime(e.createdAt),
    });
  }
  return out;
}

namespace {
// Every row carries each key the delegate takes.
QVariantMap expenseListRow(const char *kind, const QString &text = {}, const BranchSpend &summary = {}, const ExpenseEntry &expense = {}) {
  return {{QStringLiteral("kind"), QString::fromLatin1(kind)},
          {QStringLiteral("text"), text},
          {QStringLiteral("summary"), QVariant::fromValue(summary)},
          {QStringLiteral("expense"), QVariant::fromValue(expense)}};
}
}  // namespace

// Others than the administrator get no titles and no summary. With no expenses the summary is
// empty as well, since both come from m_list, and the "empty" row stands alone.
QVariantList ExpensesScreenState::rows() {
  const bool admin = isAdmin();
  const QList<BranchSpend> summary = breakdown();
  const QList<ExpenseEntry> cards = expenses();
  QVariantList out;
  if (admin && !summary.isEmpty()) {
    out.append(expenseListRow("title", QStringLiteral("Spend by Branch")));
    for (const auto &s : summary) out.append(expenseListRow("summary", {}, s));
    out.append(expenseListRow("gap"));
  }
  if (admin && !cards.isEmpty()) out.append(expenseListRow("title", QStringLiteral("History")));
  if (cards.isEmpty()) out.append(expenseListRow("empty", QStringLiteral("No expenses recorded yet.")));
  for (const auto &c : cards) out.append(expenseListRow("expense", {}, {}, c));
  return out;
}

// the newest answer only: a late one would take a recorded expense off the list again
void ExpensesScreenState::load() {
  start(runNewestLoad(fetch(), [this](QList<BranchExpense> list) { keep(std::move(list)); }));
}

// Runs the silent reload given to m_refresh in the constructor, which uses the same fetch() and
// keep() as load().
void ExpensesScreenState::reloadAfterUnknown() { start(m_refresh.run()); }

namespace {
QCoro::Task<QList<BranchExpense>> allBranchExpenses(BranchesRepository &repo) {
  // The branches are needed before any expense can be asked for, so a failure here ends the load
  // at once.
  const QList<Branch> branches = co_await repo.list();
  // every branch at once; the first failure to occur fails the load once all have finished
  FirstFailure failures;
  std::vector<QCoro::Task<std::optional<QList<BranchExpense>>>> requests;
  requests.reserve(branches.size());
  for (const auto &b : branches) requests.push_back(failures.watch(repo.listExpenses(b.id)));
  QList<BranchExpense> merged;
  // All requests are awaited before rethrow(), so none is still running when failures, a local of
  // this coroutine, goes away. A part without a value adds nothing.
  for (auto &r : requests) {
    auto part = co_await r;
    if (part) merged.append(*part);
  }
  failures.rethrow();
  // The parts were joined branch by branch, so dates are mixed until sorted; buildBreakdown takes
  // its labels from this order.
  ExpensesScreenState::sortNewestFirst(merged);
  co_return merged;
}
}  // namespace

QCoro::Task<QList<BranchExpense>> ExpensesScreenState::fetch() {
  const auto user = viewer();
  auto &repo = container().read(branchesRepositoryProvider);
  // A manager without a branch falls through to the empty list, and no request is made. The
  // manager's list stays in the server's order; only the merged one is sorted.
  if (user && user->role == AppRole::manager && user->branchId && !user->branchId->isEmpty())
    co_return co_await repo.listExpenses(*user->branchId);
  if (user && user->role == AppRole::admin) co_return co_await allBranchExpenses(repo);
  co_return {};
}

void ExpensesScreenState::keep(QList<BranchExpense> list) {
  // Stored before viewChanged, which leads to rows() reading it. Full and silent loads both end
  // here, so either one marks m_refresh as current.
  m_list = std::move(list);
  m_refresh.markCurrent();
  Q_EMIT viewChanged();
}

#include "moc_expenses_screen_state.cpp"
