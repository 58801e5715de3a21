// Stores a demo session in the keyring before the client starts, so `scripts/run --demo` can open
// on a restored session: kelda-demo-session [--user ID] [--theme system|light|dark]
// The demo backend's token for a user is "demo-token-" followed by the user's id.
#include "core/api/uncaught_error.h"
#include "core/auth/keychain_store.h"
#include "core/auth/secure_storage_service.h"
#include "core/auth/session_activity.h"

#include <qcoro/qcorotask.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

namespace {
QCoro::Task<> store(SecureStorageService *storage, QString user, QString theme, int *rc) {
  try {
    if (!user.isEmpty()) {
      co_await storage->writeToken(QStringLiteral("demo-token-") + user);
      co_await SessionActivity::writeStored(*storage, QDateTime::currentDateTimeUtc());  // a session left just now
    }
    if (!theme.isEmpty()) co_await storage->writeThemeMode(theme);
    *rc = 0;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "kelda-demo-session: %s\n", e.what());
  }
  QCoreApplication::quit();
}
}  // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addOption({QStringLiteral("user"), QStringLiteral("demo user id, e.g. u-admin"), QStringLiteral("id")});
  parser.addOption({QStringLiteral("theme"), QStringLiteral("stored theme mode"), QStringLiteral("mode")});
  parser.process(app);
  SecureStorageService storage(std::make_unique<KeychainStore>());
  int rc = 1;
  QTimer::singleShot(0, &app, [&] {
    uncaught::runGuarded(store(&storage, parser.value(QStringLiteral("user")), parser.value(QStringLiteral("theme")), &rc));
  });
  app.exec();
  return rc;
}
