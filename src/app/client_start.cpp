#include "app/client_start.h"

#include "app/session_wiring.h"
#include "core/api/uncaught_error.h"
#include "core/auth/session_activity.h"
#include "core/di/provider_container.h"
#include "core/di/qml_container.h"
#include "core/notifications/push_service.h"
#include "core/platform/bounded_image.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QQuickStyle>
#include <QTimer>

std::unique_ptr<QQmlApplicationEngine> startClient(ProviderContainer &container) {
  QGuiApplication::setApplicationName(QStringLiteral("Kelda"));
  QGuiApplication::setOrganizationName(QStringLiteral("Zarvo"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Zarvo"));
  // one locale whatever the system language, so the toolkit's own texts are English
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QQuickStyle::setStyle(QStringLiteral("Material"));
  limitImageAllocation();  // one limit for the whole process, before any picture is read
  // A desktop window has no orientation to ask for.

  uncaught::runGuarded(container.read(pushServiceProvider).initialize());
  wireSessionFollowers(container);

  auto engine = std::make_unique<QQmlApplicationEngine>();
  engine->setUiLanguage(QStringLiteral("en_US"));
  attachContainer(engine.get(), &container);
  // each module of the client is found at qrc:/Kelda/<Module>/
  engine->addImportPath(QStringLiteral("qrc:/"));
  engine->load(QUrl(QStringLiteral("qrc:/Kelda/App/KeldaApp.qml")));
  if (engine->rootObjects().isEmpty()) return nullptr;
  return engine;
}

namespace {
QCoro::Task<> flushThenQuit(SessionActivity &activity, QPointer<QEventLoop> loop) {
  co_await activity.flush();
  if (loop) loop->quit();
}
}  // namespace

void finishClient(ProviderContainer &container, std::chrono::milliseconds bound) {
  if (!container.exists(sessionActivityProvider)) return;
  // the main loop has ended, so this loop nests in none; a store that does not answer is left
  QEventLoop loop;
  QTimer::singleShot(bound, &loop, &QEventLoop::quit);
  QCoro::Task<> flush = flushThenQuit(container.read(sessionActivityProvider), &loop);
  if (!flush.isReady()) loop.exec();
}
