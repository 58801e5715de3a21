// A day of page changes: the client (offscreen, the product's timings) against the demo backend.
// Each round signs in as each role in turn (platform administrator, organization administrator,
// branch manager, teller, shop), presses every entry of the role's side bar with the mouse, and
// signs out. Each opening is timed from the press to the first frame that shows the page with
// every screen state's answer in (CPU time of the process, and the wall clock); after each round
// it samples resident memory and open file descriptors. At the end it prints the medians and 95th
// percentiles, peak memory, memory at the end against the end of the first round, and every QML
// warning seen.
//
//   kelda_page_day [--openings N] [--settle-ms MS] [--routes REGEX]
//
// N openings in all (default 1000); MS is how long the bench stays on a page after its frame
// (default 300: the page change's fade is over before the next press). REGEX keeps only the
// side-bar entries whose route it matches (to profile some pages), the dashboard always among them. An opening that never
// comes to its frame ends the run, naming the page, where the router is and the states still
// loading; KELDA_PAGE_DAY_SHOT=FILE.png saves the window then.
#include "app/client_start.h"
#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/secure_storage_service.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/router/router.h"
#include "core/screen/screen_state.h"
#include "memory_key_store.h"
#include "probe_report.h"
#include "shell/nav_items.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "app/qml_module.h"
#include "process_figures.h"

namespace {

struct Role {
  AppRole role;
  const char *email;
  const char *door;
};

const Role kRoles[] = {{AppRole::superAdmin, "super@zarvo.demo", "business"},
                       {AppRole::admin, "admin@zarvo.demo", "business"},
                       {AppRole::manager, "manager@zarvo.demo", "business"},
                       {AppRole::agent, "agent@zarvo.demo", "business"},
                       {AppRole::company, "shop@zarvo.demo", "shop"}};

QStringList warnings;
QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  // the engine reports some of its own (a delegate whose page went during its incubation) below warning level
  const bool qml = QByteArrayView(context.category ? context.category : "").startsWith("qml") || text.startsWith(QLatin1String("qrc:/"));
  if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg || qml) warnings << text;
  if (previousHandler) previousHandler(type, context, text);
}

QQuickItem *namedItem(QQuickItem *item, const QString &name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem *child : item->childItems())
    if (QQuickItem *found = namedItem(child, name)) return found;
  return nullptr;
}

// Whether a visible item of the QML type (its class name starts with the file's name) is shown.
bool holdsPage(const QQuickItem *item, const QByteArray &type) {
  if (!item || !item->isVisible()) return false;
  if (QByteArrayView(item->metaObject()->className()).startsWith(type)) return true;
  for (const QQuickItem *child : item->childItems())
    if (holdsPage(child, type)) return true;
  return false;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct Opening {
  QString route;
  double cpuMs = 0, wallMs = 0;
};

class Day {
public:
  Day(ProviderContainer &container, QQuickWindow *window) : m_container(container), m_window(window) {
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
      if (m_armed && pageReady()) {
        m_armed = false;
        m_frameCpuMs = cpuMs();
        m_frameWallMs = double(m_clock.nsecsElapsed()) / 1e6;
      }
    });
  }

  bool signIn(const Role &r) {
    auto &auth = m_container.read(authProvider);
    uncaught::runGuarded([](AuthNotifier &a, QString email, QString door) -> QCoro::Task<> {
      co_await a.login(email, QStringLiteral("Demo@1234"), door);
    }(auth, QString::fromLatin1(r.email), QString::fromLatin1(r.door)));
    if (!QTest::qWaitFor([&] { return auth.state().signedIn() && pageShown(); }, 20000)) return fail("signing in", r.email);
    return QTest::qWaitFor([&] { return !anyLoading(); }, 20000) || fail("the first page's load", r.email);
  }

  bool signOut() {
    auto &auth = m_container.read(authProvider);
    uncaught::runGuarded(auth.logout());
    return QTest::qWaitFor([&] { return auth.state().status == AuthStatus::unauthenticated; }, 20000) || fail("signing out", "");
  }

  // Presses the side bar's entry and waits for the page's frame.
  std::optional<Opening> open(const QString &route, int settleMs) {
    const QString name = QStringLiteral("menuEntry:") + route;
    QQuickItem *entry = visibleEntry(name);
    if (!entry) {
      fail("finding the side bar entry", route.toUtf8());
      return std::nullopt;
    }
    const QPoint at = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
    m_target = route;
    m_clock.start();
    const double cpuStart = cpuMs();
    m_armed = true;
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, at);
    const bool framed = QTest::qWaitFor(
        [&] {
          // a page whose answers changed nothing on screen draws no new frame by itself
          if (m_armed && pageReady()) m_window->update();
          return !m_armed;
        },
        20000);
    if (!framed) {
      m_armed = false;
      fail("opening", route.toUtf8() + " at " + m_container.read(routerProvider).location().toUtf8() + (pageShown() ? ", shown" : "") +
                          ", loading: " + loadingNames());
      if (qEnvironmentVariableIsSet("KELDA_PAGE_DAY_SHOT")) m_window->grabWindow().save(qEnvironmentVariable("KELDA_PAGE_DAY_SHOT"));
      return std::nullopt;
    }
    for (ScreenState *s : m_window->findChildren<ScreenState *>())
      if (s->hasError()) m_errors[route] << QString::fromLatin1(s->metaObject()->className()) + QStringLiteral(": ") + s->error();
    Opening o{route, m_frameCpuMs - cpuStart, m_frameWallMs};
    QTest::qWait(settleMs);
    return o;
  }

  const std::map<QString, QStringList> &errors() const { return m_errors; }

private:
  bool fail(const char *what, const QByteArray &which) const {
    std::fprintf(stderr, "page day: %s did not end (%s)\n", what, which.constData());
    return false;
  }

  QByteArray loadingNames() const {
    QByteArray names;
    for (ScreenState *s : m_window->findChildren<ScreenState *>())
      if (s->loading()) names += QByteArray(s->metaObject()->className()) + ' ';
    return names;
  }

  bool anyLoading() const {
    const QList<ScreenState *> states = m_window->findChildren<ScreenState *>();
    return std::any_of(states.begin(), states.end(), [](ScreenState *s) { return s->loading(); });
  }

  // The router's top page is on screen (its QML type is in the tree).
  bool pageShown() const {
    const auto &stack = m_container.read(routerProvider).stack();
    if (stack.isEmpty()) return false;
    const QByteArray type = QFileInfo(stack.last().component.path()).baseName().toUtf8();
    return holdsPage(m_window->contentItem(), type);
  }

  bool pageReady() const { return m_container.read(routerProvider).location() == m_target && pageShown() && !anyLoading(); }

  // The entry, scrolled into the side bar's view when the list has not laid it out there.
  QQuickItem *visibleEntry(const QString &name) {
    QQuickItem *menu = namedItem(m_window->contentItem(), QStringLiteral("sidebarMenu"));
    if (!menu) return nullptr;
    const auto inView = [menu](QQuickItem *e) {
      if (!e || !e->isVisible()) return false;
      const QRectF r = e->mapRectToItem(menu, QRectF(0, 0, e->width(), e->height()));
      return r.top() >= 0 && r.bottom() <= menu->height();
    };
    QQuickItem *entry = namedItem(menu, name);
    if (inView(entry)) return entry;
    const QVariantList rows = menu->property("rows").toList();
    for (int i = 0; i < rows.size(); ++i)
      if (QStringLiteral("menuEntry:") + rows[i].toMap().value(QStringLiteral("route")).toString() == name)
        QMetaObject::invokeMethod(menu, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 4 /* ListView.Contain */));
    (void)QTest::qWaitFor([&] { return inView(namedItem(menu, name)); }, 5000);
    entry = namedItem(menu, name);
    return inView(entry) ? entry : nullptr;
  }

  ProviderContainer &m_container;
  QQuickWindow *m_window;
  QString m_target;
  QElapsedTimer m_clock;
  bool m_armed = false;
  double m_frameCpuMs = 0, m_frameWallMs = 0;
  std::map<QString, QStringList> m_errors;
};

}  // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  int total = 1000, settleMs = 300;
  QRegularExpression routes;
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--routes")) routes.setPattern(args[i + 1]);
    if (args[i] == QLatin1String("--openings")) total = std::max(1, args[i + 1].toInt());
    if (args[i] == QLatin1String("--settle-ms")) settleMs = std::max(0, args[i + 1].toInt());
  }

  QProcess backend;
  backend.setStandardErrorFile(QProcess::nullDevice());
  backend.start(QStringLiteral(KELDA_DEMO_BACKEND), {});
  QByteArray out;
  while (!out.contains('\n') && backend.waitForReadyRead(10000)) out += backend.readAllStandardOutput();
  if (!out.startsWith("PORT=")) {
    std::fprintf(stderr, "page day: the demo backend did not start\n");
    return 1;
  }
  previousHandler = qInstallMessageHandler(collectWarnings);

  ProviderContainer container;
  // the protected store in memory: the figure is the pages, not the desktop keyring
  container.override(secureStorageProvider, std::make_unique<SecureStorageService>(std::make_unique<MemoryKeyStore>()));
  auto config = std::make_unique<AppConfig>();
  config->serverBase = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(out.mid(5).trimmed());
  config->timing.splashDelay = std::chrono::milliseconds(0);
  // nobody moves the mouse between presses as a person would: the idle locks would end the day
  config->timing.idleStaff = config->timing.idleStrict = config->timing.backgroundLimit = std::chrono::hours(24);
  container.override(appConfigProvider, std::move(config));
  auto engine = startClient(container);
  auto *window = engine ? qobject_cast<QQuickWindow *>(engine->rootObjects().value(0)) : nullptr;
  if (!window) return 1;
  auto &auth = container.read(authProvider);
  if (!QTest::qWaitFor([&] { return auth.state().status == AuthStatus::unauthenticated; }, 20000)) return 1;
  // the administrator finished the first-run guide long ago: the dashboard is not sent on to it
  bool guideSeen = false;
  uncaught::runGuarded([](SecureStorageService &storage, bool *done) -> QCoro::Task<> {
    co_await storage.writeGuideSeen(QStringLiteral("u-admin"));
    *done = true;
  }(container.read(secureStorageProvider), &guideSeen));
  if (!QTest::qWaitFor([&] { return guideSeen; }, 10000)) return 1;

  Day day(container, window);
  std::vector<Opening> openings;
  struct RoundMark {
    int openings;
    long rssKb;
    int fds;
  };
  std::vector<RoundMark> rounds;
  const long startRss = residentKb();
  const int startFds = openFds();
  std::printf("signed out: RSS %.1f MB, fds %d\n", startRss / 1000.0, startFds);
  int rc = 0;
  while (int(openings.size()) < total && rc == 0) {
    for (const Role &r : kRoles) {
      if (int(openings.size()) >= total) break;
      if (!day.signIn(r)) {
        rc = 1;
        break;
      }
      // the shell fades in after a sign-in as a page does after a press: the first press waits it out as the others do,
      // or the first page of the role is timed with the sign-in's frames
      QTest::qWait(settleMs);
      // the dashboard is where a sign-in lands: it is pressed last, after the others
      QList<NavItem> menu = roleNavItems(r.role);
      if (!routes.pattern().isEmpty())
        menu.removeIf([&](const NavItem &i) { return i.route != QLatin1String("/dashboard") && !routes.match(i.route).hasMatch(); });
      std::rotate(menu.begin(), menu.begin() + 1, menu.end());
      for (const NavItem &item : menu) {
        if (int(openings.size()) >= total) break;
        const auto o = day.open(item.route, settleMs);
        if (!o) {
          rc = 1;
          break;
        }
        openings.push_back(*o);
      }
      if (rc != 0 || !day.signOut()) {
        rc = 1;
        break;
      }
    }
    rounds.push_back({int(openings.size()), residentKb(), openFds()});
    std::printf("round %zu: %4d openings  RSS %7.1f MB  fds %3d\n", rounds.size(), rounds.back().openings, rounds.back().rssKb / 1000.0,
                rounds.back().fds);
    std::fflush(stdout);
  }

  engine.reset();
  backend.kill();
  backend.waitForFinished();
  if (qInstallMessageHandler(previousHandler) != collectWarnings) std::printf("  (the message handler was replaced during the run)\n");
  if (openings.empty()) return 1;

  std::vector<double> cpu, wall;
  std::map<QString, std::vector<double>> byRoute;
  for (const Opening &o : openings) {
    cpu.push_back(o.cpuMs);
    wall.push_back(o.wallMs);
    byRoute[o.route].push_back(o.cpuMs);
  }
  std::printf("%zu openings in %zu rounds (settle %d ms)\n", openings.size(), rounds.size(), settleMs);
  std::printf("  press to the page's frame, CPU time:  median %6.1f ms   95th percentile %6.1f ms   max %6.1f ms\n", percentile(cpu, 0.5),
              percentile(cpu, 0.95), percentile(cpu, 1));
  std::printf("  press to the page's frame, wall clock: median %6.1f ms   95th percentile %6.1f ms\n", percentile(wall, 0.5),
              percentile(wall, 0.95));
  std::printf("  peak RSS %.1f MB; RSS signed out at start %.1f MB\n", peakRssKb() / 1000.0, startRss / 1000.0);
  const RoundMark &first = rounds.front(), &last = rounds.back();
  std::printf("  after round 1 %.1f MB, at the end %.1f MB: %+.1f MB over %d openings (%+.1f KB an opening)\n", first.rssKb / 1000.0,
              last.rssKb / 1000.0, (last.rssKb - first.rssKb) / 1000.0, last.openings - first.openings,
              last.openings > first.openings ? double(last.rssKb - first.rssKb) / (last.openings - first.openings) : 0.0);
  std::printf("  open descriptors: %d at start, %d after round 1, %d at the end\n", startFds, first.fds, last.fds);
  std::vector<std::pair<double, QString>> slowest;
  for (const auto &[route, v] : byRoute) slowest.emplace_back(percentile(v, 0.5), route);
  std::sort(slowest.rbegin(), slowest.rend());
  std::printf("  slowest pages (median CPU):");
  for (size_t i = 0; i < std::min<size_t>(6, slowest.size()); ++i)
    std::printf("%s %s %.1f ms", i ? "," : "", qPrintable(slowest[i].second), slowest[i].first);
  std::printf("\n");
  for (const auto &[route, texts] : day.errors())
    std::printf("  %s showed an error %lld times: %s\n", qPrintable(route), qlonglong(texts.size()), qPrintable(texts.first()));
  std::printf("  warnings printed: %lld\n", qlonglong(warnings.size()));
  QStringList seen;
  for (const QString &w : warnings)
    if (!seen.contains(w) && seen.size() < 20) seen << w;
  for (const QString &w : seen) std::printf("    %s\n", qPrintable(w));
  return rc;
}
