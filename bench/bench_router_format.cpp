// The redirect rule over the whole route table for every session kind, and the formatters.
#include "core/router/redirect.h"
#include "core/router/route_table.h"
#include "core/utils/formatters.h"
#include "shell/nav_items.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Every pattern as a location (path parameters filled in).
QStringList locations() {
  QStringList out;
  for (const RouteDef &r : routeTable()) {
    // The leading slash gives an empty first part, which the join turns back into a slash: a
    // pattern such as /a/:id splits into "", "a" and ":id" and comes out as /a/x1.
    QStringList parts = r.pattern.split(QLatin1Char('/'));
    for (QString &p : parts)
      if (p.startsWith(QLatin1Char(':'))) p = QStringLiteral("x1");
    out << parts.join(QLatin1Char('/'));
  }
  return out;
}

QList<AuthState> sessions() {
  // These two states carry no user; with the five roles and the held user below, the list has
  // eight sessions.
  QList<AuthState> out{{AuthStatus::unauthenticated, std::nullopt}, {AuthStatus::locked, std::nullopt}};
  for (AppRole role : {AppRole::superAdmin, AppRole::admin, AppRole::manager, AppRole::agent, AppRole::company}) {
    AppUser u;
    u.id = QStringLiteral("u1");
    u.name = QStringLiteral("Someone");
    u.email = QStringLiteral("someone@example.com");
    u.role = role;
    out.append({AuthStatus::authenticated, u});
  }
  // Copies the user added last, which is the company one as the role list stands, so reordering
  // that list changes whose session is held.
  AppUser held = out.last().user.value();
  held.mustChangePassword = true;
  out.append({AuthStatus::authenticated, held});
  return out;
}

void RedirectWholeTable(benchmark::State &state) {
  const QStringList paths = locations();
  const QList<AuthState> all = sessions();
  int redirected = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows one sweep of the table, not a sum over the
    // iterations.
    redirected = 0;
    for (const AuthState &s : all)
      for (const QString &p : paths) redirected += redirect(p, s, roleCanAccess).has_value();
    benchmark::DoNotOptimize(redirected);
  }
  // A table of 50 routes, for example, would give 50 × 8 = 400 checks.
  state.counters["checks"] = double(paths.size() * all.size());
  state.counters["redirected"] = redirected;
}
BENCHMARK(RedirectWholeTable)->Unit(benchmark::kMicrosecond);

void FormatMoney(benchmark::State &state) {
  const double amounts[] = {0, 5, 1234.5, 1234567.891, -42.005, 999999999.99};
  for (auto _ : state)
    for (double a : amounts) benchmark::DoNotOptimize(formatMoney(QStringLiteral("SSP"), a));
  // The 6 is the length of amounts and has to change with it, or the rate per item comes out
  // wrong.
  state.SetItemsProcessed(int64_t(state.iterations()) * 6);
}
BENCHMARK(FormatMoney);

void FormatDateTime(benchmark::State &state) {
  // Built ahead of the loop, so only the formatting is timed.
  const std::optional<QDateTime> when = QDateTime(QDate(2026, 3, 18), QTime(15, 7), Qt::UTC);
  for (auto _ : state) benchmark::DoNotOptimize(formatDateTime(when));
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(FormatDateTime);

}  // namespace
