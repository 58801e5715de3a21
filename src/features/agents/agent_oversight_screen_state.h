#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "models/agent.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QVariantList>

// The platform administrator's read-only look over every organization's staff, filtered on the
// machine by role and by a search over name, organization and branch.
class AgentOversightScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY viewChanged)
  // "" for all roles, "MANAGER" or "AGENT"
  Q_PROPERTY(QString roleFilter READ roleFilter WRITE setRoleFilter NOTIFY viewChanged)
  Q_PROPERTY(KeyedListModel *tiles READ tilesModel CONSTANT)
public:
  explicit AgentOversightScreenState(QObject *parent = nullptr);

  QString search() const { return m_search; }
  void setSearch(const QString &s);
  QString roleFilter() const { return m_role; }
  void setRoleFilter(const QString &r);
  QVariantList tiles() const;
  KeyedListModel *tilesModel() { return &m_tiles; }

  Q_INVOKABLE void load() override;
  Q_INVOKABLE void openActivityReport(const QString &id, const QString &name);

  static QList<Agent> filtered(const QList<Agent> &agents, const QString &search, const QString &role);
  // {id, agentId (the same), name, managerTile, subtitle, branchName ("" for none), stats, isActive, statusText}
  static QVariantMap tileOf(const Agent &a);

Q_SIGNALS:
  void viewChanged();

private:
  QList<Agent> m_agents;
  QString m_search;
  QString m_role;
  KeyedListModel m_tiles{this};
};
