/*
 * Shows the branches as ready-made cards, runs the writes started from them and sets up the two
 * sheets that edit a branch. Full loads and silent reloads both end in keep(), which replaces
 * m_list and emits viewChanged; on that signal m_cards takes its rows from branches() again.
 * Switching and deleting go through runAction, which sends by way of m_writes and loads again once
 * the write is done. open() is the start: it follows the session, loads, then starts the repeated
 * silent reload.
 */
#include "features/branches/branches_screen_state.h"

#include "core/api/api_exception.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/branches/branch_form_sheet_state.h"
#include "features/branches/branches_repository.h"
#include "features/branches/opening_balance_sheet_state.h"

#include <QPointer>

#include <exception>

BranchesScreenState::BranchesScreenState(QObject *parent)
    : ViewerScreenState(parent), m_writes(this, [this] {
        return silentReloadCameIn(container().read(branchesRepositoryProvider).list(),
                                  [this](QList<Branch> list) { keep(std::move(list)); });
      }) {
  // The kind has to be the same string that toggleActive hands to runOrAskFirst and runAction; the
  // same goes for "branchDelete" and remove().
  m_writes.add(QStringLiteral("branchActivate"),
               QStringLiteral("We could not confirm whether this branch was activated or deactivated. Check the branches list before "
                              "trying again."));
  m_writes.add(QStringLiteral("branchDelete"),
               QStringLiteral("We could not confirm whether this branch was deleted. Check the branches list before trying again."));
  // Kind and text are taken from the sheets themselves, so what a sheet uses and what is
  // registered here cannot drift apart.
  m_writes.add(BranchFormSheetState::outcomeKind(), BranchFormSheetState::unknownText());
  m_writes.add(OpeningBalanceSheetState::outcomeKind(), OpeningBalanceSheetState::unknownText());
  // m_list is still empty at this point; with loading set from the start, that does not pass for a
  // loaded list without branches.
  setLoading(true);
  // what BranchCard takes of each card
  m_cards.offerKeys({QStringLiteral("branchId"), QStringLiteral("name"), QStringLiteral("statusText"), QStringLiteral("isActive"),
                     QStringLiteral("phone"), QStringLiteral("balances"), QStringLiteral("addCurrency"), QStringLiteral("footer"),
                     QStringLiteral("toggleText")});
  // The cards are rebuilt on viewChanged, so a change to m_list shows only once that signal is
  // emitted.
  m_cards.follow(this, &BranchesScreenState::viewChanged, [this] { return branches(); });
}

bool BranchesScreenState::isAdmin() {
  const auto user = viewer();
  return user && user->role == AppRole::admin;
}

// A branch with only a USD entry gives "SSP", one with only SSP gives "USD", and one with no entry
// gives "SSP". An empty result means there is nothing to add.
QString BranchesScreenState::addCurrencyFor(const Branch &branch) {
  if (branch.balances.size() >= 2) return {};
  for (const QString &code : SheetState::currencies()) {
    bool held = false;
    for (const auto &b : branch.balances) held = held || b.currency == code;
    if (!held) return code;
  }
  return {};
}

// A balance of 0 alone does not tell "never entered" from "entered as zero". With 0 and notes
// present, even as "", it counts as set; with 0 and no notes the card says "Not set yet".
bool BranchesScreenState::openingIsSet(const BranchCurrencyBalance &balance) {
  // notes that are present count, even when empty
  return balance.openingBalance != 0 || balance.openingBalanceNotes.has_value();
}

BranchBalanceBlock BranchesScreenState::blockOf(const BranchCurrencyBalance &b, bool admin) {
  const QString &c = b.currency;
  const bool set = openingIsSet(b);
  // The plus and minus signs in the movements text are fixed, so supplyIn, supplyOut and
  // expensesTotal are expected as positive sums. closingNegative goes by shownSign, not by
  // comparing the raw balance with 0.
  return {
      .currency = c,
      .openingSet = set,
      .openingText = set ? c + QStringLiteral(" opening balance: ") + formatMoney(c, b.openingBalance)
                         : c + QStringLiteral(" opening balance: Not set yet"),
      .editable = admin,
      .closingLabel = c + QStringLiteral(" closing balance"),
      .closingText = formatMoney(c, b.closingBalance),
      .closingNegative = shownSign(b.closingBalance) < 0,
      .movements = QStringLiteral("Supply +") + formatMoney(c, b.supplyIn) + QStringLiteral(" / −") + formatMoney(c, b.supplyOut) +
                   QStringLiteral(" · Expenses −") + formatMoney(c, b.expensesTotal),
  };
}

QVariantMap BranchesScreenState::cardOf(const Branch &branch, bool admin) {
  QList<BranchBalanceBlock> blocks;
  for (const auto &b : branch.balances) blocks.append(blockOf(b, admin));
  // Apart from "id", these are the keys offered to m_cards in the constructor; a new one has to be
  // added in both places before the card can take it.
  return {
      {QStringLiteral("id"), branch.id},
      // QML has no property named id
      {QStringLiteral("branchId"), branch.id},
      {QStringLiteral("name"), branch.name},
      {QStringLiteral("isActive"), branch.isActive},
      {QStringLiteral("statusText"), branch.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive")},
      {QStringLiteral("phone"), branch.phone.value_or(QString())},
      {QStringLiteral("balances"), QVariant::fromValue(blocks)},
      {QStringLiteral("addCurrency"), admin ? addCurrencyFor(branch) : QString()},
      {QStringLiteral("footer"), QString::number(branch.agentCount) + QStringLiteral(" agents · ") + QString::number(branch.txCount) +
                                     QStringLiteral(" transactions · Created ") + formatDate(branch.createdAt)},
      {QStringLiteral("toggleText"), branch.isActive ? QStringLiteral("Deactivate") : QStringLiteral("Activate")},
  };
}

QVariantList BranchesScreenState::branches() {
  // The role is read once for the whole build, so all cards of one build agree on what may be
  // edited.
  const bool admin = isAdmin();
  QVariantList out;
  out.reserve(m_list.size());
  for (const auto &b : m_list) out.append(cardOf(b, admin));
  return out;
}

void BranchesScreenState::open() {
  followSession();
  load();
  startSilentReload([this] { return silentReload(); });
}

void BranchesScreenState::load() {
  // requests overlap (timer, full load, actions): only the newest answer is shown
  start(runNewestLoad(container().read(branchesRepositoryProvider).list(), [this](QList<Branch> list) { keep(std::move(list)); }));
}

void BranchesScreenState::keep(QList<Branch> list) {
  // Replaced before the signal, because viewChanged leads back to branches(), which reads m_list.
  // Pointers got from find() earlier are no longer valid after this.
  m_list = std::move(list);
  // the list every warning names has answered
  m_writes.loaded();
  Q_EMIT viewChanged();
}

QCoro::Task<> BranchesScreenState::silentReload() {
  // a silent reload shows nothing and changes nothing when it fails
  return runNewestSilently(container().read(branchesRepositoryProvider).list(), [this](QList<Branch> list) { keep(std::move(list)); });
}

// isActive is the state the branch has now, and the request sends its opposite: true sends
// isActive false, and no name. The request is created inside the lambda, so nothing is sent until
// runOrAskFirst runs it.
void BranchesScreenState::toggleActive(const QString &id, bool isActive) {
  m_writes.runOrAskFirst(QStringLiteral("branchActivate"), [this, id, isActive] {
    start(runAction(QStringLiteral("branchActivate"), id,
                    SheetState::discard(container().read(branchesRepositoryProvider).update(id, std::nullopt, !isActive))));
  });
}

// Waits for the write and sorts its outcome: a refusal goes to the snack bar, a finished write
// loads the list again. rethrow() comes last, so that a thrown error cannot skip those two steps.
// The page can be gone when the wait ends, so its members are used only while self is set; got is
// local and needs no page.
QCoro::Task<> BranchesScreenState::runAction(QString kind, QString id, QCoro::Task<> request) {
  QPointer<BranchesScreenState> self(this);
  auto got = co_await m_writes.send(std::move(kind), std::move(request), std::move(id));
  if (self && got.refusal) container().read(snackBarProvider).show(*got.refusal);
  if (self && got.done) load();
  got.rethrow();
}

QString BranchesScreenState::deleteTitle(const QString &name) const {
  return QStringLiteral("Delete \"") + shownName(name) + QStringLiteral("\"?");
}

QString BranchesScreenState::deleteText() const {
  return QStringLiteral("Only branches with no agents and no transactions can be deleted. "
                        "Branches with history should be deactivated instead.");
}

void BranchesScreenState::remove(const QString &id) {
  m_writes.runOrAskFirst(QStringLiteral("branchDelete"), [this, id] {
    start(runAction(QStringLiteral("branchDelete"), id, container().read(branchesRepositoryProvider).remove(id)));
  });
}

// The pointer aims into m_list and holds only until keep() replaces the list, so use it at once
// and do not keep it across a co_await. Null when the branch is not listed, for example after a
// reload without it.
const Branch *BranchesScreenState::find(const QString &id) const {
  for (const auto &b : m_list)
    if (b.id == id) return &b;
  return nullptr;
}

bool BranchesScreenState::prepareForm(BranchFormSheetState *sheet, const QString &id) const {
  if (!sheet) return false;
  if (id.isEmpty()) {
    sheet->setUpFor(std::nullopt);
    return true;
  }
  // Looked up when the sheet opens, so the form starts from the name last loaded. If the branch
  // has gone, the sheet is left untouched.
  const Branch *b = find(id);
  if (b) sheet->setUpFor(*b);
  return b != nullptr;
}

bool BranchesScreenState::prepareOpeningBalance(OpeningBalanceSheetState *sheet, const QString &id, const QString &currency) const {
  // Without a sheet the search is skipped, so a null sheet and an unlisted branch both end in
  // false.
  const Branch *b = sheet ? find(id) : nullptr;
  if (b) sheet->setUpFor(*b, currency);
  return b != nullptr;
}

#include "moc_branches_screen_state.cpp"
