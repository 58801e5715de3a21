/*
 * Starts the client, runs the Qt event loop and returns its exit code, or 1 when the start yields
 * no engine or throws.
 */
#include "app/client_start.h"
#include "core/api/uncaught_error.h"
#include "core/di/provider_container.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>

#include <memory>

#include "app/qml_module.h"

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  // Declared before the engine, so it is destroyed after it.
  ProviderContainer container;
  std::unique_ptr<QQmlApplicationEngine> engine;
  try {
    engine = startClient(container);
    if (!engine) return 1;
  } catch (...) {
    uncaught::report(uncaught::describe(std::current_exception()), uncaught::stackTrace());
    return 1;
  }
  const int code = QGuiApplication::exec();
  finishClient(container);
  return code;
}
