// The page area over the router: the splash in place of the whole shell while the session is
// unknown, one page kept per location while covered, pages replaced by a go.
#include "core/auth/auth_notifier.h"
#include "core/di/qml_container.h"
#include "core/notifications/push_service.h"
#include "core/router/router.h"
#include "fake_backend.h"
#include "page_stack.h"
#include "test_container.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "app/qml_module.h"
#include "stored_session.h"

namespace {
using namespace std::chrono_literals;

// Depth first, each item ahead of its children. It follows childItems, the visual tree, so plain
// QObjects are not in the list.
void items(QQuickItem *item, QList<QQuickItem *> &out) {
  out << item;
  for (QQuickItem *c : item->childItems()) items(c, out);
}
// The first item of that name in tree order, or null. The tree is walked afresh on each call, so a
// retried check sees items created since.
QQuickItem *named(QQuickWindow *w, const QString &name) {
  QList<QQuickItem *> all;
  items(w->contentItem(), all);
  for (QQuickItem *i : all)
    if (i->objectName() == name) return i;
  return nullptr;
}
// For objects that draw nothing, which the visual tree leaves out: it looks among the direct
// QObject children of each item. One nested deeper inside another plain object is not found.
QObject *object(QQuickWindow *w, const QString &name) {
  QList<QQuickItem *> all;
  items(w->contentItem(), all);
  for (QQuickItem *i : all)
    for (QObject *c : i->children())
      if (c->objectName() == name) return c;
  return nullptr;
}
bool hasObject(QQuickWindow *w, const QString &name) { return object(w, name) != nullptr; }
}  // namespace

// One window and one container serve all the tests, which run in the order they are declared and
// build on each other. The first has to meet the session while it is still unknown, the second
// needs the shell the first waited for, and the last signs out.
class TestRouterView : public QObject {
  Q_OBJECT

  FakeBackend backend;
  std::unique_ptr<TestContainer> t;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  // Gathered over the whole run and not emptied between tests, so a QML warning fails the test it
  // came in and those after it.
  QList<QQmlError> warnings;

private Q_SLOTS:
  void initTestCase() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    Timing timing;
    // Long enough for the first test to find the splash still standing. With the unread poll an
    // hour away, the count of 4 can only come from the first request.
    timing.splashDelay = 300ms;
    timing.unreadPoll = 1h;
    t = std::make_unique<TestContainer>(backend.serverBase(), timing);
    // The session and the server's answers are in place before the window exists, since building
    // it may already start the restore.
    storeSession(*t, "tok");
    backend.onData("GET", "/auth/me", {{"id", "u1"}, {"name", "Ann"}, {"email", "a@x"}, {"role", "AGENT"}});
    backend.onData("GET", "/messages/unread-count", {{"count", 4}});
    backend.onData("GET", "/transactions", {{"transactions", Json::array()}, {"pages", 1}});
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(engine.get(), &t->container);
    // Connected ahead of the component, so warnings given while the window is being built are
    // caught as well.
    connect(engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &w) { warnings << w; });
    QQmlComponent c(engine.get(), QUrl(QStringLiteral("qrc:/Kelda/App/KeldaApp.qml")));
    window.reset(qobject_cast<QQuickWindow *>(c.create()));
    QVERIFY2(window, qPrintable(c.errorString()));
  }

  void cleanup() {
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    QVERIFY(warnings.isEmpty());
  }

  void cleanupTestCase() {
    // The window goes before the engine that made it, and both before the container their QML
    // reads.
    window.reset();
    engine.reset();
    t.reset();
  }

  void splashStandsForTheWholeShell() {
    QCOMPARE(t->container.read(authProvider).state().status, AuthStatus::unknown);
    // Compared by address: the push service has to hold this container's own router, not merely
    // some router.
    QCOMPARE(t->container.read(pushServiceProvider).router(), &t->container.read(routerProvider));
    QTRY_VERIFY(hasObject(window.get(), "splashState"));
    QVERIFY(!hasObject(window.get(), "shellState"));
    QTRY_VERIFY(t->container.read(authProvider).state().signedIn());
    QTRY_VERIFY(hasObject(window.get(), "shellState"));
    QVERIFY(!hasObject(window.get(), "splashState"));
    // the counter is first read once somebody is signed in, and asks at once
    QTRY_COMPARE(object(window.get(), "shellState")->property("unreadCount").toInt(), 4);
  }

  void pagesAreKeptPerLocation() {
    Router &router = t->container.read(routerProvider);
    QQuickItem *stack = named(window.get(), "shellPages");
    QVERIFY(stack);
    QTRY_COMPARE(stackFrames(stack).size(), 1);
    QQuickItem *dashboard = stackFrames(stack).at(0);
    QObject *dashboardPage = dashboard->property("page").value<QObject *>();
    QVERIFY(dashboardPage);
    QTRY_COMPARE(dashboard->property("shown").toReal(), 1.0);

    // The new frame has to be there at once, hence no retry; only its fade takes time. The
    // dashboard stays visible until "shown" reaches 1, or the fade would uncover an empty page
    // area.
    router.pushRoute("/chat");
    QCOMPARE(stackFrames(stack).size(), 2);
    QQuickItem *chat = stackFrames(stack).at(1);
    QVERIFY(chat->property("shown").toReal() < 1);  // fading in
    QVERIFY(dashboard->isVisible());                // still drawn beneath until then
    QTRY_COMPARE(chat->property("shown").toReal(), 1.0);
    QVERIFY(!dashboard->isVisible());  // covered, yet kept
    QVERIFY(!dashboard->isEnabled());

    router.pop();
    // The popped frame no longer counts as soon as pop returns, although the item itself lives on
    // until its fade ends.
    QCOMPARE(stackFrames(stack).size(), 1);
    QCOMPARE(stackFrames(stack).at(0), dashboard);
    // The very same page object, not one built again for the same location, so whatever it held is
    // still there.
    QCOMPARE(dashboard->property("page").value<QObject *>(), dashboardPage);
    QVERIFY(dashboard->isVisible());
    QVERIFY(dashboard->isEnabled());
    // A QPointer turns null when its item is destroyed; the raw pointer could not tell.
    QPointer<QQuickItem> leaving(chat);
    QTRY_VERIFY(!leaving);  // gone once it has faded out

    // a go replaces the page; the same location again keeps it
    router.go("/dashboard");
    QCOMPARE(stackFrames(stack).at(0), dashboard);
    router.go("/account");
    QCOMPARE(stackFrames(stack).size(), 1);
    QVERIFY(stackFrames(stack).at(0) != dashboard);
    QPointer<QQuickItem> old(dashboard);
    QTRY_VERIFY(!old);
  }

  // Runs last, as it ends the session. It looks at the outer "routerView" instead of "shellPages",
  // which belongs to the shell that is going away.
  void signOutLeavesTheShell() {
    QQuickItem *view = named(window.get(), "routerView");
    QVERIFY(view);
    t->container.read(routerProvider).go("/dashboard");
    run(t->container.read(authProvider).logout());
    QTRY_COMPARE(t->container.read(routerProvider).location(), QStringLiteral("/login"));
    // The location can change before the frames do, so the count is retried. The one frame left
    // must hold an entry outside the shell.
    QTRY_COMPARE(stackFrames(view).size(), 1);
    QVERIFY(!stackFrames(view).at(0)->property("entry").toMap().value("shell").toBool());
  }
};

QTEST_MAIN(TestRouterView)
#include "tst_router_view.moc"
