/*
 * Keeps one request state for each kind of write a page sends and folds their flags into one list
 * of warnings and one open question. A change in a request's flags is passed on as changed(), and
 * the getters then work their values out afresh from m_requests, so no second copy can go stale. A
 * kind must be added before it is sent or asked about.
 */
#include "core/screen/write_outcomes.h"

#include "core/api/uncaught_error.h"
#include "core/screen/screen_state.h"

WriteOutcomes::WriteOutcomes(ScreenState *owner, ResultRefresh::Reload reload)
    : QObject(owner), m_owner(owner), m_refresh(owner, std::move(reload)) {}

MoneyRequestState &WriteOutcomes::add(const QString &kind, const QString &warning) {
  auto *m = new MoneyRequestState(kind, warning, m_owner);
  m_requests.append(m);
  m_refresh.names(*m);
  connect(m, &MoneyRequestState::unknownOutcomeChanged, this, &WriteOutcomes::changed);
  connect(m, &MoneyRequestState::askingChanged, this, &WriteOutcomes::changed);
  return *m;
}

MoneyRequestState *WriteOutcomes::of(const QString &kind) const {
  for (MoneyRequestState *m : m_requests)
    if (m->kind() == kind) return m;
  Q_ASSERT_X(false, "WriteOutcomes::of", "a kind the page did not add");
  return nullptr;
}

QStringList WriteOutcomes::warnings() const {
  QStringList out;
  // Kinds that share a wording show it once: two unknown outcomes with the same warning give one
  // entry.
  for (MoneyRequestState *m : m_requests)
    if (m->unknownOutcome() && !out.contains(m->warning())) out.append(m->warning());
  return out;
}

bool WriteOutcomes::asking() const {
  for (MoneyRequestState *m : m_requests)
    if (m->asking()) return true;
  return false;
}

QString WriteOutcomes::question() const {
  for (MoneyRequestState *m : m_requests)
    if (m->asking()) return m->warning();
  return {};
}

void WriteOutcomes::answer(bool yes) {
  // Answers the first request that asks, the same one whose warning question() shows; with none
  // asking, nothing happens.
  for (MoneyRequestState *m : m_requests)
    if (m->asking()) return m->answer(yes);
}

void WriteOutcomes::runOrAskFirst(const QString &kind, std::function<void()> go) {
  // one question at a time: a press while another is open waits for its answer
  if (asking()) return;
  of(kind)->runOrAskFirst(std::move(go));
}

void WriteOutcomes::reloadAfterUnknown() {
  // sent after the outcome, so an answer to a reload already out never stands for it
  uncaught::runGuarded(m_refresh.run());
}

#include "moc_write_outcomes.cpp"
