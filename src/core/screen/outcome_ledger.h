#pragma once

#include "core/di/provider_container.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// The requests whose outcome is unknown, kept for the user who sent them until what they changed
// has been seen again: a page that closed does not take the warning with it, and any page of the
// same kind opened meanwhile warns and asks before the next attempt. Each is known by its kind (the
// request: "sendMoney", "transferSend", ...) and what it names (a shop, a transfer, a branch, ...).
// Kept in memory for the run of the program, per user: whoever signs in next sees only their own.
class OutcomeLedger : public QObject {
  Q_OBJECT
public:
  struct Entry {
    QString kind;
    QString subject;
    // what the page needs to tell what it came to (the status a change started from, ...)
    QVariant detail;
  };
  // Says whose session it is now; an empty name while nobody is signed in.
  using Owner = std::function<QString()>;
  explicit OutcomeLedger(Owner owner = {}, QObject *parent = nullptr) : QObject(parent), m_owner(std::move(owner)) {}

  void record(const QString &kind, const QString &subject, const QVariant &detail = {});
  // What the request came to is known: a request of its kind naming the same went through, or the
  // page shows its result. An empty subject drops every one of the kind.
  void drop(const QString &kind, const QString &subject = {});
  // A load of what the warning names has answered: a page opened from now on starts without it,
  // unless one of its kind still warns (a sheet opened from the page that warns asks as well).
  void answered(const QString &kind, const QString &subject = {});
  // A page that warns of an unknown outcome of `kind` holds its entries while it does.
  void hold(const QString &kind);
  void release(const QString &kind);
  // The unknown outcomes of `kind` of the signed-in user; naming `subject` only, unless it is empty.
  QList<Entry> entries(const QString &kind, const QString &subject = {}) const;
  bool has(const QString &kind, const QString &subject = {}) const { return !entries(kind, subject).isEmpty(); }

Q_SIGNALS:
  void recorded(const QString &kind, const QString &subject);

private:
  QString owner() const { return m_owner ? m_owner() : QString(); }

  struct Kept {
    QString owner;
    Entry entry;
    bool answered = false;
  };
  bool matches(const Kept &k, const QString &kind, const QString &subject) const;
  Owner m_owner;
  QList<Kept> m_kept;
  QHash<QString, int> m_holds;
};

extern const Provider<OutcomeLedger> outcomeLedgerProvider;
