/*
 * Lists transfers page by page for one of two views, sending or receiving, narrowed by search,
 * status, branch, origin and dates. Each filter method stores its choice, signals it and asks for
 * the first page; fetchPage then reads all the stored filters into one request. Branches are
 * fetched separately, because they only fill the pickers and the list does not wait for them.
 * Opening a transfer reloads the list afterwards.
 */
#include "features/transactions/transaction_list_screen_state.h"

#include "core/api/api_exception.h"
#include "core/api/path.h"
#include "core/api/settled.h"
#include "core/di/core_providers.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/clock.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/branches/branches_repository.h"
#include "features/transactions/transaction_repository.h"

#include <QPointer>

namespace {

// The position in the table is the index that the page's picker sends to chooseStatus. The entry
// without a value must stay first, since resets and bad indexes fall back to 0.
struct StatusChoice {
  const char *label;
  const char *value;  // nullptr: no status parameter
};

// "PENDING" also asks for the sent ones: a sent transfer's chip reads "PENDING" too
const StatusChoice kStatuses[] = {
    {"All statuses", nullptr},
    {"PENDING", "PENDING,SENT"},
    {"RECEIVED", "RECEIVED"},
    {"CANCELLED", "CANCELLED"},
};

// the day's start: a midnight the clocks skip is no valid time
QDateTime midnight(const QDate &d) { return d.startOfDay(); }

}  // namespace

TransactionListScreenState::TransactionListScreenState(QObject *parent) : PagedScreenState(parent) {
  // what TransferRow takes of each row, and the id its opener takes
  m_rows.offerKeys({QStringLiteral("transferId"), QStringLiteral("sender"), QStringLiteral("recipient"), QStringLiteral("subtitle"),
                    QStringLiteral("amount"), QStringLiteral("status")});
}

void TransactionListScreenState::setInitialView(const QString &view) {
  // Any text other than the receiving one counts as sending. Nothing is fetched here, so the view
  // should be set before open, which loads the list.
  const QString next = view == receiving() ? receiving() : sending();
  if (next == m_view) return;
  m_view = next;
  Q_EMIT filtersChanged();
  Q_EMIT viewChanged();
}

QString TransactionListScreenState::title() const {
  return m_view == receiving() ? QStringLiteral("Receiving") : QStringLiteral("Sending");
}

QString TransactionListScreenState::emptyText() const {
  return QStringLiteral("No ") + (m_view == receiving() ? QStringLiteral("incoming") : QStringLiteral("outgoing")) +
         QStringLiteral(" transactions found");
}

void TransactionListScreenState::setSearch(const QString &s) {
  if (s == m_search) return;
  m_search = s;
  Q_EMIT searchChanged();
}

QStringList TransactionListScreenState::statusLabels() {
  QStringList out;
  for (const StatusChoice &c : kStatuses) out << QString::fromLatin1(c.label);
  return out;
}

std::optional<QString> TransactionListScreenState::statusValueOf(int index) {
  // Index 1 gives "PENDING,SENT"; index 0 has no value, and -1 or 4 lies outside the table, so
  // these give none. The bounds must be tested before the table is read.
  if (index < 0 || index >= int(std::size(kStatuses)) || !kStatuses[index].value) return std::nullopt;
  return QString::fromLatin1(kStatuses[index].value);
}

bool TransactionListScreenState::admin() {
  const std::optional<AppUser> user = viewer();
  return user && user->role == AppRole::admin;
}

bool TransactionListScreenState::showBranchFilter() { return admin() && !m_branches.isEmpty(); }

QStringList TransactionListScreenState::branchLabels() const {
  QStringList out{QStringLiteral("All branches")};
  for (const Branch &b : m_branches) out << b.name;
  return out;
}

int TransactionListScreenState::branchIndex() const {
  if (!m_branchId) return 0;
  for (qsizetype i = 0; i < m_branches.size(); ++i)
    if (m_branches[i].id == *m_branchId) return int(i) + 1;
  // Position 0 is "All branches", so the branch at m_branches[2] has index 3; chooseBranch takes
  // the same one off again.
  return 0;
}

QVariantList TransactionListScreenState::originEntries() const {
  QVariantList out;
  for (const Branch &b : m_branches) out.append(QVariantMap{{QStringLiteral("value"), b.id}, {QStringLiteral("label"), shownName(b.name)}});
  return out;
}

// A QVariant holding nullptr reaches QML as null, whereas an empty QVariant would arrive as
// undefined.
QVariant TransactionListScreenState::originId() const { return m_originId ? QVariant(*m_originId) : QVariant::fromValue(nullptr); }

QString TransactionListScreenState::fromText() const { return m_from ? formatDate(midnight(*m_from)) : QStringLiteral("From"); }

QString TransactionListScreenState::toText() const { return m_to ? formatDate(midnight(*m_to)) : QStringLiteral("To"); }

QDate TransactionListScreenState::today() { return container().read(clockProvider).now().toLocalTime().date(); }

QDateTime TransactionListScreenState::fromInitial() { return midnight(m_from.value_or(today())); }

QDateTime TransactionListScreenState::toInitial() { return midnight(m_to.value_or(today())); }

QDateTime TransactionListScreenState::firstDate() { return midnight(QDate(2020, 1, 1)); }

QDateTime TransactionListScreenState::lastDate() { return container().read(clockProvider).now().toLocalTime(); }

bool TransactionListScreenState::showAdd() { return !admin(); }

std::optional<QString> TransactionListScreenState::dayText(const std::optional<QDate> &day) {
  if (!day) return std::nullopt;
  // Padded with zeros to a fixed width: 5 March 2024 becomes "2024-03-05". No time or zone goes
  // with it.
  return QStringLiteral("%1-%2-%3")
      .arg(day->year(), 4, 10, QLatin1Char('0'))
      .arg(day->month(), 2, 10, QLatin1Char('0'))
      .arg(day->day(), 2, 10, QLatin1Char('0'));
}

QVariantMap TransactionListScreenState::rowOf(const Transaction &t) {
  QString subtitle = t.txId + QStringLiteral(" · ") + formatDate(t.createdAt);
  if (t.createdByName) subtitle += QStringLiteral(" · ") + shownName(*t.createdByName);
  return {
      {QStringLiteral("id"), t.id},
      {QStringLiteral("transferId"), t.id},
      {QStringLiteral("title"), shownName(t.senderName) + QStringLiteral(" → ") + shownName(t.recipientName)},
      // each name on its own, so the row can cut the one too long without hiding the other
      {QStringLiteral("sender"), shownName(t.senderName)},
      {QStringLiteral("recipient"), shownName(t.recipientName)},
      {QStringLiteral("subtitle"), subtitle},
      {QStringLiteral("amount"), formatMoney(t.currency, t.amount)},
      {QStringLiteral("status"), t.status},
  };
}

void TransactionListScreenState::open() {
  followSession();
  load();
  // Only the administrator's branch filter and the receiving view's origin picker use the
  // branches, so other users in the sending view cause no request for them.
  if (admin() || m_view == receiving()) start(fetchBranches());
}

QCoro::Task<> TransactionListScreenState::fetchBranches() {
  QPointer<TransactionListScreenState> self(this);
  auto fetch = container().read(branchesRepositoryProvider).list();
  auto settling = settle(std::move(fetch));
  auto got = co_await std::move(settling);
  // a failed fetch leaves the pickers hidden and says nothing
  if (self && got.value) {
    m_branches = std::move(*got.value);
    Q_EMIT viewChanged();
  }
  // The rows are unaffected by a failure here; whatever settle left to throw goes on to the
  // caller.
  got.rethrow();
}

QCoro::Task<PagedScreenState::Answer> TransactionListScreenState::fetchPage(int page) {
  QPointer<TransactionListScreenState> self(this);
  TransactionListOptions options;
  options.page = page;
  // The filters are all copied before the request is awaited, so a choice made meanwhile belongs
  // to the next request and cannot mix with this one.
  options.search = m_search.trimmed();
  options.startDate = dayText(m_from);
  options.endDate = dayText(m_to);
  options.branchId = m_branchId;
  options.originBranchId = m_originId;
  const std::optional<QString> status = statusValueOf(m_statusIndex);
  const QString view = m_view;
  auto request = container().read(transactionRepositoryProvider).list(status, view, options);
  TransactionListResult result = co_await std::move(request);
  // The fetch itself leaves the rows alone: they change only when PagedScreenState calls this
  // function. The list may be gone by then, hence the check of self.
  co_return Answer{result.pages, [self, transfers = std::move(result.transactions)] {
                     if (!self) return;
                     QVariantList rows;
                     rows.reserve(transfers.size());
                     for (const Transaction &t : transfers) rows.append(rowOf(t));
                     self->m_rows.setRows(rows);
                   }};
}

void TransactionListScreenState::switchView(const QString &view) {
  // There is no early return for the same view, so choosing it again also clears every filter and
  // reloads.
  m_view = view == receiving() ? receiving() : sending();
  m_statusIndex = 0;
  m_branchId.reset();
  m_originId.reset();
  m_from.reset();
  m_to.reset();
  setSearch(QString());
  Q_EMIT filtersChanged();
  Q_EMIT viewChanged();
  Q_EMIT originPickerCleared();
  // Fetched only when none are held yet, for instance when a user who is not an administrator
  // opened the sending view first.
  if (m_view == receiving() && m_branches.isEmpty()) start(fetchBranches());
  // Last, because the request is built from the filters reset above.
  firstPage();
}

// setSearch only stores the text, so typing causes no request until the search is submitted.
void TransactionListScreenState::submitSearch() { firstPage(); }

void TransactionListScreenState::chooseStatus(int index) {
  m_statusIndex = index >= 0 && index < int(std::size(kStatuses)) ? index : 0;
  Q_EMIT filtersChanged();
  firstPage();
}

void TransactionListScreenState::chooseBranch(int index) {
  if (index >= 1 && index <= m_branches.size())
    m_branchId = m_branches[index - 1].id;
  else
    m_branchId.reset();
  Q_EMIT filtersChanged();
  firstPage();
}

void TransactionListScreenState::chooseOrigin(const QVariant &branchId) {
  // The picker may clear its choice with undefined, null or an empty text; all three lift the
  // filter.
  if (branchId.isValid() && !branchId.isNull() && !branchId.toString().isEmpty())
    m_originId = branchId.toString();
  else
    m_originId.reset();
  Q_EMIT filtersChanged();
  firstPage();
}

void TransactionListScreenState::pickFrom(const QDateTime &day) {
  // Converted before the date is taken: 22:00 UTC on 4 March is already 5 March at UTC+2, and the
  // UTC date would be a day early.
  m_from = day.toLocalTime().date();
  Q_EMIT filtersChanged();
  firstPage();
}

void TransactionListScreenState::pickTo(const QDateTime &day) {
  // Nothing compares the two dates here; they go to the server as picked.
  m_to = day.toLocalTime().date();
  Q_EMIT filtersChanged();
  firstPage();
}

void TransactionListScreenState::openTransfer(const QString &id) { start(openAndReload(id)); }

// The id is taken by value, because the coroutine may outlive the caller's text.
QCoro::Task<> TransactionListScreenState::openAndReload(QString id) {
  QPointer<TransactionListScreenState> self(this);
  QString route;
  try {
    route = path(QStringLiteral("transactions"), id).toString();
  } catch (const ApiException &e) {
    // An id that path refuses to put in a route ends here with a message, and no page is opened.
    container().read(snackBarProvider).show(e.message);
    co_return;
  }
  Router &router = container().read(routerProvider);
  auto shown = router.push(route);
  co_await std::move(shown);
  // Loaded again once the task from push has finished, since the transfer may have been changed on
  // its own page.
  if (self) load();
}

void TransactionListScreenState::newTransfer() { container().read(routerProvider).pushRoute(QStringLiteral("/transactions/new")); }

#include "moc_transaction_list_screen_state.cpp"
