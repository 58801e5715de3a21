// The long day: the client (offscreen, the product's own timings) against the demo backend,
// signed in as the administrator, first with a conversation open (its 3 s reloads), then on the
// branches page (its silent reloads). Every 30 s it samples resident memory and open file
// descriptors, and at the end prints each phase's slope after its warm-up.
//
//   kelda_soak [--minutes N] [--warm-up MINUTES] [--sample-s S] [--thread-only]
//
// N is the whole run (default 120), split evenly between the two phases; the warm-up (default 2
// minutes) covers the first arrival alert, which loads the sound libraries. The protected store is
// the desktop keyring, as on a user's machine: run it through tests/support/with-keyring
// (scripts/bench --soak does).
#include "app/client_start.h"
#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/router/router.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlExtensionPlugin>
#include <QTimer>

#include <cstdio>
#include <vector>

#include "app/qml_module.h"
#include "process_figures.h"

namespace {

struct Sample {
  double minute = 0;
  long rssKb = 0;
  int fds = 0;
};

// Least squares over the samples from the warm-up on, in KB a minute.
double slopeKbPerMinute(const std::vector<Sample> &all, double from, long Sample::*field) {
  std::vector<const Sample *> s;
  for (const Sample &x : all)
    if (x.minute > from) s.push_back(&x);
  if (s.size() < 2) return 0;
  double mx = 0, my = 0;
  for (const Sample *x : s) mx += x->minute, my += double(x->*field);
  mx /= double(s.size());
  my /= double(s.size());
  double num = 0, den = 0;
  for (const Sample *x : s) num += (x->minute - mx) * (double(x->*field) - my), den += (x->minute - mx) * (x->minute - mx);
  return den > 0 ? num / den : 0;
}

struct Phase {
  const char *name;
  QString location;
  std::vector<Sample> samples;
};

}  // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  double minutes = 120, warmUp = 2;
  int sampleS = 30;
  bool threadOnly = false;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--minutes") && i + 1 < args.size())
      minutes = args[++i].toDouble();
    else if (args[i] == QLatin1String("--warm-up") && i + 1 < args.size())
      warmUp = args[++i].toDouble();
    else if (args[i] == QLatin1String("--sample-s") && i + 1 < args.size())
      sampleS = std::max(1, args[++i].toInt());
    else if (args[i] == QLatin1String("--thread-only"))
      threadOnly = true;
  }

  QProcess backend;
  backend.setProcessChannelMode(QProcess::SeparateChannels);
  backend.setStandardErrorFile(qEnvironmentVariable("KELDA_SOAK_BACKEND_LOG", QProcess::nullDevice()));
  backend.start(QStringLiteral(KELDA_DEMO_BACKEND), {});
  QByteArray out;
  while (!out.contains('\n') && backend.waitForReadyRead(10000)) out += backend.readAllStandardOutput();
  if (!out.startsWith("PORT=")) {
    std::fprintf(stderr, "soak: the demo backend did not start\n");
    return 1;
  }
  ProviderContainer container;
  auto config = std::make_unique<AppConfig>();
  config->serverBase = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(out.mid(5).trimmed());
  // nobody touches the window: the idle and background locks would end the day early
  config->timing.idleStaff = config->timing.idleStrict = config->timing.backgroundLimit = std::chrono::hours(24);
  container.override(appConfigProvider, std::move(config));
  auto engine = startClient(container);
  if (!engine) return 1;

  std::vector<Phase> phases{{"conversation open (3 s reloads)", QStringLiteral("/chat/u-manager"), {}}};
  if (!threadOnly) phases.push_back({"branches page (silent reloads)", QStringLiteral("/branches"), {}});
  const double phaseMinutes = minutes / double(phases.size());
  size_t current = 0;
  QElapsedTimer phaseClock;
  QTimer sampler;
  auto &auth = container.read(authProvider);

  auto startPhase = [&] {
    container.read(routerProvider).go(phases[current].location);
    phaseClock.start();
    std::printf("phase %zu: %s, %.0f min\n", current + 1, phases[current].name, phaseMinutes);
    std::fflush(stdout);
    sampler.start(sampleS * 1000);
  };
  QObject::connect(&sampler, &QTimer::timeout, &app, [&] {
    Phase &p = phases[current];
    const Sample s{phaseClock.elapsed() / 60000.0, residentKb(), openFds()};
    p.samples.push_back(s);
    std::printf("  %6.1f min  RSS %8.1f MB  fds %3d\n", s.minute, s.rssKb / 1000.0, s.fds);
    std::fflush(stdout);
    if (s.minute + sampleS / 60.0 / 2 < phaseMinutes) return;
    sampler.stop();
    if (++current < phases.size()) {
      startPhase();
      return;
    }
    QCoreApplication::quit();
  });

  // signs in once the sign-in page is up (the session restore found nothing stored)
  bool signedIn = false;
  auto onState = [&] {
    const AuthStatus status = auth.state().status;
    std::printf("session: %s\n", qPrintable(authStatusName(status)));
    if (status == AuthStatus::unauthenticated && !signedIn) {
      signedIn = true;
      // a moment on the sign-in page first, as a user takes: what the page asked for has been answered
      QTimer::singleShot(3000, &app, [&auth] {
        uncaught::runGuarded([](AuthNotifier &a) -> QCoro::Task<> {
          co_await a.login(QStringLiteral("admin@zarvo.demo"), QStringLiteral("Demo@1234"), QStringLiteral("business"));
        }(auth));
      });
    } else if (status == AuthStatus::authenticated && !sampler.isActive() && current == 0 && phases[0].samples.empty()) {
      // the dashboard's own first loads settle before the conversation opens
      QTimer::singleShot(2000, &app, startPhase);
    }
  };
  QObject::connect(&auth, &AuthNotifier::stateChanged, &app, onState);
  onState();
  QTimer::singleShot(std::chrono::seconds(60), &app, [&] {
    if (auth.state().status != AuthStatus::authenticated) {
      std::fprintf(stderr, "soak: not signed in after 60 s\n");
      QCoreApplication::exit(1);
    }
  });

  const int rc = QGuiApplication::exec();
  engine.reset();
  backend.kill();
  backend.waitForFinished();
  if (rc != 0) return rc;

  std::printf("slopes after a %.0f-minute warm-up (least squares over the samples)\n", warmUp);
  for (const Phase &p : phases) {
    if (p.samples.empty()) continue;
    const double rss = slopeKbPerMinute(p.samples, warmUp, &Sample::rssKb);
    const Sample *first = nullptr;
    for (const Sample &s : p.samples)
      if (!first && s.minute > warmUp) first = &s;
    const Sample &last = p.samples.back();
    std::printf("  %-32s RSS %+7.1f KB/min (%+.2f MB/h; %.1f -> %.1f MB)   fds %d -> %d\n", p.name, rss, rss * 60 / 1000.0,
                (first ? first->rssKb : last.rssKb) / 1000.0, last.rssKb / 1000.0, first ? first->fds : last.fds, last.fds);
  }
  return 0;
}
