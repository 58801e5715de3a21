// Start-up probe. Without arguments it starts the demo backend on loopback, then runs, each in
// its own process and several times over, the client's root window (offscreen, no session
// stored, so it lands on the sign-in page) and a bare Material window; it prints the medians and
// the two ratios (time to the sign-in page's first frame, peak resident memory).
//
//   kelda_startup_probe [--rounds N] [--splash-ms MS]
//   kelda_startup_probe --client URL SPLASH_MS [SHOT.png]   one client run (used by the above)
//   kelda_startup_probe --page URL SPLASH_MS                the floor: the sign-in page alone in a
//                                                          window of its own (no router, splash,
//                                                          gate or snack bar host)
// KELDA_PROBE_KEYCHAIN=1 uses the desktop keyring in place of the in-memory store (run the probe
// through tests/support/with-keyring).
//
// The product's splash lasts its fixed time before the sign-in page; the probe sets it to
// --splash-ms (0 unless given) so the figure is the work, not the deliberate wait.
#include "app/client_start.h"
#include "core/auth/secure_storage_service.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/di/qml_container.h"
#include "memory_key_store.h"
#include "probe_report.h"

#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/qml_module.h"

namespace {

// Whether a visible item of the QML type is in the tree.
bool holdsPage(const QQuickItem *item, const char *type) {
  if (!item || !item->isVisible()) return false;
  if (QByteArrayView(item->metaObject()->className()).startsWith(type)) return true;
  for (const QQuickItem *child : item->childItems())
    if (holdsPage(child, type)) return true;
  return false;
}

int clientRun(int argc, char *argv[]) {
  StartMarks marks;
  marks.mainNs = monotonicNs();
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  ProviderContainer container;
  // the protected store in memory (nothing stored, no desktop keyring to wait on), unless
  // KELDA_PROBE_KEYCHAIN asks for the real one (run it inside a session with a keyring)
  if (!qEnvironmentVariableIsSet("KELDA_PROBE_KEYCHAIN"))
    container.override(secureStorageProvider, std::make_unique<SecureStorageService>(std::make_unique<MemoryKeyStore>()));
  auto config = std::make_unique<AppConfig>();
  config->serverBase = args.value(2);
  config->timing.splashDelay = std::chrono::milliseconds(args.value(3).toInt());
  container.override(appConfigProvider, std::move(config));
  const QString shot = args.value(4);

  std::unique_ptr<QQmlApplicationEngine> engine;
  if (args.value(1) == QLatin1String("--page")) {
    // the same settings and style as the client, then only the page, over the same container
    QGuiApplication::setApplicationName(QStringLiteral("Kelda"));
    QGuiApplication::setOrganizationName(QStringLiteral("Zarvo"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    engine = std::make_unique<QQmlApplicationEngine>();
    attachContainer(engine.get(), &container);
    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->loadData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 1280; height: 800; visible: true;"
                     " Loader { anchors.fill: parent; source: \"qrc:/Kelda/Auth/LoginChoiceScreen.qml\" } }");
    if (engine->rootObjects().isEmpty()) return 1;
  } else {
    engine = startClient(container);
    if (!engine) return 1;
  }
  auto *window = qobject_cast<QQuickWindow *>(engine->rootObjects().value(0));
  if (!window) return 1;
  marks.loadedNs = monotonicNs();
  bool reported = false;
  // the frame that holds the sign-in page (it then fades in over the page change's time)
  QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
    const long long now = monotonicNs();
    if (!marks.firstFrameNs) marks.firstFrameNs = now;
    if (reported || !holdsPage(window->contentItem(), "LoginChoiceScreen")) return;
    reported = true;
    marks.pageFrameNs = now;
    reportFrame("client", marks);
    if (shot.isEmpty()) {
      QCoreApplication::quit();
      return;
    }
    QTimer::singleShot(600, &app, [&] {
      window->grabWindow().save(shot);
      QCoreApplication::quit();
    });
  });
  return QGuiApplication::exec();
}

// Milliseconds from the parent's start of the child.
struct Figures {
  double mainMs = 0, loadedMs = 0, firstMs = 0, pageMs = 0, cpuMs = 0;
  long rssKb = 0;
};

// One child run: the clock before the start, the child's clock at its frame.
std::optional<Figures> runChild(const QString &program, const QStringList &args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  const long long started = monotonicNs();
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    std::fprintf(stderr, "probe: %s failed\n", qPrintable(program));
    return std::nullopt;
  }
  static const QRegularExpression re(QStringLiteral("main_ns=(\\d+) loaded_ns=(\\d+) first_frame_ns=(\\d+) "
                                                    "page_frame_ns=(\\d+) peak_rss_kb=(\\d+) cpu_ms=([\\d.]+)"));
  const auto m = re.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
  if (!m.hasMatch()) return std::nullopt;
  auto ms = [&](int i) { return (m.captured(i).toLongLong() - started) / 1e6; };
  return Figures{ms(1), ms(2), ms(3), ms(4), m.captured(6).toDouble(), m.captured(5).toLong()};
}

template <class T> T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int drive(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  int rounds = 7;
  QString splash = QStringLiteral("0");
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--rounds")) rounds = std::max(1, args[i + 1].toInt());
    if (args[i] == QLatin1String("--splash-ms")) splash = args[i + 1];
  }
  QProcess backend;
  backend.start(QStringLiteral(KELDA_DEMO_BACKEND), {});
  QByteArray out;
  while (!out.contains('\n') && backend.waitForReadyRead(10000)) out += backend.readAllStandardOutput();
  if (!out.startsWith("PORT=")) {
    std::fprintf(stderr, "probe: the demo backend did not start\n");
    return 1;
  }
  const QString server = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(out.mid(5).trimmed());

  std::vector<Figures> client, page, bare;
  for (int i = 0; i < rounds; ++i) {
    const auto c = runChild(app.applicationFilePath(), {QStringLiteral("--client"), server, splash});
    const auto f = runChild(app.applicationFilePath(), {QStringLiteral("--page"), server, splash});
    const auto b = runChild(QStringLiteral(KELDA_BARE_WINDOW), {});
    if (!c || !f || !b) return 1;
    client.push_back(*c);
    page.push_back(*f);
    bare.push_back(*b);
  }
  backend.kill();
  backend.waitForFinished();

  auto med = [](const std::vector<Figures> &runs, auto field) {
    std::vector<double> v;
    for (const Figures &f : runs) v.push_back(double(f.*field));
    return median(v);
  };
  auto line = [&](const char *name, const std::vector<Figures> &runs) {
    std::printf("  %-7s main %6.1f  loaded %6.1f  first frame %6.1f  page frame %6.1f ms   CPU %6.1f ms   peak RSS %6.1f MiB\n", name,
                med(runs, &Figures::mainMs), med(runs, &Figures::loadedMs), med(runs, &Figures::firstMs), med(runs, &Figures::pageMs),
                med(runs, &Figures::cpuMs), med(runs, &Figures::rssKb) / 1024.0);
  };
  std::printf("start-up, medians of %d runs each (splash %s ms); ms from the start of the process\n", rounds, qPrintable(splash));
  line("client", client);
  line("floor", page);
  line("bare", bare);
  auto ratios = [&](const char *name, const std::vector<Figures> &over) {
    std::printf("  client / %-6s time to the sign-in page %.2f (CPU time %.2f), peak resident memory %.2f\n", name,
                med(client, &Figures::pageMs) / med(over, &Figures::pageMs), med(client, &Figures::cpuMs) / med(over, &Figures::cpuMs),
                med(client, &Figures::rssKb) / med(over, &Figures::rssKb));
  };
  ratios("bare", bare);
  ratios("floor", page);
  std::printf("  floor  / bare   time to the sign-in page %.2f (CPU time %.2f), peak resident memory %.2f\n",
              med(page, &Figures::pageMs) / med(bare, &Figures::pageMs), med(page, &Figures::cpuMs) / med(bare, &Figures::cpuMs),
              med(page, &Figures::rssKb) / med(bare, &Figures::rssKb));
  return 0;
}

}  // namespace

int main(int argc, char *argv[]) {
  if (argc >= 4 && (QByteArrayView(argv[1]) == "--client" || QByteArrayView(argv[1]) == "--page")) return clientRun(argc, argv);
  return drive(argc, argv);
}
