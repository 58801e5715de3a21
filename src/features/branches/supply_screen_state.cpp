/*
 * Loads the cash supplies, groups them into sections by the viewer's role and branch, and flattens
 * these into the keyed rows that m_rows rebuilds on viewChanged. A change to m_supplies,
 * m_branches or m_busy therefore has to be followed by that signal. act takes the single busy slot
 * and starts decide, which sends the decision, frees the slot and reloads. The normal load and the
 * background one share fetch and keep.
 */
#include "features/branches/supply_screen_state.h"

#include "core/screen/first_failure.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/branches/branches_repository.h"
#include "features/branches/supply_request_sheet_state.h"

#include <QPointer>

namespace {
const QString pendingStatus = QStringLiteral("PENDING");

SupplyButton button(const char *decision, const char *label, const char *icon, bool filled) {
  return {QString::fromLatin1(decision), QString::fromLatin1(label), QString::fromLatin1(icon), filled};
}

// A row by its kind and its text or its supply.
QString supplyRowKey(const QVariantMap &row) {
  // The 0x1f control character keeps the parts apart. A card row has no text, so its supply's id
  // tells it from other cards; status and busy are not in the key, so a card keeps its key when
  // they change.
  return row.value(QStringLiteral("kind")).toString() + QChar(0x1f) + row.value(QStringLiteral("text")).toString() + QChar(0x1f) +
         row.value(QStringLiteral("card")).value<SupplyEntry>().id;
}

// "By Deng · Mar 2, 2026 • 3:07 PM", or the date and time alone without a creator.
QString bylineOf(const std::optional<QString> &by, const std::optional<QDateTime> &when) {
  const QString at = formatDateTime(when);
  if (!by || by->isEmpty()) return at;
  return QStringLiteral("By ") + shownName(*by) + QStringLiteral(" · ") + at;
}
// Lets fetch() wait for two tasks whatever the viewer's role.
QCoro::Task<QList<Branch>> noBranches() { co_return {}; }
}  // namespace

SupplyScreenState::SupplyScreenState(QObject *parent) : ViewerScreenState(parent), m_rows(this, supplyRowKey) {
  // Before the first reply m_supplies is empty and rows() would already say "No supply history
  // yet."; the loading flag, up from the start, tells the two states apart.
  setLoading(true);
  m_rows.offerKeys({QStringLiteral("kind"), QStringLiteral("text"), QStringLiteral("card")});
  m_rows.follow(this, &SupplyScreenState::viewChanged, [this] { return rows(); });
  // the list is what both warnings name
  m_refresh.names(m_money);
  m_refresh.names(m_requestMoney);
}

SupplyScreenState::Viewer SupplyScreenState::currentViewer() {
  const auto user = viewer();
  Viewer v;
  v.manager = user && user->role == AppRole::manager;
  // An empty id is left out, so it can't match a supply whose own branch id is empty.
  if (user && user->branchId && !user->branchId->isEmpty()) v.branchId = user->branchId;
  return v;
}

bool SupplyScreenState::isManager() { return currentViewer().manager; }

// For a manager of branch A, a pending supply B to A goes under awaitingYou, A to C under
// sentByYou, and B to C is dropped. Supplies that are no longer pending go to the history for
// every viewer, whatever their branches.
QList<std::pair<SupplyScreenState::Section, QList<BranchSupply>>> SupplyScreenState::sectionsFor(const QList<BranchSupply> &supplies,
                                                                                                 const Viewer &viewer) {
  QList<BranchSupply> toYou, fromYou, pending, history;
  for (const auto &s : supplies) {
    if (s.status != pendingStatus) {
      history.append(s);
      continue;
    }
    // Viewers who aren't managers get all pending supplies in one section, whose cards carry no
    // buttons.
    if (!viewer.manager) {
      pending.append(s);
      continue;
    }
    // a manager sees only what has their branch at one end (a supply to itself at both)
    if (viewer.branchId && s.toBranchId == *viewer.branchId) toYou.append(s);
    if (viewer.branchId && s.fromBranchId == *viewer.branchId) fromYou.append(s);
  }
  QList<std::pair<Section, QList<BranchSupply>>> out;
  if (!toYou.isEmpty()) out.append({Section::awaitingYou, toYou});
  if (!fromYou.isEmpty()) out.append({Section::sentByYou, fromYou});
  if (!pending.isEmpty()) out.append({Section::pending, pending});
  // Added even when empty, because sections() hangs the empty text on it.
  out.append({Section::history, history});
  return out;
}

QString SupplyScreenState::titleOf(Section s) {
  // Without a default case, compilers can warn when a new Section has no title here.
  switch (s) {
  case Section::awaitingYou:
    return QStringLiteral("Awaiting Your Confirmation");
  case Section::sentByYou:
    return QStringLiteral("Sent, Awaiting Their Confirmation");
  case Section::pending:
    return QStringLiteral("Pending");
  case Section::history:
    return QStringLiteral("History");
  }
  return {};
}

QColor SupplyScreenState::statusColor(const QString &status) {
  if (status == QLatin1String("PENDING")) return QColor(0xF5, 0x9E, 0x0B);
  if (status == QLatin1String("CONFIRMED")) return QColor(0x22, 0xC5, 0x5E);
  if (status == QLatin1String("REJECTED")) return QColor(0xEF, 0x44, 0x44);
  // Any other status, including one in different letter case, is drawn grey.
  return QColor(0x9E, 0x9E, 0x9E);
}

QList<Branch> SupplyScreenState::destinationsFor(const QList<Branch> &branches, const Viewer &viewer) {
  QList<Branch> out;
  // Without a branch id nothing is excluded and every branch is offered.
  for (const auto &b : branches)
    if (!viewer.branchId || b.id != *viewer.branchId) out.append(b);
  return out;
}

SupplyEntry SupplyScreenState::cardOf(const BranchSupply &s, Section section) const {
  QList<SupplyButton> buttons;
  // The section alone decides the buttons. This works because sectionsFor puts only pending
  // supplies with the manager's branch at the matching end into these two.
  if (section == Section::awaitingYou) {
    buttons.append(button("reject", "Reject", "close", false));
    buttons.append(button("confirm", "Confirm", "check", true));
  } else if (section == Section::sentByYou) {
    buttons.append(button("cancel", "Cancel", "", false));
  }
  // Busy needs buttons as well as a matching id, so a card under Pending or History is never
  // marked.
  return {
      .id = s.id,
      .route = shownName(s.fromBranchName) + QStringLiteral(" → ") + shownName(s.toBranchName),
      .status = s.status,
      .statusColor = statusColor(s.status),
      .amountText = formatMoney(s.currency, s.amount),
      .notes = s.notes.value_or(QString()),
      .byline = bylineOf(s.createdByName, s.createdAt),
      .buttons = buttons,
      .busy = !buttons.isEmpty() && m_busy && *m_busy == s.id,
  };
}

QVariantList SupplyScreenState::sections() {
  QVariantList out;
  for (const auto &[section, supplies] : sectionsFor(m_supplies, currentViewer())) {
    QVariantList cards;
    for (const auto &s : supplies) cards.append(QVariant::fromValue(cardOf(s, section)));
    QVariantMap m{{QStringLiteral("title"), titleOf(section)}, {QStringLiteral("cards"), cards}};
    // The key exists only in this case, and rows() tests for its presence to add the "empty" row.
    if (section == Section::history && cards.isEmpty()) m.insert(QStringLiteral("emptyText"), QStringLiteral("No supply history yet."));
    out.append(m);
  }
  return out;
}

QVariantList SupplyScreenState::rows() {
  // every row carries the three keys the delegate takes
  const auto row = [](const char *kind, const QVariant &text, const QVariant &card) {
    return QVariantMap{
        {QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("text"), text.toString()}, {QStringLiteral("card"), card}};
  };
  // Title and empty rows carry a default entry, so "card" holds the same type in every row and
  // supplyRowKey reads an empty id from it.
  const QVariant none = QVariant::fromValue(SupplyEntry());
  QVariantList out;
  // With one pending supply and no history, an administrator gets four rows: title "Pending", its
  // card, title "History", and the empty text.
  for (const auto &sv : sections()) {
    const QVariantMap s = sv.toMap();
    out.append(row("title", s.value(QStringLiteral("title")), none));
    for (const auto &c : s.value(QStringLiteral("cards")).toList()) out.append(row("card", QString(), c));
    if (s.contains(QStringLiteral("emptyText"))) out.append(row("empty", s.value(QStringLiteral("emptyText")), none));
  }
  return out;
}

// the newest answer only: a late one would put a supply decided since back with its buttons
void SupplyScreenState::load() {
  start(runNewestLoad(fetch(), [this](Loaded got) { keep(std::move(got)); }));
}

void SupplyScreenState::reloadAfterUnknown() { start(m_refresh.run()); }

QCoro::Task<SupplyScreenState::Loaded> SupplyScreenState::fetch() {
  auto &repo = container().read(branchesRepositoryProvider);
  const bool manager = currentViewer().manager;
  // both at once; the first failure to occur counts, once both have finished
  FirstFailure failures;
  auto supplies = failures.watch(repo.listSupplies());
  // Only a manager's request sheet needs the branches, so other viewers get an empty list without
  // a call to the repository.
  auto branches = failures.watch(manager ? repo.list() : noBranches());
  auto s = co_await supplies;
  auto b = co_await branches;
  // Has to come before the results are dereferenced below, since a failed task leaves no value to
  // move out.
  failures.rethrow();
  co_return Loaded{std::move(*s), std::move(*b)};
}

void SupplyScreenState::keep(Loaded got) {
  // Both lists are replaced before the signal goes out, so a rebuild never mixes an old list with
  // a new one.
  m_supplies = std::move(got.supplies);
  m_branches = std::move(got.branches);
  m_refresh.markCurrent();
  Q_EMIT viewChanged();
}

void SupplyScreenState::act(const QString &supplyId, const QString &decision) {
  if (m_busy) return;
  // Unknown words must stop here, because decide() treats whatever is neither "confirm" nor
  // "reject" as a cancel.
  if (decision != QLatin1String("confirm") && decision != QLatin1String("reject") && decision != QLatin1String("cancel")) return;
  m_money.runOrAskFirst([this, supplyId, decision] {
    // Tested a second time because the callback may run later, after another decision has taken
    // the slot.
    if (m_busy) return;
    // Set and announced before the request starts, so the card shows busy at once and a further
    // act() returns early.
    m_busy = supplyId;
    Q_EMIT viewChanged();
    start(decide(supplyId, decision));
  });
}

QCoro::Task<> SupplyScreenState::decide(QString id, QString decision) {
  // The screen may be destroyed while the answer is awaited. The id and decision are taken by
  // value for the same reason: they have to outlive the caller's strings.
  QPointer<SupplyScreenState> self(this);
  auto &repo = container().read(branchesRepositoryProvider);
  QCoro::Task<> request = decision == QLatin1String("confirm")  ? repo.confirmSupply(id)
                          : decision == QLatin1String("reject") ? repo.rejectSupply(id)
                                                                : repo.cancelSupply(id);
  auto got = co_await m_money.send(std::move(request), id);
  if (self) {
    if (got.refusal) container().read(snackBarProvider).show(*got.refusal);
    // the list, reloaded, shows whether it went through
    m_busy.reset();
    Q_EMIT viewChanged();
    // the reload runs with the busy mark already gone
    if (got.done) load();
    if (got.unknown) reloadAfterUnknown();
  }
  // Outside the check on self, so a failure is passed on even when the screen is gone; it uses
  // only the local result.
  got.rethrow();
}

void SupplyScreenState::prepareRequest(SupplyRequestSheetState *sheet) {
  if (!sheet) return;
  // Uses the branches from the last load that was kept, so before the first one the sheet is
  // offered no destinations.
  sheet->setUpFor(destinationsFor(m_branches, currentViewer()));
}

#include "moc_supply_screen_state.cpp"
