/*
 * Keeps the last loaded staff list whole and derives the visible tiles from it on demand. A load
 * replaces the list and a setter replaces one filter; both then emit viewChanged, the signal on
 * which the tile model follows tiles(). A new search or role therefore costs no request. Nothing
 * edits a tile in place: a change goes into the members first and the signal comes after.
 */
#include "features/agents/agent_oversight_screen_state.h"

#include "core/api/api_exception.h"
#include "core/utils/shown_text.h"
#include "features/agents/agents_repository.h"
#include "features/agents/agents_screen_state.h"

#include <exception>

AgentOversightScreenState::AgentOversightScreenState(QObject *parent) : ScreenState(parent) {
  // Nothing has been fetched yet, so the page starts as loading and not as an empty list.
  setLoading(true);
  // what AgentTile takes of each tile
  m_tiles.offerKeys({QStringLiteral("agentId"), QStringLiteral("name"), QStringLiteral("managerTile"), QStringLiteral("subtitle"),
                     QStringLiteral("branchName"), QStringLiteral("stats"), QStringLiteral("isActive"), QStringLiteral("statusText")});
  m_tiles.follow(this, &AgentOversightScreenState::viewChanged, [this] { return tiles(); });
}

void AgentOversightScreenState::setSearch(const QString &s) {
  // Writing the same text again emits nothing, so the tiles are not rebuilt for it.
  if (s == m_search) return;
  m_search = s;
  Q_EMIT viewChanged();
}

void AgentOversightScreenState::setRoleFilter(const QString &r) {
  if (r == m_role) return;
  m_role = r;
  Q_EMIT viewChanged();
}

// The role must match exactly, while the search ignores case and outer spaces: " Ama " becomes
// "ama" and finds "Amanda". The input order is kept.
QList<Agent> AgentOversightScreenState::filtered(const QList<Agent> &agents, const QString &search, const QString &role) {
  const QString needle = search.trimmed().toLower();
  QList<Agent> out;
  for (const auto &a : agents) {
    if (!role.isEmpty() && a.role != role) continue;
    // A missing organization or branch counts as empty text, which cannot contain a non-empty
    // needle.
    const bool found = needle.isEmpty() || a.name.toLower().contains(needle) ||
                       a.organizationName.value_or(QString()).toLower().contains(needle) ||
                       a.branchName.value_or(QString()).toLower().contains(needle);
    if (found) out.append(a);
  }
  return out;
}

QVariantMap AgentOversightScreenState::tileOf(const Agent &a) {
  return {
      {QStringLiteral("id"), a.id},
      // QML has no property named id
      {QStringLiteral("agentId"), a.id},
      {QStringLiteral("name"), a.name},
      {QStringLiteral("managerTile"), staff::isManagerTile(a)},
      {QStringLiteral("subtitle"),
       a.role + QStringLiteral(" · ") + (a.organizationName ? shownName(*a.organizationName) : QStringLiteral("Unknown agency"))},
      {QStringLiteral("branchName"), a.branchName.value_or(QString())},
      {QStringLiteral("stats"), QString::number(a.txCount) + QStringLiteral(" transactions · ") + staff::lastLoginText(a)},
      {QStringLiteral("isActive"), a.isActive},
      {QStringLiteral("statusText"), a.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive")},
  };
}

QVariantList AgentOversightScreenState::tiles() const {
  QVariantList out;
  for (const auto &a : filtered(m_agents, m_search, m_role)) out.append(tileOf(a));
  return out;
}

void AgentOversightScreenState::load() {
  start(runNewestLoad(container().read(agentsRepositoryProvider).list(), [this](QList<Agent> list) {
    // The list is stored before the signal, because tiles() reads m_agents.
    m_agents = std::move(list);
    Q_EMIT viewChanged();
  }));
}

void AgentOversightScreenState::openActivityReport(const QString &id, const QString &name) {
  staff::openActivityReport(container(), id, name);
}

#include "moc_agent_oversight_screen_state.cpp"
