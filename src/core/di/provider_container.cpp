#include "core/di/provider_container.h"

#include <QTimer>

#include <algorithm>

ProviderContainer::~ProviderContainer() {
  // newest first, so a service goes before what it was built from
  for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
    auto e = m_entries.find(*it);
    if (e == m_entries.end()) continue;
    Entry entry = e->second;
    m_entries.erase(e);
    entry.destroy(entry.object);
  }
}

void ProviderContainer::drop(const ProviderBase &p, bool notify) {
  auto it = m_entries.find(&p);
  if (it != m_entries.end()) {
    Entry entry = it->second;
    m_entries.erase(it);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), &p), m_order.end());
    // someone may still be inside a call on it: delete after the current event
    QTimer::singleShot(0, [entry] { entry.destroy(entry.object); });
  }
  if (notify) Q_EMIT invalidated(QString::fromLatin1(p.name));
}

#include "moc_provider_container.cpp"
