//! ctest-timeout: 180
#include "core/utils/formatters.h"
#include "demo_session.h"
#include "features/dashboard/branch_table.h"
#include "log_capture.h"
#include "page_host.h"
#include "signed_in.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlIncubator>
#include <QQmlProperty>
#include <QQuickItem>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "app/qml_module.h"

namespace {

// Runs what the engine makes in the background only when told: a test stops a page midway.
class HeldIncubation : public QQmlIncubationController {
public:
  void step() { incubateFor(0); }
};

int countNamed(QQuickItem *root, const QString &name) {
  if (!root->isVisible()) return 0;
  int n = root->objectName() == name ? 1 : 0;
  for (QQuickItem *child : root->childItems()) n += countNamed(child, name);
  return n;
}

int requestsTo(const FakeBackend &backend, const std::string &path) {
  int n = 0;
  for (const auto &r : backend.requests()) n += r.path == path;
  return n;
}

Json manyTransfers(int n, int call) {
  Json tx = Json::array();
  for (int i = 0; i < n; ++i)
    tx.push_back({{"id", "t" + std::to_string(i)},
                  {"txId", "TX" + std::to_string(i)},
                  {"senderName", "Ayen"},
                  {"recipientName", "Recipient " + std::to_string(i)},
                  {"amount", i == n - 1 ? 1000 + call : 500},
                  {"status", "RECEIVED"}});
  return {{"overall", {{"total", n}, {"received", n}}}, {"chart", Json::array({{{"amount", call}}, {{"amount", 2}}})}, {"recentTx", tx}};
}

// The texts of `root` that an ellipsis cuts.
QStringList cutTexts(QQuickItem *root) {
  QStringList out;
  if (!root->isVisible()) return out;
  if (root->inherits("QQuickText") && root->property("truncated").toBool()) out << root->property("text").toString();
  for (QQuickItem *child : root->childItems()) out += cutTexts(child);
  return out;
}

}  // namespace

class TestDashboardViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The dashboard's list lets a row go once it lies far out of view (scrolled away, or pushed down
  // by a row that comes in above it), and the row's context goes with it at once. The Transfer
  // Again strip made the chips past its right end in the background, so one could still be in the
  // making then: "Cannot create delegate ... Object or context destroyed during incubation". The
  // engine's background work is held here, so the row goes in the middle of it.
  void theStripsRowGoingWarnsNothing() {
    DemoSession demo;
    QVERIFY2(demo.start(QStringLiteral("u-manager")), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "DashboardScreen");
    QVERIFY(page);
    HeldIncubation held;
    host.engine->setIncubationController(&held);
    // every row in view, so each is made as it comes
    host.win()->resize(700, 3000);
    page->setSize({700, 3000});
    QQuickItem *strip = host.waitFor("transferAgainStrip", nullptr, 10000);
    QVERIFY(strip);
    // more chips than the strip shows
    QTRY_VERIFY(strip->width() > 0 && strip->property("contentWidth").toReal() > strip->width() + 100);
    QVERIFY(host.calm());
    QQuickItem *list = host.find("dashboardList");
    QVERIFY(list);
    std::optional<LogCapture> log(std::in_place);
    // the strip's row far out of view, and what the engine had in hand carried on
    host.win()->resize(700, 400);
    page->setSize({700, 400});
    list->setProperty("contentY", list->property("contentHeight").toReal());
    for (int i = 0; i < 50; ++i) held.step();
    QTest::qWait(50);
    const QStringList logged = log->messages();
    log.reset();
    const auto failed = [](const QString &m) {
      return m.contains(QLatin1String("Cannot create delegate")) || m.contains(QLatin1String("during incubation"));
    };
    QVERIFY2(std::none_of(logged.begin(), logged.end(), failed), qPrintable(logged.join(QLatin1Char('\n'))));
    QVERIFY(host.quiet());
  }

  // Every role of the demo lands on its own dashboard with figures, without a QML warning.
  void everyRoleLands_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("marker");  // an item name only that dashboard shows
    QTest::newRow("admin") << "u-admin"
                           << "branchTotalRow";
    QTest::newRow("manager") << "u-manager"
                             << "recentTransfer";
    QTest::newRow("agent") << "u-agent"
                           << "recentTransfer";
    QTest::newRow("platform") << "u-super"
                              << "organizationStatus";
  }
  void everyRoleLands() {
    QFETCH(QString, user);
    QFETCH(QString, marker);
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "DashboardScreen");
    QVERIFY(page);
    QQuickItem *list = host.waitFor("dashboardList", nullptr, 10000);
    QVERIFY(list);
    QVERIFY(host.waitFor("statValue", nullptr, 10000));
    if (user != QLatin1String("u-super")) {
      // the last 30 days reach the chart as numbers it draws
      QQuickItem *chart = host.waitFor("volumeChart", nullptr, 10000);
      QVERIFY(chart);
      QVariant values = QQmlProperty::read(chart, "values");
      if (values.canConvert<QJSValue>()) values = values.value<QJSValue>().toVariant();
      const QVariantList drawn = values.toList();
      QVERIFY(!drawn.isEmpty());
      QVERIFY(std::any_of(drawn.begin(), drawn.end(), [](const QVariant &v) { return v.toDouble() > 0; }));
    }
    QTest::qWait(200);  // the chart moves into place
    host.shoot("dashboard-" + user);
    // the end of the page: the branch table, the recent transfers, the organizations
    QVERIFY(scrollToEnd(list));
    QVERIFY(host.waitFor(marker, nullptr, 10000));
    QTest::qWait(300);
    host.shoot("dashboard-" + user + "-end");
    QVERIFY(host.quiet());
  }

  // The branch table shows every figure whole, however wide the page: its columns take what their
  // texts need, a branch's name is cut in its share, and the table scrolls sideways when they need
  // more than the page has: its scroll bar then shows, under the total row, and Shift with the
  // wheel moves it.
  void branchTableFiguresWhole_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<bool>("nameCut");
    QTest::newRow("1100") << 1100 << true << true;
    QTest::newRow("1280") << 1280 << false << true;
    QTest::newRow("1920") << 1920 << false << false;
  }
  void branchTableFiguresWhole() {
    QFETCH(int, width);
    QFETCH(bool, scrolls);
    QFETCH(bool, nameCut);
    const Json big = {
        {"id", "b1"},
        {"name", "Juba Main Market Branch"},
        {"agentCount", 1234},
        {"txCount", 987654},
        {"completed", 876543},
        {"volume", 119357470250.75},
        {"feesEarned", 2387149405.5},
        {"merchantCommissionEarned", 1193574702.25},
        {"netFloat", Json::array({{{"currency", "SSP"}, {"netFloat", -98765432109.5}}, {{"currency", "USD"}, {"netFloat", 1234567.25}}})},
        {"openingBalances", Json::array({{{"currency", "SSP"}, {"openingBalance", 45678901234.5}}})}};
    const Json small = {{"id", "b2"}, {"name", "Wau"}, {"isActive", false}, {"volume", 5}};
    const QList<BranchPerformance> branches{BranchPerformance::fromJson(big), BranchPerformance::fromJson(small)};
    QList<BranchTableRow> rows;
    for (const BranchPerformance &b : branches) rows << BranchTable::rowOf(b);
    TestContainer t(QStringLiteral("http://127.0.0.1:9"));
    PageHost host;
    QQuickItem *table = host.open(t.container, "BranchTable",
                                  {{"columns", QVariant::fromValue(BranchTable::columns())},
                                   {"branches", QVariant::fromValue(rows)},
                                   {"total", QVariant::fromValue(BranchTable::totalOf(branches))}});
    QVERIFY(table);
    host.win()->resize(width + 40, 800);
    table->setWidth(width);
    QTRY_COMPARE(countNamed(table, "branchRow"), 2);
    QTest::qWait(50);
    host.shoot(QStringLiteral("branch-table-%1").arg(width));
    QStringList cut = cutTexts(table);
    QCOMPARE(cut.removeAll(QStringLiteral("Juba Main Market Branch")) > 0, nameCut);
    QCOMPARE(cut.join(u'|'), QString());
    QQuickItem *scroll = host.waitFor("branchTableScroll");
    QVERIFY(scroll);
    QCOMPARE(scroll->property("contentWidth").toReal() > scroll->width() + 0.5, scrolls);
    QQuickItem *bar = nullptr;
    for (QQuickItem *c : scroll->childItems())
      if (c->inherits("QQuickScrollBar")) bar = c;
    QVERIFY(bar);
    QVERIFY(host.calm());
    // its handle drawn without the pointer over it
    auto *handle = bar->property("contentItem").value<QQuickItem *>();
    QVERIFY(handle);
    QCOMPARE(bar->isVisible() && handle->isVisible() && handle->opacity() * bar->opacity() > 0.5, scrolls);
    if (!scrolls) {
      QVERIFY(host.quiet());
      return;
    }
    const auto sceneRectOf = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    QQuickItem *totalRow = host.waitFor("branchTotalRow");
    QVERIFY(totalRow);
    QVERIFY2(!sceneRectOf(bar).intersects(sceneRectOf(totalRow)), "the scroll bar lies over the total row");
    const QPointF at = scroll->mapToScene(QPointF(scroll->width() / 2, scroll->height() / 2));
    QWheelEvent wheel(at, host.win()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(host.win(), &wheel);
    QTRY_VERIFY(scroll->property("contentX").toReal() > 0);
    QVERIFY(host.quiet());
  }

  void shopsSeeTheShopDashboard() {
    DemoSession demo;
    QVERIFY2(demo.start("u-shop"), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "DashboardScreen");
    QVERIFY(page);
    QTRY_VERIFY(findByType(page, "MerchantDashboardScreen"));
  }

  // The platform administrator switches an organization off and on from the dashboard.
  void platformSwitch() {
    DemoSession demo;
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "DashboardScreen");
    QVERIFY(page);
    QVERIFY(scrollToEnd(host.waitFor("dashboardList", nullptr, 10000)));
    QQuickItem *status = host.waitFor("organizationStatus", nullptr, 10000);
    QVERIFY(status);
    const QString before = status->property("text").toString();
    const QString after = before == "Active" ? "Inactive" : "Active";
    // the switch of the card that shows that status
    QQuickItem *card = status;
    while (card && !QString::fromLatin1(card->metaObject()->className()).startsWith("DashboardOrganizationCard")) card = card->parentItem();
    QVERIFY(card);
    QString toggle;
    for (QQuickItem *item : card->findChildren<QQuickItem *>())
      if (item->objectName().startsWith("organizationToggle:")) toggle = item->objectName();
    QVERIFY(!toggle.isEmpty());
    // the status of that card, not of whichever card shows first
    QVERIFY(host.click(toggle));
    QTRY_COMPARE_WITH_TIMEOUT(QQmlProperty::read(host.find("organizationStatus", card), "text").toString(), after, 10000);
    QVERIFY(host.click(toggle));
    QTRY_COMPARE_WITH_TIMEOUT(QQmlProperty::read(host.find("organizationStatus", card), "text").toString(), before, 10000);
    QVERIFY(host.quiet());
  }

  // Scrolled to the last recent transfer, the page stays there through silent reloads while the
  // figure that changed updates in place; the refresh button asks again at once.
  void reloadKeepsThePlace() {
    FakeBackend backend;
    auto calls = std::make_shared<std::atomic<int>>(0);
    backend.on("GET", "/dashboard/stats", [calls](const FakeBackend::Request &) { return FakeBackend::data(manyTransfers(40, ++*calls)); });
    backend.onData("GET", "/merchants", Json::array());
    SignedIn s(backend, userJson("MANAGER", "b1"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *page = host.open(s.t.container, "DashboardScreen");
    QVERIFY(page);
    QQuickItem *list = host.waitFor("dashboardList", nullptr, 5000);
    QVERIFY(list);
    QVERIFY(scrollToEnd(list));
    const qreal y = list->property("contentY").toReal();
    const int seen = *calls;
    QTRY_VERIFY(*calls >= seen + 3);
    QVERIFY(listSettled(list));
    QVERIFY(list->property("atYEnd").toBool());
    QCOMPARE(list->property("contentY").toReal(), y);
    // the last card shows a reply newer than the one at the scroll (replies keep coming)
    auto newer = [&] {
      for (int c = seen + 1; c <= *calls; ++c)
        if (findWithText(page, formatMoney("SSP", 1000 + c), "QQuickItem")) return true;
      return false;
    };
    QTRY_VERIFY(newer());

    const int before = requestsTo(backend, "/dashboard/stats");
    QVERIFY(host.click("refreshButton"));
    QTRY_VERIFY(requestsTo(backend, "/dashboard/stats") > before);
    QVERIFY(host.quiet());
  }

  // Silent reloads that change only the chart: the "Transfer Again" strip stays where it was
  // scrolled to and the branch table keeps its rows, the same items as before.
  void unchangedRowsSurviveReloads_data() {
    QTest::addColumn<QString>("role");
    QTest::newRow("manager's strip") << "MANAGER";
    QTest::newRow("administrator's table") << "ADMIN";
  }
  void unchangedRowsSurviveReloads() {
    QFETCH(QString, role);
    FakeBackend backend;
    auto calls = std::make_shared<std::atomic<int>>(0);
    backend.on("GET", "/dashboard/stats", [calls](const FakeBackend::Request &) {
      Json reply = manyTransfers(12, ++*calls);
      reply["branches"] =
          Json::array({{{"id", "b1"}, {"name", "Juba Main"}, {"txCount", 5}}, {{"id", "b2"}, {"name", "Wau"}, {"txCount", 3}}});
      return FakeBackend::data(reply);
    });
    backend.onData("GET", "/merchants", Json::array());
    SignedIn s(backend, userJson(role.toLatin1().constData(), "b1"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *page = host.open(s.t.container, "DashboardScreen");
    QVERIFY(page);
    const bool admin = role == "ADMIN";
    QQuickItem *strip = nullptr;
    QList<QPointer<QQuickItem>> branchRows;
    QQuickItem *list = host.waitFor("dashboardList", nullptr, 5000);
    QVERIFY(list);
    QVERIFY(host.scrollToNamed(list, admin ? "branchRow" : "transferAgainStrip"));
    if (admin) {
      QTRY_COMPARE(countNamed(page, "branchRow"), 2);
      std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item->objectName() == "branchRow") branchRows.append(item);
        for (QQuickItem *child : item->childItems()) collect(child);
      };
      collect(page);
    } else {
      strip = findUsable(list, "transferAgainStrip");
      QTRY_VERIFY(strip->property("contentWidth").toReal() > strip->width());
      strip->setProperty("contentX", 120.0);
    }
    const int seen = *calls;
    QTRY_VERIFY(*calls >= seen + 3);
    QTest::qWait(200);
    if (admin) {
      QCOMPARE(branchRows.size(), 2);
      for (const auto &row : branchRows) QVERIFY(row);
      QCOMPARE(countNamed(page, "branchRow"), 2);
    } else {
      QCOMPARE(strip->property("contentX").toReal(), 120.0);
    }
    QVERIFY(host.quiet());
  }

  // The commission page: the other view at once without a request; Week asks again and hides the date.
  void feesEarned() {
    FakeBackend backend;
    backend.onData("GET", "/dashboard/fees-earned/branches",
                   Json::parse(R"({"totalByCurrency":{"SSP":220},"branches":[{"id":"b1","name":"Juba","feesByCurrency":{"SSP":120}},
                                   {"id":"b2","name":"Wau","feesByCurrency":{"SSP":100}}]})"));
    backend.onData("GET", "/dashboard/fees-earned/companies",
                   Json::parse(R"({"companies":[{"id":"c1","name":"Nile <b>Shop</b>","commissionByCurrency":{"USD":3}}]})"));
    SignedIn s(backend, userJson("ADMIN"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *page = host.open(s.t.container, "FeesEarnedScreen");
    QVERIFY(page);
    QVERIFY(host.waitFor("feesTotal"));
    QCOMPARE(countNamed(page, "feesRowName"), 2);
    // the total's currency and amount, each branch's name and lines
    for (const char *text : {"SSP", "220", "Juba", "SSP 120", "Wau", "SSP 100"}) QVERIFY2(findWithText(page, text), text);
    QVERIFY(host.waitFor("dateButton"));
    host.shoot("fees-earned");
    QVERIFY(host.click("dateButton"));
    QVERIFY(host.click("dateButton.picker.cancel"));
    QTRY_VERIFY(!host.find("dateButton.picker.cancel"));

    const int asked = backend.count();
    QVERIFY(host.click("byBusiness"));
    QTRY_VERIFY(findWithText(page, "Nile <b>Shop</b>", "QQuickItem"));
    QVERIFY(findWithText(page, "No merchant commission earned yet.", "QQuickItem"));
    QCOMPARE(backend.count(), asked);

    QVERIFY(host.click("periodControl.1"));
    QTRY_COMPARE(QString::fromStdString(backend.last("/dashboard/fees-earned/companies").query.find("period")->second), "week");
    QTRY_VERIFY(!findUsable(host.win()->contentItem(), "dateButton"));
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestDashboardViews)
#include "tst_dashboard_views.moc"
