#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "features/agents/agents_screen_state.h"
#include "page_host.h"

#include <QQmlProperty>
#include <QtTest>

#include "app/qml_module.h"

#include <optional>

namespace {

// The card row of the agent with that id, from the page's list.
std::optional<AgentEntry> agentRow(AgentsScreenState *state, const QString &id) {
  for (int i = 0; i < state->rowsModel()->count(); ++i) {
    const auto card = state->rowsModel()->at(i).value("card").value<AgentEntry>();
    if (card.id == id) return card;
  }
  return std::nullopt;
}

}  // namespace

// The staff page against the demo, pressed as an organization administrator would: each button of
// a card does its own job on its own agent.
class TestAgentsViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cardButtonsActOnTheirAgent() {
    DemoSession demo;
    QVERIFY2(demo.start("u-admin"), qPrintable(demo.error));
    demo.container().read(routerProvider).go("/agents");
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "AgentsScreen");
    QVERIFY(page);
    auto *state = page->findChild<AgentsScreenState *>();
    QVERIFY(state);
    QTRY_VERIFY(agentRow(state, "st-03"));
    QVERIFY(agentRow(state, "st-03")->canUnlock);  // five failed sign-ins
    const bool wasActive = agentRow(state, "st-03")->isActive;

    // Unlock clears the failed sign-ins and nothing else: the account stays as active as it was
    QQuickItem *list = findByType(page, "RefreshList");
    QVERIFY(list);
    QVERIFY(host.click(host.scrollToNamed(list, "unlockAgent:st-03")));
    QTRY_COMPARE(demo.container().read(snackBarProvider).text(), QStringLiteral("Grace Poni Lado unlocked"));
    QTRY_VERIFY(!agentRow(state, "st-03")->canUnlock);
    QCOMPARE(agentRow(state, "st-03")->isActive, wasActive);
    QVERIFY(!host.waitFor("unlockAgent:st-03", nullptr, 200));

    // the PIN reset asks first, naming the agent whose button it was
    QVERIFY(host.click(host.scrollToNamed(list, "resetPin:st-01")));
    QQuickItem *cancel = host.waitFor("resetPinDialog.cancel");
    QVERIFY(cancel);
    QCOMPARE(page->findChild<QObject *>("resetPinDialog")->property("text").toString(), state->resetPinText("Mary Kiden"));
    QVERIFY(host.click(cancel));
    QTRY_VERIFY(!page->findChild<QObject *>("resetPinDialog")->property("visible").toBool());
    QVERIFY(agentRow(state, "st-01")->isActive);
    QVERIFY(host.quiet());
  }

  // An oversight tile shows its account's status beside the report button, which opens that
  // account's activity report.
  void anOversightTileOpensItsReport() {
    DemoSession demo;
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    Router &router = demo.container().read(routerProvider);
    router.go("/agent-oversight");
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "AgentOversightScreen");
    QVERIFY(page);
    QQuickItem *list = findByType(page, "RefreshList");
    QVERIFY(list);
    QQuickItem *report = host.scrollToNamed(list, "activityReport:st-01");
    QVERIFY(report);
    QQuickItem *tile = report;
    while (tile && !QString::fromLatin1(tile->metaObject()->className()).startsWith("AgentTile")) tile = tile->parentItem();
    QVERIFY(tile);
    QQuickItem *pill = findByType(tile, "StatusPill");
    QVERIFY(pill && pill->isVisible());
    QCOMPARE(pill->property("text").toString(), tile->property("statusText").toString());
    QVERIFY(!pill->property("text").toString().isEmpty());
    const qsizetype depth = router.stack().size();
    QVERIFY(host.click(report));
    QTRY_COMPARE(router.stack().size(), depth + 1);
    QVERIFY(router.stack().last().component.toString().endsWith("StaffActivityReportScreen.qml"));
    QCOMPARE(router.stack().last().props.value("userId").toString(), QStringLiteral("st-01"));
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestAgentsViews)
#include "tst_agents_views.moc"
