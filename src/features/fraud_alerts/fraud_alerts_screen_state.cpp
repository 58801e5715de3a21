/*
 * Pages through fraud alerts and sends reviews of them. fetchPage() returns an Answer whose
 * function stores the alerts, so the list on screen stays as it is until that function runs.
 * alertsChanged then lets the card model take alerts() again, which builds the cards with
 * cardOf(). Reviews go through m_writes, which also holds the reload of the page shown, and
 * m_busyId marks the running one.
 */
#include "features/fraud_alerts/fraud_alerts_screen_state.h"

#include "core/api/api_exception.h"
#include "core/api/path.h"
#include "core/api/settled.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "core/theme/material_palette.h"
#include "core/utils/formatters.h"
#include "features/fraud_alerts/fraud_alerts_repository.h"

#include <QPointer>

namespace {

// The colour is a function pointer, called when a card is built, so the static table needs no
// QColor made at program start.
struct AlertType {
  const char *type;
  const char *label;
  QColor (*color)();
  const char *icon;
};

const AlertType alertTypes[] = {
    {"IMPOSSIBLE_TRAVEL", "Impossible Travel", material::red, "flight"},
    {"UNUSUAL_LOCATION", "Unusual Location", material::amber, "location_on"},
    {"HIGH_VELOCITY", "High Velocity", material::purple, "repeat"},
    {"UNUSUAL_AMOUNT", "Unusual Amount", material::blue, "trending_up"},
};

// The comparison is case-sensitive, and a severity other than these two falls back to blue grey.
QColor severityColor(const QString &severity) {
  if (severity == QLatin1String("HIGH")) return material::red();
  if (severity == QLatin1String("MEDIUM")) return material::amber();
  return material::blueGrey();
}

}  // namespace

FraudAlertsScreenState::FraudAlertsScreenState(QObject *parent)
    : PagedScreenState(parent), m_writes(this, [this] {
        // the page shown, again: its rows only
        return silentReloadCameIn(fetchPage(page()), [](Answer got) {
          if (got.keep) got.keep();
        });
      }) {
  // This key ties the text to the write; markReviewed() and review() must pass the same one.
  m_writes.add(
      QStringLiteral("alertReview"),
      QStringLiteral("We could not confirm whether this alert was marked as reviewed. Check the alerts list before trying again."));
  // what FraudAlertCard takes of each card, and the ids its actions take
  m_cards.offerKeys({QStringLiteral("alertId"), QStringLiteral("transactionId"), QStringLiteral("typeLabel"), QStringLiteral("typeColor"),
                     QStringLiteral("typeIcon"), QStringLiteral("who"), QStringLiteral("severity"), QStringLiteral("severityColor"),
                     QStringLiteral("summary"), QStringLiteral("canViewTransaction"), QStringLiteral("created"), QStringLiteral("reviewed"),
                     QStringLiteral("reviewedColor")});
  m_cards.follow(this, &FraudAlertsScreenState::alertsChanged, [this] { return alerts(); });
}

QVariantMap FraudAlertsScreenState::cardOf(const FraudAlert &a) {
  // These values stand for a type the table does not know: its raw name becomes the label, so a
  // new type still gets a readable card.
  QString label = a.type;
  QColor color = material::blueGrey();
  QString icon = QStringLiteral("warning");
  for (const AlertType &t : alertTypes) {
    if (a.type == QLatin1String(t.type)) {
      label = QString::fromLatin1(t.label);
      color = t.color();
      icon = QString::fromLatin1(t.icon);
    }
  }
  // Both parts are needed: another kind of entity has an id that is no transfer's, and the id is
  // dereferenced below only when this is true.
  const bool transfer = a.entityType == QStringLiteral("TRANSACTION") && a.entityId.has_value();
  return {
      {QStringLiteral("id"), a.id},
      {QStringLiteral("alertId"), a.id},
      {QStringLiteral("typeLabel"), label},
      {QStringLiteral("typeColor"), color},
      {QStringLiteral("typeIcon"), icon},
      {QStringLiteral("who"), a.userName.value_or(QStringLiteral("—")) + QStringLiteral(" · ") + a.userEmail.value_or(QString())},
      {QStringLiteral("severity"), a.severity},
      {QStringLiteral("severityColor"), severityColor(a.severity)},
      {QStringLiteral("summary"), a.summary},
      {QStringLiteral("canViewTransaction"), transfer},
      {QStringLiteral("transactionId"), transfer ? *a.entityId : QString()},
      {QStringLiteral("created"), formatDateTime(a.createdAt)},
      {QStringLiteral("reviewed"), a.reviewed},
      {QStringLiteral("reviewedColor"), material::green()},
  };
}

QVariantList FraudAlertsScreenState::alerts() const {
  QVariantList out;
  out.reserve(m_alerts.size());
  for (const FraudAlert &a : m_alerts) out.append(cardOf(a));
  return out;
}

QString FraudAlertsScreenState::emptyText() const {
  return m_unreviewedOnly ? QStringLiteral("Nothing to review — all clear.") : QStringLiteral("No fraud alerts recorded yet.");
}

void FraudAlertsScreenState::choose(bool unreviewedOnly) {
  if (unreviewedOnly != m_unreviewedOnly) {
    // Set before firstPage(), because fetchPage() reads it to choose the filter.
    m_unreviewedOnly = unreviewedOnly;
    Q_EMIT modeChanged();
  }
  firstPage();
}

QCoro::Task<PagedScreenState::Answer> FraudAlertsScreenState::fetchPage(int page) {
  QPointer<FraudAlertsScreenState> self(this);
  std::optional<bool> reviewed;
  // Showing all leaves the filter unset; true is never sent, so there is no list of reviewed
  // alerts alone.
  if (m_unreviewedOnly) reviewed = false;
  FraudAlertsResult result = co_await container().read(fraudAlertsRepositoryProvider).list(page, reviewed);
  // The function may run after the page is gone, hence the guarded pointer. It is mutable so it
  // can move the alerts out instead of copying them, which makes it good for one run: a second
  // would store a moved-from list.
  co_return Answer{result.pages, [self, alerts = std::move(result.alerts)]() mutable {
                     if (!self) return;
                     self->m_alerts = std::move(alerts);
                     // the alerts every warning names have answered
                     self->m_writes.loaded();
                     Q_EMIT self->alertsChanged();
                   }};
}

void FraudAlertsScreenState::setBusy(std::optional<QString> id) {
  // The same id, or none twice, sends no signal.
  if (id == m_busyId) return;
  m_busyId = std::move(id);
  Q_EMIT busyChanged();
}

void FraudAlertsScreenState::markReviewed(const QString &id) {
  // The action may run after this call has returned, so it holds its own copy of the id.
  m_writes.runOrAskFirst(QStringLiteral("alertReview"), [this, id] { start(review(id)); });
}

QCoro::Task<> FraudAlertsScreenState::review(QString id) {
  QPointer<FraudAlertsScreenState> self(this);
  // Marked before the request is awaited, so the page can show the review as running from the
  // start.
  setBusy(id);
  const auto got =
      co_await m_writes.send(QStringLiteral("alertReview"), container().read(fraudAlertsRepositoryProvider).markReviewed(id), id);
  if (self) {
    if (got.refusal) {
      container().read(snackBarProvider).show(*got.refusal);
    } else if (got.done && m_unreviewedOnly) {
      // the list of unreviewed alerts loses it at once; "All" keeps the card until the next load
      const qsizetype before = m_alerts.size();
      // Found by id, not by a remembered position, because a reload may have replaced the list
      // during the wait. If the alert is already gone, the size stays the same and no signal is
      // sent.
      m_alerts.removeIf([&id](const FraudAlert &a) { return a.id == id; });
      if (m_alerts.size() != before) Q_EMIT alertsChanged();
    }
    // the first review to finish clears the mark, whichever alert holds it
    setBusy(std::nullopt);
  }
  // Comes last so that a failure still clears the busy mark first. The outcome is local to the
  // coroutine and can be rethrown even when the page is gone.
  got.rethrow();
}

QString FraudAlertsScreenState::transactionRoute(const QString &transactionId) {
  return path(QStringLiteral("transactions"), transactionId).toString();
}

void FraudAlertsScreenState::viewTransaction(const QString &transactionId) {
  QString route;
  try {
    // Building the path can fail with an ApiException for an id it does not accept; the message is
    // shown and the page stays. The push stands outside the try, so its own failures are not
    // caught here.
    route = transactionRoute(transactionId);
  } catch (const ApiException &e) {
    container().read(snackBarProvider).show(e.message);
    return;
  }
  container().read(routerProvider).pushRoute(route);
}

#include "moc_fraud_alerts_screen_state.cpp"
