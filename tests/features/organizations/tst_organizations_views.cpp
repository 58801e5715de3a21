/*
 * Drives the real organizations page in a window, with a fake backend behind it and an
 * administrator signed in. Clicks and keys go in through PageHost by object name, and the results
 * are read from three sides: the QML items found in the page, the requests the backend recorded,
 * and the warnings the host collected. Backend answers have to be registered before the page
 * opens, because the tab loads as soon as it is shown. The fixed waits let animations settle
 * before a picture is taken.
 */
#include "features/organizations/organizations_tab_state.h"
#include "page_host.h"
#include "signed_in.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// Seven records, enough for the search box to show, cover a verified card with owner and date, an
// inactive rejected one and a pending one. The markup in a name and in a note is there to appear
// in the pictures as typed, not as formatting.
Json organizations() {
  Json out = Json::array({
      {{"id", "o1"},
       {"name", "Nile <b>Express</b>"},
       {"ownerName", "Nyandeng"},
       {"ownerEmail", "admin@example.com"},
       {"verified", true},
       {"branchCount", 3},
       {"createdAt", "2026-03-02T08:00:00Z"}},
      {{"id", "o2"},
       {"name", "Jonglei Quick Pay"},
       {"isActive", false},
       {"verificationStatus", "REJECTED"},
       {"verificationNote", "<i>No licence</i>"}},
      {{"id", "o3"}, {"name", "Upper Nile Cash"}, {"verificationStatus", "PENDING"}, {"ownerName", "Koang"}},
  });
  for (int i = 4; i <= 7; ++i) out.push_back({{"id", "o" + std::to_string(i)}, {"name", "Org " + std::to_string(i)}});
  return out;
}

// Compares the whole path, so requests of the shops tab, which lie under the same prefix, are not
// counted.
int listRequests(const FakeBackend &backend) {
  int n = 0;
  for (const auto &r : backend.requests())
    if (r.method == "GET" && r.path == "/organizations") ++n;
  return n;
}

OrganizationsTabState *orgsStateOf(QQuickItem *tab) { return tab->findChild<OrganizationsTabState *>(); }

}  // namespace

// The organizations page in a window: its tabs switch, a tab left is discarded and loads afresh
// when shown again, and nothing it draws (cards, dialogs) gives a QML warning.
class TestOrganizationsViews : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, so it is
  // set once ahead of all tests.
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
  void tabsComeAndGo() {
    FakeBackend backend;
    backend.onData("GET", "/organizations", organizations());
    backend.onData("GET", "/organizations/shops", Json::array());
    backend.onData("GET", "/merchants/integrations/available", Json::array());
    SignedIn s(backend, userJson("SUPER_ADMIN"));
    QVERIFY(s.ready());

    PageHost host;
    QQuickItem *page = host.open(s.t.container, "OrganizationsScreen");
    QVERIFY(page);

    QTRY_COMPARE(listRequests(backend), 1);
    QQuickItem *tab = nullptr;
    // The assignment inside the macro is repeated until the item exists; the extra parentheses
    // mark it as intended. The name is the start of the class name that the QML engine generates.
    QTRY_VERIFY((tab = findByType(page, "OrganizationsTab_QMLTYPE")));
    QTRY_VERIFY(findByType(page, "OrganizationCard_QMLTYPE"));
    QTest::qWait(100);
    host.shoot("organizations-tab");

    // both dialogs of a card open without complaint, each naming the organization pressed
    QVERIFY(host.click("rejectOrg:o3"));
    QTRY_VERIFY(host.find("rejectReason"));
    QTest::qWait(300);
    host.shoot("organizations-reject");
    QVERIFY(host.click("rejectCancel"));
    QTRY_VERIFY(!PageHost::popupShown(tab));  // gone, its dimmed cover too
    QVERIFY(host.click("deleteOrg:o3"));
    QVERIFY(host.waitFor("deleteOrgDialog.cancel"));
    // The expected text comes from the state itself, so this checks only that the dialog was given
    // the name of the pressed card; the wording is tested with the tab state.
    QCOMPARE(tab->findChild<QObject *>("deleteOrgDialog")->property("text").toString(), orgsStateOf(tab)->deleteText("Upper Nile Cash"));
    QTest::qWait(300);
    host.shoot("organizations-delete");
    QVERIFY(host.click("deleteOrgDialog.cancel"));
    QTRY_VERIFY(!PageHost::popupShown(tab));

    // QPointer turns null when the item is destroyed, which is how the loop sees that the old tab
    // was really deleted and not just hidden.
    QPointer<QQuickItem> first(tab);
    const QStringList tabs = {"organizationsTab", "shopsTab", "recoveryTab"};
    for (int index : {1, 2}) {
      QVERIFY(host.click(tabs[index]));
      QTRY_COMPARE(QQmlProperty::read(page, "currentIndex").toInt(), index);
      QTRY_VERIFY(!first);  // the first tab's content went with it
      QTest::qWait(100);
      host.shoot(index == 1 ? "organizations-business" : "organizations-recovery");
    }
    QVERIFY(host.click(tabs[0]));
    // The count was 1 until here, so 2 proves that coming back built a new tab with its own load.
    QTRY_COMPARE(listRequests(backend), 2);
    QTRY_VERIFY(findByType(page, "OrganizationsTab_QMLTYPE"));
    QTest::qWait(100);
    QVERIFY(host.quiet());
  }

  // The reason dialog stays open on a blank reason and sends nothing; a reason closes it and goes out.
  void rejectDialogKeepsABlankReason() {
    FakeBackend backend;
    backend.onData("GET", "/organizations", organizations());
    backend.onData("PUT", "/organizations/o3/decide", nullptr);
    SignedIn s(backend, userJson("SUPER_ADMIN"));
    QVERIFY(s.ready());
    PageHost host;
    QQuickItem *page = host.open(s.t.container, "OrganizationsScreen");
    QVERIFY(page);
    QQuickItem *tab = nullptr;
    QTRY_VERIFY((tab = findByType(page, "OrganizationsTab_QMLTYPE")));
    QTRY_VERIFY(findByType(page, "OrganizationCard_QMLTYPE"));
    QVERIFY(host.click("rejectOrg:o3"));
    QObject *dialog = nullptr;
    // Found by the start of its class name, since the engine adds a generated suffix.
    for (QObject *o : tab->findChildren<QObject *>())
      if (QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String("RejectReasonDialog"))) dialog = o;
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    backend.clearRequests();
    QVERIFY(host.type("rejectReason", " "));
    // The Return key and the button are separate ways to submit, and a blank reason must be
    // refused on both.
    host.press(Qt::Key_Return);
    QVERIFY(host.click("rejectSubmit"));
    QTest::qWait(50);
    // Checked after a short wait, because a dialog that was wrongly closing would need a moment to
    // become invisible.
    QVERIFY(dialog->property("visible").toBool());
    QVERIFY(host.type("rejectReason", " No licence "));
    QVERIFY(host.click("rejectSubmit"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // The blanks typed around the reason are gone from the body, so it was trimmed between the
    // field and the request.
    QTRY_COMPARE(QString::fromStdString(backend.last("/organizations/o3/decide").body),
                 QStringLiteral(R"({"decision":"REJECT","reason":"No licence"})"));
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestOrganizationsViews)
#include "tst_organizations_views.moc"
