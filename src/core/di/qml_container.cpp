/*
 * Keeps a container pointer as a dynamic property on a QML engine, so code holding only a QML
 * object can go from object to engine to container. Lookups give nullptr until attachContainer has
 * run.
 */
#include "core/di/qml_container.h"

#include "core/api/network_rules.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"

#include <QPointer>
#include <QQmlEngine>

namespace {
constexpr const char *kProperty = "_keldaContainer";
}

void attachContainer(QQmlEngine *engine, ProviderContainer *container) {
  // Stored as QObject *, the type containerOf asks the variant for.
  engine->setProperty(kProperty, QVariant::fromValue(static_cast<QObject *>(container)));
  // an image the engine loads itself follows the rules of every download
  if (container) useDownloadRules(engine, container->read(appConfigProvider));
}

ProviderContainer *containerOf(QQmlEngine *engine) {
  if (!engine) return nullptr;
  return qobject_cast<ProviderContainer *>(engine->property(kProperty).value<QObject *>());
}

ProviderContainer *containerOf(const QObject *qmlObject) { return containerOf(qmlEngine(qmlObject)); }
