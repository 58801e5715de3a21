// Opens every route of the route table for every demo session in the real window, against the
// demo backend, and fails on any QML warning or uncaught error. New pages join through the table.
// KELDA_VIEW_SHOTS=DIR also saves each page as DIR/<session><location>.png; KELDA_VIEW_THEME=dark
// (or light) stores that theme mode first.
//! ctest-timeout: 600

#include "core/auth/auth_notifier.h"
#include "core/di/qml_container.h"
#include "core/router/route_table.h"
#include "core/router/router.h"
#include "core/screen/screen_state.h"
#include "demo_backend_process.h"
#include "test_container.h"

#include <QDir>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

#include "app/qml_module.h"
#include "stored_session.h"

namespace {
using namespace std::chrono_literals;

// Messages can be logged from more than one thread, so the problem list is read and written only
// while this is held.
QMutex logMutex;
QStringList problems;
// Kept so that captureMessages can pass each message on and cleanupTestCase can put the handler
// back.
QtMessageHandler previousHandler = nullptr;

void captureMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  // An uncaught async error is known by its prefix and counts at whatever severity it is logged.
  const bool problem =
      type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg || message.startsWith(QLatin1String("Uncaught async error: "));
  if (problem && !message.contains(QLatin1String("XDG_RUNTIME_DIR"))) {
    QMutexLocker lock(&logMutex);
    // Only the first line is kept, so one problem takes one line of the final failure list.
    problems << message.section(QLatin1Char('\n'), 0, 0);
  }
  // The lock's scope has ended here, so the older handler never runs while the list is locked.
  // Ignored messages are passed on too.
  if (previousHandler) previousHandler(type, context, message);
}

// Hands over the list and leaves it empty, so each call returns only what was logged since the one
// before. everyRoute relies on this to pin a warning to the route that caused it.
QStringList takeProblems() {
  QMutexLocker lock(&logMutex);
  return std::exchange(problems, {});
}

// A value for each path parameter that names a record of the demo data.
QString sampleLocation(const QString &pattern) {
  static const QMap<QString, QString> samples = {{"/transactions/:id", "/transactions/tx-0001"},
                                                 {"/customers/:id", "/customers/c-0001"},
                                                 {"/chat/:userId", "/chat/u-manager"},
                                                 {"/merchants/:id", "/merchants/sh-01"}};
  if (samples.contains(pattern)) return samples.value(pattern);
  // Any other pattern gets "x1" for each parameter: "/a/:b/c" becomes "/a/x1/c". The empty first
  // part of the split keeps the leading slash.
  QStringList parts = pattern.split(QLatin1Char('/'));
  for (QString &p : parts)
    if (p.startsWith(QLatin1Char(':'))) p = QStringLiteral("x1");
  return parts.join(QLatin1Char('/'));
}

// Walks the object tree and the visual tree together, because an item's visual children need not
// be its object children. The parent check stops a child that is both from being visited twice
// from the same item. A state may still be listed twice, which does no harm to settle, as it only
// asks whether one is loading.
void collect(QObject *o, QList<ScreenState *> &out) {
  if (auto *s = qobject_cast<ScreenState *>(o)) out << s;
  for (QObject *c : o->children()) collect(c, out);
  if (auto *item = qobject_cast<QQuickItem *>(o))
    for (QQuickItem *c : item->childItems())
      if (c->parent() != o) collect(c, out);
}

// Every item of the scene; pages made at run time hang only on their visual parent.
void collectItems(QQuickItem *item, QList<QQuickItem *> &out) {
  out << item;
  for (QQuickItem *c : item->childItems()) collectItems(c, out);
}
// A snapshot of plain pointers: take a new one after the event loop has run, since pages may have
// been deleted meanwhile.
QList<QQuickItem *> itemsOf(QQuickWindow *w) {
  QList<QQuickItem *> out;
  collectItems(w->contentItem(), out);
  return out;
}

}  // namespace

class TestViews : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoBackendProcess> backend;
  QString serverBase;

  // Members are destroyed from the last to the first, so the window goes before its engine and the
  // engine before the container its QML uses. Keep this order.
  struct Session {
    std::unique_ptr<TestContainer> t;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    // Borrowed from the container, so it is valid only as long as the session.
    Router *router = nullptr;
  };

  // Builds the client for one user. The stored session, lock flag and theme go into the store
  // before the QML is created, so that start-up finds them there.
  std::unique_ptr<Session> open(const QString &userId, bool locked) {
    auto s = std::make_unique<Session>();
    Timing timing;
    timing.splashDelay = 30ms;
    s->t = std::make_unique<TestContainer>(serverBase, timing);
    // The same form as the backend's tokenFor: "u-agent" gives "demo-token-u-agent".
    if (!userId.isEmpty()) storeSession(*s->t, "demo-token-" + userId);
    if (locked) s->t->store->values.insert("kelda_biometric_enabled", "1");
    if (qEnvironmentVariableIsSet("KELDA_VIEW_THEME"))
      s->t->store->values.insert("kelda_theme_mode", qEnvironmentVariable("KELDA_VIEW_THEME"));
    s->engine = std::make_unique<QQmlEngine>();
    s->engine->addImportPath(QStringLiteral("qrc:/"));
    // Has to come before create(), so that the container is there while the QML objects are being
    // built.
    attachContainer(s->engine.get(), &s->t->container);
    QQmlComponent c(s->engine.get(), QUrl(QStringLiteral("qrc:/Kelda/App/KeldaApp.qml")));
    // Null when the QML fails to load or its root is not a window; everyRoute checks for that
    // before going on.
    s->window.reset(qobject_cast<QQuickWindow *>(c.create()));
    if (!s->window) qWarning().noquote() << c.errorString();
    s->router = &s->t->container.read(routerProvider);
    return s;
  }

  // Speeds the page transitions up; a test of the views, not of the animation.
  void quickTransitions(QQuickWindow *w) {
    // Finds the stacks by object name. settle repeats this on every poll, because a stack may be
    // created only after a page has opened.
    for (QQuickItem *stack : itemsOf(w)) {
      if (stack->objectName() != QLatin1String("routerView") && stack->objectName() != QLatin1String("shellPages")) continue;
      stack->setProperty("enterMs", 1);
      stack->setProperty("leaveMs", 1);
    }
  }

  // Waits until the page on top is in place and no screen state on it is loading.
  bool settle(QQuickWindow *w) {
    QElapsedTimer clock;
    clock.start();
    // Polls for at most 8 seconds. Each round lets the event loop run first, then looks at the
    // states and frames afresh.
    while (clock.elapsed() < 8000) {
      quickTransitions(w);
      QTest::qWait(20);
      QList<ScreenState *> states;
      collect(w->contentItem(), states);
      bool busy = false;
      for (ScreenState *s : states) busy |= s->loading();
      for (QQuickItem *stack : itemsOf(w)) {
        if (stack->objectName() != QLatin1String("routerView") && stack->objectName() != QLatin1String("shellPages")) continue;
        auto *top = stack->property("topFrame").value<QQuickItem *>();
        // The top frame counts as in place once its "shown" value has reached 1.
        if (top && top->property("shown").toReal() < 1) busy = true;
        // a page on its way out is still drawn
        for (QQuickItem *frame : stack->childItems()) busy |= frame->property("leaving").toBool();
      }
      if (!busy) {
        QTest::qWait(30);  // replies that arrived with the last poll settle their bindings
        return true;
      }
    }
    // Time ran out. The route loop notes this as a failure and goes on to the next route.
    return false;
  }

private Q_SLOTS:
  void initTestCase() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Installed before any window opens, so warnings from loading the QML are caught as well.
    previousHandler = qInstallMessageHandler(captureMessages);
    backend = std::make_unique<DemoBackendProcess>();
    const int port = backend->start();
    QVERIFY2(port > 0, qPrintable(backend->error()));
    serverBase = QStringLiteral("http://127.0.0.1:%1").arg(port);
  }

  void cleanupTestCase() {
    qInstallMessageHandler(previousHandler);
    backend.reset();
  }

  // firstPage is where the client must land by itself after start-up. The row name also begins the
  // screenshot file names.
  void everyRoute_data() {
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("firstPage");
    QTest::newRow("signed out") << QString() << false << "/login";
    QTest::newRow("locked") << "u-agent" << true << "/biometric-lock";
    QTest::newRow("superAdmin") << "u-super" << false << "/dashboard";
    // a new administrator's dashboard hands over to the first-run guide
    QTest::newRow("admin") << "u-admin" << false << "/getting-started";
    QTest::newRow("manager") << "u-manager" << false << "/dashboard";
    QTest::newRow("agent") << "u-agent" << false << "/dashboard";
    QTest::newRow("company") << "u-shop" << false << "/dashboard";
    QTest::newRow("held for a new password") << "u-newpass" << false << "/change-password";
    QTest::newRow("held for a PIN") << "u-newpin" << false << "/set-pin";
  }

  void everyRoute() {
    QFETCH(QString, userId);
    QFETCH(bool, locked);
    QFETCH(QString, firstPage);
    // Drops what was logged before this row, so it is not blamed on this session.
    takeProblems();
    std::unique_ptr<Session> s = open(userId, locked);
    QVERIFY(s->window);
    QVERIFY(QTest::qWaitForWindowExposed(s->window.get()));
    AuthNotifier &auth = s->t->container.read(authProvider);
    QTRY_VERIFY_WITH_TIMEOUT(auth.state().status != AuthStatus::unknown, 10000);
    QVERIFY(settle(s->window.get()));
    // Has to be compared before the loop below starts to move the router.
    QCOMPARE(s->router->location(), firstPage);

    const QString shots = qEnvironmentVariable("KELDA_VIEW_SHOTS");
    const QString session = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    if (!shots.isEmpty()) QDir().mkpath(shots);
    // Problems from start-up carry no location in front, unlike those added in the loop.
    QStringList failures = takeProblems();
    // Failures are gathered rather than asserted one by one, so a single run reports every broken
    // route of the session.
    for (const RouteDef &route : routeTable()) {
      const QString location = sampleLocation(route.pattern);
      s->router->go(location);
      if (!settle(s->window.get())) failures << location + QStringLiteral(": still loading");
      for (const QString &p : takeProblems()) failures << location + QStringLiteral(": ") + p;
      // a page that failed to build shows the error view and says why
      for (QQuickItem *item : itemsOf(s->window.get())) {
        // An item without this property gives an empty string and is passed over.
        const QString why = item->property("failure").toString();
        if (!why.isEmpty()) failures << location + QStringLiteral(": ") + why.section(QLatin1Char('\n'), 0, 1);
      }
      if (!shots.isEmpty()) {
        // Named after the location the router ended on, which may differ from the one asked for.
        // For the agent, "/customers/c-0001" gives "agent_customers_c-0001.png"; routes that end
        // on the same location overwrite one another's picture.
        const QString name = session + QString(s->router->location()).replace(QLatin1Char('/'), QLatin1Char('_'));
        s->window->grabWindow().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
      }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(TestViews)
#include "tst_views.moc"
