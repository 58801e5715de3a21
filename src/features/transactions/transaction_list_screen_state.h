#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/paged_screen_state.h"
#include "models/branch.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Declared, not included: the QML type registrations include this header and need not recompile when the record changes.
struct Transaction;

// "/transactions", "/transactions/sending" and "/transactions/receiving": the organization's
// transfers 20 to a page, outgoing or incoming, filtered by text, status, dates and branch.
// Every filter change goes back to page 1; only the newest answer fills the page.
class TransactionListScreenState : public PagedScreenState {
  Q_OBJECT
  QML_ELEMENT
  // "sending" or "receiving"; the route's view until the switch changes it
  Q_PROPERTY(QString view READ view WRITE setInitialView NOTIFY filtersChanged)
  Q_PROPERTY(QString title READ title NOTIFY filtersChanged)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY filtersChanged)
  // The field's text; only a submit (or another load) sends it.
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  Q_PROPERTY(QStringList statusLabels READ statusLabels CONSTANT)
  Q_PROPERTY(int statusIndex READ statusIndex NOTIFY filtersChanged)
  // the administrator's "All branches" drop-down: the labels, the chosen index (0: all)
  Q_PROPERTY(bool showBranchFilter READ showBranchFilter NOTIFY viewChanged)
  Q_PROPERTY(QStringList branchLabels READ branchLabels NOTIFY viewChanged)
  Q_PROPERTY(int branchIndex READ branchIndex NOTIFY filtersChanged)
  // the receiving view's origin picker: {value, label} entries, the chosen id or null
  Q_PROPERTY(bool showOriginPicker READ showOriginPicker NOTIFY viewChanged)
  Q_PROPERTY(QVariantList originEntries READ originEntries NOTIFY viewChanged)
  Q_PROPERTY(QVariant originId READ originId NOTIFY filtersChanged)
  Q_PROPERTY(QString fromText READ fromText NOTIFY filtersChanged)
  Q_PROPERTY(QString toText READ toText NOTIFY filtersChanged)
  // What the date pickers start on (the chosen date, else today) and offer (2020-01-01 to today).
  Q_PROPERTY(QDateTime fromInitial READ fromInitial NOTIFY filtersChanged)
  Q_PROPERTY(QDateTime toInitial READ toInitial NOTIFY filtersChanged)
  Q_PROPERTY(QDateTime firstDate READ firstDate CONSTANT)
  Q_PROPERTY(QDateTime lastDate READ lastDate NOTIFY filtersChanged)
  Q_PROPERTY(bool showAdd READ showAdd NOTIFY viewChanged)
  // {id, title, subtitle, amount, status} per transfer, in the server's order
  Q_PROPERTY(KeyedListModel *transfers READ transfersModel CONSTANT)
public:
  explicit TransactionListScreenState(QObject *parent = nullptr);

  QString view() const { return m_view; }
  void setInitialView(const QString &view);
  QString title() const;
  QString emptyText() const;
  QString search() const { return m_search; }
  void setSearch(const QString &s);
  static QStringList statusLabels();
  int statusIndex() const { return m_statusIndex; }
  bool showBranchFilter();
  QStringList branchLabels() const;
  int branchIndex() const;
  bool showOriginPicker() const { return m_view == receiving() && !m_branches.isEmpty(); }
  QVariantList originEntries() const;
  QVariant originId() const;
  QString fromText() const;
  QString toText() const;
  QDateTime fromInitial();
  QDateTime toInitial();
  static QDateTime firstDate();
  QDateTime lastDate();
  bool showAdd();
  KeyedListModel *transfersModel() { return &m_rows; }

  // On opening: the first page, and the branches where a picker needs them.
  Q_INVOKABLE void open() override;
  Q_INVOKABLE void switchView(const QString &view);
  Q_INVOKABLE void submitSearch();
  Q_INVOKABLE void chooseStatus(int index);
  Q_INVOKABLE void chooseBranch(int index);
  // null clears the origin filter
  Q_INVOKABLE void chooseOrigin(const QVariant &branchId);
  Q_INVOKABLE void pickFrom(const QDateTime &day);
  Q_INVOKABLE void pickTo(const QDateTime &day);
  // A row: its transfer on top of this page; back here, the list reloads.
  Q_INVOKABLE void openTransfer(const QString &id);
  Q_INVOKABLE void newTransfer();

  // The status sent for each choice: none, "PENDING,SENT", "RECEIVED", "CANCELLED".
  static std::optional<QString> statusValueOf(int index);
  // Year-month-day with zeros ("2024-03-05").
  static std::optional<QString> dayText(const std::optional<QDate> &day);
  static QVariantMap rowOf(const Transaction &t);
  static QString sending() { return QStringLiteral("sending"); }
  static QString receiving() { return QStringLiteral("receiving"); }

Q_SIGNALS:
  void filtersChanged();
  void searchChanged();
  // The view switch emptied the origin picker's text.
  void originPickerCleared();

protected:
  QCoro::Task<Answer> fetchPage(int page) override;

private:
  bool admin();
  QDate today();
  QCoro::Task<> fetchBranches();
  QCoro::Task<> openAndReload(QString id);

  QString m_view = sending();
  QString m_search;
  int m_statusIndex = 0;
  std::optional<QString> m_branchId;
  std::optional<QString> m_originId;
  std::optional<QDate> m_from;
  std::optional<QDate> m_to;
  QList<Branch> m_branches;
  KeyedListModel m_rows{this};
};
