/*
 * Holds the fields of a form that adds or edits a staff account, checks them and sends the
 * request. setUpFor fills every field, and the agent it is given, or the lack of one, fixes which
 * kind of save follows. save() validates first, then hands submitKept a callable that either
 * creates the account or runs saveEdit, whose update comes before any password reset.
 */
#include "features/agents/agent_form_sheet_state.h"

#include "core/auth/auth_notifier.h"
#include "core/utils/shown_text.h"
#include "features/agents/agents_repository.h"

#include <QPointer>

// The id, changes and password are taken by value so that they live in the coroutine across its
// awaits; the repository is only referenced and must outlive them.
QCoro::Task<> AgentFormSheetState::saveEdit(AgentsRepository &repo, QString id, AgentsRepository::Changes changes, QString newPassword) {
  QPointer<AgentFormSheetState> self(this);
  co_await repo.update(id, changes);
  // the changes above stay saved even when the new password is refused
  if (self && !m_changedOnServer) {
    m_changedOnServer = true;
    Q_EMIT changedOnServerChanged();
  }
  // Reached only when the update did not throw, and it needs nothing from the form, so the reset
  // still goes out if the form has closed meanwhile.
  if (!newPassword.isEmpty()) co_await repo.resetPassword(id, newPassword);
}

AgentFormSheetState::AgentFormSheetState(QObject *parent) : SheetState(parent) { keepsOutcomes(outcomeKind(), unknownText()); }

QString AgentFormSheetState::outcomeKind() { return QStringLiteral("agentSave"); }

QString AgentFormSheetState::unknownText() {
  return QStringLiteral("We could not confirm whether this staff account was saved. Check the staff list before saving it again.");
}

void AgentFormSheetState::setUpFor(const std::optional<Agent> &agent, const QList<Branch> &branches, bool admin) {
  m_agentId = agent ? std::optional(agent->id) : std::nullopt;
  m_admin = admin;
  // The first option carries the same null value that branchId() returns when no branch is set.
  m_branchOptions = {
      QVariantMap{{QStringLiteral("value"), QVariant::fromValue(nullptr)}, {QStringLiteral("label"), QStringLiteral("— No Branch —")}}};
  for (const auto &b : branches)
    m_branchOptions.append(QVariantMap{{QStringLiteral("value"), b.id}, {QStringLiteral("label"), shownName(b.name)}});
  m_name = agent ? agent->name : QString();
  m_phone = agent ? agent->phone.value_or(QString()) : QString();
  // The password starts blank for an edit too, and blank means that it stays as it is.
  m_password.clear();
  m_role = agent ? agent->role : QStringLiteral("AGENT");
  m_branchId = agent ? agent->branchId : std::nullopt;
  m_nameError.clear();
  m_passwordError.clear();
  // The signals come after all the fields are set, so a handler never reads a mix of the old and
  // the new agent.
  Q_EMIT setUp();
  Q_EMIT nameChanged();
  Q_EMIT passwordChanged();
  Q_EMIT fieldErrorsChanged();
}

QString AgentFormSheetState::title() const { return isEdit() ? QStringLiteral("Edit Agent") : QStringLiteral("Add Agent"); }

QString AgentFormSheetState::passwordLabel() const {
  return isEdit() ? QStringLiteral("New Password (leave blank to keep current)") : QStringLiteral("Password * (min 8 chars)");
}

QVariantList AgentFormSheetState::roleOptions() {
  return {QVariantMap{{QStringLiteral("value"), QStringLiteral("AGENT")}, {QStringLiteral("label"), QStringLiteral("Agent")}},
          QVariantMap{{QStringLiteral("value"), QStringLiteral("MANAGER")}, {QStringLiteral("label"), QStringLiteral("Manager")}}};
}

void AgentFormSheetState::setName(const QString &v) {
  if (v == m_name) return;
  m_name = v;
  Q_EMIT nameChanged();
  if (!m_nameError.isEmpty()) {
    m_nameError.clear();
    Q_EMIT fieldErrorsChanged();
  }
}

void AgentFormSheetState::setPassword(const QString &v) {
  if (v == m_password) return;
  m_password = v;
  Q_EMIT passwordChanged();
  if (!m_passwordError.isEmpty()) {
    m_passwordError.clear();
    Q_EMIT fieldErrorsChanged();
  }
}

QVariant AgentFormSheetState::branchId() const { return m_branchId ? QVariant(*m_branchId) : QVariant::fromValue(nullptr); }

void AgentFormSheetState::setBranchId(const QVariant &v) {
  std::optional<QString> next;
  // Invalid, null and empty values all become "no branch", so going from one to another is no
  // change and emits nothing.
  if (v.isValid() && !v.isNull() && !v.toString().isEmpty()) next = v.toString();
  if (next == m_branchId) return;
  m_branchId = next;
  Q_EMIT setUp();
}

void AgentFormSheetState::save() {
  // A second call while a request is running does nothing.
  if (saving()) return;
  const QString name = m_name.trimmed();
  // the password is sent exactly as typed
  const bool passwordRequired = !isEdit() || !m_password.isEmpty();
  m_nameError = name.isEmpty() ? QStringLiteral("Name is required") : QString();
  // On an edit a blank password passes, 7 characters fail and 8 pass; on a new account blank fails
  // as well.
  m_passwordError = passwordRequired && m_password.size() < 8 ? QStringLiteral("Password must be at least 8 characters") : QString();
  // Both errors are set before this one signal, so a form with two bad fields shows both at once.
  Q_EMIT fieldErrorsChanged();
  if (!m_nameError.isEmpty() || !m_passwordError.isEmpty()) return;

  const auto &user = container().read(authProvider).state().user;
  const bool admin = user && user->role == AppRole::admin;
  auto &repo = container().read(agentsRepositoryProvider);
  const QString phone = m_phone.trimmed();
  if (!isEdit()) {
    // a manager's new account is always a teller without a branch
    const QString password = m_password;
    const auto role = admin ? m_role : QStringLiteral("AGENT");
    const auto branch = admin ? m_branchId : std::nullopt;
    // a new account is known by its name until the server gives it an id
    submitKept([&repo, name, phone, password, role, branch] { return repo.create(name, phone, password, role, branch); }, name);
    return;
  }
  // Role and branch are filled in only for an admin; otherwise they stay as a fresh Changes has
  // them.
  AgentsRepository::Changes changes;
  changes.name = name;
  changes.phone = phone;
  if (admin) {
    changes.role = m_role;
    changes.branchId = m_branchId;  // none keeps the account's branch
  }
  // For anyone but an admin this is empty, so saveEdit stops after the update.
  const QString password = admin ? m_password : QString();
  // The id, changes and password are copied into the callable, so typing in the form afterwards
  // does not alter what it sends.
  submitKept([this, &repo, id = *m_agentId, changes, password] { return saveEdit(repo, id, changes, password); }, *m_agentId);
}

#include "moc_agent_form_sheet_state.cpp"
