/*
 * Tests the page that offers two cards, one per door, for signing in or signing up. The purpose
 * given to the state picks the card texts and the routes, and choosing a card moves the shared
 * router. The tests check both the location and whether something lies beneath it, because opening
 * a door stacks a page while returning to sign-in replaces the stack. No fake backend is needed,
 * as the assertions concern only texts, colours and routes.
 */
#include "core/auth/auth_notifier.h"
#include "core/router/router.h"
#include "features/auth/door_choice_state.h"
#include "features/auth/door_style.h"
#include "test_container.h"

#include <QtTest>

class TestDoorChoice : public QObject {
  Q_OBJECT

  std::unique_ptr<TestContainer> tc;

  Router &router() { return tc->container.read(routerProvider); }
  std::unique_ptr<DoorChoiceState> page(const char *purpose) {
    auto s = std::make_unique<DoorChoiceState>();
    s->setContainer(&tc->container);
    s->setPurpose(purpose);
    return s;
  }

private Q_SLOTS:
  void init() {
    Timing t;
    t.splashDelay = std::chrono::milliseconds(1);
    tc = std::make_unique<TestContainer>(QStringLiteral("http://127.0.0.1:9"), t);
    // Waits until start-up has signed out and landed on /login. A redirect still pending could
    // otherwise overtake the navigation a test makes.
    QTRY_COMPARE(tc->container.read(authProvider).state().status, AuthStatus::unauthenticated);
    QTRY_COMPARE(router().location(), QStringLiteral("/login"));
  }

  void cardsOpenTheirDoorOnTop_data() {
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("sign in, business") << "signIn"
                                       << "/login" << 0 << "/login/business"
                                       << "Money Transfer Agency"
                                       << "Admin, Manager or Agent login.";
    QTest::newRow("sign in, shop") << "signIn"
                                   << "/login" << 1 << "/login/shop"
                                   << "Personal or Business"
                                   << "Sign in to your Pay ID account.";
    QTest::newRow("sign up, business") << "signUp"
                                       << "/signup" << 0 << "/signup/business"
                                       << "Money Transfer Agency"
                                       << "Run branches, agents and send/receive transfers.";
    QTest::newRow("sign up, shop") << "signUp"
                                   << "/signup" << 1 << "/signup/shop"
                                   << "Personal or Business"
                                   << "Get a Pay ID and accept payments through any Money Transfer Agency.";
  }
  void cardsOpenTheirDoorOnTop() {
    QFETCH(QString, purpose);
    QFETCH(QString, from);
    QFETCH(int, card);
    QFETCH(QString, to);
    // Starts from the page the card belongs to, so that the pop further down has a known place to
    // return to.
    router().go(from);
    auto s = page(purpose.toLatin1().constData());
    const QVariantMap c = s->cards().at(card).toMap();
    QTEST(c.value("title").toString(), "title");
    QTEST(c.value("subtitle").toString(), "subtitle");
    // The colour is looked up by the card's own door key, which ties the card to the same style
    // source as the pages behind it.
    QCOMPARE(c.value("color").value<QColor>(), DoorStyle::colorOf(c.value("door").toString()));
    QCOMPARE(c.value("icon").toString(), card == 0 ? QStringLiteral("apartment") : QStringLiteral("storefront"));
    s->choose(card);
    QCOMPARE(router().location(), to);
    // The door was stacked on the choice, so going back returns to the starting page.
    QVERIFY(router().canPop());
    router().pop();
    QCOMPARE(router().location(), from);
    // The valid indexes are 0 and 1. An index past the last card is ignored and the location
    // stays.
    s->choose(2);
    QCOMPARE(router().location(), from);
  }

  void links() {
    auto choice = page("signIn");
    choice->openGetInTouch();
    QCOMPARE(router().location(), QStringLiteral("/get-in-touch"));
    // Takes /get-in-touch off again, so that the next link is opened from the choice page.
    router().pop();
    choice->openSignUp();
    QCOMPARE(router().location(), QStringLiteral("/signup"));
    // "Sign in" from the sign-up choice leaves nothing beneath
    page("signUp")->openSignIn();
    QCOMPARE(router().location(), QStringLiteral("/login"));
    // Had the page been stacked, /signup would still be beneath and canPop() would be true.
    QVERIFY(!router().canPop());
  }

  void doorColours() {
    QCOMPARE(DoorStyle::colorOf("business"), QColor(0xFF0058D0u));
    QCOMPARE(DoorStyle::colorOf("shop"), QColor(0xFF26AC41u));
    // The match is exact and case-sensitive. Shop with a capital, like the empty door below, falls
    // back to the business colour.
    QCOMPARE(DoorStyle::colorOf("Shop"), QColor(0xFF0058D0u));
    QCOMPARE(DoorStyle::colorOf(""), QColor(0xFF0058D0u));
  }
};

QTEST_GUILESS_MAIN(TestDoorChoice)
#include "tst_door_choice.moc"
