/*
 * Finds a service function by its C name in one of two ways, chosen at build time: in a fixed
 * table when the services are linked in, otherwise in a library loaded on first request and reused
 * afterwards. Both give a raw address, which the header's template casts to the function type, and
 * both throw Unavailable when the lookup fails.
 */
#include "core/platform/plugin_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#ifdef KELDA_STATIC_SERVICES
#include "core/platform/service_plugins.h"
#elif defined(Q_OS_UNIX)
#include <QFileInfo>

#include <dlfcn.h>
#endif

namespace service_plugin {

#ifdef KELDA_STATIC_SERVICES

namespace {

struct Linked {
  const char *symbol;
  void *address;
};

// A linked service can be reached only if it is listed here, under the exact string its callers
// pass.
const Linked linked[] = {
    {"keldaMakeVoiceRecorder", reinterpret_cast<void *>(&keldaMakeVoiceRecorder)},
    {"keldaMakeVoicePlayer", reinterpret_cast<void *>(&keldaMakeVoicePlayer)},
    {"keldaMakeAlertSound", reinterpret_cast<void *>(&keldaMakeAlertSound)},
    {"keldaHasCamera", reinterpret_cast<void *>(&keldaHasCamera)},
    {"keldaReadCodes", reinterpret_cast<void *>(&keldaReadCodes)},
    {"keldaWatchFrames", reinterpret_cast<void *>(&keldaWatchFrames)},
    {"keldaMakePrinterTransport", reinterpret_cast<void *>(&keldaMakePrinterTransport)},
};

}  // namespace

// the plugins' code is linked into the program
void *function(const char *, const char *symbol) {
  for (const Linked &l : linked)
    if (qstrcmp(l.symbol, symbol) == 0) return l.address;
  throw Unavailable(std::string("this build has no ") + symbol);
}

#else

namespace {

// The folder this library was loaded from: plugins are built and installed beside it.
QString ownFolder() {
#ifdef Q_OS_UNIX
  Dl_info info{};
  // The address of a function in this library makes dladdr report this library's file, which need
  // not lie in the program's folder.
  if (dladdr(reinterpret_cast<void *>(&ownFolder), &info) && info.dli_fname)
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
  return QCoreApplication::applicationDirPath();
}

}  // namespace

void *function(const char *name, const char *symbol) {
  static QMutex mutex;
  static QHash<QByteArray, QLibrary *> loaded;  // kept for the whole run: their code stays in use
  // Held through lookup, load and resolve, so two threads cannot both load the same plugin.
  const QMutexLocker lock(&mutex);
  // A new name gets a null entry here; the reference lets a successful load fill it in place.
  QLibrary *&library = loaded[QByteArray(name)];
  if (!library) {
    auto *candidate = new QLibrary(QDir(ownFolder()).filePath(QStringLiteral("lib") + QLatin1String(name)));
    if (!candidate->load()) {
      const std::string why = candidate->errorString().toStdString();
      delete candidate;
      // Dropping the null entry lets a later call try again. `library` refers to that entry and
      // must not be used after this.
      loaded.remove(QByteArray(name));
      throw Unavailable(std::string("the ") + name + " library could not be loaded: " + why);
    }
    library = candidate;
  }
  if (QFunctionPointer f = library->resolve(symbol)) return reinterpret_cast<void *>(f);
  throw Unavailable(std::string("the ") + name + " library has no " + symbol);
}

#endif

}  // namespace service_plugin
