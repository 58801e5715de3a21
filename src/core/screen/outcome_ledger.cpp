/*
 * Keeps unknown outcomes in one list, each stamped with the user signed in when it was recorded.
 * Lookups ask for the user anew on each call, so a change of session hides entries without
 * deleting them. An answered entry is only marked while its kind is held, and goes when the last
 * hold is released.
 */
#include "core/screen/outcome_ledger.h"

#include "core/auth/auth_notifier.h"

const Provider<OutcomeLedger> outcomeLedgerProvider{"outcomeLedgerProvider", [](ProviderContainer &c) {
                                                      return std::make_unique<OutcomeLedger>([&c]() -> QString {
                                                        // no session has been made: nobody is signed in
                                                        if (!c.exists(authProvider)) return {};
                                                        const auto &user = c.read(authProvider).state().user;
                                                        return user ? user->id : QString();
                                                      });
                                                    }};

bool OutcomeLedger::matches(const Kept &k, const QString &kind, const QString &subject) const {
  return k.owner == owner() && k.entry.kind == kind && (subject.isEmpty() || k.entry.subject == subject);
}

void OutcomeLedger::record(const QString &kind, const QString &subject, const QVariant &detail) {
  const QString who = owner();
  // The subject is compared exactly here, so an empty one replaces only the entry recorded without
  // a subject. The new entry starts unanswered, even if the old one was marked.
  m_kept.removeIf([&](const Kept &k) { return k.owner == who && k.entry.kind == kind && k.entry.subject == subject; });
  m_kept.append({who, {kind, subject, detail}});
  Q_EMIT recorded(kind, subject);
}

void OutcomeLedger::drop(const QString &kind, const QString &subject) {
  m_kept.removeIf([&](const Kept &k) { return matches(k, kind, subject); });
}

void OutcomeLedger::answered(const QString &kind, const QString &subject) {
  for (auto &k : m_kept)
    if (matches(k, kind, subject)) k.answered = true;
  // No owner check is needed: a mark is set only while the entry's own user is signed in.
  if (m_holds.value(kind) == 0) m_kept.removeIf([&](const Kept &k) { return k.answered && k.entry.kind == kind; });
}

void OutcomeLedger::hold(const QString &kind) { ++m_holds[kind]; }

void OutcomeLedger::release(const QString &kind) {
  // With two holds, the first release leaves 1 and returns; the second reaches 0 and removes the
  // marked entries.
  if (--m_holds[kind] > 0) return;
  m_holds.remove(kind);
  m_kept.removeIf([&](const Kept &k) { return k.answered && k.entry.kind == kind; });
}

QList<OutcomeLedger::Entry> OutcomeLedger::entries(const QString &kind, const QString &subject) const {
  QList<Entry> out;
  for (const auto &k : m_kept)
    if (matches(k, kind, subject)) out.append(k.entry);
  return out;
}

#include "moc_outcome_ledger.cpp"
