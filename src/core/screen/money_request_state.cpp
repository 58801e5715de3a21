#include "core/screen/money_request_state.h"

#include "core/di/provider_container.h"
#include "core/screen/outcome_ledger.h"
#include "core/screen/screen_state.h"

MoneyRequestState::MoneyRequestState(QString kind, QString warning, ScreenState *owner, Line line)
    : QObject(owner), m_kind(std::move(kind)), m_warning(std::move(warning)), m_owner(owner), m_line(std::move(line)) {
  // the page learns of an outcome kept before it opened as soon as it has its services
  if (m_owner)
    m_owner->whenContainer([self = QPointer<MoneyRequestState>(this)] {
      if (self) self->attach();
    });
}

OutcomeLedger *MoneyRequestState::ledger() {
  if (!m_ledger && m_owner && m_owner->hasContainer()) m_ledger = &m_owner->container().read(outcomeLedgerProvider);
  return m_ledger;
}

void MoneyRequestState::attach() {
  if (m_attached || !ledger()) return;
  m_attached = true;
  syncHold();
  connect(m_ledger, &OutcomeLedger::recorded, this, [this](const QString &kind, const QString &subject) {
    if (kind == m_kind && (m_scope.isEmpty() || subject == m_scope)) setUnknownOutcome(true);
  });
  if (m_ledger->has(m_kind, m_scope)) {
    setUnknownOutcome(true);
    showLine(m_warning);
  }
}

void MoneyRequestState::setScope(const QString &subject) {
  if (subject == m_scope) return;
  m_scope = subject;
  attach();
  // set as the page is put together, before any request of its own: what the ledger keeps decides
  const bool kept = m_ledger && m_ledger->has(m_kind, m_scope);
  if (kept != m_unknownOutcome) showLine(kept ? m_warning : QString());
  setUnknownOutcome(kept);
}

QList<MoneyRequestState::Kept> MoneyRequestState::kept() {
  attach();
  QList<Kept> out;
  if (m_ledger)
    for (const auto &e : m_ledger->entries(m_kind, m_scope)) out.append({e.subject, e.detail});
  return out;
}

void MoneyRequestState::runOrAskFirst(std::function<void()> go) {
  attach();
  if (!m_unknownOutcome) {
    go();
    return;
  }
  // until a request goes, the page goes on saying where to look, whatever the question's answer
  showLine(m_warning);
  m_held = std::move(go);
  setAsking(true);
}

void MoneyRequestState::answer(bool yes) {
  if (!m_asking) return;
  std::function<void()> go = std::move(m_held);
  m_held = nullptr;
  setAsking(false);
  // the question stands for every attempt until one is known to have gone through
  if (yes && go) go();
}

void MoneyRequestState::settled(const QString &subject, bool done, bool unknown, const QVariant &detail) {
  attach();
  if (unknown) {
    if (m_ledger) m_ledger->record(m_kind, subject, detail);
    setUnknownOutcome(true);
    showLine(m_warning);
  } else if (done) {
    // this one is known to have gone through: an earlier unknown one naming the same is settled by it
    if (m_ledger) m_ledger->drop(m_kind, subject);
    setUnknownOutcome(false);
  }
  // a refusal says nothing of an earlier outcome: its warning stays
}

void MoneyRequestState::resolve(const QString &subject) {
  attach();
  if (m_ledger) m_ledger->drop(m_kind, subject.isEmpty() ? m_scope : subject);
  if (!m_ledger || !m_ledger->has(m_kind, m_scope) || subject.isEmpty()) setUnknownOutcome(false);
}

void MoneyRequestState::figureAnswered(const QString &subject) {
  attach();
  if (m_ledger) m_ledger->answered(m_kind, subject.isEmpty() ? m_scope : subject);
}

MoneyRequestState::~MoneyRequestState() {
  if (m_holding && m_ledger) m_ledger->release(m_kind);
}

void MoneyRequestState::syncHold() {
  // while this page warns, a sheet it opens warns of the same
  const bool want = m_unknownOutcome && m_ledger;
  if (want == m_holding) return;
  m_holding = want;
  if (want)
    m_ledger->hold(m_kind);
  else if (m_ledger)
    m_ledger->release(m_kind);
}

void MoneyRequestState::setUnknownOutcome(bool u) {
  if (u == m_unknownOutcome) return;
  m_unknownOutcome = u;
  syncHold();
  Q_EMIT unknownOutcomeChanged();
}

void MoneyRequestState::setAsking(bool a) {
  if (a == m_asking) return;
  m_asking = a;
  Q_EMIT askingChanged();
}

#include "moc_money_request_state.cpp"
