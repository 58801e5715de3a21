#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// Lowers a busy flag however a scope ends (a return, a refusal, an exception), unless the owner has
// gone meanwhile. Neither function may throw.
class BusyScope {
public:
  // Raises the flag for the scope: set(true) now, set(false) at its end.
  BusyScope(QObject *owner, std::function<void(bool)> set) : m_owner(owner), m_lower([set] { set(false); }) { set(true); }
  // The flag is up already (the form raised it before its task began): lower() at the end.
  BusyScope(QObject *owner, std::function<void()> lower) : m_owner(owner), m_lower(std::move(lower)) {}
  ~BusyScope() {
    if (m_owner) m_lower();
  }
  BusyScope(const BusyScope &) = delete;
  BusyScope &operator=(const BusyScope &) = delete;

private:
  QPointer<QObject> m_owner;
  std::function<void()> m_lower;
};
