#pragma once

#include "keyed_list_model.h"
#include "kyc_link.h"
#include "screen_state.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

struct AppConfig;

// The platform administrator's KYC links: the first page of links, searched on the server when the
// search is submitted; an active link is revoked and a revoked one reactivated, one at a time.
class KycManagementScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // The field's text; only a submit or a refresh sends it.
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  Q_PROPERTY(KeyedListModel *cards READ cardsModel CONSTANT)
  // The link whose revoke or reactivate request runs; "" for none.
  Q_PROPERTY(QString busyId READ busyId NOTIFY busyChanged)
public:
  explicit KycManagementScreenState(QObject *parent = nullptr);

  QString search() const { return m_search; }
  void setSearch(const QString &s);
  QVariantList cards() const;
  KeyedListModel *cardsModel() { return &m_cards; }
  QString busyId() const { return m_busyId; }

  // On opening, pull-to-refresh and submit: the field's text, trimmed, is the search.
  Q_INVOKABLE void load() override;
  // The question asked before toggling the link, in its current state; empty for an unknown id.
  Q_INVOKABLE QVariantMap confirmationFor(const QString &id) const;
  // Revokes (`active`, the state the question was asked in) or reactivates; refused while
  // another link is busy.
  Q_INVOKABLE void toggle(const QString &id, bool active);
  // What the detail sheet shows; empty for an unknown id.
  Q_INVOKABLE QVariantMap detailFor(const QString &id);

  static QVariantMap cardOf(const KycLink &link);
  static QVariantMap confirmationOf(const KycLink &link);
  static QVariantMap detailOf(const KycLink &link, const AppConfig &config);

Q_SIGNALS:
  void searchChanged();
  void linksChanged();
  void busyChanged();

private:
  const KycLink *find(const QString &id) const;
  void setBusyId(const QString &id);
  QCoro::Task<> fullLoad();
  QCoro::Task<> runToggle(QString id, bool active);

  QList<KycLink> m_links;
  QString m_search;
  QString m_busyId;
  KeyedListModel m_cards{this};
};
