#include "money_request_state.h"

void MoneyRequestState::runOrAskFirst(std::function<void()> go) {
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

void MoneyRequestState::setUnknownOutcome(bool u) {
  if (u == m_unknownOutcome) return;
  m_unknownOutcome = u;
  Q_EMIT unknownOutcomeChanged();
}

void MoneyRequestState::setAsking(bool a) {
  if (a == m_asking) return;
  m_asking = a;
  Q_EMIT askingChanged();
}

#include "moc_money_request_state.cpp"
