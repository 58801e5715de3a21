/*
 * Checks the platform administrator's dashboard state: how its rows are built from two requests,
 * the platform's figures and the day's report, and how an organization is switched on and off. The
 * fake platform keeps a flag that the toggle request flips and the figures reply reads, so the
 * page learns of the change by loading again. The hero, the stat cards and the quick actions are
 * read by their place at the top of the rows, the organizations by their kind.
 */
#include "../opened_page.h"
#include "core/screen/snack_bar_service.h"
#include "features/dashboard/platform_dashboard_state.h"
#include "gadget_fields.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The page's order is kept, so index 0 is o1, the organization whose switch works.
QList<DashboardOrganization> organizations(const QVariantList &rows) {
  QList<DashboardOrganization> out;
  for (const auto &r : rows)
    if (r.toMap().value("kind") == "organization") out << r.toMap().value("organization").value<DashboardOrganization>();
  return out;
}

// A platform whose one organization the switch flips.
struct Platform {
  FakeBackend backend;
  // The handlers copy the pointer, not the value, so a flip in one is seen by the other. It is
  // atomic so that a handler may run on a thread other than the test's.
  std::shared_ptr<std::atomic<bool>> active = std::make_shared<std::atomic<bool>>(true);
  Platform() {
    // The flag is read anew for each reply: activeOrgs goes from 2 to 1 after a flip. The second
    // and third organizations carry no isActive, which must read as active, and the three differ
    // in what is known of their owner.
    backend.on("GET", "/dashboard/platform-stats", [a = active](const FakeBackend::Request &) {
      return FakeBackend::data(
          {{"summary", {{"totalOrgs", 2}, {"activeOrgs", *a ? 2 : 1}, {"totalFeesEarned", 1500.5}}},
           {"companies", Json::array({{{"id", "o1"}, {"name", "Nile Express"}, {"isActive", bool(*a)}, {"ownerName", "Deng"}},
                                      {{"id", "o2"}, {"name", "Sudd"}, {"ownerName", "Bol"}, {"ownerEmail", "bol@x.ss"}},
                                      {{"id", "o3"}, {"name", "Kit"}}})}});
    });
    backend.onData("GET", "/reports/daily", {{"summary", {{"total", 7}, {"totalAmount", 125000}}}});
    backend.on("PUT", "/organizations/o1/toggle-active", [a = active](const FakeBackend::Request &) {
      *a = !*a;
      // The reply carries no new status, so the page can show it only after asking for the figures
      // again.
      return FakeBackend::data(nullptr);
    });
    backend.onJson("PUT", "/organizations/o2/toggle-active", 400, {{"success", false}, {"message", "Organization has pending approvals"}});
  }
};

}  // namespace

class TestPlatformDashboard : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Without a report the hero falls back to a zero amount and has no subtitle.
  void heroWithAndWithoutToday() {
    QCOMPARE(PlatformDashboardState::heroOf(std::nullopt), DashboardHero{.amount = "SSP 0"});
    QCOMPARE(
        PlatformDashboardState::heroOf(ReportSummary{.total = 7, .received = 0, .cancelled = 0, .totalAmount = 125000.5, .earnedFees = 0}),
        (DashboardHero{.amount = "SSP 125,000.5", .subtitle = "7 transactions today"}));
  }

  void loadsBothAndAsksForToday() {
    Platform p;
    OpenedPage<PlatformDashboardState> page(p.backend, userJson("SUPER_ADMIN"));
    QVERIFY(page.session.ready());
    // The time is local. Where local time is an hour or more behind UTC, the UTC date is already
    // March 8 at this moment, and the request must still ask for March 7.
    page.session.t.clock->set(QDateTime(QDate(2025, 3, 7), QTime(23, 30)));
    QVERIFY(page.open());
    QCOMPARE(p.backend.last("/reports/daily").target, "/api/reports/daily?date=2025-03-07");
    const QVariantList rows = page.state.rows();
    QCOMPARE(rows.value(0).toMap().value("hero").value<DashboardHero>().subtitle, "7 transactions today");
    const auto cards = rows.value(1).toMap().value("cards").value<QList<StatCard>>();
    QCOMPARE(fieldOf(cards, &StatCard::label), QStringList({"Total Companies", "Total Branches", "Total Users", "Transactions"}));
    QCOMPARE(fieldOf(cards, &StatCard::note), QStringList({"2 active", "", "", "SSP 1,500.5"}));
    QCOMPARE(fieldOf(rows.value(2).toMap().value("actions").value<QList<QuickAction>>(), &QuickAction::route),
             QStringList({"/organizations", "/agent-oversight", "/kyc-management", "/customers", "/platform-commission", "/audit-log",
                          "/withdraw", "/recent-payments"}));
    const auto orgs = organizations(rows);
    // A missing email becomes a dash after the name, but without a name the whole line is empty.
    QCOMPARE(fieldOf(orgs, &DashboardOrganization::owner), QStringList({"Deng · —", "Bol · bol@x.ss", ""}));
    QCOMPARE(fieldOf(orgs, &DashboardOrganization::toggleText), QStringList({"Deactivate", "Deactivate", "Deactivate"}));
  }

  // The switch marks only its card, reloads, and then offers the other way; a refusal leaves the
  // card as it was, with the message in the bar.
  void switchAndRefusal() {
    Platform p;
    OpenedPage<PlatformDashboardState> page(p.backend, userJson("SUPER_ADMIN"));
    QVERIFY(page.open());
    page.state.toggleActive("o1");
    const auto busy = [&] { return fieldOf(organizations(page.state.rows()), &DashboardOrganization::busy); };
    // Compared without waiting: the card must be marked before toggleActive returns, so that the
    // switch shows as busy ahead of the reply.
    QCOMPARE(busy(), QList<bool>({true, false, false}));
    // The new status and the end of the busy mark are waited for separately, as they need not come
    // in the same update.
    QTRY_COMPARE(fieldOf(organizations(page.state.rows()), &DashboardOrganization::statusText),
                 QStringList({"Inactive", "Active", "Active"}));
    QTRY_COMPARE(busy(), QList<bool>({false, false, false}));
    QCOMPARE(organizations(page.state.rows()).value(0).toggleText, "Activate");

    auto &bar = page.container().read(snackBarProvider);
    // Counted once the first switch has settled, so the one request added below is the refused
    // toggle itself; a reload would add more.
    const int before = p.backend.count();
    page.state.toggleActive("o2");
    QTRY_COMPARE(bar.text(), "Organization has pending approvals");
    QTRY_COMPARE(busy(), QList<bool>({false, false, false}));
    QCOMPARE(p.backend.count(), before + 1);  // no reload after a refusal
    // The refusal goes to the bar alone. An error on the page would mean that its load had failed.
    QVERIFY(!page.state.hasError());
  }

  void failureOfTheDailyReportFailsThePage() {
    Platform p;
    p.backend.onJson("GET", "/reports/daily", 500, {{"success", false}, {"message", "Reports are down"}});
    OpenedPage<PlatformDashboardState> page(p.backend, userJson("SUPER_ADMIN"));
    // open() succeeds although the load failed, so the outcome has to be read from error() and
    // hasStats(). The figures did arrive here, but the page does not show them without the report.
    QVERIFY(page.open());
    QCOMPARE(page.state.error(), "Reports are down");
    QVERIFY(!page.state.hasStats());
  }
};

QTEST_MAIN(TestPlatformDashboard)
#include "tst_platform_dashboard.moc"
