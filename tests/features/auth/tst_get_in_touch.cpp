/*
 * Tests the contact page, whose rows open links through the system. A fake opener takes the place
 * of the real one in the container, records the links and plays out each outcome: opened, refused,
 * answered late or failed. The tests then look at the snack bar and the log, where the page's
 * reaction shows.
 */
#include "core/screen/snack_bar_service.h"
#include "fake_link_opener.h"
#include "features/auth/get_in_touch_screen_state.h"
#include "log_capture.h"
#include "test_container.h"

#include <QtTest>

class TestGetInTouch : public QObject {
  Q_OBJECT

  std::unique_ptr<TestContainer> tc;
  // Not owned. The container holds the opener, so this pointer is valid only until init() replaces
  // the container.
  FakeLinkOpener *opener = nullptr;

  std::unique_ptr<GetInTouchScreenState> page() {
    auto s = std::make_unique<GetInTouchScreenState>();
    s->setContainer(&tc->container);
    return s;
  }
  SnackBarService &snacks() { return tc->container.read(snackBarProvider); }

private Q_SLOTS:
  void init() {
    tc = std::make_unique<TestContainer>();
    auto o = std::make_unique<FakeLinkOpener>();
    // Taken before the move below, which leaves o empty.
    opener = o.get();
    tc->container.override(linkOpenerProvider, std::unique_ptr<LinkOpener>(std::move(o)));
  }

  void rowsAndTheirLinks() {
    auto s = page();
    const QVariantList rows = s->contacts();
    QCOMPARE(rows.size(), 3);
    QStringList titles;
    for (const QVariant &r : rows) titles << r.toMap().value("title").toString();
    QCOMPARE(titles, QStringList({"Email Us", "Visit Our Website", "Like Us on Facebook"}));

    const QString address = rows[0].toMap().value("subtitle").toString();
    QCOMPARE(s->linkOf(0).scheme(), QStringLiteral("mailto"));
    // The mail link is built from the address the row shows, so the two can't drift apart.
    QCOMPARE(s->linkOf(0).path(), address);
    QCOMPARE(s->linkOf(1).toString(), rows[1].toMap().value("subtitle").toString());
    // the social row opens the profile, not the text it shows
    QVERIFY(s->linkOf(2).scheme() == "https");
    QVERIFY(s->linkOf(2).toString() != rows[2].toMap().value("subtitle").toString());
    // Indexes off either end give an empty link, and openLink(7) further down relies on the same
    // rule to do nothing.
    QVERIFY(s->linkOf(3).isEmpty());
    QVERIFY(s->linkOf(-1).isEmpty());
  }

  void opensThroughTheSystem_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("bar");
    QTest::newRow("opened") << true << false;
    QTest::newRow("nothing to handle it") << false << true;
  }
  void opensThroughTheSystem() {
    QFETCH(bool, answer);
    QFETCH(bool, bar);
    opener->answer = answer;
    auto s = page();
    s->openLink(0);
    QTRY_COMPARE(opener->opened.size(), 1);
    QCOMPARE(opener->opened[0], s->linkOf(0));
    // The bar is expected only when the opener answers false.
    QTRY_COMPARE(snacks().showing(), bar);
    if (bar) QCOMPARE(snacks().text(), QStringLiteral("Couldn't open that — nothing installed to handle it?"));
    s->openLink(7);
    QCOMPARE(opener->opened.size(), 1);
  }

  void noBarAfterThePageClosed() {
    opener->answer = false;
    opener->hold = true;
    auto s = page();
    s->openLink(1);
    QCOMPARE(opener->opened.size(), 1);
    // The page goes away while its answer is still held back. When the answer comes, it must not
    // touch the page or show a bar.
    s.reset();
    opener->release.start(0);
    // the answer has arrived once the timer has fired
    QTRY_VERIFY(!opener->release.isActive());
    QVERIFY(!snacks().showing());
  }

  void aFailingSystemCallGoesToTheLog() {
    opener->raise = true;
    // Created before the link is opened so that the message can't slip past it.
    LogCapture log;
    auto s = page();
    s->openLink(2);
    QTRY_COMPARE(log.countStartingWith("Uncaught async error: platform call failed"), 1);
    QVERIFY(!snacks().showing());
  }
};

QTEST_GUILESS_MAIN(TestGetInTouch)
#include "tst_get_in_touch.moc"
