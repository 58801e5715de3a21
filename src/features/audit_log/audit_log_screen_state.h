#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/paged_screen_state.h"
#include "models/audit_log_entry.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QList>
#include <QVariantList>
#include <QVariantMap>

// "/audit-log": who did what, a page of 50 at a time, searched on the server. Read only.
class AuditLogScreenState : public PagedScreenState {
  Q_OBJECT
  QML_ELEMENT
  // the field's text; every load reads it, only submitting goes back to page 1
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
public:
  explicit AuditLogScreenState(QObject *parent = nullptr);

  QString search() const { return m_search; }
  void setSearch(const QString &s);
  QVariantList rows() const;
  KeyedListModel *rowsModel() { return &m_rows; }

  // Enter or the arrow button.
  Q_INVOKABLE void submitSearch() { firstPage(); }

  static QVariantMap rowOf(const AuditLogEntry &e);
  // Looked up on the action as received, before its "_" become blanks.
  static QColor actionColor(const QString &action);

Q_SIGNALS:
  void searchChanged();
  void rowsChanged();

protected:
  QCoro::Task<Answer> fetchPage(int page) override;

private:
  QString m_search;
  QList<AuditLogEntry> m_logs;
  KeyedListModel m_rows{this};
};
