/*
 * Finds the container a screen reads from and keeps its loading and error values, signalling only
 * real changes. A container set beforehand wins over the lookup, which container() repeats if
 * classBegin found none.
 */
#include "screen_state.h"

#include "provider_container.h"
#include "qml_container.h"
#include "uncaught_error.h"

#include <stdexcept>

ProviderContainer &ScreenState::container() {
  if (!m_container) m_container = containerOf(this);
  if (!m_container) throw std::logic_error("screen state without a container");
  return *m_container;
}

void ScreenState::classBegin() {
  if (!m_container) m_container = containerOf(this);
}

void ScreenState::start(QCoro::Task<> task) { uncaught::runGuarded(std::move(task)); }

void ScreenState::setLoading(bool v) {
  if (m_loading == v) return;
  m_loading = v;
  Q_EMIT loadingChanged();
}

void ScreenState::setError(const QString &e) {
  if (m_error == e) return;
  m_error = e;
  Q_EMIT errorChanged();
}
