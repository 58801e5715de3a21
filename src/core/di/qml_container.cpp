#include "qml_container.h"

#include "provider_container.h"

#include <QPointer>
#include <QQmlEngine>

namespace {
constexpr const char *kProperty = "_keldaContainer";
}

void attachContainer(QQmlEngine *engine, ProviderContainer *container) {
  engine->setProperty(kProperty, QVariant::fromValue(static_cast<QObject *>(container)));
}

ProviderContainer *containerOf(QQmlEngine *engine) {
  if (!engine) return nullptr;
  return qobject_cast<ProviderContainer *>(engine->property(kProperty).value<QObject *>());
}

ProviderContainer *containerOf(const QObject *qmlObject) { return containerOf(qmlEngine(qmlObject)); }
