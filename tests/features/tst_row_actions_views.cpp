// Every list whose rows act, in a window: the pointer rests on one row's action and presses it;
// the list changes (a reload reorders it, the row leaves) so that another row's same action comes
// to lie under the still pointer. A click there at once does nothing; once the pointer has moved,
// or the row has lain there for the window's moment, the same click acts.
#include "page_host.h"
#include "signed_in.h"

#include <QQuickItem>
#include <QtTest>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/qml_module.h"

namespace {

// One read of the page: what the server answers before the first row's action and after it
// (null: the same).
struct ActingRead {
  std::string path;
  Json before;
  // Null stands for "no change", so a read that empties must say so with an empty array, which is
  // not null and does replace the first answer.
  Json after = nullptr;
};

// One list page: who opens it, what it reads, and its two rows' same action.
struct ActingPage {
  QString page;
  Json user;
  std::vector<ActingRead> reads;
  // The request on firstPath is what switches the reads to their later answers. The one on
  // secondPath is only answered and counted.
  std::string method, firstPath, secondPath;
  QString first, second;  // the two rows' buttons
  Json answer = nullptr;  // what the action's request answers
};

// `more` is taken by value, so a constant shared by several rows, such as `pending`, is copied and
// never altered. An "id" or "name" already in it is overwritten.
Json named(const char *id, const char *name, Json more = Json::object()) {
  more["id"] = id;
  more["name"] = name;
  return more;
}

Json actingShop() {
  return {{"id", "sh-01"},
          {"name", "Konyo Konyo Traders"},
          {"payId", "4821730"},
          {"links", Json::array({{{"organizationId", "org-1"},
                                  {"organizationName", "Nile Express"},
                                  {"balances", Json::array({{{"currency", "SSP"}, {"balance", 500}}})}}})}};
}

// Turns a case name into its page, reads and buttons. Names with the same beginning share a
// branch, and their ending picks the action. The second row must end up where the first row's
// button was, or the pointer test waits in vain for it.
ActingPage actingPage(const QString &name) {
  const Json admin = userJson("SUPER_ADMIN");
  if (name == "organizations, approve") {
    const Json pending = {{"ownerName", "Koang"}, {"verificationStatus", "PENDING"}};
    const Json nile = named("o1", "Nile Express");
    // The later answer keeps o3 ahead of o8 and changes only its status. The case therefore relies
    // on the page to bring o8's button to the place of o3's.
    return {"OrganizationsScreen",
            admin,
            {{"/organizations", Json::array({named("o3", "Upper Nile Cash", pending), named("o8", "Bor Cash", pending), nile}),
              Json::array({named("o3", "Upper Nile Cash", {{"ownerName", "Koang"}, {"verificationStatus", "APPROVED"}}),
                           named("o8", "Bor Cash", pending), nile})}},
            "PUT",
            "/organizations/o3/decide",
            "/organizations/o8/decide",
            "approveOrg:o3",
            "approveOrg:o8"};
  }
  if (name.startsWith("supply, ")) {
    // The verb goes into both the request path and the button name: "supply, confirm" gives
    // "/branches/supplies/s1/confirm" and "supply-confirm:s1".
    const std::string verb = name.endsWith("confirm") ? "confirm" : "reject";
    const Json waiting = {{"fromBranchId", "b2"}, {"toBranchId", "b1"}, {"amount", 900}, {"createdByName", "Bol"}};
    Json first = waiting, second = waiting, decided = waiting;
    // `decided` shares the id s1 with `first`, so the reload shows the same supply in a new state
    // and not a third one. The waiting rows carry no status, which BranchSupply reads as PENDING.
    first["id"] = decided["id"] = "s1";
    second["id"] = "s3";
    decided["status"] = verb == "confirm" ? "CONFIRMED" : "REJECTED";
    return {"SupplyScreen",
            userJson("MANAGER", "b1"),
            {{"/branches", Json::array({named("b1", "Juba Main"), named("b2", "Wau Market")})},
             {"/branches/supplies", Json::array({first, second}), Json::array({decided, second})}},
            "PUT",
            "/branches/supplies/s1/" + verb,
            "/branches/supplies/s3/" + verb,
            QString::fromStdString("supply-" + verb + ":s1"),
            QString::fromStdString("supply-" + verb + ":s3")};
  }
  if (name.startsWith("shops, ")) {
    // the changed shop goes below the other
    const bool verify = name.endsWith("verify"), onOff = name.endsWith("on/off");
    // To put withdrawals back on, both shops have to start suspended, so that both rows offer the
    // same action. The other two cases need no flag at the start.
    const Json state = verify || onOff ? Json::object() : Json{{"withdrawal_suspended", true}};
    const Json changed = verify ? Json{{"verified", true}} : onOff ? Json{{"is_active", false}} : Json{{"withdrawal_suspended", false}};
    const char *button = verify ? "verifyShop:" : onOff ? "toggleShop:" : "suspendShop:";
    const std::string action = verify ? "verify" : onOff ? "toggle-active" : "suspend-withdrawals";
    return {"ShopsTab",
            admin,
            {{"/organizations/shops", Json::array({named("s1", "Bor Agro", state), named("s2", "Yei Honey", state)}),
              Json::array({named("s2", "Yei Honey", state), named("s1", "Bor Agro", changed)})},
             {"/merchants/integrations/available", Json::array()}},
            "PUT",
            "/organizations/shops/s1/" + action,
            "/organizations/shops/s2/" + action,
            button + QStringLiteral("s1"),
            button + QStringLiteral("s2")};
  }
  if (name.startsWith("staff, ")) {
    const bool unlock = name.endsWith("unlock");
    // Five failed logins on both rows make each of them one to unlock. The on/off case starts from
    // 0, and there the change is made to isActive instead.
    const Json state = {{"role", "AGENT"}, {"branchId", "b1"}, {"failedLoginAttempts", unlock ? 5 : 0}};
    Json changed = state;
    if (unlock)
      changed["failedLoginAttempts"] = 0;
    else
      changed["isActive"] = false;
    // Switching a person on or off is a PUT on the agent itself, unlocking is one on its "/unlock"
    // path. The reload then lists a2 first, which puts its button where a1's was.
    return {"AgentsScreen",
            userJson("MANAGER", "b1"),
            {{"/agents", Json::array({named("a1", "Mary Kiden", state), named("a2", "Ladu Wani", state)}),
              Json::array({named("a2", "Ladu Wani", state), named("a1", "Mary Kiden", changed)})},
             {"/branches", Json::array({named("b1", "Juba Main")})}},
            "PUT",
            unlock ? "/agents/a1/unlock" : "/agents/a1",
            unlock ? "/agents/a2/unlock" : "/agents/a2",
            unlock ? "unlockAgent:a1" : "toggleAgent:a1",
            unlock ? "unlockAgent:a2" : "toggleAgent:a2"};
  }
  // This case gives the action an answer of its own, the branch b1. ActingBackend sends that same
  // body for the second row's request too.
  if (name == "branches, on/off")
    return {"BranchesScreen",
            userJson("ADMIN"),
            {{"/branches", Json::array({named("b1", "Juba Main"), named("b2", "Wau Market")}),
              Json::array({named("b2", "Wau Market"), named("b1", "Juba Main", {{"isActive", false}})})}},
            "PUT",
            "/branches/b1",
            "/branches/b2",
            "toggleBranch:b1",
            "toggleBranch:b2",
            named("b1", "Juba Main")};
  if (name == "fraud alerts, reviewed") {
    // The total follows the list, so it falls from 2 to 1 when fa-1 leaves and the page's count
    // agrees with its rows.
    const auto page = [](Json alerts) { return Json{{"alerts", alerts}, {"total", alerts.size()}, {"page", 1}, {"pages", 1}}; };
    const Json login = {{"type", "LOGIN"}, {"summary", "Signed in from Kampala"}};
    Json first = login, second = login;
    first["id"] = "fa-1";
    second["id"] = "fa-2";
    return {"FraudAlertsScreen",
            admin,
            {{"/fraud-alerts", page(Json::array({first, second})), page(Json::array({second}))}},
            "PUT",
            "/fraud-alerts/fa-1/review",
            "/fraud-alerts/fa-2/review",
            "markReviewed:fa-1",
            "markReviewed:fa-2"};
  }
  if (name == "platform dashboard, on/off") {
    // The summary stays at 2 before and after, since a company switched off moves down the list
    // but does not leave it.
    const auto stats = [](Json companies) { return Json{{"summary", {{"totalOrgs", 2}}}, {"companies", companies}}; };
    return {"PlatformDashboardScreen",
            admin,
            {{"/dashboard/platform-stats", stats(Json::array({named("o1", "Nile Express"), named("o2", "Sudd Cash")})),
              stats(Json::array({named("o2", "Sudd Cash"), named("o1", "Nile Express", {{"isActive", false}})}))},
             {"/reports/daily", {{"summary", {{"total", 7}, {"totalAmount", 125000}}}}}},
            "PUT",
            "/organizations/o1/toggle-active",
            "/organizations/o2/toggle-active",
            "organizationToggle:o1",
            "organizationToggle:o2"};
  }
  // Approved or rejected, the request drops out of the later answer, so lr-2 moves up into its
  // place. The answer word ends the path and starts the button name, as in "approve_lr-1".
  if (name.startsWith("link requests, ")) {
    const std::string answer = name.endsWith("approve") ? "approve" : "reject";
    const Json second = {{"id", "lr-2"}, {"organization_name", "Juba Link"}, {"commission_rate", 1.5}};
    return {"MerchantDashboardScreen",
            userJson("COMPANY"),
            {{"/merchants/me", actingShop()},
             {"/merchants/link-requests",
              Json::array({{{"id", "lr-1"}, {"organization_name", "Sudd Valley Remit"}, {"commission_rate", 1.5}}, second}),
              Json::array({second})}},
            "POST",
            "/merchants/link-requests/lr-1/" + answer,
            "/merchants/link-requests/lr-2/" + answer,
            QString::fromStdString(answer + "_lr-1"),
            QString::fromStdString(answer + "_lr-2")};
  }
  if (name == "sent link requests, cancel") {
    // Both requests carry the same merchant name, so only their ids tell the two rows and their
    // buttons apart.
    const auto sent = [](const char *id, const char *merchant) {
      return Json{{"id", id}, {"merchant_id", merchant}, {"merchant_name", "Bor Agro"}};
    };
    return {"MerchantsScreen",
            userJson("ADMIN"),
            {{"/merchants", Json::array()},
             {"/merchants/link-requests/sent", Json::array({sent("r1", "m1"), sent("r2", "m2")}), Json::array({sent("r2", "m2")})}},
            "DELETE",
            "/merchants/link-requests/r1",
            "/merchants/link-requests/r2",
            "cancelRequest-r1",
            "cancelRequest-r2"};
  }
  // The last case is reached by elimination. A name that matches nothing gives an ActingPage with
  // an empty page, which the pointer test reports as "no such page".
  if (name != "withdrawal requests, cancel") return {};
  // The code doubles as the id, so whichever of the two the page builds its path and button name
  // from, they come out the same.
  const auto request = [](const char *code, const char *status) {
    return Json{{"id", code}, {"code", code}, {"amount", 250}, {"currency", "SSP"}, {"status", status}};
  };
  return {"WithdrawalRequestScreen",
          userJson("COMPANY"),
          {{"/merchants/me", actingShop()},
           {"/merchants/withdrawal-requests", Json::array({request("KX7Q2M", "PENDING"), request("QM2L8E", "PENDING")}),
            Json::array({request("QM2L8E", "PENDING"), request("KX7Q2M", "CANCELLED")})}},
          "POST",
          "/merchants/withdrawal-requests/KX7Q2M/cancel",
          "/merchants/withdrawal-requests/QM2L8E/cancel",
          "cancel_KX7Q2M",
          "cancel_QM2L8E"};
}

// Scene coordinates are what QTest's mouse calls on the window take. An 80 by 30 button at (100,
// 200) gives a rectangle whose centre is (140, 215).
QRectF actingRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// Both tests run over these names, and actingPage() has to know each one. The text after the comma
// matters as well, because its ending selects the action.
const char *const kActingPages[] = {"organizations, approve",
                                    "supply, confirm",
                                    "supply, reject",
                                    "shops, verify",
                                    "shops, on/off",
                                    "shops, withdrawals back on",
                                    "staff, on/off",
                                    "staff, unlock",
                                    "branches, on/off",
                                    "fraud alerts, reviewed",
                                    "platform dashboard, on/off",
                                    "link requests, approve",
                                    "link requests, reject",
                                    "sent link requests, cancel",
                                    "withdrawal requests, cancel"};

// The page's backend: its reads answer `after` once the first row's action has gone out.
struct ActingBackend {
  FakeBackend backend;
  // Shared with the handlers, which run on the server's threads: hence atomic, and held by
  // shared_ptr so that it lives as long as any handler that reads it.
  std::shared_ptr<std::atomic<bool>> acted = std::make_shared<std::atomic<bool>>(false);

  explicit ActingBackend(const ActingPage &p) {
    for (const ActingRead &read : p.reads)
      backend.on("GET", read.path, [acted = acted, read](const FakeBackend::Request &) {
        // Before the action each read gives `before`. After it, a read with a later answer gives
        // that one, and the others go on as they were.
        return FakeBackend::data(*acted && !read.after.is_null() ? read.after : read.before);
      });
    // The flag is set before the reply is built, so a reload started by that reply already finds
    // the changed list. Set later, the page could read the old rows once more.
    backend.on(p.method, p.firstPath, [acted = acted, answer = p.answer](const FakeBackend::Request &) {
      *acted = true;
      return FakeBackend::data(answer);
    });
    backend.onData(p.method, p.secondPath, p.answer);
  }
};

// Climbs from the parent, so the item itself is not considered. The check goes by class name
// through the meta-object, which spares a private Qt header and also accepts types derived from
// ListView. Gives null for a null item or one outside a list.
QQuickItem *listAround(QQuickItem *item) {
  for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
    if (p->inherits("QQuickListView")) return p;
  return nullptr;
}

}  // namespace

class TestRowActionsViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Each of the 15 names runs twice, once per way of freeing the button, which makes 30 rows.
  void anActionBringsNoOtherUnderThePointer_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("waits");  // the person waits the moment out, or moves the pointer
    for (const char *name : kActingPages)
      for (const bool waits : {false, true})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), waits ? "waited" : "moved")))
            << QString::fromLatin1(name) << waits;
  }
  void anActionBringsNoOtherUnderThePointer() {
    QFETCH(QString, name);
    QFETCH(bool, waits);
    const ActingPage p = actingPage(name);
    QVERIFY2(!p.page.isEmpty(), "no such page");
    ActingBackend acting(p);
    FakeBackend &backend = acting.backend;
    SignedIn s(backend, p.user);
    QVERIFY(s.ready());
    // on the test clock, which stands still but where the test moves it
    const std::chrono::milliseconds moment{1000};
    // Set before the page opens, and to a round 1000 ms, so the steps of 999 and 1 further down
    // meet its edge exactly.
    s.t.container.read(appConfigProvider).timing.pointerMoment = moment;
    PageHost host;
    QVERIFY(host.open(s.t.container, p.page));
    QVERIFY(host.loaded());
    QQuickItem *first = host.waitFor(p.first);
    QVERIFY(first);
    PageHost::scrollTo(first);
    // The place is remembered only once the button has come to rest. Taken during a scroll, the
    // point could miss the button.
    QVERIFY(host.still(first));
    // A point is kept and not the item, because the reload may move or destroy the first row while
    // the pointer stays where it is.
    const QPointF pointer = actingRect(first).center();
    QVERIFY(host.click(first));
    QTRY_COMPARE(backend.count(p.method, p.firstPath), 1);
    QQuickItem *second = nullptr;
    // The reload arrives in its own time, so the search is repeated until the second button covers
    // the remembered point. It looks the item up anew each time, as the row may be rebuilt
    // meanwhile.
    QTRY_VERIFY((second = host.find(p.second)) && actingRect(second).contains(pointer));
    QVERIFY(host.still(second));

    QTest::mouseClick(host.win(), Qt::LeftButton, Qt::NoModifier, pointer.toPoint());
    // Real time for a wrongly sent request to reach the backend, since a count taken at once would
    // be 0 either way. The test clock stands still meanwhile, so none of the moment is used up.
    QTest::qWait(200);
    QCOMPARE(backend.count(p.method, p.secondPath), 0);

    if (waits) {
      // At 999 of 1000 ms the click must still do nothing, and one more millisecond lets the next
      // one act. This also shows that a refused click does not start the wait afresh.
      s.t.clock->advance(moment - std::chrono::milliseconds(1));
      QTest::mouseClick(host.win(), Qt::LeftButton, Qt::NoModifier, pointer.toPoint());
      QTest::qWait(200);
      QCOMPARE(backend.count(p.method, p.secondPath), 0);
      s.t.clock->advance(std::chrono::milliseconds(1));
    } else {
      // Away by 30 and back to the same point, with the clock untouched: the movement alone has to
      // make the button act.
      QTest::mouseMove(host.win(), (pointer + QPointF(0, 30)).toPoint());
      QTest::mouseMove(host.win(), pointer.toPoint());
    }
    QTest::mouseClick(host.win(), Qt::LeftButton, Qt::NoModifier, pointer.toPoint());
    QTRY_COMPARE(backend.count(p.method, p.secondPath), 1);
    QVERIFY(host.quiet());
  }

  // Done by keys, a row's action leaves the keyboard in the list, on a control of the row that
  // now stands where it stood (its own, if it stays), never on nothing; and its ring shows.
  void anActionByKeysKeepsTheKeyboardInTheList_data() {
    // The filter looks only at the start of the name, so "sent link requests, cancel" stays in and
    // 13 of the 15 cases run.
    QTest::addColumn<QString>("name");
    // the shop's link requests stand in its dashboard's column, not in a list
    for (const char *name : kActingPages)
      if (!QByteArray(name).startsWith("link requests")) QTest::newRow(name) << QString::fromLatin1(name);
  }
  void anActionByKeysKeepsTheKeyboardInTheList() {
    QFETCH(QString, name);
    const ActingPage p = actingPage(name);
    ActingBackend acting(p);
    SignedIn s(acting.backend, p.user);
    QVERIFY(s.ready());
    PageHost host;
    QVERIFY(host.open(s.t.container, p.page));
    QVERIFY(host.loaded());
    QQuickItem *first = host.waitFor(p.first);
    QVERIFY(first);
    // Looked up before the action, while the first button surely exists. Its row may be gone
    // afterwards, but the list is still there to compare the focus with.
    QQuickItem *list = listAround(first);
    QVERIFY(list);
    // The Tab reason matters: visualFocus, checked below, is true only for focus that came by the
    // keyboard.
    first->forceActiveFocus(Qt::TabFocusReason);
    host.press(Qt::Key_Return);
    QTRY_COMPARE(acting.backend.count(p.method, p.firstPath), 1);
    QVERIFY(host.loaded());
    // Holds only when the focused item lies inside the list, shows its focus ring, and no popup is
    // open over the page.
    const auto inList = [&] {
      QQuickItem *f = host.win()->activeFocusItem();
      return f && list->isAncestorOf(f) && f->property("visualFocus").toBool() && !PageHost::popupShown(host.win());
    };
    // Retried, because the focus may settle only after the reloaded rows are built. The single
    // check after the pause catches a focus that is lost again later.
    QTRY_VERIFY2(inList(), qPrintable(focusNameIn(host)));
    QTest::qWait(300);  // and it stays there
    QVERIFY2(inList(), qPrintable(focusNameIn(host)));
    QVERIFY(host.quiet());
  }

private:
  // Words for a failed check: the class and object name of the focused item, or "no focus" when
  // the window has none.
  static QString focusNameIn(PageHost &host) {
    QQuickItem *f = host.win()->activeFocusItem();
    return f ? QStringLiteral("the focus is on %1 \"%2\"").arg(QLatin1String(f->metaObject()->className()), f->objectName())
             : QStringLiteral("no focus");
  }
};

// These tests need a real window, so the main function has to set up a GUI application.
QTEST_MAIN(TestRowActionsViews)
#include "tst_row_actions_views.moc"
