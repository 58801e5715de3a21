#include "app_bridge.h"

#include "core_providers.h"
#include "qml_container.h"

#include <stdexcept>

AppBridge::AppBridge(ProviderContainer &container, QObject *parent) : QObject(parent), m_container(container) {}

AppBridge *AppBridge::create(QQmlEngine *qml, QJSEngine *) {
  ProviderContainer *c = containerOf(qml);
  if (!c) throw std::logic_error("QML engine without a container");
  return new AppBridge(*c);
}

QString AppBridge::serverBase() const { return m_container.read(appConfigProvider).serverBase; }
