/*
 * Keeps the last loaded accounts and branches and derives the staff page's rows from them for the
 * current viewer. A card action finds its account, goes through m_writes, looks the account up
 * again, marks its key as running and sends the request; runAction() then drops the key and, on
 * success, reloads. No action edits an account locally, so a card changes when a newly fetched
 * list is kept. Branches are fetched along with the accounts because the add and edit form is set
 * up with them.
 */
#include "features/agents/agents_screen_state.h"

#include "core/api/api_exception.h"
#include "core/router/route_table.h"
#include "core/router/router.h"
#include "core/screen/first_failure.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/agents/agent_form_sheet_state.h"
#include "features/agents/agents_repository.h"
#include "features/branches/branches_repository.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace staff {

bool isManagerTile(const Agent &a) { return a.role == QLatin1String("MANAGER"); }

QString lastLoginText(const Agent &a) {
  return QStringLiteral("Last login: ") + (a.lastLogin ? formatDateTime(a.lastLogin) : QStringLiteral("Never"));
}

void openActivityReport(ProviderContainer &c, const QString &id, const QString &name) {
  c.read(routerProvider)
      .pushComponent(pageUrl(QStringLiteral("StaffActivityReportScreen")),
                     {{QStringLiteral("userId"), id}, {QStringLiteral("name"), name}});
}

}  // namespace staff

namespace {
const QString noBranch = QStringLiteral("No Branch");

AgentBadge badge(const char *text, const char *tone) { return {QString::fromUtf8(text), QString::fromLatin1(tone)}; }

// A row by its kind and its header text or its account.
QString agentRowKey(const QVariantMap &row) {
  // Headers differ by their text and cards by their account id; the part a row does not use is
  // empty. The separator keeps the three parts from running into each other.
  return row.value(QStringLiteral("kind")).toString() + QChar(0x1f) + row.value(QStringLiteral("text")).toString() + QChar(0x1f) +
         row.value(QStringLiteral("card")).value<AgentEntry>().id;
}
}  // namespace

// m_writes gets its own silent way to reload, built on the same fetch() and keep() as load(), so
// both paths store the lists alike.
AgentsScreenState::AgentsScreenState(QObject *parent)
    : ViewerScreenState(parent), m_rows(this, agentRowKey),
      m_writes(this, [this] { return silentReloadCameIn(fetch(), [this](Loaded got) { keep(std::move(got)); }); }) {
  // The kinds added here are the same strings that the actions pass to runOrAskFirst() and
  // runAction(), and pinMoney() looks one of them up, so a renamed kind has to change in all these
  // places.
  m_writes.add(
      QStringLiteral("staffPinReset"),
      QStringLiteral("We could not confirm whether this PIN was reset. Check the staff member's account before resetting it again."));
  m_writes.add(QStringLiteral("agentActivate"),
               QStringLiteral("We could not confirm whether this account was activated or deactivated. Check the staff list before "
                              "trying again."));
  m_writes.add(QStringLiteral("agentUnlock"),
               QStringLiteral("We could not confirm whether this account was unlocked. Check the staff list before trying again."));
  m_writes.add(AgentFormSheetState::outcomeKind(), AgentFormSheetState::unknownText());
  setLoading(true);
  m_rows.offerKeys({QStringLiteral("kind"), QStringLiteral("text"), QStringLiteral("card")});
  m_rows.follow(this, &AgentsScreenState::viewChanged, [this] { return rows(); });
}

AgentsScreenState::Viewer AgentsScreenState::currentViewer() {
  const auto user = viewer();
  // Without a user the viewer counts as no administrator and has an empty id, which leaves the
  // list ungrouped.
  if (!user) return {};
  return {user->role == AppRole::admin, user->id};
}

bool AgentsScreenState::isAdmin() { return currentViewer().admin; }

AgentEntry AgentsScreenState::cardOf(const Agent &a, const Viewer &viewer) {
  QList<AgentBadge> badges;
  // At most one PIN badge is added, and the locked state wins over a PIN that was not set.
  if (a.isPinLocked())
    badges.append(badge("PIN Locked", "red"));
  else if (a.pinNotSet)
    badges.append(badge("No PIN Set", "amber"));
  const bool staffRole = a.role == QLatin1String("MANAGER") || a.role == QLatin1String("AGENT");
  // Unlocking is offered from the fifth failed login on, whoever the viewer is: 4 hides it, 5
  // shows it. A PIN reset needs an administrator, a MANAGER or AGENT account and a PIN that is
  // set. The initializers must stay in the order in which AgentEntry declares its fields.
  return {
      .id = a.id,
      .name = a.name,
      .managerTile = staff::isManagerTile(a),
      .subtitle = a.role + QStringLiteral(" · ") + (a.branchName ? shownName(*a.branchName) : QStringLiteral("No branch")),
      .isActive = a.isActive,
      .statusText = a.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"),
      .txText = QString::number(a.txCount) + QStringLiteral(" transactions"),
      .lastLogin = staff::lastLoginText(a),
      .badges = badges,
      .canUnlock = a.failedLoginAttempts >= 5,
      .canResetPin = viewer.admin && staffRole && !a.pinNotSet,
      .canEdit = viewer.admin,
      // nobody switches their own account off
      .canToggle = a.id != viewer.userId,
      .toggleText = a.isActive ? QStringLiteral("Deactivate") : QStringLiteral("Activate"),
  };
}

QList<std::pair<QString, QList<Agent>>> AgentsScreenState::groupByBranch(const QList<Agent> &agents) {
  QList<std::pair<QString, QList<Agent>>> groups;
  for (const auto &a : agents) {
    const QString key = a.branchName.value_or(noBranch);
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == key; });
    if (it == groups.end())
      groups.append({key, {a}});
    else
      it->second.append(a);
  }
  std::stable_sort(groups.begin(), groups.end(), [](const auto &x, const auto &y) {
    // When just one of the two is "No Branch", the other goes first. With "airport", "No Branch"
    // and "Zone" the result is "Zone", "airport", "No Branch", since capitals come before small
    // letters in character codes.
    if ((x.first == noBranch) != (y.first == noBranch)) return y.first == noBranch;
    return QString::compare(x.first, y.first, Qt::CaseSensitive) < 0;
  });
  return groups;
}

QVariantList AgentsScreenState::rows() {
  // Read once per build, so that all cards are made for the same viewer.
  const Viewer v = currentViewer();
  QVariantList out;
  const auto cardRow = [&](const Agent &a) {
    return QVariantMap{{QStringLiteral("kind"), QStringLiteral("card")},
                       {QStringLiteral("text"), QString()},
                       {QStringLiteral("card"), QVariant::fromValue(cardOf(a, v))}};
  };
  if (!v.admin) {
    for (const auto &a : m_agents) out.append(cardRow(a));
    return out;
  }
  for (const auto &[group, agents] : groupByBranch(m_agents)) {
    // The header is put in capitals only here, after the sorting, so the order follows the branch
    // names as they were received.
    out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("header")},
                           {QStringLiteral("text"), shownName(group).toUpper()},
                           {QStringLiteral("card"), QVariant::fromValue(AgentEntry())}});
    for (const auto &a : agents) out.append(cardRow(a));
  }
  return out;
}

void AgentsScreenState::load() {
  start(runNewestLoad(fetch(), [this](Loaded got) { keep(std::move(got)); }));
}

QCoro::Task<AgentsScreenState::Loaded> AgentsScreenState::fetch() {
  auto &agentsRepo = container().read(agentsRepositoryProvider);
  auto &branchesRepo = container().read(branchesRepositoryProvider);
  // both at once, for both roles; the first failure to occur counts once both have finished
  FirstFailure failures;
  // Both requests are handed over before the first co_await, so neither waits for the other to
  // finish.
  auto agents = failures.watch(agentsRepo.list());
  auto branches = failures.watch(branchesRepo.list());
  auto a = co_await agents;
  auto b = co_await branches;
  // This has to come before the results are dereferenced, as a failed request has no list to take.
  failures.rethrow();
  co_return Loaded{std::move(*a), std::move(*b)};
}

// Replacing m_agents invalidates the pointers that find() gave out, so none may be held across a
// load. The signal goes last because rows() and empty() read the new list.
void AgentsScreenState::keep(Loaded got) {
  m_agents = std::move(got.agents);
  m_branches = std::move(got.branches);
  // the staff list every warning names has answered
  m_writes.loaded();
  Q_EMIT viewChanged();
}

const Agent *AgentsScreenState::find(const QString &id) const {
  for (const auto &a : m_agents)
    if (a.id == id) return &a;
  return nullptr;
}

// The key joins the action and the account id, as in "toggle:a1", so an account can be unlocked
// while its toggle is running, but the same action cannot run twice. runAction() removes the key.
bool AgentsScreenState::begin(const QString &key) {
  if (m_running.contains(key)) return false;
  m_running.insert(key);
  return true;
}

void AgentsScreenState::toggleActive(const QString &id) {
  const Agent *a = find(id);
  const QString key = QStringLiteral("toggle:") + id;
  if (!a || m_running.contains(key)) return;
  // The lambda may run only after the user has answered, and the list may have been reloaded by
  // then. It therefore captures the id and not the pointer, finds the account again, takes the new
  // state from what is listed now, and does nothing if the account is gone or begin() refuses the
  // key.
  m_writes.runOrAskFirst(QStringLiteral("agentActivate"), [this, id, key] {
    const Agent *a = find(id);
    if (a && begin(key)) start(runToggle(key, id, !a->isActive));
  });
}

QCoro::Task<> AgentsScreenState::runToggle(QString key, QString id, bool active) {
  AgentsRepository::Changes changes;
  changes.isActive = active;
  // The empty message means no snack on success; the reloaded card shows the new state.
  return runAction(QStringLiteral("agentActivate"), std::move(key), id, container().read(agentsRepositoryProvider).update(id, changes), {});
}

void AgentsScreenState::unlock(const QString &id) {
  const Agent *a = find(id);
  const QString key = QStringLiteral("unlock:") + id;
  if (!a || m_running.contains(key)) return;
  m_writes.runOrAskFirst(QStringLiteral("agentUnlock"), [this, id, key] {
    const Agent *a = find(id);
    // The name is taken now for the closing message, so the text does not depend on the account
    // still being listed when the reply arrives.
    if (a && begin(key)) start(runUnlock(key, id, a->name));
  });
}

QCoro::Task<> AgentsScreenState::runUnlock(QString key, QString id, QString name) {
  return runAction(QStringLiteral("agentUnlock"), std::move(key), id, container().read(agentsRepositoryProvider).unlock(id),
                   shownName(name) + QStringLiteral(" unlocked"));
}

QString AgentsScreenState::resetPinText(const QString &name) const {
  return QStringLiteral("Reset ") + shownName(name) +
         QStringLiteral("'s transaction PIN? They'll be asked to set a new one next time they confirm a transaction.");
}

void AgentsScreenState::resetPin(const QString &id) {
  // resettingPin() builds the same "pin:" key, so the prefix must match there.
  const QString key = QStringLiteral("pin:") + id;
  if (!find(id) || m_running.contains(key)) return;
  m_writes.runOrAskFirst(QStringLiteral("staffPinReset"), [this, id, key] {
    const Agent *a = find(id);
    if (a && begin(key)) start(runResetPin(key, id, a->name));
  });
}

QCoro::Task<> AgentsScreenState::runResetPin(QString key, QString id, QString name) {
  return runAction(QStringLiteral("staffPinReset"), std::move(key), id, container().read(agentsRepositoryProvider).resetPin(id),
                   shownName(name) + QStringLiteral("'s PIN was reset"));
}

QCoro::Task<> AgentsScreenState::runAction(QString kind, QString key, QString id, QCoro::Task<> request, QString doneMessage) {
  // The page can be destroyed while the request is under way, so its members are touched after the
  // wait only if this pointer is still set.
  QPointer<AgentsScreenState> self(this);
  // an unknown outcome is said above the list, which reloads under its note
  auto got = co_await m_writes.send(std::move(kind), std::move(request), std::move(id));
  if (self) {
    // Dropped whether the request was done, refused or left unknown, so the action can be started
    // again.
    m_running.remove(key);
    auto &snacks = container().read(snackBarProvider);
    if (got.refusal) snacks.show(*got.refusal);
    if (got.done) {
      if (!doneMessage.isEmpty()) snacks.show(doneMessage);
      load();
    }
  }
  // Rethrown last and outside the check, so a failure reaches the awaiting caller even when the
  // page is gone. Thrown earlier, it would leave the key in m_running and block this action for
  // the life of the page.
  got.rethrow();
}

bool AgentsScreenState::prepareForm(AgentFormSheetState *sheet, const QString &id) {
  if (!sheet) return false;
  const bool admin = isAdmin();
  if (id.isEmpty()) {
    sheet->setUpFor(std::nullopt, m_branches, admin);
    return true;
  }
  // For an id that is no longer listed the sheet is left as it was, and false tells the caller not
  // to rely on it.
  const Agent *a = find(id);
  if (a) sheet->setUpFor(*a, m_branches, admin);
  return a != nullptr;
}

void AgentsScreenState::openActivityReport(const QString &id, const QString &name) { staff::openActivityReport(container(), id, name); }

#include "moc_agents_screen_state.cpp"
