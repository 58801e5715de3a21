#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "core/screen/write_outcomes.h"
#include "models/kyc_link.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

struct KycLinksResult;

struct AppConfig;

// One labelled line of a link's details; "—" for a value not on file.
struct KycDetailRow {
  Q_GADGET
  QML_VALUE_TYPE(kycDetailRow)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)
public:
  QString label;
  QString value;
  bool operator==(const KycDetailRow &) const = default;
};

// What the detail sheet shows of a link.
struct KycDetail {
  Q_GADGET
  QML_VALUE_TYPE(kycDetail)
  Q_PROPERTY(QString merchantName MEMBER merchantName)
  Q_PROPERTY(QString organizationName MEMBER organizationName)
  Q_PROPERTY(bool hasPhoto MEMBER hasPhoto)
  // empty for a stored name that cannot be one file of the folder: the photo shows as failed
  Q_PROPERTY(QUrl photoUrl MEMBER photoUrl)
  Q_PROPERTY(QList<KycDetailRow> rows MEMBER rows)
public:
  QString merchantName;
  QString organizationName;
  bool hasPhoto = false;
  QUrl photoUrl;
  QList<KycDetailRow> rows;
  bool operator==(const KycDetail &) const = default;
};

// The question asked before a link is revoked (`active`) or reactivated.
struct KycQuestion {
  Q_GADGET
  QML_VALUE_TYPE(kycQuestion)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString actionText MEMBER actionText)
  Q_PROPERTY(bool destructive MEMBER destructive)
  Q_PROPERTY(bool active MEMBER active)
public:
  QString title;
  QString text;
  QString actionText;
  bool destructive = false;
  bool active = false;
  bool operator==(const KycQuestion &) const = default;
};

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
  // A revoke or reactivate whose outcome is unknown: said above the list, the list reloaded, asked
  // about before the next.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
public:
  explicit KycManagementScreenState(QObject *parent = nullptr);

  QString search() const { return m_search; }
  void setSearch(const QString &s);
  QVariantList cards() const;
  KeyedListModel *cardsModel() { return &m_cards; }
  QString busyId() const { return m_busyId; }
  WriteOutcomes *writes() { return &m_writes; }

  // On opening, pull-to-refresh and submit: the field's text, trimmed, is the search.
  Q_INVOKABLE void load() override;
  // Whether the link is still listed: the sheet and the question are for listed links only.
  Q_INVOKABLE bool isListed(const QString &id) const { return find(id) != nullptr; }
  // The question asked before toggling the link, in its current state; empty for an unknown id.
  Q_INVOKABLE KycQuestion confirmationFor(const QString &id) const;
  // Revokes (`active`, the state the question was asked in) or reactivates; refused while
  // another link is busy.
  Q_INVOKABLE void toggle(const QString &id, bool active);
  // What the detail sheet shows; empty for an unknown id.
  Q_INVOKABLE KycDetail detailFor(const QString &id);

  // {id, linkId (the same), title, subtitle, avatarName, isActive, statusText, actionText, actionIcon}
  static QVariantMap cardOf(const KycLink &link);
  static KycQuestion confirmationOf(const KycLink &link);
  static KycDetail detailOf(const KycLink &link, const AppConfig &config);

Q_SIGNALS:
  void searchChanged();
  void linksChanged();
  void busyChanged();

private:
  const KycLink *find(const QString &id) const;
  void setBusyId(const QString &id);
  QCoro::Task<> fullLoad();
  void keep(KycLinksResult result);
  QCoro::Task<> runToggle(QString id, bool active);

  QList<KycLink> m_links;
  QString m_search;
  QString m_busyId;
  KeyedListModel m_cards{this};
  WriteOutcomes m_writes;
};
