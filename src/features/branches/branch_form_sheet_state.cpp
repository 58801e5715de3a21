#include "branch_form_sheet_state.h"

#include "branches_repository.h"

void BranchFormSheetState::setUpFor(const std::optional<Branch> &branch) {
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
  const QString name = m_name.trimmed();
  if (name.isEmpty()) {
    setError(QStringLiteral("Branch name is required"));
    return;
  }
  auto &repo = container().read(branchesRepositoryProvider);
  // a rename sends the name only, even when unchanged
  submit(m_branchId ? discard(repo.update(*m_branchId, name, std::nullopt)) : discard(repo.create(name)));
}

#include "moc_branch_form_sheet_state.cpp"
