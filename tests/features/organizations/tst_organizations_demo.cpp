// The platform administrator of the demo runs every organization action through the tab's state
// against the demo backend that `scripts/run --demo` starts.
//! ctest-timeout: 120

#include "core/screen/snack_bar_service.h"
#include "demo_session.h"
#include "features/organizations/organizations_tab_state.h"

#include <QtTest>

namespace {

// Runs the organization actions in sequence on one demo session and one tab shared by all the
// tests. Qt Test calls the slots in the order they are declared, and later ones build on earlier
// ones: org-4 is approved and org-5 rejected before both are deleted at the end. An action is
// followed by settled(), after which the cards are read again by name; a name that is not listed
// gives an empty map.
QVariantMap cardNamed(const OrganizationsTabState &s, const QString &name) {
  for (const auto &c : s.cards())
    if (c.toMap().value("name") == name) return c.toMap();
  return {};
}

QString namesOf(const QVariantList &cards) {
  QStringList out;
  for (const auto &c : cards) out << c.toMap().value("name").toString();
  return out.join(", ");
}

}  // namespace

class TestOrganizationsDemo : public QObject {
  Q_OBJECT

  DemoSession demo;
  // Created only once the demo session has started, and declared after it, so the tab is destroyed
  // before the container it uses.
  std::unique_ptr<OrganizationsTabState> tab;

  // True once nothing is loading or busy and no error is left; a wait of over ten seconds counts
  // as failure.
  bool settled() {
    return QTest::qWaitFor([&] { return !tab->loading() && tab->busyIds().isEmpty(); }, 10000) && tab->error().isEmpty();
  }
  QString snack() { return demo.container().read(snackBarProvider).text(); }

private Q_SLOTS:
  // Messages wait their turn: each action's own shows at once only on an empty bar.
  void init() { demo.container().read(snackBarProvider).dismiss(); }
  void initTestCase() {
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    tab = std::make_unique<OrganizationsTabState>();
    tab->setContainer(&demo.container());
    tab->load();
    QVERIFY(settled());
  }

  void pendingFirstWithASearchBox() {
    QVERIFY(tab->searchShown());
    const QStringList names = namesOf(tab->cards()).split(", ");
    QCOMPARE(names.mid(0, 2), QStringList({"Bahr el Ghazal Transfers", "Upper Nile Cash Express"}));
    QCOMPARE(cardNamed(*tab, "Jonglei Quick Pay").value("chipText").toString(), QStringLiteral("Registration Rejected"));
    QVERIFY(!cardNamed(*tab, "Jonglei Quick Pay").value("reason").toString().isEmpty());
    QCOMPARE(cardNamed(*tab, "Yei River Remittance").value("chipText").toString(), QString());
  }

  void approve() {
    tab->approve("org-4");
    QVERIFY(settled());
    QCOMPARE(snack(), QStringLiteral("Bahr el Ghazal Transfers approved — they can now log in"));
    const auto c = cardNamed(*tab, "Bahr el Ghazal Transfers");
    QCOMPARE(c.value("chipText").toString(), QString());
    QVERIFY(!c.value("canApprove").toBool());
  }

  void reject() {
    // A reason of blanks is refused on the spot, with no request to wait for; the real one is
    // trimmed before it is shown.
    QVERIFY(!tab->reject("org-5", "   "));
    QVERIFY(tab->reject("org-5", "  Licence number does not match  "));
    QVERIFY(settled());
    QCOMPARE(snack(), QStringLiteral("Upper Nile Cash Express's registration was rejected"));
    const auto c = cardNamed(*tab, "Upper Nile Cash Express");
    QCOMPARE(c.value("reason").toString(), QStringLiteral("Reason: Licence number does not match"));
    // A rejected organization can still be approved, but not rejected a second time.
    QVERIFY(c.value("canApprove").toBool());
    QVERIFY(!c.value("canReject").toBool());
  }

  void verifyAndActivate() {
    tab->toggleVerified("org-3");
    QVERIFY(settled());
    QCOMPARE(cardNamed(*tab, "Sudd Valley Remit").value("verifyText").toString(), QStringLiteral("Un-verify"));
    tab->toggleActive("org-7");
    QVERIFY(settled());
    QCOMPARE(cardNamed(*tab, "Kapoeta Money Services").value("activeText").toString(), QStringLiteral("Active"));
    // The second toggle puts org-7 back to inactive, as it was before this test.
    tab->toggleActive("org-7");
    QVERIFY(settled());
    QCOMPARE(cardNamed(*tab, "Kapoeta Money Services").value("activeText").toString(), QStringLiteral("Inactive"));
  }

  // Deleting down to five hides the box and its text with it.
  void deleteDownToFive() {
    tab->setSearch("nile");
    QCOMPARE(namesOf(tab->cards()), QStringLiteral("Nile Express Transfers, Upper Nile Cash Express"));
    for (const char *id : {"org-6", "org-5", "org-4"}) {
      tab->remove(id);
      QVERIFY(settled());
    }
    // Five cards means the whole list is back: had the "nile" filter stayed, of the two names it
    // matched only Nile Express Transfers would remain.
    QCOMPARE(tab->cards().size(), 5);
    QVERIFY(!tab->searchShown());
    QCOMPARE(tab->search(), QString());
    // org-4 and org-5 are the two named in the earlier tests, so this is org-6.
    QVERIFY(cardNamed(*tab, "Jonglei Quick Pay").isEmpty());
  }
};

QTEST_MAIN(TestOrganizationsDemo)
#include "tst_organizations_demo.moc"
