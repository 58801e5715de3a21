/*
 * Checks the rule that decides which location a session may stay on, using plain values with no
 * server and no router object. The rule tests turn three strings into an auth state, let
 * resolveRedirects() apply redirect() to a location, and compare where it settles. nobodyBounces()
 * runs the same pair over the whole route table to show that an end point is not moved again. A
 * made-up chain of redirects measures the limit apart from the real rule. The rest looks at the
 * route table alone: which screen and props a path yields, and how many routes stand inside and
 * outside the shell.
 */
#include "core/router/redirect.h"
#include "core/router/route_table.h"
#include "shell/nav_items.h"

#include <QtTest>

namespace {
// Builds the session a row describes. A status word that matches no branch leaves AuthState at its
// default status; "in" and "in-no-user" share one status and differ only in whether a user is set.
AuthState state(const QString &status, const QString &role, const QString &flags) {
  AuthState s;
  if (status == "unknown")
    s.status = AuthStatus::unknown;
  else if (status == "out")
    s.status = AuthStatus::unauthenticated;
  else if (status == "in" || status == "in-no-user")
    s.status = AuthStatus::authenticated;
  else if (status == "locked")
    s.status = AuthStatus::locked;
  // Only these two states carry a user. "in-no-user" passes by, which gives the rule an
  // authenticated status with s.user empty.
  if (status == "in" || status == "locked") {
    Json j = {{"id", "u1"}, {"name", "N"}, {"email", "n@x"}, {"role", role.toStdString()}};
    AppUser u = AppUser::fromJson(j);
    // The flags are found by substring, so "pw pin" sets both, "pin" sets the second alone and ""
    // sets neither. They are assigned after fromJson() because the JSON above does not carry them.
    u.mustChangePassword = flags.contains("pw");
    u.mustSetPin = flags.contains("pin");
    s.user = u;
  }
  return s;
}

// nobodyBounces() takes its roles from here, so a role missing from this list is not tried there.
// The rows of rule_data() spell out their own.
const QStringList serverRoles = {"SUPER_ADMIN", "ADMIN", "MANAGER", "AGENT", "COMPANY"};
}  // namespace

class TestRedirect : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // status: unknown, out, in, in-no-user, locked; role as the server names it; flags: pw, pin.
  // expected: where the location ends after every redirect ("" = the path itself stays).
  void rule_data() {
    // QFETCH in rule() finds these columns by name, while the rows fill them by position, so a new
    // column has to be added at the same place in every row.
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");

    // While the status is unknown nothing is judged, neither access nor whether the path exists: a
    // shell page, an unmatched path and a public page are all left alone.
    QTest::newRow("unknown: nothing moves") << "unknown"
                                            << ""
                                            << ""
                                            << "/dashboard"
                                            << "";
    QTest::newRow("unknown: unmatched stays") << "unknown"
                                              << ""
                                              << ""
                                              << "/nowhere"
                                              << "";
    QTest::newRow("unknown: public stays") << "unknown"
                                           << ""
                                           << ""
                                           << "/login"
                                           << "";

    QTest::newRow("locked: any page to the lock") << "locked"
                                                  << "ADMIN"
                                                  << ""
                                                  << "/branches"
                                                  << "/biometric-lock";
    // The lock is tested before the public pages. The sign-in page, which a signed-out session may
    // keep, is no way round it.
    QTest::newRow("locked: public to the lock") << "locked"
                                                << "ADMIN"
                                                << ""
                                                << "/login"
                                                << "/biometric-lock";
    QTest::newRow("locked: lock stays") << "locked"
                                        << "ADMIN"
                                        << ""
                                        << "/biometric-lock"
                                        << "";
    // With both flags set, a hold tested ahead of the lock would send this session to
    // /change-password while it is still locked. Staying put pins the order.
    QTest::newRow("locked: flags not tested") << "locked"
                                              << "MANAGER"
                                              << "pw pin"
                                              << "/biometric-lock"
                                              << "";

    QTest::newRow("out: shell page to login") << "out"
                                              << ""
                                              << ""
                                              << "/dashboard"
                                              << "/login";
    // The lock page is not public: with nobody signed in it leads to sign-in like a shell page.
    QTest::newRow("out: lock to login") << "out"
                                        << ""
                                        << ""
                                        << "/biometric-lock"
                                        << "/login";
    QTest::newRow("out: unmatched to login") << "out"
                                             << ""
                                             << ""
                                             << "/nowhere"
                                             << "/login";
    // One row for each public path. The row name carries the path, so a failure names the one that
    // moved; a new public path needs adding here to be covered.
    for (const char *p : {"/login", "/login/business", "/login/shop", "/signup", "/signup/business", "/signup/shop",
                          "/forgot-password/business", "/forgot-password/shop", "/get-in-touch"})
      QTest::newRow(qPrintable(QStringLiteral("out: public %1 stays").arg(p))) << "out"
                                                                               << ""
                                                                               << "" << p << "";
    // The query plays no part in the decision but survives it: expected is empty, so rule()
    // compares the result with the whole "/login?next=%2Fdashboard".
    QTest::newRow("out: query ignored") << "out"
                                        << ""
                                        << ""
                                        << "/login?next=%2Fdashboard"
                                        << "";
    // Public paths match whole, not by prefix: "/login/shop" is public and "/login/other" is not,
    // although both begin with "/login".
    QTest::newRow("out: public path with a tail is not public") << "out"
                                                                << ""
                                                                << ""
                                                                << "/login/other"
                                                                << "/login";
    // Without a user there is no role or flag to judge by, so the status alone does not count as
    // signed in.
    QTest::newRow("authenticated without a user is signed out") << "in-no-user"
                                                                << ""
                                                                << ""
                                                                << "/dashboard"
                                                                << "/login";

    QTest::newRow("in: public to dashboard") << "in"
                                             << "AGENT"
                                             << ""
                                             << "/login/shop"
                                             << "/dashboard";
    QTest::newRow("in: contact page to dashboard") << "in"
                                                   << "AGENT"
                                                   << ""
                                                   << "/get-in-touch"
                                                   << "/dashboard";
    // Here a redirect replaces the whole location, so "?x=1" is gone from the result. In the
    // signed-out row the query stays because nothing moves.
    QTest::newRow("in: query ignored") << "in"
                                       << "AGENT"
                                       << ""
                                       << "/login?x=1"
                                       << "/dashboard";
    QTest::newRow("in: lock to dashboard") << "in"
                                           << "ADMIN"
                                           << ""
                                           << "/biometric-lock"
                                           << "/dashboard";
    // Once the session is known an unmatched path is redirected instead of shown as an error: to
    // the dashboard when signed in, to sign-in when not.
    QTest::newRow("in: unmatched to dashboard") << "in"
                                                << "ADMIN"
                                                << ""
                                                << "/nowhere"
                                                << "/dashboard";
    QTest::newRow("in: scan-ticket refused") << "in"
                                             << "COMPANY"
                                             << ""
                                             << "/scan-ticket"
                                             << "/dashboard";
    // The same path under two roles: the manager is sent away and the admin in the next row stays,
    // so the answer depends on the role and not on the route alone.
    QTest::newRow("in: manager refused fees") << "in"
                                              << "MANAGER"
                                              << ""
                                              << "/fees-earned"
                                              << "/dashboard";
    QTest::newRow("in: admin fees") << "in"
                                    << "ADMIN"
                                    << ""
                                    << "/fees-earned"
                                    << "";
    // Access is judged by route, not by path prefix. This role may open one transfer by its id,
    // yet the next row refuses it the list at the shorter path.
    QTest::newRow("in: super admin transfer detail") << "in"
                                                     << "SUPER_ADMIN"
                                                     << ""
                                                     << "/transactions/t-1"
                                                     << "";
    QTest::newRow("in: super admin not the list") << "in"
                                                  << "SUPER_ADMIN"
                                                  << ""
                                                  << "/transactions"
                                                  << "/dashboard";
    QTest::newRow("in: company no transfers") << "in"
                                              << "COMPANY"
                                              << ""
                                              << "/transactions/new"
                                              << "/dashboard";
    // The role check has to see "/chat" without "?with=u2", while the location that stays keeps
    // its query.
    QTest::newRow("in: role check ignores the query") << "in"
                                                      << "AGENT"
                                                      << ""
                                                      << "/chat?with=u2"
                                                      << "";

    QTest::newRow("pin hold: settings") << "in"
                                        << "MANAGER"
                                        << "pin"
                                        << "/settings"
                                        << "/set-pin";
    QTest::newRow("pin hold: account") << "in"
                                       << "MANAGER"
                                       << "pin"
                                       << "/account"
                                       << "/set-pin";
    // A hold is tested before the public pages. Without the flag a signed-in user on /login would
    // go to /dashboard instead.
    QTest::newRow("pin hold: public") << "in"
                                      << "MANAGER"
                                      << "pin"
                                      << "/login"
                                      << "/set-pin";
    QTest::newRow("pin hold: stays") << "in"
                                     << "MANAGER"
                                     << "pin"
                                     << "/set-pin"
                                     << "";
    // The password comes before the pin. From /set-pin the user goes to /change-password, and the
    // next row shows that it ends there. If each hold claimed the user without this order, the two
    // pages would pass the user back and forth until the limit.
    QTest::newRow("both flags: password first") << "in"
                                                << "COMPANY"
                                                << "pw pin"
                                                << "/set-pin"
                                                << "/change-password";
    QTest::newRow("both flags: stays on password") << "in"
                                                   << "COMPANY"
                                                   << "pw pin"
                                                   << "/change-password"
                                                   << "";
    QTest::newRow("password hold: refused page") << "in"
                                                 << "COMPANY"
                                                 << "pw"
                                                 << "/branches"
                                                 << "/change-password";
    // With no flag set, the hold pages fall under the role check like other pages: this manager is
    // sent away from the very page that the "pw" flag sends a manager to.
    QTest::newRow("no flags: hold pages by role") << "in"
                                                  << "MANAGER"
                                                  << ""
                                                  << "/change-password"
                                                  << "/dashboard";
    QTest::newRow("no flags: set-pin refused to admin") << "in"
                                                        << "ADMIN"
                                                        << ""
                                                        << "/set-pin"
                                                        << "/dashboard";

    // holds on pages the role could not open otherwise
    QTest::newRow("manager held on password") << "in"
                                              << "MANAGER"
                                              << "pw"
                                              << "/branches"
                                              << "/change-password";
    // Needs the hold tested ahead of the role. If the role were asked first and refused, the agent
    // would go to /dashboard, be sent back to /change-password by the hold, and circle until
    // tooManyRedirects.
    QTest::newRow("agent held on password stays") << "in"
                                                  << "AGENT"
                                                  << "pw"
                                                  << "/change-password"
                                                  << "";
    QTest::newRow("super admin held on pin") << "in"
                                             << "SUPER_ADMIN"
                                             << "pin"
                                             << "/organizations"
                                             << "/set-pin";
    QTest::newRow("admin held on pin stays") << "in"
                                             << "ADMIN"
                                             << "pin"
                                             << "/set-pin"
                                             << "";
    QTest::newRow("agent, both flags, on pin") << "in"
                                               << "AGENT"
                                               << "pw pin"
                                               << "/set-pin"
                                               << "/change-password";
    QTest::newRow("admin, both flags, on pin") << "in"
                                               << "ADMIN"
                                               << "pw pin"
                                               << "/set-pin"
                                               << "/change-password";
  }
  void rule() {
    QFETCH(QString, status);
    QFETCH(QString, role);
    QFETCH(QString, flags);
    QFETCH(QString, location);
    QFETCH(QString, expected);
    const AuthState s = state(status, role, flags);
    // The lambda is used only during this call, so it may take s by reference. roleCanAccess is
    // passed in as the access check, so the rows cover the role table together with the rule.
    const Resolved r = resolveRedirects(location, [&s](const QString &p) { return redirect(p, s, roleCanAccess); });
    QVERIFY(!r.tooManyRedirects);
    QCOMPARE(r.location, expected.isEmpty() ? location : expected);
  }

  // Whatever a signed-in user opens, the rule settles within its limit.
  void nobodyBounces() {
    QStringList paths = {"/nowhere", "/login", "/biometric-lock"};
    // Parameters become sample values, so a pattern with ":userId" is tried with "u1" in its
    // place. A new parameter name needs its own replace here, or its pattern is tried with the
    // colon text still in it.
    for (const RouteDef &r : routeTable()) paths << QString(r.pattern).replace(":id", "x1").replace(":userId", "u1");
    // Five roles by four flag sets make 20 sessions, each tried on every path. With the 51 routes
    // that table() counts and the three paths above, that is 54 paths and 1080 cases.
    for (const QString &role : serverRoles)
      for (const char *flags : {"", "pw", "pin", "pw pin"})
        for (const QString &p : paths) {
          const AuthState s = state("in", role, flags);
          const Resolved r = resolveRedirects(p, [&s](const QString &path) { return redirect(path, s, roleCanAccess); });
          QVERIFY2(!r.tooManyRedirects, qPrintable(role + " " + flags + " " + p));
          // The end point is put to the rule once more and must get no redirect, so a location
          // reported as settled really is one the rule leaves alone.
          QVERIFY2(!redirect(pathOf(r.location), s, roleCanAccess), qPrintable(p));
        }
  }

  void limit_data() {
    QTest::addColumn<int>("chain");  // redirects before the rule settles
    QTest::addColumn<bool>("tooMany");
    QTest::newRow("none") << 0 << false;
    // Five redirects still settle: /p0 to /p5 takes six calls, the last answering nullopt. One
    // redirect more, in the next row, is over the limit.
    QTest::newRow("five") << 5 << false;
    QTest::newRow("six") << 6 << true;
    // This chain would end at /p1000, but that is so far past the limit that it serves as a loop.
    QTest::newRow("a loop") << 1000 << true;
  }
  void limit() {
    QFETCH(int, chain);
    QFETCH(bool, tooMany);
    QStringList seen;
    const Resolved r = resolveRedirects("/p0?q=1", [&](const QString &path) -> std::optional<QString> {
      seen << path;
      // Skips "/p", so "/p3" gives 3. toInt() returns 0 for text that is no number, so "0?q=1"
      // would also count as 0; only the check on seen.first() shows that the query was taken off.
      const int n = path.mid(2).toInt();
      if (n >= chain) return std::nullopt;
      return QStringLiteral("/p%1").arg(n + 1);
    });
    QCOMPARE(r.tooManyRedirects, tooMany);
    QCOMPARE(seen.first(), QStringLiteral("/p0"));
    // With no redirect the location comes back as given, query included. After redirects it is the
    // last answer, so a chain of 5 expects "/p5" without "?q=1". Past the limit the location is
    // not compared.
    if (!tooMany) QCOMPARE(r.location, chain ? QStringLiteral("/p%1").arg(chain) : QStringLiteral("/p0?q=1"));
    // One call for the starting path and one after each redirect followed. For the loop row this
    // proves that the walk stops early and does not run on to 1000.
    QVERIFY(seen.size() <= redirectLimit + 1);
  }

  void matching_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("props");
    // This path and "/transactions/receiving" share one screen; the "view" prop that comes with
    // the match tells them apart.
    QTest::newRow("transactions is the sending list") << "/transactions"
                                                      << "TransactionListScreen" << QVariantMap{{"view", "sending"}};
    QTest::newRow("receiving") << "/transactions/receiving"
                               << "TransactionListScreen" << QVariantMap{{"view", "receiving"}};
    // The detail route would accept "new" as an id, so the fixed path has to win; otherwise the
    // detail screen would open with transactionId "new".
    QTest::newRow("new before detail") << "/transactions/new"
                                       << "CreateTransactionScreen" << QVariantMap{};
    QTest::newRow("detail takes the text as it stands") << "/transactions/a%20b"
                                                        << "TransactionDetailScreen" << QVariantMap{{"transactionId", "a%20b"}};
    QTest::newRow("chat thread") << "/chat/u-2"
                                 << "ChatThreadScreen" << QVariantMap{{"userId", "u-2"}};
    QTest::newRow("shop door") << "/login/shop"
                               << "LoginScreen" << QVariantMap{{"door", "shop"}};
    // A parameter needs at least one character, and as the next row shows it does not run on past
    // a slash.
    QTest::newRow("empty parameter") << "/chat/"
                                     << "" << QVariantMap{};
    QTest::newRow("too deep") << "/chat/u-2/x"
                              << "" << QVariantMap{};
    QTest::newRow("unknown") << "/nowhere"
                             << "" << QVariantMap{};
  }
  void matching() {
    QFETCH(QString, path);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, props);
    const auto m = matchRoute(path);
    // No match becomes an empty screen name, so the rows that expect none use the same comparison.
    // Props are compared only when there is a match to read them from.
    QCOMPARE(m ? m->route->screen : QString(), screen);
    if (m) QCOMPARE(m->props, props);
  }

  void table() {
    int top = 0, shell = 0;
    // The conditional picks one of the two counters and ++ acts on that one, so each route is
    // counted once.
    for (const RouteDef &r : routeTable()) (r.inShell ? shell : top)++;
    // Adding, removing or moving a route changes these totals, and the numbers have to be changed
    // with it.
    QCOMPARE(top, 10);
    QCOMPARE(shell, 41);
  }
};

QTEST_GUILESS_MAIN(TestRedirect)
#include "tst_redirect.moc"
