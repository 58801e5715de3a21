#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/paged_screen_state.h"
#include "core/screen/write_outcomes.h"
#include "models/fraud_alert.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QList>
#include <QVariantList>
#include <QVariantMap>

// "/fraud-alerts": the server's alerts a page of 50 at a time, the unreviewed ones (the start)
// or all of them; reviewing one never reloads.
class FraudAlertsScreenState : public PagedScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool unreviewedOnly READ unreviewedOnly NOTIFY modeChanged)
  Q_PROPERTY(KeyedListModel *alerts READ alertsModel CONSTANT)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY modeChanged)
  // the one alert whose review is running; empty for none
  Q_PROPERTY(QString busyId READ busyId NOTIFY busyChanged)
  // A review whose outcome is unknown: said above the list, the page reloaded, asked about before the next.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
public:
  explicit FraudAlertsScreenState(QObject *parent = nullptr);

  bool unreviewedOnly() const { return m_unreviewedOnly; }
  QVariantList alerts() const;
  KeyedListModel *alertsModel() { return &m_cards; }
  QString emptyText() const;
  QString busyId() const { return m_busyId.value_or(QString()); }
  WriteOutcomes *writes() { return &m_writes; }

  // Both also go back to page 1 and reload when the choice is already made.
  Q_INVOKABLE void showUnreviewed() { choose(true); }
  Q_INVOKABLE void showAll() { choose(false); }
  Q_INVOKABLE void markReviewed(const QString &id);
  // Opens the transfer the alert points to, on top of this page.
  Q_INVOKABLE void viewTransaction(const QString &transactionId);

  static QVariantMap cardOf(const FraudAlert &a);
  // The transfer detail route of a transfer id, the id one encoded segment.
  static QString transactionRoute(const QString &transactionId);

Q_SIGNALS:
  void modeChanged();
  void alertsChanged();
  void busyChanged();

protected:
  QCoro::Task<Answer> fetchPage(int page) override;

private:
  void choose(bool unreviewedOnly);
  void setBusy(std::optional<QString> id);
  QCoro::Task<> review(QString id);

  bool m_unreviewedOnly = true;
  QList<FraudAlert> m_alerts;
  std::optional<QString> m_busyId;
  KeyedListModel m_cards{this};
  WriteOutcomes m_writes;
};
