/*
 * Holds the name typed for a new or an existing branch and sends it as a create or an update
 * request. setUpFor decides which of the two: an unset m_branchId means a new branch, and both
 * title() and save() go by it.
 */
#include "features/branches/branch_form_sheet_state.h"

#include "features/branches/branches_repository.h"

BranchFormSheetState::BranchFormSheetState(QObject *parent) : SheetState(parent) { keepsOutcomes(outcomeKind(), unknownText()); }

QString BranchFormSheetState::outcomeKind() { return QStringLiteral("branchSave"); }

QString BranchFormSheetState::unknownText() {
  return QStringLiteral("We could not confirm whether this branch was saved. Check the branches list before saving it again.");
}

void BranchFormSheetState::setUpFor(const std::optional<Branch> &branch) {
  // The id is stored before setUp is emitted, because title() reads it when that signal makes its
  // bindings look again.
  m_branchId = branch ? std::optional(branch->id) : std::nullopt;
  Q_EMIT setUp();
  setName(branch ? branch->name : QString());
}

QString BranchFormSheetState::title() const { return m_branchId ? QStringLiteral("Edit Branch") : QStringLiteral("Add Branch"); }

void BranchFormSheetState::setName(const QString &name) {
  if (m_name == name) return;
  m_name = name;
  Q_EMIT nameChanged();
}

void BranchFormSheetState::save() {
  if (saving()) return;
  // Trimmed before the check, so a name of blanks only is refused and " Juba " is sent as "Juba".
  const QString name = m_name.trimmed();
  if (name.isEmpty()) {
    setError(QStringLiteral("Branch name is required"));
    return;
  }
  auto &repo = container().read(branchesRepositoryProvider);
  // a rename sends the name only, even when unchanged
  // a new branch is known by its name until the server gives it an id
  if (m_branchId)
    submitKept([&repo, id = *m_branchId, name] { return discard(repo.update(id, name, std::nullopt)); }, *m_branchId);
  else
    submitKept([&repo, name] { return discard(repo.create(name)); }, name);
}

#include "moc_branch_form_sheet_state.cpp"
