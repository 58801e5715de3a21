/*
 * Keeps one banner's text and whether it is shown, without a queue: show() overwrites both, hide()
 * only lowers the flag.
 */
#include "core/screen/top_banner_service.h"

#include "core/di/qml_container.h"

#include <QTimer>

#include <stdexcept>

TopBannerService::TopBannerService(QObject *parent) : QObject(parent) {}

TopBannerService *TopBannerService::create(QQmlEngine *qml, QJSEngine *js) {
  ProviderContainer *c = containerOf(qml);
  if (!c) throw std::logic_error("QML engine without a container");
  // QML gets the container's own instance, so a show() called on it from C++ reaches the QML
  // bindings.
  TopBannerService *s = &c->read(topBannerProvider);
  // the container owns it, not the engine
  js->setObjectOwnership(s, QJSEngine::CppOwnership);
  return s;
}

void TopBannerService::show(const QString &text, QObject *owner, std::chrono::milliseconds hold) {
  m_text = text;
  m_showing = true;
  // Emitted even when a banner was already up, since the text may have changed.
  Q_EMIT changed();
  // the timer lives with its owner: a closed page leaves its banner until "OK"
  if (owner) QTimer::singleShot(hold, owner, [this] { hide(); });
}

void TopBannerService::hide() {
  // A timer that fires after "OK" ends here without a signal.
  if (!m_showing) return;
  m_showing = false;
  Q_EMIT changed();
}

const Provider<TopBannerService> topBannerProvider{"topBannerProvider",
                                                   [](ProviderContainer &) { return std::make_unique<TopBannerService>(nullptr); }};

#include "moc_top_banner_service.cpp"
