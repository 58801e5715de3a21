#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "core/screen/write_outcomes.h"
#include "core/widgets/list_search.h"
#include "models/organization.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class OrganizationsRepository;

// The organizations tab of the platform administrator: every organization, pending registrations
// first, with the approve and reject decisions, verification, activation and deletion.
class OrganizationsTabState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool searchShown READ searchShown NOTIFY viewChanged)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY viewChanged)
  // the grey note in place of the list, or empty when cards are shown
  Q_PROPERTY(QString note READ note NOTIFY viewChanged)
  Q_PROPERTY(KeyedListModel *cards READ cardsModel CONSTANT)
  // organizations with an action in flight; apart from the cards so the list keeps its place
  Q_PROPERTY(QStringList busyIds READ busyIds NOTIFY busyChanged)
  // A decision or change whose outcome is unknown: said above the list, the list reloaded, asked
  // about before the next of its kind.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
public:
  explicit OrganizationsTabState(QObject *parent = nullptr);

  bool searchShown() const { return m_search.shown(); }
  QString search() const { return m_search.text(); }
  void setSearch(const QString &text);
  QString note() const;
  QVariantList cards() const;
  KeyedListModel *cardsModel() { return &m_cards; }
  WriteOutcomes *writes() { return &m_writes; }
  QStringList busyIds() const { return m_busy.values(); }

  Q_INVOKABLE void load() override;
  Q_INVOKABLE void approve(const QString &id);
  // False (and nothing sent) for a blank reason: the dialog stays open.
  Q_INVOKABLE bool reject(const QString &id, const QString &reason);
  Q_INVOKABLE void toggleVerified(const QString &id);
  Q_INVOKABLE void toggleActive(const QString &id);
  Q_INVOKABLE void remove(const QString &id);
  Q_INVOKABLE QString rejectText(const QString &name) const;
  Q_INVOKABLE QString deleteText(const QString &name) const;

  // Those whose name holds the search, pending registrations first, each group in the server's order.
  static QList<Organization> filtered(const QList<Organization> &all, const ListSearch &search);
  // {id, orgId (the same), name, verified, isActive, activeText, branchCount, userCount, txCount, canApprove,
  // canReject, verifyText, toggleText, subtitle, chipText, chipTone, ownerEmail, reason}; "" where a text does not apply
  static QVariantMap cardOf(const Organization &o);

Q_SIGNALS:
  void viewChanged();
  void busyChanged();

private:
  const Organization *find(const QString &id) const;
  // Starts one card action unless that organization already has one in flight.
  void act(const QString &kind, const QString &id, std::function<QCoro::Task<>(OrganizationsRepository &)> call, QString doneMessage);
  QCoro::Task<> runAction(QString kind, QString id, QCoro::Task<> request, QString doneMessage);
  void keep(QList<Organization> list);
  // reloads after actions on two cards overlap: only the newest answer is kept
  QCoro::Task<> reload();

  QList<Organization> m_orgs;
  ListSearch m_search;
  QSet<QString> m_busy;
  KeyedListModel m_cards{this};
  WriteOutcomes m_writes;
};
