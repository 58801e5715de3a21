/*
 * Turns audit entries into coloured list rows for QML, one page at a time. fetchPage awaits the
 * repository and returns the result's pages value with a closure that, when run, replaces m_logs
 * and emits rowsChanged. The list model follows that signal and pulls rows(), which maps each
 * entry through rowOf. The search text travels separately: setSearch only stores it and signals,
 * and the next fetchPage reads it.
 */
#include "features/audit_log/audit_log_screen_state.h"

#include "core/theme/material_palette.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/audit_log/audit_log_repository.h"

#include <QPointer>

AuditLogScreenState::AuditLogScreenState(QObject *parent) : PagedScreenState(parent) {
  // what AuditLogRow takes of each row
  m_rows.offerKeys({QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("color"), QStringLiteral("when")});
  m_rows.follow(this, &AuditLogScreenState::rowsChanged, [this] { return rows(); });
}

void AuditLogScreenState::setSearch(const QString &s) {
  if (s == m_search) return;
  m_search = s;
  Q_EMIT searchChanged();
}

QColor AuditLogScreenState::actionColor(const QString &action) {
  // Matching is exact and case-sensitive: "STATUS_SENT" gives blue, while "status_sent" or an
  // action not listed falls through to blue-grey. The table holds functions, so a colour is made
  // only for the entry that matched.
  static const QList<std::pair<const char *, QColor (*)()>> colors = {
      {"CREATE_TRANSACTION", material::green}, {"STATUS_SENT", material::blue},        {"STATUS_RECEIVED", material::indigo},
      {"STATUS_CANCELLED", material::red},     {"VERIFY_TRANSACTION", material::teal}, {"CREATE_USER", material::purple},
      {"UPDATE_USER", material::amber},        {"RESET_PASSWORD", material::orange},   {"CHANGE_PASSWORD", material::blueGrey},
      {"CREATE_BRANCH", material::indigo},     {"UPDATE_BRANCH", material::cyan},
  };
  for (const auto &[name, color] : colors)
    if (action == QLatin1String(name)) return color();
  return material::blueGrey();
}

QVariantMap AuditLogScreenState::rowOf(const AuditLogEntry &e) {
  QString title = e.action;
  title.replace(QLatin1Char('_'), QLatin1Char(' '));
  return {
      {QStringLiteral("id"), e.id},
      {QStringLiteral("title"), title},
      {QStringLiteral("subtitle"), shownName(e.userName) + QStringLiteral(" (") + e.userRole.value_or(QStringLiteral("—")) +
                                       QStringLiteral(")\n") + shownName(e.details.value_or(QString()), 120)},
      {QStringLiteral("color"), actionColor(e.action)},
      {QStringLiteral("when"), formatDateTime(e.createdAt)},
  };
}

QVariantList AuditLogScreenState::rows() const {
  QVariantList out;
  out.reserve(m_logs.size());
  for (const AuditLogEntry &e : m_logs) out.append(rowOf(e));
  return out;
}

QCoro::Task<PagedScreenState::Answer> AuditLogScreenState::fetchPage(int page) {
  QPointer<AuditLogScreenState> self(this);
  // Trimmed only for the query, so the field keeps the blanks the user typed.
  AuditLogResult result = co_await container().read(auditLogRepositoryProvider).list(page, m_search.trimmed());
  // The closure outlives this coroutine, so it owns the logs and checks again that the page
  // exists; it is mutable because moving the logs out changes its capture.
  co_return Answer{result.pages, [self, logs = std::move(result.logs)]() mutable {
                     if (!self) return;
                     self->m_logs = std::move(logs);
                     Q_EMIT self->rowsChanged();
                   }};
}

#include "moc_audit_log_screen_state.cpp"
