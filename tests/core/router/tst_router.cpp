/*
 * Drives the router against a fake backend and looks at what it would show: location, page stack,
 * page keys and the props a page gets. Each test makes its own Routed, puts the session it needs
 * in place and then navigates. Redirects apply to pushes and replacements as well as to go(), and
 * they run again when the auth state changes, so some tests alter only the session and check where
 * the router moved by itself. The answers of pushed pages are caught in local variables through
 * keep().
 */
#include "core/auth/auth_notifier.h"
#include "core/router/router.h"
#include "fake_backend.h"
#include "stored_session.h"
#include "test_container.h"

#include <QtTest>

namespace {
using namespace std::chrono_literals;

// Keep backend ahead of t. The constructor asks the backend for its address to build the
// container, and since members are destroyed in reverse order the container goes first.
struct Routed {
  FakeBackend backend;
  std::unique_ptr<TestContainer> t;

  Routed() {
    Timing timing;
    // Leaves time to look at the router while the status is still unknown, yet keeps the wait for
    // /login short.
    timing.splashDelay = 50ms;
    timing.unreadPoll = 1h;
    t = std::make_unique<TestContainer>(backend.serverBase(), timing);
  }
  Router &router() { return t->container.read(routerProvider); }
  AuthNotifier &auth() { return t->container.read(authProvider); }
  // The token and the /auth/me reply are put in place before the router is read. The wait then
  // runs the event loop until the session is up, so callers start from a settled location.
  void signIn(Json user) {
    storeSession(*t, "tok");
    backend.onData("GET", "/auth/me", user);
    router();
    QTRY_VERIFY(auth().state().status == AuthStatus::authenticated);
  }
  QStringList keys() const {
    QStringList out;
    for (const auto &p : t->container.read(routerProvider).stack()) out << p.key;
    return out;
  }
};

Json user(const char *role, bool mustChangePassword = false, bool mustSetPin = false) {
  return {{"id", "u1"},
          {"name", "Ann"},
          {"email", "a@x"},
          {"role", role},
          {"mustChangePassword", mustChangePassword},
          {"mustSetPin", mustSetPin}};
}

// A task that is already answered sets done before keep() returns, which is how the tests tell an
// immediate answer from a page still open. Otherwise both pointers are written later, when the
// page leaves the stack.
QCoro::Task<> keep(QCoro::Task<QVariant> task, QVariant *out, bool *done) {
  *out = co_await task;
  *done = true;
}
}  // namespace

class TestRouter : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void coldStartWithoutToken() {
    Routed r;
    QCOMPARE(r.router().location(), QStringLiteral("/dashboard"));
    QCOMPARE(r.auth().state().status, AuthStatus::unknown);
    // the shell frame stands (its gate shows the splash)
    const QVariantList pages = r.router().pages();
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].toMap().value("shell").toBool());
    QTRY_COMPARE(r.router().location(), QStringLiteral("/login"));
    QVERIFY(!r.router().pages()[0].toMap().value("shell").toBool());
  }

  void unmatchedWhileUnknownShowsTheErrorPage() {
    Routed r;
    // The status is still unknown, so no redirect hides the missing route and the router has to
    // show a page for it.
    r.router().go("/nowhere");
    QCOMPARE(r.router().stack().last().component, Router::errorPage());
    QCOMPARE(r.router().stack().last().props.value("location").toString(), QStringLiteral("/nowhere"));
    // once the session is known the same location is sent to sign-in
    QTRY_COMPARE(r.router().location(), QStringLiteral("/login"));
  }

  void aRouteShowsItsScreen() {
    Routed r;
    r.signIn(user("ADMIN"));
    r.router().go("/branches?tab=2");
    const Router::Page &p = r.router().stack().last();
    QCOMPARE(p.location, QStringLiteral("/branches?tab=2"));
    QVERIFY(p.inShell);
    QCOMPARE(p.component, QUrl("qrc:/Kelda/Branches/BranchesScreen.qml"));
  }

  void pushAndPop() {
    Routed r;
    r.signIn(user("ADMIN"));
    Router &router = r.router();
    QVERIFY(!router.canPop());
    QVariant result;
    bool done = false;
    keep(router.push("/settings"), &result, &done);
    QCOMPARE(router.location(), QStringLiteral("/settings"));
    QVERIFY(router.canPop());
    // a page without a route keeps the location beneath it and sits in the same frame
    QVariant pageResult;
    bool pageDone = false;
    keep(router.pushPage(QUrl("qrc:/Kelda/Sheet.qml"), {{"a", 1}}), &pageResult, &pageDone);
    QCOMPARE(router.location(), QStringLiteral("/settings"));
    QCOMPARE(router.pages().size(), 1);
    // Shell pages share one frame: the outer list counts 1, while the list inside holds the
    // dashboard, the settings and the sheet.
    QCOMPARE(router.pages()[0].toMap().value("pages").toList().size(), 3);
    router.pop(QStringLiteral("picked"));
    QVERIFY(pageDone);
    QCOMPARE(pageResult.toString(), QStringLiteral("picked"));
    // A pop answers the top page only; the push of /settings waits on until the next pop hands it
    // 42.
    QVERIFY(!done);
    router.pop(42);
    QVERIFY(done);
    QCOMPARE(result.toInt(), 42);
    router.pop();  // the last page stays
    QCOMPARE(router.stack().size(), 1);
    // a back arrow leaves for the page beneath, else for the fallback
    router.go("/branches");
    keep(router.push("/account"), &result, &done);
    // a double click pushes the page once; the second push answers at once with nothing
    QVariant again = 5;
    bool againDone = false;
    keep(router.push("/account"), &again, &againDone);
    QVERIFY(againDone);
    // again started as 5, so an invalid value shows that the push answered with nothing and did
    // not just leave the variable alone.
    QVERIFY(!again.isValid());
    QCOMPARE(router.stack().size(), 2);
    router.popOr("/dashboard");
    QCOMPARE(router.location(), QStringLiteral("/branches"));
    // Only /branches is left, so there is nothing to pop; the fallback replaces it and the stack
    // stays at one page.
    router.popOr("/dashboard");
    QCOMPARE(router.location(), QStringLiteral("/dashboard"));
    QCOMPARE(router.stack().size(), 1);

    // a pushed page that a go drops answers with nothing
    done = false;
    result = 7;
    keep(router.push("/account"), &result, &done);
    router.go("/dashboard");
    QVERIFY(done);
    QVERIFY(!result.isValid());
  }

  // A page without a route is not stacked twice either: a second push of the same component with
  // the same props answers at once with nothing.
  void pushPageOnTheSamePage_data() {
    QTest::addColumn<QUrl>("second");
    QTest::addColumn<QVariantMap>("props");
    QTest::addColumn<int>("pages");
    const QUrl viewer("qrc:/Kelda/Chat/ChatImageViewer.qml");
    // The dashboard, the settings and the first viewer make 3; a fourth page is added only when
    // the component or the props differ.
    QTest::newRow("same page") << viewer << QVariantMap{{"url", "a.png"}} << 3;
    QTest::newRow("other props") << viewer << QVariantMap{{"url", "b.png"}} << 4;
    QTest::newRow("other component") << QUrl("qrc:/Kelda/Shop/PayIdQrScreen.qml") << QVariantMap{{"url", "a.png"}} << 4;
  }
  void pushPageOnTheSamePage() {
    QFETCH(QUrl, second);
    QFETCH(QVariantMap, props);
    QFETCH(int, pages);
    Routed r;
    r.signIn(user("ADMIN"));
    Router &router = r.router();
    router.pushRoute("/settings");
    router.pushComponent(QUrl("qrc:/Kelda/Chat/ChatImageViewer.qml"), {{"url", "a.png"}});
    QVariant again = 5;
    bool againDone = false;
    keep(router.pushPage(second, props), &again, &againDone);
    QCOMPARE(router.stack().size(), pages);
    QCOMPARE(againDone, pages == 3);
    if (againDone) QVERIFY(!again.isValid());
    // By now the second page is on top in each row, so pushing it again adds nothing, whether the
    // count is 3 or 4.
    router.pushComponent(second, props);
    QCOMPARE(router.stack().size(), pages);
  }

  void pageKeysFollowTheLocation() {
    Routed r;
    r.signIn(user("AGENT"));
    Router &router = r.router();
    // A page reached by go() has its location as key, while each push gets a fresh one, so the two
    // visits to /chat are told apart.
    QCOMPARE(r.keys(), QStringList{"/dashboard"});
    router.pushRoute("/chat");
    const QString pushed = r.keys().last();
    router.go("/dashboard");
    QCOMPARE(r.keys(), QStringList{"/dashboard"});
    router.pushRoute("/chat");
    QVERIFY(r.keys().last() != pushed);  // a pushed page is a new page
    router.pushReplacement("/account");
    QCOMPARE(r.keys().size(), 2);
    QCOMPARE(router.location(), QStringLiteral("/account"));
    // a refresh that changes nothing keeps the stack
    QSignalSpy changes(&router, &Router::pagesChanged);
    run(r.auth().refreshUser());
    QCOMPARE(changes.count(), 0);
  }

  // What a replaced page tells the next reaches that page only, never a page it was redirected to.
  void replacementPropsReachTheirPageOnly() {
    Routed r;
    r.signIn(user("AGENT"));
    Router &router = r.router();
    router.pushRoute("/transactions/new");
    // The new page gets both sets of props: transactionId from the path and created from the
    // caller.
    router.pushReplacement("/transactions/tx-1", {{"created", true}});
    QCOMPARE(router.location(), QStringLiteral("/transactions/tx-1"));
    QCOMPARE(router.stack().last().props.value("created"), QVariant(true));
    QCOMPARE(router.stack().last().props.value("transactionId"), QVariant(QStringLiteral("tx-1")));
    router.pushReplacement("/organizations", {{"created", true}});  // not the agent's: the dashboard
    QCOMPARE(router.location(), QStringLiteral("/dashboard"));
    QVERIFY(!router.stack().last().props.contains("created"));
  }

  void pushIsRedirectedToo() {
    Routed r;
    r.signIn(user("COMPANY"));
    r.router().pushRoute("/scan-ticket");
    QCOMPARE(r.router().location(), QStringLiteral("/dashboard"));
  }

  void refreshFollowsTheSession() {
    Routed r;
    r.signIn(user("COMPANY", true, true));
    QCOMPARE(r.router().location(), QStringLiteral("/change-password"));
    // The flags are cleared one at a time, password then pin, and each refresh lets the router
    // follow without a navigation call.
    r.backend.onData("GET", "/auth/me", user("COMPANY", false, true));
    run(r.auth().refreshUser());
    QCOMPARE(r.router().location(), QStringLiteral("/set-pin"));
    r.backend.onData("GET", "/auth/me", user("COMPANY"));
    run(r.auth().refreshUser());
    QCOMPARE(r.router().location(), QStringLiteral("/set-pin"));  // a page the role may open stays
    r.router().pushRoute("/settings");
    run(r.auth().logout());
    QCOMPARE(r.router().location(), QStringLiteral("/login"));
    QCOMPARE(r.router().stack().size(), 1);
  }

  void lockedGoesToTheLock() {
    Routed r;
    r.t->store->values.insert("kelda_biometric_enabled", "1");
    // signIn() does not fit here: it waits for the authenticated status, and this session comes up
    // locked.
    storeSession(*r.t, "tok");
    r.backend.onData("GET", "/auth/me", user("AGENT"));
    QTRY_COMPARE(r.router().location(), QStringLiteral("/biometric-lock"));
    r.router().go("/chat");
    QCOMPARE(r.router().location(), QStringLiteral("/biometric-lock"));
    r.auth().unlockWithBiometric();
    // Unlocking leads to the dashboard; the /chat asked for under the lock is not remembered.
    QCOMPARE(r.router().location(), QStringLiteral("/dashboard"));
  }
};

QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
