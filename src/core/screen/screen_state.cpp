/*
 * Finds the container a state reads from, holds callbacks back until there is one, and keeps the
 * loading and error values that the load templates set. setContainer() and classBegin() both end
 * in containerArrived(), which releases the waiting callbacks.
 */
#include "core/screen/screen_state.h"

#include "core/api/data_error.h"
#include "core/api/uncaught_error.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/di/qml_container.h"

#include <QTimer>

#include <stdexcept>

ProviderContainer &ScreenState::container() {
  if (!m_container) m_container = containerOf(this);
  if (!m_container) throw std::logic_error("screen state without a container");
  return *m_container;
}

bool ScreenState::hasContainer() {
  if (!m_container) m_container = containerOf(this);
  return m_container != nullptr;
}

void ScreenState::setContainer(ProviderContainer *c) {
  m_container = c;
  containerArrived();
}

void ScreenState::whenContainer(std::function<void()> ready) {
  if (m_container) {
    ready();
    return;
  }
  m_whenContainer.push_back(std::move(ready));
}

void ScreenState::containerArrived() {
  if (!m_container) return;
  // Taken out of the member first: a callback that leads back here finds an empty list, so none
  // runs twice.
  auto waiting = std::move(m_whenContainer);
  m_whenContainer.clear();
  for (auto &ready : waiting) ready();
}

void ScreenState::classBegin() {
  if (!m_container) m_container = containerOf(this);
  containerArrived();
}

void ScreenState::start(QCoro::Task<> task) { uncaught::runGuarded(std::move(task)); }

void ScreenState::startSilentReload(std::function<QCoro::Task<>()> reload) {
  m_silentReload = std::move(reload);
  if (!m_silentTimer) {
    m_silentTimer = new QTimer(this);
    // The timer calls through the member, so a later call only swaps the function and needs no
    // second connection.
    connect(m_silentTimer, &QTimer::timeout, this, [this] { start(m_silentReload()); });
  }
  m_silentTimer->start(container().read(appConfigProvider).timing.silentReload);
}

std::optional<QString> ScreenState::unreadableFailure(const std::exception_ptr &escaped) {
  if (!escaped) return std::nullopt;
  // An exception_ptr doesn't show its type, so it is thrown again here just to be sorted by the
  // catch clauses.
  try {
    std::rethrow_exception(escaped);
  } catch (const DataError &) {
    return QString::fromLatin1(unreadableAnswerText);
  } catch (...) {}
  return std::nullopt;
}

void ScreenState::noteSilentFailure(quint64 ticket, std::optional<QString> failure) {
  // Ticket 3 may report its failure only while nothing is shown and 3 is still the last ticket
  // given out; once load 4 has begun, the outcome is left to that one.
  if (!failure || m_shownTicket != 0 || ticket != m_loadTicket || m_loading) return;
  setFailure(std::move(failure));
}

void ScreenState::setLoading(bool v) {
  if (m_loading == v) return;
  m_loading = v;
  Q_EMIT loadingChanged();
}

void ScreenState::setError(const QString &e) { setFailure(e.isEmpty() ? std::nullopt : std::optional(e)); }

void ScreenState::setFailure(std::optional<QString> failure) {
  if (m_error == failure) return;
  m_error = std::move(failure);
  Q_EMIT errorChanged();
}

#include "moc_screen_state.cpp"
