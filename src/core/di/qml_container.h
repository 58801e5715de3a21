#pragma once

class ProviderContainer;
class QQmlEngine;
class QObject;

// Views reach the run's one container through their engine.
void attachContainer(QQmlEngine *engine, ProviderContainer *container);
ProviderContainer *containerOf(QQmlEngine *engine);
// The container of the engine that created the object; nullptr outside QML.
ProviderContainer *containerOf(const QObject *qmlObject);
