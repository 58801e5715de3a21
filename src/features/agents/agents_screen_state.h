#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/money_request_state.h"
#include "core/screen/viewer_screen_state.h"
#include "core/screen/write_outcomes.h"
#include "models/agent.h"
#include "models/branch.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

class AgentFormSheetState;

// A pill on a staff card; tone "red" or "amber".
struct AgentBadge {
  Q_GADGET
  QML_VALUE_TYPE(agentBadge)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString tone MEMBER tone)
public:
  QString text;
  QString tone;
  bool operator==(const AgentBadge &) const = default;
};

// What a staff account's card shows and which of its actions the viewer has.
struct AgentEntry {
  Q_GADGET
  QML_VALUE_TYPE(agentEntry)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool managerTile MEMBER managerTile)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(bool isActive MEMBER isActive)
  Q_PROPERTY(QString statusText MEMBER statusText)
  Q_PROPERTY(QString txText MEMBER txText)
  Q_PROPERTY(QString lastLogin MEMBER lastLogin)
  Q_PROPERTY(QList<AgentBadge> badges MEMBER badges)
  Q_PROPERTY(bool canUnlock MEMBER canUnlock)
  Q_PROPERTY(bool canResetPin MEMBER canResetPin)
  Q_PROPERTY(bool canEdit MEMBER canEdit)
  Q_PROPERTY(bool canToggle MEMBER canToggle)
  Q_PROPERTY(QString toggleText MEMBER toggleText)
public:
  QString id;
  QString name;
  bool managerTile = false;
  QString subtitle;
  bool isActive = false;
  QString statusText;
  QString txText;
  QString lastLogin;
  QList<AgentBadge> badges;
  bool canUnlock = false;
  bool canResetPin = false;
  bool canEdit = false;
  bool canToggle = false;
  QString toggleText;
  bool operator==(const AgentEntry &) const = default;
};

// The staff page of administrators and managers: every account the server lists as a card with
// its badges and actions; administrators see them grouped by branch.
class AgentsScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY viewChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY viewChanged)
  // The list as drawn: {kind: "header", text} and {kind: "card", card (an AgentEntry)}, each row with all three keys
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
  // A change whose outcome is unknown (a PIN reset, an account switched on or off, unlocked, saved
  // in the form): said above the list, the list reloaded, asked about before the next.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
  Q_PROPERTY(MoneyRequestState *pinMoney READ pinMoney CONSTANT)
public:
  struct Viewer {
    bool admin = false;
    QString userId;
  };

  explicit AgentsScreenState(QObject *parent = nullptr);

  bool isAdmin();
  bool empty() const { return m_agents.isEmpty(); }
  QVariantList rows();
  KeyedListModel *rowsModel() { return &m_rows; }

  Q_INVOKABLE void load() override;
  Q_INVOKABLE void toggleActive(const QString &id);
  Q_INVOKABLE void unlock(const QString &id);
  Q_INVOKABLE QString resetPinText(const QString &name) const;
  Q_INVOKABLE void resetPin(const QString &id);
  // Sets the form up for the account with this id ("" to add one); false when it is no longer listed.
  Q_INVOKABLE bool prepareForm(AgentFormSheetState *sheet, const QString &id);
  Q_INVOKABLE void openActivityReport(const QString &id, const QString &name);

  static AgentEntry cardOf(const Agent &agent, const Viewer &viewer);
  // By branch name ("No Branch" without one), ordered by character codes with "No Branch" last;
  // within a group the server's order.
  static QList<std::pair<QString, QList<Agent>>> groupByBranch(const QList<Agent> &agents);

private:
  Viewer currentViewer();
  const Agent *find(const QString &id) const;
  // A card action whose request is still running is not sent again.
  bool begin(const QString &key);
  struct Loaded {
    QList<Agent> agents;
    QList<Branch> branches;
  };
  QCoro::Task<Loaded> fetch();
  void keep(Loaded got);
  QCoro::Task<> runToggle(QString key, QString id, bool active);
  QCoro::Task<> runUnlock(QString key, QString id, QString name);
  QCoro::Task<> runResetPin(QString key, QString id, QString name);
  QCoro::Task<> runAction(QString kind, QString key, QString id, QCoro::Task<> request, QString doneMessage);

  QList<Agent> m_agents;
  QList<Branch> m_branches;
  QSet<QString> m_running;
  KeyedListModel m_rows;
  WriteOutcomes m_writes;

public:
  WriteOutcomes *writes() { return &m_writes; }
  MoneyRequestState *pinMoney() { return m_writes.of(QStringLiteral("staffPinReset")); }
  // A PIN reset of this staff member is on its way.
  bool resettingPin(const QString &id) const { return m_running.contains(QStringLiteral("pin:") + id); }
};

// Texts shared by the staff cards of the staff page and the oversight page.
namespace staff {
bool isManagerTile(const Agent &a);
// "Last login: Mar 2, 2026 • 3:07 PM", or "Never" for the date
QString lastLoginText(const Agent &a);
// Pushes the activity report of one staff member over the current page.
void openActivityReport(ProviderContainer &c, const QString &id, const QString &name);
}  // namespace staff
